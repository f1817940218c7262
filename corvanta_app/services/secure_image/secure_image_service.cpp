/*
 * Keeps one crypto session and the image repository built on it as a pair, made on demand and
 * replaced together. Asking for the repository or preparing a session first makes sure both exist;
 * closing ends the session remotely and then retires both. Closing suspends in between, so it
 * works on its own copies of the pointers and compares them with the members afterwards.
 */
#include "services/secure_image/secure_image_service.h"

#include "services/backend/corvanta_authorization.h"

#include <exception>

namespace corvanta {

namespace {

// Either pointer may be null. The repository goes first because it uses the session, and
// deleteLater keeps both allocated until the event loop deletes them.
void retire(SecureImageRepository* repository, CryptoSession* session) {
    if (repository) {
        repository->dispose();
        repository->deleteLater();
    }
    if (session) {
        session->dispose();
        session->deleteLater();
    }
}

}  // namespace

SecureImageService::SecureImageService() : m_sessionFactory([] { return new CryptoSession(); }) {}

SecureImageService* SecureImageService::instance() {
    // Kept for the process; it owns nothing beyond the pair it makes.
    static SecureImageService* service = new SecureImageService();
    return service;
}

void SecureImageService::setSessionFactory(SessionFactory factory) {
    m_sessionFactory = std::move(factory);
}

void SecureImageService::ensurePair() {
    if (m_session && m_repository) {
        return;
    }
    // When just one half is gone, the survivor is retired too, since a repository is tied to the
    // session it was built with.
    forgetPair();
    m_session = m_sessionFactory();
    m_session->setParent(this);
    m_repository = new SecureImageRepository(m_session, this);
}

void SecureImageService::forgetPair() {
    retire(m_repository, m_session);
    // Deletion is still pending here, so without clearing, ensurePair would find both pointers set
    // and hand out a disposed pair.
    m_repository.clear();
    m_session.clear();
}

SecureImageRepository* SecureImageService::repository() {
    ensurePair();
    return m_repository;
}

QCoro::Task<> SecureImageService::prepareSession(std::optional<QString> authorization) {
    ensurePair();
    const QPointer<CryptoSession> session = m_session;
    co_await session->ensureConnected(std::move(authorization));
}

QCoro::Task<> SecureImageService::closeSession() {
    if (!m_session) {
        co_return;
    }
    const QPointer<CryptoSession> session = m_session;
    const QPointer<SecureImageRepository> repository = m_repository;
    // Held back so that the pair is retired before the caller sees the error.
    std::exception_ptr failure;
    try {
        // An empty runtime authorization (logout cleared it) falls back to the remembered one.
        co_await session->closeRemote(readCorvantaAuthorization());
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the pair this close began with: a newer one made meanwhile stays.
    if (m_session == session && m_repository == repository) {
        forgetPair();
    } else {
        retire(repository, session);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace corvanta
