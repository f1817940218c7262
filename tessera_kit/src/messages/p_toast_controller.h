#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <optional>

#include "p_toast_item.h"

namespace tessera {

// The queue of toast messages, oldest first. Every operation notifies through
// changed().
class PToastController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList messages READ messageList NOTIFY changed)

public:
    explicit PToastController(QObject* parent = nullptr);

    // A message equal in summary, detail and severity to a queued one raises that
    // item's repeat count in place (keeping its id and place) instead of queueing
    // a second one.
    void show(const QString& id, const QString& summary, const std::optional<QString>& detail,
              PSeverity::Value severity, std::chrono::milliseconds duration);
    void add(const PToastItem& item);
    void remove(const QString& id);
    QList<PToastItem> messages() const { return m_items; }

    // QML forms; an undefined or null detail means none.
    Q_INVOKABLE void show(const QString& id, const QString& summary, const QVariant& detail,
                          int severity, int durationMs);
    Q_INVOKABLE void removeById(const QString& id) { remove(id); }

Q_SIGNALS:
    void changed();

private:
    QVariantList messageList() const;

    QList<PToastItem> m_items;
};

}  // namespace tessera
