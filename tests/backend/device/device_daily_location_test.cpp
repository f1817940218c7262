#include "device_test_support.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <ostream>

namespace corvanta {
namespace {

using test::run;
using Client = DeviceManagementClient;

const DeviceLocation kShanghai{QStringLiteral("中国"), QStringLiteral("上海"),
                               QStringLiteral("上海")};

LoginUser givenUser() {
    LoginUser user;
    user.email = QStringLiteral(" Learner@Example.com ");
    user.cookie = QStringLiteral("learner@example.com#t1");
    return user;
}

// The daily lookup never posts, so the client's backend may point nowhere.
class DeviceDailyLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_preferences.setString(Client::kDeviceIdKey, QStringLiteral("dev_1_aa"));
        m_client = newClient();
    }

    std::unique_ptr<Client> newClient() {
        return std::make_unique<Client>(
            test::newBackendApi(QStringLiteral("https://127.0.0.1:9/api"), QString()), m_secure,
            m_preferences, [this] { return m_now; });
    }

    // A lookup that counts its calls and answers `answer`.
    Client::LocationLookup countingLookup(DeviceLocation answer) {
        return [this, answer]() -> QCoro::Task<DeviceLocation> {
            ++m_lookups;
            co_return answer;
        };
    }

    DeviceLocation lookupDaily(const Client::LocationLookup& lookup) {
        return run(m_client->lookupCurrentDeviceLocationDaily(givenUser(), lookup)).value.value();
    }

    QString scope() const {
        return Client::scopeKey(QStringLiteral("learner@example.com"), QStringLiteral("dev_1_aa"));
    }

    MemoryPreferenceStore m_preferences;
    MemorySecureStore m_secure;
    QDateTime m_now = QDateTime(QDate(2026, 1, 5), QTime(23, 50));
    int m_lookups = 0;
    std::unique_ptr<Client> m_client;
};

TEST_F(DeviceDailyLocationTest, atMostTenLookupsADayCountingFailuresThenAFreshCountTheNextDay) {
    // GIVEN a lookup service that finds nothing
    const auto lookup = countingLookup(DeviceLocation{});

    // WHEN asked eleven times on one day THEN the service is called ten times
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(lookupDaily(lookup).hasLabel());
    }
    EXPECT_EQ(m_lookups, 10);
    EXPECT_EQ(m_preferences.getInt(Client::kLookupCountPrefix + scope()), 10);

    // WHEN the local day changes THEN counting starts again
    m_now = m_now.addSecs(20 * 60);
    lookupDaily(lookup);
    EXPECT_EQ(m_lookups, 11);
    EXPECT_EQ(m_preferences.getString(Client::kLookupDayPrefix + scope()),
              QStringLiteral("20260106"));
    EXPECT_EQ(m_preferences.getInt(Client::kLookupCountPrefix + scope()), 1);
}

TEST_F(DeviceDailyLocationTest, aFoundPlaceIsCachedForTheDayUnderTheScopedKey) {
    const auto lookup = countingLookup(kShanghai);

    EXPECT_EQ(lookupDaily(lookup), kShanghai);
    EXPECT_EQ(lookupDaily(lookup), kShanghai);
    EXPECT_EQ(m_lookups, 1);
    const Json cached = Json::parse(m_preferences.getString(Client::kLocationCachePrefix + scope())
                                        .value_or("{}")
                                        .toStdString());
    EXPECT_EQ(cached, Json::parse(R"({"day": "20260105", "country": "中国", "region": "上海",
                                      "city": "上海"})"));

    // A new day asks again, even across a new client of the same installation.
    m_now = m_now.addDays(1);
    m_client = newClient();
    lookupDaily(lookup);
    EXPECT_EQ(m_lookups, 2);
}

TEST_F(DeviceDailyLocationTest, concurrentCallsOfTwoClientsShareOneLookup) {
    // GIVEN a lookup that answers only when the test lets it
    QPromise<DeviceLocation> gate;
    gate.start();
    const Client::LocationLookup lookup =
        [this, future = gate.future()]() -> QCoro::Task<DeviceLocation> {
        ++m_lookups;
        QFuture<DeviceLocation> answer = future;
        co_return co_await answer;
    };
    const auto other = newClient();

    // WHEN two clients ask before it answers
    auto first = m_client->lookupCurrentDeviceLocationDaily(givenUser(), lookup);
    auto second = other->lookupCurrentDeviceLocationDaily(givenUser(), lookup);
    gate.addResult(kShanghai);
    gate.finish();

    // THEN both get the one answer
    EXPECT_EQ(run(std::move(first)).value, kShanghai);
    EXPECT_EQ(run(std::move(second)).value, kShanghai);
    EXPECT_EQ(m_lookups, 1);
}

TEST_F(DeviceDailyLocationTest, withoutAnAccountNothingIsLookedUp) {
    const auto lookup = countingLookup(kShanghai);
    const LoginUser anonymous;
    EXPECT_FALSE(
        run(m_client->lookupCurrentDeviceLocationDaily(anonymous, lookup)).value->hasLabel());
    EXPECT_EQ(m_lookups, 0);
    // Nor is a report sent without a device token.
    EXPECT_FALSE(*run(m_client->refreshCurrentDeviceLocationDaily(givenUser(), lookup)).value);
    EXPECT_EQ(m_lookups, 0);
}

struct ScopeCase {
    const char* name;
    const char* email;
    const char* deviceId;
    const char* scope;
};

void PrintTo(const ScopeCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceScopeKeyTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(DeviceScopeKeyTest, encodesTheTrimmedLowerCasedAccountAndTheTrimmedDevice) {
    EXPECT_EQ(Client::scopeKey(QString::fromUtf8(GetParam().email),
                               QString::fromUtf8(GetParam().deviceId)),
              QString::fromUtf8(GetParam().scope));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DeviceScopeKeyTest,
    ::testing::Values(
        ScopeCase{"trimmedAndLowered", " Ann@Example.COM ", " dev_1 ", "ann%40example.com_dev_1"},
        ScopeCase{"uriComponentMarksKept", "a+b@x.cn", "d!*'()~-._", "a%2Bb%40x.cn_d!*'()~-._"},
        ScopeCase{"reservedEncoded", "a/b?c#d@x", "d&e=f g", "a%2Fb%3Fc%23d%40x_d%26e%3Df%20g"},
        ScopeCase{"utf8Encoded", "李@例.cn", "dev", "%E6%9D%8E%40%E4%BE%8B.cn_dev"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
