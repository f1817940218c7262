#pragma once

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "recording_audio_player.h"

#include <memory>

namespace corvanta::testing {

// Word i of a section: index, id, text and a picture, all numbered.
inline WordData dictationWordAt(int i) {
    WordData word;
    word.originalIndex = i;
    word.id = QStringLiteral("id%1").arg(i);
    word.word = QStringLiteral("word%1").arg(i);
    word.setImageSrc(QStringLiteral("images/word%1.webp").arg(i));
    return word;
}

// A dictation state whose main word player is a recording fake.
inline std::unique_ptr<DictationState> dictationStateWithRecordingPlayer(
    RecordingAudioPlayer** player) {
    installAudioPlayerFactory([] { return std::make_unique<RecordingAudioPlayer>(); });
    auto state = std::make_unique<DictationState>();
    installAudioPlayerFactory(nullptr);
    *player = static_cast<RecordingAudioPlayer*>(state->audioState->wordPlayer);
    return state;
}

}  // namespace corvanta::testing
