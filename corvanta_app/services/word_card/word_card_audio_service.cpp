#include "word_card_audio_service.h"

#include "services/audio/reliable_audio_service.h"

#include <QUrl>

namespace corvanta {

ReliableWordAudioService::ReliableWordAudioService(ReliableAudioService* audio)
    : m_audio(audio ? audio : &ReliableAudioService::shared()) {}

QCoro::Task<> ReliableWordAudioService::loadPlayer(std::shared_ptr<WordAudioPlayer> player,
                                                   QString source) {
    // The service lives for the process (or the test); the player is kept by the caller.
    auto preparing = m_audio->preload(source);
    const std::optional<QString> uri = co_await std::move(preparing);
    if (!uri) {
        throw WordAudioError("the pronunciation could not be prepared");
    }
    co_await player->load(QUrl(*uri));
}

void installWordCardAudioService() {
    setWordAudioService(std::make_shared<ReliableWordAudioService>());
}

}  // namespace corvanta
