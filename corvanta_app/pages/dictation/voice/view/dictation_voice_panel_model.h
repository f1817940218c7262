#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvanta {

class DictationSessionController;
class DictationVoiceController;
class DictationVoiceWaveformController;
class RemoteSpeechRecognitionService;
class VoiceWaveformStateLogic;

// The voice panel's state for QML: one panel logic for as long as the panel is on the page,
// attached to the session's docked or popup recording controller. The view binds to what
// the logic shows and forwards the learner's gestures here.
class DictationVoicePanelModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(bool popup READ popup WRITE setPopup NOTIFY sessionChanged)
    // Only a shown panel holds its recording controller; the last one shown records.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString waveState READ waveState NOTIFY changed)
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(bool hasRecording READ hasRecording NOTIFY changed)
    Q_PROPERTY(QString recordLabelKey READ recordLabelKey NOTIFY changed)
    Q_PROPERTY(bool recordEnabled READ recordEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList recordingLevels READ recordingLevels NOTIFY changed)
    Q_PROPERTY(double recordingProgress READ recordingProgress NOTIFY changed)
    Q_PROPERTY(double recordingTimelineMs READ recordingTimelineMs NOTIFY changed)
    Q_PROPERTY(double recordingSelectionStartMs READ recordingSelectionStartMs NOTIFY changed)
    Q_PROPERTY(double recordingSelectionEndMs READ recordingSelectionEndMs NOTIFY changed)
    Q_PROPERTY(QString recordingPhase READ recordingPhase NOTIFY changed)
    Q_PROPERTY(bool recognizing READ recognizing NOTIFY changed)
    Q_PROPERTY(QString recognitionLanguage READ recognitionLanguage NOTIFY changed)
    Q_PROPERTY(bool referenceAvailable READ referenceAvailable NOTIFY changed)
    // Until the word's own waveform is extracted: its length with the silences, idle bars.
    Q_PROPERTY(double referenceTimelineMs READ referenceTimelineMs NOTIFY changed)
    Q_PROPERTY(QVariantList referenceLevels READ referenceLevels NOTIFY changed)
    // Playback marks of each strip; a negative time is none.
    Q_PROPERTY(QString referencePhase READ referencePhase NOTIFY changed)
    Q_PROPERTY(double referenceSelectionStartMs READ referenceSelectionStartMs NOTIFY changed)
    Q_PROPERTY(double referenceSelectionEndMs READ referenceSelectionEndMs NOTIFY changed)
    Q_PROPERTY(double referenceCursorMs READ referenceCursorMs NOTIFY changed)
    Q_PROPERTY(bool referenceCompleted READ referenceCompleted NOTIFY changed)
    Q_PROPERTY(double recordingCursorMs READ recordingCursorMs NOTIFY changed)
    Q_PROPERTY(bool recordingCompleted READ recordingCompleted NOTIFY changed)

public:
    explicit DictationVoicePanelModel(QObject* parent = nullptr);
    ~DictationVoicePanelModel() override;

    QObject* session() const;
    void setSession(QObject* session);
    bool popup() const { return m_popup; }
    void setPopup(bool popup);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    QString waveState() const;
    bool recording() const;
    bool paused() const;
    bool hasRecording() const;
    QString recordLabelKey() const;
    bool recordEnabled() const;
    QVariantList recordingLevels() const;
    double recordingProgress() const;
    double recordingTimelineMs() const;
    double recordingSelectionStartMs() const;
    double recordingSelectionEndMs() const;
    QString recordingPhase() const;
    bool recognizing() const;
    QString recognitionLanguage() const;
    bool referenceAvailable() const;
    double referenceTimelineMs() const;
    QVariantList referenceLevels() const;
    QString referencePhase() const;
    double referenceSelectionStartMs() const;
    double referenceSelectionEndMs() const;
    double referenceCursorMs() const;
    bool referenceCompleted() const;
    double recordingCursorMs() const;
    bool recordingCompleted() const;

    VoiceWaveformStateLogic* logic() const { return m_logic.get(); }

    // Built from QML, the logic is made once session and popup are both set: a popup's panel
    // never briefly holds the docked recorder.
    void classBegin() override { m_building = true; }
    void componentComplete() override;

    // Cancels a scheduled start, then stops while recording or paused, else starts.
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void togglePause();
    // Cancels a scheduled start, then moves on with the current answer as the word's attempt.
    Q_INVOKABLE void nextWord();
    Q_INVOKABLE void setTrackWidth(double width);
    Q_INVOKABLE void beginRecordingSelection(double x, double width);
    Q_INVOKABLE void updateRecordingSelection(double x, double width);
    Q_INVOKABLE void beginReferenceSelection(double x, double width);
    Q_INVOKABLE void updateReferenceSelection(double x, double width);
    // A tap on a strip at `fraction` of its width.
    Q_INVOKABLE void playReference(double fraction);
    Q_INVOKABLE void playRecording(double fraction);
    Q_INVOKABLE void selectRecognitionLanguage(const QString& code);

Q_SIGNALS:
    void sessionChanged();
    void shownChanged();
    void changed();

private:
    void rebuild();
    void release();
    DictationVoiceController* voice() const;
    DictationVoiceWaveformController* recorder() const;
    void followShown();
    bool playing(bool reference) const;
    void dragSelection(bool reference, bool begin, double x, double width);
    QString referenceWord() const;
    QString referenceKey() const;
    // Asks for the word's waveform when the panel appears and whenever its reference changes.
    void refreshReference();

    QPointer<DictationSessionController> m_session;
    bool m_popup = false;
    bool m_shown = true;
    bool m_building = false;
    std::shared_ptr<RemoteSpeechRecognitionService> m_speech;
    std::unique_ptr<VoiceWaveformStateLogic> m_logic;
    QMetaObject::Connection m_revision;
    QMetaObject::Connection m_currentWord;
    QString m_referenceKey;
    QString m_referenceWord;
};

}  // namespace corvanta
