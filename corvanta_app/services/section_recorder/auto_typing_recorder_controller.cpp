/*
 * Types a planned list of words into a practice page like a person would, optionally filming the
 * window, and also runs the offscreen synthesis of a listening video. startRecording resets the
 * run, lets runWordLoop type word by word, then ends the video capture, calls stop and asks for
 * the closing dialog. Pause and stop only set flags, which the coroutines poll between short
 * waits. The controller and the page can both be destroyed during a wait, so they are held by
 * guarded pointers and tested again after it. Window, overlay and dialog work goes through
 * optional hooks, each tested before use.
 */
#include "services/section_recorder/auto_typing_recorder_controller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>

#include <algorithm>

#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/section_recorder/offscreen_video_synthesizer.h"
#include "services/section_recorder/section_video_exporter.h"
#include "services/storage/app_directories.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

void ListeningSynthesisProgress::update(double progress, const QString& status) {
    m_progress = progress;
    m_status = status;
    emit changed();
}

void ListeningSynthesisProgress::stop() {
    // Repeated presses emit nothing more. The flag is set before the signal, so a receiver already
    // sees the progress as cancelled.
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit stopRequested();
}

AutoTypingRecorderController::AutoTypingRecorderController(TimerFactory timers, QObject* parent)
    : QObject(parent), m_timers(std::move(timers)) {
    // An empty function selects the built-in synthesizer in startOffscreenListeningSynthesis.
    setListeningSynthesis({});
}

void AutoTypingRecorderController::setListeningSynthesis(ListeningSynthesis synthesis) {
    m_synthesis = std::move(synthesis);
}

bool AutoTypingRecorderController::typesInto(QObject* field) const {
    if (!m_isRecording || !m_isTyping)
        return false;
    QObject* target = m_target ? m_target->answerField() : nullptr;
    // With no target set, every field counts as the typed one while typing goes on. A target that
    // has no answer field matches none, not even a null argument.
    return !m_target || (target != nullptr && target == field);
}

AutoTypingRecorderController::~AutoTypingRecorderController() {
    if (qApp)
        qApp->removeEventFilter(this);
}

AutoTypingRecorderController* AutoTypingRecorderController::instance() {
    // The application object owns the controller and deletes it. The guarded pointer then reads
    // null, so a later call builds a new one instead of returning a dangling pointer.
    static QPointer<AutoTypingRecorderController> controller;
    if (!controller)
        controller = new AutoTypingRecorderController(qtTimerFactory(), qApp);
    return controller;
}

int AutoTypingRecorderController::keystrokeDelayMs(QChar c, qint64 charDelayMs, int jitter) {
    const bool separator = c == u' ' || c == u'-' || c == u'\'';
    // With a delay of 120 and a jitter of 20, a letter takes 120 + 20 - 20 = 120 ms and a space
    // 120 + 20 + 40 = 180 ms. The clamp keeps extreme settings within 40 to 350 ms.
    const qint64 delay = charDelayMs + jitter + (separator ? 40 : -20);
    return static_cast<int>(std::clamp<qint64>(delay, 40, 350));
}

void AutoTypingRecorderController::pause() {
    if (!m_isRecording || m_isPaused)
        return;
    m_isPaused = true;
    emit changed();
}

void AutoTypingRecorderController::resume() {
    if (!m_isRecording || !m_isPaused)
        return;
    m_isPaused = false;
    emit changed();
}

void AutoTypingRecorderController::stop() {
    if (qApp)
        qApp->removeEventFilter(this);
    // Running coroutines are not aborted; they see this flag at their next check and return. It
    // stays set until the next startRecording clears it.
    m_stopRequested = true;
    m_isRecording = false;
    m_isPaused = false;
    m_isTyping = false;
    if (m_clock)
        m_clock->stop();
    // From here on m_target is null, so code that runs after a stop has to use its own pointer to
    // the page.
    m_target.clear();
    if (m_overlayShown) {
        // Cleared before the hook runs, so a stop called from within the hook does not hide the
        // overlay twice.
        m_overlayShown = false;
        if (m_hooks.setOverlayShown)
            m_hooks.setOverlayShown(false);
    }
    emit changed();
}

bool AutoTypingRecorderController::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application, so Escape ends the run whichever object has the focus.
    // The key is consumed and does not reach the page.
    if (m_isRecording && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool AutoTypingRecorderController::shouldContinue() {
    // A closed page ends the run as a stop does (its target is gone or no longer shown).
    if (!m_stopRequested && (!m_target || !m_target->isMounted()))
        stop();
    // True also means that m_target is alive and mounted, which is what lets runWordLoop use it
    // unchecked until its next wait.
    return !m_stopRequested;
}

QCoro::Task<> AutoTypingRecorderController::sleepInterruptible(int ms) {
    QPointer<AutoTypingRecorderController> self(this);
    int slept = 0;
    // Time is counted in slices, so a wait is rounded up to a whole slice and a stop is noticed
    // within about one. Paused slices are not added to the total. An early return looks the same
    // as a full wait, so callers check for a stop afterwards.
    while (slept < ms && !m_stopRequested) {
        while (m_isPaused && !m_stopRequested) {
            co_await delayFor(std::chrono::milliseconds(kSliceMs), m_timers);
            if (!self)
                co_return;
        }
        co_await delayFor(std::chrono::milliseconds(kSliceMs), m_timers);
        if (!self)
            co_return;
        slept += kSliceMs;
    }
}

qsizetype AutoTypingRecorderController::planPosition(const QList<WordData>& words, qsizetype index,
                                                     const WordData& word) {
    // The same position is tried first, so a word that occurs twice in the list keeps its own
    // place when plan and page run in step.
    if (index < words.size() && words.at(index).word.compare(word.word, Qt::CaseInsensitive) == 0)
        return index;
    for (qsizetype p = 0; p < words.size(); ++p) {
        const WordData& candidate = words.at(p);
        // Id, original index and text are tried on one candidate before the next, so the earliest
        // word matching by one of them wins. An empty id is not compared, or words without ids
        // would match each other.
        if ((!word.id.isEmpty() && candidate.id == word.id) ||
            candidate.originalIndex == word.originalIndex ||
            candidate.word.compare(word.word, Qt::CaseInsensitive) == 0)
            return p;
    }
    // No match: the plan's own index is handed back, and it may lie past the end of the list.
    return index;
}

QString AutoTypingRecorderController::typingRunFileName(const QString& sectionName,
                                                      qsizetype wordCount) {
    return OffscreenVideoSynthesizer::cleanSectionName(sectionName) +
           QStringLiteral("_打字录制_") + QString::number(wordCount) + QStringLiteral("词.mp4");
}

void AutoTypingRecorderController::startVideoCapture(const QString& sectionName,
                                                     qsizetype wordCount) {
    SectionVideoExporterPlatform& exporter = SectionVideoExporter::instance();
    // Without an exporter or a way to grab frames the run goes on unfilmed, with
    // m_isVideoRecording left false.
    if (!exporter.isSupported() || !m_hooks.grabWindowFrame) {
        return;
    }
    QString folder = AppDirectories::documents();
    if (folder.isNull())
        folder = QStringLiteral("/tmp");
    const QString fileName = typingRunFileName(sectionName, wordCount);
    m_isVideoRecording = exporter.startRecording(
        m_hooks.grabWindowFrame, OffscreenVideoSynthesizer::listeningOutputPath(folder, fileName),
        fileName, m_timers);
}

QCoro::Task<> AutoTypingRecorderController::noteWordAudio() {
    QPointer<AutoTypingRecorderController> self(this);
    const QPointer<RecorderTypingTarget> target = m_target;
    if (!target) {
        co_return;
    }
    // The audio starts with the jump; its file is known a moment later.
    auto finding = target->currentWordAudioPath();
    const QString path = co_await std::move(finding);
    // The run may have ended while the path was being looked up; a clip is added only while the
    // capture is still on.
    if (self && m_isVideoRecording) {
        SectionVideoExporter::instance().addAudioClip(path);
    }
}

QCoro::Task<> AutoTypingRecorderController::startRecording(qint64 charDelayMs,
                                                           QList<TypingPlanWord> plan,
                                                           QString sectionName,
                                                           double targetAccuracy,
                                                           RecorderTypingTarget* target,
                                                           bool showOverlay, bool recordVideo) {
    // One run at a time: a second start returns at once and leaves the current run's counters
    // alone.
    if (m_isRecording)
        co_return;
    QPointer<AutoTypingRecorderController> self(this);
    // The raw pointer is never used past the first wait: the page may be closed meanwhile.
    const QPointer<RecorderTypingTarget> page(target);
    m_isRecording = true;
    // m_stopRequested is still set from the previous run's stop; left so, the word loop would
    // return before the first word.
    m_isPaused = m_stopRequested = m_isTyping = false;
    m_currentIndex = 0;
    m_totalWords = plan.size();
    m_correctCount = m_typoCount = 0;
    m_targetAccuracy = targetAccuracy;
    m_elapsedSeconds = 0;
    m_lastResult.reset();
    m_target = page;
    emit changed();
    if (qApp)
        qApp->installEventFilter(this);
    if (showOverlay && m_hooks.setOverlayShown) {
        m_overlayShown = true;
        m_hooks.setOverlayShown(true);
    }
    m_clock = m_timers();
    m_clock->start(1000, true, [this] {
        // Paused seconds are not counted, so the elapsed time covers active typing only.
        if (m_isPaused || m_stopRequested)
            return;
        ++m_elapsedSeconds;
        emit changed();
    });
    m_random = QRandomGenerator(QRandomGenerator::system()->generate());
    m_isVideoRecording = false;
    if (recordVideo) {
        startVideoCapture(sectionName, plan.size());
        if (m_isVideoRecording)
            emit changed();
    }

    // The error is held back until the capture, clock, event filter and overlay are shut down, and
    // is rethrown at the end.
    std::exception_ptr error;
    try {
        co_await runWordLoop(charDelayMs, std::move(plan));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    std::optional<SectionVideoRecordingResult> video;
    // The capture is closed before stop, and its result is kept in m_lastResult only if it holds a
    // video.
    if (m_isVideoRecording) {
        auto stopping = SectionVideoExporter::instance().stopRecording();
        video = co_await std::move(stopping);
        if (!self)
            co_return;
        if (video && video->hasVideo())
            m_lastResult = video;
        else if (video)
            qDebug().noquote() << QStringLiteral("[AutoTypingRecorderController] 视频停止与导出失败: ") +
                                      video->errorMessage.value_or(QString());
        m_isVideoRecording = false;
    }
    // Needed after a natural end too: it removes the event filter, stops the clock and hides the
    // overlay. After an earlier stop it just clears the same state again.
    stop();
    const bool hasVideo = video && video->hasVideo();
    // Shown once at least one word was begun or a video exists, even after a stop. It tests page
    // because stop has cleared m_target.
    if ((m_currentIndex >= 1 || hasVideo) && page && page->isMounted()) {
        emit completedDialogRequested(sectionName);
        if (m_hooks.showCompletedDialog)
            m_hooks.showCompletedDialog(sectionName, video ? video : m_lastResult);
    }
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> AutoTypingRecorderController::runWordLoop(qint64 charDelayMs,
                                                        QList<TypingPlanWord> plan) {
    QPointer<AutoTypingRecorderController> self(this);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (!shouldContinue())
            co_return;
        // The plan was passed by value and lives in this coroutine's frame, so the reference stays
        // valid across the waits below.
        const TypingPlanWord& entry = plan.at(i);
        // Counts from 1, so 0 after a run means that no word was begun.
        m_currentIndex = i + 1;
        emit changed();

        const qsizetype position = planPosition(m_target->wordList(), i, entry.word);
        // The first word jumps even if the page already shows it, so the run begins with a fresh
        // start of that word.
        if (position != m_target->currentWordIndex() || i == 0) {
            m_target->jumpToWord(position);
            // Detached, so that looking up the audio file does not hold up the typing.
            if (m_isVideoRecording)
                startDetached(noteWordAudio());
        }
        // The jump runs the page's own code, which may stop the run or close the page; m_target
        // must be tested again before its next use.
        if (!shouldContinue())
            co_return;

        const QString current = m_target->targetWord();
        const QString base = current.isEmpty() ? entry.word.word : current;
        QString text = base;
        if (!entry.isCorrect) {
            // A wrong entry whose planned text equals the word apart from case gets a typo made
            // from the page's target word. Otherwise the planned wrong text is typed as it stands.
            text = entry.textToType.compare(entry.word.word, Qt::CaseInsensitive) == 0
                       ? AutoTypingTypoGenerator::generateTypo(base, m_random)
                       : entry.textToType;
        }
        m_target->setAnswerText(QString());
        m_isTyping = true;
        emit changed();

        co_await sleepInterruptible(650);
        if (!self || !shouldContinue())
            co_return;
        QString typed;
        for (QChar c : std::as_const(text)) {
            // Holds the next letter back while paused, including a pause that begins between two
            // letters.
            while (m_isPaused && !m_stopRequested) {
                co_await delayFor(std::chrono::milliseconds(kTypingPausePollMs), m_timers);
                if (!self)
                    co_return;
            }
            if (!shouldContinue())
                co_return;
            co_await sleepInterruptible(
                keystrokeDelayMs(c, charDelayMs, static_cast<int>(m_random.bounded(41))));
            if (!self || !shouldContinue())
                co_return;
            // The whole prefix is set again for each letter: "cat" goes in as "c", "ca", "cat".
            typed.append(c);
            m_target->setAnswerText(typed);
        }
        co_await sleepInterruptible(450);
        if (!self || !shouldContinue())
            co_return;
        m_isTyping = false;
        emit changed();

        m_target->submit();
        // Counted by what the plan intended, not by how the page judged the answer.
        ++(entry.isCorrect ? m_correctCount : m_typoCount);
        emit changed();
        // A wrong answer stays on screen longer, 2200 ms against 1200 ms.
        co_await sleepInterruptible(entry.isCorrect ? 1200 : 2200);
        if (!self || !shouldContinue())
            co_return;
        // An answer may have opened a review on the page; it is closed before the loop moves to
        // the next word.
        if (m_target->isReviewInProgress()) {
            m_target->stopReview();
            co_await sleepInterruptible(200);
            if (!self)
                co_return;
        }
    }
}

QCoro::Task<> AutoTypingRecorderController::cancelListeningSynthesis(
    QPointer<RecorderTypingTarget> page) {
    QPointer<AutoTypingRecorderController> self(this);
    auto cancelling = AppleAvAssetWriterBridge::cancelSession();
    co_await std::move(cancelling);
    // The cancel is awaited first, so the message appears after the writer call has ended, and
    // only on a page that is still open.
    if (self && page && page->isMounted() && m_hooks.showWarn)
        m_hooks.showWarn(QStringLiteral("已停止随身听录制"));
}

void AutoTypingRecorderController::closeProgressDialog() {
    if (m_hooks.closeProgressDialog)
        m_hooks.closeProgressDialog();
}

QCoro::Task<> AutoTypingRecorderController::startOffscreenListeningSynthesis(
    QString chapterName, QString corpusLabel, QString sectionName, QList<WordData> words,
    RecorderTypingTarget* context) {
    QPointer<AutoTypingRecorderController> self(this);
    const QPointer<RecorderTypingTarget> page(context);
    const auto mounted = [page] { return page && page->isMounted(); };
    // The whole list counts as done and correct from the start, since nothing is typed here.
    m_totalWords = m_correctCount = m_currentIndex = words.size();
    m_typoCount = 0;
    m_targetAccuracy = 1;
    m_elapsedSeconds = 0;
    emit changed();

    // One dialog at a time: a second synthesis takes over the first one's dialog.
    auto* progress = new ListeningSynthesisProgress(this);
    progress->update(0.04, QStringLiteral("正在解析随身听音频与启动硬件通道..."));
    // Deleting the older progress makes the guard of the synthesis that owned it null, which that
    // synthesis reads as cancelled. It then leaves the new dialog alone when it ends.
    if (m_progress)
        m_progress->deleteLater();
    m_progress = progress;
    const QPointer<ListeningSynthesisProgress> guard(progress);
    connect(progress, &ListeningSynthesisProgress::stopRequested, this, [this, page]() {
        // The dialog closes at once, without waiting for the writer to confirm the cancel.
        closeProgressDialog();
        startDetached(cancelListeningSynthesis(page));
    });
    if (m_hooks.openProgressDialog)
        m_hooks.openProgressDialog(progress);
    const auto cancelled = [guard] { return !guard || guard->isCancelled(); };

    std::exception_ptr error;
    SectionVideoRecordingResult result;
    try {
        const auto onProgress = [guard](double value, QString status) {
            // Late reports are dropped once the progress object is gone.
            if (guard)
                guard->update(value, status);
        };
        // The page's view and session reach the synthesis through the environment the
        // recorder's views install.
        auto synthesis =
            m_synthesis ? m_synthesis(sectionName, chapterName, corpusLabel, words, cancelled,
                                      onProgress)
                        : OffscreenVideoSynthesizer::synthesizeListening(
                              sectionName, chapterName, corpusLabel, words, cancelled, onProgress,
                              m_environment ? m_environment(page.data())
                                            : ListeningSynthesisEnvironment{});
        result = co_await std::move(synthesis);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // Closed whenever it is still open and was not stopped, whether or not the page is there:
    // nothing else would close a dialog the back action cannot dismiss.
    const bool stopped = cancelled();
    if (!stopped)
        closeProgressDialog();
    // The progress stays until the next synthesis: the closing dialog still reads it.
    if (error) {
        // A stop already has its own message, so an error that arrives after one is not shown.
        if (!stopped && mounted() && m_hooks.showError && m_hooks.synthesisErrorText)
            m_hooks.showError(m_hooks.synthesisErrorText(UserFacingErrorMessage::from(error)));
        co_return;
    }
    m_lastResult = result;
    m_elapsedSeconds = result.durationSeconds;
    emit changed();
    // The result is stored even when the page is gone or the user stopped; just the dialogs are
    // skipped.
    if (stopped || !mounted())
        co_return;
    if (!result.success) {
        const QString message = result.errorMessage && !result.errorMessage->isEmpty()
                                    ? UserFacingErrorMessage::from(*result.errorMessage)
                                    : QStringLiteral("随身听合成失败");
        // A failure whose text says the user cancelled is not reported as an error.
        if (!message.contains(QStringLiteral("用户已取消")) && m_hooks.showError)
            m_hooks.showError(message);
        co_return;
    }
    if (m_hooks.showCompletedDialog)
        m_hooks.showCompletedDialog(sectionName, result);
}

}  // namespace corvanta
