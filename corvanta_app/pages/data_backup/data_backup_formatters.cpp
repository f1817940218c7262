/*
 * Turns times and byte counts into display texts: file times end in the date-time formatter, and
 * both size formats share decimalFileSizeText, differing in their unit suffixes alone.
 */
#include "pages/data_backup/data_backup_formatters.h"

#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"
#include "services/backup/local_backup_files.h"

namespace corvanta {

QString dataBackupFeatureFormatDateTime(const QDateTime& moment) {
    return UiDates::dateTime(moment, true);
}

QString dataBackupFeatureFormatFileTime(qint64 seconds) {
    // Zero and negative seconds count as no time, so 0 is not shown as a date in 1970.
    if (seconds < 1) {
        return UiI18n::tr(QStringLiteral("time.unknown"));
    }
    return dataBackupFeatureFormatDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
}

QString dataBackupFeatureFormatFileSize(qint64 bytes) {
    return decimalFileSizeText(bytes, " MB", " KB", " B");
}

QString dataBackupFeatureFormatCompactFileSize(qint64 bytes) {
    return decimalFileSizeText(bytes, "M", "K", "B");
}

}  // namespace corvanta
