#include "services/utils/user_facing_error_message.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

TEST(UserFacingErrorMessageTest, SanitizeHidesServerInternals) {
    // GIVEN the error texts the network layer and servers produce
    struct Case {
        QString input;
        QString result;
    };
    const Case cases[] = {
        {QStringLiteral("<html><head><title>502 Bad Gateway</title></head><body>"
                        "<h1>HTTP 502</h1></body></html>"),
         QStringLiteral("HTTP 502")},
        {QStringLiteral("<!DOCTYPE html><p>Something broke</p>"), QStringLiteral("Request failed")},
        {QStringLiteral("Unexpected <span> in reply"), QStringLiteral("Unexpected in reply")},
        {QStringLiteral("Connection refused: 127.0.0.1:8080"),
         QStringLiteral("Connection refused:")},
        {QStringLiteral("Failed host lookup: 'api.example.com:443' (errno 11001)"),
         QStringLiteral("Failed host lookup: '' (errno 11001)")},
        {QStringLiteral("服务器端口 8080 无法连接"), QStringLiteral("服务器端口 无法连接")},
        {QStringLiteral("Port 3000 is busy"), QStringLiteral("port is busy")},
        {QStringLiteral("3000 port unavailable"), QStringLiteral("port unavailable")},
        {QStringLiteral("3000\u3000后端 down"), QStringLiteral("后端 down")},
        {QStringLiteral("cannot reach [::1]:8443 now"), QStringLiteral("cannot reach now")},
        {QStringLiteral("https://api.example.com/v1/login?x=1"), QString()},
        {QStringLiteral("see http://a.b/c\"quoted\" text"), QStringLiteral("see \"quoted\" text")},
        {QStringLiteral(" \t\u3000 "), QString()},
        {QStringLiteral("  Word\u00A0 list\n\nfailed  "), QStringLiteral("Word list failed")},
        {QStringLiteral("abc_localhost:80 x"), QStringLiteral("abc_localhost:80 x")},
        {QStringLiteral("at 10.0.0.1:123456"), QStringLiteral("at 10.0.0.1:123456")},
    };
    for (const Case& c : cases) {
        // WHEN sanitised with the default fallback THEN only the learner-facing part is left
        EXPECT_EQ(UserFacingErrorMessage::sanitize(c.input), c.result) << c.input.toStdString();
    }
}

TEST(UserFacingErrorMessageTest, FallbackOnlyStandsInForPagesWithoutStatus) {
    // GIVEN a caller's fallback text
    const QString fallback = QStringLiteral("网络连接异常");

    // WHEN an HTML page without status, a page with one, and a blank text are sanitised
    // THEN only the first uses the fallback
    EXPECT_EQ(UserFacingErrorMessage::sanitize(QStringLiteral("<div>oops</div>"), fallback),
              fallback);
    EXPECT_EQ(UserFacingErrorMessage::sanitize(QStringLiteral("<pre>http 404 x</pre>"), fallback),
              QStringLiteral("HTTP 404"));
    EXPECT_EQ(UserFacingErrorMessage::sanitize(QStringLiteral("  "), fallback), QString());
}

TEST(UserFacingErrorMessageTest, FromUsesTheErrorText) {
    // GIVEN errors carrying addresses WHEN turned into text THEN they are sanitised
    EXPECT_EQ(UserFacingErrorMessage::from(std::runtime_error("timeout at localhost:9000")),
              QStringLiteral("timeout at"));
    EXPECT_EQ(UserFacingErrorMessage::from(
                  std::make_exception_ptr(std::runtime_error("保存失败 http://x.y/z"))),
              QStringLiteral("保存失败"));
    EXPECT_EQ(UserFacingErrorMessage::from(std::make_exception_ptr(7)),
              QStringLiteral("Request failed"));
}

}  // namespace
}  // namespace corvanta
