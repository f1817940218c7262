#pragma once

#include "audio_player.h"

#include <QObject>

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

// What the host publishes: a maker of Qt players reached by name and meta-call, because the
// host and the module each carry their own copy of this library. A player it makes is a child
// of the service until the caller takes it.
class AudioPlayerPluginService : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayerPluginService(QObject* parent = nullptr);

    Q_INVOKABLE QObject* createPlayer();
    // Starts the media backend (GStreamer's init and its plug-in registry, the longest part of
    // the first player) on a worker, once per process, so that the first page with players does
    // not wait for it on the UI thread. Returns at once; a player made meanwhile waits for it.
    Q_INVOKABLE void warmUp();
};

// The host's registration of the two player plug-ins (kAudioPlayerPluginName and
// kMediaPlayerPluginName), each a service owned by the engine's QML engine.
void registerAudioPlayerPlugin(velo::PluginRegistrar* registrar);
void registerMediaPlayerPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
