#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace corvanta {

// What the web view's engine-facing half reads from a QWebEngineCertificateError.
struct WebEngineCertificateErrorFacts {
    QUrl url;
    bool authorityInvalid = false;  // the engine's only complaint is an unknown authority
    QList<QSslCertificate> chain;   // leaf first
};

// The engine-facing half: a library of its own that links Qt WebEngine, so that the host and the
// module start without loading the web engine. It is opened the first time a web view needs it,
// and by then the view has loaded the engine anyway.
struct WebEngineBridge {
    // False when `error` holds no certificate error.
    bool (*readCertificateError)(const QVariant& error, WebEngineCertificateErrorFacts& facts);
    void (*answerCertificateError)(const QVariant& error, bool accept);
    // Loads the local HTML file with scripts off into a page of its own and prints it as A4
    // portrait with no margins once the load has ended; `done` gets the bytes, or empty bytes
    // and the reason. Called and answered on the UI thread.
    void (*printHtmlFileToPdf)(const QString& path,
                               std::function<void(QByteArray pdf, QString error)> done);
};

inline constexpr char kWebEngineBridgeLibrary[] = "corvanta_web_engine_bridge";
inline constexpr char kWebEngineBridgeEntry[] = "corvanta_web_engine_bridge";
using WebEngineBridgeEntry = const WebEngineBridge* (*)();

// The bridge beside the library (or program) that holds this code, opened once; null when it is
// not there.
const WebEngineBridge* webEngineBridge();

}  // namespace corvanta
