/*
 * Turns typed requests to a video writer into named channel calls with a map of arguments, and
 * turns the replies back into flags, durations or a recording result. The transport and the
 * availability check are process-wide functions that setChannel installs; the session calls and
 * the duration query reach the transport through invoke, which throws when none is set. The public
 * calls catch standard exceptions and answer with false, an empty list or a failure result, so
 * callers test the answer instead of catching. A session runs from startSession through
 * appendRawFrame to finishSession, or ends early with cancelSession.
 */
#include "services/section_recorder/apple_av_asset_writer_bridge.h"

#include <QDebug>
#include <QVariantMap>

#include <cmath>
#include <exception>

#include "services/utils/app_exception.h"

namespace corvanta {
namespace {

// Held in a function-local static, so it is built on first use and does not depend on the
// initialization order of other globals.
AssetWriterChannelCall& channel() {
    static AssetWriterChannelCall call;
    return call;
}

AssetWriterAvailability& availability() {
    static AssetWriterAvailability check;
    return check;
}

QString errorText(const std::exception& error) {
    // An AppException carries text meant for the user, which is preferred; other exceptions give
    // their what() text, read as UTF-8.
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return app->userMessage();
    return QString::fromUtf8(error.what());
}

QCoro::Task<QVariant> invoke(QString method, QVariant arguments) {
    // A copy, kept in this coroutine's frame until the reply arrives. A transport written as a
    // coroutine lambda reads its captures from the function object, so that object must outlive
    // the wait even if setChannel replaces the shared one meanwhile.
    const AssetWriterChannelCall call = channel();
    if (!call) {
        throw AppException(
            QStringLiteral(
                "MissingPluginException(No implementation found for method %1 on channel %2)")
                .arg(method, QLatin1String(AppleAvAssetWriterBridge::kChannelName)));
    }
    co_return co_await call(std::move(method), std::move(arguments));
}

void logFailure(const QString& operation, const std::exception& error, const QString& detail = {}) {
    qDebug().noquote() << QStringLiteral("[AppleAvAssetWriterBridge] %1 失败%2: %3")
                              .arg(operation, detail, errorText(error));
}

// A number of the reply in whole units; 0 when absent or not a number.
qint64 wholeNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Infinity and NaN convert to double without error but have no integer value, so they are
    // ruled out before the cast. The cast drops the fraction: 12.9 gives 12.
    if (!ok || !std::isfinite(number))
        return 0;
    return static_cast<qint64>(number);
}

}  // namespace

void AppleAvAssetWriterBridge::setChannel(AssetWriterChannelCall call,
                                          AssetWriterAvailability check) {
    // Both are replaced together: leaving out the check clears an earlier one, and isAvailable
    // then answers false even with a transport set.
    channel() = std::move(call);
    availability() = std::move(check);
}

QCoro::Task<bool> AppleAvAssetWriterBridge::isAvailable() {
    // Copied for the same reason as the transport in invoke: it has to stay alive across the
    // await.
    const AssetWriterAvailability check = availability();
    if (!channel() || !check) {
        co_return false;
    }
    try {
        co_return co_await check();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> AppleAvAssetWriterBridge::startSession(QString outputPath, qint64 width,
                                                         qint64 height, qint64 fps, qint64 bitrate,
                                                         QList<AssetWriterAudioClip> audioClips) {
    QVariantMap arguments{
        {QStringLiteral("outputPath"), outputPath}, {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},         {QStringLiteral("fps"), fps},
        {QStringLiteral("bitrate"), bitrate},
    };
    // Without clips the key is left out altogether, not sent as an empty list.
    if (!audioClips.isEmpty()) {
        QVariantList clips;
        for (const AssetWriterAudioClip& clip : audioClips)
            clips.append(QVariantMap{{QStringLiteral("path"), clip.path},
                                     {QStringLiteral("startTimeMs"), clip.startTimeMs}});
        arguments.insert(QStringLiteral("audioClips"), clips);
    }
    try {
        const QVariant reply = co_await invoke(QStringLiteral("startSession"), arguments);
        // An empty reply counts as a refusal, just as false does.
        co_return reply.isValid() && reply.toBool();
    } catch (const std::exception& error) {
        logFailure(QStringLiteral("startSession"), error);
        co_return false;
    }
}

QCoro::Task<bool> AppleAvAssetWriterBridge::appendRawFrame(qint64 frameIndex, qint64 durationFrames,
                                                           QByteArray rawRgba) {
    const QVariantMap arguments{{QStringLiteral("frameIndex"), frameIndex},
                                {QStringLiteral("durationFrames"), durationFrames},
                                {QStringLiteral("rawRgba"), rawRgba}};
    try {
        const QVariant reply = co_await invoke(QStringLiteral("appendRawFrame"), arguments);
        co_return reply.isValid() && reply.toBool();
    } catch (const std::exception& error) {
        // The frame position goes into the log line, because many calls share the same method
        // name.
        logFailure(QStringLiteral("appendRawFrame"), error,
                   QStringLiteral(" (frame %1, duration %2)").arg(frameIndex).arg(durationFrames));
        co_return false;
    }
}

QCoro::Task<SectionVideoRecordingResult> AppleAvAssetWriterBridge::finishSession(QString fileName) {
    try {
        const QVariant reply = co_await invoke(QStringLiteral("finishSession"), QVariant());
        co_return finishResultFromReply(reply, fileName);
    } catch (const std::exception& error) {
        // The failure keeps the file name and carries the error text, so the caller can show why
        // the video is absent.
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("AVAssetWriter 会话异常: ") + errorText(error));
    }
}

QCoro::Task<> AppleAvAssetWriterBridge::cancelSession() {
    try {
        co_await invoke(QStringLiteral("cancelSession"), QVariant());
    } catch (const std::exception&) {
        // Nothing to undo when the writer is gone or never existed.
    }
}

QCoro::Task<QList<double>> AppleAvAssetWriterBridge::getAudioDurations(QStringList paths) {
    // Nothing to measure, so the channel is not called. A failed call gives the same empty list,
    // and the two cases differ only in the log.
    if (paths.isEmpty())
        co_return {};
    // Built before the await: GCC cannot keep an initializer list across a suspension.
    QVariantMap arguments;
    arguments.insert(QStringLiteral("paths"), paths);
    try {
        const QVariant reply = co_await invoke(QStringLiteral("getAudioDurations"), arguments);
        QList<double> durations;
        // A value that is not a number becomes 0 and keeps its place, so later durations do not
        // shift.
        for (const QVariant& value : reply.toList())
            durations.append(value.toDouble());
        co_return durations;
    } catch (const std::exception& error) {
        logFailure(QStringLiteral("getAudioDurations"), error);
        co_return {};
    }
}

SectionVideoRecordingResult AppleAvAssetWriterBridge::finishResultFromReply(
    const QVariant& reply, const QString& fileName) {
    const QVariantMap map = reply.toMap();
    const QVariant success = map.value(QStringLiteral("success"));
    // "success" must be a real boolean: the number 1 or the text "true" is taken as failure. A
    // reply that is not a map gives an empty map and fails here too.
    if (!reply.isValid() || success.typeId() != QMetaType::Bool || !success.toBool())
        return SectionVideoRecordingResult::failure(fileName,
                                                    QStringLiteral("AVAssetWriter 会话结束失败"));
    const QVariant path = map.value(QStringLiteral("filePath"));
    SectionVideoRecordingResult result;
    result.success = true;
    // A path of another type is left out, yet the result still counts as a success; the size and
    // duration likewise fall back to 0.
    if (path.typeId() == QMetaType::QString)
        result.filePath = path.toString();
    result.fileName = fileName;
    result.fileSizeBytes = wholeNumber(map.value(QStringLiteral("fileSizeBytes")));
    result.durationSeconds = wholeNumber(map.value(QStringLiteral("durationSeconds")));
    return result;
}

}  // namespace corvanta
