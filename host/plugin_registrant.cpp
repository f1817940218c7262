/*
 * Registers the platform plug-ins with the engine from one ordered table. RegisterPlugins takes a
 * registrar for each entry, then registers the plug-in at once, publishes it for later or leaves
 * it at that. Plug-ins for later share one library, which is loaded when the first of them is
 * asked for.
 */
#include "plugin_registrant.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <array>

#include "asset_writer_plugin.h"
#include "engine.h"
#include "ffmpeg_runner_plugin.h"
#include "file_selector_plugin.h"
#include "url_launcher_plugin.h"
#include "web_view_plugin.h"

namespace corvanta::host {

namespace {

// An entry marked true has no function here because the on-demand library registers it by name.
constexpr std::array kPlugins{
    PluginEntry{"CorvantaAudioPlayerPlugin", nullptr, true},
    PluginEntry{"CorvantaFileDropPlugin", nullptr},
    PluginEntry{"CorvantaFfmpegRunnerPlugin", &corvanta::registerFfmpegRunnerPlugin},
    PluginEntry{"CorvantaFileSelectorPlugin", &corvanta::registerFileSelectorPlugin},
    PluginEntry{"CorvantaWebViewPlugin", &corvanta::registerWebViewPlugin},
    PluginEntry{"CorvantaSecureStoragePlugin", nullptr, true},
    PluginEntry{"CorvantaTimezonePlugin", nullptr},
    PluginEntry{"CorvantaMediaPlayerPlugin", nullptr, true},
    PluginEntry{"CorvantaPermissionPlugin", nullptr},
    PluginEntry{"CorvantaPrintingPlugin", nullptr},
    PluginEntry{"CorvantaRecorderPlugin", nullptr, true},
    PluginEntry{"CorvantaSpeechRecognitionPlugin", nullptr},
    PluginEntry{"CorvantaUrlLauncherPlugin", &corvanta::registerUrlLauncherPlugin},
    // The video writer answers its channel; the original platform had none.
    PluginEntry{"CorvantaAssetWriterPlugin", &corvanta::registerAssetWriterPlugin},
};

// Opened once, beside the application module, and never unloaded: the services it makes live
// as long as the engine.
velo::OnDemandPluginEntry onDemandEntry(const velo::Project& project) {
    // The static runs this once and keeps the result, even a null one: a missing library is looked
    // for and warned about a single time. The first caller's project decides the folder.
    static const velo::OnDemandPluginEntry entry = [&project]() -> velo::OnDemandPluginEntry {
        const QString folder = QFileInfo(project.modulePath()).absolutePath();
        auto* library =
            new QLibrary(QDir(folder).filePath(QLatin1String(kOnDemandPluginLibrary)));
        auto resolved = reinterpret_cast<velo::OnDemandPluginEntry>(
            library->resolve(velo::kOnDemandPluginEntrySymbol));
        if (resolved == nullptr) {
            qWarning().noquote() << "Corvanta: the on-demand plug-ins are missing:"
                                 << library->errorString();
            // Deleted only after the warning has read its error text.
            delete library;
        }
        return resolved;
    }();
    return entry;
}

}  // namespace

std::span<const PluginEntry> platformPlugins() {
    return kPlugins;
}

void RegisterPlugins(velo::Engine* engine) {
    for (const PluginEntry& plugin : kPlugins) {
        const QString name = QString::fromLatin1(plugin.name);
        velo::PluginRegistrar* registrar = engine->registrarForPlugin(name);
        // Tested before the function, since on-demand entries have a null one and would otherwise
        // be skipped.
        if (plugin.onDemand) {
            // Runs after this loop has ended, so it holds copies of the two pointers: the name is
            // a string literal, and the registrar has to stay valid until the service is
            // requested.
            engine->publishServiceOnDemand(name, [registrar, name = plugin.name] {
                if (auto entry = onDemandEntry(registrar->engine()->project())) {
                    entry(name, registrar);
                }
            });
        } else if (plugin.registerWith != nullptr) {
            plugin.registerWith(registrar);
        }
    }
}

}  // namespace corvanta::host
