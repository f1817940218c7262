#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace corvanta {

// Where a QR or help picture comes from. Packaged pictures ("assets/...") stay; an address from
// the backend is loaded only when it is http or https with a host. Everything else (file:, qrc:,
// data:, other relative paths) is refused and the view shows its load-error box.
class WechatQrImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY sourceChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY sourceChanged)
    Q_PROPERTY(bool network READ network NOTIFY sourceChanged)
    Q_PROPERTY(bool refused READ refused NOTIFY sourceChanged)

public:
    enum class Kind { Asset, Network, Refused };
    Q_ENUM(Kind)

    struct Resolved {
        Kind kind = Kind::Refused;
        QUrl url;
    };

    using QObject::QObject;

    static Resolved resolve(const QString& source);
    // The spinner's percentage while a network picture loads: bytes loaded / expected × 100
    // when the expected total is known and at least 1, otherwise none (an undefined value).
    Q_INVOKABLE static QVariant progressValue(double bytesReceived, double bytesTotal);
    // The same from a QML Image, which reports progress only once the total is known.
    Q_INVOKABLE static QVariant imageProgressValue(bool totalKnown, double progress);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    Kind kind() const { return m_resolved.kind; }
    QUrl url() const { return m_resolved.url; }
    bool network() const { return m_resolved.kind == Kind::Network; }
    bool refused() const { return m_resolved.kind == Kind::Refused; }

Q_SIGNALS:
    void sourceChanged();

private:
    QString m_source;
    Resolved m_resolved;
};

}  // namespace corvanta
