/*
 * State and limits for recognising one horizontal swipe at a time, where only the pointer that
 * pressed first counts.
 */
#pragma once

#include <QPointF>

#include <optional>

namespace corvanta {

// The compact focus view's swipe between words, fed raw pointer events it only observes.
class FocusSwipeTracker {
public:
    // Movement shorter than this leaves the direction undecided.
    static constexpr double kDecisionDistance = 12;
    static constexpr double kMinimumThreshold = 64;
    static constexpr double kThresholdShare = 0.16;
    static constexpr double kBackSwipeEdge = 24;
    static constexpr double kBackSwipeWindowWidth = 900;

    enum class Outcome { none, previousWord, nextWord };

    void pointerDown(int pointerId, QPointF position, double windowWidth);
    void pointerMove(int pointerId, QPointF position);
    Outcome pointerUp(int pointerId, double layoutWidth);
    void pointerCancel(int pointerId);
    void reset();

    bool tracking() const { return m_pointer.has_value(); }
    static double thresholdFor(double layoutWidth);

private:
    std::optional<int> m_pointer;
    // Empty while idle and for a press on the back-swipe edge.
    std::optional<QPointF> m_start;
    // Signed x distance from the start, kept from the last move once the gesture is horizontal.
    double m_travel = 0;
    bool m_horizontal = false;
    bool m_ignored = false;
};

}  // namespace corvanta
