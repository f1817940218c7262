#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

struct SystemNotification {
    QString title;
    QString body;
    // A local picture file, or "".
    QString imagePath;
    // Handed back when the learner taps the notification.
    QString payload;
};

// The desktop's notification service: shows, replaces and closes notifications under ids of
// the application's own, and reports a tap with the tapped notification's payload.
class NotificationBackend {
public:
    using TapHandler = std::function<void(const QString& payload)>;

    virtual ~NotificationBackend() = default;

    // False, without raising, when there is no notification service to talk to.
    virtual QCoro::Task<bool> initialize(TapHandler onTap) = 0;
    // A second show under the same id replaces the first.
    virtual QCoro::Task<> show(int id, SystemNotification notification) = 0;
    virtual QCoro::Task<> cancel(int id) = 0;
};

}  // namespace corvanta
