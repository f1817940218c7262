/*
 * Stores secrets in the system keyring through QtKeychain jobs run as coroutines, with an
 * in-memory map as a fallback. Each operation tries the keyring unless the status is MemoryOnly,
 * and noteAnswer() turns the outcome into the new status. When the keyring fails, the same
 * operation carries on with the map, so the caller sees no error. Every co_await may outlive the
 * store, so the operations check a QPointer before touching members again.
 */
#include "keychain_secure_store.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>
#include <QCoro/QCoroSignal>

#include <exception>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcSecureStorage, "corvanta.secure_storage")

// A key name nobody writes; reading it only tells whether the keyring answers.
const QString kProbeKey = QStringLiteral("corvanta.keyring-probe");

template <typename JobType>
JobType* newJob(const QString& key) {
    auto* job = new JobType(KeychainSecureStore::kServiceName);
    // JobPtr owns the job, and run() still reads its results after finished(), so it must not
    // delete itself.
    job->setAutoDelete(false);
    // QtKeychain could otherwise keep secrets in a plain settings file.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

}  // namespace

// A copy of the job's outcome, since the job itself is released when run() is done with it.
struct KeychainSecureStore::JobResult {
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QString text;
};

void KeychainSecureStore::JobDeleter::operator()(QKeychain::Job* job) const {
    // The job may still be inside its own finished() emission.
    if (job) {
        job->deleteLater();
    }
}

KeychainSecureStore::KeychainSecureStore(QObject* parent) : QObject(parent) {}

KeychainSecureStore::~KeychainSecureStore() = default;

// Runs one job to its end and reports failures, thrown ones included, as a result with an error
// code. It touches no member of the store, so it can finish after the store is gone.
QCoro::Task<KeychainSecureStore::JobResult> KeychainSecureStore::run(JobPtr job) {
    JobResult result;
    try {
        // The job is the timer's context, so the lambda is not called if the job is destroyed
        // first.
        QKeychain::Job* raw = job.get();
        // Started from the event loop, so that an answer given at once cannot pass unheard.
        QTimer::singleShot(0, raw, [raw] { raw->start(); });
        co_await qCoro(raw, &QKeychain::Job::finished);
        result.error = raw->error();
        result.errorText = raw->errorString();
        // Only read jobs carry text; for writes and deletes it stays empty.
        if (auto* readJob = qobject_cast<QKeychain::ReadPasswordJob*>(raw)) {
            result.text = readJob->textData();
        }
    } catch (const std::exception& error) {
        result.error = QKeychain::OtherError;
        result.errorText = QString::fromUtf8(error.what());
    }
    co_return result;
}

// Decides whether the keyring works, not whether the operation succeeded. A missing entry is still
// an answer; any other error switches to memory. The warning names the key and the error but not
// the secret.
bool KeychainSecureStore::noteAnswer(const JobResult& result, const char* operation,
                                     const QString& key) {
    if (result.error == QKeychain::NoError || result.error == QKeychain::EntryNotFound) {
        m_status = Status::Persistent;
        return true;
    }
    qCWarning(lcSecureStorage).noquote()
        << "keyring did not answer" << operation << key << "(" << result.errorText
        << "); keeping secrets in memory for this run";
    m_status = Status::MemoryOnly;
    return false;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (m_status != Status::MemoryOnly) {
        // Guards against the store being destroyed while the keyring is busy; m_status and
        // m_memory must not be used after that.
        QPointer self(this);
        const JobResult result = co_await run(JobPtr(newJob<QKeychain::ReadPasswordJob>(key)));
        if (!self) {
            co_return std::nullopt;
        }
        if (noteAnswer(result, "read", key)) {
            // The keyring answered, so a missing entry is reported as none and the map is not
            // consulted.
            if (result.error == QKeychain::NoError) {
                co_return result.text;
            }
            co_return std::nullopt;
        }
    }
    // Reached in memory-only mode, also when this very read caused the switch. Secrets written to
    // the keyring earlier are not in the map.
    const auto found = m_memory.constFind(key);
    if (found == m_memory.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value) {
    if (m_status != Status::MemoryOnly) {
        QPointer self(this);
        auto* job = newJob<QKeychain::WritePasswordJob>(key);
        job->setTextData(value);
        const JobResult result = co_await run(JobPtr(job));
        if (!self) {
            co_return false;
        }
        if (noteAnswer(result, "write", key)) {
            co_return result.error == QKeychain::NoError;
        }
    }
    // True here means kept for this run only. The value that the keyring just failed to take lands
    // here too, so it can be read back.
    m_memory.insert(key, value);
    co_return true;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key) {
    if (m_status != Status::MemoryOnly) {
        QPointer self(this);
        const JobResult result = co_await run(JobPtr(newJob<QKeychain::DeletePasswordJob>(key)));
        if (!self) {
            co_return false;
        }
        if (noteAnswer(result, "remove", key)) {
            // Deleting an entry that does not exist counts as success, because the key is absent
            // either way.
            co_return true;
        }
    }
    m_memory.remove(key);
    co_return true;
}

QCoro::Task<SecureStore::Status> KeychainSecureStore::checkKeyring() {
    // Probes only while nothing is known; an earlier read, write or remove has already settled the
    // status.
    if (m_status == Status::Unchecked) {
        QPointer self(this);
        const JobResult result =
            co_await run(JobPtr(newJob<QKeychain::ReadPasswordJob>(kProbeKey)));
        if (!self) {
            co_return Status::Unchecked;
        }
        // The return value is not needed: the probe key is expected to be missing, and only the
        // status it sets matters.
        noteAnswer(result, "probe", kProbeKey);
    }
    co_return m_status;
}

}  // namespace corvanta
