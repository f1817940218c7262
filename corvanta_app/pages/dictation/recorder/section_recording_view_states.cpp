/*
 * Turns a running typing run and its finished result into the texts, flags and actions that QML
 * binds to. The overlay state reads through to the recorder on each getter call and relays the
 * recorder's change signal as its own, so its properties refresh together. The completed state
 * takes its numbers and results at construction and settles there which video it stands for. That
 * choice drives the outcome, the texts that stay empty, and whether download and preview do
 * something.
 */
#include "section_recording_view_states.h"

#include <QQmlEngine>

#include "l10n/uii18n.h"
#include "section_recorder_views.h"
#include "widgets/app_info_message.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/section_recorder/section_recording_rules.h"
#include "services/section_recorder/section_video_exporter.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

SectionRecordingOverlayState::SectionRecordingOverlayState(QObject* parent) : QObject(parent) {
    setRecorder(AutoTypingRecorderController::instance());
}

QObject* SectionRecordingOverlayState::recorder() const {
    return m_recorder.data();
}

// The cast yields null for a null argument as well as for an object of another type, so either one
// detaches the overlay.
void SectionRecordingOverlayState::setRecorder(QObject* recorder) {
    auto* controller = qobject_cast<AutoTypingRecorderController*>(recorder);
    if (controller == m_recorder) {
        return;
    }
    // The old connection goes first, or a replaced recorder would keep refreshing this overlay. On
    // the first call the handle is empty and disconnecting it does nothing.
    disconnect(m_connection);
    m_recorder = controller;
    if (controller) {
        m_connection = connect(controller, &AutoTypingRecorderController::changed, this,
                               &SectionRecordingOverlayState::changed);
    }
    // Emitted for a null recorder too, so that bindings fall back to hidden.
    emit changed();
}

bool SectionRecordingOverlayState::shown() const {
    return m_recorder && m_recorder->isRecording();
}

bool SectionRecordingOverlayState::paused() const {
    return m_recorder && m_recorder->isPaused();
}

bool SectionRecordingOverlayState::videoRecording() const {
    return m_recorder && m_recorder->isVideoRecording();
}

QString SectionRecordingOverlayState::statusText() const {
    // Paused is tested before the kind of run, so a paused video recording reads as paused.
    if (paused()) {
        return UiI18n::tr(QStringLiteral("sectionRecorder.overlay.paused"));
    }
    return UiI18n::tr(videoRecording() ? QStringLiteral("sectionRecorder.overlay.videoRecording")
                                       : QStringLiteral("sectionRecorder.overlay.practice"));
}

QString SectionRecordingOverlayState::timeText() const {
    return formatRecordingSeconds(m_recorder ? m_recorder->elapsedSeconds() : 0);
}

QString SectionRecordingOverlayState::progressText() const {
    if (!m_recorder) {
        return QString();
    }
    // The arguments fill the translated text by position. The cast cuts the target to whole
    // percent: 0.8 gives 80, 0.855 gives 85.
    return UiI18n::tr(QStringLiteral("sectionRecorder.overlay.progress"),
                      {m_recorder->currentIndex(), m_recorder->totalWords(),
                       static_cast<qint64>(m_recorder->targetAccuracy() * 100),
                       m_recorder->correctCount(), m_recorder->typoCount()});
}

void SectionRecordingOverlayState::togglePause() {
    if (!m_recorder) {
        return;
    }
    if (m_recorder->isPaused()) {
        m_recorder->resume();
    } else {
        m_recorder->pause();
    }
}

void SectionRecordingOverlayState::stop() {
    if (m_recorder) {
        m_recorder->stop();
    }
}

SectionRecordingCompletedState::SectionRecordingCompletedState(
    Counts counts, QString sectionName, std::optional<SectionVideoRecordingResult> given,
    std::optional<SectionVideoRecordingResult> last, QObject* parent)
    : QObject(parent),
      m_counts(counts),
      m_sectionName(std::move(sectionName)),
      m_given(std::move(given)) {
    // The given result's video wins and the last one is the fallback. m_given is kept even when
    // its video isn't used: a failed export with an earlier video at hand still has the outcome
    // "video".
    if (m_given && m_given->hasVideo()) {
        m_video = m_given;
    } else if (last && last->hasVideo()) {
        m_video = std::move(last);
    }
}

QString SectionRecordingCompletedState::outcome() const {
    if (m_video) {
        return QStringLiteral("video");
    }
    // "failed" needs a given result whose success is false. No given result, or a successful one
    // without a video, counts as "unsupported".
    return !m_given || m_given->success ? QStringLiteral("unsupported") : QStringLiteral("failed");
}

QString SectionRecordingCompletedState::sectionText() const {
    return m_sectionName.isEmpty()
               ? QString()
               : UiI18n::tr(QStringLiteral("sectionRecorder.result.section"), {m_sectionName});
}

QString SectionRecordingCompletedState::accuracyText() const {
    // Guards the division below against a total of zero. With words, 17 correct of 20 gives
    // "85.0%".
    if (m_counts.totalWords < 1) {
        return QStringLiteral("0.0%");
    }
    const double percent = static_cast<double>(m_counts.correctCount) /
                           static_cast<double>(m_counts.totalWords) * 100.0;
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

QString SectionRecordingCompletedState::targetText() const {
    return UiI18n::tr(QStringLiteral("sectionRecorder.result.target"),
                      {static_cast<qint64>(m_counts.targetAccuracy * 100)});
}

QString SectionRecordingCompletedState::correctWordsText() const {
    return UiI18n::tr(QStringLiteral("sectionRecorder.result.correctWords"),
                      {m_counts.correctCount});
}

QString SectionRecordingCompletedState::wrongWordsText() const {
    return UiI18n::tr(QStringLiteral("sectionRecorder.result.wrongWords"), {m_counts.typoCount});
}

QString SectionRecordingCompletedState::sizeText() const {
    return m_video ? formatRecordingBytes(m_video->fileSizeBytes) : QString();
}

QString SectionRecordingCompletedState::fileNameText() const {
    return m_video ? UiI18n::tr(QStringLiteral("sectionRecorder.result.fileName"),
                                {m_video->fileName})
                   : QString();
}

QString SectionRecordingCompletedState::reasonText() const {
    const QString kind = outcome();
    if (kind == QLatin1String("unsupported")) {
        const QString reason = SectionVideoExporter::instance().unsupportedReason();
        return UiI18n::tr(QStringLiteral("sectionRecorder.result.unsupportedWithReason"),
                          {shownRecorderText(reason)});
    }
    if (kind == QLatin1String("failed")) {
        // m_given holds a value here, since outcome() returns "failed" for a given result alone. A
        // missing message and an empty one are treated alike.
        const QString message = m_given->errorMessage.value_or(QString());
        // Shown cleaned: an export's error may carry a raw path or address.
        return message.isEmpty()
                   ? UiI18n::tr(QStringLiteral("sectionRecorder.result.noStream"))
                   : UiI18n::tr(QStringLiteral("sectionRecorder.result.reason"),
                                {shownRecorderText(UserFacingErrorMessage::from(message))});
    }
    return QString();
}

void SectionRecordingCompletedState::download() {
    // The path is optional in its own right, so a video alone is not enough to copy from.
    if (!m_video || !m_video->filePath) {
        return;
    }
    const QString saved = SectionVideoExporter::instance().downloadVideo(*m_video->filePath);
    // An empty path is how the exporter reports failure. The path of an earlier copy stays in
    // place then.
    if (saved.isEmpty()) {
        AppInfoMessage::showError(UiI18n::tr(QStringLiteral("sectionRecorder.result.failed")));
        return;
    }
    // Stored before the signal, because bindings read savedCopy() again as soon as it fires.
    m_savedCopy = saved;
    emit savedCopyChanged();
    // The learner sees where it went: the file's path is data, shown as plain text.
    AppInfoMessage::showSuccess(saved);
}

void SectionRecordingCompletedState::preview() {
    if (m_video && m_video->filePath) {
        // The preview gets the engine this object belongs to; qmlEngine() returns null for an
        // object no engine knows.
        SectionVideoExporter::instance().previewVideo(*m_video->filePath, qmlEngine(this));
    }
}

}  // namespace corvanta
