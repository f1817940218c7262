#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessera {

// Tells when a pointer goes down in the window outside `item`, while `active`.
class PTapOutsideWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit PTapOutsideWatcher(QObject* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void itemChanged();
    void activeChanged();
    void tappedOutside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewatch();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    bool m_active = false;
};

}  // namespace tessera
