#pragma once

#include "audio_player.h"
#include "models/word_data.h"

#include <QString>

#include <exception>
#include <optional>

namespace corvanta {

// "audio.playback.failed.value" with the word and the error's sanitised text.
QString dictationAudioPlaybackFailureMessage(std::exception_ptr error, const QString& wordText);
QString dictationAudioPlaybackFailureMessage(const QString& errorText, const QString& wordText);

// Whether the main word player counts as playing for the page.
bool isDictationAudioPlaying(const AudioPlayerState& state, bool mainPlaybackActive);

// The same word of the same section position: a changed word list or a moved index drops work.
bool isSameDictationWordSnapshot(const std::optional<WordData>& current, const WordData& word);

}  // namespace corvanta
