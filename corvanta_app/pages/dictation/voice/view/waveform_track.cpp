/*
 * Paints one waveform strip and turns left-button input on it into tap and drag signals. The
 * setters for what is drawn write into one model and finish in changed(), which schedules a
 * repaint, works out again whether the mouse is accepted, and notifies. Painting later reads that
 * model and keeps nothing between frames. The recording phase switches gestures off, so a phase
 * change can cancel a press half way. A drag does not alter the selection here: it leaves as a
 * signal, and the selection changes only through the setters.
 */
#include "pages/dictation/voice/view/waveform_track.h"

#include "services/voice/waveform_selection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::microseconds;

namespace {

// Pixels the pointer must move from the press to make it a drag: 3.9 is still a tap, exactly 4 is
// a drag.
constexpr double kDragThreshold = 4;

QRgb accentOf(WaveformTrackKind kind) {
    return kind == WaveformTrackKind::reference ? waveform_colors::kReference
                                                : waveform_colors::kRecording;
}

// The colour of the bar or dot whose centre column is `x`.
QRgb colourAt(const WaveformTrackModel& m, double width, double x) {
    // Without a progress value nothing counts as recorded. At 0.25 of a 200 pixel strip, columns
    // up to 50 take the recorded colour.
    const double progress = m.recordingProgress.value_or(0);
    switch (m.phase) {
    case WaveformTrackPhase::recording:
        return x <= progress * width ? waveform_colors::kRecorded : waveform_colors::kGrey;
    case WaveformTrackPhase::playing: {
        if (!m.selectionStart) {
            return waveform_colors::kGrey;
        }
        const double from = timeToX(*m.selectionStart, m.timeline, width);
        // Completed playback colours through to the end of the timeline, wherever the cursor
        // stopped. Before a cursor is known the span ends where it starts.
        const microseconds endTime =
            m.playbackCompleted ? m.timeline : m.cursor.value_or(*m.selectionStart);
        // Keeps the span from turning inside out when the cursor lies before the selection start.
        const double to = std::max(from, timeToX(endTime, m.timeline, width));
        return x >= from && x <= to ? accentOf(m.kind) : waveform_colors::kGrey;
    }
    case WaveformTrackPhase::idle:
    case WaveformTrackPhase::selecting:
    case WaveformTrackPhase::recorded:
        // Half a selection colours nothing; with both ends set, the columns at the ends are
        // included.
        if (m.selectionStart && m.selectionEnd) {
            const double from = timeToX(*m.selectionStart, m.timeline, width);
            const double to = timeToX(*m.selectionEnd, m.timeline, width);
            return x >= from && x <= to ? accentOf(m.kind) : waveform_colors::kGrey;
        }
        return waveform_colors::kGrey;
    }
    return waveform_colors::kGrey;
}

// Zero is a real time and only negative values mean none. The finite check is still needed because
// NaN passes the first comparison and llround has no usable result for it. 12.5 ms becomes 12500
// microseconds.
std::optional<microseconds> fromMs(double ms) {
    if (ms < 0 || !std::isfinite(ms)) {
        return std::nullopt;
    }
    return microseconds(std::llround(ms * 1000.0));
}

// Uses -1 for none, which fromMs reads back as none.
double toMs(const std::optional<microseconds>& time) {
    return time ? double(time->count()) / 1000.0 : -1.0;
}

}  // namespace

void paintWaveformTrack(QPainter& painter, const QSizeF& size, const WaveformTrackModel& m) {
    const double width = size.width();
    const int n = WaveformVisualSpec::barCount(width);
    // Leaves before save(), so save and restore stay paired. An empty timeline paints not even the
    // dots.
    if (n == 0 || m.timeline.count() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    const bool recording = m.phase == WaveformTrackPhase::recording;
    // While recording, level i belongs to bar i and levels beyond the last bar are not drawn. In
    // other phases the whole set is resampled to n bars.
    const WaveformLevels levels = recording ? m.levels.mid(0, n) : resampleWaveformPeaks(m.levels, n);
    const int mid = int(std::lround(size.height() / 2.0));
    const int pitch = WaveformVisualSpec::kBarPitch;

    for (int i = 0; i < n; ++i) {
        const int x = int(std::lround(double(pitch) * i));
        // Dots and bars both ask for the colour at x + 1, so a bar always matches the dot beneath
        // it.
        painter.fillRect(QRect(x + 1, mid, 1, 1), QColor::fromRgba(colourAt(m, width, x + 1)));
    }
    const double progress = m.recordingProgress.value_or(0);
    for (int i = 0; i < levels.size(); ++i) {
        // Bars run left to right, so the first one past the progress ends the loop. With no
        // progress even the first bar is skipped.
        if (recording && (double(pitch) * i + 1) / width > progress) {
            break;
        }
        const double v = std::clamp(levels[i], 0.0, 1.0);
        // Half the bar's height, so that bars stay symmetric about the middle in whole pixels.
        // Level 1 gives 18 and a 36 pixel bar, level 0.5 gives 9, and level 0 rounds to 0, leaving
        // only the dot.
        const int q = int(std::lround((v * 35.5 + 0.5) / 2.0));
        const int x = int(std::lround(double(pitch) * i));
        const int top = mid - q;
        painter.fillRect(QRect(x, top, WaveformVisualSpec::kBarWidth, 2 * q),
                         QColor::fromRgba(colourAt(m, width, x + 1)));
    }
    const int height = int(std::lround(size.height()));
    if (recording) {
        const int x = int(std::lround(progress * width));
        painter.fillRect(QRect(x, 0, 2, height), QColor::fromRgba(waveform_colors::kRecorded));
    } else if (m.cursor) {
        const int x = int(std::lround(timeToX(*m.cursor, m.timeline, width)));
        painter.fillRect(QRect(x, 0, 1, height), QColor::fromRgba(accentOf(m.kind)));
    }
    painter.restore();
}

WaveformTrack::WaveformTrack(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(false);
    setImplicitHeight(WaveformVisualSpec::kTrackHeight);
    updateAcceptedButtons();
}

void WaveformTrack::setModel(const WaveformTrackModel& model) {
    m_model = model;
    changed();
}

// The buttons are refreshed before the signal, so handlers already see the gesture state that fits
// the new model. update() only schedules painting, so several setter calls can share one repaint.
void WaveformTrack::changed() {
    update();
    updateAcceptedButtons();
    Q_EMIT modelChanged();
}

void WaveformTrack::setRecordingKind(bool recording) {
    const auto kind = recording ? WaveformTrackKind::recording : WaveformTrackKind::reference;
    if (m_model.kind != kind) {
        m_model.kind = kind;
        changed();
    }
}

QString WaveformTrack::phaseName() const {
    switch (m_model.phase) {
    case WaveformTrackPhase::idle: return QStringLiteral("idle");
    case WaveformTrackPhase::selecting: return QStringLiteral("selecting");
    case WaveformTrackPhase::playing: return QStringLiteral("playing");
    case WaveformTrackPhase::recording: return QStringLiteral("recording");
    case WaveformTrackPhase::recorded: return QStringLiteral("recorded");
    }
    return QStringLiteral("idle");
}

void WaveformTrack::setPhaseName(const QString& name) {
    static const QList<std::pair<QString, WaveformTrackPhase>> phases = {
        {QStringLiteral("idle"), WaveformTrackPhase::idle},
        {QStringLiteral("selecting"), WaveformTrackPhase::selecting},
        {QStringLiteral("playing"), WaveformTrackPhase::playing},
        {QStringLiteral("recording"), WaveformTrackPhase::recording},
        {QStringLiteral("recorded"), WaveformTrackPhase::recorded},
    };
    // An unknown name matches no entry: the phase stays as it was and no signal is sent.
    for (const auto& [key, phase] : phases) {
        if (key == name && m_model.phase != phase) {
            m_model.phase = phase;
            changed();
        }
    }
}

double WaveformTrack::timelineMs() const {
    return double(m_model.timeline.count()) / 1000.0;
}

void WaveformTrack::setTimelineMs(double ms) {
    // Negative or non-finite lengths become 0, which blanks the strip. Equal values notify too, so
    // a modelChanged handler must not write the property back unconditionally.
    m_model.timeline = fromMs(ms).value_or(microseconds(0));
    changed();
}

QVariantList WaveformTrack::levelsVariant() const {
    QVariantList out;
    for (double level : m_model.levels) {
        out.append(level);
    }
    return out;
}

void WaveformTrack::setLevelsVariant(const QVariantList& levels) {
    m_model.levels.clear();
    for (const QVariant& level : levels) {
        // A value that does not convert becomes 0 instead of being skipped, so later levels keep
        // their positions.
        m_model.levels.append(level.toDouble());
    }
    changed();
}

double WaveformTrack::selectionStartMs() const { return toMs(m_model.selectionStart); }
void WaveformTrack::setSelectionStartMs(double ms) {
    m_model.selectionStart = fromMs(ms);
    changed();
}
double WaveformTrack::selectionEndMs() const { return toMs(m_model.selectionEnd); }
void WaveformTrack::setSelectionEndMs(double ms) {
    m_model.selectionEnd = fromMs(ms);
    changed();
}
double WaveformTrack::cursorMs() const { return toMs(m_model.cursor); }
void WaveformTrack::setCursorMs(double ms) {
    m_model.cursor = fromMs(ms);
    changed();
}

void WaveformTrack::setPlaybackCompleted(bool completed) {
    if (m_model.playbackCompleted != completed) {
        m_model.playbackCompleted = completed;
        changed();
    }
}

double WaveformTrack::recordingProgress() const {
    return m_model.recordingProgress.value_or(-1);
}

void WaveformTrack::setRecordingProgress(double progress) {
    if (progress < 0 || !std::isfinite(progress)) {
        m_model.recordingProgress.reset();
    } else {
        m_model.recordingProgress = progress;
    }
    changed();
}

void WaveformTrack::setInteractive(bool interactive) {
    if (m_interactive != interactive) {
        m_interactive = interactive;
        updateAcceptedButtons();
        Q_EMIT interactiveChanged();
    }
}

bool WaveformTrack::acceptsGestures() const {
    return m_interactive && m_model.phase != WaveformTrackPhase::recording;
}

double WaveformTrack::tapFraction(double x, double width) {
    // Written as a negation so that a NaN width also returns 0. For a width of 120, x = 30 gives
    // 0.25 and x = -5 gives 0.
    if (!(width > 0)) {
        return 0;
    }
    return std::clamp(x / width, 0.0, 1.0);
}

void WaveformTrack::updateAcceptedButtons() {
    setAcceptedMouseButtons(acceptsGestures() ? Qt::LeftButton : Qt::NoButton);
    // Forgets a press in progress. Otherwise a button held while a recording starts and ends would
    // come out as a tap on release.
    if (!acceptsGestures()) {
        m_pressed = false;
        m_dragging = false;
    }
}

void WaveformTrack::paint(QPainter* painter) {
    paintWaveformTrack(*painter, size(), m_model);
}

void WaveformTrack::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    tessera::PPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() == oldGeometry.width() || !std::isfinite(newGeometry.width()) ||
        m_widthReportQueued) {
        return;
    }
    // Reported after the layout settles, with the width it settled on.
    m_widthReportQueued = true;
    // Resizes within one event loop turn share a report: 100 to 180 to 200 sends only 200. With
    // this as context, the call is dropped if the strip is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a width change made by a handler queues a report of its
        // own.
        m_widthReportQueued = false;
        if (std::isfinite(width())) {
            Q_EMIT widthReported(width());
        }
    });
}

void WaveformTrack::mousePressEvent(QMouseEvent* event) {
    if (!acceptsGestures()) {
        // Lets the press go on to an item below.
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressX = event->position().x();
    event->accept();
}

void WaveformTrack::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !acceptsGestures()) {
        return;
    }
    const double x = event->position().x();
    if (!m_dragging) {
        // Pressed at 50, a move to 53 sends nothing; a move to 54 sends dragStarted(50) and then
        // dragMoved(54). The drag thus begins where the button went down, and moving back near
        // that point does not undo it.
        if (std::abs(x - m_pressX) < kDragThreshold) {
            return;
        }
        m_dragging = true;
        Q_EMIT dragStarted(m_pressX, width());
    }
    // Not clamped: x can lie outside the strip while the button is held.
    Q_EMIT dragMoved(x, width());
}

void WaveformTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    // A release after a drag sends nothing.
    if (!m_dragging && acceptsGestures()) {
        Q_EMIT tapped(tapFraction(event->position().x(), width()));
    }
    m_dragging = false;
}

}  // namespace corvanta
