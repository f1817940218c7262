#pragma once

#include <QMetaObject>
#include <QObject>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvanta {

enum class AudioProcessingState { idle, loading, buffering, ready, completed };

struct AudioPlayerState {
    bool playing = false;
    AudioProcessingState processingState = AudioProcessingState::idle;
    // The loaded item's length, once the player knows it.
    std::optional<std::chrono::milliseconds> duration;

    bool operator==(const AudioPlayerState&) const = default;
};

// The player's own error type: a source it could not open or play.
class AudioPlayerException : public std::runtime_error {
public:
    explicit AudioPlayerException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// An audio player as the word-audio service and the playback screens use it. Every call is
// made on the UI thread.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr) : QObject(parent) {}

    // The URI of the current source, when one is set.
    virtual std::optional<QUrl> currentUriSource() const = 0;
    virtual bool hasSources() const = 0;
    virtual AudioPlayerState state() const = 0;

    bool playing() const { return state().playing; }
    AudioProcessingState processingState() const { return state().processingState; }
    std::optional<std::chrono::milliseconds> duration() const { return state().duration; }

    // Makes what the first source needs ahead of it, over several turns where that is dear; the
    // player's behaviour is the same either way.
    virtual QCoro::Task<> prepare() { co_return; }
    // Loads `uri`; yields its duration, or none when the player reports none. Throws
    // AudioPlayerException when the source cannot be opened.
    virtual QCoro::Task<std::optional<std::chrono::milliseconds>> setUriSource(QUrl uri) = 0;
    // Starts playing; completes when playback stops (end, pause, stop or an error).
    virtual QCoro::Task<> play() = 0;
    virtual void pause() = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> clearSources() = 0;
    virtual void seek(std::chrono::milliseconds position) = 0;
    virtual void setSpeed(double speed) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setLoopOne(bool loop) = 0;

    // The state stream: `listener` gets the latest state at once, then every change, until
    // `context` goes or the connection is dropped.
    QMetaObject::Connection subscribe(QObject* context,
                                      std::function<void(const AudioPlayerState&)> listener);

Q_SIGNALS:
    void stateChanged();
    void errorOccurred(const QString& message);

protected:
    // Implementations call this after every change of what state() returns; repeats are
    // filtered out.
    void publishState();

private:
    std::optional<AudioPlayerState> m_published;
};

// Makes players; none when no player can be made. The host's plug-in hands out the Qt player;
// tests install a recording fake.
using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

// Registration names: the word-audio player and the second player (background music and
// other playback that runs beside word audio), both served by the same implementation.
inline constexpr char kAudioPlayerPluginName[] = "CorvantaAudioPlayerPlugin";
inline constexpr char kMediaPlayerPluginName[] = "CorvantaMediaPlayerPlugin";

// A factory for the whole process that wins over the platform's (tests install their fake);
// null removes it.
void installAudioPlayerFactory(AudioPlayerFactory factory);
// The platform's players: the application module installs the factory of the host's player
// service, whose media library is opened when the first player is made. Null removes it.
void installPlatformAudioPlayerFactory(AudioPlayerFactory factory);
// The installed factory's player, else the platform's; none when neither is there.
std::unique_ptr<AudioPlayer> createAudioPlayer();

// A factory over a player service (what `service` returns when asked, none when absent): its
// `createPlayer()` is called by name, and the player it makes is taken from it.
AudioPlayerFactory audioPlayerFactoryFromService(std::function<QObject*()> service);

}  // namespace corvanta
