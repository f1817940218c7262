/*
 * Holds the toast queue and merges repeats into the item already waiting. The QML form of show()
 * converts its arguments and hands over to the typed one, which either updates an item in place or
 * calls add().
 */
#include "p_toast_controller.h"

namespace tessera {

PToastController::PToastController(QObject* parent) : QObject(parent) {}

void PToastController::show(const QString& id, const QString& summary,
                            const std::optional<QString>& detail, PSeverity::Value severity,
                            std::chrono::milliseconds duration) {
    const PToastItem candidate(id, summary, detail, severity, duration);
    for (PToastItem& item : m_items) {
        if (item.sameMessage(candidate)) {
            // The candidate's id is dropped, but its duration replaces the old one: a second
            // identical message turns count 1 into 2.
            item = item.copyWith(item.repeatCount() + 1, duration);
            Q_EMIT changed();
            // Leaving right after the signal matters, since a listener may change m_items and
            // upset the loop.
            return;
        }
    }
    add(candidate);
}

void PToastController::add(const PToastItem& item) {
    m_items.append(item);
    Q_EMIT changed();
}

// Takes out every item with this id, and notifies even when none matched.
void PToastController::remove(const QString& id) {
    m_items.removeIf([&](const PToastItem& item) { return item.id() == id; });
    Q_EMIT changed();
}

void PToastController::show(const QString& id, const QString& summary, const QVariant& detail,
                            int severity, int durationMs) {
    std::optional<QString> text;
    if (detail.isValid() && !detail.isNull()) {
        text = detail.toString();
    }
    show(id, summary, text, static_cast<PSeverity::Value>(severity),
         std::chrono::milliseconds(durationMs));
}

QVariantList PToastController::messageList() const {
    QVariantList list;
    list.reserve(m_items.size());
    for (const PToastItem& item : m_items) {
        list.append(QVariant::fromValue(item));
    }
    return list;
}

}  // namespace tessera
