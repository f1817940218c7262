#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace corvanta {

// One entry of a backup list. The entry standing for the live practice data has no file.
struct LocalBackupFile {
    QString name;
    QString path;
    qint64 sizeBytes = 0;
    QDateTime modifiedAt;
    bool isCurrent = false;

    bool operator==(const LocalBackupFile&) const = default;
};

// Every backup file of the folder counts toward this; the newest stay.
inline constexpr int kLocalBackupKeepCount = 10;
// The most a backup's JSON text may take once decoded, and the most a backup file may hold:
// base64 adds a third to a compressed or enciphered payload, plus its prefix and padding.
inline constexpr qint64 kMaxBackupJsonBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxBackupInputBytes = 342LL * 1024 * 1024;

// A backup file or payload above those caps.
class BackupTooLarge : public std::runtime_error {
public:
    BackupTooLarge() : std::runtime_error("backup too large") {}
};

// <documents>/corvanta_backups/<legacy|guest|sha256 of the e-mail>, created when missing.
// Throws when there is no documents folder or the folder cannot be made.
QString localBackupFolder();

// The name a backup is written under: last path segment, trimmed, the nine reserved characters
// and ".." replaced by "_", the fallback name when nothing is left, and ".json" appended.
QString safeBackupFileName(const QString& fileName, qint64 nowMs);
// The date-time's own fields: the year as it is, every other field in two digits, joined by the
// separators ("2024-03-05 07:08:09" from "-", " ", ":").
QString joinDateTimeFields(const QDateTime& moment, const QString& dateSeparator,
                           const QString& middle, const QString& timeSeparator);
// A file size in decimal units with the unit texts given ("1.5" + mega, "12" + kilo, "999" +
// unit).
QString decimalFileSizeText(qint64 bytes, const char* mega, const char* kilo, const char* unit);
// Local time as YYYYMMDD_HHMMSS.
QString backupDateName(const QDateTime& moment);
// A data time stamp (seconds as text) as a local date-time; anything unusable means now.
QDateTime backupTimestampDateTime(const QString& timestamp);

// Newest first by modification time, at most `limit` entries. Links are not followed.
QCoro::Task<std::vector<LocalBackupFile>> listLocalBackupFiles(int limit);
QCoro::Task<QString> saveBackupFile(QString fileName, QString content,
                                    std::optional<QDateTime> modifiedAt = std::nullopt,
                                    bool trim = true);
QCoro::Task<QString> saveBackupBytesFile(QString fileName, QByteArray bytes, QDateTime modifiedAt);
QCoro::Task<> trimLocalBackupFiles();
QCoro::Task<QString> readLocalBackupFile(LocalBackupFile file);
// Nothing for the current-data entry or a blank path; a file already gone is no error.
QCoro::Task<> deleteLocalBackupFile(LocalBackupFile file);
// The whole folder of that account; a blank e-mail deletes nothing.
QCoro::Task<> deleteLocalBackupAccountData(QString email);

}  // namespace corvanta
