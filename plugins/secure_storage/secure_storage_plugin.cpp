/*
 * Turns a coroutine store into plain calls that return a request number at once and answer through
 * a signal carrying the same number. Each call starts a detached coroutine on the shared store,
 * and the coroutine emits the signal when the store is done. Registration builds the service over
 * a keyring store, makes it a child of the QML engine and publishes it by name.
 */
#include "secure_storage_plugin.h"

#include "engine.h"
#include "keychain_secure_store.h"

#include <QPointer>
#include <QQmlEngine>

namespace corvanta {

SecureStoragePluginService::SecureStoragePluginService(std::shared_ptr<SecureStore> store,
                                                       QObject* parent)
    : QObject(parent), m_store(std::move(store)) {}

int SecureStoragePluginService::read(const QString& key) {
    const int id = nextRequest();
    // The lambda captures nothing, because its closure is gone after this statement; parameters
    // are moved into the coroutine frame and stay valid across co_await. The shared pointer keeps
    // the store alive even when the service is deleted during the wait.
    [](QPointer<SecureStoragePluginService> self, std::shared_ptr<SecureStore> store, int id,
       QString key) -> QCoro::Task<> {
        const std::optional<QString> value = co_await store->read(key);
        // The QPointer is null once the service has been destroyed; the answer is then dropped.
        if (self) {
            // nullopt becomes a null string, and ok stays true.
            Q_EMIT self->completed(id, true, value.value_or(QString()));
        }
    }(this, m_store, id, key);
    return id;
}

int SecureStoragePluginService::write(const QString& key, const QString& value) {
    const int id = nextRequest();
    [](QPointer<SecureStoragePluginService> self, std::shared_ptr<SecureStore> store, int id,
       QString key, QString value) -> QCoro::Task<> {
        const bool ok = co_await store->write(key, value);
        if (self) {
            Q_EMIT self->completed(id, ok, QString());
        }
    }(this, m_store, id, key, value);
    return id;
}

int SecureStoragePluginService::remove(const QString& key) {
    const int id = nextRequest();
    [](QPointer<SecureStoragePluginService> self, std::shared_ptr<SecureStore> store, int id,
       QString key) -> QCoro::Task<> {
        const bool ok = co_await store->remove(key);
        if (self) {
            Q_EMIT self->completed(id, ok, QString());
        }
    }(this, m_store, id, key);
    return id;
}

void registerSecureStoragePlugin(velo::PluginRegistrar* registrar) {
    // Without a registrar or a QML engine there is no owner for the service, so nothing is
    // registered.
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    auto* service =
        new SecureStoragePluginService(std::make_shared<KeychainSecureStore>(), qmlEngine);
    service->setObjectName(QLatin1String(kSecureStoragePluginName));
    registrar->engine()->publishService(QLatin1String(kSecureStoragePluginName), service);
}

}  // namespace corvanta
