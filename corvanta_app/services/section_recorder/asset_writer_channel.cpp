/*
 * Installs two functions on the bridge: one forwards a method call to the messenger and turns
 * error replies into exceptions, the other says whether the host can encode.
 */
#include "services/section_recorder/asset_writer_channel.h"

#include <QPointer>

#include <qcoro/qcorofuture.h>

#include "ffmpeg_asset_writer.h"
#include "method_channel.h"
#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/utils/app_exception.h"

namespace corvanta {

void installAssetWriterChannel(velo::Messenger* messenger) {
    // The installed functions stay with the bridge and can outlive the messenger. The guarded
    // pointer then turns null, so a late call throws and the availability check answers false.
    const QPointer<velo::Messenger> guarded(messenger);
    const QString channel = QLatin1String(AppleAvAssetWriterBridge::kChannelName);
    AppleAvAssetWriterBridge::setChannel(
        [guarded, channel](QString method, QVariant arguments) -> QCoro::Task<QVariant> {
            if (!guarded) {
                throw AppException(QStringLiteral("MissingPluginException"));
            }
            // Named before the await: this compiler destroys a temporary operand of co_await twice.
            QFuture<velo::MethodResult> reply = guarded->invokeMethod(channel, method, arguments);
            const velo::MethodResult result = co_await reply;
            // Told apart from an ordinary error reply first, so that the exception names the
            // method and the channel.
            if (result.isNotImplemented()) {
                throw AppException(
                    QStringLiteral("MissingPluginException(No implementation found for method "
                                   "%1 on channel %2)")
                        .arg(method, channel));
            }
            if (!result.isSuccess()) {
                throw AppException(result.errorMessage());
            }
            co_return result.value();
        },
        [guarded, channel]() -> QCoro::Task<bool> {
            // The encoder probe is skipped when nothing handles the channel, since encoders are no
            // use without a host to call.
            if (!guarded || !guarded->hasHandler(channel)) {
                co_return false;
            }
            auto probing = FfmpegAssetWriter::encodersAvailable();
            co_return co_await std::move(probing);
        });
}

}  // namespace corvanta
