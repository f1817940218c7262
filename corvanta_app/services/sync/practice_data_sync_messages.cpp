/*
 * Looks up the sync's interface texts by translation key and turns progress reports into updates
 * of a processing task. The callback settles the message first and derives the progress from it,
 * so a blank report whose fallback is one of the transfer texts still yields 0.
 */
#include "services/sync/practice_data_sync_messages.h"

#include "services/utils/text_semantics.h"
#include "uii18n.h"

#include <algorithm>

namespace corvanta {

namespace {

QString tr(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

}  // namespace

QString PracticeDataSyncMessages::validateFileTime() {
    return tr("common.verify.file.timestamp");
}
QString PracticeDataSyncMessages::syncCloudData() {
    return tr("common.sync.cloud.data");
}
QString PracticeDataSyncMessages::syncDataToCloud() {
    return tr("common.sync.data.toCloud");
}
QString PracticeDataSyncMessages::uploadFile() {
    return tr("common.upload.file");
}
QString PracticeDataSyncMessages::downloadCloudFile() {
    return tr("common.download.cloud.file");
}
QString PracticeDataSyncMessages::saveCloudData() {
    return tr("common.preservation");
}
QString PracticeDataSyncMessages::parseData() {
    return tr("common.parse.data");
}
QString PracticeDataSyncMessages::cloudDataSavedSuccessfully() {
    return tr("data.automatically.saved.cloudSuccessfullyBackup");
}

std::optional<double> PracticeDataProgressBridge::normalizeProgress(std::optional<double> progress,
                                                                    const QString& message) {
    if (progress) {
        return std::clamp(*progress, 0.0, 1.0);
    }
    // The message is recognised by its translated text, looked up again on each call: one made
    // under another interface language no longer matches and gives none.
    const QString trimmed = jsTrim(message);
    for (const char* key :
         {"common.sync.cloud.data", "common.sync.data.toCloud", "common.upload.file",
          "common.download.cloud.file", "common.we.downloading.cloudBackup"}) {
        if (trimmed == tr(key)) {
            return 0.0;
        }
    }
    return std::nullopt;
}

SyncProgressCallback PracticeDataProgressBridge::createCallback(AppProcessingTaskPtr task,
                                                                QString fallbackMessage) {
    return [task, fallbackMessage](std::optional<double> progress, QString message) {
        // Reports can still arrive after the task was cancelled; they are dropped.
        if (!task || task->isCancelled()) {
            return;
        }
        // Must come before normalizeProgress, which reads the message when no number was given.
        if (jsIsBlank(message)) {
            message = fallbackMessage;
        }
        AppProcessingUpdate change;
        change.progress = normalizeProgress(progress, message);
        change.clearProgress = !change.progress.has_value();
        // Still empty only when the fallback is empty too; the update then carries no message.
        if (!message.isEmpty()) {
            change.message = message;
        }
        task->update(change);
    };
}

}  // namespace corvanta
