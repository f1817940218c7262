#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tessera {

// The gesture state of one toast on screen: the upward swipe that dismisses it
// and the tap that expands its detail. The entry's animation lives in QML.
class PToastEntryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasDetail READ hasDetail WRITE setHasDetail NOTIFY hasDetailChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(double dragOffset READ dragOffset NOTIFY dragOffsetChanged)

public:
    static constexpr double kMinDragOffset = -200;
    static constexpr double kMaxDragOffset = 6;
    static constexpr double kDismissOffset = -10;
    static constexpr double kDismissVelocity = -100;
    static constexpr double kDismissedOffset = -100;

    using QObject::QObject;

    bool hasDetail() const { return m_hasDetail; }
    void setHasDetail(bool hasDetail);
    bool expanded() const { return m_expanded; }
    double dragOffset() const { return m_dragOffset; }

    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragUpdate(double deltaY);
    // velocityY in pixels per second, upwards negative; 0 when none is known.
    Q_INVOKABLE void dragEnd(double velocityY);
    Q_INVOKABLE void dragCancel();
    // Expands once, and only a toast with a detail.
    Q_INVOKABLE void expand();

Q_SIGNALS:
    void hasDetailChanged();
    void expandedChanged();
    void dragOffsetChanged();
    void expandRequested();
    void dismissRequested();

private:
    void setDragOffset(double offset);

    bool m_hasDetail = false;
    bool m_expanded = false;
    double m_dragOffset = 0;
};

}  // namespace tessera
