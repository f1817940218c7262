#include "chinese_texts.h"
#include "device_management_page_state.h"
#include "l10n/uii18n.h"
#include "services/utils/app_exception.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "toast_texts.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace corvanta {
namespace {

using test::awaitOutcome;

ManagedDevice deviceOf(const char* type, const char* environment) {
    ManagedDevice device;
    device.deviceType = QString::fromUtf8(type);
    device.environment = QString::fromUtf8(environment);
    return device;
}

class DeviceManagementRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error); }
};

// The first rule that matches wins: the browser rule comes before the computer rule.
TEST_F(DeviceManagementRules, theIconFollowsTheFirstMatchingRule) {
    const struct {
        const char* type;
        const char* environment;
        const char* icon;
    } rows[] = {
        {"WINDOWS", "10", "computer"},      {"Windows", "Chrome 120", "language"},
        {"Web", "", "language"},            {"iPad", "iPadOS 17", "tablet"},
        {"平板", "", "tablet"},             {"电脑", "", "computer"},
        {"Android", "14", "smartphone"},    {"", "", "smartphone"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeviceManagementPageState::iconFor(deviceOf(row.type, row.environment)),
                  QString::fromLatin1(row.icon))
            << row.type << " " << row.environment;
    }
}

TEST_F(DeviceManagementRules, theLastSeenTimeIsLocalMinutesOrUnknown) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // In the interface's date style, here the Chinese one.
    EXPECT_EQ(DeviceManagementPageState::lastSeenText(1704067201),
              QStringLiteral("2024年01月01日 00:00"));
    EXPECT_EQ(DeviceManagementPageState::lastSeenText(0), UiI18n::tr("common.unknown"));
    zone ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();
}

// F17: the re-login button follows the credential's code 401, and still the text test.
TEST_F(DeviceManagementRules, reloginShowsForCode401OrTheReloginText) {
    const QString relogin = UiI18n::tr(QStringLiteral("common.re.login.action"));
    EXPECT_TRUE(DeviceManagementPageState::offersReloginFor(QStringLiteral("expired"), 401));
    EXPECT_TRUE(DeviceManagementPageState::offersReloginFor(QStringLiteral("请") + relogin,
                                                            std::nullopt));
    EXPECT_FALSE(DeviceManagementPageState::offersReloginFor(QStringLiteral("timeout"), 500));
    EXPECT_FALSE(DeviceManagementPageState::offersReloginFor(QStringLiteral("timeout"), std::nullopt));
}

// A page over a fake client: a failed reload shows the error panel, not the old list; the
// current device cannot be signed out and one sign-out runs at a time.
TEST_F(DeviceManagementRules, aFailedReloadShowsTheErrorAndRevokesRunOneAtATime) {
    DeviceManagementPageState page;
    bool fail = false;
    std::optional<int> code;
    QStringList revoked;
    std::vector<ManagedDevice> listed(2);
    listed[0].deviceId = QStringLiteral("here");
    listed[0].isCurrent = true;
    listed[1].deviceId = QStringLiteral("there");
    listed[1].deviceType = QStringLiteral("Web");
    page.setClient({
        [&](LoginUser) -> QCoro::Task<std::vector<ManagedDevice>> {
            if (fail) {
                throw AppException(QStringLiteral("expired"), code);
            }
            co_return listed;
        },
        [&](LoginUser, QString id) -> QCoro::Task<> {
            revoked << id;
            co_return;
        },
        [](QString) -> QCoro::Task<bool> { co_return true; },
    });
    ASSERT_FALSE(awaitOutcome(page.loadDevices()).error);
    ASSERT_EQ(page.deviceRows().size(), 2);
    EXPECT_EQ(page.deviceRows().at(1).toMap().value("name").toString(), "Web");

    ASSERT_FALSE(awaitOutcome(page.revokeTask(QStringLiteral("here"))).error);
    EXPECT_TRUE(revoked.isEmpty());
    ASSERT_FALSE(awaitOutcome(page.revokeTask(QStringLiteral("there"))).error);
    EXPECT_EQ(revoked, QStringList({"there"}));
    EXPECT_TRUE(page.revokingId().isEmpty());

    fail = true;
    code = 401;
    ASSERT_FALSE(awaitOutcome(page.loadDevices()).error);
    EXPECT_TRUE(page.failed());
    EXPECT_TRUE(page.offersRelogin());
    code = 503;
    ASSERT_FALSE(awaitOutcome(page.loadDevices()).error);
    EXPECT_FALSE(page.offersRelogin());
}

// GIVEN a page listing another device WHEN the learner taps its sign-out twice quickly, then
// once more after a failed sign-out THEN one sign-out runs while the first is under way, the
// failure shows its message, and the next tap signs out again.
TEST_F(DeviceManagementRules, twoQuickTapsSignADeviceOutOnceAndAFailureFreesTheButton) {
    DeviceManagementPageState page;
    test::TaskGate answer;
    bool fail = false;
    int confirms = 0;
    QStringList revoked;
    std::vector<ManagedDevice> listed(1);
    listed[0].deviceId = QStringLiteral("there");
    listed[0].deviceType = QStringLiteral("Web");
    page.setClient({
        [&](LoginUser) -> QCoro::Task<std::vector<ManagedDevice>> {
            // A copy: co_return moves from an lvalue, and each sign-out lists again.
            std::vector<ManagedDevice> devices = listed;
            co_return devices;
        },
        [&](LoginUser, QString id) -> QCoro::Task<> {
            revoked << id;
            auto wait = answer.wait();
            co_await wait;
            if (fail) {
                throw AppException(QStringLiteral("offline"));
            }
        },
        [&](QString) -> QCoro::Task<bool> {
            ++confirms;
            co_return true;
        },
    });
    ASSERT_FALSE(awaitOutcome(page.loadDevices()).error);

    page.revoke(QStringLiteral("there"));
    page.revoke(QStringLiteral("there"));
    EXPECT_EQ(revoked, QStringList({"there"}));
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(page.revokingId(), QStringLiteral("there"));
    answer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.revokingId().isEmpty(); }, 5000));

    testing::clearToasts();
    fail = true;
    page.revoke(QStringLiteral("there"));
    answer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.revokingId().isEmpty(); }, 5000));
    EXPECT_TRUE(testing::toastTexts().contains(QStringLiteral("offline")))
        << testing::toastTexts().toStdString();
    fail = false;
    page.revoke(QStringLiteral("there"));
    answer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.revokingId().isEmpty(); }, 5000));
    EXPECT_EQ(revoked, QStringList({"there", "there", "there"}));
}

// GIVEN devices named by their owners, some like markup or an interface key WHEN the English
// page lists them THEN the names show as typed, while the server's known type texts ("电脑")
// show in English and a key-shaped type is never looked up
TEST_F(DeviceManagementRules, namesShowAsTypedAndOnlyKnownServerTextsAreTranslated) {
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(english);
    ASSERT_FALSE(awaitOutcome(UiI18n::loadLocale(english)).error);
    const struct {
        const char* name;
        const char* type;
        const char* shownName;
        const char* shownType;
    } rows[] = {
        {"common.delete", "电脑", "common.delete", "Computer"},
        {"<b>x</b>", "Web", "<b>x</b>", "Web"},
        {"", "电脑", "Computer", "Computer"},
        {"", "common.delete", "common.delete", "common.delete"},
    };
    std::vector<ManagedDevice> listed;
    for (const auto& row : rows) {
        ManagedDevice device = deviceOf(row.type, "Linux");
        device.deviceId = QString::number(listed.size());
        device.deviceName = QString::fromUtf8(row.name);
        listed.push_back(device);
    }
    DeviceManagementPageState page;
    page.setClient(
        {[&](LoginUser) -> QCoro::Task<std::vector<ManagedDevice>> { co_return listed; }, {}, {}});
    ASSERT_FALSE(awaitOutcome(page.loadDevices()).error);
    const QVariantList shown = page.deviceRows();
    ASSERT_EQ(shown.size(), std::size(rows));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QVariantMap card = shown.at(i).toMap();
        EXPECT_EQ(card.value("name").toString(), QString::fromUtf8(rows[i].shownName)) << i;
        EXPECT_EQ(card.value("detail").toString(),
                  QString::fromUtf8(rows[i].shownType) + QStringLiteral(" · Linux"))
            << i;
    }
    ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error);
}

}  // namespace
}  // namespace corvanta
