#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace corvanta {

using Pcm16Samples = QList<qint16>;

// Every byte and sample of one capture, decoding little-endian 16-bit samples across chunk
// borders: an odd last byte waits for its high byte in the next chunk.
class Pcm16Buffer {
public:
    Pcm16Samples add(const QByteArray& bytes);
    void clear();

    const QByteArray& bytes() const { return m_bytes; }
    const Pcm16Samples& samples() const { return m_samples; }
    std::optional<quint8> carryByte() const { return m_carry; }

private:
    QByteArray m_bytes;
    Pcm16Samples m_samples;
    std::optional<quint8> m_carry;
};

class Pcm16SignalStatsAccumulator {
public:
    void add(const Pcm16Samples& samples);
    void reset();

    qint64 sampleCount() const { return m_sampleCount; }
    qint64 maxAbsSample() const { return m_maxAbsSample; }
    double sumOfSquares() const { return m_sumOfSquares; }
    qint64 clippedSamples() const { return m_clippedSamples; }

private:
    qint64 m_sampleCount = 0;
    qint64 m_maxAbsSample = 0;
    double m_sumOfSquares = 0;
    qint64 m_clippedSamples = 0;
};

// Glides a gain from chunk to chunk so that quiet speech stays visible in the live waveform;
// the first four chunks measure the room's background.
class Pcm16RealtimeGainProcessor {
public:
    static constexpr double kTargetPeak = 0.65;
    static constexpr double kMaxGain = 32;
    static constexpr double kGateFloor = 0.003;

    Pcm16Samples process(const Pcm16Samples& samples);
    void reset();

    double currentGain() const { return m_currentGain; }
    double targetGain() const { return m_targetGain; }
    double noisePeak() const { return m_noisePeak; }

private:
    double m_currentGain = 1;
    double m_targetGain = 1;
    double m_peakEnvelope = 0;
    qint64 m_chunkCount = 0;
    double m_noisePeak = 0;
    double m_noiseRms = 0;
};

// A recorder level in dBFS as a linear level 0..1: -55 dBFS and below are silence.
double levelDbToLinear(double dB);

// The synthetic live chunk of one 60 ms level reading: 960 samples alternating +v and -v,
// v = round(32767 * linear level), as little-endian bytes.
QByteArray amplitudeChunk(double dB);

}  // namespace corvanta
