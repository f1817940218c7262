#pragma once

#include <qcoro/qcorotask.h>

namespace corvanta {

// Lets a task run on by itself, its failure swallowed: for "not awaited" calls whose errors
// their own owner reports.
inline QCoro::Task<> ignoringErrors(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

inline void startDetached(QCoro::Task<> task) {
    QCoro::Task<> running = ignoringErrors(std::move(task));
    Q_UNUSED(running);
}

}  // namespace corvanta
