#include "services/backup/save_binary_file.h"

#include <QDir>
#include <QSaveFile>

#include "l10n/uii18n.h"
#include "services/backup/file_dialogs.h"
#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"

namespace corvanta {

void writeBinaryFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw AppException(file.errorString());
    }
}

QCoro::Task<QString> saveBinaryFile(QString fileName, QByteArray bytes) {
    const std::shared_ptr<FileDialogs> dialogs = fileDialogs();
    QString path;
    bool dialogFailed = false;
    try {
        const QString title = UiI18n::tr(QStringLiteral("common.save.file.action"));
        path = co_await dialogs->chooseSaveFile(title, fileName);
    } catch (...) {
        dialogFailed = true;
    }
    if (dialogFailed) {
        const QString folder = AppDirectories::documents();
        QDir().mkpath(folder);
        path = folder + QLatin1Char('/') + fileName;
    } else if (path.isEmpty()) {
        co_return QString();
    }
    writeBinaryFile(path, bytes);
    co_return path;
}

}  // namespace corvanta
