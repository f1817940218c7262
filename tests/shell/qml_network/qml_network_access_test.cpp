#include "config/app_qml_network_access.h"
#include "devserver_fixture.h"
#include "qml_test_helpers.h"

#include <QQmlEngine>
#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Image.status: Null, Ready, Loading, Error.
constexpr int kImageReady = 1;
constexpr int kImageLoading = 2;

// GIVEN a picture on the stand-in, whose certificate comes from the configured extra CA
// WHEN QML loads it THEN it loads through the app's network access, and fails without it.
TEST(AppQmlNetworkAccess, remotePicturesTrustTheConfiguredAuthority) {
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    const QByteArray source = "import QtQuick\nImage { source: \"" +
                              (server.origin() + QStringLiteral("/wechat/qr/abcdef")).toUtf8() +
                              "\" }";
    for (const bool withFactory : {false, true}) {
        SCOPED_TRACE(withFactory ? "with the app's access" : "with Qt's own");
        AppQmlNetworkAccessFactory factory(QSslCertificate::fromPath(server.caFile()));
        QQmlEngine engine;
        if (withFactory) {
            engine.setNetworkAccessManagerFactory(&factory);
        }
        std::unique_ptr<QObject> image = testing::createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(image);
        const auto status = [&] { return image->property("status").toInt(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() != kImageLoading; }, 10000));
        EXPECT_EQ(status() == kImageReady, withFactory);
    }
}

}  // namespace
}  // namespace corvanta
