#pragma once

#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/network/wire_network_client.h"

#include "devserver_fixture.h"
#include "fake_audio_network.h"
#include "fake_ffmpeg_runner.h"
#include "process_ffmpeg_runner.h"

#include <QSslCertificate>
#include <QStandardPaths>

#include <memory>

namespace corvanta::testing {

inline const QString kFakeAudioFileHost = QStringLiteral("https://files.example");
inline const QString kFakeFallbackAssetHost = QStringLiteral("https://assets.example");

// A word-audio service on fakes: the network and the FFmpeg runner given, the disk store of the
// current application folder, and the hosts "https://files.example" then
// "https://assets.example".
inline ReliableAudioServiceOptions fakeAudioServiceOptions(std::shared_ptr<FakeAudioNetwork> network,
                                                           std::shared_ptr<FakeFfmpegRunner> runner,
                                                           SharedAudioSession* session,
                                                           TimerFactory timers) {
    ReliableAudioServiceOptions options;
    options.http = std::move(network);
    options.store = createAudioCacheFileStore();
    options.converter = std::make_shared<FfmpegAudioMp3Converter>(std::move(runner));
    options.session = session;
    options.timers = std::move(timers);
    options.hosts = [] { return AudioUrlHosts{kFakeAudioFileHost, kFakeFallbackAssetHost}; };
    return options;
}

// A word-audio service on the stand-in: a network client trusting its CA, the real FFmpeg
// runner, and the stand-in's two audio host names.
inline ReliableAudioServiceOptions standInAudioServiceOptions(const DevServer& server,
                                                              SharedAudioSession* session) {
    ReliableAudioServiceOptions options;
    options.http =
        std::make_shared<WireNetworkClient>(QSslCertificate::fromPath(server.caFile()), nullptr);
    options.store = createAudioCacheFileStore();
    options.converter =
        std::make_shared<FfmpegAudioMp3Converter>(std::make_shared<ProcessFfmpegRunner>());
    options.session = session;
    const AudioUrlHosts hosts{server.audioFileHostBaseUrl(), server.fallbackAssetHostBaseUrl()};
    options.hosts = [hosts] { return hosts; };
    return options;
}

// The first of the programs the stand-in speaks with (espeak-ng, ffmpeg) that is not installed,
// or empty.
inline QString missingSpeechProgram() {
    for (const char* program : {"ffmpeg", "espeak-ng"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            return QLatin1String(program);
        }
    }
    return {};
}

}  // namespace corvanta::testing
