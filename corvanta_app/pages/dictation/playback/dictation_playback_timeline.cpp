/*
 * Plays the current word as a chain of coroutines: playAudio() finds a source, the loop repeats
 * the word with its translation and pauses, and each repetition loads, plays and waits for the
 * clip's end. A request ends by clearing the playing flags or by asking for the next word. All
 * steps share m_generation, which a new request, cancel() and dispose() raise, so older work finds
 * itself stale and stops. Because the object may be destroyed during any suspension, the
 * coroutines check a QPointer to it before they touch members again.
 */
#include "dictation_playback_timeline.h"

#include "audio_player.h"
#include "dictation_playback_rules.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "translation_speech_text.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::milliseconds;

DictationPlaybackTimeline::DictationPlaybackTimeline(DictationPlaybackTimelineInputs inputs,
                                                     QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    // Filling in the defaults here lets the coroutines call the timer factory and the loader
    // without testing them.
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
    if (!m_inputs.loadPlayer) {
        m_inputs.loadPlayer = [](AudioPlayer* player, QString source) {
            return ReliableAudioService::shared().loadPlayer(player, std::move(source));
        };
    }
}

// Longest time to wait for a clip to end. A clip of 1000 ms at speed 1.5 gives 667 ms, rounded up,
// plus the slack. A missing or non-positive duration uses the fixed fallback length, and a speed
// of zero or less counts as 1.0, which also avoids dividing by zero.
milliseconds DictationPlaybackTimeline::completionLimit(std::optional<milliseconds> duration,
                                                        double speed) {
    if (!duration || duration->count() <= 0) {
        return kUnknownDuration + kCompletionSlack;
    }
    const double rate = speed > 0 ? speed : 1.0;
    return milliseconds(static_cast<qint64>(std::ceil(duration->count() / rate))) +
           kCompletionSlack;
}

// False after dispose(), and also when no mounted callback was given, so such a timeline starts no
// playback.
bool DictationPlaybackTimeline::mounted() const {
    return !m_disposed && m_inputs.mounted && m_inputs.mounted();
}

bool DictationPlaybackTimeline::listenOnly() const {
    return m_inputs.state->modeState->listenOnlyMode;
}

bool DictationPlaybackTimeline::continuousMode() const {
    return m_inputs.state->modeState->isListMode() || listenOnly();
}

AudioPlayer* DictationPlaybackTimeline::player() const {
    return m_inputs.state->audioState->wordPlayer;
}

DictationAudioPreloader* DictationPlaybackTimeline::preloader() const {
    return qobject_cast<DictationAudioPreloader*>(
        m_inputs.state->audioState->dictationAudioPreloader.get());
}

PortableListeningAudioService* DictationPlaybackTimeline::portable() const {
    return m_inputs.portableListening ? m_inputs.portableListening() : nullptr;
}

// The index and the generation are both needed: the index catches a move to another word, the
// generation a newer request or a cancel on the same word.
bool DictationPlaybackTimeline::isPlaybackCurrent(const DictationPlaybackRequest& request) const {
    return mounted() && m_inputs.state->currentIndex == request.wordIndex &&
           m_generation == request.generation;
}

// The retry is not awaited. A QCoro task starts at once and runs on after its handle is dropped,
// so playback does not wait for it.
void DictationPlaybackTimeline::retryPreload(const WordData& word) {
    if (DictationAudioPreloader* loader = preloader()) {
        QCoro::Task<DictationAudioLoadState> running = loader->retry(word);
        Q_UNUSED(running);
    }
}

// Starts one playback request and completes when its loop has ended. The request is tested before
// it takes a generation and again once the source is known, since the learner may have moved on in
// between.
QCoro::Task<> DictationPlaybackTimeline::playAudio(
    bool autoAdvance, std::function<bool()> isRequestCurrent,
    std::optional<milliseconds> initialSeekPosition, std::function<void()> onCompleted,
    std::function<void()> onPlaybackStarted, bool singlePlay) {
    QPointer<DictationPlaybackTimeline> self(this);
    DictationState* state = m_inputs.state;
    if (m_inputs.ensurePracticeAudioPreload) {
        auto preloading = m_inputs.ensurePracticeAudioPreload();
        const std::shared_ptr<DictationAudioPreloadTask> task = co_await std::move(preloading);
        // A cancelled preload ends the request before a new generation is taken, so playback that
        // is already running is not disturbed.
        if (!self || (task && task->isCancelled())) {
            co_return;
        }
    }
    const auto requestCurrent = [&isRequestCurrent] {
        return !isRequestCurrent || isRequestCurrent();
    };
    if (!requestCurrent() || !state->hasCurrentWord() || !mounted()) {
        co_return;
    }
    // A copy, because the word list can change while the source is being resolved; it is compared
    // with the current word afterwards.
    const WordData word = *state->currentWordData();
    // From here on every earlier request is stale and stops at its next check.
    const quint64 generation = ++m_generation;
    // Single play overrides auto-advance, so a one-off replay in list or listen-only mode does not
    // count as continuous playback.
    const bool continuous = autoAdvance && !singlePlay && continuousMode();
    if (continuous && mounted()) {
        m_inputs.applyPageChange([state] { state->modeState->playbackRequestActive = true; });
    }
    // A source that is already preloaded avoids the wait; resolving is the second choice.
    std::optional<QString> source =
        m_inputs.preloadedSourceFor ? m_inputs.preloadedSourceFor(word) : std::nullopt;
    if (!source && m_inputs.ensureWordAudioSource) {
        auto resolving = m_inputs.ensureWordAudioSource(word);
        source = co_await std::move(resolving);
        if (!self) {
            co_return;
        }
    }
    if (!mounted() || !requestCurrent() || m_generation != generation ||
        !isSameDictationWordSnapshot(state->currentWordData(), word)) {
        co_return;
    }
    // Without a source nothing is played, yet onCompleted still runs so that a caller that waits
    // for the end can go on.
    if (!source || source->isEmpty()) {
        if (continuous) {
            m_inputs.applyPageChange([state] { state->modeState->playbackRequestActive = false; });
        }
        if (onCompleted) {
            onCompleted();
        }
        co_return;
    }
    if (mounted()) {
        state->setIsPlaying(true);
    }
    state->audioState->audioRequestActive = true;
    DictationPlaybackRequest request{generation, state->currentIndex, word, *source, autoAdvance,
                                     singlePlay, initialSeekPosition};
    if (DictationAudioPreloader* loader = preloader()) {
        // A preload that is neither done nor under way is started again, so that later repetitions
        // may find a preloaded source.
        const DictationAudioLoadStatus status = loader->stateFor(word).status;
        if (status != DictationAudioLoadStatus::loaded &&
            status != DictationAudioLoadStatus::loading) {
            retryPreload(word);
        }
    }
    auto loop = executePlaybackLoop(std::move(request), std::move(onCompleted),
                                    std::move(onPlaybackStarted));
    co_await std::move(loop);
}

// Runs the repetitions of one request. With two repeats, a 3 second interval and auto-advance, the
// order is word, translation, 3 s, word, translation, 3 s, next word. An error from any step
// leaves the loop and is handled once, at the end.
QCoro::Task<> DictationPlaybackTimeline::executePlaybackLoop(
    DictationPlaybackRequest request, std::function<void()> onCompleted,
    std::function<void()> onPlaybackStarted) {
    QPointer<DictationPlaybackTimeline> self(this);
    DictationState* state = m_inputs.state;
    // The error is kept here because C++ does not allow co_await inside a catch block, and
    // handling it needs to wait.
    std::exception_ptr failure;
    try {
        // Counts below one are raised to one, so the word is played at least once. In listen-only
        // mode the two counts multiply: 2 audio repeats and 3 practice repeats give 6 rounds.
        int count = std::max(1, state->audioRepeatCount);
        if (request.singlePlay) {
            count = 1;
        } else if (listenOnly()) {
            count = std::max(1, state->audioRepeatCount) * std::max(1, state->practiceRepeatCount);
        }
        const milliseconds interval(qint64(std::max(0, state->audioRepeatIntervalSeconds)) * 1000);
        const bool advance = request.autoAdvance && !request.singlePlay;
        for (int i = 1; i <= count; ++i) {
            if (m_generation != request.generation) {
                break;
            }
            publishPortableListeningPhase(false, i, request.wordIndex);
            RepetitionOptions options;
            // Only the first round starts at the requested position and announces the start; the
            // following ones begin at zero.
            if (i == 1) {
                options.initialSeekPosition = request.initialSeekPosition;
                options.onPlaybackStarted = onPlaybackStarted;
            }
            auto repetition = playSingleRepetition(request, std::move(options));
            co_await std::move(repetition);
            if (!self || m_generation != request.generation) {
                co_return;
            }
            auto translation = playTranslationAfterWord(request);
            co_await std::move(translation);
            if (!self || m_generation != request.generation) {
                co_return;
            }
            // No interval follows the last round here; the advance path below adds its own, and a
            // request that does not advance ends at once.
            if (i < count) {
                publishPortableListeningPhase(true, i, request.wordIndex);
                auto pause = waitWhileActive(request.generation, interval);
                co_await std::move(pause);
                if (!self) {
                    co_return;
                }
            }
        }
        if (m_generation != request.generation) {
            co_return;
        }
        if (!advance) {
            finishPlaybackRequest(request, false);
            // Checked again because the page change just made may have led to another request or
            // word, whose caller must not get this completion.
            if (isPlaybackCurrent(request) && onCompleted) {
                onCompleted();
            }
            co_return;
        }
        publishPortableListeningPhase(true, count, request.wordIndex);
        auto pause = waitWhileActive(request.generation, interval);
        co_await std::move(pause);
        if (self && m_generation == request.generation) {
            finishPlaybackRequest(request, true);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure of a stale request is dropped, so it cannot clear the flags of the request that
    // replaced it.
    if (self && m_generation == request.generation) {
        auto handling = handlePlaybackFailure(std::move(request), failure, std::move(onCompleted));
        co_await std::move(handling);
    }
}

// Plays one clip to its end, for a word as well as for a translation. A local file that cannot be
// read for lack of permission is replaced once by its online source. Other errors reach the
// caller, except in listen-only mode, where the round just ends.
QCoro::Task<> DictationPlaybackTimeline::playSingleRepetition(DictationPlaybackRequest request,
                                                              RepetitionOptions options) {
    QPointer<DictationPlaybackTimeline> self(this);
    DictationState* state = m_inputs.state;
    QString source = request.source;
    // An explicit override wins, then the preloader's source, then the one from the request.
    // Asking the preloader in each round picks up a source that was replaced in an earlier one.
    if (options.audioSourceOverride) {
        source = *options.audioSourceOverride;
    } else if (DictationAudioPreloader* loader = preloader()) {
        if (const std::optional<QString> preloaded = loader->playableSourceFor(request.word)) {
            source = *preloaded;
        }
    }
    std::exception_ptr failure;
    try {
        AudioPlayer* main = player();
        if (!main) {
            throw AudioPlayerException(QStringLiteral("no audio player is available"));
        }
        main->pause();
        if (!isPlaybackCurrent(request)) {
            co_return;
        }
        auto loading = ensureAudioSourceLoaded(source, options.allowPermissionRecovery,
                                               options.recordPortableDuration, request.word,
                                               request.wordIndex);
        const std::optional<milliseconds> loaded = co_await std::move(loading);
        if (!self || !isPlaybackCurrent(request)) {
            co_return;
        }
        // When the load reports no length, the stored one is left as it is.
        if (loaded) {
            state->audioState->currentAudioDurationMs = loaded->count();
        }
        main = player();
        // Position and speed are set for each round, after the load, so a speed changed between
        // rounds applies from the next one.
        main->seek(options.initialSeekPosition.value_or(milliseconds(0)));
        main->setSpeed(state->playbackSpeed);
        auto playing = main->play();
        co_await std::move(playing);
        if (!self || !isPlaybackCurrent(request)) {
            co_return;
        }
        if (listenOnly()) {
            if (PortableListeningAudioService* media = portable()) {
                media->publishAudioSourceReady();
            }
        }
        if (options.onPlaybackStarted) {
            options.onPlaybackStarted();
        }
        auto waiting = waitForPlaybackCompletion(request, loaded);
        co_await std::move(waiting);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // An exception of this type has already been through the online reload in
    // ensureAudioSourceLoaded() if recovery was allowed, so a second reload is ruled out. What
    // remains are errors raised outside that load, for example while playing.
    bool permissionException = false;
    try {
        std::rethrow_exception(failure);
    } catch (const AudioLocalSourcePermissionException&) {
        permissionException = true;
    } catch (...) {
    }
    if (options.allowPermissionRecovery && !permissionException && isPlaybackCurrent(request) &&
        isAudioLocalSourcePermissionError(failure, source) &&
        m_inputs.reloadWordAudioSourceFromOnline) {
        auto reloading = m_inputs.reloadWordAudioSourceFromOnline(request.word);
        const std::optional<QString> reloaded = co_await std::move(reloading);
        if (!self) {
            co_return;
        }
        if (reloaded && !jsIsBlank(*reloaded)) {
            if (DictationAudioPreloader* loader = preloader()) {
                // Storing the new source makes the next rounds use it too; otherwise each would
                // fail and reload again.
                loader->replacePlayableSource(request.word, *reloaded);
            }
            // An error while stopping is ignored, since the retry loads another source into the
            // player anyway.
            try {
                auto stopping = player()->stop();
                co_await std::move(stopping);
            } catch (...) {
            }
            if (!self) {
                co_return;
            }
            // The retry keeps the other options, such as the start position. With recovery
            // switched off, the recursion is at most one level deep.
            RepetitionOptions retry = options;
            retry.audioSourceOverride = *reloaded;
            retry.allowPermissionRecovery = false;
            auto again = playSingleRepetition(request, std::move(retry));
            co_await std::move(again);
            co_return;
        }
    }
    // Returning normally instead of throwing lets the loop go on with its next round and, later,
    // the next word.
    if (listenOnly()) {
        keepPortableListeningAliveAfterSourceFailure(request);
        co_return;
    }
    std::rethrow_exception(failure);
}

// Loads a source into the player and returns its duration, or none when the source is blank, the
// length is unknown or the timeline is gone. A permission error leads to one try with the online
// source; other errors pass straight through.
QCoro::Task<std::optional<milliseconds>> DictationPlaybackTimeline::ensureAudioSourceLoaded(
    QString source, bool allowPermissionRecovery, bool recordPortableDuration, WordData word,
    int wordIndex) {
    QPointer<DictationPlaybackTimeline> self(this);
    if (jsIsBlank(source)) {
        co_return std::nullopt;
    }
    // Where no player can be made (no media plug-in in the process) nothing plays.
    if (!player()) {
        throw AudioPlayerException(QStringLiteral("no audio player is available"));
    }
    const auto report = [this, recordPortableDuration, wordIndex](
                            std::optional<milliseconds> duration) {
        // Translation clips switch recording off, because their length would otherwise be stored
        // as that of the word at this index.
        if (listenOnly() && recordPortableDuration) {
            if (PortableListeningAudioService* media = portable()) {
                media->recordWordDuration(
                    wordIndex, duration ? std::optional<qint64>(duration->count()) : std::nullopt);
            }
        }
    };
    // Kept for two reasons: the reload has to wait outside the catch block, and this first error
    // is the one reported if no online source is found.
    std::exception_ptr first;
    try {
        player()->pause();
        auto loading = m_inputs.loadPlayer(player(), source);
        const ReliableAudioLoadResult result = co_await std::move(loading);
        if (!self) {
            co_return std::nullopt;
        }
        report(result.duration);
        co_return result.duration;
    } catch (const AudioLocalSourcePermissionException&) {
        if (!allowPermissionRecovery) {
            throw;
        }
        first = std::current_exception();
    }
    // The load may have failed after the page, and this timeline with it, was closed.
    if (!self) {
        co_return std::nullopt;
    }
    if (!m_inputs.reloadWordAudioSourceFromOnline) {
        std::rethrow_exception(first);
    }
    auto reloading = m_inputs.reloadWordAudioSourceFromOnline(word);
    const std::optional<QString> reloaded = co_await std::move(reloading);
    if (!self) {
        co_return std::nullopt;
    }
    if (!reloaded || jsIsBlank(*reloaded)) {
        std::rethrow_exception(first);
    }
    player()->pause();
    auto loading = m_inputs.loadPlayer(player(), *reloaded);
    const ReliableAudioLoadResult result = co_await std::move(loading);
    if (!self) {
        co_return std::nullopt;
    }
    // The preloader gets the new source only after it has loaded, so one that fails to load is not
    // stored.
    if (DictationAudioPreloader* loader = preloader()) {
        loader->replacePlayableSource(word, *reloaded);
    }
    report(result.duration);
    co_return result.duration;
}

// Suspends until the clip is over. The latch is opened by a finished or idle player, a stale
// request, a player error, the time limit, or cancel() and dispose().
QCoro::Task<> DictationPlaybackTimeline::waitForPlaybackCompletion(
    DictationPlaybackRequest request, std::optional<milliseconds> loaded) {
    QPointer<DictationPlaybackTimeline> self(this);
    CompletionLatch done;
    // Kept as a member so that cancel() and dispose() can end the wait at once instead of leaving
    // it to the player or the timer.
    m_pendingWaiter = done;
    auto error = std::make_shared<std::optional<QString>>();
    const double speed = m_inputs.state->playbackSpeed;
    // The time limit ends the wait even if the player never reports completion.
    std::shared_ptr<Timer> limit = m_inputs.timers();
    // This load's duration, or the player's once it reports one: a length stored for an earlier
    // load must not cut this clip short.
    auto known = std::make_shared<std::optional<milliseconds>>(loaded);
    limit->start(static_cast<int>(completionLimit(*known, speed).count()), false,
                 [done]() mutable { done.open(); });
    // Serves as the context of the listeners; the error connection is removed when this local
    // object is destroyed at the end of the wait.
    QObject context;
    AudioPlayer* main = player();
    main->subscribe(&context, [this, done, request, known, loaded, limit,
                               speed](const AudioPlayerState& state) mutable {
        if (!isPlaybackCurrent(request) ||
            state.processingState == AudioProcessingState::completed ||
            state.processingState == AudioProcessingState::idle) {
            done.open();
            return;
        }
        // Runs only if the load gave no length. If the player then reports 4000 ms at speed 2.0,
        // the limit restarts at 2000 ms plus slack. The same length reported again is ignored, or
        // each report would push the limit further back.
        if (!loaded && state.duration && state.duration != *known) {
            *known = state.duration;
            limit->start(static_cast<int>(completionLimit(*known, speed).count()), false,
                         [done]() mutable { done.open(); });
        }
    });
    // The message is stored and thrown after the wait, in the coroutine, where the caller can
    // catch it; an exception must not leave a Qt slot.
    QObject::connect(main, &AudioPlayer::errorOccurred, &context,
                     [this, done, error, request](const QString& message) mutable {
                         *error = message;
                         if (listenOnly()) {
                             keepPortableListeningAliveAfterSourceFailure(request);
                         }
                         done.open();
                     });
    auto waiting = done.wait();
    co_await std::move(waiting);
    limit->stop();
    if (!self) {
        co_return;
    }
    // A latch that is still closed belongs to a newer wait and has to stay, or cancel() could no
    // longer reach it.
    if (m_pendingWaiter && m_pendingWaiter->isOpen()) {
        m_pendingWaiter.reset();
    }
    // In listen-only mode the interruption has already been published, so the round counts as
    // finished.
    if (*error && !listenOnly()) {
        throw AudioPlayerException(**error);
    }
}

// Compares only what would be spoken, in order, so changes to other parts of the word do not
// matter here.
bool DictationPlaybackTimeline::sameTranslationContent(const WordData& current,
                                                       const WordData& word) const {
    const QList<WordTranslation> a = translationItemsForSpeech(current);
    const QList<WordTranslation> b = translationItemsForSpeech(word);
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].languageCode != b[i].languageCode) {
            return false;
        }
    }
    return true;
}

// Reads the word's translations aloud after a round. It is optional: a clip that fails is tried
// once from its cloud source and then skipped, without ending the word's playback.
QCoro::Task<> DictationPlaybackTimeline::playTranslationAfterWord(DictationPlaybackRequest request) {
    QPointer<DictationPlaybackTimeline> self(this);
    DictationState* state = m_inputs.state;
    const auto enabled = [this] {
        return m_inputs.translationAudioEnabled && m_inputs.translationAudioEnabled();
    };
    if (!enabled() || translationItemsForSpeech(request.word).isEmpty() ||
        !isPlaybackCurrent(request) || !state->currentWordData() ||
        !sameTranslationContent(*state->currentWordData(), request.word)) {
        co_return;
    }
    // The setting is held between 1 and 100 seconds: 0 waits 1 second, 250 waits 100.
    const int delaySeconds = std::clamp(state->readTranslationAudioDelaySeconds, 1, 100);
    auto delay = waitWhileActive(request.generation, milliseconds(qint64(delaySeconds) * 1000));
    co_await std::move(delay);
    // The switch is read again after each wait, because the learner can turn translations off
    // meanwhile.
    if (!self || !isPlaybackCurrent(request) || !enabled()) {
        co_return;
    }
    if (m_inputs.ensureTranslationAudioReady) {
        auto ready = m_inputs.ensureTranslationAudioReady(request.word);
        co_await std::move(ready);
        if (!self || !isPlaybackCurrent(request) || !enabled()) {
            co_return;
        }
    }
    const QList<TranslationAudioPlaybackSource> sources =
        m_inputs.translationSources ? m_inputs.translationSources(request.word)
                                    : QList<TranslationAudioPlaybackSource>();
    if (sources.isEmpty()) {
        co_return;
    }
    // Each translation clip writes its own length to the same field, so the word's length is saved
    // here and put back at the end.
    const std::optional<qint64> remembered = state->audioState->currentAudioDurationMs;
    const auto stillOn = [&] {
        return mounted() && state->currentIndex == request.wordIndex &&
               m_generation == request.generation && enabled();
    };
    for (const TranslationAudioPlaybackSource& item : sources) {
        if (!self || !stillOn()) {
            break;
        }
        const QString source = jsTrim(item.source);
        if (source.isEmpty()) {
            continue;
        }
        RepetitionOptions options;
        options.audioSourceOverride = source;
        options.allowPermissionRecovery = false;
        options.recordPortableDuration = false;
        bool failed = false;
        try {
            auto playing = playSingleRepetition(request, options);
            co_await std::move(playing);
        } catch (...) {
            failed = true;
        }
        if (!self) {
            co_return;
        }
        if (!failed) {
            continue;
        }
        const std::optional<QString> cloud =
            m_inputs.translationCloudSource ? m_inputs.translationCloudSource(request.word,
                                                                              item.language)
                                            : std::nullopt;
        // The cloud source is worth a try only if it is not blank and differs from the source that
        // has just failed.
        const bool retry = mounted() && state->currentIndex == request.wordIndex &&
                           m_generation == request.generation && cloud &&
                           !jsTrim(*cloud).isEmpty() && jsTrim(*cloud) != source;
        if (!retry) {
            auto stopping = stopOptionalTranslationAudio();
            co_await std::move(stopping);
            if (!self) {
                co_return;
            }
            continue;
        }
        // The player is stopped before the second attempt, so the failed clip does not linger in
        // it.
        auto stopping = stopOptionalTranslationAudio();
        co_await std::move(stopping);
        if (!self) {
            co_return;
        }
        options.audioSourceOverride = jsTrim(*cloud);
        bool cloudFailed = false;
        try {
            auto playing = playSingleRepetition(request, options);
            co_await std::move(playing);
        } catch (...) {
            cloudFailed = true;
        }
        if (!self) {
            co_return;
        }
        if (cloudFailed) {
            auto quiet = stopOptionalTranslationAudio();
            co_await std::move(quiet);
            if (!self) {
                co_return;
            }
        }
    }
    // Restored only while the request is current; otherwise it would overwrite the length that
    // belongs to a newer one.
    if (self && isPlaybackCurrent(request)) {
        state->audioState->currentAudioDurationMs = remembered;
    }
}

QCoro::Task<> DictationPlaybackTimeline::stopOptionalTranslationAudio() {
    if (!player()) {
        co_return;
    }
    try {
        auto stopping = player()->stop();
        co_await std::move(stopping);
    } catch (...) {
    }
}

// Sleeps in short steps so that a cancelled request ends within one step instead of after the
// whole interval. The last step is cut to what remains, and a duration of zero returns at once.
QCoro::Task<> DictationPlaybackTimeline::waitWhileActive(quint64 generation,
                                                         milliseconds duration) {
    QPointer<DictationPlaybackTimeline> self(this);
    milliseconds remaining = duration;
    while (remaining.count() > 0 && self && m_generation == generation) {
        const milliseconds step = std::min(kWaitStep, remaining);
        auto sleeping = delayFor(step, m_inputs.timers);
        co_await std::move(sleeping);
        remaining -= step;
    }
}

void DictationPlaybackTimeline::finishPlaybackRequest(const DictationPlaybackRequest& request,
                                                      bool advance) {
    DictationState* state = m_inputs.state;
    // When advancing, the playing flags stay set, so the page does not flicker to stopped between
    // two words. During a review there is no advance, and the flags are cleared below.
    if (advance && isPlaybackCurrent(request) && !state->reviewState.reviewActive) {
        Q_EMIT autoAdvanceRequested(request.wordIndex);
        return;
    }
    if (isPlaybackCurrent(request)) {
        m_inputs.applyPageChange([state] {
            state->modeState->playbackRequestActive = false;
            state->setIsPlaying(false);
            state->audioState->audioRequestActive = false;
        });
    }
}

// Clears the flags first, then reports the error and completes the caller, so both callbacks see
// playback as stopped. The preload is retried even for a stale request, since the word may be
// played again.
QCoro::Task<> DictationPlaybackTimeline::handlePlaybackFailure(DictationPlaybackRequest request,
                                                               std::exception_ptr error,
                                                               std::function<void()> onCompleted) {
    QPointer<DictationPlaybackTimeline> self(this);
    DictationState* state = m_inputs.state;
    retryPreload(request.word);
    if (!isPlaybackCurrent(request)) {
        co_return;
    }
    m_inputs.applyPageChange([state] {
        state->modeState->playbackRequestActive = false;
        state->setIsPlaying(false);
        state->audioState->audioRequestActive = false;
    });
    if (m_inputs.reportPlaybackError) {
        m_inputs.reportPlaybackError(dictationAudioPlaybackFailureMessage(error, request.word.word),
                                     kFailureVisible);
    }
    if (onCompleted) {
        onCompleted();
    }
    // One unplayable word does not halt a list: after a short pause the next is requested, unless
    // the learner has moved on or a review has begun by then.
    if (request.autoAdvance && continuousMode() && !state->reviewState.reviewActive) {
        auto pause = delayFor(kAdvanceAfterFailure, m_inputs.timers);
        co_await std::move(pause);
        if (self && isPlaybackCurrent(request) && !state->reviewState.reviewActive) {
            Q_EMIT autoAdvanceRequested(request.wordIndex);
        }
    }
}

void DictationPlaybackTimeline::publishPortableListeningPhase(bool inInterval, int repetition,
                                                              int wordIndex) {
    if (!listenOnly()) {
        return;
    }
    if (PortableListeningAudioService* media = portable()) {
        media->publishPlaybackPhase(inInterval, repetition, wordIndex);
    }
}

// A stale request must not mark the playback that replaced it as interrupted.
void DictationPlaybackTimeline::keepPortableListeningAliveAfterSourceFailure(
    const DictationPlaybackRequest& request) {
    if (!isPlaybackCurrent(request)) {
        return;
    }
    if (PortableListeningAudioService* media = portable()) {
        media->publishAudioSourceInterrupted();
    }
}

// Stops the running request without waiting for it. The generation is raised before the latch is
// opened, because opening may resume the waiting coroutine, which must then find itself stale.
void DictationPlaybackTimeline::cancel(bool notify) {
    ++m_generation;
    if (m_pendingWaiter) {
        // The member is cleared before the copy is opened, so code resumed by it finds no pending
        // wait left over.
        CompletionLatch waiter = *m_pendingWaiter;
        m_pendingWaiter.reset();
        waiter.open();
    }
    DictationState* state = m_inputs.state;
    // Read before the flag is cleared, as it decides whether the page needs telling.
    const bool wasContinuous = state->modeState->playbackRequestActive;
    state->modeState->playbackRequestActive = false;
    state->setIsPlaying(false);
    state->audioState->audioRequestActive = false;
    if (notify && wasContinuous && mounted()) {
        // The change is empty because the state has been set above; the call only passes on that
        // something changed.
        m_inputs.applyPageChange([] {});
    }
}

// Ends all work for good: mounted() is false from now on, so no request counts as current again.
// Unlike cancel(), it leaves the page's playing flags untouched.
void DictationPlaybackTimeline::dispose() {
    m_disposed = true;
    ++m_generation;
    if (m_pendingWaiter) {
        CompletionLatch waiter = *m_pendingWaiter;
        m_pendingWaiter.reset();
        waiter.open();
    }
}

}  // namespace corvanta
