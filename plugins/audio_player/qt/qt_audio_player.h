#pragma once

#include "audio_player.h"

#include <QString>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

class QAudioOutput;
class QMediaPlayer;

namespace corvanta {

// QMediaPlayer with its own QAudioOutput (the GStreamer backend here; it plays without a sound
// card). Media status maps to the processing state: loading, buffering or stalled → loading and
// buffering, loaded or buffered → ready, end of media → completed, anything else → idle.
// The media player and its output are made with the first source or play, or over three turns
// by `prepare`: a page that makes its players up front pays nothing for one it never plays.
// Speed, volume and looping set before then are kept and applied.
class QtAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    std::optional<QUrl> currentUriSource() const override;
    bool hasSources() const override;
    AudioPlayerState state() const override;

    QCoro::Task<> prepare() override;
    QCoro::Task<std::optional<std::chrono::milliseconds>> setUriSource(QUrl uri) override;
    QCoro::Task<> play() override;
    void pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> clearSources() override;
    void seek(std::chrono::milliseconds position) override;
    void setSpeed(double speed) override;
    void setVolume(double volume) override;
    void setLoopOne(bool loop) override;

private:
    struct Latch {
        bool open = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct LatchWait {
        Latch* latch;
        bool await_ready() const noexcept { return latch->open; }
        void await_suspend(std::coroutine_handle<> handle) { latch->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
    struct Condition {
        std::function<bool()> holds;
        std::shared_ptr<Latch> latch;
    };

    // A latch that opens once `holds` is true after a change of the player (or when the player
    // goes).
    std::shared_ptr<Latch> when(std::function<bool()> holds);
    void changed();
    static void openLatch(Latch& latch);
    void makePlayer();
    void makeOutput();
    void connectOutput();
    QMediaPlayer* mediaPlayer();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    bool m_outputConnected = false;
    double m_speed = 1.0;
    float m_volume = 1.0f;
    bool m_loopOne = false;
    QString m_error;
    int m_errorCount = 0;
    std::vector<Condition> m_conditions;
};

}  // namespace corvanta
