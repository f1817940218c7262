#pragma once

#include "audio_player.h"
#include "coroutine_gate.h"

#include <QStringList>

#include <vector>

namespace corvanta::testing {

// A player that records every call the code makes and answers as the test sets it up:
// `setUriSource` fails with `failure` (as AudioPlayerException unless `failureIsPlayerError` is
// cleared) and `play` with `playFailure`, `setUriSource` parks until `releaseSourceChange` when `holdSourceChange`
// is set, or takes the source and reports `reportedDuration`. `stayLoading` leaves the
// processing state at loading until `finishLoading`.
class RecordingAudioPlayer : public AudioPlayer {
public:
    using AudioPlayer::AudioPlayer;

    std::optional<QUrl> currentUriSource() const override { return m_source; }
    bool hasSources() const override { return m_source.has_value(); }
    AudioPlayerState state() const override { return m_state; }

    QCoro::Task<std::optional<std::chrono::milliseconds>> setUriSource(QUrl uri) override {
        calls << QStringLiteral("setUriSource ") + uri.toString();
        if (holdSourceChange) {
            auto wait = m_gate.wait();
            co_await wait;
        }
        if (!failure.isEmpty()) {
            if (failureIsPlayerError) {
                throw AudioPlayerException(failure);
            }
            throw std::runtime_error(failure.toStdString());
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
        ++plays;
        if (!playFailure.isEmpty()) {
            throw AudioPlayerException(playFailure);
        }
        m_state.playing = true;
        if (m_state.processingState == AudioProcessingState::completed) {
            m_state.processingState = AudioProcessingState::ready;
        }
        publishState();
        if (endsOnPlay) {
            finishPlayback();
        }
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
    void seek(std::chrono::milliseconds position) override {
        calls << QStringLiteral("seek");
        seeks.push_back(position);
    }
    void setSpeed(double value) override {
        calls << QStringLiteral("speed %1").arg(value);
        speed = value;
    }
    void setVolume(double value) override {
        calls << QStringLiteral("volume %1").arg(value);
        volume = value;
    }
    void setLoopOne(bool) override {}

    // Test set-up: a player that already holds a source and plays it.
    void givenSource(const QUrl& uri, std::optional<std::chrono::milliseconds> duration,
                     bool playing = false) {
        m_source = uri;
        m_state = {playing, AudioProcessingState::ready, duration};
        publishState();
    }
    // The clip has played to its end.
    void finishPlayback() {
        m_state.playing = false;
        m_state.processingState = AudioProcessingState::completed;
        publishState();
    }
    void reportError(const QString& message) { Q_EMIT errorOccurred(message); }
    void finishLoading() {
        m_state.processingState = AudioProcessingState::ready;
        publishState();
    }
    void releaseSourceChange() {
        holdSourceChange = false;
        m_gate.release();
    }
    int parkedSourceChanges() const { return m_gate.parked(); }
    int sourceChanges() const { return calls.filter(QStringLiteral("setUriSource")).size(); }

    QStringList calls;
    QString failure;
    // `play` throws this as the player's own error.
    QString playFailure;
    // The player's own error type, or another error.
    bool failureIsPlayerError = true;
    bool holdSourceChange = false;
    bool stayLoading = false;
    std::optional<std::chrono::milliseconds> reportedDuration = std::chrono::milliseconds(1200);
    // Each play runs straight to the end (a clip that finishes at once).
    bool endsOnPlay = false;
    int plays = 0;
    double speed = 1.0;
    double volume = 1.0;
    std::vector<std::chrono::milliseconds> seeks;

private:
    std::optional<QUrl> m_source;
    AudioPlayerState m_state;
    CoroutineGate m_gate;
};

}  // namespace corvanta::testing
