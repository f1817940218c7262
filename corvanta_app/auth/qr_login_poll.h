#pragma once

#include "models/login_user.h"
#include "qr_code_ticker.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace corvanta {

// What one status request of a login code came to.
template <typename Status>
struct QrLoginPollAnswer {
    enum class Outcome {
        // Another request was in flight; the poll was put off.
        deferred,
        // The flow went, or a newer code is on show: nothing more to do.
        dropped,
        // The request failed: the code has ended and no request is in flight.
        failed,
        // `status` holds the answer; the request still counts as in flight.
        answered,
    };
    Outcome outcome = Outcome::dropped;
    std::optional<Status> status;
    std::exception_ptr failure;
};

// The status poll the QR login flows share: one request at a time, and the answer of an older
// code dropped. Nothing of `ticker` is read once `flow` is gone, as the ticker goes with it.
template <typename Status, typename Request>
QCoro::Task<QrLoginPollAnswer<Status>> pollLoginCode(QrCodeTicker& ticker, const QObject* flow,
                                                     QrCodeTicker::Generation generation,
                                                     int busyRetryMs, Request request) {
    using Answer = QrLoginPollAnswer<Status>;
    const QPointer<const QObject> owner(flow);
    Answer answer;
    if (ticker.deferPollWhileBusy(generation, busyRetryMs)) {
        answer.outcome = Answer::Outcome::deferred;
        co_return answer;
    }
    ticker.setPollInFlight(true);
    try {
        QCoro::Task<Status> polling = request();
        answer.status = co_await std::move(polling);
    } catch (...) {
        answer.failure = std::current_exception();
    }
    if (!owner) {
        answer.outcome = Answer::Outcome::dropped;
        co_return answer;
    }
    if (!ticker.isCurrent(generation)) {
        ticker.setPollInFlight(false);
        answer.outcome = Answer::Outcome::dropped;
        co_return answer;
    }
    if (answer.failure) {
        ticker.stop();
        // Cleared before the flow announces the change: a listener may delete the flow.
        ticker.setPollInFlight(false);
        answer.outcome = Answer::Outcome::failed;
        co_return answer;
    }
    answer.outcome = Answer::Outcome::answered;
    co_return answer;
}

// How signing the code's learner in ended.
struct QrSignInEnd {
    // The flow went meanwhile: nothing of it may be read.
    bool flowGone = false;
    // The sign-in's failure; null when it succeeded.
    std::exception_ptr failure;
};

// Signs the code's learner in, then frees the poll. (A struct, not an optional exception: the
// task's result would take a bare exception for a thrown one.)
inline QCoro::Task<QrSignInEnd> finishQrSignIn(QrCodeTicker& ticker, const QObject* flow,
                                               std::function<QCoro::Task<>(LoginUser)> onSucceeded,
                                               LoginUser user) {
    const QPointer<const QObject> owner(flow);
    QrSignInEnd end;
    if (onSucceeded) {
        try {
            QCoro::Task<> completing = onSucceeded(std::move(user));
            co_await std::move(completing);
        } catch (...) {
            end.failure = std::current_exception();
        }
    }
    end.flowGone = !owner;
    if (!end.flowGone) {
        ticker.setPollInFlight(false);
    }
    co_return end;
}

}  // namespace corvanta
