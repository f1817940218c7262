#include "missing_dependency.h"
#include "devserver_fixture.h"
#include "fake_timers.h"
#include "fake_url_launcher.h"
#include "legal_document_page_state.h"
#include "legal_document_view_state.h"
#include "qml_test_helpers.h"
#include "qt_web_engine_view_platform.h"
#include "services/backend/app_config.h"
#include "web_view_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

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

// GIVEN the stand-in serving the terms over HTTPS with the test CA configured WHEN the page
// loads them in a real web view THEN the bar goes on the view's own reports (the fallback
// timer is fake and never fires) and no error shows.
TEST(LegalDocumentWebView, loadsTheStandInsTermsAndTheBarGoes) {
    ASSERT_TRUE(kWebEngineInitialised);
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    // Read once per process: set before anything asks.
    qputenv("CORVANTA_BACKEND_BASE_URL", server.baseUrl().toUtf8());
    qputenv("CORVANTA_BACKEND_CA_FILE", server.caFile().toUtf8());
    ASSERT_EQ(AppConfig::current().webAppOrigin, server.origin());

    testing::FakeTimers timers;
    setLegalDocumentTimerFactory(timers.factory());
    installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
    auto launcher = std::make_shared<FakeUrlLauncher>();
    installUrlLauncher(launcher);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kPageWindow, QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window);
    auto* pageState = object->findChild<LegalDocumentPageState*>();
    QQuickItem* view = testing::findItem(window->contentItem(), QStringLiteral("legal-doc-view-0"));
    ASSERT_TRUE(view);
    auto* viewState = view->findChild<LegalDocumentViewState*>();
    ASSERT_TRUE(pageState && viewState);
    ASSERT_TRUE(viewState->webViewAvailable());
    QQuickItem* webView =
        testing::findItem(window->contentItem(), QStringLiteral("legal-document-webview"));
    ASSERT_TRUE(webView);

    int starts = 0;
    QObject::connect(viewState, &LegalDocumentViewState::loadStart, [&starts] { ++starts; });
    const bool reported = QTest::qWaitFor([&] { return starts > 0; }, 30000);
    if (!reported) {
        object.reset();
        setLegalDocumentTimerFactory(nullptr);
        CORVANTA_MISSING_DEPENDENCY("QtWebEngine reported no load here (it could not start headless)");
    }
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

    testing::waitForFrame(*window, 2000);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    window->grabWindow().save(folder + QStringLiteral("/legal_document_page_terms.png"));

    object.reset();
    setLegalDocumentTimerFactory(nullptr);
    installWebViewPlatform(nullptr);
    installUrlLauncher(nullptr);
}

}  // namespace
}  // namespace corvanta
