#include "audio_player.h"

#include "qt_audio_player.h"

namespace corvanta {

namespace {

AudioPlayerFactory& installed() {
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
    m_published = now;
    Q_EMIT stateChanged();
}

void installAudioPlayerFactory(AudioPlayerFactory factory) {
    installed() = std::move(factory);
}

std::unique_ptr<AudioPlayer> createAudioPlayer() {
    if (const AudioPlayerFactory& factory = installed()) {
        return factory();
    }
    return std::make_unique<QtAudioPlayer>();
}

}  // namespace corvanta
