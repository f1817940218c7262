/*
 * Translates the web engine's load reports and decides whether a certificate it complained about
 * may be accepted after all. For a certificate error the facts are fetched through the bridge, the
 * address and the kind of complaint are checked, and the chain is verified with the crypto library
 * against the given roots alone. The verdict then goes back through the bridge. A missing bridge,
 * a missing crypto library or an unreadable certificate never leads to acceptance.
 */
#include "qt_web_engine_view_platform.h"

#include <QtWebEngineCore/qwebengineloadinginfo.h>
#include <QHostAddress>

#include "crypto_library.h"
#include "web_engine_bridge.h"

#include <QDebug>

#include <memory>

namespace corvanta {

WebEngineLoadReport readWebEngineLoading(int status, int errorDomain, int errorCode,
                                         const QString& errorString) {
    using Report = WebEngineLoadReport;
    switch (static_cast<QWebEngineLoadingInfo::LoadStatus>(status)) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return {Report::Kind::started, {}};
        // A stopped load and a successful one are reported alike: loading is over without an
        // error.
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            return {Report::Kind::stopped, {}};
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // For these domains the code is an HTTP status, so 404 gives "HTTP 404"; other domains
            // use the engine's own text.
            if (errorDomain == QWebEngineLoadingInfo::HttpStatusCodeDomain ||
                errorDomain == QWebEngineLoadingInfo::HttpErrorDomain) {
                return {Report::Kind::failed, QStringLiteral("HTTP %1").arg(errorCode)};
            }
            return {Report::Kind::failed, errorString};
    }
    // Reached for a status value outside the enum; the report's kind is then none.
    return {};
}

namespace {

using X509Ptr = std::unique_ptr<X509, CryptoFree<&CryptoLibrary::X509_free>>;

// Gives an empty pointer when the certificate cannot be parsed. d2i_X509 advances the pointer it
// is handed, hence the separate variable for the bytes.
X509Ptr toX509(const CryptoLibrary& crypto, const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(crypto.d2i_X509(nullptr, &bytes, der.size()));
}

// Builds a store from the roots and a stack from the rest of the chain, then asks the library for
// a path from the leaf to a root that also fits the host. A failed step ends in false, except that
// an unreadable root or intermediate is merely skipped.
bool verifies(const CryptoLibrary& crypto, const QList<QSslCertificate>& chain, const QString& host,
              const QList<QSslCertificate>& roots) {
    std::unique_ptr<X509_STORE, CryptoFree<&CryptoLibrary::X509_STORE_free>> store(
        crypto.X509_STORE_new());
    // The stack of intermediates owns its certificates.
    const auto freeStack = [&crypto](OPENSSL_STACK* stack) {
        crypto.OPENSSL_sk_pop_free(stack, reinterpret_cast<void (*)(void*)>(crypto.X509_free));
    };
    std::unique_ptr<OPENSSL_STACK, decltype(freeStack)> untrusted(crypto.OPENSSL_sk_new_null(),
                                                                  freeStack);
    // Declared after the store and the stack so that it is destroyed before them: it uses both
    // without owning them.
    std::unique_ptr<X509_STORE_CTX, CryptoFree<&CryptoLibrary::X509_STORE_CTX_free>> context(
        crypto.X509_STORE_CTX_new());
    if (!store || !untrusted || !context) {
        return false;
    }
    bool anyRoot = false;
    for (const QSslCertificate& root : roots) {
        // The add stands on the left of the || so that it runs for every root, even after one has
        // succeeded. With a good first root and an unreadable second one, the result stays true.
        X509Ptr x509 = toX509(crypto, root);
        // The store takes its own reference.
        anyRoot = (x509 && crypto.X509_STORE_add_cert(store.get(), x509.get()) == 1) || anyRoot;
    }
    X509Ptr leaf = toX509(crypto, chain.first());
    if (!anyRoot || !leaf) {
        return false;
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509Ptr intermediate = toX509(crypto, chain.at(i));
        // A push returns the new number of entries, or zero or less on failure. Only after a
        // success does the stack own the certificate, so only then is it released here; otherwise
        // the smart pointer frees it.
        if (intermediate && crypto.OPENSSL_sk_push(untrusted.get(), intermediate.get()) > 0) {
            intermediate.release();
        }
    }
    // The intermediates go in as untrusted: they can help to build a path, but cannot be its end.
    if (crypto.X509_STORE_CTX_init(context.get(), store.get(), leaf.get(),
                                   reinterpret_cast<STACK_OF(X509)*>(untrusted.get())) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* param = crypto.X509_STORE_CTX_get0_param(context.get());
    crypto.X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QByteArray hostBytes = host.toUtf8();
    // A literal IP address is compared with the certificate's IP entries, a name with its host
    // names. QHostAddress is null for a name, which selects the first branch.
    const bool hostSet =
        QHostAddress(host).isNull()
            ? crypto.X509_VERIFY_PARAM_set1_host(param, hostBytes.constData(), hostBytes.size()) ==
                  1
            : crypto.X509_VERIFY_PARAM_set1_ip_asc(param, hostBytes.constData()) == 1;
    // If the host could not be set, verification would pass without a host check, so that counts
    // as a failure.
    return hostSet && crypto.X509_verify_cert(context.get()) == 1;
}

}  // namespace

bool chainVerifiesAgainst(const QList<QSslCertificate>& chain, const QString& host,
                          const QList<QSslCertificate>& roots) {
    // Needed before verifies(), which takes the first certificate without checking that there is
    // one.
    if (chain.isEmpty() || roots.isEmpty() || host.isEmpty()) {
        return false;
    }
    try {
        return verifies(cryptoLibrary(), chain, host, roots);
    } catch (const CryptoLibraryMissing& missing) {
        qWarning().noquote() << "Corvanta: no certificate check:" << missing.what();
        return false;
    }
}

bool settleWebEngineCertificateError(const QVariant& error, const QList<QSslCertificate>& roots,
                                     const std::function<bool(const QUrl&)>& addressAllowed) {
    // Checked by name first: anything else never opens the engine's half.
    if (qstrcmp(error.metaType().name(), "QWebEngineCertificateError") != 0) {
        return false;
    }
    const WebEngineBridge* bridge = webEngineBridge();
    WebEngineCertificateErrorFacts facts;
    // No verdict is sent from here, since it could only go through the bridge; the caller just
    // learns that the error was not accepted.
    if (bridge == nullptr || !bridge->readCertificateError(error, facts)) {
        return false;
    }
    // Every condition must hold, and the costly chain check comes last. An empty addressAllowed
    // refuses every address. An expired certificate fails at authorityInvalid, whatever its chain
    // leads to.
    const bool accepted = addressAllowed && addressAllowed(facts.url) && facts.authorityInvalid &&
                          chainVerifiesAgainst(facts.chain, facts.url.host(), roots);
    // A refusal is sent as well, so the engine's pending request gets its answer either way.
    bridge->answerCertificateError(error, accepted);
    if (!accepted) {
        // The page then shows a failed load; the log says which address and why.
        qWarning().noquote() << "Corvanta: the web view refused the certificate of"
                             << facts.url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                                   QUrl::RemoveUserInfo)
                                    .toString()
                             << (facts.authorityInvalid
                                     ? "(not issued by a trusted authority)"
                                     : "(not valid for the address or out of date)");
    }
    return accepted;
}

}  // namespace corvanta
