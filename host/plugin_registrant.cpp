#include "plugin_registrant.h"

#include <array>

#include "audio_player_plugin.h"
#include "engine.h"
#include "ffmpeg_runner_plugin.h"
#include "secure_storage_plugin.h"
#include "url_launcher_plugin.h"
#include "web_view_plugin.h"

namespace corvanta::host {

namespace {

constexpr std::array kPlugins{
    PluginEntry{"CorvantaAudioPlayerPlugin", &corvanta::registerAudioPlayerPlugin},
    PluginEntry{"CorvantaFileDropPlugin", nullptr},
    PluginEntry{"CorvantaFfmpegRunnerPlugin", &corvanta::registerFfmpegRunnerPlugin},
    PluginEntry{"CorvantaFileSelectorPlugin", nullptr},
    PluginEntry{"CorvantaWebViewPlugin", &corvanta::registerWebViewPlugin},
    PluginEntry{"CorvantaSecureStoragePlugin", &corvanta::registerSecureStoragePlugin},
    PluginEntry{"CorvantaTimezonePlugin", nullptr},
    PluginEntry{"CorvantaMediaPlayerPlugin", &corvanta::registerMediaPlayerPlugin},
    PluginEntry{"CorvantaPermissionPlugin", nullptr},
    PluginEntry{"CorvantaPrintingPlugin", nullptr},
    PluginEntry{"CorvantaRecorderPlugin", nullptr},
    PluginEntry{"CorvantaSpeechRecognitionPlugin", nullptr},
    PluginEntry{"CorvantaUrlLauncherPlugin", &corvanta::registerUrlLauncherPlugin},
};

}  // namespace

std::span<const PluginEntry> platformPlugins() {
    return kPlugins;
}

void RegisterPlugins(velo::Engine* engine) {
    for (const PluginEntry& plugin : kPlugins) {
        velo::PluginRegistrar* registrar =
            engine->registrarForPlugin(QString::fromLatin1(plugin.name));
        if (plugin.registerWith != nullptr) {
            plugin.registerWith(registrar);
        }
    }
}

}  // namespace corvanta::host
