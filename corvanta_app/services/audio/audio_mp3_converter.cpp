/*
 * Turns a payload into MP3 bytes, passing MP3 straight through and sending the rest to FFmpeg by
 * way of a temporary input file. convertBytesToMp3 writes that file, sharedConversion lets callers
 * with the same key wait on one task, and convert runs FFmpeg or reuses a valid cache entry. The
 * result travels between them as a file URI, and the bytes are read back only at the end. Failures
 * come out as an empty optional.
 */
#include "audio_mp3_converter.h"

#include "ffmpeg_runner.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_payload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cstdio>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcAudioConverter, "corvanta.audio.converter")

}  // namespace

// The pending table is held by shared pointer so that a suspended sharedConversion can still
// remove its entry after the converter is gone.
FfmpegAudioMp3Converter::FfmpegAudioMp3Converter(std::shared_ptr<FfmpegRunner> runner,
                                                 AudioMp3ConverterLimits limits)
    : m_runner(std::move(runner)), m_limits(limits),
      m_pending(std::make_shared<QHash<QString, SharedTask<std::optional<QString>>>>()) {}

// "-y" lets a run overwrite the part file without asking, "0:a:0" picks the first audio stream,
// and "-f mp3" names the format so it does not depend on the part file's suffix. At 64 kbit/s, ten
// seconds come to about 80,000 bytes.
QStringList FfmpegAudioMp3Converter::conversionArguments(const QString& inputPath,
                                                         const QString& partPath) {
    // The payload comes from any host a word names: FFmpeg keeps its demuxers but may open
    // nothing but local files, and never reads the terminal.
    return {QStringLiteral("-y"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-protocol_whitelist"),
            QStringLiteral("file"),
            QStringLiteral("-i"),
            inputPath,
            QStringLiteral("-map"),
            QStringLiteral("0:a:0"),
            QStringLiteral("-vn"),
            QStringLiteral("-c:a"),
            QStringLiteral("libmp3lame"),
            QStringLiteral("-ar"),
            QStringLiteral("24000"),
            QStringLiteral("-ac"),
            QStringLiteral("1"),
            QStringLiteral("-b:a"),
            QStringLiteral("64k"),
            QStringLiteral("-f"),
            QStringLiteral("mp3"),
            partPath};
}

// An empty answer is not kept, so the lookup is tried again on the next call.
QString FfmpegAudioMp3Converter::directory() {
    if (m_directory.isEmpty()) {
        m_directory = audioCacheDirectory();
    }
    return m_directory;
}

QCoro::Task<std::optional<QByteArray>> FfmpegAudioMp3Converter::convertBytesToMp3(QByteArray bytes,
                                                                                   QString key) {
    if (bytes.isEmpty()) {
        co_return std::nullopt;
    }
    // WAV is ruled out first because its samples can contain a pair of bytes that passes for an
    // MP3 frame sync.
    if (!looksLikeWavAudio(bytes) && looksLikeMp3Audio(bytes)) {
        co_return QByteArray(bytes.constData(), bytes.size());
    }
    // The limit itself still passes: 67,108,864 bytes are converted, one more is not. MP3 has
    // already returned above, whatever its size.
    if (bytes.size() > m_limits.maxInputBytes) {
        qCInfo(lcAudioConverter) << "payload of" << bytes.size() << "bytes not converted";
        co_return std::nullopt;
    }
    const QString dir = directory();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        co_return std::nullopt;
    }
    const QString input = QDir(dir).filePath(audioConversionInputName(key, bytes));
    std::optional<QByteArray> result;
    if (writeFlushedFile(input, bytes)) {
        const std::optional<QString> output =
            co_await sharedConversion(key, QUrl::fromLocalFile(input).toString());
        if (output) {
            const QUrl url(*output);
            QFile file(url.toLocalFile());
            if (url.isLocalFile() && file.open(QIODevice::ReadOnly) && file.size() > 0) {
                result = file.readAll();
            }
        }
    }
    // Reached whether the write, the conversion or the read-back failed, so the input does not
    // outlive the call on those paths.
    removeIfExists(input);
    co_return result;
}

QCoro::Task<std::optional<QString>> FfmpegAudioMp3Converter::sharedConversion(QString key,
                                                                              QString inputUri) {
    // This copy, not the member, is used after the awaits below.
    const auto pending = m_pending;
    if (auto it = pending->find(key); it != pending->end()) {
        co_return co_await it->result();
    }
    SharedTask<std::optional<QString>> task =
        SharedTask<std::optional<QString>>::start(convert(m_runner, m_limits, directory(), key,
                                                          inputUri));
    // A conversion that ended without suspending, such as a cache hit, has nobody left to join it
    // and is not recorded.
    if (!task.isDone()) {
        pending->insert(key, task);
    }
    std::optional<QString> output;
    // An exception leaves the output empty, and the table entry is still removed below.
    try {
        output = co_await task.result();
    } catch (...) {
    }
    // The table may have changed during the await, so the key is looked up afresh and only this
    // very task is erased.
    if (auto it = pending->find(key); it != pending->end() && it->isSameAs(task)) {
        pending->erase(it);
    }
    co_return output;
}

// Static, with its inputs passed by value, so a long FFmpeg run does not depend on the converter
// staying alive.
QCoro::Task<std::optional<QString>> FfmpegAudioMp3Converter::convert(
    std::shared_ptr<FfmpegRunner> runner, AudioMp3ConverterLimits limits, QString directory,
    QString key, QString inputUri) {
    const QUrl inputUrl(inputUri);
    if (inputUrl.scheme() != QLatin1String("file") || directory.isEmpty()) {
        co_return std::nullopt;
    }
    const QString inputPath = inputUrl.toLocalFile();
    // QFileInfo gives size 0 for a missing file, so this covers both absent and empty input.
    if (QFileInfo(inputPath).size() <= 0 || !QDir().mkpath(directory)) {
        co_return std::nullopt;
    }
    const QString output = QDir(directory).filePath(audioCacheEntryName(key));
    const QString part = partialPathOf(output);
    if (QFileInfo::exists(output)) {
        if (isValidAudioCacheFile(output)) {
            co_return QUrl::fromLocalFile(output).toString();
        }
        removeIfExists(output);
    }
    removeIfExists(part);
    // Checked after the cache lookup, so existing entries are still served when there is no
    // runner.
    if (!runner) {
        co_return std::nullopt;
    }
    const FfmpegRunResult run =
        co_await runner->run(conversionArguments(inputPath, part), limits.runTimeout);
    // FFmpeg writes only to the part path; the entry name is taken by rename once the run has
    // succeeded with a non-empty file.
    if (run.success && QFileInfo(part).size() > 0 &&
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(output).constData()) ==
            0) {
        if (isValidAudioCacheFile(output)) {
            co_return QUrl::fromLocalFile(output).toString();
        }
        removeIfExists(output);
        co_return std::nullopt;
    }
    if (!run.success) {
        qCInfo(lcAudioConverter).noquote()
            << "ffmpeg failed" << (run.timedOut ? "(timed out)" : "") << run.output.right(400);
    }
    removeIfExists(part);
    co_return std::nullopt;
}

std::shared_ptr<AudioMp3Converter> createAudioMp3Converter() {
    return std::make_shared<FfmpegAudioMp3Converter>(ffmpegRunner());
}

}  // namespace corvanta
