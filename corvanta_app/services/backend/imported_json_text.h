#pragma once

#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class BackendApi;

// The JSON value an imported file's text holds, trying in order: plain JSON, the export cipher,
// then the practice payload forms ("CV-GZIP:", "CV-GZIP-AES1:", bare cipher text), which may
// expand to at most maxDecodedBytes. Nothing when none of them reads it. The ciphers share one
// key with every install, so a decoded file is as untrusted as plain JSON.
QCoro::Task<std::optional<Json>> decodeImportedJsonText(BackendApi& api, QString text,
                                                        qsizetype maxDecodedBytes);

}  // namespace corvanta
