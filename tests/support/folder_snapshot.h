// Every file under a folder with its bytes, keyed by its path inside the folder: two snapshots
// compare equal when nothing stored there changed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>

namespace corvanta::testing {

using FolderSnapshot = std::map<QString, QByteArray>;

inline FolderSnapshot snapshotFolder(const QString& root) {
    FolderSnapshot files;
    const QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[base.relativeFilePath(path)] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
    }
    return files;
}

// The paths that differ between two snapshots, for a failure message.
inline QStringList changedFiles(const FolderSnapshot& before, const FolderSnapshot& after) {
    QStringList changed;
    for (const auto& [path, bytes] : after) {
        const auto old = before.find(path);
        if (old == before.end()) {
            changed << QStringLiteral("+") + path;
        } else if (old->second != bytes) {
            changed << QStringLiteral("~") + path;
        }
    }
    for (const auto& [path, bytes] : before) {
        if (!after.count(path)) {
            changed << QStringLiteral("-") + path;
        }
    }
    return changed;
}

}  // namespace corvanta::testing
