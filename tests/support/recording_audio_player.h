#pragma once

#include "audio_player.h"

#include <QStringList>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace corvanta::testing {

// A player that records every call the code makes and answers as the test sets it up:
// `setUriSource` fails with `failure`, parks until `releaseSourceChange` when `holdSourceChange`
// is set, or takes the source and reports `reportedDuration`. `stayLoading` leaves the
// processing state at loading until `finishLoading`.
class RecordingAudioPlayer : public AudioPlayer {
public:
    using AudioPlayer::AudioPlayer;

    ~RecordingAudioPlayer() override { m_parked.clear(); }

    std::optional<QUrl> currentUriSource() const override { return m_source; }
    bool hasSources() const override { return m_source.has_value(); }
    AudioPlayerState state() const override { return m_state; }

    QCoro::Task<std::optional<std::chrono::milliseconds>> setUriSource(QUrl uri) override {
        calls << QStringLiteral("setUriSource ") + uri.toString();
        if (holdSourceChange) {
            Park park{&m_parked};
            co_await park;
        }
        if (!failure.isEmpty()) {
            throw AudioPlayerException(failure);
        }
        m_source = uri;
        m_state.processingState =
            stayLoading ? AudioProcessingState::loading : AudioProcessingState::ready;
        m_state.duration = reportedDuration;
        publishState();
        co_return reportedDuration;
    }
    QCoro::Task<> play() override {
        calls << QStringLiteral("play");
        m_state.playing = true;
        publishState();
        co_return;
    }
    void pause() override {
        calls << QStringLiteral("pause");
        m_state.playing = false;
        publishState();
    }
    QCoro::Task<> stop() override {
        calls << QStringLiteral("stop");
        m_state.playing = false;
        publishState();
        co_return;
    }
    QCoro::Task<> clearSources() override {
        calls << QStringLiteral("clearSources");
        m_source.reset();
        m_state = {};
        publishState();
        co_return;
    }
    void seek(std::chrono::milliseconds) override { calls << QStringLiteral("seek"); }
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setLoopOne(bool) override {}

    // Test set-up: a player that already holds a source and plays it.
    void givenSource(const QUrl& uri, std::optional<std::chrono::milliseconds> duration,
                     bool playing = false) {
        m_source = uri;
        m_state = {playing, AudioProcessingState::ready, duration};
        publishState();
    }
    void finishLoading() {
        m_state.processingState = AudioProcessingState::ready;
        publishState();
    }
    void releaseSourceChange() {
        holdSourceChange = false;
        for (const std::coroutine_handle<> handle : std::exchange(m_parked, {})) {
            QTimer::singleShot(0, [handle] { handle.resume(); });
        }
    }
    int parkedSourceChanges() const { return static_cast<int>(m_parked.size()); }
    int sourceChanges() const { return calls.filter(QStringLiteral("setUriSource")).size(); }

    QStringList calls;
    QString failure;
    bool holdSourceChange = false;
    bool stayLoading = false;
    std::optional<std::chrono::milliseconds> reportedDuration = std::chrono::milliseconds(1200);

private:
    struct Park {
        std::vector<std::coroutine_handle<>>* parked;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { parked->push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::optional<QUrl> m_source;
    AudioPlayerState m_state;
    std::vector<std::coroutine_handle<>> m_parked;
};

}  // namespace corvanta::testing
