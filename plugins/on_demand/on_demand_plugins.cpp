#include "audio_player.h"
#include "audio_player_plugin.h"
#include "capture_source_service.h"
#include "engine.h"
#include "plugin_registrar.h"
#include "qt_capture_source_service.h"
#include "secure_storage_plugin.h"

#include <QQmlEngine>
#include <QtGlobal>

#include <cstring>

namespace {

// The microphone: Qt's audio input, made on demand like the players.
void registerRecorderPlugin(velo::PluginRegistrar* registrar) {
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    auto* service = new corvanta::QtCaptureSourceService(qmlEngine);
    service->setObjectName(QLatin1String(corvanta::kRecorderPluginName));
    registrar->engine()->publishService(QLatin1String(corvanta::kRecorderPluginName), service);
}

}  // namespace

// The plug-ins whose libraries are heavy to load (Qt Multimedia with its media back-end, the
// keyring over D-Bus): the host opens this library when the module first asks for one of their
// services.
extern "C" Q_DECL_EXPORT bool velo_register_on_demand_plugin(const char* pluginName,
                                                             velo::PluginRegistrar* registrar) {
    struct Plugin {
        const char* name;
        void (*registerWith)(velo::PluginRegistrar*);
    };
    static constexpr Plugin kPlugins[] = {
        {corvanta::kAudioPlayerPluginName, &corvanta::registerAudioPlayerPlugin},
        {corvanta::kMediaPlayerPluginName, &corvanta::registerMediaPlayerPlugin},
        {corvanta::kSecureStoragePluginName, &corvanta::registerSecureStoragePlugin},
        {corvanta::kRecorderPluginName, &registerRecorderPlugin},
    };
    for (const Plugin& plugin : kPlugins) {
        if (std::strcmp(plugin.name, pluginName) == 0) {
            plugin.registerWith(registrar);
            return true;
        }
    }
    return false;
}
