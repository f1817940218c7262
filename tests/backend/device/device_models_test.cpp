#include "device_test_support.h"

#include "services/backend/corvanta_authorization.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

namespace corvanta {
namespace {

using test::run;
using Client = DeviceManagementClient;

struct LabelCase {
    const char* name;
    const char* country;
    const char* region;
    const char* city;
    const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceLocationLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DeviceLocationLabelTest, joinsDistinctTrimmedParts) {
    const DeviceLocation location{QString::fromUtf8(GetParam().country),
                                  QString::fromUtf8(GetParam().region),
                                  QString::fromUtf8(GetParam().city)};
    EXPECT_EQ(location.label(), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(location.displaySummary(), location.label().isEmpty()
                                             ? QStringLiteral("common.no.region.info")
                                             : location.label());
}

INSTANTIATE_TEST_SUITE_P(
    Locations, DeviceLocationLabelTest,
    ::testing::Values(LabelCase{"regionEqualsCity", " 中国 ", "上海", "上海 ", "中国 · 上海"},
                      LabelCase{"allThree", "Deutschland", "Bayern", "München",
                                "Deutschland · Bayern · München"},
                      LabelCase{"blankPartsSkipped", "\u3000", "Ontario", " ", "Ontario"},
                      LabelCase{"repeatAfterAGap", "A", "B", "A", "A · B"},
                      LabelCase{"allBlank", "", " \t", "\uFEFF", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CandidateCase {
    const char* name;
    const char* email;
    const char* cookie;
    const char* runtime;
    QStringList candidates;
    const char* accountEmail;
};

void PrintTo(const CandidateCase& c, std::ostream* os) {
    *os << c.name;
}

class AuthorizationCandidateTest : public ::testing::TestWithParam<CandidateCase> {
protected:
    void TearDown() override { clearCorvantaAuthorization(); }
};

TEST_P(AuthorizationCandidateTest, keepsTheAccountsUsableAuthorizationsInOrder) {
    LoginUser user;
    user.email = QString::fromUtf8(GetParam().email);
    user.cookie = QString::fromUtf8(GetParam().cookie);
    writeCorvantaAuthorization(QString::fromUtf8(GetParam().runtime));
    EXPECT_EQ(Client::authorizationCandidatesForUser(user), GetParam().candidates);
    EXPECT_EQ(Client::accountEmailForUser(user), QString::fromUtf8(GetParam().accountEmail));
}

INSTANTIATE_TEST_SUITE_P(
    Users, AuthorizationCandidateTest,
    ::testing::Values(
        CandidateCase{"cookieThenRuntime",
                      "a@x.com",
                      " a@x.com#t1 ",
                      " A@X.com #t2",
                      {"a@x.com#t1", "A@X.com #t2"},
                      "a@x.com"},
        CandidateCase{
            "duplicateDropped", "a@x.com", "a@x.com#t1", "a@x.com#t1", {"a@x.com#t1"}, "a@x.com"},
        CandidateCase{"otherAccountsRuntimeSkipped",
                      "a@x.com",
                      "a@x.com#t1",
                      "b@x.com#t9",
                      {"a@x.com#t1"},
                      "a@x.com"},
        CandidateCase{"hashAtEitherEndIsNoCandidate", "a@x.com", "#t1", "a@x.com#", {}, "a@x.com"},
        CandidateCase{"noHashIsNoCandidate", "a@x.com", "a@x.com", "", {}, "a@x.com"},
        CandidateCase{"emptyEmailTakesTheAuthorizationsAccount",
                      " ",
                      "",
                      " b@x.com #t2",
                      {"b@x.com #t2"},
                      "b@x.com"},
        CandidateCase{"nothingAtAll", "", "", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManagedDeviceTest, readsTolerantlyWithDefaults) {
    const ManagedDevice device = ManagedDevice::fromJson(Json::parse(
        R"({"device_id": 12, "last_seen_at": "1700000000", "is_current": "true",
            "environment": "Linux", "country": "中国", "city": 7})"));
    EXPECT_EQ(device.deviceId, QStringLiteral("12"));
    EXPECT_EQ(device.deviceType, QStringLiteral("common.unknown.equipment"));
    EXPECT_EQ(device.environment, QStringLiteral("Linux"));
    EXPECT_EQ(device.lastSeenAt, 1700000000);
    EXPECT_FALSE(device.isCurrent);
    EXPECT_EQ(device.location.label(), QStringLiteral("中国 · 7"));

    const ManagedDevice bare = ManagedDevice::fromJson(
        Json::parse(R"({"last_seen_at": 1700000000.9, "is_current": true})"));
    EXPECT_EQ(bare.lastSeenAt, 1700000000);
    EXPECT_TRUE(bare.isCurrent);
    EXPECT_EQ(bare.environment, QStringLiteral("common.unknown.operating.environment"));
    EXPECT_EQ(ManagedDevice::fromJson(Json::parse(R"({"last_seen_at": "soon"})")).lastSeenAt, 0);
}

class DeviceIdentityTest : public ::testing::Test {
protected:
    std::unique_ptr<Client> newClient() {
        return std::make_unique<Client>(
            test::newBackendApi(QStringLiteral("https://127.0.0.1:9/api"), QString()), m_secure,
            m_preferences, [] { return QDateTime::currentDateTime(); });
    }
    MemoryPreferenceStore m_preferences;
    MemorySecureStore m_secure;
};

TEST_F(DeviceIdentityTest, newIdIsStoredOnceAndKeptByLaterClients) {
    const QString id = newClient()->identity().deviceId;
    static const QRegularExpression shape(QStringLiteral("^dev_[0-9a-f]+_[0-9a-f]{18}$"));
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(m_preferences.getString(Client::kDeviceIdKey), id);
    EXPECT_EQ(newClient()->identity().deviceId, id);
    EXPECT_NE(Client::newDeviceId(), Client::newDeviceId());

    const auto identity = newClient()->identity();
    EXPECT_EQ(identity.environment, QStringLiteral("Linux"));
    EXPECT_EQ(identity.deviceType, QStringLiteral("common.desktop.client"));
    EXPECT_EQ(identity.deviceName, QStringLiteral("common.linux.desktop.client"));
}

TEST_F(DeviceIdentityTest, withoutUsableAuthorizationNothingIsSentAndThereIsNoToken) {
    // The backend address answers nothing: a request would fail, so a plain "none" proves that
    // no request was made.
    LoginUser user;
    user.email = QStringLiteral("a@x.com");
    user.cookie = QStringLiteral("#x");
    const auto registered =
        run(newClient()->registerLogin(user, QStringLiteral("email_login"), DeviceLocation{}));
    ASSERT_FALSE(registered.error) << test::describe(registered.error).toStdString();
    EXPECT_FALSE(registered.value->has_value());
    EXPECT_EQ(run(newClient()->restoreSession()).value->state,
              DeviceSessionRestoreState::noLocalSession);
}

}  // namespace
}  // namespace corvanta
