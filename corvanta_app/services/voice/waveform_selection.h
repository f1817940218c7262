#pragma once

#include <chrono>
#include <optional>

namespace corvanta {

using std::chrono::microseconds;

struct WaveformVisualSpec {
    static constexpr int kBarPitch = 6;
    static constexpr int kBarWidth = 2;
    static constexpr int kFullBarHeight = 36;
    static constexpr int kTrackHeight = 68;
    // floor((width - 2) / 6) + 1 bars for a finite width of at least 2, else none.
    static int barCount(double width);
};

double timeToX(microseconds time, microseconds timeline, double width);
microseconds xToTime(microseconds timeline, double x, double width);

enum class WaveformHandle { start, end };

struct WaveformSelection {
    microseconds start{0};
    microseconds end{0};
};

// The two handles of a strip's selection. The first drag after a reset selects from the strip's
// beginning to the finger; later drags take the handle near the finger.
class WaveformSelectionController {
public:
    static constexpr double kHandleReach = 10;

    void reset(bool keepStartHandle = true);
    void begin(microseconds timeline, double x, double width);
    void update(microseconds timeline, double x, double width);
    std::optional<WaveformSelection> selection() const;

    std::optional<microseconds> start() const { return m_start; }
    std::optional<microseconds> end() const { return m_end; }
    std::optional<WaveformHandle> activeHandle() const { return m_active; }
    // Puts the start handle at `time` and makes it the active one (a tap's playback start).
    void setStart(microseconds time);

private:
    void order();

    std::optional<microseconds> m_start = microseconds(0);
    std::optional<microseconds> m_end;
    std::optional<WaveformHandle> m_active;
};

}  // namespace corvanta
