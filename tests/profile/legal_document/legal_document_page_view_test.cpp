/*
 * Opens the legal document page in a real window and checks what a reader sees while it loads,
 * after an error and after a reload. The platform is set to have no web view, so no document is
 * fetched; loading ends through the fake timers, and the error is handed straight to the page's
 * state. SetUp installs the timers, platform and launcher, and open() has to follow before the
 * item helpers are used. Clicks go through the window to the QML buttons, and their effect is read
 * from the items, the recorded launches or the timers.
 */
#include "chinese_texts.h"
#include "fake_timers.h"
#include "fake_url_launcher.h"
#include "l10n/uii18n.h"
#include "legal_document_page_state.h"
#include "locale_controller.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "theme/app_theme_builder.h"
#include "theme_controller.h"
#include "web_view_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::findItem;

// The first arg() fills the width and the second the document type, so pageWindow(1) gives a
// window 900 wide with "documentType: 1". In the tests below 0 opens the user agreement and 1 the
// privacy policy.
QByteArray pageWindow(int documentType) {
    return QStringLiteral(R"(
import QtQuick
import Corvanta.Profile
Window {
    width: %1
    height: 640
    visible: true
    LegalDocumentPage {
        anchors.fill: parent
        documentType: %2
    }
}
)")
        .arg(900)
        .arg(documentType)
        .toUtf8();
}

// The page in a window on fake timers, on a platform without a web view, with a launcher that
// records, in the Chinese source texts a learner sees first.
class LegalDocumentPageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppThemeBuilder::attach(ThemeController::instance());
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        // The factory must be in place before open(), because the page state starts its fallback
        // timer as soon as it exists; set later, it would leave that timer off the fake clock.
        setLegalDocumentTimerFactory(m_timers.factory());
        installWebViewPlatform(nullptr);
        installUrlLauncher(m_launcher);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_warnings = std::make_unique<testing::QmlWarningCollector>(&m_engine);
    }
    void TearDown() override {
        // The page holds fake timers, so it goes before the factory is cleared, and before the
        // warnings are read so that those from its destruction count.
        m_object.reset();
        EXPECT_TRUE(m_warnings->warnings().isEmpty())
            << m_warnings->warnings().join('\n').toStdString();
        m_warnings.reset();
        setLegalDocumentTimerFactory(nullptr);
        installUrlLauncher(nullptr);
    }

    // Has to run before item(), click() or saveScreenshot(), which use m_window; it is null until
    // then.
    void open(int documentType) {
        m_object = testing::createQmlObjectFromSource(m_engine, pageWindow(documentType));
        ASSERT_TRUE(m_object);
        m_window = qobject_cast<QQuickWindow*>(m_object.get());
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(testing::waitForFrame(*m_window));
    }

    // Finds hidden items too, so the tests check isVisible() separately.
    QQuickItem* item(const QString& name) { return findItem(m_window->contentItem(), name); }
    // Searches the window's whole QObject tree and gives null when it holds no page state.
    LegalDocumentPageState* pageState() { return m_object->findChild<LegalDocumentPageState*>(); }
    // A missing item and an empty text both give an empty string, so compare with a text that is
    // not empty.
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    void click(QQuickItem* target) { testing::clickCentre(m_window, target); }
    void saveScreenshot(const QString& name) {
        testing::waitForFrame(*m_window, 1000);
        const QString folder =
            QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        // mkpath creates missing parent folders and also succeeds when the folder is already
        // there, so repeated runs work.
        QDir().mkpath(folder);
        EXPECT_TRUE(m_window->grabWindow().save(folder + QLatin1Char('/') + name));
    }

    testing::FakeTimers m_timers;
    std::shared_ptr<FakeUrlLauncher> m_launcher = std::make_shared<FakeUrlLauncher>();
    QQmlEngine m_engine;
    std::unique_ptr<testing::QmlWarningCollector> m_warnings;
    std::unique_ptr<QObject> m_object;
    // Points into m_object, which owns the window, and must not be used once that is reset.
    QQuickWindow* m_window = nullptr;
};

// GIVEN no web view on this platform WHEN the page opens THEN its bar, keys and the grey
// notice show, and the loading bar goes after 7 s on the fallback alone.
TEST_F(LegalDocumentPageViewTest, withoutAWebViewShowsTheNoticeAndTheBarGoesAfterSevenSeconds) {
    open(1);
    ASSERT_TRUE(item(QStringLiteral("legal-document-page-privacyPolicy")));
    EXPECT_EQ(textOf(QStringLiteral("tool-page-title-online.agreement")),
              UiI18n::tr(QStringLiteral("online.agreement")));
    EXPECT_TRUE(item(QStringLiteral("legal-document-back")));
    // The keyed view is built even without a web view; the notice stands in for the web view,
    // whose item must be absent.
    ASSERT_TRUE(item(QStringLiteral("legal-doc-view-0")));
    EXPECT_FALSE(item(QStringLiteral("legal-document-webview")));
    QQuickItem* notice = item(QStringLiteral("legal-document-webview-unavailable"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->property("text").toString(),
              UiI18n::tr(QStringLiteral("client.list.load.failed")));
    EXPECT_EQ(pageState()->address().path(), QStringLiteral("/privacy/privatepolicy_zh_cn.html"));

    QQuickItem* bar = item(QStringLiteral("legal-document-loading-bar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_DOUBLE_EQ(bar->height(), 2.5);
    EXPECT_DOUBLE_EQ(bar->y(), 0.0);
    EXPECT_FALSE(item(QStringLiteral("legal-document-error-view"))->isVisible());
    saveScreenshot(QStringLiteral("legal_document_page_loading.png"));

    // The fake clock moves by advance() alone, so the real time spent on the screenshot does not
    // count: 6999 keeps the bar, and one more makes the full 7000 and hides it.
    m_timers.advance(6999);
    EXPECT_TRUE(bar->isVisible());
    m_timers.advance(1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(item(QStringLiteral("legal-document-error-view"))->isVisible());
}

TEST_F(LegalDocumentPageViewTest, barButtonOpensTheDocumentInTheSystemBrowser) {
    open(0);
    ASSERT_TRUE(item(QStringLiteral("legal-document-page-userAgreement")));
    click(item(QStringLiteral("legal-document-external-browser")));
    ASSERT_EQ(m_launcher->launches.size(), 1);
    // The path is compared without the host, so this check does not depend on which server the
    // address names.
    EXPECT_EQ(m_launcher->launches[0].url.path(), QStringLiteral("/privacy/terms.html"));
    EXPECT_EQ(m_launcher->launches[0].mode, UrlLaunchMode::externalApplication);
}

// GIVEN a failed load WHEN the error view shows THEN it carries the error text and its two
// buttons; reload replaces the view by "legal-doc-view-1" with the bar back.
TEST_F(LegalDocumentPageViewTest, errorViewReloadsIntoANewViewAndOpensTheBrowser) {
    open(0);
    LegalDocumentPageState* state = pageState();
    ASSERT_TRUE(state);
    // Without a web view the view state passes no reports on, so the error is given to the page
    // state directly.
    state->onError(QStringLiteral("HTTP 404"));
    testing::waitForFrame(*m_window, 1000);
    QQuickItem* errorView = item(QStringLiteral("legal-document-error-view"));
    ASSERT_TRUE(errorView);
    EXPECT_TRUE(errorView->isVisible());
    EXPECT_FALSE(item(QStringLiteral("legal-document-loading-bar"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("legal-document-error-title")),
              UiI18n::tr(QStringLiteral("legal.page.load.incomplete")));
    EXPECT_EQ(textOf(QStringLiteral("legal-document-error-text")),
              UiI18n::tr(QStringLiteral("legal.page.load.limited"), {QStringLiteral("HTTP 404")}));
    // The check above would also pass if both sides gave a text without the error in it; this one
    // proves that the error text reaches the reader.
    EXPECT_TRUE(textOf(QStringLiteral("legal-document-error-text")).contains("HTTP 404"));
    saveScreenshot(QStringLiteral("legal_document_page_error.png"));

    // Opening the browser must leave the error view up, since the reload button is clicked next.
    click(item(QStringLiteral("legal-document-open-in-browser")));
    EXPECT_EQ(m_launcher->launches.size(), 1);

    click(item(QStringLiteral("legal-document-reload")));
    testing::waitForFrame(*m_window, 1000);
    // The new key proves that the view was replaced, not reloaded in place. The error view, by
    // contrast, is read through the pointer taken before the reload, so it must outlive it and
    // merely hide.
    EXPECT_FALSE(item(QStringLiteral("legal-doc-view-0")));
    EXPECT_TRUE(item(QStringLiteral("legal-doc-view-1")));
    EXPECT_FALSE(errorView->isVisible());
    EXPECT_TRUE(item(QStringLiteral("legal-document-loading-bar"))->isVisible());
    // Exactly one timer: the error cancelled the first and the reload started another. A count of
    // two would mean that the old one still runs and could end the new loading early.
    EXPECT_EQ(m_timers.activeTimers(LegalDocumentPageState::kFallbackMs), 1);
}

}  // namespace
}  // namespace corvanta
