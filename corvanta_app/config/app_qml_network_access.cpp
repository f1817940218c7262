/*
 * Adds extra certificate authorities to the HTTPS requests of the QML engine. The factory keeps
 * the list and passes it to the managers it creates; a manager then puts the certificates into a
 * request before the base class sends it. Requests of other schemes pass through unchanged.
 */
#include "app_qml_network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace corvanta {

namespace {

class TrustingNetworkAccessManager : public QNetworkAccessManager {
public:
    TrustingNetworkAccessManager(QList<QSslCertificate> extra, QObject* parent)
        : QNetworkAccessManager(parent), m_extra(std::move(extra)) {}

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        if (m_extra.isEmpty() ||
            request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        }
        // The request arrives as const, so the settings go on a copy. The extra authorities join
        // those already configured and do not replace them.
        QNetworkRequest trusted(request);
        QSslConfiguration ssl = trusted.sslConfiguration();
        ssl.addCaCertificates(m_extra);
        trusted.setSslConfiguration(ssl);
        return QNetworkAccessManager::createRequest(operation, trusted, outgoingData);
    }

private:
    QList<QSslCertificate> m_extra;
};

}  // namespace

AppQmlNetworkAccessFactory::AppQmlNetworkAccessFactory(QList<QSslCertificate> extraCaCertificates)
    : m_extraCaCertificates(std::move(extraCaCertificates)) {}

QNetworkAccessManager* AppQmlNetworkAccessFactory::create(QObject* parent) {
    // Qt may call this from several threads, so it only reads the list.
    return new TrustingNetworkAccessManager(m_extraCaCertificates, parent);
}

}  // namespace corvanta
