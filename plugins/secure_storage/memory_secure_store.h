#pragma once

#include "secure_store.h"

#include <QHash>
#include <QList>

namespace corvanta {

// A store for the tests of code that keeps secrets. It records every call it receives, can be
// told to fail, and reports whichever status the test sets.
class MemorySecureStore final : public SecureStore {
public:
    struct Call {
        enum class Kind { Read, Write, Remove };
        Kind kind;
        QString key;
        // Only for writes.
        QString value;

        bool operator==(const Call&) const = default;
    };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    Status status() const override { return m_status; }
    QCoro::Task<Status> checkKeyring() override;
    void setStatus(Status status) { m_status = status; }

    // While on, write() and remove() return false and change nothing; read() finds nothing.
    void setFailing(bool failing) { m_failing = failing; }

    QList<Call> calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QHash<QString, QString> values() const { return m_values; }

private:
    Status m_status = Status::Persistent;
    bool m_failing = false;
    QHash<QString, QString> m_values;
    QList<Call> m_calls;
};

}  // namespace corvanta
