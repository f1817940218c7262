// A recorded or reference WAV file read into waveform bars.

#include "fuzz_input.h"
#include "services/voice/waveform_levels.h"

#include <cmath>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    // With one bar the whole clip falls into a single level, the smallest useful count.
    for (const int bars : {kReferenceWaveformBars, 1}) {
        const auto waveform =
            decodePcm16WavWaveform(bytes, bars, std::chrono::microseconds(20000));
        // A refused file is an accepted outcome, not a failure.
        if (!waveform) {
            continue;
        }
        for (const double level : waveform->levels) {
            // Infinities fail here as well as NaN, before the levels go on to be normalized and
            // resampled.
            if (!std::isfinite(level)) {
                fuzz::fail("a bar that is not a number");
            }
        }
        normalizeWaveformLevels(waveform->levels);
        resampleWaveformPeaks(waveform->levels, kReferenceWaveformBars);
    }
    return 0;
}
