#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace corvanta {

// Small secrets (tokens, keys) kept by the operating system's keyring. Calls never throw: a
// failure is a nullopt or false. Arguments are taken by value because the calls suspend.
class SecureStore {
public:
    enum class Status {
        // Nothing has reached the keyring yet.
        Unchecked,
        // A real keyring answered; values outlive this run.
        Persistent,
        // No keyring answered; values live in memory until the process ends.
        MemoryOnly,
    };

    SecureStore() = default;
    virtual ~SecureStore() = default;

    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // nullopt when the key holds nothing or cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // True once the key holds nothing, also when it held nothing before.
    virtual QCoro::Task<bool> remove(QString key) = 0;

    virtual Status status() const = 0;
    // Asks the keyring once if nothing has yet, and returns the status that follows.
    virtual QCoro::Task<Status> checkKeyring() = 0;

    bool persistenceAvailable() const { return status() != Status::MemoryOnly; }
};

}  // namespace corvanta
