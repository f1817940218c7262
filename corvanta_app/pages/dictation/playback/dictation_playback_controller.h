#pragma once

#include "dictation_playback_timeline.h"
#include "transient_audio_player.h"
#include "web_audio_unlock_service.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class DictationAudioSourceResolver;
class DictationState;
class DictationTranslationAudioPlayback;
class PreloadManager;

struct DictationPlaybackControllerInputs {
    DictationState* state = nullptr;
    QPointer<DictationAudioSourceResolver> audioSources;
    QPointer<DictationTranslationAudioPlayback> translationPlayback;
    QPointer<PreloadManager> preloadManager;
    std::function<bool()> translationAudioEnabled;
    std::function<bool()> mounted;
    std::function<void(std::function<void()>)> applyPageChange;
    std::function<PortableListeningAudioService*()> portableListening;
    // Listen-only playback's session preparation: attaches the desktop's media controls to the
    // media session when they can be had; true when a handler serves it.
    std::function<bool(const PortableListeningPlaybackParameters&)> preparePortableListeningSession;
    // A word picture as the media session's artwork URI (none when it has no active handler).
    std::function<QCoro::Task<std::optional<QString>>(QString imageSrc)> resolveArtwork;
    // Shows an error message for the given time (AppInfoMessage by default).
    std::function<void(const QString&, std::chrono::milliseconds)> showError;
    std::function<void(const QString&)> showInfo;
    // Ends the first page load with the given error text.
    std::function<void(const QString&)> endFirstLoad;
    // Unset: ReliableAudioService::shared().loadPlayer.
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    // The transient player's fresh players; unset: createAudioPlayer().
    std::function<std::unique_ptr<AudioPlayer>()> createTransientPlayer;
    // Unset: the bundled silent clip in the cache folder.
    std::function<QUrl()> silentClip;
    TimerFactory timers;
};

// The one entry into dictation playback: the learner's play and pause as the practice-flow
// state, main playback requests on the timeline, bounded best-effort stops, playback messages
// and the media-session mirror of listen-only mode.
class DictationPlaybackController : public DictationPlaybackControllerApi {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStopWait{800};
    static constexpr std::chrono::milliseconds kDefaultErrorVisible{3000};

    explicit DictationPlaybackController(DictationPlaybackControllerInputs inputs,
                                         QObject* parent = nullptr);
    ~DictationPlaybackController() override;

    DictationPlaybackTimeline& timeline() const { return *m_timelineRunner; }
    WebAudioUnlockService& webAudioUnlocker() const { return *m_webAudioUnlocker; }
    TransientAudioPlayer& transientAudio() const { return *m_transientAudio; }

    void bindAudioPlayerState() override;
    bool initializeAudioControls() override;
    QCoro::Task<> whenAudioControlsInitialized() override;
    void installAudioGestureListener() override;
    void playPracticeAudio() override;
    QCoro::Task<> playPracticeAudioTask(bool toggle, std::optional<LongSentenceToken> token,
                                        std::optional<WordData> word);
    void togglePracticeAudio() override;
    void togglePracticeAudioFromToken(const LongSentenceToken& token) override;
    QCoro::Task<> togglePracticeAudioTask(std::optional<WordData> word);
    QCoro::Task<> playTemporaryAudio(WordData word) override;
    void stopTransientAudio() override;
    void cancelMainPlayback() override { cancelMainPlayback(true); }
    void cancelMainPlayback(bool notify);
    void cancelCurrentPlayback() override;
    void deactivatePortableListeningSession() override;
    void publishPortableListeningWordIndex(int index) override;
    void playAudio(bool autoAdvance, bool singlePlay, std::optional<qint64> initialSeekMs,
                   std::function<void()> onCompleted) override;
    QCoro::Task<> playAudioTask(bool autoAdvance, bool singlePlay,
                                std::optional<qint64> initialSeekMs,
                                std::function<void()> onCompleted);
    void togglePlay() override;
    QCoro::Task<> togglePlayTask(bool showStatusMessage = false);
    QCoro::Task<> seekWordPlayer(qint64 positionMs) override;
    QCoro::Task<> stopForCompletion(bool notify) override;
    QCoro::Task<> resumePracticeFlow() override { return resumePracticeFlow(false); }
    QCoro::Task<> resumePracticeFlow(bool showStatusMessage);
    void pausePracticeFlow() override;
    // For the settings panel's dismissal: the practice-audio preload without announcing a
    // start (completing with it), and the audio unlock of the learner's gesture.
    QCoro::Task<> ensurePracticeAudioPreloadQuietly();
    QCoro::Task<> activateAudioControlsFromGesture();
    QCoro::Task<> waitForAudioActivationIfPending();
    // An accent change from the settings panel: the word-audio preload stops at once; once the
    // accent is saved, what was loaded for the old accent is forgotten and the preload runs
    // again (the current word first when the practice preload had started).
    void cancelWordAudioPreload();
    QCoro::Task<> restartAudioAfterAccentChange(bool practicePreloadStarted);
    void publishPortableListeningPausedState() override;
    void refreshPortableListeningPlaybackParameters();
    void setAudioPlaybackError(const QString& message, int visibleForMs) override;
    void prioritizeCurrentWordAudioPreload() override;
    QCoro::Task<bool> preloadAllForRecording(std::function<bool()> isCancelled,
                                             std::function<void(int, int)> onProgress,
                                             QList<WordData> words) override;
    void preloadPracticeRangeFrom(int index) override;
    void configurePortableListeningNavigation(std::function<void()> next,
                                              std::function<void()> previous,
                                              std::function<void(int, qint64)> seek) override;
    void resetForSectionChange();
    void cancelPendingWork() override;
    void cancelTranslationAudioPreparation();
    void dispose() override;

    int practiceFlowToken() const { return m_practiceFlowToken; }

private:
    bool mounted() const;
    bool listenOnly() const;
    bool isPracticeFlowRequestCurrent(int token) const;
    bool hasActiveAudioPlayback() const;
    void showPlayStatusMessage(bool show);
    QCoro::Task<> runStopForCompletion(bool notify);
    QCoro::Task<> bestEffort(QCoro::Task<> step);
    void configurePortableListeningControls();
    PortableListeningPlaybackParameters portableListeningParameters() const;
    void preparePortableListeningAudioSession();
    PortableListeningAudioService* portable() const;
    TransientAudioPlayerInputs transientInputs();

    DictationPlaybackControllerInputs m_inputs;
    std::unique_ptr<WebAudioUnlockService> m_webAudioUnlocker;
    std::unique_ptr<DictationPlaybackTimeline> m_timelineRunner;
    std::unique_ptr<TransientAudioPlayer> m_transientAudio;
    int m_practiceFlowToken = 0;
    SharedTask<bool> m_inFlightStop;
    bool m_mediaControlsConfigured = false;
    std::function<void()> m_onNext;
    std::function<void()> m_onPrevious;
    std::function<void(int, qint64)> m_onSeek;
    bool m_disposed = false;
};

}  // namespace corvanta
