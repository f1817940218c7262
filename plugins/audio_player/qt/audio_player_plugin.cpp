#include "audio_player_plugin.h"

#include "engine.h"
#include "qt_audio_player.h"

#include <QLibrary>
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

// Each GStreamer element a player and its output make first loads its plug-in's library; made
// and dropped here once, the players made later find those libraries loaded. That includes the
// sinks the output's autoaudiosink tries and the MP3 decoders a preroll picks from: loaded by a
// player's streaming thread, a library holds the loader's lock, and the UI thread starting the
// next player's threads waits for it. GStreamer is reached through the library Qt's back-end
// has already loaded; without it nothing happens.
void loadPlayerElements() {
    QLibrary gstreamer(QStringLiteral("gstreamer-1.0"), 0);
    using Make = void* (*)(const char*, const char*);
    using Unref = void (*)(void*);
    const auto make = reinterpret_cast<Make>(gstreamer.resolve("gst_element_factory_make"));
    const auto unref = reinterpret_cast<Unref>(gstreamer.resolve("gst_object_unref"));
    if (make == nullptr || unref == nullptr) {
        return;
    }
    for (const char* name :
         {"input-selector", "uridecodebin", "decodebin", "typefind", "queue", "identity",
          "audioconvert", "audioresample", "volume", "autoaudiosink", "fakesink", "videoconvert",
          "videoscale", "id3demux", "mpegaudioparse", "mpg123audiodec", "avdec_mp3", "wavparse",
          "pulsesink", "alsasink", "jackaudiosink", "oss4sink", "osssink"}) {
        if (void* element = make(name, nullptr)) {
            unref(element);
        }
    }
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
    QThreadPool::globalInstance()->start([] {
        // Asking for the decodable formats makes Qt's media integration, which initialises
        // GStreamer and its registry.
        QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
        loadPlayerElements();
    });
}

void registerAudioPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kAudioPlayerPluginName);
}

void registerMediaPlayerPlugin(velo::PluginRegistrar* registrar) {
    publish(registrar, kMediaPlayerPluginName);
}

}  // namespace corvanta
