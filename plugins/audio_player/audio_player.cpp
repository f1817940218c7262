/*
 * Keeps two process-wide player factories and gives the base player its state stream. Creation
 * asks the installed factory first and the platform one second, and a factory may itself wrap a
 * service object reached by meta-call. Subscribers are told of a change through a signal and then
 * read the state afresh.
 */
#include "audio_player.h"

#include <QMetaObject>

namespace corvanta {

namespace {

AudioPlayerFactory& installed() {
    static AudioPlayerFactory factory;
    return factory;
}

AudioPlayerFactory& platform() {
    static AudioPlayerFactory factory;
    return factory;
}

}  // namespace

QMetaObject::Connection AudioPlayer::subscribe(
    QObject* context, std::function<void(const AudioPlayerState&)> listener) {
    listener(state());
    return connect(this, &AudioPlayer::stateChanged, context,
                   [this, listener] { listener(state()); });
}

void AudioPlayer::publishState() {
    const AudioPlayerState now = state();
    if (m_published && *m_published == now) {
        return;
    }
    // Stored before the signal, so a listener that causes another publish of the same state
    // triggers no second emission.
    m_published = now;
    Q_EMIT stateChanged();
}

void installAudioPlayerFactory(AudioPlayerFactory factory) {
    installed() = std::move(factory);
}

void installPlatformAudioPlayerFactory(AudioPlayerFactory factory) {
    platform() = std::move(factory);
}

std::unique_ptr<AudioPlayer> createAudioPlayer() {
    // An empty factory tests false and falls through to the platform's. One that is set decides
    // alone: if it returns null, the platform is not asked.
    if (const AudioPlayerFactory& factory = installed()) {
        return factory();
    }
    if (const AudioPlayerFactory& factory = platform()) {
        return factory();
    }
    return nullptr;
}

AudioPlayerFactory audioPlayerFactoryFromService(std::function<QObject*()> service) {
    return [service = std::move(service)]() -> std::unique_ptr<AudioPlayer> {
        QObject* maker = service ? service() : nullptr;
        if (maker == nullptr) {
            return nullptr;
        }
        QObject* made = nullptr;
        if (!QMetaObject::invokeMethod(maker, "createPlayer", Qt::DirectConnection,
                                       Q_RETURN_ARG(QObject*, made))) {
            return nullptr;
        }
        auto* player = qobject_cast<AudioPlayer*>(made);
        if (player == nullptr) {
            delete made;
            return nullptr;
        }
        // Drops the maker's ownership first; otherwise its destruction would delete a player the
        // unique_ptr also owns.
        player->setParent(nullptr);
        return std::unique_ptr<AudioPlayer>(player);
    };
}

}  // namespace corvanta
