#include "devserver_fixture.h"

#include "locale_controller.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "task_outcome.h"
#include "texts_test_support.h"
#include "uii18n.h"
#include "uii18n_remote_catalog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// GIVEN the reply shapes the backend may send WHEN the catalogue is read THEN `catalog` wins over
// `translations` over `data`, blanks and nulls are skipped, values stay untrimmed and non-texts
// become text.
TEST(UiI18nRemoteCatalogShapes, readsEveryShape) {
    const struct {
        const char* data;
        std::optional<UiCatalog> expected;
    } cases[] = {
        {R"({"catalog": {"a.b": " Real ", "c.d": "  \u3000"}})", UiCatalog{{"a.b", " Real "}}},
        {R"({"translations": {"a.b": "T"}, "x.y": "ignored"})", UiCatalog{{"a.b", "T"}}},
        {R"({"catalog": {"a.b": "C"}, "translations": {"a.b": "T"}})", UiCatalog{{"a.b", "C"}}},
        {R"({"a.b": "Plain", "n.n": null, "num.ber": 3, "": "no key"})",
         UiCatalog{{"a.b", "Plain"}, {"num.ber", "3"}}},
        {R"({})", UiCatalog{}},
        {R"({"catalog": ["a"]})", std::nullopt},
        {R"("text")", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiI18nRemoteCatalog::catalogFromData(Json::parse(c.data)), c.expected) << c.data;
    }
}

class UiI18nRemoteCatalogDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        auto* network =
            new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr);
        m_remote = new UiI18nRemoteCatalog(
            new BackendHttpClient(network, BackendCrypto(), m_server.baseUrl()));
    }
    void TearDown() override { delete m_remote; }

    std::optional<UiCatalog> load(const QString& name) {
        return QCoro::waitFor(m_remote->load(name));
    }

    testing::DevServer m_server;
    UiI18nRemoteCatalog* m_remote = nullptr;
};

// GIVEN the stand-in backend WHEN catalogues are fetched THEN the `locale` field selects the
// catalogue, and a stopped server gives nothing rather than an error.
TEST_F(UiI18nRemoteCatalogDevServerTest, fetchesByCatalogueName) {
    const std::optional<UiCatalog> english = load("en");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value("devserver.notice"), "Local demo server");
    const std::optional<UiCatalog> traditional = load("zh_Hant");
    ASSERT_TRUE(traditional);
    EXPECT_EQ(traditional->value("devserver.notice"), "本地演示服务器");
    const std::optional<UiCatalog> german = load("de");
    ASSERT_TRUE(german);
    EXPECT_TRUE(german->isEmpty());

    m_server.stop();
    EXPECT_FALSE(load("en"));
}

// GIVEN a backend whose catalogue replies are bad in every way a reply can be WHEN the
// catalogue is fetched THEN each fetch gives nothing (the built-in texts stay) without a crash,
// and the next good reply is read again.
TEST_F(UiI18nRemoteCatalogDevServerTest, badRepliesGiveNoCatalogueAndTheNextGoodOneReads) {
    const QStringList kinds = {"wrong_types", "deep", "lone_surrogate", "nul", "truncated"};
    ASSERT_TRUE(m_server.serveBadReplies(QStringLiteral("/member/get-ui-i18n"), kinds));
    for (const QString& kind : kinds) {
        const std::optional<UiCatalog> catalogue = load("en");
        EXPECT_TRUE(!catalogue || catalogue->isEmpty()) << kind.toStdString();
    }
    const std::optional<UiCatalog> english = load("en");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value("devserver.notice"), "Local demo server");
    EXPECT_EQ(m_server.outputLines().filter("bad reply").size(), kinds.size());
}

// GIVEN UiI18n wired to the stand-in backend WHEN English loads twice THEN the remote texts are
// applied, the empty German-less reply is not, and the server sees one request per name.
TEST_F(UiI18nRemoteCatalogDevServerTest, appliesRemoteTextsOncePerRun) {
    QStringList asked;
    const UiI18n::RemoteCatalogLoader inner = m_remote->loader();
    UiI18n::setRemoteCatalogLoader([&asked, inner](QString name) {
        asked.append(name);
        return inner(std::move(name));
    });
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(english);
    const int before = UiI18n::catalogRevision();

    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    const QDeadlineTimer deadline(10000);
    while (UiI18n::catalogRevision() < before + 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(UiI18n::tr("devserver.notice"), "Local demo server");

    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    EXPECT_EQ(asked, QStringList({"en", "zh"}));
    const QStringList lines = m_server.outputLines().filter("get-ui-i18n");
    EXPECT_LE(lines.size(), 2);
}

}  // namespace
}  // namespace corvanta
