#pragma once

#include "widgets/word_audio_playback.h"

#include <memory>

namespace corvanta {

class ReliableAudioService;

// The word card's pronunciation through the word-audio service: an object key is fetched from
// the audio hosts into the audio cache, a URL is downloaded there, and a local file plays only
// from the app's own folders.
class ReliableWordAudioService : public WordAudioService {
public:
    // Null: ReliableAudioService::shared().
    explicit ReliableWordAudioService(ReliableAudioService* audio = nullptr);

    QCoro::Task<> loadPlayer(std::shared_ptr<WordAudioPlayer> player, QString source) override;

private:
    ReliableAudioService* m_audio;
};

// Makes the word cards play through ReliableAudioService::shared(); the module entry calls it
// once at start-up.
void installWordCardAudioService();

}  // namespace corvanta
