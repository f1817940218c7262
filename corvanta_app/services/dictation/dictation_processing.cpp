/*
 * Supplies the overlay's text and the wait that fills up its minimum time.
 */
#include "services/dictation/dictation_processing.h"

#include "l10n/uii18n.h"

#include <QTimer>

#include <memory>

namespace corvanta {

QString dictationProcessingMessage() {
    return UiI18n::tr(QStringLiteral("common.processing"));
}

QCoro::Task<> waitForDictationProcessingMinimum(qint64 elapsed, const TimerFactory& timers) {
    // After 120 ms, 380 remain; from 500 on, there is no wait.
    const qint64 remaining = kDictationProcessingMinimumMs - elapsed;
    if (remaining <= 0) {
        co_return;
    }
    co_await delayFor(std::chrono::milliseconds(remaining), timers);
}

}  // namespace corvanta
