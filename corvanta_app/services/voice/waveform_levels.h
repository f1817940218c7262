#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace corvanta {

using WaveformLevels = QList<double>;

inline constexpr int kReferenceWaveformBars = 56;
inline constexpr double kIdleWaveformLevel = 0.06;
inline constexpr double kReferenceLeadingSilenceSeconds = 1.5;
inline constexpr double kReferenceTrailingSilenceSeconds = 2.0;

struct Pcm16WavWaveform {
    WaveformLevels levels;
    std::chrono::microseconds duration{0};
};

// The bars of a 16-bit PCM WAV file; none for anything else (another format or sample size,
// no "fmt " or "data" chunk). A "data" chunk that claims more than the file holds is read up
// to the end of the file.
std::optional<Pcm16WavWaveform> decodePcm16WavWaveform(
    const QByteArray& bytes, int barCount,
    std::chrono::microseconds leadingTransientDuration = std::chrono::microseconds(0));

std::optional<Pcm16WavWaveform> samplePcm16Waveform(const QByteArray& pcmData, int channels,
                                                    std::chrono::microseconds leadingTransient,
                                                    int sampleRate, int barCount);

// Scales the loudest bar to 0.9 unless the audio is near silent (maximum 0.12 or less).
WaveformLevels normalizeWaveformLevels(const WaveformLevels& levels);

// Lays the levels on the 56 bars of a timeline with silence before and after the audio.
WaveformLevels withWaveformSilencePadding(const WaveformLevels& levels,
                                          std::optional<double> durationSeconds,
                                          double leadingSilenceSeconds,
                                          double trailingSilenceSeconds);

// Fits levels to `count` bars: upsampling repeats levels, downsampling keeps each window's peak.
WaveformLevels resampleWaveformPeaks(const WaveformLevels& levels, int count);

std::optional<QUrl> localWaveformSourceUri(const QString& source);
QString waveformExtractionSource(const QString& source);

struct WindowsRecordingData {
    QByteArray bytes;
    std::chrono::microseconds duration{0};
    WaveformLevels levels;
};

// The learner's finished recording, or none when it holds no audio (44 bytes or less, or not
// a 16-bit PCM WAV file).
std::optional<WindowsRecordingData> readWindowsRecording(const QString& path, int barCount);

// Builds the live waveform from the capture's chunks (16,000 samples a second).
class WaveformPeakAccumulator {
public:
    WaveformPeakAccumulator(qint64 barCount, std::chrono::microseconds timelineDuration);

    void add(const QList<qint16>& samples);
    WaveformLevels peaks() const;

    qint64 barCount() const { return m_barCount; }
    qint64 samplesPerBar() const { return m_samplesPerBar; }

private:
    qint64 m_barCount = 0;
    qint64 m_samplesPerBar = 1;
    QList<double> m_rawPeaks;
    qint64 m_samplesInBar = 0;
    qint64 m_barIndex = 0;
};

}  // namespace corvanta
