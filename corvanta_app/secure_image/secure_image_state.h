#pragma once

#include "secure_image_provider.h"

#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>

#include <memory>

namespace corvanta {

class SecureImageRepository;

// The controller of the SecureImage view: it loads the image through the provider's cache, and
// after a failure retries 250, 750 and 1500 ms later before it reports the error. The image
// source is set only once the image is decoded, so the Image element never sees a failure.
class SecureImageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Null: the repository of SecureImageService at the time of the load.
    Q_PROPERTY(QObject* repository READ repository WRITE setRepository NOTIFY repositoryChanged)
    Q_PROPERTY(QString imageId READ imageId WRITE setImageId NOTIFY imageIdChanged)
    // 0: the natural size.
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY decodeWidthChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY retryCountChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    enum class Status { Loading, Shown, Retrying, Failed };
    Q_ENUM(Status)

    static constexpr int kMaxRetries = 3;

    explicit SecureImageState(QObject* parent = nullptr);
    ~SecureImageState() override;

    QObject* repository() const;
    void setRepository(QObject* repository);
    const QString& imageId() const { return m_imageId; }
    void setImageId(const QString& imageId);
    int decodeWidth() const { return m_decodeWidth; }
    void setDecodeWidth(int decodeWidth);
    const QUrl& source() const { return m_source; }
    Status status() const { return m_status; }
    int retryCount() const { return m_retryCount; }
    const QString& errorText() const { return m_errorText; }

    // The delay before retry `count` + 1.
    static int retryDelayMs(int count);
    // Timers of every view made afterwards (tests fire them by hand).
    static void setTimerFactory(TimerFactory factory);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void repositoryChanged();
    void imageIdChanged();
    void decodeWidthChanged();
    void sourceChanged();
    void statusChanged();
    void retryCountChanged();
    void errorTextChanged();

private:
    void restart();
    void startLoad();
    QCoro::Task<> load(SecureImageProviderKey key, int generation);
    void loadFailed(const QString& error);
    void scheduleRetry(SecureImageProviderKey key);
    std::optional<SecureImageProviderKey> currentKey() const;
    void setSource(const QUrl& source);
    void setStatus(Status status);
    void setErrorText(const QString& text);

    QPointer<SecureImageRepository> m_repository;
    QString m_imageId;
    int m_decodeWidth = 0;
    QUrl m_source;
    Status m_status = Status::Loading;
    int m_retryCount = 0;
    QString m_errorText;
    int m_generation = 0;
    bool m_complete = false;
    std::unique_ptr<Timer> m_retryTimer;
};

}  // namespace corvanta
