#pragma once

#include "web_view_platform.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QVariant>

#include <functional>

namespace corvanta {

// QtWebEngine: available once the host has prepared it before the application object
// (prepareWebViewBeforeApplication); the view itself is QML's WebEngineView, whose module loads
// the engine when a page first builds one.
class QtWebEngineViewPlatform : public WebViewPlatform {
public:
    bool isAvailable() const override { return true; }
};

// One WebEngineView loading report, read from its loadingInfo fields.
struct WebEngineLoadReport {
    enum class Kind { none, started, stopped, failed };
    Kind kind = Kind::none;
    // For a failure: "HTTP <status>" for an HTTP status, else the engine's description.
    QString errorText;
};

// `status`, `errorDomain` and `errorCode` are QWebEngineLoadingInfo's values.
WebEngineLoadReport readWebEngineLoading(int status, int errorDomain, int errorCode,
                                         const QString& errorString);

// True when the presented chain (leaf first) verifies against one of `roots` for `host`, with
// the server purpose, the dates and the host name checked. The roots are the extra CAs the
// application is configured to trust; the system's are the engine's own business.
bool chainVerifiesAgainst(const QList<QSslCertificate>& chain, const QString& host,
                          const QList<QSslCertificate>& roots);

// Settles a WebEngineView certificate error (a QWebEngineCertificateError): accepted only for
// an address `addressAllowed` takes, when the sole complaint is an unknown authority and the
// chain verifies against `roots`; every other error is rejected (by the engine itself when its
// half of this library cannot be opened). Answers whether it was accepted.
bool settleWebEngineCertificateError(const QVariant& error, const QList<QSslCertificate>& roots,
                                     const std::function<bool(const QUrl&)>& addressAllowed);

}  // namespace corvanta
