/*
 * Loads and plays pronunciations through a player and a service, each taken from a process-wide
 * slot that can be replaced. The default service turns a source string into a URL and awaits the
 * player's load. That load first stops what was playing, then gives the new source a limited time
 * to open. Afterwards play, pause and stop pass straight to the platform player, whose state
 * changes and errors come back as signals.
 */
#include "word_audio_playback.h"

#include "audio_player.h"
#include "services/utils/detached_task.h"
#include "services/utils/with_timeout.h"

#include <QFileInfo>
#include <QPointer>

namespace corvanta {

namespace {

constexpr std::chrono::milliseconds kLoadTimeout{15000};

// The platform's audio player (createAudioPlayer) behind the word card's interface.
class MediaWordAudioPlayer : public WordAudioPlayer {
public:
    MediaWordAudioPlayer() : m_player(createAudioPlayer()) {
        if (!m_player) {
            return;
        }
        m_player->subscribe(this, [this](const AudioPlayerState& state) {
            // Only a flip of `playing` is passed on; a state update that leaves it unchanged emits
            // nothing.
            if (state.playing != m_playing) {
                m_playing = state.playing;
                Q_EMIT playingChanged(m_playing);
            }
        });
        connect(m_player.get(), &AudioPlayer::errorOccurred, this,
                [this](const QString& detail) { Q_EMIT failed(detail); });
    }

    bool isPlaying() const override { return m_player && m_player->playing(); }

    QCoro::Task<> load(QUrl url) override {
        if (!m_player) {
            throw WordAudioError("no audio player is available");
        }
        // The player object may be destroyed while the stop is awaited. After that wait m_player
        // may be touched only if `self` still holds.
        QPointer<MediaWordAudioPlayer> self(this);
        auto stopping = m_player->stop();
        co_await std::move(stopping);
        if (!self) {
            co_return;
        }
        try {
            auto loading = withTimeout(m_player->setUriSource(url), kLoadTimeout, qtTimerFactory());
            co_await std::move(loading);
        } catch (const TaskTimedOut&) {
            if (self) {
                // Drops the source that did not open in time. It runs detached so that the caller
                // gets the timeout error without waiting for the clean-up.
                startDetached(m_player->clearSources());
            }
            throw WordAudioError("the pronunciation took too long to load");
        } catch (const std::exception& error) {
            // Rethrown under the one error type that load promises, with the original text kept.
            throw WordAudioError(error.what());
        }
    }

    void play() override {
        if (m_player) {
            startDetached(m_player->play());
        }
    }
    void pause() override {
        if (m_player) {
            m_player->pause();
        }
    }
    void stop() override {
        if (m_player) {
            startDetached(m_player->stop());
        }
    }

private:
    std::unique_ptr<AudioPlayer> m_player;
    bool m_playing = false;
};

// Plays what the audio player can open itself; object paths wait for the dictation audio service.
class DirectWordAudioService : public WordAudioService {
public:
    QCoro::Task<> loadPlayer(std::shared_ptr<WordAudioPlayer> player, QString source) override {
        QUrl url;
        // The prefixes are matched case-sensitively. A relative object path such as "words/a.mp3"
        // matches neither branch, so the URL stays empty and is refused below.
        if (source.startsWith(QLatin1String("http://")) ||
            source.startsWith(QLatin1String("https://")) ||
            source.startsWith(QLatin1String("file:"))) {
            url = QUrl(source, QUrl::StrictMode);
        } else if (QFileInfo(source).isAbsolute()) {
            url = QUrl::fromLocalFile(source);
        }
        if (!url.isValid() || url.isEmpty()) {
            throw WordAudioError("unsupported pronunciation source");
        }
        co_await player->load(url);
    }
};

std::shared_ptr<WordAudioService>& installedService() {
    // Built on first use and returned by reference, so the setter can replace it in place.
    static std::shared_ptr<WordAudioService> service = std::make_shared<DirectWordAudioService>();
    return service;
}

std::function<std::shared_ptr<WordAudioPlayer>()>& playerFactory() {
    static std::function<std::shared_ptr<WordAudioPlayer>()> factory;
    return factory;
}

}  // namespace

std::shared_ptr<WordAudioService> wordAudioService() {
    return installedService();
}

void setWordAudioService(std::shared_ptr<WordAudioService> service) {
    // Passing null brings the direct service back, so wordAudioService() never returns null.
    installedService() = service ? std::move(service) : std::make_shared<DirectWordAudioService>();
}

std::shared_ptr<WordAudioPlayer> createWordAudioPlayer() {
    // An empty factory means the platform player. Changing the factory affects later calls only;
    // players already handed out stay as they are.
    if (playerFactory()) {
        return playerFactory()();
    }
    return std::make_shared<MediaWordAudioPlayer>();
}

void setWordAudioPlayerFactory(std::function<std::shared_ptr<WordAudioPlayer>()> factory) {
    playerFactory() = std::move(factory);
}

}  // namespace corvanta

