#pragma once

#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_interface_text.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "audio_service_options.h"
#include "fake_timers.h"

#include <QTemporaryDir>

#include <memory>

namespace corvanta::testing {

// A word-audio service on fakes in a temporary application folder, for one test: interface texts
// are their keys, conversions give a fixed MP3, and its own clock moves only when a test says so.
class FakeAudioService {
public:
    FakeAudioService() {
        AppDirectories::setRootOverride(root.path());
        BackendInterfaceText::setResolver([](const QString& key) { return key; });
        runner->outputBytes = id3Bytes(300, 'c');
        service = std::make_unique<ReliableAudioService>(
            fakeAudioServiceOptions(network, runner, &session, timers.timers()));
    }
    ~FakeAudioService() {
        service.reset();
        BackendInterfaceText::setResolver({});
        AppDirectories::setRootOverride(std::nullopt);
    }
    FakeAudioService(const FakeAudioService&) = delete;
    FakeAudioService& operator=(const FakeAudioService&) = delete;

    // A reply that the converter turns into the cache entry.
    static FakeAudioNetwork::Reply mp3(bool hold = false) {
        FakeAudioNetwork::Reply reply;
        reply.chunks = {id3Bytes()};
        reply.hold = hold;
        return reply;
    }

    QTemporaryDir root;
    std::shared_ptr<FakeAudioNetwork> network = std::make_shared<FakeAudioNetwork>();
    std::shared_ptr<FakeFfmpegRunner> runner = std::make_shared<FakeFfmpegRunner>();
    FakeTimers timers;
    SharedAudioSession session;
    std::unique_ptr<ReliableAudioService> service;
};

}  // namespace corvanta::testing
