#include "services/dictation/dictation_processing.h"

#include "l10n/uii18n.h"

#include <QTimer>

#include <memory>

namespace corvanta {

QString dictationProcessingMessage() {
    return UiI18n::tr(QStringLiteral("common.processing"));
}

QCoro::Task<> waitForDictationProcessingMinimum(qint64 elapsed, const TimerFactory& timers) {
    const qint64 remaining = kDictationProcessingMinimumMs - elapsed;
    if (remaining <= 0) {
        co_return;
    }
    std::shared_ptr<Timer> timer = timers();
    // Resumed by the timer, so the caller's wait is a signal wait rather than a nested loop.
    struct Wait {
        std::shared_ptr<Timer> timer;
        int ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            timer->start(ms, false, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    Wait wait{timer, static_cast<int>(remaining)};
    co_await wait;
}

}  // namespace corvanta
