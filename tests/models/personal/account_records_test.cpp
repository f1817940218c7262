#include "models/agreement_consent_record.h"
#include "models/learning_schedule_settings.h"
#include "models/login_user.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

const QString kGuestDomain = QStringLiteral("guest.corvanta.test");

struct GuestCase {
    const char* name;
    const char* json;
    bool isGuest;
};

class LoginUserGuestRule : public ::testing::TestWithParam<GuestCase> {};

TEST_P(LoginUserGuestRule, readsGuestStatus) {
    // GIVEN a stored user object WHEN it is read THEN the guest rule decides its status
    const GuestCase& c = GetParam();
    const LoginUser user = LoginUser::fromJson(Json::parse(c.json), {}, kGuestDomain);
    EXPECT_EQ(user.isGuest, c.isGuest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginUserGuestRule,
    ::testing::Values(
        GuestCase{"guestEmailMatchesIgnoringCaseAndBlanks",
                  R"({"email":" Ann@Mail.com ","guest_email":"ann@mail.COM"})", true},
        GuestCase{"booleanFalseWins",
                  R"({"email":"ann@mail.com","guest_email":"ann@mail.com","is_guest":false})",
                  false},
        GuestCase{"textTrueIsNoBoolean", R"({"email":"ann@mail.com","is_guest":"true"})", false},
        GuestCase{"guestDomain", R"({"email":" X1@GUEST.corvanta.test","is_guest":"true"})", true},
        GuestCase{"domainMustFollowAt", R"({"email":"x@notguest.corvanta.test"})", false},
        GuestCase{"blankGuestEmailDoesNotMatchBlankEmail", R"({"email":" ","guest_email":""})",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginUser, writesFixedKeysAndNeverAdmin) {
    // GIVEN an admin user read from a server reply with a token
    const LoginUser user = LoginUser::fromJson(
        Json::parse(R"({"email":"ann@mail.com","cookie":"ann@mail.com#tok","member_id":7,)"
                    R"("is_admin":true,"share_note":"1"})"));
    ASSERT_TRUE(user.isAdmin);
    EXPECT_EQ(user.memberId, QStringLiteral("7"));
    // WHEN it is written THEN the keys come in their order, without is_admin
    EXPECT_EQ(jsonDump(user.toJson()),
              R"({"email":"ann@mail.com","cookie":"ann@mail.com#tok","member_id":"7",)"
              R"("is_guest":false,"guest_email":"","openid":"","share_note":"1",)"
              R"("block_share_note":""})");
    // AND the form for the plain preference store carries no credential
    EXPECT_FALSE(user.toCachedJson().contains("cookie"));
    // AND a cached copy read back never grants administrator status
    Json cached = user.toJson();
    cached["is_admin"] = true;
    EXPECT_FALSE(LoginUser::fromCachedJson(cached).isAdmin);
}

TEST(LoginUser, emailArgumentWinsAndTextAdminIsIgnored) {
    // GIVEN an object whose is_admin is a text WHEN read with an e-mail argument
    const LoginUser user = LoginUser::fromJson(
        Json::parse(R"({"email":"old@mail.com","is_admin":"true"})"), QStringLiteral("new@x"));
    // THEN the argument is the e-mail and the text does not make an admin
    EXPECT_EQ(user.email, QStringLiteral("new@x"));
    EXPECT_FALSE(user.isAdmin);
}

TEST(LoginUser, derivedNames) {
    // GIVEN users with and without e-mail THEN identity and display name follow their rules
    struct Case {
        QString email, cookie, guestEmail, identity, displayName;
    } cases[] = {
        {"", " ann@mail.com #token#x", "", "ann@mail.com", ""},
        {" bob@mail.com ", "bob@mail.com#t", "", "bob@mail.com", "bob"},
        {"x@mail.com", "", " @guest.host ", "x@mail.com", "@guest.host"},
        {"y@mail.com", "", "g7@guest.host", "y@mail.com", "g7"},
    };
    for (const Case& c : cases) {
        LoginUser user;
        user.email = c.email;
        user.cookie = c.cookie;
        user.guestEmail = c.guestEmail;
        EXPECT_EQ(user.accountIdentity(), c.identity) << c.cookie.toStdString();
        EXPECT_EQ(user.guestDisplayName(), c.displayName) << c.email.toStdString();
        EXPECT_EQ(user.isGuestOrigin(), !c.guestEmail.trimmed().isEmpty());
    }
}

TEST(AgreementConsentRecord, roundTripsAndChecksVersions) {
    // GIVEN a stored consent in UTC with a mixed-case account id
    const Json stored = Json::parse(
        R"({"accepted":true,"terms_version":"2026-10-29","privacy_version":"2026-10-29",)"
        R"("accepted_at":"2026-11-02T08:30:05.120Z","account_id":" Ann@Mail.com "})");
    const AgreementConsentRecord record = AgreementConsentRecord::fromJson(stored);
    // THEN it is current, bound to the normalised id, and writes back in the same form
    EXPECT_TRUE(record.isValidForAccount(QStringLiteral("ANN@mail.com")));
    EXPECT_FALSE(record.isValidForAccount(QStringLiteral("bob@mail.com")));
    EXPECT_EQ(jsonDump(record.toJson()),
              R"({"accepted":true,"terms_version":"2026-10-29","privacy_version":"2026-10-29",)"
              R"("accepted_at":"2026-11-02T08:30:05.120Z","account_id":"ann@mail.com"})");

    // WHEN the privacy version is another date, or accepted is a text THEN it is not current
    Json other = stored;
    other["privacy_version"] = "2025-01-01";
    EXPECT_FALSE(AgreementConsentRecord::fromJson(other).isCurrentVersion());
    other = stored;
    other["accepted"] = "true";
    EXPECT_FALSE(AgreementConsentRecord::fromJson(other).isCurrentVersion());
}

TEST(AgreementConsentRecord, unparsableTimeIsEpochAndLocalTimeHasNoZone) {
    // GIVEN a consent with a broken time THEN it reads the epoch
    const auto broken = AgreementConsentRecord::fromJson(Json::parse(R"({"accepted_at":"soon"})"));
    EXPECT_EQ(broken.acceptedAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(broken.toJson()["accepted_at"], "1970-01-01T00:00:00.000Z");
    // GIVEN a consent given now THEN it is local time, written without a zone suffix
    const auto now = AgreementConsentRecord::acceptNow(QStringLiteral(" Ann "));
    EXPECT_TRUE(now.isValidForAccount(QStringLiteral("ann")));
    const std::string written = now.toJson()["accepted_at"].get<std::string>();
    EXPECT_EQ(written.size(), 23u);
    EXPECT_EQ(AgreementConsentRecord::fromJson(now.toJson()).acceptedAt, now.acceptedAt);
}

struct ScheduleCase {
    const char* json;
    LearningScheduleSettings expected;
};

TEST(LearningScheduleSettings, readsLenientlyWithClamps) {
    // GIVEN stored settings of various shapes THEN each field reads by its rule or its default
    const LearningScheduleSettings d;
    const ScheduleCase cases[] = {
        {R"(null)", d},
        {R"({"daily_reminder":[],"word_card_popup":"x"})", d},
        {R"({"word_card_popup":{"interval_seconds":2}})",
         d.copyWith({.desktopWordCardIntervalSeconds = 5})},
        {R"({"word_card_popup":{"interval_seconds":99999}})",
         d.copyWith({.desktopWordCardIntervalSeconds = 3600})},
        {R"({"daily_reminder":{"hour":" 7 "}})", d.copyWith({.reminderHour = 7})},
        {R"({"daily_reminder":{"hour":7.5,"minute":-0.5}})",
         d.copyWith({.reminderHour = 8, .reminderMinute = 0})},
        {R"({"daily_reminder":{"hour":"seven","minute":75}})", d.copyWith({.reminderMinute = 59})},
        {R"({"daily_reminder":{"enabled":"yes"}})", d},
        {R"({"daily_reminder":{"enabled":" 0 "},"word_card_popup":{"enabled":0,)"
         R"("desktop_enabled":"TRUE"}})",
         d.copyWith({.reminderEnabled = false,
                     .wordCardPopupEnabled = false,
                     .desktopWordCardEnabled = true})},
    };
    for (const ScheduleCase& c : cases) {
        EXPECT_EQ(LearningScheduleSettings::fromJson(Json::parse(c.json)), c.expected) << c.json;
    }
}

TEST(LearningScheduleSettings, writesNestedForm) {
    // GIVEN the defaults WHEN written THEN the nested form comes in its key order
    EXPECT_EQ(jsonDump(LearningScheduleSettings().toJson()),
              R"({"version":1,"daily_reminder":{"enabled":true,"hour":20,"minute":0},)"
              R"("word_card_popup":{"enabled":true,"hour":20,"minute":0,)"
              R"("desktop_enabled":false,"interval_seconds":30}})");
}

}  // namespace
}  // namespace corvanta
