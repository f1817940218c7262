/*
 * Checks how the two poll interpreters of WechatApi turn a reply into a state, a message and an
 * optional user. The login poll weighs the code together with phrases found in the message, and
 * those phrases come from BackendInterfaceText. The binding poll goes by the code and merges the
 * reply's data into a user that the caller passes in. The shared fixture pins the phrases, so the
 * Chinese messages in the cases match whatever translation is otherwise in use.
 */
#include "services/backend/backend_interface_text.h"
#include "services/backend/wechat_api.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using State = WechatAuthPollState;

class WechatPollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only these two keys get a real phrase. Any other key comes back unchanged, so an
        // unexpected lookup would be visible in a message.
        BackendInterfaceText::setResolver([](const QString& key) {
            if (key == QLatin1String("common.update")) {
                return QStringLiteral("请刷新");
            }
            if (key == QLatin1String("common.connected")) {
                return QStringLiteral("已关注");
            }
            return key;
        });
    }
    // The resolver is static, so it is reset after each test to keep the phrases out of other
    // suites.
    void TearDown() override { BackendInterfaceText::setResolver({}); }
};

struct LoginPollCase {
    const char* name;
    const char* reply;
    State state;
    const char* message;
};

// WechatPollTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class WechatLoginPollTest : public WechatPollTest,
                            public ::testing::WithParamInterface<LoginPollCase> {};

TEST_P(WechatLoginPollTest, mapsEveryReplyToOneState) {
    // GIVEN a poll reply WHEN interpreted THEN state and message are as expected
    const auto result =
        WechatApi::interpretWechatLoginStatusResponse(Json::parse(GetParam().reply));
    EXPECT_EQ(result.state, GetParam().state);
    EXPECT_EQ(result.message, QString::fromUtf8(GetParam().message));
    // A user is present exactly when the state is succeeded, so requiresEmailBinding comes without
    // one.
    EXPECT_EQ(result.user.has_value(), GetParam().state == State::succeeded);
}

// Code 100 waits even if the message holds the connected phrase. The phrases match as parts of a
// longer text: 二维码请刷新 contains 请刷新 and, with code -1, means waiting. The same phrase with code 500
// is a failure, whereas the connected phrase leads to e-mail binding with -1 and with 300 alike.
// The code may be text, as "-1" shows. Success drops the server's message, so "ok" becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Replies, WechatLoginPollTest,
    ::testing::Values(
        LoginPollCase{"waitingWhateverMessage", R"({"code": 100, "msg": "已关注"})", State::waiting,
                      "已关注"},
        LoginPollCase{"minusOneWithUpdateText", R"({"code": "-1", "msg": "二维码请刷新"})",
                      State::waiting, "二维码请刷新"},
        LoginPollCase{"minusOneWithConnectedText", R"({"code": -1, "msg": "您已关注公众号"})",
                      State::requiresEmailBinding, "您已关注公众号"},
        LoginPollCase{"otherCodeWithConnectedText", R"({"code": 300, "msg": "已关注"})",
                      State::requiresEmailBinding, "已关注"},
        LoginPollCase{"updateTextNeedsMinusOne", R"({"code": 500, "msg": "请刷新"})", State::failed,
                      "请刷新"},
        LoginPollCase{"noCodeNoMessage", R"({})", State::failed, ""},
        LoginPollCase{"successHasEmptyMessage",
                      R"({"code": 200, "msg": "ok", "data": {"email": "w@x.test",
                          "cookie": "w@x.test#t"}})",
                      State::succeeded, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The code is written as 200.0 to show that a floating-point number is accepted as success too.
TEST_F(WechatPollTest, loginSuccessReadsUserAndToleratesNonMapData) {
    // GIVEN a success reply with a user WHEN interpreted THEN the user carries its e-mail
    const auto ok = WechatApi::interpretWechatLoginStatusResponse(
        Json::parse(R"({"code": 200.0, "data": {"email": "w@x.test", "cookie": "w@x.test#t"}})"));
    ASSERT_TRUE(ok.user.has_value());
    EXPECT_EQ(ok.user->email, QStringLiteral("w@x.test"));
    EXPECT_EQ(ok.user->cookie, QStringLiteral("w@x.test#t"));
    // AND a success whose data is no map gives an empty user, as the protocol states
    const auto empty =
        WechatApi::interpretWechatLoginStatusResponse(Json::parse(R"({"code": 200, "data": "x"})"));
    EXPECT_EQ(empty.state, State::succeeded);
    // A present user does not prove that there is an e-mail, so code that needs the address has to
    // check it separately.
    ASSERT_TRUE(empty.user.has_value());
    EXPECT_TRUE(empty.user->email.isEmpty());
}

TEST_F(WechatPollTest, bindPollMergesUserOnSuccessAndFailsOtherwise) {
    LoginUser user;
    user.email = QStringLiteral("a@x.test");
    user.cookie = QStringLiteral("a@x.test#t");

    const auto bound = WechatApi::interpretWechatBindStatusResponse(
        Json::parse(R"({"code": 200, "data": {"openid": "wx-1"}})"), user);
    EXPECT_EQ(bound.state, State::succeeded);
    ASSERT_TRUE(bound.user.has_value());
    EXPECT_EQ(bound.user->openid, QStringLiteral("wx-1"));
    // The reply carries only an openid, so the cookie must come from the user passed in. Losing it
    // in the merge would leave the bound user without its login.
    EXPECT_EQ(bound.user->cookie, user.cookie);

    const auto waiting = WechatApi::interpretWechatBindStatusResponse(
        Json::parse(R"({"code": "100", "msg": "wait"})"), user);
    EXPECT_EQ(waiting.state, State::waiting);
    EXPECT_EQ(waiting.message, QStringLiteral("wait"));

    // The binding poll never reads the message for the e-mail-binding outcome.
    const auto failed = WechatApi::interpretWechatBindStatusResponse(
        Json::parse(R"({"code": 500, "msg": "已关注"})"), user);
    // The login poll answers requiresEmailBinding to this phrase with code 300, while here the
    // state is failed and the text is merely passed on.
    EXPECT_EQ(failed.state, State::failed);
    EXPECT_EQ(failed.message, QStringLiteral("已关注"));
    EXPECT_FALSE(failed.user.has_value());
}

}  // namespace
}  // namespace corvanta
