/*
 * Drives a lazily made QMediaPlayer and turns its signals into state changes and awaitable
 * results. Loading and playing each register a condition on the media player and suspend on its
 * latch. Every relevant signal ends in changed(), which publishes the state, tests the waiting
 * conditions again and opens the latches of those that hold. Coroutines resume later from the
 * event loop, when this object may be gone, so they check a QPointer before touching a member.
 */
#include "qt_audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace corvanta {

QtAudioPlayer::QtAudioPlayer(QObject* parent) : AudioPlayer(parent) {
    // Records the idle state as already published, so a first signal that leaves the state idle is
    // filtered out. The base constructor could not do this, since state() is pure virtual there.
    publishState();
}

void QtAudioPlayer::makePlayer() {
    if (m_player) {
        return;
    }
    m_player = new QMediaPlayer(this);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this] { changed(); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] { changed(); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this] { changed(); });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error == QMediaPlayer::NoError) {
                    return;
                }
                m_error = text.isEmpty() ? QStringLiteral("media error %1").arg(int(error)) : text;
                // Waiting calls compare this count with the one they started from, so it has to
                // rise before changed() tests their conditions. With an empty text, ResourceError
                // (value 1) is reported as "media error 1".
                ++m_errorCount;
                Q_EMIT errorOccurred(m_error);
                changed();
            });
}

void QtAudioPlayer::makeOutput() {
    if (m_output) {
        return;
    }
    m_output = new QAudioOutput(this);
    m_output->setVolume(m_volume);
}

void QtAudioPlayer::connectOutput() {
    if (m_outputConnected) {
        return;
    }
    makePlayer();
    makeOutput();
    m_outputConnected = true;
    m_player->setAudioOutput(m_output);
    // Speed and looping may have been set while there was no media player to take them, so the
    // kept values are applied here; makeOutput() does the same for the volume.
    m_player->setPlaybackRate(m_speed);
    m_player->setLoops(m_loopOne ? QMediaPlayer::Infinite : 1);
}

QMediaPlayer* QtAudioPlayer::mediaPlayer() {
    makePlayer();
    // With its output from the start: without one GStreamer's pipeline reports no duration.
    makeOutput();
    connectOutput();
    return m_player;
}

QCoro::Task<> QtAudioPlayer::prepare() {
    // The media player, its output (the first in the process starts the media devices) and
    // their connection (the sink's start) are each a turn of their own: in one they were among
    // the longest turns of a page's opening. A call in between makes the rest at once.
    QPointer<QtAudioPlayer> self(this);
    // The order matters only for spreading the cost: connectOutput() makes whatever is still
    // missing, and each step returns early when its work is done.
    for (const auto step : {&QtAudioPlayer::makePlayer, &QtAudioPlayer::makeOutput,
                            &QtAudioPlayer::connectOutput}) {
        if (!self) {
            co_return;
        }
        (this->*step)();
        // A zero sleep goes back through the event loop, where the player may be deleted; hence
        // the check at the head of each round.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

QtAudioPlayer::~QtAudioPlayer() {
    // Waiting calls resume and find the player gone.
    for (Condition& condition : std::exchange(m_conditions, {})) {
        // This only schedules the resumption. Resumed right here, a waiting call would still find
        // its QPointer set and go on using a half-destroyed player.
        openLatch(*condition.latch);
    }
}

std::optional<QUrl> QtAudioPlayer::currentUriSource() const {
    const QUrl source = m_player ? m_player->source() : QUrl();
    if (source.isEmpty()) {
        return std::nullopt;
    }
    return source;
}

bool QtAudioPlayer::hasSources() const {
    return m_player && !m_player->source().isEmpty();
}

AudioPlayerState QtAudioPlayer::state() const {
    AudioPlayerState state;
    if (!m_player) {
        return state;
    }
    state.playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadingMedia:
        state.processingState = AudioProcessingState::loading;
        break;
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        state.processingState = AudioProcessingState::buffering;
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        state.processingState = AudioProcessingState::ready;
        break;
    case QMediaPlayer::EndOfMedia:
        state.processingState = AudioProcessingState::completed;
        break;
    // Covers no media as well as invalid media, so a failed load is told apart by the error signal
    // or by setUriSource() throwing, not by this state.
    default:
        state.processingState = AudioProcessingState::idle;
        break;
    }
    // Qt reports 0 while the length is unknown, which becomes an empty duration rather than a
    // length of zero.
    if (m_player->duration() > 0) {
        state.duration = std::chrono::milliseconds(m_player->duration());
    }
    return state;
}

QCoro::Task<std::optional<std::chrono::milliseconds>> QtAudioPlayer::setUriSource(QUrl uri) {
    QPointer<QtAudioPlayer> self(this);
    // Errors of earlier sources must not fail this load. If two were counted before, the load
    // fails only once the count differs from 2.
    const int errorsBefore = m_errorCount;
    mediaPlayer()->setSource(uri);
    auto loaded = when([this, errorsBefore] {
        const auto status = m_player->mediaStatus();
        return m_errorCount != errorsBefore || status == QMediaPlayer::LoadedMedia ||
               status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::InvalidMedia ||
               status == QMediaPlayer::EndOfMedia;
    });
    LatchWait wait{loaded.get()};
    co_await wait;
    // The destructor opens the latch too, so an open latch alone does not mean that the source
    // loaded.
    if (!self) {
        throw AudioPlayerException(QStringLiteral("the player was released"));
    }
    if (m_errorCount != errorsBefore || m_player->mediaStatus() == QMediaPlayer::InvalidMedia) {
        throw AudioPlayerException(m_error.isEmpty() ? QStringLiteral("invalid media") : m_error);
    }
    co_return duration();
}

QCoro::Task<> QtAudioPlayer::play() {
    QPointer<QtAudioPlayer> self(this);
    const int errorsBefore = m_errorCount;
    mediaPlayer()->play();
    // Started at once, or the stop below could be read before the backend begins.
    auto started = when([this, errorsBefore] {
        // End of media counts as started: a very short clip may be over before the playing state
        // is seen, and waiting for that state alone would never finish.
        return m_errorCount != errorsBefore ||
               m_player->playbackState() == QMediaPlayer::PlayingState ||
               m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
    });
    LatchWait waitStart{started.get()};
    co_await waitStart;
    if (!self) {
        co_return;
    }
    // If playback has already ended by now, the condition holds at once, the latch comes back open
    // and the wait does not suspend.
    auto stopped = when([this, errorsBefore] {
        return m_errorCount != errorsBefore ||
               m_player->playbackState() != QMediaPlayer::PlayingState;
    });
    LatchWait waitStop{stopped.get()};
    co_await waitStop;
}

void QtAudioPlayer::pause() {
    if (m_player) {
        m_player->pause();
    }
}

QCoro::Task<> QtAudioPlayer::stop() {
    if (m_player) {
        // A QCoro task runs eagerly up to its first suspension, so playback is stopped when the
        // call returns, even if the caller does not await it.
        m_player->stop();
    }
    co_return;
}

QCoro::Task<> QtAudioPlayer::clearSources() {
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    co_return;
}

void QtAudioPlayer::seek(std::chrono::milliseconds position) {
    // Without a source there is nothing to move in.
    if (m_player) {
        m_player->setPosition(position.count());
    }
}

void QtAudioPlayer::setSpeed(double speed) {
    m_speed = speed;
    if (m_player) {
        m_player->setPlaybackRate(speed);
    }
}

void QtAudioPlayer::setVolume(double volume) {
    m_volume = static_cast<float>(volume);
    if (m_output) {
        m_output->setVolume(m_volume);
    }
}

void QtAudioPlayer::setLoopOne(bool loop) {
    m_loopOne = loop;
    if (m_player) {
        m_player->setLoops(loop ? QMediaPlayer::Infinite : 1);
    }
}

std::shared_ptr<QtAudioPlayer::Latch> QtAudioPlayer::when(std::function<bool()> holds) {
    auto latch = std::make_shared<Latch>();
    // Tested before queuing, because a condition that is already true might see no further signal
    // to open its latch.
    if (holds()) {
        latch->open = true;
        return latch;
    }
    m_conditions.push_back({std::move(holds), latch});
    return latch;
}

void QtAudioPlayer::changed() {
    // Listeners run inside this call and may start a load or playback; conditions they add are
    // queued before the list is taken below and so are tested in this same pass.
    publishState();
    // The list is moved out so that conditions still unmet can be pushed back without disturbing
    // the loop.
    std::vector<Condition> waiting = std::exchange(m_conditions, {});
    for (Condition& condition : waiting) {
        if (condition.holds()) {
            openLatch(*condition.latch);
        } else {
            m_conditions.push_back(std::move(condition));
        }
    }
}

void QtAudioPlayer::openLatch(Latch& latch) {
    latch.open = true;
    for (const std::coroutine_handle<> handle : std::exchange(latch.waiters, {})) {
        // From the event loop, never inside the player's own signal.
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }
}

}  // namespace corvanta
