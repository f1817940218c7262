#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace corvanta {

// The list surface's own scrolling: towards the row being typed into while the field has
// focus, else towards the word being dictated. The check runs at most once per frame and never
// repeats a decision; this is its bookkeeping and its pure decision.
class ListAutoScroll {
public:
    struct Frame {
        bool focused = false;
        int editor = 0;
        int currentIndex = 0;
        int first = 0;
        int count = 0;
        double screenWidth = 1280;
        bool compact = false;
        bool keyboardVisible = false;
        double offset = 0;
        double viewportHeight = 0;
        double maxExtent = 0;
        bool scrolling = false;
        // Measured top and bottom of the active row relative to the viewport, when laid out.
        std::optional<std::pair<double, double>> measuredActiveRow;
        std::function<double(int row)> rowHeight;
    };

    // The ten values of a decision; an equal request is not decided again.
    using Request = std::array<double, 10>;

    static constexpr double kGap = 8;

    // Returns the offset to animate to, or none.
    std::optional<double> check(const Frame& frame);

    void fieldFocusGained() { m_force = true; }
    void fieldFocusLost();
    void requestFocusedScroll() { m_force = true; }
    // The animation towards the last target ended.
    void animationFinished() { m_lastAnimationTarget.reset(); }
    bool forced() const { return m_force; }

    static double playbackScrollOffset(int lastRevealed, int row, int count, double maxExtent,
                                       double above, double viewportHeight);
    static double focusedInputScrollOffset(const Frame& frame, double margin, double rowTop,
                                           double rowBottom);

private:
    bool m_force = false;
    std::optional<Request> m_lastRequest;
    std::optional<double> m_lastAnimationTarget;
    std::optional<double> m_lastViewportHeight;
    std::optional<int> m_lastFocusedRow;
};

}  // namespace corvanta
