#include "app_update_service.h"
#include "fake_audio_network.h"
#include "fake_url_launcher.h"
#include "l10n/uii18n.h"
#include "task_outcome.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeAudioNetwork;

const QString kBackend = QStringLiteral("https://api.corvanta.test/api");
const QString kManifest = QStringLiteral("https://api.corvanta.test/api/v1/app-versions/manifest");
constexpr qint64 kNow = 1767000000000;

QString requestUrl(const QString& manifest = kManifest) {
    QUrl url(manifest);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("_brimwell_check"));
    query.addQueryItem(QStringLiteral("_brimwell_check"), QString::number(kNow));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppUpdateException& failure) {
        return failure.message();
    } catch (...) {
        return QStringLiteral("<not an update failure>");
    }
}

class AppUpdateServiceTest : public ::testing::Test {
protected:
    void TearDown() override { installUrlLauncher(nullptr); }

    AppUpdateService* givenService(const QString& platform, const QString& manifest = kManifest) {
        m_network = new FakeAudioNetwork();
        AppUpdateServiceOptions options;
        options.network = m_network;
        options.manifestUrl = manifest;
        options.backendBaseUrl = kBackend;
        options.platform = platform;
        options.packageInfo = [] { return AppPackageInfo{QStringLiteral("1.4.0"), QStringLiteral("7")}; };
        options.nowMs = [] { return kNow; };
        m_service = std::make_unique<AppUpdateService>(options);
        return m_service.get();
    }
    void givenManifest(const QByteArray& body, int status = 200,
                       const QString& manifest = kManifest) {
        FakeAudioNetwork::Reply reply = FakeAudioNetwork::json(body);
        reply.status = status;
        m_network->answer(requestUrl(manifest), reply);
    }

    FakeAudioNetwork* m_network = nullptr;
    std::unique_ptr<AppUpdateService> m_service;
};

// GIVEN a manifest URL with its own query and an old check value WHEN fetched THEN the other
// parameters stay, "_brimwell_check" occurs once with the time, and neither Sign nor
// Authorization is sent.
TEST_F(AppUpdateServiceTest, requestCarriesOneCacheBustAndNoCredentials) {
    const QString manifest = kManifest + QStringLiteral("?channel=beta&_brimwell_check=1");
    givenService(QStringLiteral("linux"), manifest);
    givenManifest(R"({"platforms":{"linux":{"version":"1.5.0","url":"https://cdn.test/l.tar.gz"}}})",
                  200, manifest);
    const auto outcome = awaitOutcome(m_service->checkForUpdates());
    ASSERT_TRUE(outcome.value.has_value()) << messageOf(outcome.error).toStdString();
    ASSERT_EQ(m_network->requests.size(), 1);
    const auto& request = m_network->requests.first();
    const QUrlQuery query(request->url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("channel")), QStringLiteral("beta"));
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("_brimwell_check")),
              QStringList{QString::number(kNow)});
    EXPECT_FALSE(request->headers.value(QStringLiteral("Sign")).has_value());
    EXPECT_FALSE(request->headers.value(QStringLiteral("Authorization")).has_value());
    EXPECT_TRUE(outcome.value->hasUpdate());
    EXPECT_EQ(outcome.value->platform, QStringLiteral("linux"));
}

struct PlatformCase {
    std::string name;
    QString platform;
    QList<QUrl> expected;
};

class DownloadOrderTest : public AppUpdateServiceTest,
                          public ::testing::WithParamInterface<PlatformCase> {};

// GIVEN one entry per platform with relative, foreign-scheme and mixed-suffix links WHEN checked
// THEN relative links resolve against the manifest's folder, ftp and file are dropped, Windows
// puts its ".exe" first and Linux keeps the manifest's order.
TEST_P(DownloadOrderTest, parsesAndOrders) {
    givenService(GetParam().platform);
    givenManifest(R"({"platforms":{
        "windows":{"version":"1.5.0","download_urls":["ftp://h/x.exe","https://cdn.test/a.zip","https://cdn.test/b.EXE","file:///c.exe"]},
        "linux":{"version":"1.5.0","download_urls":["downloads/corvanta.tar.gz","https://cdn.test/corvanta.exe","https://cdn.test/corvanta.tar.gz"]}
    }})");
    const auto outcome = awaitOutcome(m_service->checkForUpdates());
    ASSERT_TRUE(outcome.value.has_value()) << messageOf(outcome.error).toStdString();
    EXPECT_EQ(outcome.value->downloadUrls, GetParam().expected);
    EXPECT_EQ(outcome.value->downloadUrl, GetParam().expected.first());
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, DownloadOrderTest,
    ::testing::Values(
        PlatformCase{"windows", QStringLiteral("windows"),
                     {QUrl("https://cdn.test/b.EXE"), QUrl("https://cdn.test/a.zip")}},
        PlatformCase{"linux", QStringLiteral("linux"),
                     {QUrl("https://api.corvanta.test/api/v1/app-versions/downloads/corvanta.tar.gz"),
                      QUrl("https://cdn.test/corvanta.exe"), QUrl("https://cdn.test/corvanta.tar.gz")}}),
    [](const auto& info) { return info.param.name; });

// GIVEN a manifest that names only the root and Windows WHEN a Linux build checks THEN it is
// offered nothing, while a Windows build reads the root.
TEST_F(AppUpdateServiceTest, linuxGetsNothingWithoutItsEntry) {
    const QByteArray body = R"({"version":"2.0.0","download_url":"https://cdn.test/setup.exe",
                                 "platforms":{"windows":{"version":"2.0.0"}}})";
    givenService(QStringLiteral("linux"));
    givenManifest(body);
    const auto linux = awaitOutcome(m_service->checkForUpdates());
    EXPECT_EQ(messageOf(linux.error),
              UiI18n::tr(QStringLiteral("common.release.list.missingVersionFields")));
    givenService(QStringLiteral("windows"));
    givenManifest(body);
    const auto windows = awaitOutcome(m_service->checkForUpdates());
    ASSERT_TRUE(windows.value.has_value());
    EXPECT_EQ(windows.value->downloadUrl, QUrl("https://cdn.test/setup.exe"));
}

// GIVEN a root that holds the Windows installer and a forced update, and a Linux entry WHEN a
// Linux build checks THEN it takes links and the force flag from its own entry only, and an
// entry with no link of its own offers no release at all.
TEST_F(AppUpdateServiceTest, aLinuxEntryNeverTakesTheRootsInstallerOrForceFlag) {
    givenService(QStringLiteral("linux"));
    givenManifest(R"({"version":"2.0.0","download_url":"https://cdn.test/setup.exe",
                      "force_update":true,"platforms":{"linux":{"version":"2.0.0"}}})");
    const auto bare = awaitOutcome(m_service->checkForUpdates(AppVersion("1.0.0", QString())));
    ASSERT_TRUE(bare.value.has_value()) << messageOf(bare.error).toStdString();
    EXPECT_TRUE(bare.value->downloadUrls.isEmpty());
    EXPECT_FALSE(bare.value->downloadUrl.has_value());
    EXPECT_FALSE(bare.value->hasUpdate());
    EXPECT_FALSE(bare.value->isMandatory());

    givenService(QStringLiteral("linux"));
    givenManifest(R"({"version":"2.0.0","download_url":"https://cdn.test/setup.exe",
                      "force_update":true,"platforms":{"linux":{"version":"2.0.0",
                      "url":"https://cdn.test/corvanta.tar.gz"}}})");
    const auto own = awaitOutcome(m_service->checkForUpdates(AppVersion("1.0.0", QString())));
    ASSERT_TRUE(own.value.has_value()) << messageOf(own.error).toStdString();
    EXPECT_EQ(own.value->downloadUrls, QList<QUrl>{QUrl("https://cdn.test/corvanta.tar.gz")});
    EXPECT_TRUE(own.value->hasUpdate());
    EXPECT_FALSE(own.value->forceUpdate);
}

struct FailureCase {
    std::string name;
    QByteArray body;
    int status;
    QString message;
};

class ManifestFailureTest : public AppUpdateServiceTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// GIVEN a bad answer WHEN checked THEN the check fails with the text for that answer.
TEST_P(ManifestFailureTest, failsWithItsText) {
    givenService(QStringLiteral("linux"));
    givenManifest(GetParam().body, GetParam().status);
    const auto outcome = awaitOutcome(m_service->checkForUpdates());
    ASSERT_FALSE(outcome.value.has_value());
    EXPECT_EQ(messageOf(outcome.error), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ManifestFailureTest,
    ::testing::Values(
        FailureCase{"not_modified", "{}", 304,
                    UiI18n::tr(QStringLiteral("common.version.service.returnsHttpValue"), {304})},
        FailureCase{"server_error", "{}", 500,
                    UiI18n::tr(QStringLiteral("common.version.service.returnsHttpValue"), {500})},
        FailureCase{"not_json", "<html>", 200,
                    UiI18n::tr(QStringLiteral("data.format.returned.versionServiceInvalid"))},
        FailureCase{"not_utf8", "{\"version\":\"\xff\"}", 200,
                    UiI18n::tr(QStringLiteral("data.format.returned.versionServiceInvalid"))},
        FailureCase{"array", "[]", 200,
                    UiI18n::tr(QStringLiteral("data.returned.version.serviceObject"))},
        FailureCase{"no_version", R"({"platforms":{"linux":{}}})", 200,
                    UiI18n::tr(QStringLiteral("common.release.list.missingVersionFields"))}),
    [](const auto& info) { return info.param.name; });

// GIVEN a manifest setting that is not https on the backend's host WHEN checked THEN the check
// fails as unreachable and nothing is requested.
TEST_F(AppUpdateServiceTest, refusesManifestOffTheBackend) {
    for (const QString& manifest :
         {QStringLiteral("http://api.corvanta.test/api/v1/app-versions/manifest"),
          QStringLiteral("https://elsewhere.test/api/v1/app-versions/manifest")}) {
        givenService(QStringLiteral("linux"), manifest);
        const auto outcome = awaitOutcome(m_service->checkForUpdates());
        EXPECT_TRUE(messageOf(outcome.error).startsWith(
            UiI18n::tr(QStringLiteral("common.unable.connect.versionServiceValue"), {""})))
            << manifest.toStdString();
        EXPECT_TRUE(m_network->requests.isEmpty());
    }
}

// GIVEN a connection failure WHEN checked THEN the failure names the version service.
TEST_F(AppUpdateServiceTest, connectionFailureIsUnreachable) {
    givenService(QStringLiteral("linux"));
    const auto outcome = awaitOutcome(m_service->checkForUpdates());
    EXPECT_TRUE(messageOf(outcome.error).startsWith(
        UiI18n::tr(QStringLiteral("common.unable.connect.versionServiceValue"), {""})));
}

AppUpdateCheckResult resultWith(QList<QUrl> urls, const char* latest = "1.5.0") {
    AppUpdateCheckResult result;
    result.currentVersion = AppVersion(QStringLiteral("1.4.0"), QString());
    result.latestVersion = AppVersion(QString::fromUtf8(latest), QString());
    result.downloadUrls = std::move(urls);
    result.storeUrl = QUrl("https://cdn.test/store");
    return result;
}

// GIVEN results WHEN launched THEN only the first URL reaches the launcher, a release that is
// not newer opens nothing, no URL (the store aside) is noDownloadUrl, and a refusal is failed.
TEST_F(AppUpdateServiceTest, launchOpensOnlyTheFirstUrl) {
    auto launcher = std::make_shared<FakeUrlLauncher>();
    installUrlLauncher(launcher);
    givenService(QStringLiteral("linux"));
    EXPECT_EQ(m_service->launchUpdate(
                  resultWith({QUrl("https://cdn.test/a.tar.gz"), QUrl("https://cdn.test/b")})),
              UpdateLaunchResult::openedDownload);
    ASSERT_EQ(launcher->launches.size(), 1);
    EXPECT_EQ(launcher->launches.first().url, QUrl("https://cdn.test/a.tar.gz"));
    EXPECT_EQ(launcher->launches.first().mode, UrlLaunchMode::externalApplication);
    EXPECT_EQ(m_service->launchUpdate(resultWith({QUrl("https://cdn.test/a")}, "1.4.0")),
              UpdateLaunchResult::failed);
    EXPECT_EQ(m_service->launchUpdate(resultWith({})), UpdateLaunchResult::noDownloadUrl);
    EXPECT_EQ(launcher->launches.size(), 1);
    launcher->result = false;
    EXPECT_EQ(m_service->launchUpdate(resultWith({QUrl("https://cdn.test/a")})),
              UpdateLaunchResult::failed);
}

// GIVEN a manifest of several platforms WHEN the releases are listed THEN the known platforms
// come first in their order, iOS keeps only an App Store link, entries without a target are
// left out and no root fallback is read.
TEST_F(AppUpdateServiceTest, releaseListOrdersAndFilters) {
    givenService(QStringLiteral("linux"));
    givenManifest(R"({"download_url":"https://cdn.test/root.exe","platforms":{
        "harmony":{"url":"https://cdn.test/h.hap"},
        "ios":{"url":"https://apps.apple.com/app/id1"},
        "android":{"download_urls":["https://cdn.test/a.apk","https://cdn.test/a.zip"]},
        "web":{"version":"1"},
        "linux":{"url":"https://cdn.test/l.tar.gz"},
        "windows":{"url":"ftp://cdn.test/w.exe"}
    }})");
    const auto outcome = awaitOutcome(m_service->loadDownloadReleases());
    ASSERT_TRUE(outcome.value.has_value()) << messageOf(outcome.error).toStdString();
    QStringList platforms;
    for (const AppDownloadRelease& release : *outcome.value) {
        platforms.append(release.platform);
    }
    EXPECT_EQ(platforms, (QStringList{"linux", "android", "ios", "harmony"}));
    EXPECT_EQ(outcome.value->at(1).downloadUrl, QUrl("https://cdn.test/a.zip"));
    EXPECT_TRUE(outcome.value->at(2).downloadUrls.isEmpty());
    EXPECT_EQ(outcome.value->at(2).storeUrl, QUrl("https://apps.apple.com/app/id1"));
}

// GIVEN a manifest that configures no platforms WHEN listed THEN one Windows release is read
// from the root; an iOS store link elsewhere gives no iOS release.
TEST_F(AppUpdateServiceTest, releaseListFallsBackToRoot) {
    givenService(QStringLiteral("linux"));
    givenManifest(R"({"version":"1.0","download_url":"https://cdn.test/root.exe"})");
    const auto root = awaitOutcome(m_service->loadDownloadReleases());
    ASSERT_TRUE(root.value.has_value());
    ASSERT_EQ(root.value->size(), 1);
    EXPECT_EQ(root.value->first().platform, QStringLiteral("windows"));
    givenService(QStringLiteral("linux"));
    givenManifest(R"({"platforms":{"ios":{"store_url":"https://example.com/app"}}})");
    const auto ios = awaitOutcome(m_service->loadDownloadReleases());
    ASSERT_TRUE(ios.value.has_value());
    EXPECT_TRUE(ios.value->isEmpty());
}

}  // namespace
}  // namespace corvanta
