/*
 * Checks four stateless rules of the e-mail login through tables: the address pattern, the code
 * format, the help picture address and the recognition of an expired automatic login. Each table
 * row becomes its own test, named after the row, and the test body makes a single comparison. Only
 * the last suite needs preparation, because it matches against loaded interface texts.
 */
#include "login_flow_fixture.h"

#include "auth/email_login_flow.h"
#include "services/backend/backend_api_exception.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// Shared by the address and code suites. GoogleTest builds the test name from name, so it may hold
// only letters, digits and underscores and must be unique within its suite.
struct RuleCase {
    const char* name;
    QString text;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then print the row name instead of raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class EmailRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(EmailRuleTest, followsTheAddressPattern) {
    EXPECT_EQ(EmailLoginFlow::isValidEmail(GetParam().text), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmailRuleTest,
    ::testing::Values(RuleCase{"plain", QStringLiteral("learner@corvanta.test"), true},
                      RuleCase{"shortest", QStringLiteral("a@b.c"), true},
                      RuleCase{"unicode", QStringLiteral("学员@例子.中国"), true},
                      RuleCase{"trailingDotAfterDomainPart", QStringLiteral("a@b.c."), true},
                      RuleCase{"noDotAfterAt", QStringLiteral("a@bc"), false},
                      RuleCase{"dotRightAfterAt", QStringLiteral("a@.c"), false},
                      RuleCase{"nothingAfterDot", QStringLiteral("a@b."), false},
                      RuleCase{"twoAts", QStringLiteral("a@b@c.d"), false},
                      RuleCase{"innerSpace", QStringLiteral("a b@c.d"), false},
                      RuleCase{"ideographicSpace", QStringLiteral("a\u3000b@c.d"), false},
                      RuleCase{"byteOrderMark", QStringLiteral("a\uFEFFb@c.d"), false},
                      RuleCase{"finalLineBreak", QStringLiteral("a@b.c\n"), false},
                      RuleCase{"untrimmed", QStringLiteral(" a@b.c"), false},
                      RuleCase{"empty", QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

class CodeRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CodeRuleTest, acceptsExactlySixDigits) {
    EXPECT_EQ(EmailLoginFlow::isValidCode(GetParam().text), GetParam().accepted);
}

// The leading zero in "024680" counts, so a code has to stay text; as a number it would shrink to
// 24680. Full-width digits fail here although QChar::isDigit() accepts them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeRuleTest,
    ::testing::Values(RuleCase{"sixDigits", QStringLiteral("024680"), true},
                      RuleCase{"fiveDigits", QStringLiteral("12345"), false},
                      RuleCase{"sevenDigits", QStringLiteral("1234567"), false},
                      RuleCase{"innerSpace", QStringLiteral("123 456"), false},
                      RuleCase{"letter", QStringLiteral("12345a"), false},
                      RuleCase{"fullWidthDigits", QStringLiteral("１２３４５６"), false},
                      RuleCase{"finalLineBreak", QStringLiteral("123456\n"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty resolved value means the reply was refused.
struct ImageCase {
    const char* name;
    QString reply;
    QString resolved;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpImageAddressTest : public ::testing::TestWithParam<ImageCase> {};

// Only web addresses replace the built-in picture; a backend reply never points the dialog at a
// local file, inline data or another scheme's handler.
TEST_P(HelpImageAddressTest, acceptsOnlyHttpAndHttpsAddresses) {
    // QString treats null and empty as equal, so either form of refusal passes.
    EXPECT_EQ(resolveHelpImageUrl(GetParam().reply), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpImageAddressTest,
    ::testing::Values(
        ImageCase{"https", QStringLiteral("https://files.test/group.png"),
                  QStringLiteral("https://files.test/group.png")},
        ImageCase{"httpTrimmed", QStringLiteral("  http://files.test/group.png "),
                  QStringLiteral("http://files.test/group.png")},
        ImageCase{"upperCaseScheme", QStringLiteral("HTTPS://files.test/g.png"),
                  QStringLiteral("HTTPS://files.test/g.png")},
        ImageCase{"noScheme", QStringLiteral("static/banner-welcome-narrow.svg"), QString()},
        ImageCase{"file", QStringLiteral("file:///etc/passwd"), QString()},
        ImageCase{"data", QStringLiteral("data:image/png;base64,iVBORw0KGgo="), QString()},
        ImageCase{"javascript", QStringLiteral("javascript:alert(1)"), QString()},
        ImageCase{"ftp", QStringLiteral("ftp://files.test/g.png"), QString()},
        ImageCase{"noHost", QStringLiteral("https:///g.png"), QString()},
        ImageCase{"blank", QStringLiteral("   "), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExpiryCase {
    const char* name;
    // A factory, so the exception is created when the test body runs and not when the table is
    // built.
    std::function<std::exception_ptr()> error;
    bool expired;
};

void PrintTo(const ExpiryCase& c, std::ostream* os) {
    *os << c.name;
}

class ExpiredTokenErrorTest : public ::testing::TestWithParam<ExpiryCase> {
protected:
    // The texts must be loaded before the body runs, since some rows are recognised only by the
    // wording of the interface.
    void SetUp() override { ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error); }
};

TEST_P(ExpiredTokenErrorTest, recognisesTheCodeOrTheInterfaceText) {
    EXPECT_EQ(EmailLoginFlow::isAutoLoginExpiredError(GetParam().error()), GetParam().expired);
}

// Either sign is enough: the code -2 with any text, or the interface text with another code. An
// empty exception_ptr must give false without being rethrown, as rethrowing a null one is
// undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpiredTokenErrorTest,
    ::testing::Values(
        ExpiryCase{"codeMinusTwo",
                   [] {
                       return std::make_exception_ptr(
                           BackendApiException(QStringLiteral("token rejected"), -2));
                   },
                   true},
        ExpiryCase{"interfaceText",
                   [] {
                       return std::make_exception_ptr(
                           BackendApiException(QStringLiteral("自动登录已失效"), 401));
                   },
                   true},
        ExpiryCase{"interfaceTextInAnotherError",
                   [] {
                       // The text sits inside a longer sentence and in an exception without a
                       // code, so the match has to be a search within the message, not equality.
                       return std::make_exception_ptr(
                           std::runtime_error("登录失败：自动登录已失效，请重新登录"));
                   },
                   true},
        ExpiryCase{"otherCode",
                   [] {
                       // This message also speaks of something expired, but it means the
                       // verification code, so a looser match on the wording would go wrong here.
                       return std::make_exception_ptr(
                           BackendApiException(QStringLiteral("验证码错误或已过期"), 403));
                   },
                   false},
        ExpiryCase{"networkFailure",
                   [] { return std::make_exception_ptr(std::runtime_error("Connection refused")); },
                   false},
        ExpiryCase{"none", [] { return std::exception_ptr(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
