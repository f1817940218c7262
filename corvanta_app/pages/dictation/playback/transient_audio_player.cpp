/*
 * Plays one word, token or given source on a player of its own, apart from the main playback. A
 * play finds a source, silences the main playback, loads, seeks, plays and then waits for the end,
 * and a stop can arrive while it is suspended. Play and stop meet through the generation, the
 * playing flag and the current player: a play takes a new generation at its start and must still
 * hold it before it goes on or clears the shared state. Destruction is watched apart from this,
 * through a QPointer tested after each suspension before members are used again.
 */
#include "transient_audio_player.h"

#include "audio_player.h"
#include "dictation_playback_rules.h"
#include "l10n/uii18n.h"
#include "pages/dictation/focus/focus_view_state.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/audio/audio_playback_completion.h"
#include "services/utils/text_semantics.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::milliseconds;

namespace {

DictationAudioPreloader* preloaderOf(const DictationState* state) {
    return qobject_cast<DictationAudioPreloader*>(state->audioState->dictationAudioPreloader.get());
}

// Disposed from the event loop: the player may be inside one of its own signals.
std::shared_ptr<AudioPlayer> ownedPlayer(std::unique_ptr<AudioPlayer> player) {
    // The deleter runs when the last holder lets go, either m_currentPlayer or the running play's
    // local copy. A null input gives a shared pointer that tests false, which playAudio relies on
    // to detect that no player was created.
    return std::shared_ptr<AudioPlayer>(player.release(), [](AudioPlayer* p) {
        if (p) {
            p->deleteLater();
        }
    });
}

}  // namespace

TransientAudioPlayer::TransientAudioPlayer(TransientAudioPlayerInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
    if (!m_inputs.loadPlayer) {
        m_inputs.loadPlayer = [](AudioPlayer* player, QString source) {
            return ReliableAudioService::shared().loadPlayer(player, std::move(source));
        };
    }
    if (!m_inputs.createPlayer) {
        m_inputs.createPlayer = [] { return createAudioPlayer(); };
    }
}

TransientAudioPlayer::~TransientAudioPlayer() {
    stopAudio();
}

bool TransientAudioPlayer::mounted() const {
    return m_inputs.mounted && m_inputs.mounted();
}

// The generation tells plays apart, the flag tells whether one is active. If a play holds
// generation 1, a stop moves the counter to 2 and the next play takes 3, so the first one,
// resuming late, fails here even though m_playing is true again.
bool TransientAudioPlayer::isCurrent(quint64 generation) const {
    return m_playing && m_generation == generation;
}

// Taken by value so that the caller's share ends with this call. The stop is started but not
// awaited, so a slow player does not hold up the caller.
void TransientAudioPlayer::dispose(std::shared_ptr<AudioPlayer> player) {
    if (!player) {
        return;
    }
    // Best effort: a player that fails to stop is disposed all the same.
    try {
        auto stopping = player->stop();
        Q_UNUSED(stopping);
    } catch (...) {
    }
}

QCoro::Task<> TransientAudioPlayer::playAudio(TransientAudioRequest request) {
    QPointer<TransientAudioPlayer> self(this);
    DictationState* state = m_inputs.state;
    // The flag is set before the source is looked up, so a second request is turned away during
    // resolving and loading too, not just while sound is heard.
    if (m_playing) {
        if (mounted() && m_inputs.showInfo) {
            m_inputs.showInfo(UiI18n::tr(QStringLiteral("common.please.wait.audioFinish")));
        }
        co_return;
    }
    const quint64 generation = ++m_generation;
    m_playing = true;
    std::optional<WordData> word = request.word;
    // The requested word wins, then the input target, then the current word. It may stay empty
    // when the request brings its own source.
    if (!word) {
        word = state->inputTargetWordData();
    }
    if (!word) {
        word = state->currentWordData();
    }
    std::shared_ptr<AudioPlayer> player;
    std::exception_ptr failure;
    try {
        std::optional<QString> source = request.audioSrc;
        if (!source && word) {
            if (DictationAudioPreloader* loader = preloaderOf(state)) {
                source = loader->playableSourceFor(*word);
            }
        }
        // Reached only when neither the request nor the preloader has a source, as resolving may
        // suspend.
        if (!source && word && m_inputs.ensureWordAudioSource) {
            auto resolving = m_inputs.ensureWordAudioSource(*word);
            source = co_await std::move(resolving);
            if (!self) {
                co_return;
            }
        }
        // A stop during resolving ends the play here, before the main playback is disturbed.
        if (isCurrent(generation) && source && !jsIsBlank(*source)) {
            if (m_inputs.stopMainPlayback) {
                m_inputs.stopMainPlayback();
            }
            if (AudioPlayer* main = state->audioState->wordPlayer) {
                main->pause();
            }
            player = ownedPlayer(m_inputs.createPlayer());
            if (!player) {
                throw AudioPlayerException(QStringLiteral("no audio player"));
            }
            m_currentPlayer = player;
            std::optional<milliseconds> loadedDuration;
            // Keeps the refusal for use after the handler, because C++ does not allow co_await
            // inside a catch block. Without a word there is nothing to fetch again, so the
            // exception goes straight to the outer handler.
            std::exception_ptr refused;
            try {
                auto loading = m_inputs.loadPlayer(player.get(), *source);
                loadedDuration = (co_await std::move(loading)).duration;
            } catch (const AudioLocalSourcePermissionException&) {
                if (!word) {
                    throw;
                }
                refused = std::current_exception();
            }
            if (!self) {
                co_return;
            }
            if (refused) {
                std::optional<QString> reloaded;
                if (m_inputs.reloadWordAudioSourceFromOnline) {
                    auto reloading = m_inputs.reloadWordAudioSourceFromOnline(*word);
                    reloaded = co_await std::move(reloading);
                    if (!self) {
                        co_return;
                    }
                }
                if (!reloaded || jsIsBlank(*reloaded)) {
                    // With no usable replacement, the failure reported is the original refusal.
                    std::rethrow_exception(refused);
                }
                auto loading = m_inputs.loadPlayer(player.get(), *reloaded);
                loadedDuration = (co_await std::move(loading)).duration;
                if (!self) {
                    co_return;
                }
                // Done only after the new source has loaded, so a replacement that fails to load
                // never displaces the preloader's entry.
                if (DictationAudioPreloader* loader = preloaderOf(state)) {
                    loader->replacePlayableSource(*word, *reloaded);
                }
            }
            // Loading may have outlasted a stop, which also clears m_currentPlayer; nothing is
            // sought or played then.
            if (isCurrent(generation) && m_currentPlayer == player) {
                const std::optional<milliseconds> duration =
                    loadedDuration ? loadedDuration : player->duration();
                milliseconds start(0);
                // A token's place is derived from the audio's length, so with an unknown duration
                // the play starts at zero.
                if (request.token && duration) {
                    start = std::chrono::duration_cast<milliseconds>(
                        LongSentenceDictationLayout::audioStartForToken(*duration, *request.token));
                }
                if (start.count() > 0) {
                    player->seek(start);
                }
                m_lastStart = StartPoint{start, duration};
                // Checked again after the seek, so a stop made in the meantime keeps the player
                // silent.
                if (isCurrent(generation)) {
                    player->setSpeed(state->playbackSpeed);
                    const milliseconds limit =
                        playbackCompletionLimit(duration, start, state->playbackSpeed);
                    // Awaited beside the play: a Qt player's play lasts until it stops.
                    auto waiting = waitForCompletion(player.get(), generation, limit);
                    auto playing = player->play();
                    co_await std::move(playing);
                    if (!self) {
                        co_return;
                    }
                    if (m_inputs.markUnlocked) {
                        m_inputs.markUnlocked();
                    }
                    co_await std::move(waiting);
                    if (!self) {
                        co_return;
                    }
                }
            }
        } else if (isCurrent(generation) && word && mounted() && m_inputs.reportError) {
            m_inputs.reportError(UiI18n::tr(QStringLiteral("current.word.playable.audio")),
                                 kFailureVisible);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // A stopped play fails quietly: its generation is out of date, so an error that follows the
    // stop is not shown.
    if (failure && isCurrent(generation) && m_inputs.reportError) {
        m_inputs.reportError(
            dictationAudioPlaybackFailureMessage(failure, word ? word->word : QString()),
            kFailureVisible);
    }
    // After a stop the shared state may already belong to a newer play, so only the holder of the
    // current generation clears it. The local player is disposed either way.
    if (m_generation == generation && m_currentPlayer == player) {
        m_currentPlayer.reset();
        m_playing = false;
    }
    dispose(std::move(player));
}

QCoro::Task<> TransientAudioPlayer::waitForCompletion(AudioPlayer* player, quint64 generation,
                                                      milliseconds limit) {
    QPointer<TransientAudioPlayer> self(this);
    PlaybackEndWait wait;
    wait.limit = limit;
    wait.timers = m_inputs.timers;
    // Captures the QPointer rather than this, so the check answers false once the object is gone.
    wait.stillWanted = [self, generation] { return self && self->isCurrent(generation); };
    // A stop of this play ends the wait at once, whatever the player reports.
    QObject context;
    // The context object lives in this coroutine's frame, so the connection ends with the wait.
    // The cancel handle is copied here because wait is moved away just below.
    QObject::connect(this, &TransientAudioPlayer::stopped, &context,
                     [cancel = wait.cancel]() mutable { cancel.open(); });
    auto waiting = awaitPlaybackEnd(player, std::move(wait));
    co_await std::move(waiting);
}

// State changes before the signal: whoever wakes on stopped() finds the play no longer current,
// and a slot that calls back in finds no player to dispose twice. Calling it while idle is
// harmless, though it still advances the generation.
void TransientAudioPlayer::stopAudio() {
    ++m_generation;
    m_playing = false;
    std::shared_ptr<AudioPlayer> player = std::move(m_currentPlayer);
    m_currentPlayer.reset();
    Q_EMIT stopped();
    dispose(std::move(player));
}

}  // namespace corvanta
