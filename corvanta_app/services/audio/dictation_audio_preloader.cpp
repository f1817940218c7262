/*
 * Loads audio for a list of words, those around the starting word first, and remembers the outcome
 * for each word id. start cancels the previous task and launches run, which lets a few workers
 * share the initial window and then loads the remaining words one at a time between idle yields.
 * Both stages and retry go through loadWord, which joins a load already under way, and runLoad
 * stores the result. Cancelling stops further words from being taken but keeps stored states, so a
 * later start skips words already loaded. Code after an await checks that the preloader still
 * exists before touching it.
 */
#include "services/audio/dictation_audio_preloader.h"

#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <vector>

namespace corvanta {

// The NUL separators keep fields apart, so "ab" with "c" does not equal "a" with "bc".
QString dictationAudioWordIdentity(const WordData& word) {
    return word.id + QChar(u'\0') + word.word + QChar(u'\0') + word.audioSrc;
}

// Start word first, then those after it within the radius, then those before it going backwards,
// then the rest in list order. Six words with start 2 and radius 1 give 2, 3, 1, 0, 4, 5.
QList<WordData> dictationAudioPreloadOrder(const QList<WordData>& words, int startIndex,
                                           int radius) {
    if (words.isEmpty()) {
        return {};
    }
    const int count = static_cast<int>(words.size());
    // An index outside the list moves to the nearest end, so 9 of six words means 5.
    const int start = std::clamp(startIndex, 0, count - 1);
    const int reach = std::max(radius, 0);
    std::vector<int> positions{start};
    for (int i = start + 1; i < count && i <= start + reach; ++i) {
        positions.push_back(i);
    }
    for (int i = start - 1; i >= 0 && i >= start - reach; --i) {
        positions.push_back(i);
    }
    std::vector<bool> taken(words.size(), false);
    for (const int i : positions) {
        taken[i] = true;
    }
    for (int i = 0; i < count; ++i) {
        if (!taken[i]) {
            positions.push_back(i);
        }
    }
    QList<WordData> ordered;
    QSet<QString> ids;
    for (const int i : positions) {
        // For a repeated id, the word at the earliest position in this order is kept.
        if (!ids.contains(words[i].id)) {
            ids.insert(words[i].id);
            ordered.append(words[i]);
        }
    }
    return ordered;
}

void DictationAudioPreloadTask::cancel() {
    if (m_cancelled) {
        return;
    }
    // Set before the callback, so a cancel made from inside it returns at once.
    m_cancelled = true;
    if (m_onCancel) {
        m_onCancel();
    }
}

void DictationAudioPreloadTask::reportProgress(int done, int total) {
    if (!m_cancelled && m_onProgress) {
        m_onProgress(done, total);
    }
}

DictationAudioPreloader::DictationAudioPreloader(QObject* parent) : QObject(parent) {}

DictationAudioPreloader::~DictationAudioPreloader() {
    cancel();
}

std::shared_ptr<DictationAudioPreloadTask> DictationAudioPreloader::start(
    QList<WordData> words, int startIndex, int initialCount, int initialWindowRadius,
    DictationAudioProgress onProgress, DictationAudioLoader loader) {
    // Loads already running keep the copy of the loader they took in runLoad.
    m_loader = std::move(loader);
    cancel();
    QList<WordData> ordered = dictationAudioPreloadOrder(words, startIndex, initialWindowRadius);
    auto task = std::make_shared<DictationAudioPreloadTask>(std::function<void()>(),
                                                            std::move(onProgress));
    // Must precede run, because isLive compares the task with m_current and would otherwise end it
    // immediately.
    m_current = task;
    run(task, std::move(ordered), initialCount);
    return task;
}

void DictationAudioPreloader::cancel() {
    // m_current is emptied before the task is told, so a nested cancel finds nothing to do.
    if (const std::shared_ptr<DictationAudioPreloadTask> task = std::exchange(m_current, {})) {
        task->cancel();
    }
}

bool DictationAudioPreloader::isLive(const std::shared_ptr<DictationAudioPreloadTask>& task) const {
    return !task->isCancelled() && m_current == task;
}

QCoro::Task<> DictationAudioPreloader::run(std::shared_ptr<DictationAudioPreloadTask> task,
                                           QList<WordData> ordered, int initialCount) {
    QPointer self(this);
    // Opens both latches on early exits too, so nobody waiting on a cancelled task is left
    // hanging.
    const auto finish = [task] {
        task->m_initialBatch.open();
        task->m_done.open();
    };
    if (!isLive(task)) {
        finish();
        co_return;
    }
    const int initial = std::clamp(initialCount, 0, static_cast<int>(ordered.size()));
    task->reportProgress(0, initial);
    // Window, next index and finished count are shared by the workers and kept alive by them.
    auto window = std::make_shared<QList<WordData>>(ordered.mid(0, initial));
    auto next = std::make_shared<int>(0);
    auto done = std::make_shared<int>(0);
    std::vector<SharedTask<bool>> workers;
    for (int i = 0; i < std::min(kInitialWorkers, initial); ++i) {
        // Captures nothing on purpose: captures would die with the lambda at the end of this loop
        // pass, while parameters are copied into the coroutine frame.
        auto worker = [](DictationAudioPreloader* owner, std::shared_ptr<DictationAudioPreloadTask> t,
                         std::shared_ptr<QList<WordData>> w, std::shared_ptr<int> n,
                         std::shared_ptr<int> d) -> QCoro::Task<bool> {
            co_await owner->initialWorker(std::move(t), std::move(w), std::move(n), std::move(d));
            co_return true;
        };
        workers.push_back(SharedTask<bool>::start(worker(this, task, window, next, done)));
    }
    for (const SharedTask<bool>& worker : workers) {
        co_await worker.result();
    }
    task->m_initialBatch.open();
    for (qsizetype i = initial; self && i < ordered.size(); ++i) {
        if (!isLive(task)) {
            break;
        }
        co_await yieldToUiIdle();
        // The yield may have let the preloader be destroyed or the task be replaced, so both are
        // checked again before loading.
        if (!self || !isLive(task)) {
            break;
        }
        co_await loadWord(ordered[i]);
    }
    finish();
}

QCoro::Task<> DictationAudioPreloader::initialWorker(std::shared_ptr<DictationAudioPreloadTask> task,
                                                     std::shared_ptr<QList<WordData>> window,
                                                     std::shared_ptr<int> next,
                                                     std::shared_ptr<int> done) {
    QPointer self(this);
    while (self && isLive(task) && *next < window->size()) {
        // No suspension lies between the bounds check and this increment, so two workers never
        // take the same word.
        const WordData word = window->at((*next)++);
        co_await loadWord(word);
        if (!self) {
            co_return;
        }
        // Counts failed loads as well as successful ones.
        ++*done;
        task->reportProgress(*done, static_cast<int>(window->size()));
    }
}

DictationAudioLoadState DictationAudioPreloader::stateFor(const WordData& word) const {
    const auto it = m_states.constFind(word.id);
    if (it != m_states.constEnd() &&
        dictationAudioWordIdentity(it->word) == dictationAudioWordIdentity(word)) {
        return *it;
    }
    // An unknown word, or one whose text or source was edited under the same id, gets a fresh
    // state.
    return DictationAudioLoadState{word};
}

std::optional<QString> DictationAudioPreloader::playableSourceFor(const WordData& word) const {
    const DictationAudioLoadState state = stateFor(word);
    if (state.status != DictationAudioLoadStatus::loaded || !state.playableSource) {
        return std::nullopt;
    }
    const QString source = jsTrim(*state.playableSource);
    return source.isEmpty() ? std::nullopt : std::optional<QString>(source);
}

void DictationAudioPreloader::replacePlayableSource(const WordData& word, const QString& source) {
    const QString trimmed = jsTrim(source);
    if (trimmed.isEmpty()) {
        return;
    }
    // The attempt number is kept. A load still running for this word then finds the status is no
    // longer loading and drops its result.
    const int attempt = m_states.contains(word.id) ? m_states.value(word.id).attempt : 0;
    m_states.insert(word.id,
                    DictationAudioLoadState{word, DictationAudioLoadStatus::loaded, trimmed, attempt});
}

// A word already loaded returns its stored state without a new load, and one being loaded joins
// that load.
QCoro::Task<DictationAudioLoadState> DictationAudioPreloader::retry(WordData word) {
    QPointer self(this);
    co_await loadWord(word);
    if (!self) {
        co_return DictationAudioLoadState{word};
    }
    co_return stateFor(word);
}

void DictationAudioPreloader::clearStates() {
    m_states.clear();
    m_pending.clear();
    // Makes loads still running discard their results when they return.
    m_statesGeneration.advance();
}

QCoro::Task<> DictationAudioPreloader::loadWord(WordData word) {
    QPointer self(this);
    const QString identity = dictationAudioWordIdentity(word);
    const auto stored = m_states.constFind(word.id);
    const bool storedMatches = stored != m_states.constEnd() &&
                               dictationAudioWordIdentity(stored->word) == identity;
    if (storedMatches && stored->status == DictationAudioLoadStatus::loaded) {
        co_return;
    }
    SharedTask<bool> pending = m_pending.value(identity);
    if (!pending.isValid()) {
        // Read before the insert below, which may invalidate the iterator. The count goes on by
        // id, even if the word was edited.
        const int attempt = (stored != m_states.constEnd() ? stored->attempt : 0) + 1;
        // Stored before the load starts, because runLoad accepts a result only for a loading entry
        // with this attempt number.
        m_states.insert(word.id, DictationAudioLoadState{word, DictationAudioLoadStatus::loading,
                                                         std::nullopt, attempt});
        pending = SharedTask<bool>::start(runLoad(word, attempt));
        if (!pending.isDone()) {
            m_pending.insert(identity, pending);
        }
    }
    co_await pending.result();
    if (self) {
        // clearStates may have emptied the table and a newer load may hold this identity, so only
        // the same task is erased.
        if (auto it = m_pending.find(identity); it != m_pending.end() && it->isSameAs(pending)) {
            m_pending.erase(it);
        }
    }
}

QCoro::Task<bool> DictationAudioPreloader::runLoad(WordData word, int attempt) {
    QPointer self(this);
    const GenerationCounter::Value generation = m_statesGeneration.current();
    // A local copy keeps the callable alive across the await even if start replaces m_loader.
    const DictationAudioLoader loader = m_loader;
    std::optional<QString> source;
    if (loader) {
        try {
            source = co_await loader(word);
        } catch (...) {
            // A loader that throws counts as a failed load, just like one that returns no source
            // or only blanks.
            source.reset();
        }
    }
    if (!self || !m_statesGeneration.isCurrent(generation)) {
        co_return false;
    }
    if (source) {
        *source = jsTrim(*source);
        if (source->isEmpty()) {
            source.reset();
        }
    }
    // Looked up after the await, since the table may have changed in the meantime.
    const auto it = m_states.find(word.id);
    // A newer attempt, a replaced source or an edited word keeps its own state.
    if (it == m_states.end() || it->status != DictationAudioLoadStatus::loading ||
        it->attempt != attempt ||
        dictationAudioWordIdentity(it->word) != dictationAudioWordIdentity(word)) {
        co_return false;
    }
    it->status = source ? DictationAudioLoadStatus::loaded : DictationAudioLoadStatus::failed;
    it->playableSource = source;
    co_return source.has_value();
}

}  // namespace corvanta
