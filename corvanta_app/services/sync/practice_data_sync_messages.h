#pragma once

#include "app_processing_controller.h"
#include "services/sync/cloud_data_upload_service.h"

#include <QString>

#include <optional>

namespace corvanta {

// The sync's interface texts, translated when read.
struct PracticeDataSyncMessages {
    static QString validateFileTime();
    static QString syncCloudData();
    static QString syncDataToCloud();
    static QString uploadFile();
    static QString downloadCloudFile();
    static QString saveCloudData();
    static QString parseData();
    static QString cloudDataSavedSuccessfully();
};

// Sync progress onto a processing task.
struct PracticeDataProgressBridge {
    // A given progress clamped to 0..1; without one, 0 for the messages that start a transfer,
    // else none.
    static std::optional<double> normalizeProgress(std::optional<double> progress,
                                                   const QString& message);
    static SyncProgressCallback createCallback(AppProcessingTaskPtr task, QString fallbackMessage);
};

}  // namespace corvanta
