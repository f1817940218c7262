#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

namespace corvanta {

class LearningStatisticsScrollableChartState;

// Lets the owner of a chart select a day: the chart attaches itself, the handle does not own it.
class LearningStatisticsChartHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LearningStatisticsChartHandle(QObject* parent = nullptr);
    // Selects the day and centres it; nothing without an attached chart.
    Q_INVOKABLE void selectIndex(int index);

    void attach(LearningStatisticsScrollableChartState* state) { m_state = state; }
    void detach(LearningStatisticsScrollableChartState* state);
    LearningStatisticsScrollableChartState* state() const { return m_state; }

private:
    QPointer<LearningStatisticsScrollableChartState> m_state;
};

// The selection and the mouse handling of a scrollable day chart. The view feeds it the mouse
// and scrolls where it asks; a tap is a press and release of the primary button within 6 px.
class LearningStatisticsScrollableChartState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
    Q_PROPERTY(double dayWidth MEMBER m_dayWidth NOTIFY dayWidthChanged)
    Q_PROPERTY(corvanta::LearningStatisticsChartHandle* handle READ handle WRITE setHandle NOTIFY
                   handleChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit LearningStatisticsScrollableChartState(QObject* parent = nullptr);
    ~LearningStatisticsScrollableChartState() override;

    int itemCount() const { return m_itemCount; }
    void setItemCount(int count);
    LearningStatisticsChartHandle* handle() const { return m_handle; }
    void setHandle(LearningStatisticsChartHandle* handle);
    int selectedIndex() const { return m_selectedIndex.value_or(-1); }
    bool dragging() const { return m_dragging; }

    // Window positions of the mouse; `press` ignores every button but the primary one.
    Q_INVOKABLE void press(double x, double y, bool primaryButton);
    // How far the content moves: the pointer's step, or 0 when nothing is tracked.
    Q_INVOKABLE double move(double x, double y);
    // A release within 6 px of the press is a tap at content x `contentX`.
    Q_INVOKABLE void release(double x, double y, double contentX);
    Q_INVOKABLE void cancel();
    // The offset that centres a day in the viewport.
    Q_INVOKABLE double scrollTargetFor(int index, double viewport, double maxExtent) const;
    Q_INVOKABLE void selectIndex(int index, bool scroll);

signals:
    void itemCountChanged();
    void dayWidthChanged();
    void handleChanged();
    void selectedIndexChanged();
    void draggingChanged();
    // A day was newly selected.
    void selected(int index);
    // The view centres the day, animated.
    void scrollRequested(int index);

private:
    void end();

    int m_itemCount = 0;
    double m_dayWidth = 70;
    QPointer<LearningStatisticsChartHandle> m_handle;
    std::optional<int> m_selectedIndex;
    std::optional<QPointF> m_lastPosition;
    std::optional<QPointF> m_downPosition;
    bool m_dragging = false;
};

}  // namespace corvanta
