/*
 * Maps time to pixels and back on a waveform strip and moves the two handles of a selection. A
 * drag enters through begin, which picks the active handle, and goes on through update, which
 * moves it. When the handles cross, order swaps them.
 */
#include "waveform_selection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvanta {

// The last bar needs only its own 2 pixels, not a full pitch: width 62 gives 60 / 6 + 1 = 11 bars.
int WaveformVisualSpec::barCount(double width) {
    if (!std::isfinite(width) || width < 2) {
        return 0;
    }
    return static_cast<int>(std::floor((width - 2) / kBarPitch)) + 1;
}

double timeToX(microseconds time, microseconds timeline, double width) {
    // Written as !(width > 0) so that NaN is turned away along with zero and negative widths.
    if (timeline.count() < 1 || !(width > 0)) {
        return 0;
    }
    return std::clamp(static_cast<double>(time.count()) / static_cast<double>(timeline.count()) *
                          width,
                      0.0, width);
}

microseconds xToTime(microseconds timeline, double x, double width) {
    if (timeline.count() < 1 || !(width > 0)) {
        return microseconds(0);
    }
    // Clamping first keeps a finger beyond the strip on its edge. On a 10 s timeline 200 wide, x =
    // 50 gives 0.25, so 2.5 s.
    const double fraction = std::clamp(x, 0.0, width) / width;
    return microseconds(std::llround(fraction * static_cast<double>(timeline.count())));
}

void WaveformSelectionController::reset(bool keepStartHandle) {
    m_start = keepStartHandle ? std::optional(microseconds(0)) : std::nullopt;
    m_end.reset();
    m_active.reset();
}

void WaveformSelectionController::setStart(microseconds time) {
    m_start = time;
    m_active = WaveformHandle::start;
}

void WaveformSelectionController::begin(microseconds timeline, double x, double width) {
    const microseconds t = xToTime(timeline, x, width);
    if (!m_end) {
        if (!m_start) {
            m_start = microseconds(0);
        }
        m_end = t;
        m_active = WaveformHandle::end;
    } else {
        // Without a start handle the distance is infinite, so the end handle wins.
        const double startDistance =
            m_start ? std::abs(timeToX(*m_start, timeline, width) - x) : INFINITY;
        const double endDistance = std::abs(timeToX(*m_end, timeline, width) - x);
        // Start is tested first and wins when both handles are in reach. A handle taken within
        // reach stays put until update is called.
        if (startDistance <= kHandleReach) {
            m_active = WaveformHandle::start;
        } else if (endDistance > kHandleReach) {
            // Out of reach of both, the nearer handle jumps to the finger; a tie goes to start.
            m_active = startDistance <= endDistance ? WaveformHandle::start : WaveformHandle::end;
            update(timeline, x, width);
            return;
        } else {
            m_active = WaveformHandle::end;
        }
    }
    order();
}

void WaveformSelectionController::update(microseconds timeline, double x, double width) {
    if (!m_active) {
        return;
    }
    const microseconds t = xToTime(timeline, x, width);
    (*m_active == WaveformHandle::start ? m_start : m_end) = t;
    order();
}

void WaveformSelectionController::order() {
    if (m_start && m_end && *m_end < *m_start) {
        std::swap(m_start, m_end);
        // The active handle follows the swap so the drag goes on with the same edge: start 2 s
        // dragged past end 5 s to 6 s leaves 5 to 6 s with end active.
        if (m_active) {
            m_active = *m_active == WaveformHandle::start ? WaveformHandle::end
                                                          : WaveformHandle::start;
        }
    }
}

std::optional<WaveformSelection> WaveformSelectionController::selection() const {
    if (!m_start || !m_end) {
        return std::nullopt;
    }
    return WaveformSelection{*m_start, *m_end};
}

}  // namespace corvanta
