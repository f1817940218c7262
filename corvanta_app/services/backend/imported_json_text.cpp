/*
 * Tries plain JSON first and then two decryptions, stopping at the first that yields a value.
 */
#include "services/backend/imported_json_text.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"

namespace corvanta {

QCoro::Task<std::optional<Json>> decodeImportedJsonText(BackendApi& api, QString text,
                                                        qsizetype maxDecodedBytes) {
    std::optional<Json> decoded = jsonDecode(text);
    if (!decoded) {
        // An exception here only means this form did not fit; swallowing it leaves decoded empty,
        // so the next reader gets its turn.
        try {
            decoded = co_await api.decryptExportJsonAsync(text);
        } catch (...) {
        }
    }
    if (!decoded) {
        try {
            decoded = co_await api.decryptEncryptedJsonAsync(text, maxDecodedBytes);
        } catch (...) {
        }
    }
    co_return decoded;
}

}  // namespace corvanta
