#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

// Header names are case-insensitive: every name is kept lower-cased, and a write under any
// letter case replaces the stored value. Insertion order is kept for sending.
class HeaderMap {
public:
    using Entry = std::pair<QString, QString>;

    HeaderMap() = default;
    HeaderMap(std::initializer_list<Entry> entries);

    std::optional<QString> value(const QString& name) const;
    bool contains(const QString& name) const;
    void set(const QString& name, const QString& value);
    void putIfAbsent(const QString& name, const QString& value);
    // Writes every entry of `other` in its order; later writes win.
    void addAll(const HeaderMap& other);
    std::optional<QString> remove(const QString& name);
    void clear() { m_entries.clear(); }

    QStringList names() const;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace corvanta
