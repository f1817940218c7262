/*
 * Checks how loosely typed JSON from the account server becomes records: the merge of a payload
 * into a login user, the validity and remaining life of a QR code, the verify-code reply and the
 * counts of an account deletion. The tests need no server, as they parse literal JSON and compare
 * fields. The common rule is that numbers may arrive as text, while a flag counts only as a real
 * boolean true.
 */
#include "services/backend/account_results.h"
#include "services/backend/login_user_mapper.h"
#include "services/backend/wechat_results.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Both flags start as true, so a flag wrongly kept or wrongly reset by the merge becomes visible.
LoginUser givenUser() {
    LoginUser user;
    user.email = QStringLiteral("a@corvanta.test");
    user.cookie = QStringLiteral("a@corvanta.test#tok");
    user.memberId = QStringLiteral("12");
    user.isAdmin = true;
    user.isGuest = true;
    user.openid = QStringLiteral("open-1");
    return user;
}

TEST(LoginUserMapperTest, overlaysPresentValuesAndKeepsTheRest) {
    // GIVEN a user and a payload with a numeric member id, an empty e-mail and a text is_guest
    const LoginUser user = givenUser();
    // A member id of 0 is a present value and must not be taken for a missing one. The blanks in
    // share_note are kept as sent.
    const Json data = Json::parse(R"({"member_id": 0, "email": "", "cookie": null,
                                      "is_guest": "true", "share_note": " 1 "})");

    // WHEN merged
    const LoginUser merged = LoginUserMapper::merge(user, data);

    // THEN the number's text is taken, empty and null keep the old values, only a boolean true
    // counts for a present flag and an absent flag stays
    EXPECT_EQ(merged.memberId, QStringLiteral("0"));
    EXPECT_EQ(merged.email, user.email);
    EXPECT_EQ(merged.cookie, user.cookie);
    EXPECT_FALSE(merged.isGuest);
    EXPECT_TRUE(merged.isAdmin);
    EXPECT_EQ(merged.shareNote, QStringLiteral(" 1 "));
    EXPECT_EQ(merged.openid, user.openid);
    // AND the given user is untouched
    EXPECT_EQ(user, givenUser());
}

TEST(LoginUserMapperTest, nonMapPayloadChangesNothing) {
    // A payload that is not a map is ignored without an error, and the user comes back equal.
    EXPECT_EQ(LoginUserMapper::merge(givenUser(), Json("x")), givenUser());
}

struct QrCase {
    const char* name;
    const char* data;
    bool valid;
    qint64 remaining;  // at now = 1'000'000
};

class WechatQrCodeResultTest : public ::testing::TestWithParam<QrCase> {};

TEST_P(WechatQrCodeResultTest, validityAndRemainingLife) {
    const auto result = WechatQrCodeResult::fromData(Json::parse(GetParam().data));
    EXPECT_EQ(result.isValid(), GetParam().valid);
    EXPECT_EQ(result.remainingSeconds(1'000'000), GetParam().remaining);
}

// The life is 60 seconds from the issue time "ut", kept between 1 and 60. Issued at 999980, 20
// seconds have passed and 40 remain; at 999900 the result would be -40 and becomes 1; an issue
// time in the future, zero or missing gives 60. Validity depends on the uuid and the URL alone, so
// an old code still counts as valid and a refused one still reports 60.
INSTANTIATE_TEST_SUITE_P(
    Replies, WechatQrCodeResultTest,
    ::testing::Values(
        QrCase{"noIssueTime", R"({"url": "https://q.test/a.png", "uuid": "u"})", true, 60},
        QrCase{"zeroIssueTime", R"({"url": "https://q.test/a.png", "uuid": "u", "ut": 0})", true,
               60},
        QrCase{"issuedHundredSecondsAgo",
               R"({"url": "https://q.test/a.png", "uuid": "u", "ut": 999900})", true, 1},
        QrCase{"issuedTwentySecondsAgoAsText",
               R"({"url": "https://q.test/a.png", "uuid": "u", "ut": "999980"})", true, 40},
        QrCase{"issuedInFuture", R"({"url": "https://q.test/a.png", "uuid": "u", "ut": 1000500})",
               true, 60},
        QrCase{"blankUrl", R"({"url": "   ", "uuid": "u"})", false, 60},
        QrCase{"blankUuid", R"({"url": "https://q.test/a.png", "uuid": " "})", false, 60},
        QrCase{"fileUrlRefused", R"({"url": "file:///tmp/qr.png", "uuid": "u"})", false, 60},
        QrCase{"dataUrlRefused", R"({"url": "data:image/png;base64,AA", "uuid": "u"})", false, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VerifyCodeResultTest, onlyBooleanTrueMarksTestAccount) {
    EXPECT_TRUE(VerifyCodeResult::fromReply(
                    Json::parse(R"({"msg": "sent", "data": {"is_test_account": true}})"))
                    .isTestAccount);
    const auto textFlag = VerifyCodeResult::fromReply(
        Json::parse(R"({"msg": "sent", "data": {"is_test_account": "true"}})"));
    EXPECT_FALSE(textFlag.isTestAccount);
    EXPECT_EQ(textFlag.message, QStringLiteral("sent"));
    // A reply without any fields gives an empty message rather than an error.
    EXPECT_EQ(VerifyCodeResult::fromReply(Json::object()).message, QString());
}

TEST(AccountDeletionResultTest, readsCountsTolerantly) {
    const auto result = AccountDeletionResult::fromJson(Json::parse(
        R"({"database_changes": {"words": 3.7, "plans": "2", "notes": "x"},
            "deleted_email": "a@b.test", "local_practice_folder_renamed": "true",
            "local_practice_files": "4", "cos_practice_files": 1,
            "device_sessions_invalidated": null})"));
    // Fractions are cut, so 3.7 becomes 3, and the text "2" is read as 2.
    EXPECT_EQ(result.databaseChanges.value(QStringLiteral("words")), 3);
    EXPECT_EQ(result.databaseChanges.value(QStringLiteral("plans")), 2);
    // The default of -1 tells the cases apart: an unreadable count is stored as 0, whereas a
    // dropped key would give -1.
    EXPECT_EQ(result.databaseChanges.value(QStringLiteral("notes"), -1), 0);
    EXPECT_EQ(result.deletedEmail, QStringLiteral("a@b.test"));
    EXPECT_FALSE(result.localPracticeFolderRenamed);
    EXPECT_EQ(result.localPracticeFiles, 4);
    EXPECT_EQ(result.cosPracticeFiles, 1);
    EXPECT_EQ(result.deviceSessionsInvalidated, 0);
    // A list where a map is expected gives no counts, and the rest of the reply is still read.
    EXPECT_TRUE(AccountDeletionResult::fromJson(Json::parse(R"({"database_changes": [1]})"))
                    .databaseChanges.isEmpty());
}

}  // namespace
}  // namespace corvanta
