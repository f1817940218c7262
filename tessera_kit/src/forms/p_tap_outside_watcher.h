#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessera {

// Tells when a pointer goes down in the window outside `item`, while `active`. Watchers that
// share a `group` count a press on any item of the group as inside, active or not.
class PTapOutsideWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QObject* group READ group WRITE setGroup NOTIFY groupChanged)

public:
    explicit PTapOutsideWatcher(QObject* parent = nullptr);
    ~PTapOutsideWatcher() override;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool active() const { return m_active; }
    void setActive(bool active);
    QObject* group() const { return m_group; }
    void setGroup(QObject* group);
    // True when the scene point lies on this watcher's item or on one of its group's.
    bool isInside(const QPointF& scenePosition) const;

Q_SIGNALS:
    void itemChanged();
    void activeChanged();
    void groupChanged();
    void tappedOutside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewatch();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_group;
    bool m_active = false;
};

}  // namespace tessera
