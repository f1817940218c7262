/*
 * Suspends a coroutine until a router page is gone, with three router signals feeding one finish()
 * on a state held by the coroutine. The first signal that matches marks the state done and
 * schedules the resume.
 */
#include "router/app_page_closed.h"

#include "router/app_router.h"

#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace corvanta {

// Completes once the page `pageKey` has left the router's stacks (popped or replaced), or the
// router is gone.
QCoro::Task<> whenAppPageClosed(AppRouter* router, QString pageKey) {
    struct State {
        bool done = false;
        std::coroutine_handle<> waiter;
        QObject context;
        void finish() {
            // One pop() reaches this twice, through stacksChanged and then popped, and the second
            // call must not resume the coroutine again.
            if (done) {
                return;
            }
            done = true;
            QObject::disconnect(&context, nullptr, nullptr, nullptr);
            if (const auto handle = std::exchange(waiter, {})) {
                // Resumed from the event loop, because stacksChanged arrives while the router is
                // still inside pop() with steps left to do.
                QTimer::singleShot(0, [handle] { handle.resume(); });
            }
        }
    };
    auto state = std::make_shared<State>();
    QPointer<AppRouter> guarded(router);
    if (!guarded || !guarded->containsPage(pageKey)) {
        co_return;
    }
    State* raw = state.get();
    QObject::connect(router, &AppRouter::popped, &raw->context,
                     [raw, pageKey](const QString& popped, const QVariant&) {
                         if (popped == pageKey) {
                             raw->finish();
                         }
                     });
    QObject::connect(router, &AppRouter::stacksChanged, &raw->context, [raw, guarded, pageKey] {
        if (!guarded || !guarded->containsPage(pageKey)) {
            raw->finish();
        }
    });
    QObject::connect(router, &QObject::destroyed, &raw->context, [raw] { raw->finish(); });
    struct Wait {
        State* state;
        // A state already done skips the suspension, since no later signal would resume it.
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
        void await_resume() const noexcept {}
    };
    Wait wait{raw};
    co_await wait;
}

}  // namespace corvanta
