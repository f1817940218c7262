#include "word_audio_playback.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace corvanta {

namespace {

constexpr int kLoadTimeoutMs = 15000;

// QMediaPlayer with its own output; it plays without a sound card too.
class MediaWordAudioPlayer : public WordAudioPlayer {
    Q_OBJECT

public:
    MediaWordAudioPlayer() {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
                });
        connect(&m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& detail) {
                    Q_EMIT loadSettled(false, detail);
                    Q_EMIT failed(detail);
                });
        connect(
            &m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
                    Q_EMIT loadSettled(true, QString());
                } else if (status == QMediaPlayer::InvalidMedia) {
                    Q_EMIT loadSettled(false, m_player.errorString());
                }
            });
    }

    bool isPlaying() const override {
        return m_player.playbackState() == QMediaPlayer::PlayingState;
    }

    QCoro::Task<> load(QUrl url) override {
        QPointer self(this);
        m_player.stop();
        m_player.setSource(QUrl());
        m_player.setSource(url);
        if (m_player.mediaStatus() == QMediaPlayer::LoadedMedia) {
            co_return;
        }
        const auto settled = co_await qCoro(this, &MediaWordAudioPlayer::loadSettled,
                                            std::chrono::milliseconds(kLoadTimeoutMs));
        if (!self) {
            co_return;
        }
        if (!settled) {
            m_player.setSource(QUrl());
            throw WordAudioError("the pronunciation took too long to load");
        }
        if (!std::get<0>(*settled)) {
            throw WordAudioError(std::get<1>(*settled).toStdString());
        }
    }

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }

Q_SIGNALS:
    void loadSettled(bool ready, const QString& detail);

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// Plays what QtMultimedia can open itself; object paths wait for the dictation audio service.
class DirectWordAudioService : public WordAudioService {
public:
    QCoro::Task<> loadPlayer(std::shared_ptr<WordAudioPlayer> player, QString source) override {
        QUrl url;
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
    installedService() = service ? std::move(service) : std::make_shared<DirectWordAudioService>();
}

std::shared_ptr<WordAudioPlayer> createWordAudioPlayer() {
    if (playerFactory()) {
        return playerFactory()();
    }
    return std::make_shared<MediaWordAudioPlayer>();
}

void setWordAudioPlayerFactory(std::function<std::shared_ptr<WordAudioPlayer>()> factory) {
    playerFactory() = std::move(factory);
}

}  // namespace corvanta

#include "word_audio_playback.moc"
