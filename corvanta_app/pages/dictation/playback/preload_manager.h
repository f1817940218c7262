#pragma once

#include "models/word_data.h"
#include "services/audio/dictation_audio_preloader.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// The section's processing overlay as the preload manager drives it (the session's
// DictationSectionProcessing with the section state's overlay task). The default does nothing.
class DictationPreloadOverlay {
public:
    virtual ~DictationPreloadOverlay() = default;
    // The section state holds an overlay task, done or not.
    virtual bool hasTask() const { return false; }
    virtual bool hasLiveTask() const { return false; }
    virtual void dropDoneTask() {}
    virtual void start(const QString& label, std::optional<double> progress, bool blocksInteraction) {
        Q_UNUSED(label);
        Q_UNUSED(progress);
        Q_UNUSED(blocksInteraction);
    }
    // The overlay task's label and progress (cleared when asked), and during the first load the
    // loading page's.
    virtual void update(const QString& label, std::optional<double> progress, bool clearProgress,
                        std::optional<bool> blocksInteraction, std::optional<bool> dismissible) {
        Q_UNUSED(label);
        Q_UNUSED(progress);
        Q_UNUSED(clearProgress);
        Q_UNUSED(blocksInteraction);
        Q_UNUSED(dismissible);
    }
    virtual void finish() {}
    // Closes the overlay once the task's first window has loaded (bounded by the session).
    virtual void finishAfterInitialBatch(std::shared_ptr<DictationAudioPreloadTask> task) {
        Q_UNUSED(task);
    }
    // Completes once the overlay task is on screen; at once without one.
    virtual QCoro::Task<> whenShown() { co_return; }
};

using DictationTranslationPreparer = std::function<std::optional<QCoro::Task<>>(
    QList<WordData> words, int startIndex, std::function<void(int, int)> onProgress)>;

// The session's state and collaborators, read afresh at every use.
struct PreloadManagerInputs {
    std::function<bool()> mounted;
    std::function<QList<WordData>()> words;
    std::function<int()> currentIndex;
    std::function<QString()> sectionKey;
    std::function<quint64()> sectionGeneration;
    std::function<bool()> isFirstLoad;
    // The section state's section-preload flag.
    std::function<bool()> sectionPreloadStarted;
    std::function<void(bool)> setSectionPreloadStarted;
    // Writes the loading label and progress of the first load (through applyPageChange).
    std::function<void(const QString&, std::optional<double>)> applyFirstLoadProgress;
    std::shared_ptr<DictationPreloadOverlay> overlay;
    std::function<QCoro::Task<>(QList<WordData>)> prepareMissingAudio;
    // Returns nothing while translation read-out is off.
    DictationTranslationPreparer prepareTranslationAudio;
    std::function<void()> practiceAudioStarted;
    // The resolver's ensureWordAudioSource (without updating the word).
    DictationAudioLoader ensureWordAudioSource;
    // The resolver's clear().
    std::function<void()> clearResolvedSources;
    QPointer<DictationAudioPreloader> preloader;
    TimerFactory timers;
};

// Makes the audio of the section being practised ready before and while it plays: missing word
// audio, translation audio, then a section preload, with progress on the processing overlay.
class PreloadManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kInitialCount = 20;
    static constexpr int kInitialWindowRadius = 10;
    static constexpr std::chrono::milliseconds kInitialBatchWait{4000};

    explicit PreloadManager(PreloadManagerInputs inputs, QObject* parent = nullptr);

    std::optional<QString> playableSourceFor(const WordData& word) const;
    // The section's preload task, or null; the timeline awaits it before each request.
    QCoro::Task<std::shared_ptr<DictationAudioPreloadTask>> ensurePracticeAudioPreload(
        bool notifyPracticeAudioStarted = true);
    QCoro::Task<> preloadPracticeRangeFrom(int index);
    QCoro::Task<> restartSectionAudioCache();
    // An accent change: the loaded states and the resolved sources belong to the old accent (the
    // word identity has none), so both are forgotten before the section is checked again.
    QCoro::Task<> restartAfterAccentChange();
    // The two halves of an accent change the settings panel runs apart: stop the word-audio
    // preload now, and forget what was loaded and resolved for the old accent.
    void cancelWordAudioPreload();
    void forgetAccentStates();
    void prioritizeCurrentWordAudioPreload();
    QCoro::Task<bool> preloadAllForRecording(std::function<bool()> isCancelled,
                                             std::function<void(int, int)> onProgress,
                                             QList<WordData> words);
    void cancelPendingWork();

    // "<preparing audio> 0/20": always 20, whatever the section's size.
    static QString initialProgressLabel();
    const QString& lastProgressLabel() const { return m_lastLabel; }
    std::optional<double> lastProgressFraction() const { return m_lastFraction; }

private:
    struct SectionPreloadOptions {
        int initialCount = kInitialCount;
        int initialWindowRadius = kInitialWindowRadius;
        std::function<void(int, int)> onProgress;
    };

    bool mounted() const;
    bool stillCurrent(const QString& key, quint64 generation) const;
    void showProcessingForMissingAudio();
    SharedTask<bool> ensureMissingWordAudioPreparation(const QList<WordData>& words,
                                                       quint64 generation, const QString& key);
    std::optional<QCoro::Task<>> prepareTranslationAudio(int startIndex);
    void updateTranslationPreparationProgress(int done, int total);
    void resetAudioPreloadProgress();
    void showProgress(const QString& label, std::optional<double> fraction);
    std::shared_ptr<DictationAudioPreloadTask> startSectionAudioPreload(
        const QList<WordData>& words, const QString& label, int startIndex,
        SectionPreloadOptions options);
    QCoro::Task<> scheduleProcessingForInitialBatch(std::shared_ptr<DictationAudioPreloadTask> task,
                                                    bool requireCurrent);
    QCoro::Task<> restartFrom(int index, bool cacheCheck);
    // Shows the overlay, prepares missing word audio, then translation audio from
    // `translationStart`; false when the page or the section moved meanwhile.
    QCoro::Task<bool> prepareSectionAudio(QList<WordData> words, QString key, quint64 generation,
                                          int translationStart,
                                          std::function<void()> beforeTranslation);

    PreloadManagerInputs m_inputs;
    bool m_practiceAudioStarted = false;
    QString m_lastLabel;
    std::optional<double> m_lastFraction;
    SharedTask<bool> m_missingAudio;
    QString m_missingAudioKey;
    quint64 m_missingAudioGeneration = 0;
};

}  // namespace corvanta
