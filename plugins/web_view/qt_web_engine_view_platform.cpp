#include "qt_web_engine_view_platform.h"

#include <QtWebEngineCore/qwebengineloadinginfo.h>
#include <QHostAddress>

#include "web_engine_bridge.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace corvanta {

WebEngineLoadReport readWebEngineLoading(int status, int errorDomain, int errorCode,
                                         const QString& errorString) {
    using Report = WebEngineLoadReport;
    switch (static_cast<QWebEngineLoadingInfo::LoadStatus>(status)) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return {Report::Kind::started, {}};
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            return {Report::Kind::stopped, {}};
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (errorDomain == QWebEngineLoadingInfo::HttpStatusCodeDomain ||
                errorDomain == QWebEngineLoadingInfo::HttpErrorDomain) {
                return {Report::Kind::failed, QStringLiteral("HTTP %1").arg(errorCode)};
            }
            return {Report::Kind::failed, errorString};
    }
    return {};
}

namespace {

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;

X509Ptr toX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()), &X509_free);
}

}  // namespace

bool chainVerifiesAgainst(const QList<QSslCertificate>& chain, const QString& host,
                          const QList<QSslCertificate>& roots) {
    if (chain.isEmpty() || roots.isEmpty() || host.isEmpty()) {
        return false;
    }
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(),
                                                                  &X509_STORE_free);
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> untrusted(
        sk_X509_new_null(), [](STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); });
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                            &X509_STORE_CTX_free);
    if (!store || !untrusted || !context) {
        return false;
    }
    bool anyRoot = false;
    for (const QSslCertificate& root : roots) {
        X509Ptr x509 = toX509(root);
        // The store takes its own reference.
        anyRoot = (x509 && X509_STORE_add_cert(store.get(), x509.get()) == 1) || anyRoot;
    }
    X509Ptr leaf = toX509(chain.first());
    if (!anyRoot || !leaf) {
        return false;
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509Ptr intermediate = toX509(chain.at(i));
        if (intermediate && sk_X509_push(untrusted.get(), intermediate.get()) > 0) {
            intermediate.release();
        }
    }
    if (X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get()) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QByteArray hostBytes = host.toUtf8();
    const bool hostSet =
        QHostAddress(host).isNull()
            ? X509_VERIFY_PARAM_set1_host(param, hostBytes.constData(), hostBytes.size()) == 1
            : X509_VERIFY_PARAM_set1_ip_asc(param, hostBytes.constData()) == 1;
    return hostSet && X509_verify_cert(context.get()) == 1;
}

bool settleWebEngineCertificateError(const QVariant& error, const QList<QSslCertificate>& roots,
                                     const std::function<bool(const QUrl&)>& addressAllowed) {
    // Checked by name first: anything else never opens the engine's half.
    if (qstrcmp(error.metaType().name(), "QWebEngineCertificateError") != 0) {
        return false;
    }
    const WebEngineBridge* bridge = webEngineBridge();
    WebEngineCertificateErrorFacts facts;
    if (bridge == nullptr || !bridge->readCertificateError(error, facts)) {
        return false;
    }
    const bool accepted = addressAllowed && addressAllowed(facts.url) && facts.authorityInvalid &&
                          chainVerifiesAgainst(facts.chain, facts.url.host(), roots);
    bridge->answerCertificateError(error, accepted);
    return accepted;
}

}  // namespace corvanta
