#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QSslCertificate>

namespace corvanta {

// The QML engine's network access (remote pictures such as the WeChat QR code) trusts the same
// certificate authorities as the backend client; verification stays on.
class AppQmlNetworkAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit AppQmlNetworkAccessFactory(QList<QSslCertificate> extraCaCertificates);
    QNetworkAccessManager* create(QObject* parent) override;

private:
    QList<QSslCertificate> m_extraCaCertificates;
};

}  // namespace corvanta
