/*
 * Polls a caller's condition from a timer inside a nested event loop, so queued events and sockets
 * on this thread keep running while a test waits.
 */
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "recording_server.h"
#include "task_outcome.h"

namespace corvanta::test {

// Spins the event loop until `condition` holds or the bound passes.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    // Using `loop` as context drops this pending shot when the function returns early.
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    poll.start(5);
    // A condition that already holds skips the loop.
    if (!condition()) {
        loop.exec();
    }
    return condition();
}

}  // namespace corvanta::test
