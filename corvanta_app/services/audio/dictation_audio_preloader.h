#pragma once

#include "models/word_data.h"
#include "services/utils/completion_latch.h"
#include "services/utils/generation_counter.h"
#include "services/utils/shared_task.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

enum class DictationAudioLoadStatus { idle, loading, loaded, failed };

// One word's load state; `word` is the snapshot the state was made for.
struct DictationAudioLoadState {
    WordData word;
    DictationAudioLoadStatus status = DictationAudioLoadStatus::idle;
    std::optional<QString> playableSource;
    int attempt = 0;
};

// Id, NUL, text, NUL, audio source: an edit of the text or the source makes old states invisible.
QString dictationAudioWordIdentity(const WordData& word);

// The words in preload order: the start word, up to `radius` after it, up to `radius` before it
// going backwards, then the rest in list order; each word id once.
QList<WordData> dictationAudioPreloadOrder(const QList<WordData>& words, int startIndex,
                                           int radius);

using DictationAudioLoader = std::function<QCoro::Task<std::optional<QString>>(WordData)>;
using DictationAudioProgress = std::function<void(int done, int total)>;

// One preload run.
class DictationAudioPreloadTask {
public:
    DictationAudioPreloadTask(std::function<void()> onCancel, DictationAudioProgress onProgress)
        : m_onCancel(std::move(onCancel)), m_onProgress(std::move(onProgress)) {}

    // The first call marks the run cancelled and runs the cancel callback.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    void reportProgress(int done, int total);

    bool initialBatchCompleted() const { return m_initialBatch.isOpen(); }
    bool isDone() const { return m_done.isOpen(); }
    // Complete when the first window has loaded, and when the run has ended.
    const CompletionLatch& initialBatch() const { return m_initialBatch; }
    const CompletionLatch& done() const { return m_done; }

private:
    friend class DictationAudioPreloader;

    std::function<void()> m_onCancel;
    DictationAudioProgress m_onProgress;
    bool m_cancelled = false;
    CompletionLatch m_initialBatch;
    CompletionLatch m_done;
};

// The load state of each word of the dictation page's sections, and one preload run at a time:
// the first window around the current word three at a time, then the rest one by one. How a
// source is found is the loader's business.
class DictationAudioPreloader : public QObject {
    Q_OBJECT
public:
    static constexpr int kInitialWorkers = 3;

    explicit DictationAudioPreloader(QObject* parent = nullptr);
    ~DictationAudioPreloader() override;

    // Cancels the current run and starts a new one without waiting for it.
    std::shared_ptr<DictationAudioPreloadTask> start(QList<WordData> words, int startIndex,
                                                     int initialCount, int initialWindowRadius,
                                                     DictationAudioProgress onProgress,
                                                     DictationAudioLoader loader);
    void cancel();
    const std::shared_ptr<DictationAudioPreloadTask>& currentTask() const { return m_current; }

    DictationAudioLoadState stateFor(const WordData& word) const;
    std::optional<QString> playableSourceFor(const WordData& word) const;
    void replacePlayableSource(const WordData& word, const QString& source);
    QCoro::Task<DictationAudioLoadState> retry(WordData word);
    // Forgets every word's state (an accent change makes loaded sources wrong); loads still
    // running store nothing afterwards.
    void clearStates();

private:
    QCoro::Task<> run(std::shared_ptr<DictationAudioPreloadTask> task, QList<WordData> ordered,
                      int initialCount);
    QCoro::Task<> initialWorker(std::shared_ptr<DictationAudioPreloadTask> task,
                                std::shared_ptr<QList<WordData>> window,
                                std::shared_ptr<int> next, std::shared_ptr<int> done);
    bool isLive(const std::shared_ptr<DictationAudioPreloadTask>& task) const;
    QCoro::Task<> loadWord(WordData word);
    QCoro::Task<bool> runLoad(WordData word, int attempt);

    QHash<QString, DictationAudioLoadState> m_states;
    QHash<QString, SharedTask<bool>> m_pending;
    std::shared_ptr<DictationAudioPreloadTask> m_current;
    DictationAudioLoader m_loader;
    // Moved by clearStates, so loads started before store nothing.
    GenerationCounter m_statesGeneration;
};

}  // namespace corvanta
