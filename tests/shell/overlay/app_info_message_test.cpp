#include <gtest/gtest.h>

#include "app_info_message.h"

namespace corvanta {
namespace {

using namespace std::chrono_literals;

tessera::PToastItem lastToast() {
    return AppInfoMessage::controller()->messages().last();
}

TEST(AppInfoMessageTest, EachTypeHasItsTitleSeverityAndDuration) {
    struct Case {
        AppInfoMessageType type;
        const char* title;
        tessera::PSeverity::Value severity;
        std::chrono::milliseconds duration;
    };
    const Case cases[] = {
        {AppInfoMessageType::info, "common.info.message", tessera::PSeverity::Info, 5000ms},
        {AppInfoMessageType::success, "common.success.message", tessera::PSeverity::Success,
         5000ms},
        {AppInfoMessageType::error, "error.message", tessera::PSeverity::Danger, 8000ms},
        {AppInfoMessageType::warn, "common.warn.message", tessera::PSeverity::Warning, 5000ms},
    };
    for (const Case& c : cases) {
        // GIVEN / WHEN a message of the type
        AppInfoMessage::show(QStringLiteral("text of %1").arg(c.title), c.type);
        // THEN its toast has the type's title, severity and default duration
        const tessera::PToastItem toast = lastToast();
        EXPECT_EQ(toast.summary(), c.title);
        EXPECT_EQ(toast.severity(), c.severity);
        EXPECT_EQ(toast.duration(), c.duration);
    }
}

TEST(AppInfoMessageTest, KeysCountUpAndRepeatsMerge) {
    // GIVEN two messages
    AppInfoMessage::showInfo("first");
    AppInfoMessage::showInfo("second");
    // THEN their keys follow the counter
    const auto items = AppInfoMessage::controller()->messages();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id(), "app-toast-0");
    EXPECT_EQ(items[1].id(), "app-toast-1");

    // WHEN the first is shown again
    AppInfoMessage::showInfo("first");
    // THEN it counts twice instead of adding a toast
    ASSERT_EQ(AppInfoMessage::controller()->messages().size(), 2);
    EXPECT_EQ(AppInfoMessage::controller()->messages()[0].repeatCount(), 2);
}

TEST(AppInfoMessageTest, ErrorsAreCleanedAndKeepAGivenDuration) {
    struct Case {
        QString input;
        std::optional<QString> detail;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"<html><body>oops</body></html>", QString("common.unusual.network.connection")},
        {"failed at https://api.example.org/x now", QString("failed at now")},
    };
    for (const Case& c : cases) {
        // GIVEN / WHEN an error of the case
        AppInfoMessage::showError(c.input, 3000ms);
        // THEN its detail is cleaned and the given duration is kept
        const tessera::PToastItem toast = lastToast();
        EXPECT_EQ(toast.detail(), c.detail) << c.input.toStdString();
        EXPECT_EQ(toast.duration(), 3000ms);
        AppInfoMessage::controller()->remove(toast.id());
    }
}

TEST(AppInfoMessageTest, OtherTypesShowTheirTextUnchanged) {
    // GIVEN / WHEN a warning with a URL
    AppInfoMessage::showWarn("see https://example.org/help");
    // THEN the text is not cleaned
    EXPECT_EQ(lastToast().detail(), QString("see https://example.org/help"));
}

}  // namespace
}  // namespace corvanta
