#include "missing_dependency.h"
#include "devserver_fixture.h"
#include "fake_timers.h"
#include "fake_url_launcher.h"
#include "legal_document_page_state.h"
#include "legal_document_view_state.h"
#include "qml_test_helpers.h"
#include "qt_web_engine_view_platform.h"
#include "recording_server.h"
#include "services/backend/app_config.h"
#include "web_view_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <unistd.h>
#include "web_engine_setup.h"

namespace corvanta {
namespace {

// Set up as the host does, before the shared main makes the application object: the web engine
// itself loads only with the page's web view.
const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

const QByteArray kPageWindow = R"(
import QtQuick
import Corvanta.Profile
Window {
    width: 900
    height: 640
    visible: true
    LegalDocumentPage {
        anchors.fill: parent
        documentType: 0
    }
}
)";

// The terms page in a real web view against the backend at `baseUrl`, trusting the authorities
// in `caFile`, once the view reports its first load.
class LegalDocumentWebView : public ::testing::Test {
protected:
    void TearDown() override {
        object.reset();
        setLegalDocumentTimerFactory(nullptr);
        installWebViewPlatform(nullptr);
        installUrlLauncher(nullptr);
    }

    void open(const QString& baseUrl, const QString& caFile) {
        ASSERT_TRUE(kWebEngineInitialised);
        // Read once per process: set before anything asks.
        qputenv("CORVANTA_BACKEND_BASE_URL", baseUrl.toUtf8());
        qputenv("CORVANTA_BACKEND_CA_FILE", caFile.toUtf8());
        setLegalDocumentTimerFactory(timers.factory());
        installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
        installUrlLauncher(launcher);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kPageWindow, QUrl());
        object.reset(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        pageState = object->findChild<LegalDocumentPageState*>();
        QQuickItem* view =
            testing::findItem(window->contentItem(), QStringLiteral("legal-doc-view-0"));
        ASSERT_TRUE(view);
        viewState = view->findChild<LegalDocumentViewState*>();
        ASSERT_TRUE(pageState && viewState);
        ASSERT_TRUE(viewState->webViewAvailable());
        webView = testing::findItem(window->contentItem(), QStringLiteral("legal-document-webview"));
        ASSERT_TRUE(webView);
        int starts = 0;
        QObject::connect(viewState, &LegalDocumentViewState::loadStart, [&starts] { ++starts; });
        if (!QTest::qWaitFor([&] { return starts > 0; }, 30000)) {
            CORVANTA_MISSING_DEPENDENCY(
                "QtWebEngine reported no load here (it could not start headless)");
        }
    }

    void saveScreenshot(const QString& name) {
        testing::waitForFrame(*window, 2000);
        const QString folder =
            QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        window->grabWindow().save(folder + QLatin1Char('/') + name);
    }

    testing::FakeTimers timers;
    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
    LegalDocumentPageState* pageState = nullptr;
    LegalDocumentViewState* viewState = nullptr;
    QQuickItem* webView = nullptr;
};

// GIVEN the stand-in serving the terms over HTTPS with the test CA configured WHEN the page
// loads them in a real web view THEN the bar goes on the view's own reports (the fallback
// timer is fake and never fires) and no error shows.
TEST_F(LegalDocumentWebView, loadsTheStandInsTermsAndTheBarGoes) {
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(server.baseUrl(), server.caFile()));
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(AppConfig::current().webAppOrigin, server.origin());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pageState->loading(); }, 30000));
    EXPECT_FALSE(pageState->hasError()) << pageState->errorText().toStdString();
    EXPECT_FALSE(pageState->loadingBarShown());
    EXPECT_TRUE(launcher->launches.isEmpty());
    // The stand-in's own page, not an error page (whose title is its address), is what loaded:
    // its certificate was accepted against the test CA.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return webView->property("title").toString() ==
                   QStringLiteral("Corvanta terms of use (demo)");
        },
        10000))
        << webView->property("title").toString().toStdString();
    EXPECT_FALSE(pageState->hasError()) << pageState->errorText().toStdString();
    EXPECT_EQ(webView->property("url").toUrl().path(), QStringLiteral("/privacy/terms.html"));
    saveScreenshot(QStringLiteral("legal_document_page_terms.png"));
}

// A certificate authority of the test's own and a certificate for 127.0.0.1 it signed: a server
// the configured CA knows nothing of.
std::optional<QSslConfiguration> foreignServerTls(const QTemporaryDir& dir) {
    const auto run = [&](const QStringList& arguments) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"), arguments);
        return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    };
    QFile extensions(dir.filePath(QStringLiteral("ext.cnf")));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n") <
            0) {
        return std::nullopt;
    }
    extensions.close();
    const bool made =
        run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
             "-days", "2", "-subj", "/CN=Another test CA"}) &&
        run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
             "server.csr", "-subj", "/CN=127.0.0.1"}) &&
        run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
    if (!made) {
        return std::nullopt;
    }
    return test::RecordingServer::serverTls(dir.filePath(QStringLiteral("server.pem")),
                                            dir.filePath(QStringLiteral("server.key")));
}

// GIVEN the test CA configured and the web app's server presenting a certificate from another
// authority WHEN the page loads the terms THEN the view refuses it: nothing is asked of the
// server, the page shows its error instead of the terms, and the log names the address refused.
TEST_F(LegalDocumentWebView, refusesACertificateFromAnotherAuthorityAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QSslConfiguration> foreign = foreignServerTls(dir);
    if (!foreign) {
        CORVANTA_MISSING_DEPENDENCY("openssl could not make the other authority");
    }
    test::RecordingServer other(
        [](const test::RecordedRequest&) {
            return test::httpAnswer(200, "<title>Not to be shown</title>",
                                    {{"Content-Type", "text/html"}});
        },
        foreign);
    testing::QmlWarningCollector log(&engine);
    ASSERT_NO_FATAL_FAILURE(open(other.baseUrl(), QStringLiteral(CORVANTA_TEST_CERT_DIR "/ca.pem")));
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(AppConfig::current().webAppOrigin, other.origin());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageState->hasError(); }, 30000));
    EXPECT_FALSE(pageState->errorText().isEmpty());
    EXPECT_TRUE(other.requests.empty());
    EXPECT_NE(webView->property("title").toString(), QStringLiteral("Not to be shown"));
    const QStringList lines = log.warnings();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.contains(QStringLiteral("refused the certificate")) &&
               line.contains(other.origin());
    })) << lines.join(QLatin1Char('\n')).toStdString();
    saveScreenshot(QStringLiteral("legal_document_page_refused_certificate.png"));
}

}  // namespace
}  // namespace corvanta
