/*
 * Connects a method channel to a writer object, which the handler holds weakly so that a call
 * arriving after the writer's end is answered as not implemented.
 */
#include "asset_writer_plugin.h"

#include <QPointer>

#include "ffmpeg_asset_writer.h"
#include "method_channel.h"
#include "plugin_registrar.h"

namespace corvanta {

void registerAssetWriterPlugin(velo::PluginRegistrar* registrar) {
    velo::Messenger* messenger = registrar != nullptr ? registrar->messenger() : nullptr;
    if (messenger == nullptr) {
        return;
    }
    // The empty runner makes the writer use ffmpegRunner(); the messenger, as its QObject parent,
    // deletes it.
    auto* writer = new FfmpegAssetWriter({}, messenger);
    writer->setObjectName(QLatin1String(kAssetWriterPluginName));
    messenger->setMethodCallHandler(
        QLatin1String(kAssetWriterChannel),
        [writer = QPointer<FfmpegAssetWriter>(writer)](const velo::MethodCall& call,
                                                        velo::MethodReply reply) {
            if (writer) {
                writer->handle(call, std::move(reply));
            } else {
                reply(velo::MethodResult::notImplemented());
            }
        });
}

}  // namespace corvanta
