#pragma once

#include "services/utils/shared_task.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace corvanta {

class FfmpegRunner;

// Turns an audio payload into MP3.
class AudioMp3Converter {
public:
    virtual ~AudioMp3Converter() = default;
    // MP3 stays as it is; WAV and any other payload go through FFmpeg. None on any failure.
    virtual QCoro::Task<std::optional<QByteArray>> convertBytesToMp3(QByteArray bytes,
                                                                      QString key) = 0;
};

struct AudioMp3ConverterLimits {
    // A payload larger than this is not handed to FFmpeg.
    qsizetype maxInputBytes = 64 * 1024 * 1024;
    // One FFmpeg run; the runner kills it after this.
    std::chrono::milliseconds runTimeout{60000};
};

// The FFmpeg converter. Its output is the cache entry of the key, so a conversion also fills
// the cache; one conversion per key runs at a time and later requests join it.
class FfmpegAudioMp3Converter : public AudioMp3Converter {
public:
    explicit FfmpegAudioMp3Converter(std::shared_ptr<FfmpegRunner> runner,
                                     AudioMp3ConverterLimits limits = {});

    QCoro::Task<std::optional<QByteArray>> convertBytesToMp3(QByteArray bytes,
                                                              QString key) override;

    // The arguments of one run: the fixed MP3 command with "-nostdin" and
    // "-protocol_whitelist file" before "-i".
    static QStringList conversionArguments(const QString& inputPath, const QString& partPath);

private:
    QCoro::Task<std::optional<QString>> sharedConversion(QString key, QString inputUri);
    static QCoro::Task<std::optional<QString>> convert(std::shared_ptr<FfmpegRunner> runner,
                                                       AudioMp3ConverterLimits limits,
                                                       QString directory, QString key,
                                                       QString inputUri);
    QString directory();

    std::shared_ptr<FfmpegRunner> m_runner;
    AudioMp3ConverterLimits m_limits;
    QString m_directory;
    std::shared_ptr<QHash<QString, SharedTask<std::optional<QString>>>> m_pending;
};

// The converter over the process's FFmpeg runner (ffmpegRunner()).
std::shared_ptr<AudioMp3Converter> createAudioMp3Converter();

}  // namespace corvanta
