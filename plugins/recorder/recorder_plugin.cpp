/*
 * Writes incoming PCM to a WAV file and keeps the newest sample magnitudes for the level meter.
 * start() creates the file with an empty header and then opens the source, receive() appends and
 * meters, and stop() rewrites the header with the final size. An open m_file means a recording is
 * in progress, and the other methods test it. After dispose() the source is gone and start()
 * throws.
 */
#include "recorder_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvanta {

CorvantaRecorderPlugin::CorvantaRecorderPlugin(std::unique_ptr<AudioCaptureSource> source)
    : m_source(std::move(source)) {}

CorvantaRecorderPlugin::~CorvantaRecorderPlugin() {
    dispose();
}

bool CorvantaRecorderPlugin::hasPermission() {
    return m_source && m_source->hasInputDevice();
}

bool CorvantaRecorderPlugin::isEncoderSupported(const QString& encoder) {
    return encoder.compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

void CorvantaRecorderPlugin::start(const QString& path, const RecorderConfig& config) {
    if (!m_source) {
        throw RecorderError("recorder disposed");
    }
    // Finishes a running recording first, so its header is completed before the state is reused.
    stop();
    auto file = std::make_unique<QFile>(path);
    // A new file of our own: an existing one (or a link) of that name is never written through.
    QFile::remove(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw RecorderError("cannot create the recording file");
    }
    // Narrowed to the owner before the first byte is written.
    file->setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_sampleRate = config.sampleRate;
    m_channels = config.channels;
    m_dataBytes = 0;
    m_carry.reset();
    m_recent.clear();
    m_paused = false;
    // Holds the place of the header with a data size of 0; stop() overwrites it in place, so both
    // must be 44 bytes long.
    file->write(pcm16WavHeader(m_sampleRate, m_channels, 0));
    // Set before the source starts, because receive() drops PCM while there is no file.
    m_file = std::move(file);
    m_path = path;
    try {
        m_source->start(m_sampleRate, m_channels, [this](const QByteArray& pcm) { receive(pcm); });
    } catch (...) {
        // A failed start leaves neither a file nor a recording state behind, and the caller gets
        // the source's own error.
        m_file->close();
        m_file.reset();
        QFile::remove(path);
        m_path.clear();
        throw;
    }
}

void CorvantaRecorderPlugin::receive(const QByteArray& pcm) {
    if (!m_file || m_paused || pcm.isEmpty()) {
        return;
    }
    // Past the most a WAV header can describe, the rest of the recording is dropped.
    const qsizetype room = wavDataRoom(m_dataBytes, pcm.size());
    if (room <= 0) {
        return;
    }
    m_file->write(pcm.constData(), room);
    m_dataBytes += static_cast<quint32>(room);
    // 60 ms at 44100 Hz mono is 2646 samples. At least 1 is kept, so very low rates still have a
    // level.
    const qsizetype window = std::max<qsizetype>(m_sampleRate * m_channels * 60 / 1000, 1);
    qsizetype at = 0;
    const auto byteAt = [&pcm](qsizetype i) { return static_cast<quint8>(pcm.at(i)); };
    auto push = [this](quint16 raw) {
        // Widened to int before abs(), since the magnitude of -32768 does not fit 16 bits.
        m_recent.append(std::abs(static_cast<int>(static_cast<qint16>(raw))));
    };
    if (m_carry) {
        // A delivery may end in the middle of a sample. If 0x34 was left over and this one begins
        // with 0x12, the sample is 0x1234.
        push(static_cast<quint16>(*m_carry | (byteAt(0) << 8)));
        m_carry.reset();
        at = 1;
    }
    for (; at + 1 < pcm.size(); at += 2) {
        push(static_cast<quint16>(byteAt(at) | (byteAt(at + 1) << 8)));
    }
    if (at < pcm.size()) {
        m_carry = byteAt(at);
    }
    if (m_recent.size() > window) {
        m_recent.remove(0, m_recent.size() - window);
    }
}

std::optional<QString> CorvantaRecorderPlugin::stop() {
    if (!m_file) {
        return std::nullopt;
    }
    // Stopped while the file is still open, so PCM delivered during the stop can still be written.
    if (m_source) {
        m_source->stop();
    }
    // An odd byte left over is no sample: the data stays whole frames.
    if (m_dataBytes % 2 != 0) {
        m_file->resize(44 + m_dataBytes - 1);
        --m_dataBytes;
    }
    m_file->seek(0);
    m_file->write(pcm16WavHeader(m_sampleRate, m_channels, m_dataBytes));
    m_file->flush();
    m_file->close();
    m_file.reset();
    m_recent.clear();
    // Returns the path and empties the member in one step.
    return std::exchange(m_path, QString());
}

void CorvantaRecorderPlugin::pause() {
    if (m_file && !m_paused) {
        m_source->suspend();
        m_paused = true;
    }
}

void CorvantaRecorderPlugin::resume() {
    if (m_file && m_paused) {
        m_source->resume();
        m_paused = false;
    }
}

double CorvantaRecorderPlugin::amplitudeDb() {
    if (m_recent.isEmpty()) {
        return -160;
    }
    const int peak = *std::max_element(m_recent.begin(), m_recent.end());
    // Digital silence has a peak of 0, whose logarithm would be minus infinity.
    if (peak <= 0) {
        return -160;
    }
    // Full scale, 32768, is 0 dBFS; a peak of 16384 gives about -6.
    return 20 * std::log10(peak / 32768.0);
}

void CorvantaRecorderPlugin::dispose() {
    // Must come before the source is released, since finishing a recording stops it.
    stop();
    m_source.reset();
}

}  // namespace corvanta
