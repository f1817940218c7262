#include "audio_player.h"
#include "audio_player_plugin.h"
#include "plugin_registrar.h"
#include "secure_storage_plugin.h"

#include <QtGlobal>

#include <cstring>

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
    };
    for (const Plugin& plugin : kPlugins) {
        if (std::strcmp(plugin.name, pluginName) == 0) {
            plugin.registerWith(registrar);
            return true;
        }
    }
    return false;
}
