/*
 * Turns raw mouse events into scroll steps and day selections, and links a chart's state to a
 * handle through which its owner selects days. A press starts tracking, each move returns the step
 * since the previous event, and a release or cancel ends tracking. A short release and a call on
 * the handle both end in the state's selectIndex, but only the handle asks for scrolling.
 */
#include "learning_statistics_scrollable_chart_state.h"

#include <QLineF>

#include "learning_statistics_chart_geometry.h"

namespace corvanta {

namespace chart = learning_statistics_chart;

LearningStatisticsChartHandle::LearningStatisticsChartHandle(QObject* parent) : QObject(parent) {}

void LearningStatisticsChartHandle::selectIndex(int index) {
    if (m_state) {
        m_state->selectIndex(index, true);
    }
}

void LearningStatisticsChartHandle::detach(LearningStatisticsScrollableChartState* state) {
    // Only the currently attached state may clear the link, so a state that was already replaced
    // cannot cut off its successor.
    if (m_state == state) {
        m_state = nullptr;
    }
}

LearningStatisticsScrollableChartState::LearningStatisticsScrollableChartState(QObject* parent)
    : QObject(parent) {}

LearningStatisticsScrollableChartState::~LearningStatisticsScrollableChartState() {
    if (m_handle) {
        m_handle->detach(this);
    }
}

void LearningStatisticsScrollableChartState::setItemCount(int count) {
    if (count == m_itemCount) {
        return;
    }
    m_itemCount = count;
    // Shrinking to 5 days drops a selection of index 6, so selectedIndex reads -1; a selection
    // still in range is kept.
    if (m_selectedIndex && *m_selectedIndex >= count) {
        m_selectedIndex.reset();
        emit selectedIndexChanged();
    }
    emit itemCountChanged();
}

void LearningStatisticsScrollableChartState::setHandle(LearningStatisticsChartHandle* handle) {
    if (handle == m_handle) {
        return;
    }
    if (m_handle) {
        m_handle->detach(this);
    }
    m_handle = handle;
    if (m_handle) {
        m_handle->attach(this);
    }
    // A new handle means a rebuilt owner: its selection starts over.
    if (m_selectedIndex) {
        m_selectedIndex.reset();
        emit selectedIndexChanged();
    }
    emit handleChanged();
}

void LearningStatisticsScrollableChartState::press(double x, double y, bool primaryButton) {
    if (!primaryButton) {
        return;
    }
    m_lastPosition = m_downPosition = QPointF(x, y);
    if (!m_dragging) {
        m_dragging = true;
        emit draggingChanged();
    }
}

double LearningStatisticsScrollableChartState::move(double x, double y) {
    if (!m_lastPosition) {
        return 0;
    }
    const double dx = x - m_lastPosition->x();
    // Moving the reference point makes the result a step, not a total: x of 100, 108 and 111 gives
    // 8, then 3.
    m_lastPosition = QPointF(x, y);
    return dx;
}

void LearningStatisticsScrollableChartState::release(double x, double y, double contentX) {
    if (!m_lastPosition) {
        return;
    }
    // Straight-line distance, so an offset of 3 by 4 px counts as 5. It has to be measured before
    // end() clears m_downPosition.
    const bool tap =
        m_downPosition && QLineF(*m_downPosition, QPointF(x, y)).length() <= chart::kTapSlop;
    end();
    if (tap) {
        if (const std::optional<int> index = chart::tapIndex(contentX, m_dayWidth, m_itemCount)) {
            selectIndex(*index, false);
        }
    }
}

void LearningStatisticsScrollableChartState::cancel() {
    if (m_lastPosition) {
        end();
    }
}

void LearningStatisticsScrollableChartState::end() {
    m_lastPosition.reset();
    m_downPosition.reset();
    if (m_dragging) {
        m_dragging = false;
        emit draggingChanged();
    }
}

double LearningStatisticsScrollableChartState::scrollTargetFor(int index, double viewport,
                                                               double maxExtent) const {
    return chart::scrollTarget(index, m_dayWidth, viewport, maxExtent);
}

void LearningStatisticsScrollableChartState::selectIndex(int index, bool scroll) {
    if (index < 0 || index >= m_itemCount) {
        return;
    }
    // Selecting the same day again emits no selection signals, yet the scroll request below still
    // goes out and can bring the day back into view.
    if (m_selectedIndex != index) {
        m_selectedIndex = index;
        emit selectedIndexChanged();
        emit selected(index);
    }
    if (scroll) {
        emit scrollRequested(index);
    }
}

}  // namespace corvanta
