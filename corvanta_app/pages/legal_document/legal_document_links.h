#pragma once

#include "auth/login_profile_services.h"
#include "l10n/app_locale.h"

#include <QString>
#include <QUrl>

namespace corvanta {

// "userAgreement" or "privacyPolicy": the names page ids and view keys are built from.
QString legalDocumentTypeName(LegalDocumentType type);
// 0 and 1 in declaration order; anything else reads as the user agreement.
LegalDocumentType legalDocumentTypeFromInt(int value);

// The document's path on the web app: one terms page for every language, the privacy policy
// in Chinese for any Chinese locale (whatever its script or region) and in English otherwise.
QString legalDocumentPath(LegalDocumentType type, const AppLocale& locale);

// The configured web-app origin followed by the document's path, with no query.
QUrl legalDocumentUri(LegalDocumentType type, const AppLocale& locale);
QUrl legalDocumentUri(LegalDocumentType type, const AppLocale& locale, const QString& origin);

}  // namespace corvanta
