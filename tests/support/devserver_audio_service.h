#pragma once

#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/network/wire_network_client.h"

#include "devserver_fixture.h"
#include "process_ffmpeg_runner.h"

#include <QSslCertificate>

#include <memory>

namespace corvanta::testing {

// A word-audio service of its own against the stand-in: its two audio host names, the test CA,
// the disk cache under the current AppDirectories root and the real FFmpeg converter.
inline std::unique_ptr<ReliableAudioService> makeDevServerAudioService(
    const DevServer& server, SharedAudioSession* session) {
    ReliableAudioServiceOptions options;
    options.http =
        std::make_shared<WireNetworkClient>(QSslCertificate::fromPath(server.caFile()), nullptr);
    options.store = createAudioCacheFileStore();
    options.converter =
        std::make_shared<FfmpegAudioMp3Converter>(std::make_shared<ProcessFfmpegRunner>());
    options.session = session;
    options.hosts = [&server] {
        return AudioUrlHosts{server.audioFileHostBaseUrl(), server.fallbackAssetHostBaseUrl()};
    };
    return std::make_unique<ReliableAudioService>(std::move(options));
}

}  // namespace corvanta::testing
