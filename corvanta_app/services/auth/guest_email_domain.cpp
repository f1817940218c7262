#include "services/auth/guest_email_domain.h"

#include "services/backend/app_config.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

QString guestEmailDomain() {
    return jsToLowerCase(jsTrim(AppConfig::current().guestEmailDomain));
}

bool isGuestAuthorization(const QString& authorization) {
    const QString domain = guestEmailDomain();
    if (domain.isEmpty()) {
        return false;
    }
    const QString email = jsToLowerCase(jsTrim(authorization.section(QLatin1Char('#'), 0, 0)));
    return email.endsWith(QLatin1Char('@') + domain);
}

}  // namespace corvanta
