// The module's entry against the stand-in backend on the offscreen platform: a newer Linux
// release is offered on the home page and its download handed to the browser, silenced from
// the rail's entry and not offered again after a restart; the account menu's client download
// with its QR view and copied link; the software update page; and a mandatory release whose
// dialog cannot be dismissed. Screenshots wide and narrow.
#include "app_end_to_end.h"

#include "app_update_controller.h"
#include "fake_url_launcher.h"
#include "services/utils/json_parse.h"

#include <QClipboard>
#include <QGuiApplication>

namespace corvanta {
namespace {

class AppUpdateEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        // No browser here: the launcher records what it is handed.
        installUrlLauncher(m_launcher);
    }
    void TearDown() override {
        installUrlLauncher(nullptr);
        AppEndToEnd::TearDown();
    }

    Json counters() { return jsonParse(server.appUpdateCounters().toStdString()); }
    int manifestRequests() { return counters().value("manifest_requests", 0); }

    QString downloadUrl(const char* name) const {
        QUrl origin(server.baseUrl());
        return origin.adjusted(QUrl::RemovePath).toString() + QStringLiteral("/downloads/") +
               QString::fromLatin1(name);
    }

    // The prompt's check after this start has answered: the manifest was asked again and the
    // controller is no longer checking.
    void waitForTheStartCheck(int requestsBefore) {
        ASSERT_TRUE(waitFor([&] {
            return manifestRequests() > requestsBefore &&
                   AppUpdateController::instance()->status() != AppUpdateController::Status::checking;
        }, 30000));
        for (int i = 0; i < 5; ++i) {
            testing::waitForFrame(*window, 100);
        }
    }

    std::shared_ptr<FakeUrlLauncher> m_launcher = std::make_shared<FakeUrlLauncher>();
};

TEST_F(AppUpdateEndToEnd, offersSilencesAndDownloadsReleases) {
    // GIVEN the demo learner signed in while the manifest offers nothing newer
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());

    // WHEN a newer Linux release is published and the application starts again
    ASSERT_TRUE(server.configureAppUpdate(R"({"version":"0.9.0","build_number":"12",
        "release_notes":"<b>Faster</b> dictation"})"));
    const int before = manifestRequests();
    ASSERT_NO_FATAL_FAILURE(restart());

    // THEN on "/" the dialog offers it, notes as plain text
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-update-fullscreen-page")); }, 30000));
    EXPECT_EQ(location(), QStringLiteral("/"));
    EXPECT_EQ(item(QStringLiteral("app-update-version-badge"))->property("text").toString(),
              QStringLiteral("v0.9.0(12)"));
    EXPECT_EQ(item(QStringLiteral("app-update-notes"))->property("textFormat").toInt(), Qt::PlainText);
    screenshot(QStringLiteral("e2e_app_update_dialog_wide.png"));
    // The manifest was asked without Sign or Authorization, with its cache-busting time.
    const Json seen = counters();
    EXPECT_GT(seen.value("manifest_requests", 0), before);
    EXPECT_EQ(seen.value("signed_requests", -1), 0);
    EXPECT_EQ(seen.value("authorized_requests", -1), 0);
    EXPECT_NE(seen.value("last_query", std::string()).find("_brimwell_check="), std::string::npos);

    // WHEN "download now" is pressed THEN only the Linux link goes to the browser, and the
    // optional dialog closes
    click(QStringLiteral("app-update-primary-btn"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("app-update-fullscreen-page")); }, 5000))
        << m_launcher->launches.size() << " "
        << item(QStringLiteral("app-update-message"))->property("text").toString().toStdString();
    ASSERT_EQ(m_launcher->launches.size(), 1);
    EXPECT_EQ(m_launcher->launches.first().url.toString(),
              downloadUrl("corvanta-linux-x86_64.tar.gz"));

    // WHEN the rail's update entry is tapped and "do not remind" chosen THEN it is silenced
    // (The closed dialog settles first: until then a tap opens no second one.)
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("app-update-sidebar-item"),
                                       QStringLiteral("app-update-never-show-btn")));
    click(QStringLiteral("app-update-never-show-btn"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("app-update-fullscreen-page")); }));
    EXPECT_EQ(appPreferenceStore().getString(QStringLiteral("app_update_suppressed_release")),
              QStringLiteral("linux:0.9.0:12"));

    // WHEN the application quits and starts again THEN no dialog opens for that release, and
    // the rail still offers it
    const int beforeRestart = manifestRequests();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(waitForTheStartCheck(beforeRestart));
    EXPECT_FALSE(shown(QStringLiteral("app-update-fullscreen-page")));
    EXPECT_TRUE(shown(QStringLiteral("app-update-sidebar-item")));
    window->resize(800, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("primary-navigation-bottom-bar")); }));
    EXPECT_FALSE(shown(QStringLiteral("app-update-sidebar-item")));
    screenshot(QStringLiteral("e2e_app_update_silenced_narrow.png"));
    window->resize(1280, 800);

    // WHEN the account menu's client download is opened THEN six cards show; a card's QR entry
    // shows its address as a QR code and its link can be copied
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-client-download")));
    click(QStringLiteral("account-menu-client-download"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("client-download-option-windows")); }, 30000));
    for (const char* id : {"windows", "macos", "web", "android", "ios", "harmonyos"}) {
        EXPECT_TRUE(shown(QStringLiteral("client-download-option-") + QLatin1String(id))) << id;
    }
    screenshot(QStringLiteral("e2e_client_download_wide.png"));
    click(QStringLiteral("client-download-option-windows"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("client-download-entry-qrcode-windows")); }));
    click(QStringLiteral("client-download-entry-qrcode-windows"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("client-download-qr")); }));
    EXPECT_EQ(item(QStringLiteral("client-download-qr"))->property("text").toString(),
              downloadUrl("corvanta-setup.exe"));
    screenshot(QStringLiteral("e2e_client_download_qr.png"));
    click(QStringLiteral("client-download-qr-copy"));
    EXPECT_TRUE(waitFor([&] {
        return QGuiApplication::clipboard()->text() == downloadUrl("corvanta-setup.exe");
    }, 5000));
    click(QStringLiteral("p-dialog-close"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("client-download-qr")); }));

    // WHEN the software update page, opened from the account centre's menu, checks THEN it
    // finds the newer release and opens its dialog
    ASSERT_TRUE(server.configureAppUpdate(R"({"version":"0.9.2","build_number":"3"})"));
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/profile")));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("profile-menu-software-update")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("software-update-check")); }, 30000));
    EXPECT_EQ(item(QStringLiteral("software-update-current-version"))->property("text").toString(),
              QStringLiteral("v0.8.6"));
    click(QStringLiteral("software-update-check"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-update-fullscreen-page")); }, 30000));
    EXPECT_TRUE(shown(QStringLiteral("software-update-available")));
    click(QStringLiteral("app-update-later-btn"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("app-update-fullscreen-page")); }));
    screenshot(QStringLiteral("e2e_software_update_page.png"));

    // WHEN the release becomes mandatory and the application starts again THEN its dialog
    // opens although the version was seen before, and neither Escape nor the barrier closes it
    ASSERT_TRUE(server.configureAppUpdate(R"({"version":"0.9.0","build_number":"12","mandatory":true})"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-update-fullscreen-page")); }, 30000));
    EXPECT_FALSE(shown(QStringLiteral("app-update-later-btn")));
    EXPECT_FALSE(shown(QStringLiteral("app-update-never-show-btn")));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    for (int i = 0; i < 5; ++i) {
        testing::waitForFrame(*window, 100);
    }
    EXPECT_TRUE(shown(QStringLiteral("app-update-fullscreen-page")));
    window->resize(800, 450);
    screenshot(QStringLiteral("e2e_app_update_mandatory_narrow.png"));
}

}  // namespace
}  // namespace corvanta
