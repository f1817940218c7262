#include "ui_thread_image_response.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQuickTextureFactory>

#include <memory>
#include <mutex>

namespace corvanta {

namespace {

// Links a response (on the reader's thread) with its load (on the UI thread). The response
// clears `response` when it goes away; the lock keeps it alive while `finished` is queued.
struct ResponseLink {
    std::recursive_mutex mutex;
    QQuickImageResponse* response = nullptr;
    QImage image;
    QString error;
};

class LinkedImageResponse : public QQuickImageResponse {
public:
    explicit LinkedImageResponse(std::shared_ptr<ResponseLink> link) : m_link(std::move(link)) {
        const std::lock_guard lock(m_link->mutex);
        m_link->response = this;
    }
    ~LinkedImageResponse() override {
        const std::lock_guard lock(m_link->mutex);
        m_link->response = nullptr;
    }
    QQuickTextureFactory* textureFactory() const override {
        const std::lock_guard lock(m_link->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_link->image);
    }
    QString errorString() const override {
        const std::lock_guard lock(m_link->mutex);
        return m_link->error;
    }

private:
    std::shared_ptr<ResponseLink> m_link;
};

QCoro::Task<> serve(std::shared_ptr<ResponseLink> link,
                    std::function<QCoro::Task<QImage>()> load) {
    QImage image;
    QString error;
    try {
        image = co_await load();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    const std::lock_guard lock(link->mutex);
    link->image = image;
    link->error = error;
    if (link->response != nullptr) {
        // Raised on the response's own thread: a signal raised from here can come between the
        // reader receiving the response and connecting to it, and then it is never heard.
        QQuickImageResponse* response = link->response;
        QMetaObject::invokeMethod(
            response, [response] { emit response->finished(); }, Qt::QueuedConnection);
    }
}

}  // namespace

QQuickImageResponse* startUiThreadImageResponse(std::function<QCoro::Task<QImage>()> load) {
    auto link = std::make_shared<ResponseLink>();
    auto* response = new LinkedImageResponse(link);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [link, load = std::move(load)] { serve(link, load); }, Qt::QueuedConnection);
    return response;
}

QQuickImageResponse* failedImageResponse(const QString& error) {
    auto link = std::make_shared<ResponseLink>();
    link->error = error;
    auto* response = new LinkedImageResponse(link);
    emit response->finished();
    return response;
}

}  // namespace corvanta
