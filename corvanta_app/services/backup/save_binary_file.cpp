/*
 * Saves bytes where the learner chooses, or in the documents folder when the picker throws.
 * saveBinaryFile wraps its bytes in a producer and hands over to saveProducedBinaryFile, which
 * settles the path, then makes the bytes, then writes them. The local backups use
 * cleanFileNameSegment and writeBinaryFile as well.
 */
#include "services/backup/save_binary_file.h"

#include <QDir>
#include <QFileInfo>

#include <QSaveFile>
#include <algorithm>

#include "l10n/uii18n.h"
#include "services/backup/file_dialogs.h"
#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

const QString kNeutralFileName = QStringLiteral("corvanta_file");

// `name`, or "stem_N.ext" with the first N that is free.
QString freePath(const QString& folder, const QString& name) {
    const QString first = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(first)) {
        return first;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is no extension: ".notes" becomes ".notes_1", while "report.pdf"
    // becomes "report_1.pdf".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString candidate =
            folder + QLatin1Char('/') + stem + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

}  // namespace

QString cleanFileNameSegment(const QString& fileName) {
    const qsizetype cut =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // For "C:\x\a?..b.pdf" the cut leaves "a?..b.pdf", the loop makes it "a_..b.pdf" and the last
    // step "a__b.pdf".
    QString name = jsTrim(cut < 0 ? fileName : fileName.mid(cut + 1));
    for (const QChar reserved : QStringLiteral("\\/:*?\"<>|")) {
        name.replace(reserved, QLatin1Char('_'));
    }
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    return name;
}

void writeBinaryFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile puts the new content in place only on commit(), so a failed write leaves an
    // existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw AppException(file.errorString());
    }
}

QCoro::Task<QString> saveBinaryFile(QString fileName, QByteArray bytes) {
    std::function<QCoro::Task<QByteArray>()> given =
        [bytes = std::move(bytes)]() -> QCoro::Task<QByteArray> { co_return bytes; };
    QCoro::Task<QString> saving = saveProducedBinaryFile(std::move(fileName), std::move(given));
    co_return co_await std::move(saving);
}

QCoro::Task<QString> saveProducedBinaryFile(QString fileName,
                                            std::function<QCoro::Task<QByteArray>()> produce) {
    // Held for the whole call, so the pickers survive a setFileDialogs() made while the dialog is
    // open.
    const std::shared_ptr<FileDialogs> dialogs = fileDialogs();
    QString path;
    bool dialogFailed = false;
    try {
        const QString title = UiI18n::tr(QStringLiteral("common.save.file.action"));
        path = co_await dialogs->chooseSaveFile(title, fileName);
    } catch (...) {
        // co_await is not allowed inside a handler, so the failure is only noted and the work goes
        // on below.
        dialogFailed = true;
    }
    if (dialogFailed) {
        const QString folder = AppDirectories::documents();
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            throw AppException(UiI18n::tr(QStringLiteral("export.failed.value"), {folder}));
        }
        const QString name = cleanFileNameSegment(fileName);
        path = freePath(folder, name.isEmpty() ? kNeutralFileName : name);
    } else if (jsTrim(path).isEmpty()) {
        // A cancel returns before `produce` is called.
        co_return QString();
    }
    // A lambda coroutine reads its captures from the closure, which `produce` keeps alive in this
    // frame until the bytes are there.
    QCoro::Task<QByteArray> producing = produce();
    const QByteArray bytes = co_await std::move(producing);
    writeBinaryFile(path, bytes);
    co_return path;
}

}  // namespace corvanta
