/*
 * Checks the rules around showing the privacy policy and the user agreement: which address a
 * locale gets, where a navigation in the document view may lead, how engine load reports and
 * certificate chains are read, and which launcher or web view a lookup picks. Most of these rules
 * are free functions fed from value tables, so no page is opened. The lookup tests share a fixture
 * with its own QML engine that clears the installed launcher and web view platform after each
 * test. The chain test needs PEM files from the test certificate directory. The last test drives
 * the configuration through environment variables and removes them when it ends.
 */
#include "missing_dependency.h"
#include "case_names.h"
#include "desktop_url_launcher.h"
#include "fake_url_launcher.h"
#include "legal_document_links.h"
#include "legal_document_navigation.h"
#include "qt_web_engine_view_platform.h"
#include "services/backend/app_config.h"
#include "url_launcher_plugin.h"
#include "web_view_platform.h"
#include "web_view_plugin.h"

#include <QtWebEngineCore/qwebengineloadinginfo.h>
#include <QQmlEngine>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace corvanta {
namespace {

// Carries no trailing slash, because the link test appends paths that start with one. The port is
// not the https default, so a wrong port can be told from a right one.
const QString kOrigin = QStringLiteral("https://127.0.0.1:8443");

// --- Document addresses ---

struct LinkCase {
    // Goes through AppLocale::parse, so a row may use either separator and any letter case, as
    // "ZH_hk" does.
    const char* locale;
    LegalDocumentType type;
    const char* path;
};

class LegalDocumentLinkTest : public ::testing::TestWithParam<LinkCase> {};

// GIVEN an interface locale WHEN the document address is built THEN every Chinese locale gets
// the Chinese policy, every other language the English one, and the terms never vary.
TEST_P(LegalDocumentLinkTest, pathFollowsTheLanguage) {
    const LinkCase& c = GetParam();
    const std::optional<AppLocale> locale = AppLocale::parse(QLatin1String(c.locale));
    ASSERT_TRUE(locale.has_value()) << c.locale;
    EXPECT_EQ(legalDocumentPath(c.type, *locale), QLatin1String(c.path)) << c.locale;
    EXPECT_EQ(legalDocumentUri(c.type, *locale, kOrigin), QUrl(kOrigin + QLatin1String(c.path)));
}

constexpr auto kPolicy = LegalDocumentType::privacyPolicy;
constexpr auto kTerms = LegalDocumentType::userAgreement;
constexpr const char* kZhPolicy = "/privacy/privatepolicy_zh_cn.html";
constexpr const char* kEnPolicy = "/privacy/privatepolicy_en.html";
constexpr const char* kTermsPath = "/privacy/terms.html";

// The Chinese rows vary script, region, separator and case to show that the language part alone
// decides. "ja" and "iw" have no policy of their own and get the English one. The terms rows
// repeat one path for three languages.
INSTANTIATE_TEST_SUITE_P(
    Locales, LegalDocumentLinkTest,
    ::testing::Values(LinkCase{"zh", kPolicy, kZhPolicy}, LinkCase{"zh-TW", kPolicy, kZhPolicy},
                      LinkCase{"zh-Hans-CN", kPolicy, kZhPolicy},
                      LinkCase{"zh-Hant", kPolicy, kZhPolicy},
                      LinkCase{"ZH_hk", kPolicy, kZhPolicy}, LinkCase{"en", kPolicy, kEnPolicy},
                      LinkCase{"en-US", kPolicy, kEnPolicy}, LinkCase{"ja", kPolicy, kEnPolicy},
                      LinkCase{"iw", kPolicy, kEnPolicy}, LinkCase{"he-IL", kPolicy, kEnPolicy},
                      LinkCase{"zh-TW", kTerms, kTermsPath}, LinkCase{"de", kTerms, kTermsPath},
                      LinkCase{"iw", kTerms, kTermsPath}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        // "zh-TW" and "iw" appear for both document types, and gtest needs unique names within a
        // suite, hence the prefix.
        return testing::caseName(std::string(info.param.type == kTerms ? "terms_" : "policy_") +
                                 info.param.locale);
    });

// GIVEN a deprecated code given as it is WHEN the address is built THEN it is read in its
// current form first ("iw" is Hebrew, not Chinese or anything else special).
TEST(LegalDocumentLinks, deprecatedCodesAreReplacedAndTheOriginKeepsNoTrailingSlash) {
    // Filled in by hand instead of parsed, so legalDocumentPath receives "iw" itself and has to
    // cope with it.
    AppLocale raw;
    raw.languageCode = QStringLiteral("iw");
    EXPECT_EQ(legalDocumentPath(kPolicy, raw), QLatin1String(kEnPolicy));
    // The origin ends in a slash and the path begins with one; the result must hold one slash
    // there, not "org//privacy".
    EXPECT_EQ(legalDocumentUri(kTerms, raw, QStringLiteral("https://web.example.org/")),
              QUrl(QStringLiteral("https://web.example.org/privacy/terms.html")));
    EXPECT_TRUE(legalDocumentUri(kTerms, raw, kOrigin).query().isEmpty());
    EXPECT_EQ(legalDocumentTypeName(kTerms), QStringLiteral("userAgreement"));
    EXPECT_EQ(legalDocumentTypeName(kPolicy), QStringLiteral("privacyPolicy"));
}

// --- Navigation ---

using Kind = LegalDocumentNavigationKind;
using Action = LegalDocumentNavigationAction;

struct NavigationCase {
    const char* address;
    // Part of the decision, not just a label: a foreign https page opens externally from the main
    // frame or a new window but is ignored in a sub-frame.
    Kind kind;
    Action expected;
};

class LegalDocumentNavigationTest : public ::testing::TestWithParam<NavigationCase> {};

// GIVEN a navigation of the document view WHEN it is decided THEN only the web app's origin
// loads, other web pages go to the browser (frames are dropped) and other schemes do nothing.
TEST_P(LegalDocumentNavigationTest, staysOnTheWebAppOrigin) {
    const NavigationCase& c = GetParam();
    EXPECT_EQ(legalDocumentNavigationFor(QUrl(QString::fromUtf8(c.address)), kOrigin, c.kind),
              c.expected)
        << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LegalDocumentNavigationTest,
    ::testing::Values(
        NavigationCase{"https://127.0.0.1:8443/privacy/terms.html", Kind::mainFrame, Action::load},
        NavigationCase{"https://127.0.0.1:8443/privacy/privatepolicy_en.html#use", Kind::mainFrame,
                       Action::load},
        NavigationCase{"https://127.0.0.1:8443/privacy/frame.html", Kind::subFrame, Action::load},
        NavigationCase{"https://127.0.0.1:8443/other.html", Kind::newWindow, Action::load},
        NavigationCase{"http://127.0.0.1:8443/privacy/terms.html", Kind::mainFrame,
                       Action::openExternally},
        NavigationCase{"https://127.0.0.1:9443/privacy/terms.html", Kind::mainFrame,
                       Action::openExternally},
        NavigationCase{"https://127.0.0.1.example.com:8443/", Kind::mainFrame,
                       Action::openExternally},
        NavigationCase{"https://example.com/help", Kind::mainFrame, Action::openExternally},
        NavigationCase{"http://example.com/help", Kind::newWindow, Action::openExternally},
        NavigationCase{"https://ads.example.com/frame", Kind::subFrame, Action::ignore},
        NavigationCase{"mailto:help@example.com", Kind::mainFrame, Action::ignore},
        NavigationCase{"file:///etc/passwd", Kind::mainFrame, Action::ignore},
        NavigationCase{"javascript:alert(1)", Kind::mainFrame, Action::ignore},
        NavigationCase{"data:text/html,hello", Kind::newWindow, Action::ignore},
        NavigationCase{"about:blank", Kind::subFrame, Action::ignore},
        NavigationCase{"corvanta://open", Kind::mainFrame, Action::ignore},
        NavigationCase{"https:///no-host", Kind::mainFrame, Action::ignore}),
    [](const ::testing::TestParamInfo<NavigationCase>& info) {
        // Addresses hold characters that gtest does not accept in a test name, so the row's index
        // serves instead.
        return std::to_string(info.index);
    });

TEST(LegalDocumentNavigation, defaultPortsCountAsTheOriginsOwn) {
    // 443 is what https means when no port is written, so an address that spells it out equals an
    // origin that leaves it out.
    EXPECT_TRUE(isWithinOrigin(QUrl("https://docs.example.org:443/a"),
                               QStringLiteral("https://docs.example.org")));
    // Host names ignore letter case, and the slash ending the origin is no part of the comparison.
    EXPECT_TRUE(isWithinOrigin(QUrl("https://DOCS.example.org/a"),
                               QStringLiteral("https://docs.example.org/")));
    // An empty origin contains nothing; it must not act as a wildcard.
    EXPECT_FALSE(isWithinOrigin(QUrl("https://docs.example.org/a"), QString()));
    // With three slashes the name is a path and the host is empty, so this setting gives no web
    // origin to match.
    EXPECT_FALSE(isWithinOrigin(QUrl("https://docs.example.org/a"),
                                QStringLiteral("file:///docs.example.org")));
}

// --- Web view reports ---

struct LoadCase {
    // Plain integers let a row pass a status the engine's enum does not have, such as the 99 in
    // the last row.
    int status;
    int domain;
    int code;
    // Used as the error text only for failures outside the HTTP domains: "Not Found" with code 404
    // comes out as "HTTP 404".
    const char* errorString;
    WebEngineLoadReport::Kind kind;
    const char* errorText;
};

class WebEngineLoadReportTest : public ::testing::TestWithParam<LoadCase> {};

// GIVEN a WebEngineView loading report WHEN it is read THEN starts, stops and failures come
// out, an HTTP status as "HTTP <code>" and any other failure with the engine's description.
TEST_P(WebEngineLoadReportTest, readsTheEnginesReport) {
    const LoadCase& c = GetParam();
    const WebEngineLoadReport report =
        readWebEngineLoading(c.status, c.domain, c.code, QString::fromUtf8(c.errorString));
    EXPECT_EQ(report.kind, c.kind);
    EXPECT_EQ(report.errorText, QString::fromUtf8(c.errorText));
}

using Info = QWebEngineLoadingInfo;
using ReportKind = WebEngineLoadReport::Kind;

// Success and a stop both read as stopped, since either ends the load without an error. Both HTTP
// domains build their text from the code, so 500 gives "HTTP 500" even with an empty description.
// Connection and certificate failures keep the description and leave their negative code out. An
// unknown status gives none, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Reports, WebEngineLoadReportTest,
    ::testing::Values(
        LoadCase{Info::LoadStartedStatus, Info::NoErrorDomain, 0, "", ReportKind::started, ""},
        LoadCase{Info::LoadSucceededStatus, Info::NoErrorDomain, 0, "", ReportKind::stopped, ""},
        LoadCase{Info::LoadStoppedStatus, Info::NoErrorDomain, 0, "", ReportKind::stopped, ""},
        LoadCase{Info::LoadFailedStatus, Info::HttpStatusCodeDomain, 404, "Not Found",
                 ReportKind::failed, "HTTP 404"},
        LoadCase{Info::LoadFailedStatus, Info::HttpErrorDomain, 500, "", ReportKind::failed,
                 "HTTP 500"},
        LoadCase{Info::LoadFailedStatus, Info::ConnectionErrorDomain, -102,
                 "net::ERR_CONNECTION_REFUSED", ReportKind::failed, "net::ERR_CONNECTION_REFUSED"},
        LoadCase{Info::LoadFailedStatus, Info::CertificateErrorDomain, -202,
                 "net::ERR_CERT_AUTHORITY_INVALID", ReportKind::failed,
                 "net::ERR_CERT_AUTHORITY_INVALID"},
        LoadCase{99, Info::NoErrorDomain, 0, "", ReportKind::none, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::to_string(info.index); });

// --- Certificates ---

QList<QSslCertificate> certificates(const char* name) {
    // A file that is not there gives an empty list and no error, so a caller that depends on the
    // certificates has to test for emptiness.
    return QSslCertificate::fromPath(
        QStringLiteral(CORVANTA_TEST_CERT_DIR "/") + QLatin1String(name), QSsl::Pem);
}

// GIVEN the stand-in's certificate and the test CA WHEN the chain is checked THEN it holds
// only for the names it was issued to and only against that CA.
TEST(WebEngineCertificateTrust, chainVerifiesOnlyAgainstTheConfiguredRootForItsNames) {
    const QList<QSslCertificate> chain = certificates("server.pem");
    const QList<QSslCertificate> roots = certificates("ca.pem");
    // Without this check the refusals below would pass on empty lists for the wrong reason.
    if (chain.isEmpty() || roots.isEmpty()) {
        CORVANTA_MISSING_DEPENDENCY("the test CA has not been made (scripts/setup)");
    }
    EXPECT_TRUE(chainVerifiesAgainst(chain, QStringLiteral("127.0.0.1"), roots));
    EXPECT_TRUE(chainVerifiesAgainst(chain, QStringLiteral("localhost"), roots));
    EXPECT_FALSE(chainVerifiesAgainst(chain, QStringLiteral("example.com"), roots));
    // Also a loopback address, but not a name in the certificate; being local earns no exception.
    EXPECT_FALSE(chainVerifiesAgainst(chain, QStringLiteral("127.0.0.2"), roots));
    // With no roots even the right name fails.
    EXPECT_FALSE(chainVerifiesAgainst(chain, QStringLiteral("127.0.0.1"), {}));
    // A leaf is no authority, not even for itself.
    EXPECT_FALSE(chainVerifiesAgainst(chain, QStringLiteral("127.0.0.1"), chain));
    EXPECT_FALSE(chainVerifiesAgainst({}, QStringLiteral("127.0.0.1"), roots));
}

TEST(WebEngineCertificateTrust, anythingButACertificateErrorIsLeftAlone) {
    // The roots are supplied and the callback would accept any address, so the false result comes
    // from the value's type alone.
    EXPECT_FALSE(settleWebEngineCertificateError(QVariant(QStringLiteral("error")),
                                                 certificates("ca.pem"),
                                                 [](const QUrl&) { return true; }));
}

// --- URL launcher and web view lookup ---

class PlatformLookupTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Installed objects outlast the fixture. The unavailable web view of one test, left in
        // place, would decide the answer in the next; null removes it.
        installUrlLauncher(nullptr);
        installWebViewPlatform(nullptr);
    }

    // What the host's registration leaves on the QML engine.
    void publishLauncher(std::shared_ptr<UrlLauncher> launcher) {
        // Attached to the engine under the constant's name; launchUrl is given only the engine and
        // reaches the service from there.
        auto* service = new UrlLauncherPluginService(std::move(launcher), &m_engine);
        service->setObjectName(QLatin1String(kUrlLauncherPluginName));
    }
    void publishWebView(bool available) {
        auto* service = new WebViewPluginService(available, &m_engine);
        service->setObjectName(QLatin1String(kWebViewPluginName));
    }

    // New for each test, so published services vanish with it and only the installed ones need
    // clearing.
    QQmlEngine m_engine;
};

TEST_F(PlatformLookupTest, launchesGoToTheInstalledLauncherFirstThenTheHostsThenNowhere) {
    const QUrl address(QStringLiteral("https://example.com/doc"));
    EXPECT_FALSE(launchUrl(address, UrlLaunchMode::externalApplication, &m_engine));

    auto hosts = std::make_shared<FakeUrlLauncher>();
    publishLauncher(hosts);
    EXPECT_TRUE(launchUrl(address, UrlLaunchMode::externalApplication, &m_engine));
    ASSERT_EQ(hosts->launches.size(), 1);
    EXPECT_EQ(hosts->launches[0].url, address);
    EXPECT_EQ(hosts->launches[0].mode, UrlLaunchMode::externalApplication);
    // The launcher's own answer is what launchUrl passes back. The refused launch is still
    // recorded, which makes entry 1 readable below.
    hosts->result = false;
    EXPECT_FALSE(launchUrl(address, UrlLaunchMode::platformDefault, &m_engine));
    EXPECT_EQ(hosts->launches[1].mode, UrlLaunchMode::platformDefault);

    auto installed = std::make_shared<FakeUrlLauncher>();
    installUrlLauncher(installed);
    EXPECT_TRUE(launchUrl(address, UrlLaunchMode::externalApplication, &m_engine));
    EXPECT_EQ(installed->launches.size(), 1);
    // Still the two launches from before: once a launcher is installed, the host's is not asked as
    // well.
    EXPECT_EQ(hosts->launches.size(), 2);
}

TEST_F(PlatformLookupTest, webViewIsAvailableOnlyWhereOneIsRegistered) {
    EXPECT_FALSE(isWebViewAvailable(&m_engine));
    // A null engine is a valid argument and simply has nothing registered on it.
    EXPECT_FALSE(isWebViewAvailable(nullptr));
    publishWebView(true);
    EXPECT_TRUE(isWebViewAvailable(&m_engine));

    struct Unavailable : WebViewPlatform {
        bool isAvailable() const override { return false; }
    };
    // The engine still carries a service that says true, so false here shows that the installed
    // platform overrides it.
    installWebViewPlatform(std::make_shared<Unavailable>());
    EXPECT_FALSE(isWebViewAvailable(&m_engine));
    installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
    // With no engine given, the answer can come only from the installed platform.
    EXPECT_TRUE(isWebViewAvailable(nullptr));
}

// GIVEN addresses from pages or the backend WHEN the desktop launcher is asked THEN only web
// addresses with a host reach the system.
TEST(DesktopUrlLauncher, handsOnOnlyWebAddresses) {
    EXPECT_TRUE(DesktopUrlLauncher::isLaunchable(QUrl("https://example.com/a")));
    // QUrl lowercases the scheme, so an upper-case one still counts as web.
    EXPECT_TRUE(DesktopUrlLauncher::isLaunchable(QUrl("HTTP://example.com")));
    for (const char* address : {"file:///etc/passwd", "mailto:a@example.com", "javascript:alert(1)",
                                "https:///no-host", "corvanta://x", ""}) {
        EXPECT_FALSE(DesktopUrlLauncher::isLaunchable(QUrl(QString::fromUtf8(address)))) << address;
        // launch refuses by itself, so a caller that has not asked isLaunchable first gets false
        // too.
        EXPECT_FALSE(DesktopUrlLauncher().launch(QUrl(QString::fromUtf8(address)),
                                                 UrlLaunchMode::externalApplication))
            << address;
    }
}

}  // namespace
}  // namespace corvanta

namespace corvanta {
namespace {

// GIVEN the web-app origin setting WHEN the configuration loads THEN it follows the backend's
// origin unless named, keeps only scheme, host and port, and refuses anything but http(s).
TEST(WebAppOriginSetting, followsTheBackendUnlessNamedAndTakesOnlyWebOrigins) {
    EXPECT_EQ(AppConfig::defaults().webAppOrigin, QStringLiteral("https://127.0.0.1:8443"));
    qputenv("CORVANTA_BACKEND_BASE_URL", "https://127.0.0.1:9555/api");
    // A value inherited from the surrounding environment would hide the fallback tested next.
    qunsetenv("CORVANTA_WEB_APP_ORIGIN");
    // The "/api" path of the backend address is dropped, leaving scheme, host and port.
    EXPECT_EQ(AppConfig::load().webAppOrigin, QStringLiteral("https://127.0.0.1:9555"));
    qputenv("CORVANTA_WEB_APP_ORIGIN", "https://web.example.org:8080/ignored/path?q=1");
    EXPECT_EQ(AppConfig::load().webAppOrigin, QStringLiteral("https://web.example.org:8080"));
    qputenv("CORVANTA_WEB_APP_ORIGIN", "file:///srv/web");
    // A refused value falls back to the backend's origin on port 9555, not to the built-in default
    // on 8443.
    EXPECT_EQ(AppConfig::load().webAppOrigin, QStringLiteral("https://127.0.0.1:9555"));
    // The environment belongs to the whole process, so a later load() would otherwise read these
    // values.
    qunsetenv("CORVANTA_WEB_APP_ORIGIN");
    qunsetenv("CORVANTA_BACKEND_BASE_URL");
}

}  // namespace
}  // namespace corvanta
