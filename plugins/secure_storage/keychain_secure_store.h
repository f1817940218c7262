#pragma once

#include "secure_store.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace QKeychain {
class Job;
}

namespace corvanta {

// The keyring through QtKeychain (the Secret Service on Linux), under the service "Corvanta".
// Once the keyring fails to answer, the store keeps every value in memory for the rest of the
// run and says so through status(); it never falls back to a file. Values are never logged.
class KeychainSecureStore final : public QObject, public SecureStore {
    Q_OBJECT
public:
    static inline const QString kServiceName = QStringLiteral("Corvanta");

    explicit KeychainSecureStore(QObject* parent = nullptr);
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    Status status() const override { return m_status; }
    QCoro::Task<Status> checkKeyring() override;

private:
    struct JobResult;
    struct JobDeleter {
        void operator()(QKeychain::Job* job) const;
    };
    using JobPtr = std::unique_ptr<QKeychain::Job, JobDeleter>;

    static QCoro::Task<JobResult> run(JobPtr job);
    // Records what the keyring's answer says about its availability; false when it did not answer.
    bool noteAnswer(const JobResult& result, const char* operation, const QString& key);

    Status m_status = Status::Unchecked;
    // Values written while no keyring answers; gone when the process ends.
    QHash<QString, QString> m_memory;
};

}  // namespace corvanta
