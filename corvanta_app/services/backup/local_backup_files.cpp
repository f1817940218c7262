/*
 * Keeps one folder of JSON backups per account under the documents folder and writes, lists,
 * reads, trims and deletes the files in it. Both save functions go through writeBackup, which
 * cleans the name, writes the bytes, stamps the modification time if one was given and then trims
 * if asked. That modification time is what orders the folder: listing shows the newest first,
 * trimming removes the oldest. Nothing is cached between calls, so the directory on disk is the
 * only state they share.
 */
#include "services/backup/local_backup_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "l10n/uii18n.h"
#include "services/backup/save_binary_file.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Slashes at both ends, because the text is put directly between the documents path and the
// account's directory name.
const QString kBackupsFolder = QStringLiteral("/corvanta_backups/");

QString lastPathSegment(const QString& path) {
    // Both separators count on every platform: "a\b/c.json" gives "c.json". A path without a
    // separator comes back whole, and one that ends in a separator gives "".
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

bool hasJsonExtension(const QString& name) {
    return name.toLower().endsWith(QStringLiteral(".json"));
}

QString ensureFolder(const QString& folder) {
    // mkpath also succeeds when the folder already exists, so this can run before every access.
    if (!QDir().mkpath(folder)) {
        throw AppException(UiI18n::tr(QStringLiteral("export.failed.value"), {folder}));
    }
    return folder;
}

// Regular files only, links not followed, in no particular order.
std::vector<LocalBackupFile> readFolder(const QString& folder) {
    std::vector<LocalBackupFile> files;
    // Hidden files are asked for too, so they count toward the number kept.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& info : entries) {
        const QString name = lastPathSegment(info.filePath());
        // QDir::System can bring in sockets, pipes and devices; the isFile() test drops them
        // again.
        if (info.isSymLink() || !info.isFile() || !hasJsonExtension(name)) {
            continue;
        }
        const QDateTime modified = info.lastModified();
        // Without a valid time the file has no place in the order, so it is neither listed,
        // counted nor trimmed.
        if (!modified.isValid()) {
            continue;
        }
        files.push_back({name, info.absoluteFilePath(), info.size(), modified, false});
    }
    return files;
}

void setModified(const QString& path, const QDateTime& modifiedAt) {
    QFile file(path);
    // The file must be open for its time to be set. ReadWrite leaves the content as it is, whereas
    // WriteOnly alone would truncate the backup just written.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(modifiedAt, QFileDevice::FileModificationTime)) {
        throw AppException(file.errorString());
    }
}

QCoro::Task<QString> writeBackup(QString fileName, QByteArray bytes,
                                 std::optional<QDateTime> modifiedAt, bool trim) {
    const QString folder = localBackupFolder();
    const QString path = folder + QLatin1Char('/') +
                         safeBackupFileName(fileName, clockMSecsSinceEpoch());
    writeBinaryFile(path, bytes);
    // Stamped before the trim, which ranks the files by this time; the other way round, the new
    // file would be ranked by the moment of writing.
    if (modifiedAt && modifiedAt->isValid()) {
        setModified(path, *modifiedAt);
    }
    if (trim) {
        co_await trimLocalBackupFiles();
    }
    co_return path;
}

}  // namespace

QString localBackupFolder() {
    const QString documents = AppDirectories::documents();
    // With an empty documents path the joined result would start at "/corvanta_backups/", in the
    // root of the file system.
    if (documents.isEmpty()) {
        throw AppException(UiI18n::tr(QStringLiteral("export.failed.value"), {documents}));
    }
    return ensureFolder(documents + kBackupsFolder + PracticeDataAccountScope::directoryName());
}

// The extension test ignores case, so "a.JSON" stays as it is while "a.zip" becomes "a.zip.json".
// A name such as "dir/week:1" ends as "week_1.json". `nowMs` is used only in the fallback name.
QString safeBackupFileName(const QString& fileName, qint64 nowMs) {
    QString name = cleanFileNameSegment(fileName);
    if (name.isEmpty()) {
        name = UiI18n::tr(QStringLiteral("vazevevo.rirevovi.data.backupValue"), {nowMs});
    }
    if (!hasJsonExtension(name)) {
        name += QStringLiteral(".json");
    }
    return name;
}

QString joinDateTimeFields(const QDateTime& moment, const QString& dateSeparator,
                           const QString& middle, const QString& timeSeparator) {
    // The fields are read in whatever time zone `moment` carries; a caller that wants local time
    // converts first, as backupDateName does.
    const QDate date = moment.date();
    const QTime time = moment.time();
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QString::number(date.year()) + dateSeparator + two(date.month()) + dateSeparator +
           two(date.day()) + middle + two(time.hour()) + timeSeparator + two(time.minute()) +
           timeSeparator + two(time.second());
}

QString decimalFileSizeText(qint64 bytes, const char* mega, const char* kilo, const char* unit) {
    // The limits test the exact byte count, before any rounding: 1540000 gives "1.5" plus `mega`,
    // 12400 gives "12" plus `kilo`.
    if (bytes >= 1000000) {
        return QString::number(double(bytes) / 1000000.0, 'f', 1) + QLatin1String(mega);
    }
    if (bytes >= 1000) {
        return QString::number(double(bytes) / 1000.0, 'f', 0) + QLatin1String(kilo);
    }
    return QString::number(bytes) + QLatin1String(unit);
}

QString backupDateName(const QDateTime& moment) {
    return joinDateTimeFields(moment.toLocalTime(), QString(), QStringLiteral("_"), QString());
}

QDateTime backupTimestampDateTime(const QString& timestamp) {
    bool ok = false;
    // Empty text, "abc", "0" and "-5" all take the fallback to the current time.
    const qint64 seconds = timestamp.toLongLong(&ok);
    if (!ok || seconds < 1) {
        return clockNow();
    }
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

QCoro::Task<std::vector<LocalBackupFile>> listLocalBackupFiles(int limit) {
    std::vector<LocalBackupFile> files = readFolder(localBackupFolder());
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.modifiedAt > b.modifiedAt; });
    // The clamp turns a negative limit into 0 and an oversized one into the number of files.
    // Otherwise resize() would see a huge unsigned value or pad the list with empty entries.
    const auto keep = static_cast<std::size_t>(std::clamp<qint64>(limit, 0, qint64(files.size())));
    files.resize(keep);
    co_return files;
}

QCoro::Task<QString> saveBackupFile(QString fileName, QString content,
                                    std::optional<QDateTime> modifiedAt, bool trim) {
    co_return co_await writeBackup(std::move(fileName), content.toUtf8(), std::move(modifiedAt),
                                   trim);
}

QCoro::Task<QString> saveBackupBytesFile(QString fileName, QByteArray bytes, QDateTime modifiedAt) {
    co_return co_await writeBackup(std::move(fileName), std::move(bytes), std::move(modifiedAt),
                                   true);
}

QCoro::Task<> trimLocalBackupFiles() {
    std::vector<LocalBackupFile> files = readFolder(localBackupFolder());
    // The early return also keeps the unsigned subtraction below from wrapping around.
    if (files.size() <= std::size_t(kLocalBackupKeepCount)) {
        co_return;
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.modifiedAt < b.modifiedAt; });
    // With 13 files and 10 to keep, the excess is 3, and the three at the front of the
    // oldest-first order are removed.
    const std::size_t excess = files.size() - kLocalBackupKeepCount;
    for (std::size_t i = 0; i < excess; ++i) {
        // Another save may have trimmed the same file already.
        QFile::remove(files[i].path);
    }
}

QCoro::Task<QString> readLocalBackupFile(LocalBackupFile file) {
    QFile input(file.path);
    if (!input.open(QIODevice::ReadOnly)) {
        throw AppException(input.errorString());
    }
    if (input.size() > kMaxBackupInputBytes) {
        throw BackupTooLarge();
    }
    // The file may have grown since size() was asked, so at most one byte past the cap is read:
    // getting that byte proves the file too large without loading the rest.
    const QByteArray bytes = input.read(kMaxBackupInputBytes + 1);
    if (bytes.size() > kMaxBackupInputBytes) {
        throw BackupTooLarge();
    }
    // Bytes that are not valid UTF-8 become replacement characters here and raise no error.
    co_return QString::fromUtf8(bytes);
}

QCoro::Task<> deleteLocalBackupFile(LocalBackupFile file) {
    if (file.isCurrent || jsTrim(file.path).isEmpty()) {
        co_return;
    }
    QFile target(file.path);
    // remove() also fails when the file is not there, so only a file that still exists afterwards
    // is reported.
    if (!target.remove() && QFileInfo::exists(file.path)) {
        throw AppException(target.errorString());
    }
}

QCoro::Task<> deleteLocalBackupAccountData(QString email) {
    const QString trimmed = jsTrim(email);
    if (trimmed.isEmpty()) {
        co_return;
    }
    // The path is built here and not through localBackupFolder(), which would create a folder and
    // takes no account to choose it by.
    const QString documents = AppDirectories::documents();
    if (documents.isEmpty()) {
        co_return;
    }
    const QString folder =
        documents + kBackupsFolder + PracticeDataAccountScope::directoryNameForAccount(trimmed);
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively()) {
        throw AppException(UiI18n::tr(QStringLiteral("export.failed.value"), {folder}));
    }
}

}  // namespace corvanta
