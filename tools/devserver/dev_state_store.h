#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

namespace corvanta::devserver {

using DevJson = nlohmann::ordered_json;

// Parses outside or stored JSON: a broken document, or one nested deeper than `maxDepth`, comes
// back discarded (copying or writing a deeper one would overflow the stack).
constexpr int kMaxDevJsonDepth = 256;
DevJson parseDevJson(const QByteArray& bytes, int maxDepth = kMaxDevJsonDepth);

// JSON documents under one folder, each written to a temporary sibling and renamed over the
// target, so a crash never leaves half a file behind.
class DevStateStore {
public:
    explicit DevStateStore(QString root);

    const QString& root() const { return m_root; }
    bool ensureRoot() const;

    // A missing or broken document reads as `fallback`; a broken one is left in place.
    DevJson read(const QString& relativePath, const DevJson& fallback = DevJson::object()) const;
    bool write(const QString& relativePath, const DevJson& value) const;
    bool writeBytes(const QString& relativePath, const QByteArray& bytes) const;
    bool exists(const QString& relativePath) const;
    bool remove(const QString& relativePath) const;
    bool removeTree(const QString& relativePath) const;

private:
    QString absolute(const QString& relativePath) const;

    QString m_root;
};

}  // namespace corvanta::devserver
