#pragma once

#include "audio_recorder.h"

#include <QFile>
#include <QList>

#include <memory>

namespace corvanta {

// The registration name of the recorder.
inline constexpr char kRecorderPluginName[] = "CorvantaRecorderPlugin";

// Records the capture source into a 16-bit PCM WAV file with its own header (sizes written at
// stop) and meters the peak of the last 60 ms.
class CorvantaRecorderPlugin : public AudioRecorder {
public:
    explicit CorvantaRecorderPlugin(std::unique_ptr<AudioCaptureSource> source);
    ~CorvantaRecorderPlugin() override;

    bool hasPermission() override;
    bool isEncoderSupported(const QString& encoder) override;
    void start(const QString& path, const RecorderConfig& config) override;
    std::optional<QString> stop() override;
    void pause() override;
    void resume() override;
    double amplitudeDb() override;
    void dispose() override;

private:
    void receive(const QByteArray& pcm);

    std::unique_ptr<AudioCaptureSource> m_source;
    std::unique_ptr<QFile> m_file;
    QString m_path;
    int m_sampleRate = 44100;
    int m_channels = 1;
    quint32 m_dataBytes = 0;
    bool m_paused = false;
    std::optional<quint8> m_carry;
    // The magnitudes of the newest samples, at most 60 ms of them.
    QList<int> m_recent;
};

}  // namespace corvanta
