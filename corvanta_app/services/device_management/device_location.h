#pragma once

#include <QString>

namespace corvanta {

// Roughly where a device is. The empty location (three empty parts) means none is known.
struct DeviceLocation {
    QString country;
    QString region;
    QString city;

    // The distinct non-blank parts, trimmed, in country, region, city order, joined by " · ".
    QString label() const;
    // The label, or the interface text saying no region is known.
    QString displaySummary() const;
    bool hasLabel() const { return !label().isEmpty(); }

    bool operator==(const DeviceLocation&) const = default;
};

}  // namespace corvanta
