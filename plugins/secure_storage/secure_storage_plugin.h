#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

class SecureStore;

inline constexpr char kSecureStoragePluginName[] = "CorvantaSecureStoragePlugin";

// What the host publishes: the keyring reached by name and meta-call, because the host and the
// module each carry their own copy of this library. Each call answers later with `completed`
// under the id it returned; values never pass through a log.
class SecureStoragePluginService : public QObject {
    Q_OBJECT
public:
    explicit SecureStoragePluginService(std::shared_ptr<SecureStore> store,
                                        QObject* parent = nullptr);

    Q_INVOKABLE int read(const QString& key);
    Q_INVOKABLE int write(const QString& key, const QString& value);
    Q_INVOKABLE int remove(const QString& key);

Q_SIGNALS:
    // `ok` is false for a failed call; a read of an empty key gives ok with a null value.
    void completed(int requestId, bool ok, const QString& value);

private:
    int nextRequest() { return ++m_lastRequest; }

    std::shared_ptr<SecureStore> m_store;
    int m_lastRequest = 0;
};

// The host's registration: the keyring store, owned by the engine's QML engine and published to
// the engine under kSecureStoragePluginName.
void registerSecureStoragePlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
