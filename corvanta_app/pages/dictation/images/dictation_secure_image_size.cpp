/*
 * Finds the pixel size of a secure picture in the background. Setting an id starts a read, which
 * loads the plaintext bytes from the repository, takes the frame size from them and publishes it
 * through sizeChanged. A generation number ties each read to the id it was started for, so a slow
 * answer to an earlier id is discarded.
 */
#include "dictation_secure_image_size.h"

#include <QBuffer>
#include <QCoroTask>
#include <QImageReader>
#include <QPointer>

#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"

namespace corvanta {

namespace {

// Held weakly: once a replacement repository is destroyed the pointer reads as null, and read goes
// back to the service's own.
QPointer<SecureImageRepository>& repositoryOverride() {
    static QPointer<SecureImageRepository> repository;
    return repository;
}

// The first frame's size, without decoding the pixels.
QSize frameSize(const QByteArray& bytes) {
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader may be unable to tell the size from the header; only then is the frame decoded to
    // learn it.
    QSize size = reader.size();
    if (!size.isValid()) {
        size = reader.read().size();
    }
    return size;
}

}  // namespace

DictationSecureImageSize::DictationSecureImageSize(QObject* parent) : QObject(parent) {}

void DictationSecureImageSize::setRepositoryForTesting(SecureImageRepository* repository) {
    repositoryOverride() = repository;
}

void DictationSecureImageSize::setImageId(const QString& imageId) {
    if (imageId == m_imageId) {
        return;
    }
    m_imageId = imageId;
    emit imageIdChanged();
    read();
}

void DictationSecureImageSize::read() {
    // Raised before the empty check, so clearing the id also retires a read that is still waiting.
    const int generation = ++m_generation;
    if (m_imageId.isEmpty()) {
        return;
    }
    SecureImageRepository* repository = repositoryOverride()
                                             ? repositoryOverride().data()
                                             : SecureImageService::instance()->repository();
    if (!repository) {
        return;
    }
    // Everything is passed as a parameter and nothing captured: parameters are copied into the
    // coroutine's frame, while the lambda object itself is gone once this statement ends.
    [](QPointer<DictationSecureImageSize> self, QPointer<SecureImageRepository> repository,
       QString id, int generation) -> QCoro::Task<void> {
        QByteArray bytes;
        try {
            // A failed load ends the read with no signal and leaves the size untouched.
            bytes = co_await repository->loadPlaintextImage(id);
        } catch (...) {
            co_return;
        }
        const QSize size = frameSize(bytes);
        // Checked after the wait, when the object may have been destroyed or given another id.
        // Bytes that yield no usable size are dropped here too.
        if (!self || self->m_generation != generation || !size.isValid() || size.isEmpty()) {
            co_return;
        }
        self->m_size = QSizeF(size);
        emit self->sizeChanged();
    }(this, repository, m_imageId, generation);
}

}  // namespace corvanta
