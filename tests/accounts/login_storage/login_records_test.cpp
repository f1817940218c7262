#include "services/auth/guest_email_domain.h"
#include "services/auth/login_auto_record.h"
#include "services/auth/pending_wechat_qr_session.h"
#include "services/utils/json.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvanta {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

QString guestAddress(const QString& name) {
    return name + QLatin1Char('@') + guestEmailDomain();
}

struct AutoRecordCase {
    const char* name;
    Json json;
    LoginAutoRecord expected;
};

void PrintTo(const AutoRecordCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginAutoRecordDecoding : public ::testing::TestWithParam<AutoRecordCase> {};

TEST_P(LoginAutoRecordDecoding, ReadsLeniently) {
    const AutoRecordCase& c = GetParam();
    EXPECT_EQ(LoginAutoRecord::fromJson(c.json), c.expected);
}

LoginAutoRecord record(const QString& authorization, bool autoLogin, const QString& cookieType,
                       bool isGuest) {
    LoginAutoRecord r;
    r.authorization = authorization;
    r.autoLogin = autoLogin;
    r.cookieType = cookieType;
    r.isGuest = isGuest;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginAutoRecordDecoding,
    ::testing::Values(
        AutoRecordCase{"empty", Json::object(), record("", false, "email_login", false)},
        AutoRecordCase{"complete",
                       parse(R"({"authorization":"a@b.c#tok","auto_login":true,)"
                             R"("cookie_type":"wechat_login","is_guest":false})"),
                       record("a@b.c#tok", true, "wechat_login", false)},
        // Only a JSON true sets the flags.
        AutoRecordCase{"wordsAreNotBooleans",
                       parse(R"({"authorization":"a#t","auto_login":"true","is_guest":1})"),
                       record("a#t", false, "email_login", false)},
        AutoRecordCase{"nullTypeIsMissing", parse(R"({"cookie_type":null,"authorization":null})"),
                       record("", false, "email_login", false)},
        AutoRecordCase{"textForms", parse(R"({"authorization":12,"cookie_type":3.0})"),
                       record("12", false, "3.0", false)},
        // A guest address marks a guest even against the stored flag.
        AutoRecordCase{"guestAddress",
                       Json{{"authorization",
                             (QStringLiteral("  Visitor") + guestAddress("").toUpper() + " #tok")
                                 .toStdString()},
                            {"is_guest", false}},
                       record(QStringLiteral("  Visitor") + guestAddress("").toUpper() + " #tok",
                              false, "email_login", true)},
        AutoRecordCase{"guestDomainOnlyAsDomain",
                       Json{{"authorization", ("x@not" + guestEmailDomain() + "#t").toStdString()}},
                       record("x@not" + guestEmailDomain() + "#t", false, "email_login", false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginAutoRecord, DerivesEmailTokenAndLoginKind) {
    const struct {
        QString authorization;
        QString email;
        QString token;
    } cases[] = {
        {"ann@mail.com#tok", "ann@mail.com", "tok"},
        {" ann@mail.com #tok#rest", " ann@mail.com ", "tok"},
        {"no-separator", "no-separator", ""},
        {"", "", ""},
        {"#", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.authorization.toStdString());
        const LoginAutoRecord r = record(c.authorization, false, "email_login", false);
        EXPECT_EQ(r.email(), c.email);
        EXPECT_EQ(r.token(), c.token);
    }
    for (const char* type : {"email_login", "device_qr_login", "", "guest"}) {
        EXPECT_TRUE(record("", false, type, false).isEmailLogin()) << type;
    }
    EXPECT_FALSE(record("", false, "wechat_login", false).isEmailLogin());
}

TEST(LoginAutoRecord, WritesEveryKeyAndReadsItBack) {
    const LoginAutoRecord original = record("ann@mail.com#tök", true, "device_qr_login", false);
    const Json json = original.toJson();
    EXPECT_EQ(jsonDump(json), R"({"authorization":"ann@mail.com#tök","auto_login":true,)"
                              R"("cookie_type":"device_qr_login","is_guest":false})");
    EXPECT_EQ(LoginAutoRecord::fromJson(json), original);
}

struct QrCase {
    const char* name;
    QString text;
    std::optional<PendingWechatQrSession> expected;
};

PendingWechatQrSession qr(const QString& url, const QString& uuid, qint64 expiresAt,
                          bool autoLogin) {
    PendingWechatQrSession s;
    s.url = url;
    s.uuid = uuid;
    s.expiresAt = expiresAt;
    s.autoLogin = autoLogin;
    return s;
}

void PrintTo(const QrCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingWechatQrParsing : public ::testing::TestWithParam<QrCase> {};

TEST_P(PendingWechatQrParsing, ParsesOnlyValidSessions) {
    const QrCase& c = GetParam();
    EXPECT_EQ(PendingWechatQrSession::tryParse(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingWechatQrParsing,
    ::testing::Values(
        QrCase{"complete",
               R"({"url":"https://q/x","uuid":"T1","expires_at":1700000060,"auto_login":true})",
               qr("https://q/x", "T1", 1700000060, true)},
        QrCase{"numericTextExpiry", R"({"url":"u","uuid":"T","expires_at":" 1700000060 "})",
               qr("u", "T", 1700000060, false)},
        QrCase{"realExpiryTruncated", R"({"url":"u","uuid":"T","expires_at":1700000060.9})",
               qr("u", "T", 1700000060, false)},
        QrCase{"autoLoginWordIsNotTrue",
               R"({"url":"u","uuid":"T","expires_at":5,"auto_login":"true"})",
               qr("u", "T", 5, false)},
        QrCase{"emptyUuid", R"({"url":"u","uuid":"","expires_at":5})", std::nullopt},
        QrCase{"blankUrl", R"({"url":" \u3000","uuid":"T","expires_at":5})", std::nullopt},
        QrCase{"expiryNotANumber", R"({"url":"u","uuid":"T","expires_at":"soon"})", std::nullopt},
        QrCase{"expiryRealText", R"({"url":"u","uuid":"T","expires_at":"12.5"})", std::nullopt},
        QrCase{"expiryZero", R"({"url":"u","uuid":"T","expires_at":0})", std::nullopt},
        QrCase{"expiryMissing", R"({"url":"u","uuid":"T"})", std::nullopt},
        QrCase{"notAnObject", R"(["u","T",5])", std::nullopt},
        QrCase{"invalidJson", R"({"url":)", std::nullopt}, QrCase{"nullText", "null", std::nullopt},
        QrCase{"blankText", "  \n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PendingWechatQrSession, RoundTripsAndExpiresAtItsSecond) {
    const PendingWechatQrSession session = qr("https://q/x", "ticket-1", 1700000060, true);
    const QString text = QString::fromStdString(jsonDump(session.toJson()));
    EXPECT_EQ(
        text,
        R"({"url":"https://q/x","uuid":"ticket-1","expires_at":1700000060,"auto_login":true})");
    EXPECT_EQ(PendingWechatQrSession::tryParse(text), session);

    EXPECT_FALSE(session.isExpired(1700000059));
    EXPECT_TRUE(session.isExpired(1700000060));
    EXPECT_TRUE(session.isExpired(1700000061));
}

TEST(PendingWechatQrSession, ReadIntTable) {
    const struct {
        Json value;
        qint64 expected;
    } cases[] = {
        {Json(42), 42},      {Json(-7.9), -7},
        {Json("  19 "), 19}, {Json("+3"), 3},
        {Json("1e3"), 0},    {Json(true), 0},
        {Json(nullptr), 0},  {Json::array(), 0},
        {Json(1e300), 0},    {Json("99999999999999999999"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PendingWechatQrSession::readInt(c.value), c.expected) << c.value.dump();
    }
}

}  // namespace
}  // namespace corvanta
