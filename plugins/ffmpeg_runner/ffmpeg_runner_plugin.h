#pragma once

#include "ffmpeg_runner.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

// What the host publishes: the runner reached by name and meta-call, because the host and the
// module each carry their own copy of this library. A run answers later with `completed` under
// the id it returned.
class FfmpegRunnerPluginService : public QObject {
    Q_OBJECT
public:
    explicit FfmpegRunnerPluginService(std::shared_ptr<FfmpegRunner> runner,
                                       QObject* parent = nullptr);

    Q_INVOKABLE int run(const QStringList& arguments, int timeoutMs);

Q_SIGNALS:
    void completed(int requestId, bool success, int exitCode, const QString& output);

private:
    std::shared_ptr<FfmpegRunner> m_runner;
    int m_lastRequest = 0;
};

// The host's registration: the process runner, owned by the engine's QML engine and published
// to the engine under kFfmpegRunnerPluginName.
void registerFfmpegRunnerPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
