/*
 * Turns a document type and a locale into the web address of the matching page. The type picks the
 * path, and the locale matters to the privacy policy alone. The path is then appended to an
 * origin, which the two-argument overload takes from the current app configuration.
 */
#include "legal_document_links.h"

#include "services/backend/app_config.h"

namespace corvanta {

QString legalDocumentTypeName(LegalDocumentType type) {
    return type == LegalDocumentType::privacyPolicy ? QStringLiteral("privacyPolicy")
                                                    : QStringLiteral("userAgreement");
}

LegalDocumentType legalDocumentTypeFromInt(int value) {
    return value == static_cast<int>(LegalDocumentType::privacyPolicy)
               ? LegalDocumentType::privacyPolicy
               : LegalDocumentType::userAgreement;
}

QString legalDocumentPath(LegalDocumentType type, const AppLocale& locale) {
    if (type == LegalDocumentType::userAgreement) {
        return QStringLiteral("/privacy/terms.html");
    }
    return canonicalLanguageCode(locale.languageCode).toLower() == QLatin1String("zh")
               ? QStringLiteral("/privacy/privatepolicy_zh_cn.html")
               : QStringLiteral("/privacy/privatepolicy_en.html");
}

QUrl legalDocumentUri(LegalDocumentType type, const AppLocale& locale) {
    return legalDocumentUri(type, locale, AppConfig::current().webAppOrigin);
}

QUrl legalDocumentUri(LegalDocumentType type, const AppLocale& locale, const QString& origin) {
    QString base = origin;
    // Each path starts with its own slash, so an origin ending in "//" loses both and the result
    // has exactly one slash before "privacy".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return QUrl(base + legalDocumentPath(type, locale));
}

}  // namespace corvanta
