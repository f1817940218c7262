/*
 * Gets a section's audio ready for dictation and keeps the loading overlay in step with it. A
 * preparation runs in a fixed order: missing word audio, then translation audio, then the preload
 * of the words, whose first batch the overlay waits for. The steps are coroutines, so after a wait
 * they check that the manager still exists before touching it, and a section change ends a
 * practice preparation early. The last label and fraction are shared between the steps, which lets
 * the overlay open with the latest progress. Recording uses the same missing-audio step but waits
 * for the whole section.
 */
#include "pages/dictation/playback/preload_manager.h"

#include "l10n/uii18n.h"
#include "services/diagnostics/crash_reporter.h"
#include "services/utils/with_timeout.h"

#include <algorithm>

namespace corvanta {

namespace {

QString exerciseLabel() {
    return UiI18n::tr(QStringLiteral("common.prepare.audio.exercise"));
}

// Takes the task by value so that the coroutine frame owns it while it runs. An error ends the
// wait like a normal finish, so the caller cannot tell the two apart.
template <typename T>
QCoro::Task<> ignoringErrors(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

QCoro::Task<> nothingToDo() {
    co_return;
}

// The result is true even after an error or without a `prepare` function: it says that the attempt
// has ended, not that audio was found. A failure here therefore does not stop the later steps.
QCoro::Task<bool> preparedQuietly(std::function<QCoro::Task<>(QList<WordData>)> prepare,
                                  QList<WordData> words) {
    try {
        if (prepare) {
            co_await prepare(std::move(words));
        }
    } catch (...) {
    }
    co_return true;
}

// 3 of 12 gives 0.25. A total of zero gives no fraction, which avoids the division and lets
// callers show progress without a known amount.
std::optional<double> fractionOf(int done, int total) {
    return total > 0 ? std::optional<double>(static_cast<double>(done) / total) : std::nullopt;
}

}  // namespace

PreloadManager::PreloadManager(PreloadManagerInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    // The other methods use the overlay without a null check, so a missing one is replaced here.
    if (!m_inputs.overlay) {
        m_inputs.overlay = std::make_shared<DictationPreloadOverlay>();
    }
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
}

QString PreloadManager::initialProgressLabel() {
    return exerciseLabel() + QStringLiteral(" 0/") + QString::number(kInitialCount);
}

bool PreloadManager::mounted() const {
    return m_inputs.mounted && m_inputs.mounted();
}

// The key alone cannot tell two loads of the same section apart, so the generation must match too.
// The mounted check comes first, so the section callbacks are not asked once the page is gone.
bool PreloadManager::stillCurrent(const QString& key, quint64 generation) const {
    return mounted() && m_inputs.sectionKey() == key && m_inputs.sectionGeneration() == generation;
}

std::optional<QString> PreloadManager::playableSourceFor(const WordData& word) const {
    return m_inputs.preloader ? m_inputs.preloader->playableSourceFor(word) : std::nullopt;
}

void PreloadManager::showProcessingForMissingAudio() {
    m_lastLabel = initialProgressLabel();
    m_lastFraction = 0.0;
    if (!m_inputs.overlay->hasLiveTask()) {
        m_inputs.overlay->start(m_lastLabel, 0.0, true);
    } else {
        m_inputs.overlay->update(m_lastLabel, 0.0, false, true, std::nullopt);
    }
}

// Callers with the same key and generation share one task, so a practice start and a recording
// wait for the same work instead of running it twice. A change of either value replaces the
// remembered task. With no words, or when unmounted, the caller gets a task with nothing to do and
// the remembered one is left alone.
SharedTask<bool> PreloadManager::ensureMissingWordAudioPreparation(const QList<WordData>& words,
                                                                   quint64 generation,
                                                                   const QString& key) {
    if (!mounted() || words.isEmpty()) {
        return SharedTask<bool>::start(preparedQuietly({}, {}));
    }
    // Once per section load: it stays remembered after it ends.
    if (m_missingAudio.isValid() && m_missingAudioKey == key &&
        m_missingAudioGeneration == generation) {
        return m_missingAudio;
    }
    m_missingAudio = SharedTask<bool>::start(preparedQuietly(m_inputs.prepareMissingAudio, words));
    m_missingAudioKey = key;
    m_missingAudioGeneration = generation;
    return m_missingAudio;
}

void PreloadManager::showProgress(const QString& label, std::optional<double> fraction) {
    // Outside the first load, progress does not bring up an overlay that has no task; the label
    // and fraction stay remembered for a later step.
    if (m_inputs.overlay->hasTask() || (m_inputs.isFirstLoad && m_inputs.isFirstLoad())) {
        m_inputs.overlay->update(label, fraction, !fraction.has_value(), std::nullopt, std::nullopt);
    }
}

void PreloadManager::updateTranslationPreparationProgress(int done, int total) {
    if (!mounted()) {
        return;
    }
    // Bounds the count to what can be shown: 25 of 20 becomes 20/20 and a fraction of 1.0. The
    // inner max keeps the range valid for a negative total.
    const int clamped = std::clamp(done, 0, std::max(total, 0));
    m_lastFraction = fractionOf(clamped, total);
    m_lastLabel = UiI18n::tr(QStringLiteral("dictation.translation.preparingAudio"));
    if (total > 0) {
        m_lastLabel += QStringLiteral(" %1/%2").arg(clamped).arg(total);
    }
    showProgress(m_lastLabel, m_lastFraction);
}

// Puts the display back to zero after the translations, because the word preload that follows
// counts its own items.
void PreloadManager::resetAudioPreloadProgress() {
    m_lastLabel = initialProgressLabel();
    m_lastFraction = 0.0;
    showProgress(m_lastLabel, m_lastFraction);
}

// An empty result means there is no translation step, and the caller then leaves the progress as
// it is. A returned task can be awaited without handling errors.
std::optional<QCoro::Task<>> PreloadManager::prepareTranslationAudio(int startIndex) {
    const QList<WordData> words = m_inputs.words ? m_inputs.words() : QList<WordData>();
    if (!mounted() || words.isEmpty() || !m_inputs.prepareTranslationAudio) {
        return std::nullopt;
    }
    // The progress callback may be called after this object is gone, so it holds a guarded
    // pointer.
    QPointer self(this);
    std::optional<QCoro::Task<>> started;
    try {
        started = m_inputs.prepareTranslationAudio(words, startIndex, [self](int done, int total) {
            if (self) {
                self->updateTranslationPreparationProgress(done, total);
            }
        });
    } catch (...) {
        // A throw while starting counts as a step that has already ended, not as a missing one, so
        // the caller still resets the progress.
        return nothingToDo();
    }
    if (!started) {
        return std::nullopt;
    }
    return ignoringErrors(std::move(*started));
}

std::shared_ptr<DictationAudioPreloadTask> PreloadManager::startSectionAudioPreload(
    const QList<WordData>& words, const QString& label, int startIndex,
    SectionPreloadOptions options) {
    if (!m_inputs.preloader) {
        return nullptr;
    }
    // An index out of range moves to the nearest word: with 5 words, 9 becomes 4 and -2 becomes 0.
    // The empty list is handled apart because clamp needs an upper bound that is not below the
    // lower one.
    const int start = words.isEmpty() ? 0 : std::clamp(startIndex, 0, int(words.size()) - 1);
    QPointer self(this);
    auto onProgress = [self, label, forward = options.onProgress](int done, int total) {
        // Forwarded before the checks below, so a recording still gets its reports, and its chance
        // to cancel, when the page is no longer mounted.
        if (forward) {
            forward(done, total);
        }
        if (!self || !self->mounted()) {
            return;
        }
        const std::optional<double> fraction = fractionOf(done, total);
        const QString text = total > 0 ? QStringLiteral("%1 %2/%3").arg(label).arg(done).arg(total)
                                       : UiI18n::tr(QStringLiteral("audio.ready"));
        self->m_lastLabel = text;
        self->m_lastFraction = fraction;
        if (self->m_inputs.overlay->hasTask()) {
            self->m_inputs.overlay->update(text, fraction, total == 0, std::nullopt, std::nullopt);
        }
        // The page's own first-load display is updated only with a real count; a total of zero
        // reaches the overlay alone.
        if (total > 0 && self->m_inputs.isFirstLoad && self->m_inputs.isFirstLoad() &&
            self->m_inputs.applyFirstLoadProgress) {
            self->m_inputs.applyFirstLoadProgress(text, fraction);
        }
    };
    return m_inputs.preloader->start(words, start, options.initialCount,
                                     options.initialWindowRadius, onProgress,
                                     m_inputs.ensureWordAudioSource);
}

// Ties the overlay to the first batch of `task`. `requireCurrent` is for a task the caller has
// just started: if the preloader has moved on to another, the overlay is left to that one.
QCoro::Task<> PreloadManager::scheduleProcessingForInitialBatch(
    std::shared_ptr<DictationAudioPreloadTask> task, bool requireCurrent) {
    if (!task || !mounted() || task->isCancelled() ||
        (requireCurrent && (!m_inputs.preloader || m_inputs.preloader->currentTask() != task))) {
        co_return;
    }
    // A local owner keeps the overlay alive during the wait below, even if the manager is
    // destroyed; no member is used after that wait.
    const std::shared_ptr<DictationPreloadOverlay> overlay = m_inputs.overlay;
    if (task->initialBatchCompleted()) {
        overlay->finish();
        co_return;
    }
    // Reports may already have arrived while the task was starting, so the overlay continues from
    // the last one instead of falling back to zero.
    const QString label = m_lastLabel.isEmpty() ? initialProgressLabel() : m_lastLabel;
    const double progress = m_lastFraction.value_or(0.0);
    overlay->dropDoneTask();
    if (overlay->hasLiveTask()) {
        overlay->update(label, progress, false, true, true);
    } else {
        overlay->start(label, progress, true);
    }
    if (overlay->hasTask()) {
        overlay->finishAfterInitialBatch(task);
        co_await overlay->whenShown();
    }
}

// Runs the steps that come before a word preload. False means the manager is gone or the section
// has changed, and the caller must stop without touching members. Words and key are copies, since
// the section can change during the waits.
QCoro::Task<bool> PreloadManager::prepareSectionAudio(QList<WordData> words, QString key,
                                                     quint64 generation, int translationStart,
                                                     std::function<void()> beforeTranslation) {
    QPointer self(this);
    showProcessingForMissingAudio();
    const SharedTask<bool> missing = ensureMissingWordAudioPreparation(words, generation, key);
    // Waits on a local handle, because cancelPendingWork() may clear the member in the meantime.
    co_await missing.result();
    // `self` is tested first: stillCurrent() reads members and must not run on a destroyed
    // manager.
    if (!self || !stillCurrent(key, generation)) {
        co_return false;
    }
    if (beforeTranslation) {
        beforeTranslation();
    }
    if (std::optional<QCoro::Task<>> translation = prepareTranslationAudio(translationStart)) {
        co_await std::move(*translation);
        if (!self || !stillCurrent(key, generation)) {
            co_return false;
        }
        resetAudioPreloadProgress();
    }
    co_return true;
}

QCoro::Task<std::shared_ptr<DictationAudioPreloadTask>> PreloadManager::ensurePracticeAudioPreload(
    bool notifyPracticeAudioStarted) {
    QPointer self(this);
    const QList<WordData> words = m_inputs.words ? m_inputs.words() : QList<WordData>();
    if (!mounted() || words.isEmpty()) {
        co_return std::shared_ptr<DictationAudioPreloadTask>();
    }
    const int startIndex = std::clamp(m_inputs.currentIndex(), 0, int(words.size()) - 1);
    const QString key = m_inputs.sectionKey();
    const quint64 generation = m_inputs.sectionGeneration();
    const std::function<void()> nothingFirst;
    const bool current =
        co_await prepareSectionAudio(words, key, generation, startIndex, nothingFirst);
    if (!self || !current) {
        co_return std::shared_ptr<DictationAudioPreloadTask>();
    }
    std::shared_ptr<DictationAudioPreloadTask> task =
        m_inputs.preloader ? m_inputs.preloader->currentTask() : nullptr;
    // A running or finished preload is reused when the section is marked as started. A cancelled
    // one is not, so practice can begin again after cancelWordAudioPreload(), which leaves that
    // mark unchanged.
    const bool mustStart = !m_inputs.sectionPreloadStarted() || !task || task->isCancelled();
    if (mustStart) {
        // A new preload counts as a new practice start, so the notification below may be sent
        // again; a reused one keeps the flag.
        m_practiceAudioStarted = false;
        m_inputs.setSectionPreloadStarted(true);
        task = startSectionAudioPreload(words, exerciseLabel(), startIndex, {});
        co_await scheduleProcessingForInitialBatch(task, true);
    } else {
        co_await scheduleProcessingForInitialBatch(task, false);
    }
    if (!self) {
        co_return std::shared_ptr<DictationAudioPreloadTask>();
    }
    if (task) {
        CrashReporter::instance().breadcrumb(
            QStringLiteral("dictation.audio_preload.waiting"),
            Json{{"word_count", words.size()},
                 {"initial_batch_completed", task->initialBatchCompleted()}});
        try {
            // Bounds how long practice can be held up. The task is returned even if its first
            // batch is unfinished, and this method does not cancel it.
            co_await withTimeout(task->initialBatch().wait(), kInitialBatchWait, m_inputs.timers);
        } catch (...) {
            // Playback may start without the first batch.
        }
        if (!self) {
            co_return std::shared_ptr<DictationAudioPreloadTask>();
        }
        CrashReporter::instance().breadcrumb(
            QStringLiteral("dictation.audio_preload.finished"),
            Json{{"initial_batch_completed", task->initialBatchCompleted()}});
    }
    // Sent once until the flag is reset by a new preload, a restart or cancelPendingWork(). It is
    // also sent when there is no preloader and so no task.
    if (notifyPracticeAudioStarted && !m_practiceAudioStarted) {
        m_practiceAudioStarted = true;
        if (m_inputs.practiceAudioStarted) {
            m_inputs.practiceAudioStarted();
        }
    }
    co_return task;
}

QCoro::Task<> PreloadManager::preloadPracticeRangeFrom(int index) {
    return restartFrom(index, false);
}

QCoro::Task<> PreloadManager::restartSectionAudioCache() {
    return restartFrom(0, true);
}

QCoro::Task<> PreloadManager::restartAfterAccentChange() {
    // States and resolved sources must go before the restart, or the new run could meet entries
    // that belong to the previous accent.
    forgetAccentStates();
    return restartFrom(0, true);
}

void PreloadManager::cancelWordAudioPreload() {
    if (m_inputs.preloader) {
        m_inputs.preloader->cancel();
    }
}

void PreloadManager::forgetAccentStates() {
    if (m_inputs.preloader) {
        m_inputs.preloader->clearStates();
    }
    if (m_inputs.clearResolvedSources) {
        m_inputs.clearResolvedSources();
    }
}

// Shared by the practice restart, which begins at `index`, and the check of the whole cache, which
// begins at the first word. The two differ in when they set the section's started mark.
QCoro::Task<> PreloadManager::restartFrom(int index, bool cacheCheck) {
    QPointer self(this);
    const QList<WordData> words = m_inputs.words ? m_inputs.words() : QList<WordData>();
    if (!mounted() || words.isEmpty()) {
        co_return;
    }
    m_practiceAudioStarted = false;
    const QString key = m_inputs.sectionKey();
    const quint64 generation = m_inputs.sectionGeneration();
    std::function<void()> beforeTranslation;
    if (!cacheCheck) {
        // Marks the section as started once the missing audio is dealt with but before the
        // translations, so prioritizeCurrentWordAudioPreload() can already act while those are
        // being prepared.
        beforeTranslation = [self] {
            if (self) {
                self->m_inputs.setSectionPreloadStarted(true);
            }
        };
    }
    const int translationStart = cacheCheck ? 0 : index;
    const bool current = co_await prepareSectionAudio(words, key, generation, translationStart,
                                                      beforeTranslation);
    if (!self || !current) {
        co_return;
    }
    std::shared_ptr<DictationAudioPreloadTask> task;
    if (cacheCheck) {
        // Clear, so the next practice preload replaces this check.
        m_inputs.setSectionPreloadStarted(false);
        task = startSectionAudioPreload(m_inputs.words(),
                                        UiI18n::tr(QStringLiteral("common.check.entire.audioCache")),
                                        0, SectionPreloadOptions{1, 0, {}});
    } else {
        task = startSectionAudioPreload(m_inputs.words(), exerciseLabel(), index, {});
    }
    co_await scheduleProcessingForInitialBatch(task, true);
}

void PreloadManager::prioritizeCurrentWordAudioPreload() {
    if (!m_inputs.sectionPreloadStarted() || !m_inputs.ensureWordAudioSource) {
        return;
    }
    const QList<WordData> words = m_inputs.words();
    const int index = m_inputs.currentIndex();
    // Unlike the preload start, an index out of range is not clamped here: there is no current
    // word to put first.
    if (words.isEmpty() || index < 0 || index >= words.size()) {
        return;
    }
    // The returned task is dropped on purpose. A QCoro task starts at once and runs on without its
    // handle, and errors end inside the wrapper.
    ignoringErrors(m_inputs.ensureWordAudioSource(words[index]));
}

// Returns true only when the preload ran to its end without a cancel, or when there were no words,
// which is reported as 0 of 0. Cancelling is polled, not signalled: `isCancelled` is asked at each
// progress report, right after the start and once more at the end.
QCoro::Task<bool> PreloadManager::preloadAllForRecording(std::function<bool()> isCancelled,
                                                         std::function<void(int, int)> onProgress,
                                                         QList<WordData> words) {
    QPointer self(this);
    if (!mounted()) {
        co_return false;
    }
    if (words.isEmpty()) {
        if (onProgress) {
            onProgress(0, 0);
        }
        co_return true;
    }
    const SharedTask<bool> missing =
        ensureMissingWordAudioPreparation(words, m_inputs.sectionGeneration(), m_inputs.sectionKey());
    co_await missing.result();
    if (!self || !mounted()) {
        co_return false;
    }
    // The first report comes inside start(), before the task is handed back.
    struct CancelState {
        std::shared_ptr<DictationAudioPreloadTask> task;
        bool requested = false;
    };
    auto cancel = std::make_shared<CancelState>();
    const auto cancelled = [isCancelled] { return isCancelled && isCancelled(); };
    SectionPreloadOptions options;
    // The first batch is the whole section here, since a recording cannot begin with only part of
    // the words prepared.
    options.initialCount = static_cast<int>(words.size());
    options.onProgress = [onProgress, cancelled, cancel](int done, int total) {
        if (onProgress) {
            onProgress(done, total);
        }
        if (cancelled()) {
            if (cancel->task) {
                cancel->task->cancel();
            } else {
                // There is no task to cancel yet, so the wish is kept and carried out once start()
                // has returned.
                cancel->requested = true;
            }
        }
    };
    const std::shared_ptr<DictationAudioPreloadTask> task =
        startSectionAudioPreload(words, exerciseLabel(), 0, options);
    if (!task) {
        co_return false;
    }
    // Stored before the check, so that later reports can cancel the task directly.
    cancel->task = task;
    if (cancel->requested || cancelled()) {
        task->cancel();
    }
    co_await task->done().wait();
    // Asked again because the wait also has to account for a cancel that came after the last
    // report.
    co_return !task->isCancelled() && !cancelled();
}

// Returns the manager to its state before any preparation. Forgetting the missing-audio task does
// not stop it, but the next request starts a new one, even for the same section.
void PreloadManager::cancelPendingWork() {
    m_practiceAudioStarted = false;
    m_lastLabel.clear();
    m_lastFraction.reset();
    m_missingAudio = {};
    m_missingAudioKey.clear();
    m_missingAudioGeneration = 0;
    if (m_inputs.preloader) {
        m_inputs.preloader->cancel();
    }
    if (m_inputs.setSectionPreloadStarted) {
        m_inputs.setSectionPreloadStarted(false);
    }
}

}  // namespace corvanta
