/*
 * Offers cloud backup files in a dialog and returns the chosen one from a coroutine. The files are
 * sorted once, turned into title and subtitle rows for the QML host, and the dialog answers with
 * an index into that same sorted list. Rows and list must therefore keep the same order. Anything
 * other than a valid index ends as no choice.
 */
#include "widgets/practice_data_cloud_import_dialog/practice_data_cloud_import_dialog.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QQuickItem>

#include <algorithm>

#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"
#include "widgets/app_dialogs.h"
#include "widgets/qml_object_creation.h"

namespace corvanta {

namespace {

const QUrl kHostUrl(
    QStringLiteral("qrc:/Corvanta/DataBackup/PracticeDataCloudImportDialogHost.qml"));

QString rowTitle(const PracticeDataFile& file) {
    // A timestamp below one second counts as no date, so the row is titled with the file name
    // instead.
    const qint64 seconds = file.timestamp();
    if (seconds < 1) {
        return file.name;
    }
    return UiDates::dateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

}  // namespace

std::vector<PracticeDataFile> sortCloudBackupFilesByTimestamp(std::vector<PracticeDataFile> files) {
    // The stable sort keeps files with equal timestamps in the order they came in.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.timestamp() > b.timestamp(); });
    return files;
}

QString practiceDataCloudImportFormatBytes(qint64 count) {
    if (count < 1024) {
        return QString::number(count) + QStringLiteral(" B");
    }
    // The unit is chosen from the byte count before rounding: 1536 gives "1.5 KB", while 1048575
    // is still under the limit and shows as "1024.0 KB".
    if (count < 1048576) {
        return QString::number(double(count) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    }
    return QString::number(double(count) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QVariantList practiceDataCloudImportRows(const std::vector<PracticeDataFile>& newestFirst) {
    QVariantList rows;
    for (const PracticeDataFile& file : newestFirst) {
        rows.append(QVariantMap{
            {QStringLiteral("title"), rowTitle(file)},
            {QStringLiteral("subtitle"),
             UiI18n::tr(QStringLiteral("common.fileSizeSummary"),
                        {file.name, practiceDataCloudImportFormatBytes(file.size)})},
        });
    }
    return rows;
}

QCoro::Task<std::optional<PracticeDataFile>> showPracticeDataCloudImportDialog(
    QQuickItem* context, std::vector<PracticeDataFile> files) {
    const std::vector<PracticeDataFile> sorted = sortCloudBackupFilesByTimestamp(std::move(files));
    if (!context || !qmlEngine(context) || !context->window()) {
        co_return std::nullopt;
    }
    // The coroutine frame holds the host across the co_await, so the object that supplies the
    // content and actions components stays alive while the dialog is awaited.
    std::unique_ptr<QObject> host =
        createQmlObjectFor(context, kHostUrl,
                           {{QStringLiteral("rows"), practiceDataCloudImportRows(sorted)},
                            {QStringLiteral("fileCount"), int(sorted.size())}});
    if (!host) {
        co_return std::nullopt;
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("common.found.brim.wrenCloudData"));
    options.content = host->property("content").value<QQmlComponent*>();
    options.actions = host->property("actions").value<QQmlComponent*>();
    options.barrierDismissible = false;
    const QVariant result = co_await showAppDialog(context, options);
    bool ok = false;
    const int index = result.toInt(&ok);
    // With three files, a result of 2 returns the oldest, while 3, -1 or a value that is not a
    // number counts as declining.
    if (!ok || !result.isValid() || index < 0 || std::size_t(index) >= sorted.size()) {
        co_return std::nullopt;
    }
    co_return sorted[std::size_t(index)];
}

}  // namespace corvanta
