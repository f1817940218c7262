#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <memory>
#include <optional>

#include "word_audio_playback.h"

namespace corvanta::testing {

// A player whose loads finish when the test says so; it records what it was asked to do.
class FakeWordAudioPlayer : public WordAudioPlayer {
    Q_OBJECT

public:
    bool isPlaying() const override { return m_playing; }

    QCoro::Task<> load(QUrl url) override {
        loads.append(url.toString());
        const bool ok = co_await qCoro(this, &FakeWordAudioPlayer::settle);
        if (!ok) {
            throw WordAudioError("404 at https://audio.example:8443/x.mp3");
        }
    }
    void play() override {
        ++plays;
        setPlaying(true);
    }
    void pause() override {
        ++pauses;
        setPlaying(false);
    }
    void stop() override {
        ++stops;
        setPlaying(false);
    }

    // Ends the pending load, then lets the awaiting code run.
    void finishLoad(bool ok) {
        Q_EMIT settle(ok);
        QCoreApplication::processEvents();
    }
    void setPlaying(bool playing) {
        if (m_playing != playing) {
            m_playing = playing;
            Q_EMIT playingChanged(playing);
        }
    }

    QStringList loads;
    int plays = 0;
    int pauses = 0;
    int stops = 0;

Q_SIGNALS:
    void settle(bool ok);

private:
    bool m_playing = false;
};

// Loads every source as its own URL, recording the sources it was given.
class FakeWordAudioService : public WordAudioService {
public:
    QCoro::Task<> loadPlayer(std::shared_ptr<WordAudioPlayer> player, QString source) override {
        sources.append(source);
        co_await player->load(QUrl(source));
    }
    QStringList sources;
};

}  // namespace corvanta::testing
