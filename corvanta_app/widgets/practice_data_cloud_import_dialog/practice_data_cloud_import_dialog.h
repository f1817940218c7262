#pragma once

#include "services/backend/practice_data_file.h"

#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QQuickItem;

namespace corvanta {

// The cloud files offered for import, newest first, and the one the learner takes; none when the
// learner declines.
QCoro::Task<std::optional<PracticeDataFile>> showPracticeDataCloudImportDialog(
    QQuickItem* context, std::vector<PracticeDataFile> files);

// What the dialog lists, in that order: {title, subtitle} per file.
QVariantList practiceDataCloudImportRows(const std::vector<PracticeDataFile>& newestFirst);
std::vector<PracticeDataFile> sortCloudBackupFilesByTimestamp(std::vector<PracticeDataFile> files);
// Binary units: "1023 B", "1.0 KB", "1.0 MB".
QString practiceDataCloudImportFormatBytes(qint64 count);

}  // namespace corvanta
