#pragma once

#include <QObject>
#include <QPointer>
#include <QImage>
#include <QRandomGenerator>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "services/section_recorder/auto_typing_typo_generator.h"
#include "services/section_recorder/offscreen_video_synthesizer.h"
#include "services/section_recorder/section_video_recording_result.h"
#include "services/utils/timers.h"

namespace corvanta {

class Timer;

// What a typing run drives: the open dictation page's session and its answer field. The page
// owns it; the run holds it guarded, so a page closed mid-run ends the run instead of reaching a
// disposed session.
class RecorderTypingTarget : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False once the page's view is gone, even while this object still lives.
    virtual bool isMounted() const = 0;
    virtual QList<WordData> wordList() const = 0;
    virtual qsizetype currentWordIndex() const = 0;
    // The current word's target text; empty without a current word.
    virtual QString targetWord() const = 0;
    virtual void jumpToWord(qsizetype position) = 0;
    // The answer field's text, the cursor collapsed at its end.
    virtual void setAnswerText(const QString& text) = 0;
    virtual void submit() = 0;
    virtual bool isReviewInProgress() const = 0;
    virtual void stopReview() = 0;
    // The answer field this page's focus input fills; the field's own view compares it with its
    // own to tell whether the recorder types into it.
    virtual QObject* answerField() const { return nullptr; }
    // The current word's audio file, for a video of the run; empty when it has none.
    virtual QCoro::Task<QString> currentWordAudioPath() { co_return QString(); }
};

// The listening synthesis's progress dialog: the value it shows and the cancel flag its stop
// button sets.
class ListeningSynthesisProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)

public:
    using QObject::QObject;

    double progress() const { return m_progress; }
    QString status() const { return m_status; }
    bool isCancelled() const { return m_cancelled; }
    void update(double progress, const QString& status);
    // The stop button: sets the flag; the controller closes the dialog and cancels the writer.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();
    void stopRequested();
    // The dialog showing this progress is to close.
    void closeRequested();

private:
    double m_progress = 0.04;
    QString m_status;
    bool m_cancelled = false;
};

// What a run and a synthesis show, installed by the recorder's views: the overlay entry, the
// completed dialog, the synthesis's progress dialog and the messages.
struct RecorderViewHooks {
    std::function<void(bool shown)> setOverlayShown;
    std::function<void(QString sectionName, std::optional<SectionVideoRecordingResult> result)>
        showCompletedDialog;
    std::function<void(ListeningSynthesisProgress* progress)> openProgressDialog;
    std::function<void()> closeProgressDialog;
    std::function<void(QString message)> showError;
    std::function<void(QString message)> showWarn;
    // "sectionRecorder.synthesis.error" with the learner-facing error text as {0}.
    std::function<QString(QString error)> synthesisErrorText;
    // The main window as it shows now, for a video of a typing run.
    std::function<QImage()> grabWindowFrame;
};

// The synthesis itself, replaceable so that tests can make it throw or succeed.
using ListeningSynthesis = std::function<QCoro::Task<SectionVideoRecordingResult>(
    QString sectionName, QString chapterName, QString corpusLabel, QList<WordData> words,
    std::function<bool()> isCancelled,
    std::function<void(double progress, QString status)> onProgress)>;

// Types a section's words into the live dictation session as a learner would, at a human pace,
// with a planned share of typos. One instance for the process; the overlay and the dialogs read
// its state.
class AutoTypingRecorderController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
    Q_PROPERTY(bool stopRequested READ stopRequested NOTIFY changed)
    Q_PROPERTY(bool isVideoRecording READ isVideoRecording NOTIFY changed)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY changed)
    Q_PROPERTY(qint64 currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(qint64 totalWords READ totalWords NOTIFY changed)
    Q_PROPERTY(qint64 correctCount READ correctCount NOTIFY changed)
    Q_PROPERTY(qint64 typoCount READ typoCount NOTIFY changed)
    Q_PROPERTY(double targetAccuracy READ targetAccuracy NOTIFY changed)
    Q_PROPERTY(qint64 elapsedSeconds READ elapsedSeconds NOTIFY changed)
    // The page being driven; null once stopped.
    Q_PROPERTY(QObject* session READ session NOTIFY changed)

public:
    static constexpr int kSliceMs = 50;
    static constexpr int kTypingPausePollMs = 100;

    explicit AutoTypingRecorderController(TimerFactory timers = qtTimerFactory(),
                                          QObject* parent = nullptr);
    ~AutoTypingRecorderController() override;

    static AutoTypingRecorderController* instance();

    // Completes when the run has ended; ignored while one is running.
    // With `recordVideo` and an exporter that can, the main window is captured into a video.
    QCoro::Task<> startRecording(qint64 charDelayMs, QList<TypingPlanWord> plan,
                                 QString sectionName, double targetAccuracy,
                                 RecorderTypingTarget* target, bool showOverlay = false,
                                 bool recordVideo = false);
    // Completes once the synthesis has ended and its outcome was shown. `context` is the page;
    // messages and the completed dialog need it still mounted.
    QCoro::Task<> startOffscreenListeningSynthesis(QString chapterName, QString corpusLabel,
                                                   QString sectionName, QList<WordData> words,
                                                   RecorderTypingTarget* context);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

    // The delay before one typed character, from the run's base delay and a draw of 0–40.
    static int keystrokeDelayMs(QChar c, qint64 charDelayMs, int jitter);

    void setViewHooks(RecorderViewHooks hooks) { m_hooks = std::move(hooks); }
    // Unset: OffscreenVideoSynthesizer::synthesizeListening in the page's environment.
    void setListeningSynthesis(ListeningSynthesis synthesis);
    void setListeningEnvironment(
        std::function<ListeningSynthesisEnvironment(RecorderTypingTarget* page)> environment) {
        m_environment = std::move(environment);
    }
    // Whether the recorder is typing a word into `field` now (any field while it drives a page
    // that names none).
    Q_INVOKABLE bool typesInto(QObject* field) const;
    ListeningSynthesisProgress* synthesisProgress() const { return m_progress; }

    bool isRecording() const { return m_isRecording; }
    bool isPaused() const { return m_isPaused; }
    bool stopRequested() const { return m_stopRequested; }
    bool isVideoRecording() const { return m_isVideoRecording; }
    bool isTyping() const { return m_isTyping; }
    qint64 currentIndex() const { return m_currentIndex; }
    qint64 totalWords() const { return m_totalWords; }
    qint64 correctCount() const { return m_correctCount; }
    qint64 typoCount() const { return m_typoCount; }
    double targetAccuracy() const { return m_targetAccuracy; }
    qint64 elapsedSeconds() const { return m_elapsedSeconds; }
    QObject* session() const { return m_target.data(); }
    const std::optional<SectionVideoRecordingResult>& lastResult() const { return m_lastResult; }

Q_SIGNALS:
    void changed();
    // A run reached at least its first word and its page is still open: the completed dialog.
    void completedDialogRequested(const QString& sectionName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> runWordLoop(qint64 charDelayMs, QList<TypingPlanWord> plan);
    // Waits ms in 50 ms slices; pauses stretch it, a stop cuts it at the next slice.
    QCoro::Task<> sleepInterruptible(int ms);
    // The run goes on only while it was not stopped and its page is still there.
    bool shouldContinue();
    // The typing run's video: where it goes, and its start on the exporter.
    static QString typingRunFileName(const QString& sectionName, qsizetype wordCount);
    void startVideoCapture(const QString& sectionName, qsizetype wordCount);
    QCoro::Task<> noteWordAudio();
    static qsizetype planPosition(const QList<WordData>& words, qsizetype index,
                                  const WordData& word);

    void closeProgressDialog();
    // The progress dialog's stop: the writer's session is cancelled, then the page is told.
    QCoro::Task<> cancelListeningSynthesis(QPointer<RecorderTypingTarget> page);

    TimerFactory m_timers;
    RecorderViewHooks m_hooks;
    ListeningSynthesis m_synthesis;
    std::function<ListeningSynthesisEnvironment(RecorderTypingTarget*)> m_environment;
    QPointer<ListeningSynthesisProgress> m_progress;
    std::optional<SectionVideoRecordingResult> m_lastResult;
    bool m_overlayShown = false;
    std::unique_ptr<Timer> m_clock;
    QPointer<RecorderTypingTarget> m_target;
    QRandomGenerator m_random;
    bool m_isRecording = false;
    bool m_isPaused = false;
    bool m_stopRequested = false;
    bool m_isTyping = false;
    bool m_isVideoRecording = false;
    qint64 m_currentIndex = 0;
    qint64 m_totalWords = 0;
    qint64 m_correctCount = 0;
    qint64 m_typoCount = 0;
    double m_targetAccuracy = 0.8;
    qint64 m_elapsedSeconds = 0;
};

}  // namespace corvanta
