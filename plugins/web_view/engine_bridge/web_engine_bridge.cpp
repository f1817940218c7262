/*
 * Holds the code that needs the web engine's own types behind a constant table of function
 * pointers, which one exported function hands out. A certificate error arrives inside a QVariant:
 * the caller first reads its facts, decides, and then passes the same variant back with the
 * verdict.
 */
#include "web_engine_bridge.h"

#include "html_pdf_print.h"

#include <QtWebEngineCore/qwebenginecertificateerror.h>
#include <QUrl>

#include <memory>
#include <utility>

namespace corvanta {

namespace {

const QWebEngineCertificateError* certificateErrorIn(const QVariant& error) {
    // The type has no default constructor, so QVariant::value cannot hand it out.
    if (error.metaType() != QMetaType::fromType<QWebEngineCertificateError>()) {
        return nullptr;
    }
    // Points into the variant's own storage, so it is valid only as long as that variant lives
    // unchanged.
    return static_cast<const QWebEngineCertificateError*>(error.constData());
}

bool readCertificateError(const QVariant& error, WebEngineCertificateErrorFacts& facts) {
    const QWebEngineCertificateError* certificateError = certificateErrorIn(error);
    // On this path the facts are left untouched.
    if (certificateError == nullptr) {
        return false;
    }
    facts.url = certificateError->url();
    // Any other complaint, such as an expired certificate or a wrong host name, leaves this false.
    facts.authorityInvalid =
        certificateError->type() == QWebEngineCertificateError::CertificateAuthorityInvalid;
    facts.chain = certificateError->certificateChain();
    return true;
}

void answerCertificateError(const QVariant& error, bool accept) {
    const QWebEngineCertificateError* held = certificateErrorIn(error);
    if (held == nullptr) {
        return;
    }
    // A copy shares the engine's pending request; the answer goes to the request.
    QWebEngineCertificateError certificateError = *held;
    if (accept) {
        certificateError.acceptCertificate();
    } else {
        certificateError.rejectCertificate();
    }
}

// The initializers are positional and must follow the order of the members in WebEngineBridge.
constexpr WebEngineBridge kBridge{&readCertificateError, &answerCertificateError,
                                  &printHtmlFileToPdf};

}  // namespace

}  // namespace corvanta

// C linkage keeps the exported name unmangled, so that looking it up by its plain string works.
// The table is static; callers must not free it.
extern "C" Q_DECL_EXPORT const corvanta::WebEngineBridge* corvanta_web_engine_bridge() {
    return &corvanta::kBridge;
}
