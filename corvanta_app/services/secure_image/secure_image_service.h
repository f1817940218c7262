#pragma once

#include "services/secure_image/crypto_session.h"
#include "services/secure_image/secure_image_repository.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

// The process-wide owner of the one crypto session and its repository. The session controller
// prepares it after login and closes it on logout; views reach images through `repository()`.
class SecureImageService : public QObject {
    Q_OBJECT
public:
    using SessionFactory = std::function<CryptoSession*()>;

    static SecureImageService* instance();

    // Made on first use together with a new session.
    SecureImageRepository* repository();
    bool hasSession() const { return m_session != nullptr; }
    CryptoSession* session() const { return m_session; }

    // Makes the pair when needed, then connects with that authorization. Fails as the connect
    // does; "secure image crypto session failed: 401" means the login is no longer accepted.
    QCoro::Task<> prepareSession(std::optional<QString> authorization);
    // Deletes the session on the backend with the runtime authorization (or the one the session
    // remembered), then disposes and forgets both, also when the close fails.
    QCoro::Task<> closeSession();

    // How new sessions are made (the default: CryptoSession over AppConfig). Tests point it at
    // the stand-in backend.
    void setSessionFactory(SessionFactory factory);

private:
    SecureImageService();
    void ensurePair();
    void forgetPair();

    SessionFactory m_sessionFactory;
    QPointer<CryptoSession> m_session;
    QPointer<SecureImageRepository> m_repository;
};

}  // namespace corvanta
