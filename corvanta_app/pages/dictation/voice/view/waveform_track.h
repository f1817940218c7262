/*
 * Exposes a waveform strip to QML as flat properties over a single model struct. Times are
 * optional microseconds inside and plain milliseconds outside, with a negative number for none.
 * The painting function needs only a painter, a size and a model, so it also works without the
 * item. Press and drag fields are kept apart from the model, because they describe the gesture and
 * not the picture.
 */
#pragma once

#include "services/voice/waveform_levels.h"

#include <QColor>
#include <QVariantList>
#include "p_painted_item.h"

#include <chrono>
#include <optional>

class QPainter;

namespace corvanta {

// Chooses the accent colour only; gestures and bar layout do not depend on it.
enum class WaveformTrackKind { reference, recording };
// Recording blocks gestures, draws levels unscaled in time and shows the progress line. Playing
// colours up to the cursor. The other three paint alike.
enum class WaveformTrackPhase { idle, selecting, playing, recording, recorded };

// What one strip draws; the panel makes a new one for every redraw.
struct WaveformTrackModel {
    // At the default 0 nothing is painted.
    std::chrono::microseconds timeline{0};
    // Clamped to 0..1 when painted, not when stored.
    WaveformLevels levels;
    // Enough by itself while playing; the idle, selecting and recorded phases need the end as
    // well.
    std::optional<std::chrono::microseconds> selectionStart;
    std::optional<std::chrono::microseconds> selectionEnd;
    // Drawn as a one pixel line in every phase but recording, and also limits the coloured span
    // during playback.
    std::optional<std::chrono::microseconds> cursor;
    // Read only in the playing phase, where it takes precedence over the cursor.
    bool playbackCompleted = false;
    // Fraction of the strip's width, read only in the recording phase.
    std::optional<double> recordingProgress;
    WaveformTrackKind kind = WaveformTrackKind::reference;
    WaveformTrackPhase phase = WaveformTrackPhase::idle;
};

namespace waveform_colors {
// The top byte is alpha and painting honours it, so a colour written without FF there would come
// out transparent.
inline constexpr QRgb kGrey = 0xFF8E8E8E;
inline constexpr QRgb kRecorded = 0xFF7577F2;
inline constexpr QRgb kReference = 0xFF0074FE;
inline constexpr QRgb kRecording = 0xFF1A9C46;
}  // namespace waveform_colors

// Bars, baseline dots and the cursor or progress line, whole pixels only.
void paintWaveformTrack(QPainter& painter, const QSizeF& size, const WaveformTrackModel& model);

// One waveform strip of the voice panel. Stateless: the panel binds the model's parts and
// receives taps, drags and width reports; the selection lives with the panel's logic.
class WaveformTrack : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool recordingKind READ recordingKind WRITE setRecordingKind NOTIFY modelChanged)
    Q_PROPERTY(QString phase READ phaseName WRITE setPhaseName NOTIFY modelChanged)
    Q_PROPERTY(double timelineMs READ timelineMs WRITE setTimelineMs NOTIFY modelChanged)
    Q_PROPERTY(QVariantList levels READ levelsVariant WRITE setLevelsVariant NOTIFY modelChanged)
    // Negative values stand for "none".
    Q_PROPERTY(double selectionStartMs READ selectionStartMs WRITE setSelectionStartMs NOTIFY modelChanged)
    Q_PROPERTY(double selectionEndMs READ selectionEndMs WRITE setSelectionEndMs NOTIFY modelChanged)
    Q_PROPERTY(double cursorMs READ cursorMs WRITE setCursorMs NOTIFY modelChanged)
    Q_PROPERTY(bool playbackCompleted READ playbackCompleted WRITE setPlaybackCompleted NOTIFY modelChanged)
    Q_PROPERTY(double recordingProgress READ recordingProgress WRITE setRecordingProgress NOTIFY modelChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    explicit WaveformTrack(QQuickItem* parent = nullptr);

    const WaveformTrackModel& model() const { return m_model; }
    // Replaces all parts with one notification, where the separate setters send one each.
    void setModel(const WaveformTrackModel& model);

    bool recordingKind() const { return m_model.kind == WaveformTrackKind::recording; }
    void setRecordingKind(bool recording);
    QString phaseName() const;
    void setPhaseName(const QString& name);
    double timelineMs() const;
    void setTimelineMs(double ms);
    QVariantList levelsVariant() const;
    void setLevelsVariant(const QVariantList& levels);
    double selectionStartMs() const;
    void setSelectionStartMs(double ms);
    double selectionEndMs() const;
    void setSelectionEndMs(double ms);
    double cursorMs() const;
    void setCursorMs(double ms);
    bool playbackCompleted() const { return m_model.playbackCompleted; }
    void setPlaybackCompleted(bool completed);
    double recordingProgress() const;
    void setRecordingProgress(double progress);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

    // Gestures exist only while interactive and not recording.
    bool acceptsGestures() const;
    // Tap fraction x / width clamped to 0..1; 0 for a width not above 0.
    static double tapFraction(double x, double width);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    // Shared by every model property, so a change to one makes bindings on the others read again
    // too.
    void modelChanged();
    void interactiveChanged();
    void tapped(double fraction);
    // Carries the press position and is followed at once by a dragMoved with the current one.
    void dragStarted(double x, double width);
    void dragMoved(double x, double width);
    // Sent from the event loop, not from inside the geometry change, so a handler may safely be
    // slower than the layout pass.
    void widthReported(double width);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changed();
    void updateAcceptedButtons();

    WaveformTrackModel m_model;
    bool m_interactive = true;
    // Set by an accepted press; cleared by the release or as soon as gestures are refused.
    bool m_pressed = false;
    // Implies a press in progress; decides whether the release counts as a tap.
    bool m_dragging = false;
    // Meaningful only while m_pressed is true.
    double m_pressX = 0;
    // True from a width change until its report runs, which keeps a second one from being queued.
    bool m_widthReportQueued = false;
};

}  // namespace corvanta
