// A reply to the interface-text request as the remote catalogue reads it.

#include "fuzz_input.h"
#include "l10n/uii18n_remote_catalog.h"
#include "services/backend/backend_response.h"
#include "services/utils/app_exception.h"
#include "services/utils/json_parse.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json reply = jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply.is_discarded()) {
        return 0;
    }
    // Reads the whole reply as if it were the data part, outside the try, so an exception from
    // here ends the run as a failure.
    UiI18nRemoteCatalog::catalogFromData(reply);
    try {
        // A reply refused here with AppException skips the second catalogue read.
        BackendResponse::ensureSuccess(reply);
        UiI18nRemoteCatalog::catalogFromData(BackendResponse::data(reply));
    } catch (const AppException&) {
    }
    return 0;
}
