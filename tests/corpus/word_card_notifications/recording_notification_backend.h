/*
 * An in-memory notification backend whose tasks finish without suspending, so tests can read the
 * recorded calls once the service call has been awaited.
 */
#pragma once

#include "services/word_card/notification_backend.h"

#include <QList>

namespace corvanta::testing {

// Records every show and cancel; a tap is simulated through tap().
class RecordingNotificationBackend : public NotificationBackend {
public:
    // Becomes the answer of initialize(), so a test sets it to false beforehand to act as a
    // missing server.
    bool available = true;
    int initializations = 0;
    QList<QPair<int, SystemNotification>> shown;
    QList<int> cancelled;

    QCoro::Task<bool> initialize(TapHandler onTap) override {
        ++initializations;
        m_onTap = std::move(onTap);
        co_return available;
    }
    QCoro::Task<> show(int id, SystemNotification notification) override {
        shown.append({id, std::move(notification)});
        co_return;
    }
    QCoro::Task<> cancel(int id) override {
        cancelled.append(id);
        co_return;
    }
    void tap(const QString& payload) {
        // A tap before initialize() has no handler and is dropped.
        if (m_onTap) {
            m_onTap(payload);
        }
    }

private:
    TapHandler m_onTap;
};

}  // namespace corvanta::testing
