#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

namespace corvanta {

// Asks where to save `bytes` (suggesting `fileName`) and writes them there. Answers the path, or
// "" when the learner cancels. When the dialog cannot be shown the file goes into the documents
// folder under the cleaned `fileName`, beside any file already there rather than over it, and
// that path is answered. Throws when the write fails.
QCoro::Task<QString> saveBinaryFile(QString fileName, QByteArray bytes);
// The same, with the bytes made only once the place is known: the dialog shows at once, and a
// cancel throws away no long encoding.
QCoro::Task<QString> saveProducedBinaryFile(QString fileName,
                                            std::function<QCoro::Task<QByteArray>()> produce);

// The last path segment of `fileName`, trimmed, with the nine characters no file system takes
// and every ".." replaced by "_". Empty when nothing is left.
QString cleanFileNameSegment(const QString& fileName);

// Writes `bytes` to `path` through a temporary sibling; throws when that fails.
void writeBinaryFile(const QString& path, const QByteArray& bytes);

}  // namespace corvanta
