#include "audio_player_plugin.h"

#include "engine.h"
#include "qt_audio_player.h"

#include <QMediaFormat>
#include <QQmlEngine>
#include <QThreadPool>

#include <atomic>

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

void AudioPlayerPluginService::warmUp() {
    static std::atomic_bool started = false;
    if (started.exchange(true)) {
        return;
    }
    // Asking for the decodable formats makes Qt's media integration, which initialises
    // GStreamer; it makes no object that lives on the worker.
    QThreadPool::globalInstance()->start(
        [] { QMediaFormat().supportedFileFormats(QMediaFormat::Decode); });
}

void registerAudioPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kAudioPlayerPluginName);
}

void registerMediaPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kMediaPlayerPluginName);
}

}  // namespace corvanta
