// The wrong-word audio export's byte tools on downloaded clips: telling the format, cutting
// joined WAV files, stripping MP3 tags and joining without re-encoding. Two clips come as
// "clip\nNEXTCLIP\nclip" (clips hold NUL bytes). A clip it cannot join is refused with its
// format error.

#include "fuzz_input.h"
#include "services/utils/app_exception.h"
#include "services/wrong_words/wrong_word_audio_codec.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [first, second] =
        fuzz::splitInTwo(data, size, QByteArrayLiteral("\nNEXTCLIP\n"));
    const QByteArray whole = fuzz::inputBytes(data, size);
    WrongWordAudioCodec::isSupportedAudioBytes(whole);
    WrongWordAudioCodec::id3v2TagLength(whole);
    isFfmpegScriptBytes(whole);
    WrongWordAudioCodec::splitConcatenatedWavs(whole);
    if (WrongWordAudioCodec::isMp3(first)) {
        WrongWordAudioCodec::stripMp3Metadata(first);
    }
    try {
        WrongWordAudioCodec::mergeWithoutReencoding({first, second});
    } catch (const AppException&) {
    }
    return 0;
}
