#pragma once

#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// The browser build keeps some values in IndexedDB. The desktop has none: reads give nothing and
// writes give false at once, touching nothing, and callers use the preference store instead.
QCoro::Task<std::optional<QString>> readAppIndexedDbString(QString key);
QCoro::Task<std::optional<Json>> readAppIndexedDbValue(QString key);
QCoro::Task<bool> writeAppIndexedDbString(QString key, QString value);

}  // namespace corvanta
