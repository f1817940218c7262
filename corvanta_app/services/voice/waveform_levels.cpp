/*
 * Reduces audio to short lists of bar heights for drawing, and reshapes such lists. WAV bytes go
 * through decodePcm16WavWaveform(), which finds the sample data, and samplePcm16Waveform(), which
 * takes one peak per bar and normalizes the result. Padding and resampling then fit finished
 * levels to a bar count. WaveformPeakAccumulator is the incremental counterpart: it is fed samples
 * as they come and can be read at any point.
 */
#include "waveform_levels.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// Neither reader checks bounds; the caller must make sure that 2 bytes, or 4 for u32, exist from
// at onwards.
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Widened to int first, so that -32768 gives exactly 1.0.
double sampleMagnitude(qint16 sample) {
    return std::abs(static_cast<int>(sample)) / 32768.0;
}

}  // namespace

std::optional<Pcm16WavWaveform> decodePcm16WavWaveform(
    const QByteArray& bytes, int barCount, std::chrono::microseconds leadingTransientDuration) {
    if (barCount <= 0 || bytes.size() < 12 || !bytes.startsWith("RIFF") ||
        bytes.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<int> format;
    int channels = 0;
    qint64 sampleRate = 0;
    int bitsPerSample = 0;
    std::optional<std::pair<qsizetype, qsizetype>> data;
    qsizetype at = 12;
    while (bytes.size() - at >= 8) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A declared size beyond the end is cut to the bytes present, so a truncated file still
        // decodes: 0xFFFFFFFF with 1000 bytes left gives 1000.
        const qsizetype usable = static_cast<qsizetype>(std::min<qint64>(size, bytes.size() - body));
        // Sixteen bytes are needed because the bit depth is read from offsets 14 and 15 of the
        // chunk.
        if (id == "fmt " && usable >= 16) {
            format = u16(bytes, body);
            channels = u16(bytes, body + 2);
            sampleRate = u32(bytes, body + 4);
            bitsPerSample = u16(bytes, body + 14);
        } else if (id == "data") {
            // The walk goes on after this, so "fmt " may also follow "data", and a later "data"
            // chunk replaces an earlier one.
            data = std::make_pair(body, usable);
        }
        // RIFF pads chunks of odd size with one byte: a chunk at 12 of size 5 has its body at 20
        // and the next chunk at 26.
        const qint64 next = body + size + (size % 2);
        if (next <= at) {
            break;
        }
        if (next >= bytes.size()) {
            break;
        }
        at = static_cast<qsizetype>(next);
    }
    // Format 1 is plain PCM. An absent "fmt " chunk leaves format empty, which also compares
    // unequal to 1.
    if (format != 1 || channels < 1 || sampleRate < 1 || bitsPerSample != 16 || !data) {
        return std::nullopt;
    }
    return samplePcm16Waveform(bytes.mid(data->first, data->second), channels,
                               leadingTransientDuration, static_cast<int>(sampleRate), barCount);
}

std::optional<Pcm16WavWaveform> samplePcm16Waveform(const QByteArray& pcmData, int channels,
                                                    std::chrono::microseconds leadingTransient,
                                                    int sampleRate, int barCount) {
    if (sampleRate <= 0 || channels <= 0 || barCount <= 0) {
        return std::nullopt;
    }
    // A frame is one sample per channel, and an incomplete last frame is dropped: 10 bytes of
    // stereo make 2 frames.
    const qint64 frames = pcmData.size() / (2 * channels);
    if (frames < 1) {
        return std::nullopt;
    }
    const qint64 skip = std::clamp<qint64>(
        std::llround(sampleRate * (leadingTransient.count() / 1e6)), 0, frames);
    WaveformLevels levels;
    levels.reserve(barCount);
    for (int i = 0; i < barCount; ++i) {
        qint64 start = frames * i / barCount;
        // Each bar spans at least one frame. With fewer frames than bars, neighbours repeat a
        // frame: of 3 frames over 56 bars, bars 0 to 18 all read frame 0.
        qint64 end = std::max<qint64>(frames * (i + 1) / barCount, start + 1);
        end = std::clamp<qint64>(end, start + 1, frames);
        // Only the first bar leaves out the transient, and it keeps at least its last frame. For
        // 16000 frames at 16 kHz and 56 bars, bar 0 covers frames 0 to 284; a 20 ms skip is 320
        // frames, so frame 284 alone remains.
        if (i == 0) {
            start = std::min(std::max(start, skip), end - 1);
        }
        double peak = 0;
        for (qint64 frame = start; frame < end; ++frame) {
            for (int channel = 0; channel < channels; ++channel) {
                const qsizetype at = (frame * channels + channel) * 2;
                peak = std::max(peak, sampleMagnitude(static_cast<qint16>(u16(pcmData, at))));
            }
        }
        // Silence maps to 0.08, a peak of 0.5 to 0.51 and full scale to 0.94.
        levels.append(std::clamp(peak * 0.86 + 0.08, 0.08, 0.94));
    }
    // The duration counts all frames, skipped ones included: 8000 frames at 16 kHz are 500000 µs.
    return Pcm16WavWaveform{
        normalizeWaveformLevels(levels),
        std::chrono::microseconds(std::llround(frames * 1'000'000.0 / sampleRate))};
}

WaveformLevels normalizeWaveformLevels(const WaveformLevels& levels) {
    if (levels.isEmpty()) {
        return {};
    }
    const double m = *std::max_element(levels.begin(), levels.end());
    // Near-silent levels stay as they are, since scaling would blow background noise up to full
    // height. Otherwise the loudest bar moves to 0.9: with a maximum of 0.51, a level of 0.255
    // becomes 0.45.
    if (m <= 0.12) {
        return levels;
    }
    WaveformLevels out;
    out.reserve(levels.size());
    for (const double level : levels) {
        out.append(std::clamp(level * 0.9 / m, 0.08, 0.94));
    }
    return out;
}

WaveformLevels withWaveformSilencePadding(const WaveformLevels& levels,
                                          std::optional<double> durationSeconds,
                                          double leadingSilenceSeconds,
                                          double trailingSilenceSeconds) {
    constexpr int kBars = kReferenceWaveformBars;
    WaveformLevels bars(kBars, kIdleWaveformLevel);
    if (levels.isEmpty()) {
        return bars;
    }
    // A missing duration counts as 4 s, and the positive lower bound keeps total above zero for
    // the divisions below.
    const double d = std::clamp(durationSeconds.value_or(4.0), 0.001, 3600.0);
    const double lead = std::max(leadingSilenceSeconds, 0.0);
    const double trail = std::max(trailingSilenceSeconds, 0.0);
    const double total = d + lead + trail;
    const int first = std::clamp(static_cast<int>(std::lround(lead * kBars / total)), 0, kBars);
    const int trailing = static_cast<int>(std::lround(trail * kBars / total));
    // Two seconds of sound with 1 s of silence on each side give first = 14 and end = 42, so 28
    // bars carry sound. The lower bound first keeps count from going negative when both sides
    // round up.
    const int end = std::clamp(kBars - trailing, first, kBars);
    const int count = end - first;
    if (count <= 0) {
        return bars;
    }
    const qsizetype size = levels.size();
    for (int j = 0; j < count; ++j) {
        // Picks single levels and does not take peaks: 56 levels over 28 bars use every second
        // one.
        const qsizetype index = std::clamp<qsizetype>(j * size / count, 0, size - 1);
        bars[first + j] = std::clamp(std::max(levels.at(index), 0.0), kIdleWaveformLevel, 0.94);
    }
    return bars;
}

WaveformLevels resampleWaveformPeaks(const WaveformLevels& levels, int count) {
    if (count <= 0 || levels.isEmpty()) {
        return {};
    }
    const qsizetype size = levels.size();
    // A list that already has the right length is returned as it is, without the 0..1 clamp below.
    if (size == count) {
        return levels;
    }
    WaveformLevels out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qsizetype start = std::clamp<qsizetype>(i * size / count, 0, size - 1);
        // The end is rounded up and the start down, so no level is lost and neighbouring windows
        // may overlap: 5 levels into 2 read 0 to 2 and 2 to 4. When stretching, levels repeat.
        const qsizetype ceiled = ((i + 1) * size + count - 1) / count;
        const qsizetype end = std::clamp<qsizetype>(std::max(ceiled, start + 1), start + 1, size);
        double peak = 0;
        for (qsizetype k = start; k < end; ++k) {
            peak = std::max(peak, levels.at(k));
        }
        out.append(std::clamp(peak, 0.0, 1.0));
    }
    return out;
}

// A plain path gives nullopt, also one like "C:/a.wav", whose drive letter QUrl parses as a
// scheme; waveformExtractionSource() then passes it on unchanged.
std::optional<QUrl> localWaveformSourceUri(const QString& source) {
    const QUrl uri(source.trimmed());
    if (uri.scheme() == QLatin1String("file") && !uri.path().isEmpty()) {
        return uri;
    }
    return std::nullopt;
}

QString waveformExtractionSource(const QString& source) {
    if (const auto uri = localWaveformSourceUri(source)) {
        return uri->toLocalFile();
    }
    return source;
}

std::optional<WindowsRecordingData> readWindowsRecording(const QString& path, int barCount) {
    if (path.isEmpty() || barCount <= 0) {
        return std::nullopt;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() <= 44 || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // Checked again on the bytes read, because the read may return less than the size seen before.
    if (bytes.size() <= 44) {
        return std::nullopt;
    }
    const auto decoded = decodePcm16WavWaveform(bytes, barCount, std::chrono::milliseconds(20));
    if (!decoded || decoded->duration.count() <= 0) {
        return std::nullopt;
    }
    return WindowsRecordingData{std::move(bytes), decoded->duration, decoded->levels};
}

WaveformPeakAccumulator::WaveformPeakAccumulator(qint64 barCount,
                                                 std::chrono::microseconds timelineDuration)
    : m_barCount(std::max<qint64>(barCount, 0)) {
    // Assumes 16000 samples per second: 30 s over 60 bars gives 8000 samples per bar. Both lower
    // bounds of 1 matter, one against a division by zero and the other so that each bar takes at
    // least one sample.
    const double perBar = timelineDuration.count() * 16000.0 / 1'000'000.0 /
                          static_cast<double>(std::max<qint64>(barCount, 1));
    m_samplesPerBar = std::max<qint64>(std::llround(perBar), 1);
    m_rawPeaks = QList<double>(m_barCount, 0.0);
}

void WaveformPeakAccumulator::add(const QList<qint16>& samples) {
    for (const qint16 sample : samples) {
        // Samples past the last bar are ignored. A bar left half full is continued by the next
        // call.
        if (m_barIndex >= m_barCount) {
            return;
        }
        const double x = std::clamp(std::abs(static_cast<int>(sample)), 0, 32767) / 32768.0;
        // The clamp above would make -32768 slightly less than full scale, so it is set to 1.0
        // here.
        const double value = sample == -32768 ? 1.0 : x;
        m_rawPeaks[m_barIndex] = std::max(m_rawPeaks.at(m_barIndex), value);
        if (++m_samplesInBar >= m_samplesPerBar) {
            m_samplesInBar = 0;
            ++m_barIndex;
        }
    }
}

WaveformLevels WaveformPeakAccumulator::peaks() const {
    // Includes the bar still being filled, so the newest sound shows before its bar is complete.
    const qint64 n = std::min(m_barCount, m_barIndex + (m_samplesInBar > 0 ? 1 : 0));
    WaveformLevels out;
    out.reserve(n);
    double v = 0;
    for (qint64 i = 0; i < n; ++i) {
        // Peaks up to 0.012 become 0. A peak of 0.506 gives 0.5, which the exponent lifts to about
        // 0.68.
        const double c = std::clamp((m_rawPeaks.at(i) - 0.012) / 0.988, 0.0, 1.0);
        const double e = std::pow(c, 0.55);
        // Rises faster than it falls: from 0.5, a target of 1 leads to 0.825 and a target of 0 to
        // 0.36. The smoothing starts from 0 on each call and leaves m_rawPeaks untouched, so
        // repeated calls agree.
        v += (e - v) * (v <= e ? 0.65 : 0.28);
        out.append(std::clamp(v, 0.0, 1.0));
    }
    return out;
}

}  // namespace corvanta
