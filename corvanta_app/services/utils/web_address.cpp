#include "services/utils/web_address.h"

#include <QString>

namespace corvanta {

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace corvanta
