/*
 * Readies two audio players with a silent clip, then plays it muted on a pointer press so that
 * audio counts as unlocked. Initialization runs once and loads the clip into the word player and
 * then the unlock player; a press caught by the application-wide filter starts one shared unlock
 * attempt that later presses join. Only the word player's result sets the session's unlocked flag,
 * which also removes the filter. Most steps are coroutines on the UI thread, so service and
 * players are held by QPointer and tested again after a wait.
 */
#include "web_audio_unlock_service.h"

#include "audio_player.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/storage/app_directories.h"
#include "services/utils/background_task.h"
#include "services/utils/detached_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvanta {

namespace {

// Qt delivers the second press of a double click as MouseButtonDblClick, so it is listed beside
// the plain press. Releases, moves and keys do not count.
bool isPointerDown(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

}  // namespace

// inputs.state and its audioState must be set, as they are read here at once. m_audio is
// initialized from m_inputs, not from the moved-from parameter, which relies on m_inputs being
// declared first.
WebAudioUnlockService::WebAudioUnlockService(WebAudioUnlockServiceInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_audio(m_inputs.state->audioState) {
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
}

WebAudioUnlockService::~WebAudioUnlockService() {
    // The state may be gone already; the filter is removed all the same.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Harmless when the filter was never installed or has already been removed.
        app->removeEventFilter(this);
    }
}

namespace {

// The copy is made off the UI thread: its flush to disk waited tens of milliseconds on a busy
// disk, in the turn that also makes the first player.
QUrl silentClipFileWork(QString folder) {
    // An existing file is used as it is, so the copy is made only when the cache lacks it.
    const QString path = QDir(folder).filePath(QStringLiteral("dictation_audio/silent_1000.mp3"));
    if (!QFileInfo::exists(path)) {
        QFile asset(QStringLiteral(":/") +
                    QLatin1String(WebAudioUnlockService::kSilentClipAsset));
        if (!asset.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(path).absolutePath())) {
            return {};
        }
        // QSaveFile writes to a temporary file and renames it on commit. A copy that breaks off
        // therefore leaves nothing under the final name that the exists test above would accept
        // next time.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(asset.readAll()) < 0 ||
            !file.commit()) {
            return {};
        }
    }
    return QUrl::fromLocalFile(path);
}

}  // namespace

// An empty URL stands for every failure: no cache folder, an unreadable asset or a failed write.
// loadSilentClip turns it into an exception.
QCoro::Task<QUrl> WebAudioUnlockService::cachedSilentClip() {
    const QString folder = AppDirectories::cache();
    if (folder.isEmpty()) {
        co_return QUrl();
    }
    auto copying = runBackgroundTask(&silentClipFileWork, folder);
    co_return co_await std::move(copying);
}

bool WebAudioUnlockService::isUnlocked() const {
    return m_inputs.state->audioState->audioUnlocked;
}

bool WebAudioUnlockService::gestureListenerInstalled() const {
    return m_inputs.state->audioState->gestureListenerInstalled;
}

// Does nothing for a player that is gone, but throws when there is no clip. The injected clip
// comes without a wait; only the cached one suspends, so only that branch tests service and player
// again.
QCoro::Task<> WebAudioUnlockService::loadSilentClip(QPointer<AudioPlayer> player) {
    if (!player) {
        co_return;
    }
    QUrl clip;
    if (m_inputs.silentClip) {
        clip = m_inputs.silentClip();
    } else {
        QPointer self(this);
        clip = co_await cachedSilentClip();
        if (!self || !player) {
            co_return;
        }
    }
    if (clip.isEmpty()) {
        throw AudioPlayerException(QStringLiteral("the silent clip is missing"));
    }
    auto loading = player->setUriSource(clip);
    co_await std::move(loading);
}

bool WebAudioUnlockService::initializeAudioControls() {
    // The stored task doubles as the "already started" mark and is not reset after a failure. A
    // player left without a clip gets another try in activateSingleAudioControl.
    if (m_initialization.isValid()) {
        return false;
    }
    DictationAudioState* audio = m_inputs.state->audioState;
    // Captures nothing and takes its pointers as parameters, because a coroutine copies parameters
    // into its own frame while captures stay in the lambda object.
    auto prepare = [](QPointer<WebAudioUnlockService> self,
                      QPointer<AudioPlayer> player) -> QCoro::Task<> {
        if (!self || !player || player->hasSources()) {
            co_return;
        }
        try {
            auto preparing = player->prepare();
            co_await std::move(preparing);
            // Sources are tested again after the wait: a real recording may have been set on the
            // player meanwhile, and the silent clip must not replace it.
            if (!self || !player || player->hasSources()) {
                co_return;
            }
            auto loading = self->loadSilentClip(player);
            co_await std::move(loading);
            if (player) {
                player->pause();
            }
        } catch (...) {
        }
    };
    // Both players are waited for; one failing does not cut the other short. A player's first
    // clip makes its media pipeline and has GStreamer probe the audio sinks on this thread, so
    // the players get theirs one after the other, from the turn after the session's start
    // (which runs while the page is being made), each in a turn of its own.
    m_initialization = SharedTask<bool>::start(
        [](QPointer<WebAudioUnlockService> self, QPointer<AudioPlayer> first,
           QPointer<AudioPlayer> second, decltype(prepare) prepare) -> QCoro::Task<bool> {
            auto nextTurn = yieldToUiIdle();
            co_await std::move(nextTurn);
            auto preparingFirst = prepare(self, first);
            co_await std::move(preparingFirst);
            auto preparingSecond = prepare(self, second);
            co_await std::move(preparingSecond);
            co_return true;
        }(this, audio->wordPlayer, audio->unlockPlayer, prepare));
    return true;
}

// Returns at once when initialization was never started, and never throws: completion says nothing
// about whether the clips were loaded.
QCoro::Task<> WebAudioUnlockService::whenAudioControlsInitialized() const {
    if (!m_initialization.isValid()) {
        co_return;
    }
    // The local copy keeps the shared task alive should the service be destroyed during the wait;
    // no member is touched afterwards.
    const SharedTask<bool> initialization = m_initialization;
    try {
        auto waiting = initialization.result();
        co_await std::move(waiting);
    } catch (...) {
    }
}

void WebAudioUnlockService::installAudioGestureListener() {
    DictationAudioState* audio = m_inputs.state->audioState;
    // Once unlocked, the filter is not installed again, so a later call in the same session has no
    // effect.
    if (audio->gestureListenerInstalled || audio->audioUnlocked || !QCoreApplication::instance()) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    audio->gestureListenerInstalled = true;
}

void WebAudioUnlockService::removeAudioGestureListener() {
    DictationAudioState* audio = m_inputs.state->audioState;
    if (!audio->gestureListenerInstalled) {
        return;
    }
    audio->gestureListenerInstalled = false;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool WebAudioUnlockService::eventFilter(QObject* watched, QEvent* event) {
    // Only the press itself; the event always goes on to its target.
    if (isPointerDown(event) && m_audio && !isUnlocked()) {
        startDetached(activateAudioControlsFromGesture());
    }
    return QObject::eventFilter(watched, event);
}

// Concurrent calls share one attempt: the first starts it, the others wait for the same task. A
// failed attempt is cleared at the end, so the next press can try again.
QCoro::Task<> WebAudioUnlockService::activateAudioControlsFromGesture() {
    if (isUnlocked()) {
        co_return;
    }
    if (!m_unlockInFlight.isValid()) {
        m_unlockInFlight = SharedTask<bool>::start(activateAudioControls());
    }
    const SharedTask<bool> unlock = m_unlockInFlight;
    QPointer<WebAudioUnlockService> self(this);
    try {
        auto waiting = unlock.result();
        co_await std::move(waiting);
    } catch (...) {
    }
    // Several callers may wake from the same attempt. The first clears it; the comparison keeps a
    // later one from clearing a newer attempt started in between.
    if (self && m_unlockInFlight.isSameAs(unlock)) {
        m_unlockInFlight = {};
        m_inputs.state->audioState->audioUnlockInFlight = false;
    }
}

// Only waits, without starting an attempt or reporting its result; isUnlocked tells the outcome.
QCoro::Task<> WebAudioUnlockService::waitForActivationIfPending() {
    if (!m_unlockInFlight.isValid()) {
        co_return;
    }
    const SharedTask<bool> unlock = m_unlockInFlight;
    try {
        auto waiting = unlock.result();
        co_await std::move(waiting);
    } catch (...) {
    }
}

void WebAudioUnlockService::markActivatedAfterPlayback() {
    m_inputs.state->audioState->audioUnlocked = true;
    removeAudioGestureListener();
}

// Returns whether the word player could be unlocked. The unlock player is handled apart, so its
// failure or slowness does not change the result.
QCoro::Task<bool> WebAudioUnlockService::activateAudioControls() {
    QPointer<WebAudioUnlockService> self(this);
    DictationAudioState* audio = m_inputs.state->audioState;
    audio->audioUnlockInFlight = true;
    initializeAudioControls();
    QPointer<AudioPlayer> main(audio->wordPlayer);
    QPointer<AudioPlayer> second(audio->unlockPlayer);
    // The second player unlocks in the background once the clips are in; its result is not
    // waited for.
    startDetached([](QPointer<WebAudioUnlockService> self,
                     QPointer<AudioPlayer> second) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        auto initializing = self->whenAudioControlsInitialized();
        co_await std::move(initializing);
        if (self && second) {
            auto unlocking = self->activateSingleAudioControl(second);
            co_await std::move(unlocking);
        }
    }(this, second));
    bool unlocked = false;
    // A word player that already has a source needs no silent clip, so it skips the wait for
    // initialization and is unlocked straight away.
    if (main && !main->hasSources()) {
        auto initializing = whenAudioControlsInitialized();
        co_await std::move(initializing);
        if (!self) {
            co_return false;
        }
    }
    auto unlocking = activateSingleAudioControl(main);
    unlocked = co_await std::move(unlocking);
    if (!self) {
        co_return false;
    }
    if (unlocked) {
        audio->audioUnlocked = true;
        removeAudioGestureListener();
    }
    co_return unlocked;
}

// Turns every exception, including a missing clip, into false.
QCoro::Task<bool> WebAudioUnlockService::activateSingleAudioControl(QPointer<AudioPlayer> player) {
    QPointer<WebAudioUnlockService> self(this);
    try {
        if (!player) {
            co_return false;
        }
        if (!player->hasSources()) {
            auto loading = loadSilentClip(player);
            co_await std::move(loading);
            if (!self || !player) {
                co_return false;
            }
        }
        // A player already at work proves that audio runs. Returning here leaves that playback
        // neither muted nor paused.
        if (player->playing()) {
            co_return true;
        }
        player->setVolume(0);
        // Shared ownership, because the play coroutine may outlive this one and still write the
        // flag.
        auto failed = std::make_shared<bool>(false);
        // Not waited for: a Qt player's play lasts until it is paused below.
        QCoro::Task<> playing = [](QPointer<AudioPlayer> player,
                                   std::shared_ptr<bool> failed) -> QCoro::Task<> {
            try {
                if (player) {
                    auto started = player->play();
                    co_await std::move(started);
                }
            } catch (...) {
                *failed = true;
            }
        }(player, failed);
        Q_UNUSED(playing);
        // The play gets kUnlockPlay, 200 ms, to fail. An error reported later than that is not
        // counted.
        auto waiting = delayFor(kUnlockPlay, m_inputs.timers);
        co_await std::move(waiting);
        if (!self || !player) {
            co_return false;
        }
        // Paused and rewound before the volume returns to 1, so the clip stays muted for as long
        // as it plays and the player is left at its start.
        player->pause();
        player->seek(std::chrono::milliseconds(0));
        player->setVolume(1);
        co_return !*failed;
    } catch (...) {
        co_return false;
    }
}

}  // namespace corvanta
