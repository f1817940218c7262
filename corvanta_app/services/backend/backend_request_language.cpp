#include "backend_request_language.h"

namespace corvanta {

namespace {

QString& requestLanguage() {
    static QString language;
    return language;
}

}  // namespace

void setBackendRequestLanguage(const QString& languageTag) {
    requestLanguage() = languageTag.trimmed();
}

QString backendRequestLanguage() {
    const QString& language = requestLanguage();
    return language.isEmpty() ? QStringLiteral("zh") : language;
}

}  // namespace corvanta
