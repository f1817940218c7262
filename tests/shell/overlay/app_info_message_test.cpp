#include <gtest/gtest.h>

#include "app_info_message.h"
#include "app_info_message_texts.h"
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_source_text.h"
#include "task_outcome.h"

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

// The texts of the toasts on screen, in order: title and message of each.
QStringList shownToastTexts() {
    QStringList texts;
    for (const tessera::PToastItem& item : AppInfoMessage::controller()->messages()) {
        texts << item.summary() + u'|' + item.detail().value_or(QString());
    }
    return texts;
}

// GIVEN toasts shown in Chinese: a plain interface text, texts composed from a key and data
// arguments (one of them the Chinese text of a key, one a key, one markup), a plural form and a
// data text WHEN the interface switches to English THEN each interface text is composed again in
// English with the same arguments, the arguments stay as they were shown, and the data text stays
TEST(AppInfoMessageLanguage, toastsComposedWithArgumentsFollowALanguageSwitch) {
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    setAppOverlayTextResolvers([](const QString& key) { return UiI18n::tr(key); },
                               [](const QString& text) { return UiI18n::trText(text); });
    setAppOverlaySourceResolver([](const QString& text) { return sourceOfShownText(text); });
    for (const tessera::PToastItem& item : AppInfoMessage::controller()->messages()) {
        AppInfoMessage::controller()->remove(item.id());
    }
    const QString deleteText = UiI18n::tr(QStringLiteral("common.delete"));
    AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("common.download.cancelled")));
    AppInfoMessage::showError(
        UiI18n::tr(QStringLiteral("common.remove.failure.value"), {deleteText}));
    AppInfoMessage::showSuccess(
        UiI18n::tr(QStringLiteral("help.copied"), {QStringLiteral("common.delete <b>x</b>")}));
    AppInfoMessage::showSuccess(UiI18n::trPlural(QStringLiteral("common.added.wordBooks"), 1,
                                                 {QStringLiteral("Fruit")}));
    AppInfoMessage::showInfo(QStringLiteral("Lesson <b>1</b>"));
    // Other texts composed meanwhile, as a page's bindings do, push none of them out.
    for (int i = 0; i < 300; ++i) {
        UiI18n::tr(QStringLiteral("help.copied"), {i});
    }
    ASSERT_EQ(shownToastTexts().size(), 5);

    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(english);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    retranslateAppInfoMessages();

    const QString success = UiI18n::tr(QStringLiteral("common.success.message")) + u'|';
    EXPECT_EQ(shownToastTexts().join(u'\n').toStdString(),
              QStringList({success + QStringLiteral("Download cancelled"),
                           UiI18n::tr(QStringLiteral("error.message")) +
                               QStringLiteral("|Could not delete: ") + deleteText,
                           success + QStringLiteral("Copied: common.delete <b>x</b>"),
                           success + QStringLiteral("Word book added: Fruit"),
                           UiI18n::tr(QStringLiteral("common.info.message")) +
                               QStringLiteral("|Lesson <b>1</b>")})
                  .join(u'\n')
                  .toStdString());
    for (const tessera::PToastItem& item : AppInfoMessage::controller()->messages()) {
        AppInfoMessage::controller()->remove(item.id());
    }
    setAppOverlayTextResolvers({}, {});
    setAppOverlaySourceResolver({});
}

}  // namespace
}  // namespace corvanta
