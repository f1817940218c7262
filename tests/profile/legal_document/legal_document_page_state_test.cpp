#include "legal_document_page_state.h"
#include "fake_timers.h"
#include "fake_url_launcher.h"
#include "legal_document_links.h"
#include "legal_document_view_state.h"
#include "qt_web_engine_view_platform.h"
#include "web_view_platform.h"

#include <QtWebEngineCore/qwebengineloadinginfo.h>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Info = QWebEngineLoadingInfo;

// A page state and a view state wired as the page wires them, on fake timers, with a web view
// said to be there and a launcher that records.
class LegalDocumentPageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLegalDocumentTimerFactory(m_timers.factory());
        installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
        installUrlLauncher(m_launcher);
        m_page = std::make_unique<LegalDocumentPageState>();
        m_view = std::make_unique<LegalDocumentViewState>();
        m_view->componentComplete();
        QObject::connect(m_view.get(), &LegalDocumentViewState::loadStart, m_page.get(),
                         &LegalDocumentPageState::onLoadStart);
        QObject::connect(m_view.get(), &LegalDocumentViewState::loadStop, m_page.get(),
                         &LegalDocumentPageState::onLoadStop);
        QObject::connect(m_view.get(), &LegalDocumentViewState::error, m_page.get(),
                         &LegalDocumentPageState::onError);
    }
    void TearDown() override {
        // The states hold fake timers: they go first.
        m_view.reset();
        m_page.reset();
        setLegalDocumentTimerFactory(nullptr);
        installWebViewPlatform(nullptr);
        installUrlLauncher(nullptr);
    }

    void loadStarted() {
        m_view->reportLoading(Info::LoadStartedStatus, Info::NoErrorDomain, 0, {});
    }
    void loadSucceeded() {
        m_view->reportLoading(Info::LoadSucceededStatus, Info::NoErrorDomain, 0, {});
    }
    void httpFailed(int status) {
        m_view->reportLoading(Info::LoadFailedStatus, Info::HttpStatusCodeDomain, status, {});
    }

    void expectShown() {
        EXPECT_FALSE(m_page->loading());
        EXPECT_FALSE(m_page->hasError());
        EXPECT_FALSE(m_page->loadingBarShown());
    }

    testing::FakeTimers m_timers;
    std::shared_ptr<FakeUrlLauncher> m_launcher = std::make_shared<FakeUrlLauncher>();
    std::unique_ptr<LegalDocumentPageState> m_page;
    std::unique_ptr<LegalDocumentViewState> m_view;
};

TEST_F(LegalDocumentPageStateTest, startsLoadingWithTheFallbackRunning) {
    EXPECT_TRUE(m_page->loading());
    EXPECT_TRUE(m_page->loadingBarShown());
    EXPECT_FALSE(m_page->hasError());
    EXPECT_EQ(m_page->reloadCount(), 0);
    EXPECT_EQ(m_page->viewKey(), QStringLiteral("legal-doc-view-0"));
    EXPECT_EQ(m_timers.activeTimers(LegalDocumentPageState::kFallbackMs), 1);
}

// GIVEN a page that never reports a stop WHEN 7 s pass after the last load start THEN the bar
// goes and no error shows.
TEST_F(LegalDocumentPageStateTest, barGoesSevenSecondsAfterTheLastLoadStartWithoutAnError) {
    m_timers.advance(5000);
    loadStarted();
    m_timers.advance(6999);
    EXPECT_TRUE(m_page->loading());
    m_timers.advance(1);
    expectShown();
    EXPECT_EQ(m_timers.activeCount(), 0);
}

// GIVEN progress reports WHEN 69 then 70 arrive THEN 69 keeps the bar and its timer, 70 hides
// the bar and cancels the timer.
TEST_F(LegalDocumentPageStateTest, progressOfSeventyEndsTheLoadingSixtyNineDoesNot) {
    loadStarted();
    m_view->reportProgress(69);
    EXPECT_TRUE(m_page->loadingBarShown());
    EXPECT_TRUE(m_page->fallbackPending());
    m_view->reportProgress(70);
    expectShown();
    EXPECT_FALSE(m_page->fallbackPending());
}

// GIVEN an HTTP error WHEN it is reported THEN the error view shows "HTTP 404" and the bar
// goes; a load stop of the same navigation then shows the page with no error view.
TEST_F(LegalDocumentPageStateTest, errorThenLoadStopEndsShown) {
    QSignalSpy display(m_page.get(), &LegalDocumentPageState::displayChanged);
    httpFailed(404);
    EXPECT_FALSE(m_page->loading());
    EXPECT_TRUE(m_page->hasError());
    EXPECT_EQ(m_page->errorText(), QStringLiteral("HTTP 404"));
    EXPECT_FALSE(m_page->loadingBarShown());
    EXPECT_FALSE(m_page->fallbackPending());
    EXPECT_EQ(display.count(), 1);

    loadSucceeded();
    expectShown();
    EXPECT_TRUE(m_page->errorText().isEmpty());
}

TEST_F(LegalDocumentPageStateTest, loadStartAfterAnErrorLoadsAgainAndStopsOnlyWhatIsShown) {
    m_view->reportLoading(Info::LoadFailedStatus, Info::ConnectionErrorDomain, -102,
                          QStringLiteral("net::ERR_CONNECTION_REFUSED"));
    EXPECT_EQ(m_page->errorText(), QStringLiteral("net::ERR_CONNECTION_REFUSED"));
    loadStarted();
    EXPECT_TRUE(m_page->loadingBarShown());
    EXPECT_FALSE(m_page->hasError());
    EXPECT_TRUE(m_page->fallbackPending());

    loadSucceeded();
    QSignalSpy display(m_page.get(), &LegalDocumentPageState::displayChanged);
    // A second stop with nothing to hide changes nothing.
    loadSucceeded();
    EXPECT_EQ(display.count(), 0);
}

// GIVEN the error view WHEN reload is pressed THEN the bar is back, the new view is
// "legal-doc-view-1" and the 7 s timer runs again from the reload.
TEST_F(LegalDocumentPageStateTest, reloadBuildsANewViewAndRestartsTheTimer) {
    m_timers.advance(3000);
    httpFailed(500);
    m_timers.advance(2000);
    m_page->reload();
    EXPECT_TRUE(m_page->loadingBarShown());
    EXPECT_FALSE(m_page->hasError());
    EXPECT_EQ(m_page->reloadCount(), 1);
    EXPECT_EQ(m_page->viewKey(), QStringLiteral("legal-doc-view-1"));
    EXPECT_EQ(m_timers.activeTimers(LegalDocumentPageState::kFallbackMs), 1);
    m_timers.advance(6999);
    EXPECT_TRUE(m_page->loading());
    m_timers.advance(1);
    expectShown();
}

// GIVEN a closed page WHEN the view still reports THEN nothing changes and no timer runs.
TEST_F(LegalDocumentPageStateTest, eventsAfterCloseChangeNothing) {
    m_page->dispose();
    EXPECT_FALSE(m_page->mounted());
    EXPECT_EQ(m_timers.activeCount(), 0);
    QSignalSpy display(m_page.get(), &LegalDocumentPageState::displayChanged);
    loadStarted();
    httpFailed(404);
    loadSucceeded();
    m_page->reload();
    m_timers.advance(10000);
    EXPECT_EQ(display.count(), 0);
    EXPECT_TRUE(m_page->loading());
    EXPECT_FALSE(m_page->hasError());
    EXPECT_EQ(m_page->reloadCount(), 0);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

// GIVEN either browser button WHEN pressed THEN the current address goes to the system
// browser, and a failed launch is not reported.
TEST_F(LegalDocumentPageStateTest, browserButtonOpensTheCurrentAddressExternally) {
    m_page->setDocumentType(static_cast<int>(LegalDocumentType::privacyPolicy));
    m_launcher->result = false;
    m_page->openInExternalBrowser();
    ASSERT_EQ(m_launcher->launches.size(), 1);
    EXPECT_EQ(m_launcher->launches[0].url, m_page->address());
    EXPECT_EQ(m_launcher->launches[0].mode, UrlLaunchMode::externalApplication);
    EXPECT_FALSE(m_page->hasError());
    EXPECT_TRUE(m_page->address().path().startsWith(QStringLiteral("/privacy/privatepolicy_")));
}

TEST_F(LegalDocumentPageStateTest, documentTypeNamesThePageAndItsAddress) {
    EXPECT_EQ(m_page->pageKey(), QStringLiteral("legal-document-page-userAgreement"));
    EXPECT_EQ(m_page->address().path(), QStringLiteral("/privacy/terms.html"));
    QSignalSpy changed(m_page.get(), &LegalDocumentPageState::documentChanged);
    m_page->setDocumentType(1);
    m_page->setDocumentType(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_page->typeName(), QStringLiteral("privacyPolicy"));
    EXPECT_EQ(m_page->pageKey(), QStringLiteral("legal-document-page-privacyPolicy"));
}

// GIVEN a view without a web view WHEN reports arrive anyway THEN none reaches the page.
TEST_F(LegalDocumentPageStateTest, viewWithoutAWebViewNeverReports) {
    installWebViewPlatform(nullptr);
    LegalDocumentViewState stub;
    stub.componentComplete();
    EXPECT_FALSE(stub.webViewAvailable());
    QSignalSpy starts(&stub, &LegalDocumentViewState::loadStart);
    QSignalSpy stops(&stub, &LegalDocumentViewState::loadStop);
    QSignalSpy errors(&stub, &LegalDocumentViewState::error);
    stub.reportLoading(Info::LoadStartedStatus, Info::NoErrorDomain, 0, {});
    stub.reportLoading(Info::LoadFailedStatus, Info::HttpStatusCodeDomain, 404, {});
    stub.reportProgress(100);
    EXPECT_EQ(starts.count() + stops.count() + errors.count(), 0);
}

// GIVEN the view's navigation hooks WHEN a page leads elsewhere THEN its own origin loads,
// another web address opens in the browser instead, and other schemes go nowhere.
TEST_F(LegalDocumentPageStateTest, viewNavigationSendsForeignPagesToTheBrowser) {
    const QUrl own = m_page->address();
    EXPECT_TRUE(m_view->acceptNavigation(own, true));
    EXPECT_TRUE(m_launcher->launches.isEmpty());

    const QUrl foreign(QStringLiteral("https://example.com/more"));
    EXPECT_FALSE(m_view->acceptNavigation(foreign, true));
    EXPECT_FALSE(m_view->acceptNavigation(foreign, false));
    EXPECT_EQ(m_view->newWindowTarget(foreign), QUrl());
    EXPECT_EQ(m_view->newWindowTarget(own), own);
    EXPECT_FALSE(m_view->acceptNavigation(QUrl(QStringLiteral("file:///etc/hosts")), true));
    // The main frame and the new window went out; the frame and the file did not.
    ASSERT_EQ(m_launcher->launches.size(), 2);
    EXPECT_EQ(m_launcher->launches[0].url, foreign);
    EXPECT_EQ(m_launcher->launches[1].url, foreign);
}

}  // namespace
}  // namespace corvanta
