#include "app_update_service.h"
#include "devserver_fixture.h"
#include "l10n/uii18n.h"
#include "services/network/wire_network_client.h"
#include "services/utils/json_parse.h"
#include "task_outcome.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// The update service against the stand-in's manifest, in each envelope the stand-in can send.
class AppUpdateDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
    }
    std::unique_ptr<AppUpdateService> service() {
        AppUpdateServiceOptions options;
        options.network = new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr);
        options.backendBaseUrl = m_server.baseUrl();
        options.manifestUrl = QUrl(m_server.baseUrl()).adjusted(QUrl::RemovePath).toString() +
                              QStringLiteral("/api/v1/app-versions/manifest");
        options.platform = QStringLiteral("linux");
        options.packageInfo = [] { return AppPackageInfo{QStringLiteral("0.8.6"), {}}; };
        return std::make_unique<AppUpdateService>(options);
    }

    testing::DevServer m_server;
};

// GIVEN a newer release in each envelope WHEN checked THEN the same Linux release is read, with
// its link on the stand-in, and no request carried Sign or Authorization.
TEST_F(AppUpdateDevServerTest, readsEveryEnvelope) {
    for (const char* envelope : {"plain", "data", "latest"}) {
        ASSERT_TRUE(m_server.configureAppUpdate(
            QStringLiteral(R"({"version":"0.9.0","build_number":"12","envelope":"%1"})")
                .arg(QLatin1String(envelope))
                .toUtf8()));
        const auto outcome = awaitOutcome(service()->checkForUpdates());
        ASSERT_TRUE(outcome.value.has_value()) << envelope;
        EXPECT_TRUE(outcome.value->hasUpdate()) << envelope;
        EXPECT_EQ(outcome.value->latestVersion.displayLabel(), QStringLiteral("v0.9.0(12)"));
        ASSERT_TRUE(outcome.value->downloadUrl.has_value()) << envelope;
        EXPECT_TRUE(outcome.value->downloadUrl->path().endsWith(
            QLatin1String("/downloads/corvanta-linux-x86_64.tar.gz")));
    }
    const Json counters = jsonParse(m_server.appUpdateCounters().toStdString());
    EXPECT_EQ(counters.value("manifest_requests", 0), 3);
    EXPECT_EQ(counters.value("signed_requests", -1), 0);
    EXPECT_EQ(counters.value("authorized_requests", -1), 0);
}

// GIVEN the demo manifest WHEN the releases are listed THEN Windows, macOS, Linux and Android
// come in that order, Windows with its ".exe" first.
TEST_F(AppUpdateDevServerTest, listsTheDemoReleases) {
    const auto outcome = awaitOutcome(service()->loadDownloadReleases());
    ASSERT_TRUE(outcome.value.has_value());
    QStringList platforms;
    for (const AppDownloadRelease& release : *outcome.value) {
        platforms.append(release.platform);
    }
    EXPECT_EQ(platforms, (QStringList{"windows", "macos", "linux", "android"}));
    EXPECT_TRUE(outcome.value->first().downloadUrl->path().endsWith(QLatin1String(".exe")));
}

// GIVEN a stand-in that answers a status or a body that is not JSON WHEN checked THEN each
// fails with its text.
TEST_F(AppUpdateDevServerTest, badAnswersFail) {
    ASSERT_TRUE(m_server.configureAppUpdate(R"({"status":503})"));
    const auto status = awaitOutcome(service()->checkForUpdates());
    ASSERT_TRUE(status.error);
    ASSERT_TRUE(m_server.configureAppUpdate(R"({"status":200,"bad_body":true})"));
    const auto body = awaitOutcome(service()->checkForUpdates());
    ASSERT_TRUE(body.error);
    try {
        std::rethrow_exception(status.error);
    } catch (const AppUpdateException& failure) {
        EXPECT_EQ(failure.message(),
                  UiI18n::tr(QStringLiteral("common.version.service.returnsHttpValue"), {503}));
    }
    try {
        std::rethrow_exception(body.error);
    } catch (const AppUpdateException& failure) {
        EXPECT_EQ(failure.message(),
                  UiI18n::tr(QStringLiteral("data.format.returned.versionServiceInvalid")));
    }
}

}  // namespace
}  // namespace corvanta
