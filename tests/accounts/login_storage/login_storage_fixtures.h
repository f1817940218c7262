#pragma once

#include "memory_secure_store.h"
#include "secure_store.h"
#include "services/auth/login_storage.h"
#include "task_outcome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <exception>
#include <utility>

namespace corvanta::test {

// Runs a task to its end and hands back its value, failing the test on an error.
template <typename T>
T finish(QCoro::Task<T> task) {
    Outcome<T> outcome = awaitOutcome(std::move(task));
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    return std::move(*outcome.value);
}

inline void finish(QCoro::Task<> task) {
    if (const std::exception_ptr error = awaitOutcome(std::move(task)).error) {
        std::rethrow_exception(error);
    }
}

// The error a task ends with, or null.
inline std::exception_ptr errorOf(QCoro::Task<> task) {
    return awaitOutcome(std::move(task)).error;
}

// A secure store whose every call waits for a later turn of the event loop, as the keyring's
// do, so that other work can run in between. It records when each call starts.
class YieldingSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        m_log << QStringLiteral("read:") + key;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return co_await m_inner.read(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override {
        m_log << QStringLiteral("write:") + key;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return co_await m_inner.write(key, value);
    }
    QCoro::Task<bool> remove(QString key) override {
        m_log << QStringLiteral("remove:") + key;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return co_await m_inner.remove(key);
    }
    Status status() const override { return m_inner.status(); }
    QCoro::Task<Status> checkKeyring() override { return m_inner.checkKeyring(); }

    MemorySecureStore& inner() { return m_inner; }
    QStringList log() const { return m_log; }

private:
    MemorySecureStore m_inner;
    QStringList m_log;
};

inline LoginUser userWith(const QString& email, const QString& cookie, bool isGuest = false) {
    LoginUser user;
    user.email = email;
    user.cookie = cookie;
    user.memberId = QStringLiteral("m-1");
    user.isGuest = isGuest;
    return user;
}

// Every file under the test's private HOME/XDG tree whose bytes hold `text` in UTF-8.
inline QStringList filesHolding(const QString& text) {
    QStringList found;
    const QString root = QDir(QDir::homePath() + QStringLiteral("/..")).absolutePath();
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
            found << file.fileName();
        }
    }
    return found;
}

}  // namespace corvanta::test
