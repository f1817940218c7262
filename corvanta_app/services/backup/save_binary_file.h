#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

// Asks where to save `bytes` (suggesting `fileName`) and writes them there. Answers the path, or
// "" when the learner cancels. When the dialog cannot be shown the file goes into the documents
// folder under `fileName`. Throws when the write fails.
QCoro::Task<QString> saveBinaryFile(QString fileName, QByteArray bytes);

// Writes `bytes` to `path` through a temporary sibling; throws when that fails.
void writeBinaryFile(const QString& path, const QByteArray& bytes);

}  // namespace corvanta
