#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

class SecureImageRepository;

// The pixel size of a secure picture, read from its decrypted bytes (the repository caches
// them), for the image popup's fitted box. `size` stays invalid until it is known; a failure
// leaves it so.
class DictationSecureImageSize : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imageId READ imageId WRITE setImageId NOTIFY imageIdChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool known READ known NOTIFY sizeChanged)

public:
    explicit DictationSecureImageSize(QObject* parent = nullptr);

    QString imageId() const { return m_imageId; }
    void setImageId(const QString& imageId);
    QSizeF size() const { return m_size; }
    bool known() const { return m_size.isValid(); }

    // Replaces the service's repository (tests); null restores it.
    static void setRepositoryForTesting(SecureImageRepository* repository);

signals:
    void imageIdChanged();
    void sizeChanged();

private:
    void read();

    QString m_imageId;
    QSizeF m_size;
    int m_generation = 0;
};

}  // namespace corvanta
