/*
 * Turns raw capture bytes into 16-bit samples, gathers level statistics on them and lifts quiet
 * chunks with a gain that glides between chunks. The classes carry state from one call to the
 * next, so chunks must arrive in capture order, and clear() or reset() has to come between two
 * captures. The two free functions at the end work the other way round, making samples out of a
 * decibel level.
 */
#include "pcm16.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

qint16 signedSample(quint16 raw) {
    return static_cast<qint16>(raw);
}

double magnitude(qint16 sample) {
    return std::clamp(std::abs(static_cast<int>(sample)) / 32768.0, 0.0, 1.0);
}

}  // namespace

Pcm16Samples Pcm16Buffer::add(const QByteArray& bytes) {
    // An empty chunk leaves a waiting carry byte in place; byteAt(0) below needs at least one
    // byte.
    if (bytes.isEmpty()) {
        return {};
    }
    m_bytes.append(bytes);
    Pcm16Samples decoded;
    decoded.reserve(bytes.size() / 2 + 1);
    qsizetype at = 0;
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<quint8>(bytes.at(i)); };
    // The carry is the low byte: carry 0x34 and a first byte 0x12 give 0x1234 = 4660, and pairing
    // then resumes at index 1.
    if (m_carry) {
        decoded.append(signedSample(static_cast<quint16>(*m_carry | (byteAt(0) << 8))));
        m_carry.reset();
        at = 1;
    }
    for (; at + 1 < bytes.size(); at += 2) {
        decoded.append(signedSample(static_cast<quint16>(byteAt(at) | (byteAt(at + 1) << 8))));
    }
    if (at < bytes.size()) {
        m_carry = byteAt(at);
    }
    m_samples.append(decoded);
    return decoded;
}

void Pcm16Buffer::clear() {
    m_bytes.clear();
    m_samples.clear();
    m_carry.reset();
}

void Pcm16SignalStatsAccumulator::add(const Pcm16Samples& samples) {
    for (const qint16 sample : samples) {
        // Widened before std::abs, because 32768, the magnitude of -32768, does not fit a qint16.
        const qint64 m = std::abs(static_cast<qint64>(sample));
        const double x = std::clamp(m / 32768.0, 0.0, 1.0);
        ++m_sampleCount;
        m_maxAbsSample = std::max(m_maxAbsSample, m);
        m_sumOfSquares += x * x;
        // Counts 32767, -32767 and -32768 as clipped.
        if (m > 32766) {
            ++m_clippedSamples;
        }
    }
}

void Pcm16SignalStatsAccumulator::reset() {
    *this = Pcm16SignalStatsAccumulator();
}

Pcm16Samples Pcm16RealtimeGainProcessor::process(const Pcm16Samples& samples) {
    if (samples.isEmpty()) {
        return {};
    }
    const qsizetype n = samples.size();
    double peak = 0;
    double squares = 0;
    for (const qint16 sample : samples) {
        const double x = magnitude(sample);
        peak = std::max(peak, x);
        squares += x * x;
    }
    const double rms = std::sqrt(squares / static_cast<double>(n));
    ++m_chunkCount;
    // Empty chunks returned earlier and do not use up the four. The chunk's own peak is already in
    // m_noisePeak when the gate below runs, so in a noisy room none of these four can pass as
    // speech.
    if (m_chunkCount <= 4) {
        m_noisePeak = std::max(m_noisePeak, peak);
        m_noiseRms = std::max(m_noiseRms, rms);
    }
    const double floor = std::ldexp(1.0, -15);
    const double np = std::max(m_noisePeak, floor);
    const double nr = std::max(m_noiseRms, floor);
    // In a quiet room a chunk with a single non-zero sample counts as speech. With a noise peak of
    // 0.03 the room is noisy, and a chunk must peak above 0.048 and also pass the rms test.
    const bool noisyRoom = np > 0.02 || nr > 0.002;
    const bool speech = noisyRoom
                            ? peak > std::max(np * 1.6, kGateFloor) && rms > std::max(nr * 1.8, 0.0006)
                            : peak > 0 && rms > 0;
    if (speech) {
        // The envelope jumps up with a louder chunk at once but falls by at most 2% per speech
        // chunk, which keeps the gain steady between syllables. An envelope of 0.1 gives a target
        // of 0.65 / 0.1 = 6.5; the lower bound of 1 means loud speech is not given a target below
        // unity.
        m_peakEnvelope = std::max(m_peakEnvelope * 0.98, peak);
        m_targetGain = std::clamp(kTargetPeak / std::max(m_peakEnvelope, 0.001), 1.0, kMaxGain);
    } else {
        m_targetGain = 1;
        m_peakEnvelope *= 0.9;
    }
    // Caps the starting gain so that this chunk's peak does not start out above 0.98: a gain of
    // 6.5 meeting a peak of 0.5 starts at 1.96.
    const double start = peak > 0 ? std::min(m_currentGain, 0.98 / peak) : m_currentGain;
    Pcm16Samples out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // A single sample takes the target gain directly, which also avoids dividing by n - 1 = 0.
        const double t = n == 1 ? 1.0 : static_cast<double>(i) / static_cast<double>(n - 1);
        const double gain = start + (m_targetGain - start) * t;
        const double value = std::round(samples.at(i) * gain);
        // Clamped before the cast, since the gain can push a value outside the qint16 range.
        out.append(static_cast<qint16>(std::clamp(value, -32768.0, 32767.0)));
    }
    m_currentGain = m_targetGain;
    return out;
}

void Pcm16RealtimeGainProcessor::reset() {
    *this = Pcm16RealtimeGainProcessor();
}

double levelDbToLinear(double dB) {
    // NaN needs its own test: it compares false with both bounds and would reach std::pow.
    if (std::isnan(dB) || dB <= -55) {
        return 0;
    }
    if (dB >= 0) {
        return 1;
    }
    return std::clamp(std::pow(10.0, dB / 20.0), 0.0, 1.0);
}

QByteArray amplitudeChunk(double dB) {
    constexpr int kSamples = 960;
    // -20 dB is 0.1 linear, so v is 3277. v stays within 0..32767, so -v fits a qint16 too.
    const auto v = static_cast<qint16>(std::lround(32767 * levelDbToLinear(dB)));
    QByteArray bytes(kSamples * 2, Qt::Uninitialized);
    for (int i = 0; i < kSamples; ++i) {
        qToLittleEndian<qint16>(i % 2 == 0 ? v : static_cast<qint16>(-v), bytes.data() + i * 2);
    }
    return bytes;
}

}  // namespace corvanta
