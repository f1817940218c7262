#pragma once

#include <QString>

#include <functional>

class QHttpServer;

namespace corvanta::devserver {

// What the secure-image routes need of the stand-in around them.
struct DevSecureImageContext {
    // The demo folder; images are read from its "secure_images/" sub-folder.
    QString demoDir;
    // The server's clock, seconds since the epoch (the clock hook moves it).
    std::function<qint64()> nowSeconds;
    // The account e-mail of a live login named by an Authorization header, else empty.
    std::function<QString(const QString& authorization)> authenticate;
};

// The crypto session (POST and DELETE "/api/crypto/session") and the encrypted image delivery
// ("/api/images/<id>/metadata" and ".../ciphertext") over the demo images, with crypto code of
// its own. With test hooks: make the next N requests of a path fail with a status, change the
// reply options, rotate the image key, and read the counters.
void registerSecureImageRoutes(QHttpServer& server, DevSecureImageContext context, bool testHooks);

}  // namespace corvanta::devserver
