#pragma once

#include "services/backend/backend_crypto.h"
#include "services/network/header_map.h"

#include <QDateTime>
#include <QString>

namespace corvanta::testing {

// The headers of a call to the stand-in's speech and dictionary services, as the vocabulary
// client sends them: a fresh time stamp, its token proof and the runtime authorization.
inline HeaderMap serviceCallHeaders(const QString& authorization, const QString& contentType) {
    const QString timeStamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    HeaderMap headers;
    headers.set(QStringLiteral("TimeStamp"), timeStamp);
    headers.set(QStringLiteral("Sign"), BackendCrypto().createSignature(timeStamp));
    headers.set(QStringLiteral("Authorization"), authorization);
    headers.set(QStringLiteral("Content-Type"), contentType);
    return headers;
}

}  // namespace corvanta::testing
