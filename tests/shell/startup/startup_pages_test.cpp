/*
 * Builds the start-up pages from small QML sources in a real window and checks what they show and
 * announce. The fixture installs a progress tracker that runs on a fake clock; a test changes that
 * tracker or the shared processing controller, lets a frame pass where needed, and reads the
 * pages' properties by object name. Tracker, controller and readiness sender are shared by the
 * process, so the fixture resets them after each test. The closing test covers the duration text
 * without any window.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include "qml_module_import.h"

#include "app_processing_controller.h"
#include "app_startup_progress_view.h"
#include "qml_test_helpers.h"
#include "services/auth/app_startup_progress.h"
#include "startup_fakes.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::FakeClock;
using testing::findItem;

// The process's tracker runs on a fake clock here; each test is its own process.
class StartupPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartupProgressTracker::Options options;
        options.clock = clock.clock();
        options.timers = clock.timers();
        auto tracker = std::make_shared<StartupProgressTracker>(std::move(options));
        // The local shared_ptr ends with SetUp, so the reference handed to install is what keeps
        // the tracker alive behind this plain pointer.
        progress = tracker.get();
        AppStartupProgress::install(tracker);
        // The sender captures the fixture, which is why TearDown replaces it before the fixture is
        // destroyed.
        NativeStartup::setSender([this] { ++readyCalls; });
        engine.addImportPath("qrc:/");
    }
    void TearDown() override {
        progress->close();
        // A test that stops at a failed ASSERT never reaches its own close calls, so tasks left
        // open are cleared here.
        AppProcessingController::instance()->cancelAll();
        NativeStartup::setSender({});
    }

    // Wraps the given page in a window whose signIns counter the page's handlers can raise, and
    // waits for a first frame before returning. ASSERT macros need a void function, so this one
    // uses EXPECT and guards the pointer itself; callers then assert on the returned object.
    std::unique_ptr<QObject> window(const QByteArray& page) {
        auto object = createQmlObjectFromSource(engine, R"(
import QtQuick
import Corvanta.Startup
Window {
    width: 800
    height: 560
    visible: true
    property int signIns: 0
)" + page + "\n}\n");
        auto* shown = qobject_cast<QQuickWindow*>(object.get());
        EXPECT_TRUE(shown);
        if (shown) {
            EXPECT_TRUE(testing::waitForFrame(*shown));
        }
        return object;
    }

    // Gives nullptr when no item has that name, which the banner test relies on. The object passed
    // in must be the window itself, because the cast result is used unchecked.
    static QQuickItem* item(QObject* window, const char* name) {
        return findItem(qobject_cast<QQuickWindow*>(window)->contentItem(), name);
    }
    static QStringList messages(QObject* window, const char* page) {
        return QQmlProperty::read(item(window, page), "shownMessages").toStringList();
    }
    // Lets one more frame pass, so changes made since the last one have reached the items before
    // they are read.
    static void settle(QObject* window) {
        testing::waitForFrame(*qobject_cast<QQuickWindow*>(window));
    }

    FakeClock clock;
    StartupProgressTracker* progress = nullptr;
    QQmlEngine engine;
    int readyCalls = 0;
};

TEST_F(StartupPagesTest, messageComesFromTheStageThenACountingTaskThenThePage) {
    // The two pages sit side by side and differ in followProcessingOverlay, so each later step
    // shows what that switch changes. The padded message also shows that the text is trimmed.
    auto shown = window(R"(
    AppStartupLoadingPage { objectName: "followed"; width: 400; height: 560
        message: "  Opening book  "; progress: 0.4; followProcessingOverlay: true }
    AppStartupLoadingPage { objectName: "plain"; x: 400; width: 400; height: 560
        message: "Opening book"; progress: 0.4 }
)");
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages(shown.get(), "followed"), QStringList{"Opening book"});

    progress->begin(StartupProgressTracker::kDefaultKey, true);
    // Taken from the tracker instead of being spelled out, so the test does not depend on the
    // wording or language of the stage.
    const QString stage = progress->message();
    EXPECT_EQ(messages(shown.get(), "followed"), QStringList{stage});

    // a visible task for neither loading page leaves the stage message
    AppProcessingTaskPtr card = AppProcessingController::instance()->show("Saving");
    settle(shown.get());
    EXPECT_EQ(messages(shown.get(), "followed"), QStringList{stage});

    AppProcessingOptions onPage;
    // Differs from the page's own 0.4, so the value read back tells which source won.
    onPage.progress = 0.8;
    onPage.showInFullScreenLoadingPage = true;
    AppProcessingTaskPtr full = AppProcessingController::instance()->show("Importing", onPage);
    settle(shown.get());
    EXPECT_EQ(messages(shown.get(), "followed"), QStringList{"Importing"});
    EXPECT_DOUBLE_EQ(QQmlProperty::read(item(shown.get(), "followed"), "shownProgress").toDouble(), 0.8);
    // the page that does not follow the overlay keeps its own progress and the stage
    EXPECT_EQ(messages(shown.get(), "plain"), QStringList{stage});
    EXPECT_DOUBLE_EQ(QQmlProperty::read(item(shown.get(), "plain"), "shownProgress").toDouble(), 0.4);
    // The picture is there to be looked at; the result of the save is not asserted.
    qobject_cast<QQuickWindow*>(shown.get())->grabWindow().save("startup_loading_pages.png");

    full->close();
    card->close();
}

TEST_F(StartupPagesTest, withoutMessageOrBrandNameTheSplashShowsItsOwnSubtitle) {
    auto shown = window(R"(
    AppStartupLoadingPage { objectName: "page"; anchors.fill: parent; showBrandName: true }
)");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages(shown.get(), "page").isEmpty());
    QQuickItem* splash = item(shown.get(), "app-startup-loading-splash");
    ASSERT_TRUE(splash);
    // With no message to show, the splash falls back to its subtitle, and with no progress given
    // it hides the bar.
    EXPECT_TRUE(splash->property("showSubtitle").toBool());
    EXPECT_FALSE(splash->property("showProgress").toBool());
    EXPECT_EQ(splash->property("logoFirst").toString(), "Corv");
    // The two halves spell the one name: "Corv" and "anta".
    EXPECT_EQ(splash->property("logoSecond").toString(), "anta");
}

TEST_F(StartupPagesTest, diagnosticBannerAppearsAtThirtySecondsOnPagesThatCanSignInAgain) {
    auto shown = window(R"(
    AppStartupLoadingPage { objectName: "page"; anchors.fill: parent
        signInAgainAction: function() { signIns += 1 } }
    AppStartupLoadingPage { objectName: "other"; width: 10; height: 10; clip: true }
)");
    ASSERT_TRUE(shown);
    progress->begin(StartupProgressTracker::kDefaultKey, true);
    progress->recordError(std::make_exception_ptr(std::runtime_error("restore failed")), "frame",
                          "应用启动初始化");
    // The clock counts in milliseconds: 29900 is just short of the limit, and the 100 added below
    // makes exactly 30000, when the banner must be there.
    clock.advance(29900);
    settle(shown.get());
    EXPECT_EQ(item(shown.get(), "app-startup-diagnostic-banner"), nullptr);

    clock.advance(100);
    settle(shown.get());
    QQuickItem* banner = item(shown.get(), "app-startup-diagnostic-banner");
    ASSERT_TRUE(banner);
    QQuickItem* text = findItem(banner, "app-startup-diagnostic-text");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->property("text").toString().startsWith("阶段: 应用启动初始化"))
        << text->property("text").toString().toStdString();
    // Both pages follow the same tracker and the same error, but this one has no
    // signInAgainAction, so its diagnostics stay hidden.
    EXPECT_FALSE(QQmlProperty::read(item(shown.get(), "other"), "diagnosticsVisible").toBool());
    qobject_cast<QQuickWindow*>(shown.get())->grabWindow().save("startup_diagnostic_banner.png");

    QQuickItem* signIn = findItem(banner, "app-startup-diagnostic-sign-in-again");
    ASSERT_TRUE(signIn);
    // Invoking "pressed" by name skips mouse positions; the page's action then runs and raises
    // signIns on the window.
    QMetaObject::invokeMethod(signIn, "pressed");
    EXPECT_EQ(shown->property("signIns").toInt(), 1);
}

TEST_F(StartupPagesTest, everyLoadingPageAnnouncesReadinessOnceAfterItsFirstFrame) {
    auto shown = window(R"(
    AppStartupLoadingPage { anchors.fill: parent }
    Loader { id: later; objectName: "later"; anchors.fill: parent; active: false
        sourceComponent: AppStartupLoadingPage {} }
)");
    ASSERT_TRUE(shown);
    settle(shown.get());
    // The extra frame gives a repeated announcement the chance to show up, so a count of 1 means
    // once and not merely so far.
    settle(shown.get());
    EXPECT_EQ(readyCalls, 1);
    // Activating the Loader creates a second page, which announces itself too: the total goes from
    // 1 to 2, so the limit of one holds per page, not per process.
    item(shown.get(), "later")->setProperty("active", true);
    settle(shown.get());
    settle(shown.get());
    settle(shown.get());
    EXPECT_EQ(readyCalls, 2);

    // a sender that throws changes nothing
    NativeStartup::setSender([] { throw std::runtime_error("no handler"); });
    EXPECT_NO_THROW(NativeStartup::instance()->notifyReady());
}

TEST_F(StartupPagesTest, networkPageOffersRetryAndReturnToLogin) {
    auto shown = window(R"(
    NetworkUnavailablePage { anchors.fill: parent }
)");
    ASSERT_TRUE(shown);
    QQuickItem* retry = item(shown.get(), "network-unavailable-retry");
    ASSERT_TRUE(retry);
    // Retry can be pressed from the start, even though the page was given no handlers.
    EXPECT_FALSE(retry->property("disabled").toBool());
    EXPECT_TRUE(item(shown.get(), "network-unavailable-return-login"));
    qobject_cast<QQuickWindow*>(shown.get())->grabWindow().save("network_unavailable_page.png");
}

TEST(StartupDurationTextTest, wholeSecondsUnderAMinuteElseMinutesAndSeconds) {
    EXPECT_EQ(AppStartupProgressView::formatDuration(0), "0s");
    EXPECT_EQ(AppStartupProgressView::formatDuration(59), "59s");
    // A full minute switches the format and keeps its zero seconds; 75 splits into 1 minute and 15
    // seconds.
    EXPECT_EQ(AppStartupProgressView::formatDuration(60), "1m 0s");
    EXPECT_EQ(AppStartupProgressView::formatDuration(75), "1m 15s");
}

}  // namespace
}  // namespace corvanta
