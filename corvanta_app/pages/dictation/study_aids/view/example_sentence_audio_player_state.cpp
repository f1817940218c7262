/*
 * Fetches the audio of one sentence, plays it and keeps the counters and texts that QML shows. The
 * constructor subscribes to the player, starts a ticker and launches loadAndPlay(), which runs
 * tryLoad() with the main loader and, if that throws, with the fallback. Player callbacks set the
 * playing, completed and duration values, while the ticker estimates the position. The object can
 * be destroyed while a load is suspended, so the coroutines check a QPointer to it before they
 * touch members again.
 */
#include "example_sentence_audio_player_state.h"

#include <QTimer>
#include <QUrl>

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "services/utils/app_exception.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

ExampleSentenceAudioPlayerState::ExampleSentenceAudioPlayerState(QString text, Loader loader,
                                                                 Loader fallback, Preload preload,
                                                                 std::function<void()> close,
                                                                 QObject* parent)
    : QObject(parent), m_text(std::move(text)), m_loader(std::move(loader)),
      m_fallback(std::move(fallback)), m_preload(std::move(preload)), m_close(std::move(close)),
      m_player(createAudioPlayer()) {
    // Without a player the object still works as a view state: both load attempts throw and the
    // error text is shown.
    if (m_player) {
        QPointer self(this);
        m_player->subscribe(this, [self](const AudioPlayerState& state) {
            if (!self) {
                return;
            }
            self->m_playing = state.playing;
            self->m_completed = state.processingState == AudioProcessingState::completed;
            // A report without a positive duration leaves the known one in place.
            if (state.duration && state.duration->count() > 0) {
                self->m_durationMs = state.duration->count();
            }
            Q_EMIT self->changed();
        });
    }
    // The plug-in reports no position, so the position is counted on while it plays.
    auto* ticker = new QTimer(this);
    // The step added in the handler equals this interval; change both together or the shown time
    // drifts from the sound.
    ticker->setInterval(200);
    connect(ticker, &QTimer::timeout, this, [this] {
        if (m_playing) {
            // Capped at the duration: 4900 of 5000 ms becomes 5000, not 5100. While the duration
            // is unknown, and so 0, the position stays at 0.
            m_positionMs = std::min(m_positionMs + 200, std::max<qint64>(m_durationMs, 0));
            Q_EMIT changed();
        }
    });
    ticker->start();
    // Started last, so the subscription is already there when the first state arrives.
    startDetached(loadAndPlay());
}

ExampleSentenceAudioPlayerState::~ExampleSentenceAudioPlayerState() = default;

QString ExampleSentenceAudioPlayerState::formatDuration(qint64 ms) {
    // Whole seconds, rounded down: 65400 ms gives 65, shown as "1:05". Negative input gives
    // "0:00".
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ExampleSentenceAudioPlayerState::timeText() const {
    return formatDuration(m_positionMs) + QStringLiteral(" / ") + formatDuration(m_durationMs);
}

QString ExampleSentenceAudioPlayerState::statusLine() const {
    return m_error.isEmpty() ? m_text
                             : UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"), {m_error});
}

// Returns false only when the object has gone; a failed load is thrown, which lets loadAndPlay()
// choose the next source. The parameters are taken by value so that they live in the coroutine
// across its suspensions.
QCoro::Task<bool> ExampleSentenceAudioPlayerState::tryLoad(Loader loader, QString failure) {
    QPointer self(this);
    const QString source = co_await loader(m_text);
    if (!self) {
        co_return false;
    }
    QString file = source;
    if (m_preload) {
        file = co_await m_preload(source);
    }
    if (!self) {
        co_return false;
    }
    // An empty file name means that nothing could be fetched, and counts as a failure like a
    // missing player.
    if (file.isEmpty() || !m_player) {
        throw AppException(failure);
    }
    const QUrl url = QUrl::fromUserInput(file);
    const std::optional<std::chrono::milliseconds> duration = co_await m_player->setUriSource(url);
    if (!self) {
        co_return false;
    }
    m_durationMs = duration ? duration->count() : 0;
    m_loading = false;
    m_error.clear();
    Q_EMIT changed();
    // Not awaited: the attempt counts as done once the source is set, so a later playback failure
    // does not start the fallback.
    startDetached(m_player->play());
    co_return true;
}

QCoro::Task<> ExampleSentenceAudioPlayerState::loadAndPlay() {
    QPointer self(this);
    try {
        co_await tryLoad(m_loader, QStringLiteral("Failed to load audio"));
        // Also reached when the object was destroyed during the load, so no member may be used
        // here.
        co_return;
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    // Back to the loading state for the second attempt. The first failure is not shown; only the
    // fallback's error reaches the user.
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
    try {
        co_await tryLoad(m_fallback, QStringLiteral("Failed to load fallback audio"));
    } catch (...) {
        if (self) {
            m_loading = false;
            m_error = UserFacingErrorMessage::from(std::current_exception());
            Q_EMIT changed();
        }
    }
}

void ExampleSentenceAudioPlayerState::togglePlayback() {
    if (!m_player || m_loading || !m_error.isEmpty()) {
        return;
    }
    // A finished clip takes this branch even if the player still reports playing, and is rewound
    // first so that it starts from the beginning.
    if (!m_playing || m_completed) {
        if (m_completed) {
            m_player->seek(std::chrono::milliseconds(0));
            m_positionMs = 0;
        }
        startDetached(m_player->play());
    } else {
        m_player->pause();
    }
}

void ExampleSentenceAudioPlayerState::seek(double ms) {
    if (m_player && !m_loading && m_error.isEmpty()) {
        // Set at once because the player reports no position; the ticker counts on from here. QML
        // passes a double, so 1234.6 becomes 1235.
        m_positionMs = std::llround(ms);
        m_player->seek(std::chrono::milliseconds(m_positionMs));
        Q_EMIT changed();
    }
}

void ExampleSentenceAudioPlayerState::close() {
    if (m_close) {
        m_close();
    }
}

}  // namespace corvanta
