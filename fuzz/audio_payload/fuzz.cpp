// The downloaded audio bytes' format as the audio service tells it.

#include "fuzz_input.h"
#include "services/audio/audio_payload.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    const AudioPayloadFormat format = audioPayloadFormat(bytes);
    // The check runs one way: bytes with a WAV header that are told as another format pass.
    if (format == AudioPayloadFormat::wav && !looksLikeWavAudio(bytes)) {
        fuzz::fail("WAV without its header");
    }
    // The results are dropped; these calls only have to survive arbitrary bytes.
    looksLikeMp3Audio(bytes);
    audioContentTypeForBytes(bytes);
    isAcceptableAudioContentType(QString::fromUtf8(bytes));
    return 0;
}
