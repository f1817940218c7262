#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

namespace corvanta {

// The process-wide builders of the secondary pages, by registry key
// ("secondary-page-<µs since epoch>-<sequence>"). Holds the newest 64; a page whose builder was
// evicted shows the invalid-state page instead.
class SecondaryPageRegistry {
public:
    static constexpr int kCapacity = 64;

    static SecondaryPageRegistry& instance();

    // The builder is a QML Component (kept while it lives) or a file URL.
    QString registerBuilder(const QVariant& builder);
    // The builder, or an invalid QVariant when the key is unknown, evicted or its component gone.
    QVariant builder(const QString& key) const;
    int size() const { return static_cast<int>(m_entries.size()); }

    // The clock of the keys, in µs since the epoch; tests pin it.
    void setClock(std::function<qint64()> clock);

private:
    SecondaryPageRegistry();

    QList<std::pair<QString, QVariant>> m_entries;  // oldest first
    quint64 m_sequence = 0;
    std::function<qint64()> m_clock;
};

}  // namespace corvanta
