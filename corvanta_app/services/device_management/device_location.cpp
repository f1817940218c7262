/*
 * Builds the text shown for a device's place from its country, region and city, with a fallback
 * text when all are blank.
 */
#include "services/device_management/device_location.h"

#include "services/backend/backend_interface_text.h"
#include "services/utils/text_semantics.h"

#include <QStringList>

namespace corvanta {

QString DeviceLocation::label() const {
    QStringList kept;
    for (const QString& part : {country, region, city}) {
        const QString trimmed = jsTrim(part);
        // Equality is case-sensitive after trimming: "Singapore", " Singapore" and "" give just
        // "Singapore".
        if (!trimmed.isEmpty() && !kept.contains(trimmed)) {
            kept.append(trimmed);
        }
    }
    return kept.join(QStringLiteral(" \u00B7 "));
}

QString DeviceLocation::displaySummary() const {
    const QString text = label();
    return text.isEmpty() ? BackendInterfaceText::tr(QStringLiteral("common.no.region.info"))
                          : text;
}

}  // namespace corvanta
