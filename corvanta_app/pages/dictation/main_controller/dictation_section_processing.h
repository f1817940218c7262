#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "pages/dictation/playback/preload_manager.h"
#include "services/utils/timers.h"

namespace corvanta {

class AppProcessingController;
class AppProcessingTask;
class DictationState;

// Shows a section's loading and audio preparation: in the page's loading view while the page
// loads, afterwards as a dismissible overlay task; in listen-only mode also in the media session.
class DictationSectionProcessing final : public DictationCollaborator {
public:
    struct Inputs {
        DictationState* state = nullptr;
        std::function<bool()> mounted;
        std::function<void(std::function<void()>)> updateRunner;
        std::function<void()> cancelMainPlayback;
        std::function<DictationReferenceWaveformApi*()> referenceWaveform;
        // The audio part's preloader.
        std::function<void()> cancelAudioPreloader;
        std::function<const void*()> processingOwner;
        std::function<bool()> pageProcessingCancelled;
        // The app-wide controller when unset.
        AppProcessingController* processing = nullptr;
        std::function<PortableListeningAudioService*()> mediaSession;
        MonotonicClock monotonic;
        TimerFactory timers;
        // Unknown (nullopt) until the application has reported one.
        std::function<std::optional<DictationLifecycleState>()> lifecycleState;
        std::function<QCoro::Task<>()> endOfFrame;
    };
    using TaskPtr = std::shared_ptr<AppProcessingTask>;

    static constexpr int kInitialBatchWaitMs = 15000;
    static constexpr int kMinimumOverlayMs = 1000;

    explicit DictationSectionProcessing(Inputs inputs);

    void start(const QString& label, bool blocksInteraction = false,
               std::optional<double> progress = std::nullopt);
    void update(const QString& label, std::optional<double> progress = std::nullopt,
                bool clearProgress = false, std::optional<bool> blocksInteraction = std::nullopt,
                const TaskPtr& task = nullptr);
    void finish(const TaskPtr& task = nullptr);
    void runSync(const QString& label, const std::function<void()>& action);
    // `initialBatch` ends when the preload's first batch is ready; `preloadStillCurrent` tells
    // whether that preload is still the audio part's current one.
    QCoro::Task<> finishAfterInitialBatch(TaskPtr task, std::function<QCoro::Task<>()> initialBatch,
                                          std::function<bool()> preloadStillCurrent);
    QCoro::Task<> waitForVisibleFrame();
    void dispose() override;

private:
    bool isMounted() const;
    bool processingCancelled() const;
    void runUpdate(const std::function<void()>& change) const;
    void publish(const QString& label, std::optional<double> progress);
    void clearPublished();
    void cancelFromOverlay(const AppProcessingTask* task);
    AppProcessingController& processing() const;

    Inputs m_inputs;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The preload manager's "preparing audio" overlay: the section's processing task, opened,
// updated and closed through the section processing. Does nothing once the session has gone.
class DictationSectionPreloadOverlay final : public DictationPreloadOverlay {
public:
    DictationSectionPreloadOverlay(DictationSectionProcessing* processing, DictationState* state,
                                   std::function<bool()> alive);

    bool hasTask() const override;
    bool hasLiveTask() const override;
    void dropDoneTask() override;
    void start(const QString& label, std::optional<double> progress,
               bool blocksInteraction) override;
    void update(const QString& label, std::optional<double> progress, bool clearProgress,
                std::optional<bool> blocksInteraction, std::optional<bool> dismissible) override;
    void finish() override;
    void finishAfterInitialBatch(std::shared_ptr<DictationAudioPreloadTask> task) override;
    QCoro::Task<> whenShown() override;

private:
    bool alive() const { return !m_alive || m_alive(); }

    DictationSectionProcessing* m_processing;
    DictationState* m_state;
    std::function<bool()> m_alive;
};

}  // namespace corvanta
