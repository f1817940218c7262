#include "audio_player_plugin.h"

#include "engine.h"
#include "qt_audio_player.h"

#include <QQmlEngine>

namespace corvanta {

namespace {

void publish(velo::PluginRegistrar* registrar, const char* name) {
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    auto* service = new AudioPlayerPluginService(qmlEngine);
    service->setObjectName(QLatin1String(name));
    registrar->engine()->publishService(QLatin1String(name), service);
}

}  // namespace

AudioPlayerPluginService::AudioPlayerPluginService(QObject* parent) : QObject(parent) {}

QObject* AudioPlayerPluginService::createPlayer() {
    return new QtAudioPlayer(this);
}

void registerAudioPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kAudioPlayerPluginName);
}

void registerMediaPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kMediaPlayerPluginName);
}

}  // namespace corvanta
