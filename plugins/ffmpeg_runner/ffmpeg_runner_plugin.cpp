/*
 * Turns the runner's coroutine into a request id and a signal, so that callers need only Qt's
 * meta-object system. Each run starts a detached coroutine that emits completed under its id;
 * registration publishes one service backed by a process runner.
 */
#include "ffmpeg_runner_plugin.h"

#include "engine.h"
#include "process_ffmpeg_runner.h"

#include <QPointer>
#include <QQmlEngine>

namespace corvanta {

FfmpegRunnerPluginService::FfmpegRunnerPluginService(std::shared_ptr<FfmpegRunner> runner,
                                                     QObject* parent)
    : QObject(parent), m_runner(std::move(runner)) {}

int FfmpegRunnerPluginService::run(const QStringList& arguments, int timeoutMs) {
    const int id = ++m_lastRequest;
    // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
    // while captures would die with the temporary lambda at the first suspension. The frame's own
    // runner pointer keeps the runner alive if the service goes first.
    [](QPointer<FfmpegRunnerPluginService> self, std::shared_ptr<FfmpegRunner> runner, int id,
       QStringList arguments, int timeoutMs) -> QCoro::Task<> {
        const FfmpegRunResult result =
            co_await runner->run(arguments, std::chrono::milliseconds(timeoutMs));
        if (self) {
            Q_EMIT self->completed(id, result.success, result.exitCode, result.output);
        }
    }(this, m_runner, id, arguments, timeoutMs);
    return id;
}

void registerFfmpegRunnerPlugin(velo::PluginRegistrar* registrar) {
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    auto* service =
        new FfmpegRunnerPluginService(std::make_shared<ProcessFfmpegRunner>(), qmlEngine);
    service->setObjectName(QLatin1String(kFfmpegRunnerPluginName));
    registrar->engine()->publishService(QLatin1String(kFfmpegRunnerPluginName), service);
}

}  // namespace corvanta
