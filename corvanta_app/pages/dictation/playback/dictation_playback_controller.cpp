/*
 * Drives word playback through two engines: the timeline runs the practice flow, and the transient
 * player handles one-off plays. Flow requests carry the value of m_practiceFlowToken they began
 * with; each cancel raises it, so a request resuming from an await finds itself outdated and
 * quits. Stops are shared through m_inFlightStop, and a new flow request waits for a running stop
 * before it takes its token. In listen-only mode the same state is mirrored to the portable
 * listening service, whose controls lead back into resume and pause. Dispose makes mounted()
 * false, which turns away flow requests that are still waiting.
 */
#include "dictation_playback_controller.h"

#include "audio_player.h"
#include "dictation_audio_source_resolver.h"
#include "dictation_playback_rules.h"
#include "dictation_translation_audio_playback.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "preload_manager.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/with_timeout.h"
#include "widgets/app_info_message.h"

#include <QTimer>

#include <algorithm>

namespace corvanta {

using std::chrono::milliseconds;

namespace {

// The resolver's two source calls, shared by the timeline and the one-off player; each answers
// nothing once the resolver is gone.
DictationAudioLoader ensureSourceCall(QPointer<DictationAudioSourceResolver> resolver) {
    // The capture belongs to the closure, not to the coroutine frame. It is read only before the
    // first suspension, so the closure may go away while the task is still waiting.
    return [resolver](WordData word) -> QCoro::Task<std::optional<QString>> {
        if (!resolver) {
            co_return std::nullopt;
        }
        auto resolving = resolver->ensureWordAudioSource(std::move(word), false);
        co_return co_await std::move(resolving);
    };
}

DictationAudioLoader reloadSourceCall(QPointer<DictationAudioSourceResolver> resolver) {
    return [resolver](WordData word) -> QCoro::Task<std::optional<QString>> {
        if (!resolver) {
            co_return std::nullopt;
        }
        auto reloading = resolver->reloadWordAudioSourceFromOnline(std::move(word));
        co_return co_await std::move(reloading);
    };
}


// A callback is set only if its collaborator exists now, and tests its QPointer again when called,
// because the collaborator can go away later. The raw controller pointer is enough for error
// reports: the controller owns the timeline that holds it.
DictationPlaybackTimelineInputs timelineInputs(const DictationPlaybackControllerInputs& in,
                                               DictationPlaybackController* controller) {
    DictationPlaybackTimelineInputs t;
    t.state = in.state;
    t.translationAudioEnabled = in.translationAudioEnabled;
    t.mounted = in.mounted;
    t.applyPageChange = in.applyPageChange;
    t.reportPlaybackError = [controller](const QString& message, milliseconds visibleFor) {
        controller->setAudioPlaybackError(message, static_cast<int>(visibleFor.count()));
    };
    const QPointer<PreloadManager> manager = in.preloadManager;
    if (manager) {
        t.ensurePracticeAudioPreload =
            [manager]() -> QCoro::Task<std::shared_ptr<DictationAudioPreloadTask>> {
            if (!manager) {
                co_return std::shared_ptr<DictationAudioPreloadTask>();
            }
            auto preloading = manager->ensurePracticeAudioPreload(true);
            co_return co_await std::move(preloading);
        };
        // Without a preloaded source, or once the manager is gone, the answer is nullopt.
        t.preloadedSourceFor = [manager](const WordData& word) -> std::optional<QString> {
            return manager ? manager->playableSourceFor(word) : std::nullopt;
        };
    }
    const QPointer<DictationAudioSourceResolver> resolver = in.audioSources;
    if (resolver) {
        t.ensureWordAudioSource = ensureSourceCall(resolver);
        t.reloadWordAudioSourceFromOnline = reloadSourceCall(resolver);
    }
    const QPointer<DictationTranslationAudioPlayback> translation = in.translationPlayback;
    if (translation) {
        t.ensureTranslationAudioReady = [translation](WordData word) -> QCoro::Task<> {
            if (translation) {
                auto ready = translation->ensureAudioReadyForWord(std::move(word));
                co_await std::move(ready);
            }
        };
        t.translationSources = [translation](const WordData& word) {
            return translation ? translation->playableSourcesFor(word)
                               : QList<TranslationAudioPlaybackSource>();
        };
        t.translationCloudSource = [translation](const WordData& word,
                                                 const QString& language) -> std::optional<QString> {
            return translation ? translation->cloudSourceFor(word, language) : std::nullopt;
        };
    }
    t.loadPlayer = in.loadPlayer;
    t.portableListening = in.portableListening;
    t.timers = in.timers;
    return t;
}

}  // namespace

// Built after the constructor has filled in the defaults, because showInfo and timers are copied
// here as they stand. The lambdas may capture this, since the controller owns the player that
// keeps them.
TransientAudioPlayerInputs DictationPlaybackController::transientInputs() {
    TransientAudioPlayerInputs t;
    t.state = m_inputs.state;
    const QPointer<DictationAudioSourceResolver> resolver = m_inputs.audioSources;
    if (resolver) {
        t.ensureWordAudioSource = ensureSourceCall(resolver);
        t.reloadWordAudioSourceFromOnline = reloadSourceCall(resolver);
    }
    // Cancels the timeline only. cancelCurrentPlayback would also stop the transient player, which
    // is the one making this call.
    t.stopMainPlayback = [this] { cancelMainPlayback(true); };
    t.mounted = [this] { return mounted(); };
    t.reportError = [this](const QString& message, milliseconds visibleFor) {
        setAudioPlaybackError(message, static_cast<int>(visibleFor.count()));
    };
    t.showInfo = m_inputs.showInfo;
    t.markUnlocked = [this] { m_webAudioUnlocker->markActivatedAfterPlayback(); };
    t.loadPlayer = m_inputs.loadPlayer;
    t.createPlayer = m_inputs.createTransientPlayer;
    t.timers = m_inputs.timers;
    return t;
}

DictationPlaybackController::DictationPlaybackController(DictationPlaybackControllerInputs inputs,
                                                         QObject* parent)
    : DictationPlaybackControllerApi(parent), m_inputs(std::move(inputs)) {
    // The defaults come before the three helpers below, each of which takes its own copy of the
    // timers; a factory set later would not reach them.
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
    if (!m_inputs.showError) {
        m_inputs.showError = [](const QString& message, milliseconds visibleFor) {
            AppInfoMessage::showError(message, visibleFor);
        };
    }
    if (!m_inputs.showInfo) {
        m_inputs.showInfo = [](const QString& message) {
            AppInfoMessage::showInfoWithoutContext(message);
        };
    }
    WebAudioUnlockServiceInputs unlock;
    unlock.state = m_inputs.state;
    unlock.silentClip = m_inputs.silentClip;
    unlock.timers = m_inputs.timers;
    m_webAudioUnlocker = std::make_unique<WebAudioUnlockService>(std::move(unlock));
    m_timelineRunner =
        std::make_unique<DictationPlaybackTimeline>(timelineInputs(m_inputs, this));
    m_transientAudio = std::make_unique<TransientAudioPlayer>(transientInputs());
    // The session's root queues the request on to navigation.
    connect(m_timelineRunner.get(), &DictationPlaybackTimeline::autoAdvanceRequested, this,
            &DictationPlaybackControllerApi::autoAdvanceRequested);
}

DictationPlaybackController::~DictationPlaybackController() = default;

// False after dispose, and also when no mounted callback was given.
bool DictationPlaybackController::mounted() const {
    return !m_disposed && m_inputs.mounted && m_inputs.mounted();
}

bool DictationPlaybackController::listenOnly() const {
    return m_inputs.state->modeState->listenOnlyMode;
}

// Asked for afresh on each use and may be null, so callers test the result every time.
PortableListeningAudioService* DictationPlaybackController::portable() const {
    return m_inputs.portableListening ? m_inputs.portableListening() : nullptr;
}

// A request that took token 4 is refused once a cancel has made it 5, and also while the flow is
// paused, even if the token still matches.
bool DictationPlaybackController::isPracticeFlowRequestCurrent(int token) const {
    return mounted() && token == m_practiceFlowToken && !m_inputs.state->isPracticeFlowPaused();
}

void DictationPlaybackController::playAudio(bool autoAdvance, bool singlePlay,
                                            std::optional<qint64> initialSeekMs,
                                            std::function<void()> onCompleted) {
    startDetached(playAudioTask(autoAdvance, singlePlay, initialSeekMs, std::move(onCompleted)));
}

// Gets the portable service and any running stop out of the way, takes a token, clears the pause,
// waits for a pending audio activation and then hands over to the timeline. Each wait can outlive
// the controller or the word list, so both are tested again. A request that is overtaken returns
// quietly, without running onCompleted itself.
QCoro::Task<> DictationPlaybackController::playAudioTask(bool autoAdvance, bool singlePlay,
                                                         std::optional<qint64> initialSeekMs,
                                                         std::function<void()> onCompleted) {
    QPointer<DictationPlaybackController> self(this);
    DictationState* state = m_inputs.state;
    if (state->wordList().isEmpty() || !state->hasCurrentWord()) {
        co_return;
    }
    // Outside listen-only mode the portable service is deactivated before the word player is used.
    if (!listenOnly()) {
        if (PortableListeningAudioService* media = portable()) {
            auto deactivating = media->deactivate();
            co_await std::move(deactivating);
            if (!self) {
                co_return;
            }
        }
    }
    // The running stop ends by pausing the word player, so starting beside it could silence the
    // new playback. A stop that is done but not yet cleared needs no wait.
    if (m_inFlightStop.isValid() && !m_inFlightStop.isDone()) {
        auto stopping = m_inFlightStop.result();
        co_await std::move(stopping);
        if (!self) {
            co_return;
        }
    }
    if (!mounted() || state->wordList().isEmpty() || !state->hasCurrentWord()) {
        co_return;
    }
    // Read after the waits above: a stop that finished meanwhile has raised the token, and an
    // earlier copy would make this request refuse itself.
    const int token = m_practiceFlowToken;
    if (!mounted() || token != m_practiceFlowToken) {
        co_return;
    }
    preparePortableListeningAudioSession();
    // Has to precede the isPracticeFlowRequestCurrent tests below, which refuse any request while
    // the flow is paused.
    state->setIsPracticeFlowPaused(false);
    if (listenOnly()) {
        if (PortableListeningAudioService* media = portable()) {
            startDetached(media->publishLogicalPlaybackState(true));
        }
    }
    if (!isPracticeFlowRequestCurrent(token)) {
        co_return;
    }
    auto activation = m_webAudioUnlocker->waitForActivationIfPending();
    co_await std::move(activation);
    if (!self || !isPracticeFlowRequestCurrent(token)) {
        co_return;
    }
    const std::optional<milliseconds> seek =
        initialSeekMs ? std::optional<milliseconds>(milliseconds(*initialSeekMs)) : std::nullopt;
    // The timeline gets the token test as a callback, so it can notice a cancel or pause in the
    // middle of its own waits.
    auto playing = m_timelineRunner->playAudio(
        autoAdvance, [self, token] { return self && self->isPracticeFlowRequestCurrent(token); },
        seek, std::move(onCompleted),
        [self] {
            if (self) {
                self->m_webAudioUnlocker->markActivatedAfterPlayback();
            }
        },
        singlePlay);
    co_await std::move(playing);
}

QCoro::Task<> DictationPlaybackController::ensurePracticeAudioPreloadQuietly() {
    const QPointer<PreloadManager> preload = m_inputs.preloadManager;
    if (preload) {
        // It returns once the first window has loaded (or its wait ran out).
        co_await preload->ensurePracticeAudioPreload(false);
    }
}

void DictationPlaybackController::cancelWordAudioPreload() {
    if (m_inputs.preloadManager) {
        m_inputs.preloadManager->cancelWordAudioPreload();
    }
}

// Accent states are dropped first on both paths. With the practice preload already started, only
// the current word is moved forward and nothing is awaited; otherwise the task lasts until the
// section cache restart returns.
QCoro::Task<> DictationPlaybackController::restartAudioAfterAccentChange(
    bool practicePreloadStarted) {
    const QPointer<PreloadManager> preload = m_inputs.preloadManager;
    if (!preload) {
        co_return;
    }
    preload->forgetAccentStates();
    if (practicePreloadStarted) {
        preload->prioritizeCurrentWordAudioPreload();
    } else {
        co_await preload->restartSectionAudioCache();
    }
}

QCoro::Task<> DictationPlaybackController::activateAudioControlsFromGesture() {
    co_await m_webAudioUnlocker->activateAudioControlsFromGesture();
}

QCoro::Task<> DictationPlaybackController::waitForAudioActivationIfPending() {
    co_await m_webAudioUnlocker->waitForActivationIfPending();
}

// Outside listen-only mode, recitation mode only has its pause cleared and no audio is started. In
// the other cases playback starts, and it advances by itself in list mode or listen-only mode.
QCoro::Task<> DictationPlaybackController::resumePracticeFlow(bool showStatusMessage) {
    QPointer<DictationPlaybackController> self(this);
    DictationState* state = m_inputs.state;
    if (state->wordList().isEmpty() || !state->hasCurrentWord()) {
        co_return;
    }
    if (listenOnly() || !state->modeState->recitationModeEnabled) {
        const bool advance = state->modeState->isListMode() || listenOnly();
        // Activation is awaited only while audio is still locked, and before the pause is cleared,
        // so the flow reads as paused until it is over.
        if (!state->audioState->audioUnlocked) {
            auto unlocking = m_webAudioUnlocker->activateAudioControlsFromGesture();
            co_await std::move(unlocking);
            if (!self) {
                co_return;
            }
        }
        state->setIsPracticeFlowPaused(false);
        // Called after the flag changes, because the message text is chosen from the flag.
        showPlayStatusMessage(showStatusMessage);
        auto playing = playAudioTask(advance, false, std::nullopt, {});
        co_await std::move(playing);
        co_return;
    }
    state->setIsPracticeFlowPaused(false);
    showPlayStatusMessage(showStatusMessage);
}

// The flag goes up first, so a waiting play request is refused even before the token moves. The
// cancel then ends what is already running, one-off audio included.
void DictationPlaybackController::pausePracticeFlow() {
    m_inputs.state->setIsPracticeFlowPaused(true);
    publishPortableListeningPausedState();
    cancelCurrentPlayback();
}

void DictationPlaybackController::togglePlay() {
    startDetached(togglePlayTask(false));
}

// The paused flag alone picks the direction; whether sound is audible plays no part. Resuming is
// awaited to the end of the playback task, so a failure during that playback also lands in the
// catch below.
QCoro::Task<> DictationPlaybackController::togglePlayTask(bool showStatusMessage) {
    QPointer<DictationPlaybackController> self(this);
    DictationState* state = m_inputs.state;
    if (state->wordList().isEmpty() || !state->hasCurrentWord()) {
        co_return;
    }
    bool failed = false;
    try {
        if (state->isPracticeFlowPaused()) {
            auto resuming = resumePracticeFlow(showStatusMessage);
            co_await std::move(resuming);
        } else {
            pausePracticeFlow();
            showPlayStatusMessage(showStatusMessage);
        }
    } catch (...) {
        failed = true;
    }
    // Every failure reads as the media permission text, whatever its cause.
    if (failed && self && mounted()) {
        setAudioPlaybackError(UiI18n::tr(QStringLiteral("audio.cannot.played.mediaPermission")),
                              static_cast<int>(kDefaultErrorVisible.count()));
    }
}

// Takes its text from the current paused flag, so callers must set the flag beforehand.
void DictationPlaybackController::showPlayStatusMessage(bool show) {
    if (!show || !mounted()) {
        return;
    }
    m_inputs.showInfo(UiI18n::tr(m_inputs.state->isPracticeFlowPaused()
                                     ? QStringLiteral("common.playback.paused")
                                     : QStringLiteral("common.playback.resumed")));
}

// Invalidates the waiting flow requests and cancels the timeline. It neither stops one-off audio
// nor pauses the word player; runStopForCompletion does both.
void DictationPlaybackController::cancelMainPlayback(bool notify) {
    ++m_practiceFlowToken;
    m_timelineRunner->cancel(notify);
}

// The first cancel takes effect in this call, and the detached stop then deals with the players.
// The stop cancels again: with none in flight, a token of 7 ends at 10. Tokens are compared only
// for equality, so the extra steps do no harm.
void DictationPlaybackController::cancelCurrentPlayback() {
    cancelMainPlayback(true);
    startDetached(stopForCompletion(true));
}

// Stops the timeline and both players. Calls that overlap join one stop: the second still cancels
// with its own notify value, but the joined run keeps the value it was started with.
QCoro::Task<> DictationPlaybackController::stopForCompletion(bool notify) {
    cancelMainPlayback(notify);
    // Tests isValid and not isDone, so a finished stop that has not been cleared yet is joined as
    // well.
    if (!m_inFlightStop.isValid()) {
        // The lambda captures nothing; self and notify are parameters, which live in the coroutine
        // frame and so outlast the temporary closure.
        m_inFlightStop = SharedTask<bool>::start(
            [](QPointer<DictationPlaybackController> self, bool notify) -> QCoro::Task<bool> {
                if (self) {
                    auto stopping = self->runStopForCompletion(notify);
                    co_await std::move(stopping);
                }
                // Kept to the end of this turn: a stop that ended at once is still the one a
                // second call in the same turn joins.
                if (self) {
                    QTimer::singleShot(0, self, [self] {
                        if (self) {
                            self->m_inFlightStop = {};
                        }
                    });
                }
                co_return true;
            }(QPointer<DictationPlaybackController>(this), notify));
    }
    // The copy keeps the shared task alive for this wait, since the queued timer may clear the
    // member meanwhile.
    const SharedTask<bool> stop = m_inFlightStop;
    auto waiting = stop.result();
    co_await std::move(waiting);
}

// Waits for a step for at most kStopWait and swallows both its failure and the timeout, so one bad
// step cannot hold up or break the rest of a stop. Success and failure look the same to the
// caller.
QCoro::Task<> DictationPlaybackController::bestEffort(QCoro::Task<> step) {
    // Gives the void task a result, so that it fits a withTimeout call that yields a value.
    auto finished = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    try {
        auto bounded = withTimeout(finished(std::move(step)), kStopWait, m_inputs.timers);
        co_await std::move(bounded);
    } catch (...) {
    }
}

// One-off audio is stopped first, then the word player is paused. Each step is bounded on its own,
// so a failure in the first does not keep the second from running.
QCoro::Task<> DictationPlaybackController::runStopForCompletion(bool notify) {
    QPointer<DictationPlaybackController> self(this);
    cancelMainPlayback(notify);
    auto stoppingTransient = bestEffort([](QPointer<TransientAudioPlayer> transient) -> QCoro::Task<> {
        if (transient) {
            transient->stopAudio();
        }
        co_return;
    }(QPointer<TransientAudioPlayer>(m_transientAudio.get())));
    co_await std::move(stoppingTransient);
    if (!self) {
        co_return;
    }
    // Read after the wait, so the pause reaches the player in use now and not one replaced
    // meanwhile. Without a player there is nothing to pause.
    AudioPlayer* main = m_inputs.state->audioState->wordPlayer;
    if (!main) {
        co_return;
    }
    QPointer<AudioPlayer> player(main);
    auto pausing = bestEffort([](QPointer<AudioPlayer> player) -> QCoro::Task<> {
        if (player) {
            player->pause();
        }
        co_return;
    }(player));
    co_await std::move(pausing);
}

bool DictationPlaybackController::initializeAudioControls() {
    return m_webAudioUnlocker->initializeAudioControls();
}

QCoro::Task<> DictationPlaybackController::whenAudioControlsInitialized() {
    return m_webAudioUnlocker->whenAudioControlsInitialized();
}

void DictationPlaybackController::installAudioGestureListener() {
    m_webAudioUnlocker->installAudioGestureListener();
}

// An active audio request counts even when nothing is playing, so a toggle pressed at that point
// cancels it instead of starting a second one.
bool DictationPlaybackController::hasActiveAudioPlayback() const {
    const DictationState* state = m_inputs.state;
    return m_transientAudio->isPlaying() || state->audioState->audioRequestActive ||
           state->isPlaying();
}

void DictationPlaybackController::playPracticeAudio() {
    startDetached(playPracticeAudioTask(false, std::nullopt, std::nullopt));
}

// Plays through the transient player. Token and word may both be empty, in which case the request
// names neither. With toggle set, running audio is cancelled and nothing new starts.
QCoro::Task<> DictationPlaybackController::playPracticeAudioTask(
    bool toggle, std::optional<LongSentenceToken> token, std::optional<WordData> word) {
    QPointer<DictationPlaybackController> self(this);
    if (toggle && hasActiveAudioPlayback()) {
        cancelCurrentPlayback();
        co_return;
    }
    // Clears the flow's pause although the timeline is not started here.
    m_inputs.state->setIsPracticeFlowPaused(false);
    auto activation = m_webAudioUnlocker->waitForActivationIfPending();
    co_await std::move(activation);
    if (!self) {
        co_return;
    }
    TransientAudioRequest request;
    request.token = std::move(token);
    request.word = std::move(word);
    auto playing = m_transientAudio->playAudio(std::move(request));
    co_await std::move(playing);
}

void DictationPlaybackController::togglePracticeAudio() {
    startDetached(togglePracticeAudioTask(std::nullopt));
}

// If anything is already sounding, the press only stops it, even when it came from another token;
// a second press plays this one.
void DictationPlaybackController::togglePracticeAudioFromToken(const LongSentenceToken& token) {
    startDetached(playPracticeAudioTask(true, token, std::nullopt));
}

// The toggle test is made here, so playPracticeAudioTask is called with toggle off.
QCoro::Task<> DictationPlaybackController::togglePracticeAudioTask(std::optional<WordData> word) {
    if (hasActiveAudioPlayback()) {
        cancelCurrentPlayback();
        co_return;
    }
    auto playing = playPracticeAudioTask(false, std::nullopt, std::move(word));
    co_await std::move(playing);
}

// Unlike playPracticeAudioTask, this leaves the paused flag alone and does not wait for a pending
// activation.
QCoro::Task<> DictationPlaybackController::playTemporaryAudio(WordData word) {
    TransientAudioRequest request;
    request.word = std::move(word);
    auto playing = m_transientAudio->playAudio(std::move(request));
    co_await std::move(playing);
}

void DictationPlaybackController::stopTransientAudio() {
    m_transientAudio->stopAudio();
}

// Completes at once after issuing the seek, and does nothing without a word player.
QCoro::Task<> DictationPlaybackController::seekWordPlayer(qint64 positionMs) {
    if (AudioPlayer* main = m_inputs.state->audioState->wordPlayer) {
        main->seek(milliseconds(positionMs));
    }
    co_return;
}

// Ties isPlaying to the present word player. Call it again whenever wordPlayer is replaced: the
// old subscription is dropped first, so two players never write the flag through here, and with no
// player none is left.
void DictationPlaybackController::bindAudioPlayerState() {
    DictationAudioState* audio = m_inputs.state->audioState;
    QObject::disconnect(audio->playerStateSubscription);
    if (!audio->wordPlayer) {
        return;
    }
    QPointer<DictationPlaybackController> self(this);
    audio->playerStateSubscription =
        audio->wordPlayer->subscribe(this, [self](const AudioPlayerState& playerState) {
            if (!self || !self->mounted()) {
                return;
            }
            DictationState* state = self->m_inputs.state;
            // Combines the player's state with the request flag as it is at the time of the event,
            // not as it was when subscribing.
            const bool playing =
                isDictationAudioPlaying(playerState, state->audioState->audioRequestActive);
            if (playing != state->isPlaying()) {
                state->setIsPlaying(playing);
            }
        });
}

// Dropped without a trace when the message is empty or the page is no longer mounted, so late
// failures of cancelled work stay silent.
void DictationPlaybackController::setAudioPlaybackError(const QString& message, int visibleForMs) {
    if (!mounted() || message.isEmpty()) {
        return;
    }
    m_inputs.showError(message, milliseconds(visibleForMs));
}

// Without a preload manager the answer is false.
QCoro::Task<bool> DictationPlaybackController::preloadAllForRecording(
    std::function<bool()> isCancelled, std::function<void(int, int)> onProgress,
    QList<WordData> words) {
    QPointer<PreloadManager> preload = m_inputs.preloadManager;
    if (!preload) {
        co_return false;
    }
    co_return co_await preload->preloadAllForRecording(std::move(isCancelled),
                                                      std::move(onProgress), std::move(words));
}

void DictationPlaybackController::prioritizeCurrentWordAudioPreload() {
    if (m_inputs.preloadManager) {
        m_inputs.preloadManager->prioritizeCurrentWordAudioPreload();
    }
}

void DictationPlaybackController::preloadPracticeRangeFrom(int index) {
    if (m_inputs.preloadManager) {
        startDetached(m_inputs.preloadManager->preloadPracticeRangeFrom(index));
    }
}

// The three handlers are kept as members because configuring may be put off, and because a handler
// that appears later has to be given them again.
void DictationPlaybackController::configurePortableListeningNavigation(
    std::function<void()> next, std::function<void()> previous,
    std::function<void(int, qint64)> seek) {
    m_onNext = std::move(next);
    m_onPrevious = std::move(previous);
    m_onSeek = std::move(seek);
    configurePortableListeningControls();
}

void DictationPlaybackController::configurePortableListeningControls() {
    PortableListeningAudioService* media = portable();
    // The first configuration waits for an active handler. Once it has been done, later calls go
    // through even without one, so changed handlers still reach the service.
    if (!media || (!m_mediaControlsConfigured && !media->hasActiveHandler())) {
        return;
    }
    m_mediaControlsConfigured = true;
    QPointer<DictationPlaybackController> self(this);
    PortableListeningControls controls;
    // The service is not owned here and may call back late, so each closure tests self first.
    controls.onPlay = [self] {
        if (self) {
            startDetached(self->resumePracticeFlow(false));
        }
    };
    controls.onPause = [self] {
        if (self) {
            self->pausePracticeFlow();
        }
    };
    // A stop from the media controls only pauses the flow, so play can pick it up again.
    controls.onStop = controls.onPause;
    // Same as a pause except that no paused state is published back to the service.
    controls.onInterrupted = [self] {
        if (self) {
            self->m_inputs.state->setIsPracticeFlowPaused(true);
            self->cancelCurrentPlayback();
        }
    };
    controls.onNext = m_onNext;
    controls.onPrevious = m_onPrevious;
    controls.onSeek = m_onSeek;
    media->configureControls(std::move(controls));
}

void DictationPlaybackController::publishPortableListeningWordIndex(int index) {
    if (!listenOnly()) {
        return;
    }
    PortableListeningAudioService* media = portable();
    if (!media) {
        return;
    }
    const QList<WordData>& words = m_inputs.state->wordList();
    // An index outside the list is still published, but with no word: in a list of 10, index 9
    // carries the last word and index 10 carries none.
    const std::optional<WordData> word =
        index >= 0 && index < words.size() ? std::optional<WordData>(words[index]) : std::nullopt;
    media->publishCurrentWordIndex(index, word);
    // The artwork is resolved only for a handler that shows it: without one no decrypted
    // picture is written anywhere.
    if (!media->hasActiveHandler() || !word || jsIsBlank(word->imageSrc()) ||
        !m_inputs.resolveArtwork) {
        return;
    }
    QCoro::Task<std::optional<QString>> artwork = m_inputs.resolveArtwork(word->imageSrc());
    startDetached([](QPointer<DictationPlaybackController> self, int index,
                     QCoro::Task<std::optional<QString>> resolving) -> QCoro::Task<> {
        const std::optional<QString> uri = co_await std::move(resolving);
        // Artwork that arrives late is dropped: if index 3 was being resolved and the learner has
        // moved on to 4, the picture of 3 must not be shown for 4.
        if (!self || !uri || !self->mounted() || self->m_inputs.state->currentIndex != index) {
            co_return;
        }
        if (PortableListeningAudioService* media = self->portable()) {
            media->publishCurrentArtwork(index, *uri);
        }
    }(QPointer<DictationPlaybackController>(this), index, std::move(artwork)));
}

void DictationPlaybackController::publishPortableListeningPausedState() {
    if (!listenOnly()) {
        return;
    }
    if (PortableListeningAudioService* media = portable()) {
        startDetached(media->publishLogicalPlaybackState(false));
    }
}

// The two repeat counts multiply: 3 audio repeats and 2 practice repeats give 6 repetitions. A
// count below 1 is taken as 1, and a negative interval as 0 seconds.
PortableListeningPlaybackParameters DictationPlaybackController::portableListeningParameters()
    const {
    const DictationState* state = m_inputs.state;
    PortableListeningPlaybackParameters parameters;
    parameters.repetitions =
        std::max(1, state->audioRepeatCount) * std::max(1, state->practiceRepeatCount);
    parameters.repetitionInterval =
        std::chrono::seconds(std::max(0, state->audioRepeatIntervalSeconds));
    parameters.speed = state->playbackSpeed;
    parameters.trailingInterval = true;
    return parameters;
}

void DictationPlaybackController::refreshPortableListeningPlaybackParameters() {
    if (!listenOnly()) {
        return;
    }
    if (PortableListeningAudioService* media = portable()) {
        media->updatePlaybackParameters(portableListeningParameters());
    }
}

// Acts only in listen-only mode, with a service that has no active handler yet, so repeated plays
// do not prepare the session again.
void DictationPlaybackController::preparePortableListeningAudioSession() {
    PortableListeningAudioService* media = portable();
    if (!listenOnly() || !media || media->hasActiveHandler() ||
        !m_inputs.preparePortableListeningSession) {
        return;
    }
    // On false the new session gets no controls, parameters or word, and playAudioTask carries on
    // regardless.
    if (!m_inputs.preparePortableListeningSession(portableListeningParameters())) {
        return;
    }
    // A fresh handler gets the controls, the parameters and the word in force.
    configurePortableListeningControls();
    refreshPortableListeningPlaybackParameters();
    publishPortableListeningWordIndex(m_inputs.state->currentIndex);
}

void DictationPlaybackController::deactivatePortableListeningSession() {
    if (PortableListeningAudioService* media = portable()) {
        startDetached(media->deactivate());
    }
}

// Stops without notifying and leaves the paused flag as it was. The stop runs detached, but its
// token raise voids old flow requests, and a play in the new section waits for it to finish.
void DictationPlaybackController::resetForSectionChange() {
    if (m_inputs.preloadManager) {
        m_inputs.preloadManager->cancelPendingWork();
    }
    if (m_inputs.translationPlayback) {
        m_inputs.translationPlayback->resetForSectionChange();
    }
    startDetached(stopForCompletion(false));
    m_inputs.state->modeState->listModePlaybackIndex.reset();
}

// Translation audio only has its preparation cancelled here, whereas a section change resets it.
void DictationPlaybackController::cancelPendingWork() {
    if (m_inputs.preloadManager) {
        m_inputs.preloadManager->cancelPendingWork();
    }
    cancelTranslationAudioPreparation();
    DictationState* state = m_inputs.state;
    ++state->sectionState.preloadGeneration;
    startDetached(stopForCompletion(false));
    state->sectionState.loadingProgress.reset();
    // The first load is ended, with the cancelled text, only if it is still running; its progress
    // has been cleared by then.
    if (state->isLoading && m_inputs.endFirstLoad) {
        m_inputs.endFirstLoad(UiI18n::tr(QStringLiteral("current.charging.been.cancelled")));
    }
}

void DictationPlaybackController::cancelTranslationAudioPreparation() {
    if (m_inputs.translationPlayback) {
        m_inputs.translationPlayback->cancelPendingPreparation();
    }
}

// Safe to call twice; the second call returns at once. The destructor does not call it, so the
// owner has to.
void DictationPlaybackController::dispose() {
    if (m_disposed) {
        return;
    }
    // The service is cleared and stopped only if this controller has configured it; otherwise it
    // is left untouched.
    if (m_mediaControlsConfigured) {
        if (PortableListeningAudioService* media = portable()) {
            media->clearControls();
            startDetached(media->stop());
        }
        m_mediaControlsConfigured = false;
    }
    m_webAudioUnlocker->removeAudioGestureListener();
    if (m_inputs.translationPlayback) {
        m_inputs.translationPlayback->resetForSectionChange();
    }
    m_transientAudio->stopAudio();
    m_timelineRunner->dispose();
    // Set last, so mounted() still follows the page's own answer while the steps above run. From
    // here on errors, status messages and waiting flow requests are dropped.
    m_disposed = true;
}

}  // namespace corvanta
