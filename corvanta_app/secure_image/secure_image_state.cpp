#include "secure_image_state.h"

#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"

#include <exception>

namespace corvanta {

namespace {

TimerFactory& timerFactory() {
    static TimerFactory factory = qtTimerFactory();
    return factory;
}

}  // namespace

SecureImageState::SecureImageState(QObject* parent)
    : QObject(parent), m_retryTimer(timerFactory()()) {}

SecureImageState::~SecureImageState() {
    m_retryTimer->stop();
}

void SecureImageState::setTimerFactory(TimerFactory factory) {
    timerFactory() = factory ? std::move(factory) : qtTimerFactory();
}

int SecureImageState::retryDelayMs(int count) {
    static constexpr int kDelays[kMaxRetries] = {250, 750, 1500};
    return count >= 0 && count < kMaxRetries ? kDelays[count] : 0;
}

QObject* SecureImageState::repository() const {
    return m_repository.data();
}

void SecureImageState::setRepository(QObject* repository) {
    auto* typed = qobject_cast<SecureImageRepository*>(repository);
    if (typed == m_repository.data()) {
        return;
    }
    m_repository = typed;
    emit repositoryChanged();
    restart();
}

void SecureImageState::setImageId(const QString& imageId) {
    if (imageId == m_imageId) {
        return;
    }
    m_imageId = imageId;
    emit imageIdChanged();
    restart();
}

void SecureImageState::setDecodeWidth(int decodeWidth) {
    const int width = std::max(0, decodeWidth);
    if (width == m_decodeWidth) {
        return;
    }
    m_decodeWidth = width;
    emit decodeWidthChanged();
    restart();
}

void SecureImageState::componentComplete() {
    m_complete = true;
    restart();
}

std::optional<SecureImageProviderKey> SecureImageState::currentKey() const {
    SecureImageRepository* repository = m_repository.data();
    if (repository == nullptr) {
        repository = SecureImageService::instance()->repository();
    }
    return SecureImageProviderKey{repository->instanceId(), m_imageId, m_decodeWidth};
}

void SecureImageState::restart() {
    if (!m_complete) {
        return;
    }
    // A new image: whatever is pending belongs to the old one.
    ++m_generation;
    m_retryTimer->stop();
    if (m_retryCount != 0) {
        m_retryCount = 0;
        emit retryCountChanged();
    }
    setErrorText({});
    setSource({});
    startLoad();
}

void SecureImageState::startLoad() {
    setStatus(m_retryCount == 0 ? Status::Loading : Status::Retrying);
    const auto key = currentKey();
    load(*key, m_generation);
}

QCoro::Task<> SecureImageState::load(SecureImageProviderKey key, int generation) {
    QPointer self(this);
    QString error;
    try {
        co_await SecureImageDecodedCache::shared().load(key);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!self || generation != m_generation) {
        co_return;
    }
    if (!error.isEmpty()) {
        loadFailed(error);
        scheduleRetry(key);
        co_return;
    }
    setSource(key.url(m_retryCount));
    setStatus(Status::Shown);
}

void SecureImageState::loadFailed(const QString& error) {
    setErrorText(error);
    setStatus(m_retryCount < kMaxRetries ? Status::Retrying : Status::Failed);
}

void SecureImageState::scheduleRetry(SecureImageProviderKey key) {
    if (m_retryTimer->isActive() || m_retryCount >= kMaxRetries) {
        return;
    }
    const int generation = m_generation;
    QPointer self(this);
    m_retryTimer->start(retryDelayMs(m_retryCount), false, [self, key, generation] {
        if (!self) {
            return;
        }
        // The next load must ask the repository again, not the cache.
        SecureImageDecodedCache::shared().evict(key);
        if (generation != self->m_generation) {
            return;
        }
        ++self->m_retryCount;
        emit self->retryCountChanged();
        self->startLoad();
    });
}

void SecureImageState::setSource(const QUrl& source) {
    if (source == m_source) {
        return;
    }
    m_source = source;
    emit sourceChanged();
}

void SecureImageState::setStatus(Status status) {
    if (status == m_status) {
        return;
    }
    m_status = status;
    emit statusChanged();
}

void SecureImageState::setErrorText(const QString& text) {
    if (text == m_errorText) {
        return;
    }
    m_errorText = text;
    emit errorTextChanged();
}

}  // namespace corvanta
