#pragma once

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>

namespace corvanta::test {

// QCoro::waitFor never returns when the task throws; this waits and hands back the error.
inline std::exception_ptr waitForError(QCoro::Task<>& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    runner();
    if (!done) {
        loop.exec();
    }
    return error;
}

}  // namespace corvanta::test
