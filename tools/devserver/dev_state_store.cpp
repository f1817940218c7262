/*
 * Keeps JSON documents and raw files under one root folder, with paths given relative to it. Reads
 * go through parseDevJson, which turns broken or too deep input into a discarded value, and read
 * then swaps that for the caller's fallback. JSON writes are dumped to bytes and share the
 * replace-on-commit path of writeBytes. Nothing is cached, so each call goes to the disk.
 */
#include "dev_state_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvanta::devserver {

DevJson parseDevJson(const QByteArray& bytes, int maxDepth) {
    bool tooDeep = false;
    DevJson value = DevJson::parse(
        bytes.constBegin(), bytes.constEnd(),
        [&tooDeep, maxDepth](int depth, DevJson::parse_event_t, DevJson&) {
            // The flag stays set once raised. Depth counts from 0 at the outermost value: with a
            // limit of 1, [1] passes, while [[1]] reaches depth 2 and is discarded.
            tooDeep = tooDeep || depth > maxDepth;
            return !tooDeep;
        },
        false);
    // A callback that returns false only drops single values, which would leave a document with
    // holes, so the whole result is discarded instead.
    return tooDeep ? DevJson(DevJson::value_t::discarded) : value;
}

DevStateStore::DevStateStore(QString root) : m_root(std::move(root)) {}

bool DevStateStore::ensureRoot() const {
    return QDir().mkpath(m_root);
}

QString DevStateStore::absolute(const QString& relativePath) const {
    return QDir(m_root).filePath(relativePath);
}

DevJson DevStateStore::read(const QString& relativePath, const DevJson& fallback) const {
    QFile file(absolute(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return fallback;
    }
    const QByteArray bytes = file.readAll();
    DevJson value = parseDevJson(bytes);
    // An empty file counts as broken as well, whereas a stored null is valid JSON and is returned
    // as null.
    if (value.is_discarded()) {
        return fallback;
    }
    return value;
}

bool DevStateStore::write(const QString& relativePath, const DevJson& value) const {
    return writeBytes(relativePath, QByteArray::fromStdString(value.dump(1)));
}

bool DevStateStore::writeBytes(const QString& relativePath, const QByteArray& bytes) const {
    const QString path = absolute(relativePath);
    // QSaveFile does not create folders. If this fails, the open below fails too and the caller
    // gets false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(bytes);
    // QSaveFile remembers a failed write, so commit then returns false and the old target stays as
    // it was.
    return file.commit();
}

bool DevStateStore::exists(const QString& relativePath) const {
    return QFileInfo::exists(absolute(relativePath));
}

bool DevStateStore::remove(const QString& relativePath) const {
    return QFile::remove(absolute(relativePath));
}

bool DevStateStore::removeTree(const QString& relativePath) const {
    QDir dir(absolute(relativePath));
    // A folder that is already gone counts as success, unlike remove, which returns false for a
    // missing file.
    return !dir.exists() || dir.removeRecursively();
}

}  // namespace corvanta::devserver
