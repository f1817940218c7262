/*
 * Keeps headers in a flat list searched from the front, which relies on each stored name being
 * lower-cased already so that a plain comparison is enough. The constructor, putIfAbsent and
 * addAll all write through set, and set is what holds the list to one entry per name. Lookups
 * lower-case their argument first, and an unknown name gives an empty optional.
 */
#include "services/network/header_map.h"

#include <algorithm>

namespace corvanta {

HeaderMap::HeaderMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        set(entry.first, entry.second);
    }
}

std::optional<QString> HeaderMap::value(const QString& name) const {
    const QString key = name.toLower();
    for (const Entry& entry : m_entries) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return std::nullopt;
}

bool HeaderMap::contains(const QString& name) const {
    return value(name).has_value();
}

void HeaderMap::set(const QString& name, const QString& value) {
    const QString key = name.toLower();
    for (Entry& entry : m_entries) {
        if (entry.first == key) {
            // Only the value changes, so the header keeps its first position: setting A, B and
            // then a leaves the order a, b.
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

void HeaderMap::putIfAbsent(const QString& name, const QString& value) {
    if (!contains(name)) {
        set(name, value);
    }
}

void HeaderMap::addAll(const HeaderMap& other) {
    for (const Entry& entry : other.m_entries) {
        set(entry.first, entry.second);
    }
}

std::optional<QString> HeaderMap::remove(const QString& name) {
    const QString key = name.toLower();
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.first == key; });
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    // Copied out before the erase, which invalidates the iterator.
    QString removed = it->second;
    m_entries.erase(it);
    return removed;
}

QStringList HeaderMap::names() const {
    QStringList result;
    for (const Entry& entry : m_entries) {
        result.append(entry.first);
    }
    return result;
}

}  // namespace corvanta
