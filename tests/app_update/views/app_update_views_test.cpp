#include "app_dialogs.h"
#include "app_update_controller.h"
#include "app_update_dialog_state.h"
#include "app_update_prompt_state.h"
#include "client_download_dialog_content_state.h"
#include "eventually.h"
#include "fake_app_update_service.h"
#include "fake_timers.h"
#include "fake_url_launcher.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "software_update_page_state.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::FakeAppUpdateService;
using testing::findItem;
using testing::newerRelease;

const QByteArray kPromptWindow = R"(
import QtQuick
import Corvanta.AppUpdate
Window {
    width: 1000
    height: 700
    visible: true
    property alias location: prompt.location
    AppUpdatePrompt {
        id: prompt
        objectName: "prompt"
        anchors.fill: parent
        autoCheck: true
        location: "/"
        Column {
            AppUpdateSidebarItem { objectName: "sidebar"; scope: prompt.scope; extended: true }
        }
    }
}
)";

const QByteArray kPageWindow = R"(
import QtQuick
Window {
    width: 900
    height: 700
    visible: true
    Item { objectName: "page"; anchors.fill: parent }
}
)";

class AppUpdateViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppDialogTimerFactory(m_timers.factory());
        AppUpdatePromptState::setTimerFactory(m_timers.factory());
        m_service = new FakeAppUpdateService();
        m_service->result = newerRelease("1.5.0", "12");
        AppUpdateController::Options options;
        options.service = m_service;
        options.preferences = [this] { return &m_store; };
        m_controller = std::make_unique<AppUpdateController>(options);
        AppUpdateController::setInstanceForTesting(m_controller.get());
        m_launcher = std::make_shared<FakeUrlLauncher>();
        installUrlLauncher(m_launcher);
        m_engine.addImportPath("qrc:/");
        m_warnings = std::make_unique<testing::QmlWarningCollector>(&m_engine);
    }
    void TearDown() override {
        *m_testRunning = false;
        m_object.reset();
        EXPECT_TRUE(m_warnings->warnings().isEmpty())
            << m_warnings->warnings().join('\n').toStdString();
        AppUpdateController::setInstanceForTesting(nullptr);
        AppUpdatePromptState::setTimerFactory(nullptr);
        SoftwareUpdatePageState::setServiceFactory(nullptr);
        ClientDownloadDialogContentState::setServiceFactory(nullptr);
        ClientDownloadDialogContentState::clearReleaseCache();
        setAppDialogTimerFactory(nullptr);
        installUrlLauncher(nullptr);
    }

    void open(const QByteArray& source) {
        m_object = testing::createQmlObjectFromSource(m_engine, source);
        ASSERT_TRUE(m_object);
        m_window = qobject_cast<QQuickWindow*>(m_object.get());
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(testing::waitForFrame(*m_window));
    }
    QQuickItem* item(const char* name) { return findItem(m_window->contentItem(), name); }
    bool shown(const char* name) { return item(name) && item(name)->isVisible(); }
    void settle() {
        QCoreApplication::processEvents();
        testing::waitForFrame(*m_window, 1000);
        QCoreApplication::processEvents();
    }
    void click(const char* name) {
        ASSERT_TRUE(item(name)) << name;
        testing::clickCentre(m_window, item(name));
        settle();
    }
    void passDismissal() {
        m_timers.advance(240);
        QCoreApplication::processEvents();
        m_timers.advance(80);
        QCoreApplication::processEvents();
    }
    // Opens the dialog for `result` over the page window; `closed` turns true when it closes.
    void openDialog(const AppUpdateCheckResult& result, bool* closed) {
        open(kPageWindow);
        auto pending = showAppUpdateDialog(item("page"), m_controller.get(), result, m_service);
        // A dialog left open by a failed test may close in a later one.
        pending.then([closed, running = m_testRunning] {
            if (*running) {
                *closed = true;
            }
        });
        ASSERT_EVENTUALLY(shown("app-update-fullscreen-page"), 3000);
        settle();
    }

    std::shared_ptr<bool> m_testRunning = std::make_shared<bool>(true);
    testing::FakeTimers m_timers;
    MemoryPreferenceStore m_store;
    FakeAppUpdateService* m_service = nullptr;
    std::unique_ptr<AppUpdateController> m_controller;
    std::shared_ptr<FakeUrlLauncher> m_launcher;
    QQmlEngine m_engine;
    std::unique_ptr<testing::QmlWarningCollector> m_warnings;
    std::unique_ptr<QObject> m_object;
    QQuickWindow* m_window = nullptr;
};

// GIVEN an optional release WHEN its dialog shows THEN it has its label, the default notes for
// blank ones, and "later" closes it without storing anything.
TEST_F(AppUpdateViewsTest, optionalDialogLaterClosesIt) {
    AppUpdateCheckResult release = newerRelease("1.5.0", "12");
    release.releaseNotes = QStringLiteral("  ");
    bool closed = false;
    openDialog(release, &closed);
    EXPECT_EQ(item("app-update-version-badge")->property("text").toString(), QStringLiteral("v1.5.0(12)"));
    EXPECT_EQ(item("app-update-notes")->property("text").toString(),
              UiI18n::tr(QStringLiteral("common.update.notes.default")));
    EXPECT_TRUE(shown("app-update-never-show-btn"));
    testing::saveScreenshot(*m_window, QStringLiteral("app_update_dialog_card.png"), 100);
    click("app-update-later-btn");
    passDismissal();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m_store.contains(QStringLiteral("app_update_suppressed_release")));
}

// GIVEN an optional release WHEN "do not remind" is chosen THEN the release is silenced and the
// dialog closes; "download now" of another opens its download and closes too.
TEST_F(AppUpdateViewsTest, optionalDialogSilencesOrDownloads) {
    bool closed = false;
    openDialog(newerRelease("1.5.0", "12"), &closed);
    click("app-update-never-show-btn");
    passDismissal();
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_store.getString(QStringLiteral("app_update_suppressed_release")),
              QStringLiteral("linux:1.5.0:12"));
    m_object.reset();

    closed = false;
    openDialog(newerRelease("1.6.0"), &closed);
    click("app-update-primary-btn");
    passDismissal();
    EXPECT_TRUE(closed);
    ASSERT_EQ(m_service->launches.size(), 1);
}

struct LaunchCase {
    std::string name;
    bool hasUrl;
    bool hasStore;
    UpdateLaunchResult outcome;
    bool enabled;
    const char* messageKey;
};

class DialogLaunchTest : public AppUpdateViewsTest,
                         public ::testing::WithParamInterface<LaunchCase> {};

// GIVEN a release with or without its addresses WHEN "download now" is pressed THEN the button
// is enabled only with a download or store address, and a failed launch leaves its message.
TEST_P(DialogLaunchTest, primaryButton) {
    AppUpdateCheckResult release = newerRelease();
    if (!GetParam().hasUrl) {
        release.downloadUrls.clear();
        release.downloadUrl.reset();
    }
    if (GetParam().hasStore) {
        release.storeUrl = QUrl(QStringLiteral("https://cdn.test/store"));
    }
    m_service->launchOutcome = GetParam().outcome;
    bool closed = false;
    openDialog(release, &closed);
    EXPECT_EQ(!item("app-update-primary-btn")->property("disabled").toBool(), GetParam().enabled);
    if (GetParam().enabled) {
        click("app-update-primary-btn");
        EXPECT_EQ(item("app-update-message")->property("text").toString(),
                  UiI18n::tr(QString::fromLatin1(GetParam().messageKey)));
        EXPECT_FALSE(closed);
    }
    // The official page opens whatever the release has.
    click("app-update-download-package-btn");
    EXPECT_TRUE(m_launcher->launches.last().url.path().endsWith(QLatin1String("/download.html")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogLaunchTest,
    ::testing::Values(
        LaunchCase{"no_address", false, false, UpdateLaunchResult::noDownloadUrl, false, ""},
        LaunchCase{"store_only", false, true, UpdateLaunchResult::noDownloadUrl, true,
                   "common.publication.list.configurePlatformAddress"},
        LaunchCase{"launch_failed", true, false, UpdateLaunchResult::failed, true,
                   "common.cannot.start.updateInstallLater"}),
    [](const auto& info) { return info.param.name; });

// GIVEN a mandatory release WHEN its dialog shows THEN it has no secondary buttons, Escape and
// the barrier leave it, a download keeps it with the browser message, and a resume re-checks:
// still mandatory keeps it, a failed check says so, a fresh manifest without it closes it.
TEST_F(AppUpdateViewsTest, mandatoryDialogStaysUntilAResumeFindsItGone) {
    bool closed = false;
    openDialog(newerRelease("2.0.0", "", true), &closed);
    EXPECT_FALSE(shown("app-update-never-show-btn"));
    EXPECT_FALSE(shown("app-update-later-btn"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    passDismissal();
    EXPECT_FALSE(closed);
    click("app-update-primary-btn");
    EXPECT_FALSE(closed);
    EXPECT_EQ(item("app-update-message")->property("text").toString(),
              UiI18n::tr(QStringLiteral("appUpdate.mandatory.browserInstall")));
    testing::saveScreenshot(*m_window, QStringLiteral("app_update_dialog_mandatory.png"), 100);

    auto* state = qobject_cast<AppUpdateDialogState*>(
        qvariant_cast<QObject*>(item("app-update-fullscreen-page")->property("dialogState")));
    ASSERT_TRUE(state);
    m_service->result = newerRelease("2.0.0", "", true);
    state->applicationResumed();
    ASSERT_EVENTUALLY(m_service->checks == 1, 2000);
    settle();
    EXPECT_EQ(item("app-update-message")->property("text").toString(),
              UiI18n::tr(QStringLiteral("appUpdate.mandatory.stillRequired")));
    m_service->fail = true;
    state->applicationResumed();
    ASSERT_EVENTUALLY(item("app-update-message")->property("text").toString() ==
                          UiI18n::tr(QStringLiteral("appUpdate.mandatory.unconfirmed")),
                      2000);
    m_service->fail = false;
    // A release still newer, but no longer mandatory, lets the learner go on too.
    m_service->result = newerRelease("2.0.0", "", false);
    state->applicationResumed();
    // The dialog's settle wait starts once it has closed.
    ASSERT_EVENTUALLY((passDismissal(), closed), 2000);
}

TEST_F(AppUpdateViewsTest, aMandatoryDialogClosesOnAResumeThatFindsNoNewerRelease) {
    bool closed = false;
    openDialog(newerRelease("2.0.0", "", true), &closed);
    auto* state = qobject_cast<AppUpdateDialogState*>(
        qvariant_cast<QObject*>(item("app-update-fullscreen-page")->property("dialogState")));
    ASSERT_TRUE(state);
    m_service->result = newerRelease("1.4.0");
    state->applicationResumed();
    ASSERT_EVENTUALLY((passDismissal(), closed), 2000);
}

// GIVEN the prompt on the home page with a newer release WHEN 700 ms pass after its first frame
// THEN one forced check runs and the dialog opens; the sidebar item shows and a tap while the
// dialog is open opens no second one.
TEST_F(AppUpdateViewsTest, promptOpensTheDialogOnTheHomePage) {
    open(kPromptWindow);
    settle();
    m_timers.advance(699);
    EXPECT_EQ(m_service->checks, 0);
    m_timers.advance(1);
    ASSERT_EVENTUALLY(shown("app-update-fullscreen-page"), 3000);
    EXPECT_EQ(m_service->checks, 1);
    EXPECT_TRUE(shown("app-update-sidebar-item"));
    auto* prompt = qvariant_cast<AppUpdatePromptState*>(item("prompt")->property("scope"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->dialogOpen());
    prompt->openAvailableUpdate();
    settle();
    EXPECT_EQ(testing::findItems(m_window->contentItem(), QStringLiteral("app-update-fullscreen-page")).size(), 1);
}

// GIVEN the prompt away from the home page, or a silenced release WHEN the check completes THEN
// no dialog opens, and the sidebar item still opens it.
TEST_F(AppUpdateViewsTest, promptStaysQuietAwayFromHomeOrWhenSilenced) {
    for (const bool awayFromHome : {true, false}) {
        if (!awayFromHome) {
            m_controller->suppressUpdateForVersion(newerRelease("1.5.0", "12"));
        }
        open(kPromptWindow);
        if (awayFromHome) {
            m_object->setProperty("location", QStringLiteral("/vocabulary"));
        }
        settle();
        m_timers.advance(700);
        ASSERT_EVENTUALLY(shown("app-update-sidebar-item"), 3000);
        settle();
        EXPECT_FALSE(shown("app-update-fullscreen-page"));
        click("app-update-sidebar-item");
        EXPECT_TRUE(shown("app-update-fullscreen-page"));
        m_object.reset();
        passDismissal();
    }
}

// GIVEN releases for three platforms on a Linux build WHEN the client download content loads
// THEN six cards show, none is current, a card without a release says it is coming, and a
// card's QR entry shows the QR view of its address until "back".
TEST_F(AppUpdateViewsTest, clientDownloadContentListsSixCards) {
    ClientDownloadDialogContentState::setServiceFactory([] {
        auto* service = new FakeAppUpdateService();
        service->releases = {
            AppDownloadRelease{QStringLiteral("windows"), QUrl("https://cdn.test/w.exe"), {QUrl("https://cdn.test/w.exe")}, {}},
            AppDownloadRelease{QStringLiteral("linux"), QUrl("https://cdn.test/l.tar.gz"), {QUrl("https://cdn.test/l.tar.gz")}, {}},
            AppDownloadRelease{QStringLiteral("android"), QUrl("https://cdn.test/a.zip"), {QUrl("https://cdn.test/a.zip")}, {}}};
        return service;
    });
    open(R"(
import QtQuick
import Corvanta.AppUpdate
Window {
    width: 700; height: 700; visible: true
    ClientDownloadDialogContent { objectName: "content"; showTitle: true }
}
)");
    ASSERT_EVENTUALLY(shown("client-download-option-windows"), 3000);
    settle();
    for (const char* id : {"windows", "macos", "web", "android", "ios", "harmonyos"}) {
        EXPECT_TRUE(shown(qPrintable(QStringLiteral("client-download-option-") + id))) << id;
        EXPECT_FALSE(shown(qPrintable(QStringLiteral("client-download-current-tag-") + id))) << id;
    }
    testing::saveScreenshot(*m_window, QStringLiteral("client_download_cards.png"), 100);
    auto* state = m_window->findChild<ClientDownloadDialogContentState*>();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->tapCard(QStringLiteral("ios")));
    EXPECT_TRUE(state->tapCard(QStringLiteral("android")));
    state->chooseEntry(QStringLiteral("android"), QStringLiteral("qrcode"));
    settle();
    ASSERT_TRUE(shown("client-download-qr"));
    EXPECT_EQ(item("client-download-qr")->property("text").toString(), QStringLiteral("https://cdn.test/a.zip"));
    click("client-download-qr-back");
    EXPECT_TRUE(shown("client-download-option-android"));
    state->chooseEntry(QStringLiteral("windows"), QStringLiteral("download"));
    ASSERT_FALSE(m_launcher->launches.isEmpty());
    EXPECT_EQ(m_launcher->launches.last().url, QUrl("https://cdn.test/w.exe"));
}

// GIVEN releases on the stand-in's manifest form WHEN the stand-alone download page shows THEN
// its header and the content with its own title are there, within 760, and it loads once.
TEST_F(AppUpdateViewsTest, clientDownloadPageShowsTheContent) {
    FakeAppUpdateService* service = nullptr;
    ClientDownloadDialogContentState::setServiceFactory([&service] {
        service = new FakeAppUpdateService();
        return service;
    });
    open(R"(
import QtQuick
import Corvanta.Profile
Window {
    width: 900; height: 700; visible: true
    ClientDownloadPage { objectName: "download-page"; anchors.fill: parent }
}
)");
    ASSERT_EVENTUALLY(shown("client-download-option-web"), 3000);
    EXPECT_TRUE(shown("settings-page-header-card"));
    EXPECT_TRUE(shown("client-download-title"));
    EXPECT_LE(item("client-download-dialog")->width(), 760);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->releaseLoads, 1);
}

// GIVEN the stand-alone update page WHEN its check finds a newer release THEN the page shows the
// release card, the controller has the result, and the dialog opens over it.
TEST_F(AppUpdateViewsTest, softwareUpdatePageFindsANewerRelease) {
    SoftwareUpdatePageState::setServiceFactory([] {
        auto* service = new FakeAppUpdateService();
        service->result = newerRelease("1.7.0");
        service->result.releaseNotes = QStringLiteral("<b>bold</b> notes");
        return service;
    });
    open(R"(
import QtQuick
import Corvanta.Profile
Window {
    width: 900; height: 700; visible: true
    SoftwareUpdatePage { objectName: "update-page"; anchors.fill: parent }
}
)");
    settle();
    EXPECT_EQ(item("software-update-current-version")->property("text").toString(), QStringLiteral("v1.4.0"));
    click("software-update-check");
    ASSERT_EVENTUALLY(shown("app-update-fullscreen-page"), 3000);
    EXPECT_TRUE(shown("software-update-available"));
    EXPECT_EQ(item("software-update-notes")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_TRUE(m_controller->hasAvailableUpdate());
    click("app-update-later-btn");
    passDismissal();
    EXPECT_TRUE(shown("software-update-available"));
}

}  // namespace
}  // namespace corvanta
