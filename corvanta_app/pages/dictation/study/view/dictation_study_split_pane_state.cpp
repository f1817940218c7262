/*
 * Tracks how wide the study panel is, whether it is shown and whether it still takes part in the
 * layout. The raw width comes from the controller or a drag, and the getter clamps it to the slot
 * on reading. A drag runs from startResize() through updateResize(), which parks a width for the
 * next frame callback, to finishResize(), which hands the result to the controller. Hiding the
 * panel leaves the drawer mounted until slideFinished().
 */
#include "dictation_study_split_pane_state.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "pages/dictation/study/dictation_study_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {

DictationStudySplitPaneState::DictationStudySplitPaneState(QObject* parent) : QObject(parent) {}

DictationStudySplitPaneState::~DictationStudySplitPaneState() {
    *m_alive = false;
    QObject::disconnect(m_controllerConnection);
}

// std::clamp needs a lower bound that is not above the upper one, so a max under 320 is first
// raised to 320 and the minimum wins.
double DictationStudySplitPaneState::clampPanelWidth(double width, double max) {
    return std::clamp(width, minimumPanelWidth, std::max(minimumPanelWidth, max));
}

// A slot of 1000 gives 680 and one of 1200 gives 720. Below 640, as with the initial slot width of
// 0, the result stays at 320.
double DictationStudySplitPaneState::maxPanelWidthFor(double slotWidth) {
    return std::clamp(slotWidth - minimumPanelWidth, minimumPanelWidth, maximumPanelWidth);
}

QObject* DictationStudySplitPaneState::controllerObject() const {
    return m_controller;
}

void DictationStudySplitPaneState::setControllerObject(QObject* controller) {
    setController(qobject_cast<DictationStudyController*>(controller));
}

void DictationStudySplitPaneState::setController(DictationStudyController* controller) {
    if (controller == m_controller) {
        return;
    }
    QObject::disconnect(m_controllerConnection);
    m_controller = controller;
    // Width and mount state are taken before the signals go out, so listeners read the new
    // controller's values. A panel that starts hidden is unmounted at once, without a slide. With
    // a null controller both keep their last values.
    if (controller) {
        m_panelWidth = controller->studyPanelWidth();
        m_drawerMounted = panelVisible();
        m_controllerConnection =
            connect(controller, &DictationStudyController::panelLayoutChanged, this,
                    &DictationStudySplitPaneState::syncFromController);
    }
    Q_EMIT controllerChanged();
    Q_EMIT visibilityChanged();
    Q_EMIT geometryChanged();
}

void DictationStudySplitPaneState::setSlotWidth(double width) {
    if (width == m_slotWidth) {
        return;
    }
    // The raw width is left alone, so a narrow slot does not lose it: 600 is laid out as 480 in a
    // slot of 800 and as 600 again in one of 1000.
    m_slotWidth = width;
    Q_EMIT geometryChanged();
}

QVariant DictationStudySplitPaneState::visibilityOverride() const {
    return m_visibilityOverride ? QVariant(*m_visibilityOverride) : QVariant();
}

void DictationStudySplitPaneState::setVisibilityOverride(const QVariant& value) {
    const std::optional<bool> next =
        value.isValid() && !value.isNull() ? std::optional<bool>(value.toBool()) : std::nullopt;
    if (next == m_visibilityOverride) {
        return;
    }
    m_visibilityOverride = next;
    syncFromController();
}

bool DictationStudySplitPaneState::panelVisible() const {
    if (m_visibilityOverride) {
        return *m_visibilityOverride;
    }
    return m_controller && m_controller->showStudyPanel();
}

void DictationStudySplitPaneState::setDark(bool dark) {
    if (m_dark == dark) {
        return;
    }
    // The first value only records the theme; cached hosts are dropped just for a change after
    // that.
    const bool seenBefore = m_dark.has_value();
    m_dark = dark;
    if (seenBefore && m_controller) {
        m_controller->dropCachedHosts();
        m_controller->notifyStudyPanelChanged();
    }
    Q_EMIT darkChanged();
}

void DictationStudySplitPaneState::setWindow(QQuickWindow* window) {
    if (window == m_window) {
        return;
    }
    m_window = window;
    if (!m_windowFrames || m_frames == m_windowFrames) {
        if (!m_windowFrames) {
            m_windowFrames = std::make_shared<WindowFrameScheduler>();
        }
        m_windowFrames->setWindow(window);
        m_frames = m_windowFrames;
    }
    Q_EMIT windowChanged();
}

void DictationStudySplitPaneState::setFrameScheduler(std::shared_ptr<AppFrameScheduler> frames) {
    m_frames = std::move(frames);
}

void DictationStudySplitPaneState::syncFromController() {
    if (panelVisible()) {
        m_drawerMounted = true;
    }
    Q_EMIT visibilityChanged();
    // Widths changed elsewhere (a settings load) reach the layout, except during a drag.
    if (m_controller && !m_resizing &&
        std::abs(m_controller->studyPanelWidth() - m_panelWidth) >= ignoredChange) {
        setPanelWidth(m_controller->studyPanelWidth());
    }
}

void DictationStudySplitPaneState::setPanelWidth(double width) {
    m_panelWidth = width;
    Q_EMIT geometryChanged();
}

void DictationStudySplitPaneState::setHandleActive(bool active) {
    if (active == m_handleActive) {
        return;
    }
    m_handleActive = active;
    Q_EMIT handleActiveChanged();
}

void DictationStudySplitPaneState::startResize() {
    const double width = clampPanelWidth(m_panelWidth, maxPanelWidth());
    m_dragStartWidth = width;
    m_dragWidth = width;
    m_pendingWidth.reset();
    m_resizing = true;
    Q_EMIT resizingChanged();
    setHandleActive(true);
    startTicker();
}

// dx is the step since the last accepted move, not the distance from the drag's start, because it
// is taken off m_dragWidth, which moves along. In a slot of 1000, 460 with a dx of -15 gives 475,
// and another -15 gives 490.
void DictationStudySplitPaneState::updateResize(double dx) {
    if (!m_resizing) {
        return;
    }
    // Dragging to the left widens the panel.
    const double width = clampPanelWidth(m_dragWidth - dx, maxPanelWidth());
    if (std::abs(width - m_dragWidth) < ignoredChange) {
        return;
    }
    m_dragWidth = width;
    m_pendingWidth = width;
    startTicker();
}

void DictationStudySplitPaneState::flushPendingPanelWidth() {
    if (!m_pendingWidth) {
        return;
    }
    // Emptied before setPanelWidth() signals, so a listener that calls back in does not apply the
    // same width twice.
    const double width = *std::exchange(m_pendingWidth, std::nullopt);
    if (std::abs(width - m_panelWidth) >= ignoredChange) {
        setPanelWidth(width);
    }
}

void DictationStudySplitPaneState::finishResize(bool save) {
    if (!m_resizing) {
        setHandleActive(false);
        return;
    }
    // Clamped again because the slot may have narrowed since the last move: a dragged 600 ends as
    // 480 if the slot is now 800.
    const double width =
        clampPanelWidth(m_pendingWidth.value_or(m_dragWidth), maxPanelWidth());
    m_pendingWidth.reset();
    m_ticking = false;
    if (m_controller) {
        // Called while m_resizing is still set, so a panelLayoutChanged raised inside the call
        // does not make syncFromController() set the width before this method does.
        m_controller->setStudyPanelWidth(width, false);
    }
    m_dragWidth = width;
    m_dragStartWidth = width;
    m_resizing = false;
    setPanelWidth(width);
    Q_EMIT resizingChanged();
    setHandleActive(false);
    if (save && m_controller) {
        m_controller->setStudyPanelWidth(width, true);
    }
}

void DictationStudySplitPaneState::cancelResize() {
    // The width reached stays in effect but is not written until the next save of any setting.
    finishResize(false);
}

void DictationStudySplitPaneState::slideFinished() {
    if (!panelVisible() && m_drawerMounted) {
        m_drawerMounted = false;
        Q_EMIT visibilityChanged();
    }
}

void DictationStudySplitPaneState::startTicker() {
    m_ticking = true;
    requestTick();
}

void DictationStudySplitPaneState::requestTick() {
    if (m_tickRequested || !m_frames) {
        if (!m_frames) {
            // No window to pace the drag: apply at once.
            flushPendingPanelWidth();
        }
        return;
    }
    m_tickRequested = true;
    std::weak_ptr<bool> alive = m_alive;
    const bool requested = m_frames->addPostFrameCallback([this, alive] {
        if (alive.expired()) {
            return;
        }
        // Cleared first, or the requestTick() below would return early. The flush empties the
        // pending width, so another frame is requested only if a listener has parked a new one
        // during it; otherwise the next updateResize() starts the ticks again.
        m_tickRequested = false;
        flushPendingPanelWidth();
        if (m_ticking && m_pendingWidth) {
            requestTick();
        }
    });
    // The scheduler took no callback, so none will come to apply the width; it is applied now.
    if (!requested) {
        m_tickRequested = false;
        flushPendingPanelWidth();
    }
}

}  // namespace corvanta
