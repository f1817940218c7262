#include "pages/data_backup/data_backup_formatters.h"

#include "l10n/uii18n.h"
#include "services/backup/local_backup_files.h"

namespace corvanta {

namespace {

QString sizeText(qint64 bytes, const char* mega, const char* kilo, const char* unit) {
    if (bytes >= 1000000) {
        return QString::number(double(bytes) / 1000000.0, 'f', 1) + QLatin1String(mega);
    }
    if (bytes >= 1000) {
        return QString::number(double(bytes) / 1000.0, 'f', 0) + QLatin1String(kilo);
    }
    return QString::number(bytes) + QLatin1String(unit);
}

}  // namespace

QString dataBackupFeatureFormatDateTime(const QDateTime& moment) {
    return joinDateTimeFields(moment, QStringLiteral("-"), QStringLiteral(" "),
                              QStringLiteral(":"));
}

QString dataBackupFeatureFormatFileTime(qint64 seconds) {
    if (seconds < 1) {
        return UiI18n::tr(QStringLiteral("time.unknown"));
    }
    return dataBackupFeatureFormatDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
}

QString dataBackupFeatureFormatFileSize(qint64 bytes) {
    return sizeText(bytes, " MB", " KB", " B");
}

QString dataBackupFeatureFormatCompactFileSize(qint64 bytes) {
    return sizeText(bytes, "M", "K", "B");
}

}  // namespace corvanta
