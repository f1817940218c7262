/*
 * Hands out string keys for page builders and finds the builders again by key. Entries sit in a
 * list in order of registration, which makes dropping the oldest a removal at the front and a
 * lookup a linear search.
 */
#include "secondary_page_registry.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace corvanta {
namespace {

qint64 microsecondsSinceEpoch() {
    return clockMSecsSinceEpoch() * 1000;
}

}  // namespace

SecondaryPageRegistry::SecondaryPageRegistry() : m_clock(microsecondsSinceEpoch) {}

SecondaryPageRegistry& SecondaryPageRegistry::instance() {
    static SecondaryPageRegistry registry;
    return registry;
}

void SecondaryPageRegistry::setClock(std::function<qint64()> clock) {
    // An empty function brings back the default clock, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : std::function<qint64()>(microsecondsSinceEpoch);
}

QString SecondaryPageRegistry::registerBuilder(const QVariant& builder) {
    // The sequence keeps keys distinct when the clock repeats: at 5000, two calls give
    // "secondary-page-5000-1" and "secondary-page-5000-2".
    const QString key = QStringLiteral("secondary-page-%1-%2").arg(m_clock()).arg(++m_sequence);
    QVariant stored = builder;
    // A component is held weakly: it belongs to the page that declared it.
    if (QObject* component = builder.value<QObject*>()) {
        stored = QVariant::fromValue(QPointer<QObject>(component));
    }
    m_entries.append({key, stored});
    // The 65th registration pushes out the first.
    while (m_entries.size() > kCapacity) {
        m_entries.removeFirst();
    }
    return key;
}

QVariant SecondaryPageRegistry::builder(const QString& key) const {
    for (const auto& [entryKey, value] : m_entries) {
        if (entryKey != key) {
            continue;
        }
        // URLs and strings are handed back as stored. A component is unwrapped from its weak
        // pointer, which is null once the object has been destroyed.
        if (value.canConvert<QPointer<QObject>>() && value.userType() != QMetaType::QUrl &&
            value.userType() != QMetaType::QString) {
            QObject* component = value.value<QPointer<QObject>>().data();
            return component ? QVariant::fromValue(component) : QVariant();
        }
        return value;
    }
    return {};
}

}  // namespace corvanta
