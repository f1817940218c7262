#pragma once

#include <QFuture>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <optional>
#include <utility>

namespace corvanta {

// A value made on the thread pool ahead of its first use, such as a painted item's layer made
// before the frame it first shows in. Used for the key it was made for, it is the worker's
// value; for any other key, and after the first use, it is made on the spot, so what is used
// is always `make(key)` of the key asked for.
template <typename Key, typename T>
class MadeAhead {
public:
    using Make = T (*)(const Key&);

    explicit MadeAhead(Make make) : m_make(make) {}

    // On the owner's next turn, starts making the value for the key `wanted` gives then (none:
    // nothing to make). Properties land one binding at a time; the key is read once they have.
    void prepareSoon(QObject* owner, std::function<std::optional<Key>()> wanted) {
        if (m_used || m_queued) {
            return;
        }
        m_queued = true;
        QMetaObject::invokeMethod(
            owner,
            [this, wanted = std::move(wanted)] {
                m_queued = false;
                const std::optional<Key> key = wanted();
                if (m_used || !key || (m_ahead.isValid() && *key == m_key)) {
                    return;
                }
                m_key = *key;
                m_ahead = QtConcurrent::run(m_make, *key);
            },
            Qt::QueuedConnection);
    }

    // The value for `key`. The worker's when it was made for that key: waited for, or run here
    // when the pool has not begun it yet.
    T take(const Key& key) {
        m_used = true;
        QFuture<T> ahead = std::exchange(m_ahead, {});
        if (ahead.isValid() && key == m_key) {
            return ahead.result();
        }
        return m_make(key);
    }

private:
    Make m_make;
    Key m_key{};
    QFuture<T> m_ahead;
    bool m_queued = false;
    bool m_used = false;
};

}  // namespace corvanta
