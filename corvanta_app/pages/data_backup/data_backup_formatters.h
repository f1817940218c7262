#pragma once

#include <QDateTime>
#include <QString>

namespace corvanta {

// YYYY-MM-DD HH:mm:ss from the date-time's own fields; the review plan writes its times so too.
QString dataBackupFeatureFormatDateTime(const QDateTime& moment);
// "time.unknown" below 1, else the local time of those seconds.
QString dataBackupFeatureFormatFileTime(qint64 seconds);
// Decimal units: "1.5 MB", "12 KB", "999 B".
QString dataBackupFeatureFormatFileSize(qint64 bytes);
// The same without a space and with "M", "K", "B".
QString dataBackupFeatureFormatCompactFileSize(qint64 bytes);

}  // namespace corvanta
