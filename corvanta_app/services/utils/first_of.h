#pragma once

#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

// A race: the first racer to settle (a task that returns or throws, or a callback such as a
// timer or a signal) decides the result; later results are dropped. The cancel callbacks run
// once, when the race is decided, so the losers stop (a timer stopped, a reply aborted). A task
// cannot be stopped from outside; a losing task runs to its end and its result is dropped.
template <typename T>
class FirstOf : public std::enable_shared_from_this<FirstOf<T>> {
public:
    static std::shared_ptr<FirstOf> create() { return std::shared_ptr<FirstOf>(new FirstOf()); }

    void add(QCoro::Task<T> task) {
        auto drive = [](QCoro::Task<T> inner, std::weak_ptr<FirstOf> weak) -> QCoro::Task<> {
            std::optional<T> value;
            std::exception_ptr error;
            try {
                value.emplace(co_await std::move(inner));
            } catch (...) {
                error = std::current_exception();
            }
            if (const auto race = weak.lock()) {
                if (error) {
                    race->fail(error);
                } else {
                    race->settle(std::move(*value));
                }
            }
        };
        drive(std::move(task), this->weak_from_this());
    }

    void settle(T value) {
        if (decide()) {
            m_value.emplace(std::move(value));
            wake();
        }
    }
    void fail(std::exception_ptr error) {
        if (decide()) {
            m_error = std::move(error);
            wake();
        }
    }
    // Settles the race with `value` when called, unless it is decided already.
    std::function<void()> settler(T value) {
        return [weak = this->weak_from_this(), value = std::move(value)] {
            if (const auto race = weak.lock()) {
                race->settle(value);
            }
        };
    }
    std::function<void()> failer(std::exception_ptr error) {
        return [weak = this->weak_from_this(), error = std::move(error)] {
            if (const auto race = weak.lock()) {
                race->fail(error);
            }
        };
    }

    void onDecided(std::function<void()> cancel) {
        if (m_decided) {
            cancel();
        } else {
            m_cancels.push_back(std::move(cancel));
        }
    }
    bool decided() const { return m_decided; }

    // The winner's value or error; awaited once.
    QCoro::Task<T> result() {
        auto self = this->shared_from_this();
        struct Wait {
            FirstOf* race;
            bool await_ready() const noexcept { return race->m_decided; }
            void await_suspend(std::coroutine_handle<> handle) { race->m_waiter = handle; }
            void await_resume() const noexcept {}
        };
        co_await Wait{self.get()};
        if (self->m_error) {
            std::rethrow_exception(self->m_error);
        }
        co_return std::move(*self->m_value);
    }

private:
    FirstOf() = default;

    bool decide() {
        if (m_decided) {
            return false;
        }
        m_decided = true;
        for (auto& cancel : std::exchange(m_cancels, {})) {
            cancel();
        }
        return true;
    }
    void wake() {
        if (m_waiter) {
            // Resumed from the event loop, never inside the racer that settled.
            QTimer::singleShot(0, [handle = std::exchange(m_waiter, {})] { handle.resume(); });
        }
    }

    bool m_decided = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
    std::vector<std::function<void()>> m_cancels;
};

// Whichever of two tasks finishes first; `cancelLoser` runs when the race is decided.
template <typename T>
QCoro::Task<T> firstOf(QCoro::Task<T> first, QCoro::Task<T> second,
                       std::function<void()> cancelLoser = {}) {
    auto race = FirstOf<T>::create();
    if (cancelLoser) {
        race->onDecided(std::move(cancelLoser));
    }
    race->add(std::move(first));
    race->add(std::move(second));
    co_return co_await race->result();
}

}  // namespace corvanta
