#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QQuickItem>

#include <optional>

namespace corvanta {

// The decision of the swipe from the left edge: a rightward drag that starts within the edge
// and goes mostly sideways, firing at 72 px or at 500 px/s on its last step.
class AppEdgeBackSwipeTracker {
public:
    static constexpr double kDecisionDistance = 12;
    static constexpr double kFireDistance = 72;
    static constexpr double kFireVelocity = 500;  // px/s

    explicit AppEdgeBackSwipeTracker(double edgeWidth = 96) : m_edgeWidth(edgeWidth) {}
    void setEdgeWidth(double width) { m_edgeWidth = width; }
    double edgeWidth() const { return m_edgeWidth; }

    // Positions are window coordinates, time stamps µs.
    void pointerDown(int pointerId, QPointF windowPosition, qint64 timestampUs);
    void pointerMove(int pointerId, QPointF windowPosition, qint64 timestampUs);
    // True when the swipe fires.
    bool pointerUp(int pointerId, qint64 timestampUs);
    void pointerCancel(int pointerId);

    bool isTracking() const { return m_pointer.has_value(); }
    bool isAccepted() const { return m_accepted; }
    bool isRejected() const { return m_rejected; }

private:
    void reset();

    double m_edgeWidth;
    std::optional<int> m_pointer;
    std::optional<QPointF> m_start;
    bool m_accepted = false;
    bool m_rejected = false;
    double m_dx = 0;
    double m_previousDx = 0;
    std::optional<qint64> m_lastTimestamp;
};

// Watches the raw pointer events headed for its children without taking them: a swipe from
// the left edge raises back(). The children still receive every event.
class AppEdgeBackSwipe : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY edgeWidthChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit AppEdgeBackSwipe(QQuickItem* parent = nullptr);

    double edgeWidth() const { return m_tracker.edgeWidth(); }
    void setEdgeWidth(double width);
    bool isActive() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void back();
    void edgeWidthChanged();
    void activeChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    // Presses no child takes land here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    void observe(QEvent* event);

    AppEdgeBackSwipeTracker m_tracker;
    bool m_active = true;
};

}  // namespace corvanta
