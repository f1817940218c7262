/*
 * Checks that text items follow a language change while items meant to stay raw do not. Small
 * in-memory catalogues replace the packaged ones, German is loaded before the QML items are
 * created, and English replaces it while they are alive.
 */
#include "qml_test_helpers.h"

#include "locale_controller.h"
#include "texts_test_support.h"
#include "uii18n.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// GIVEN a UiText showing a Chinese source text and a UiSelectableText WHEN the language changes
// THEN the UiText re-translates as plain text and the selectable one stays as given.
TEST(UiTextQml, retranslatesOnLanguageChange) {
    testing::givenAssets({
        {"lib/l10n/ui_source.json", R"({"hello.text": "<b>你好</b>"})"},
        {"lib/l10n/ui_source_aliases.json", "{}"},
        {"lib/l10n/ui_de.json", R"({"hello.text": "<b>Hallo</b>"})"},
        {"lib/l10n/ui_en.json", R"({"hello.text": "<b>Hello</b>"})"},
    });
    const AppLocale german{QStringLiteral("de"), {}, {}};
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(german);
    ASSERT_FALSE(testing::runTask(UiI18n::loadLocale(german)));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto root = testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Corvanta.Shell
        Item {
            UiText { objectName: "text"; sourceText: "<b>你好</b>" }
            UiText { objectName: "raw"; sourceText: "hello.text"; translate: false }
            UiSelectableText { objectName: "selectable"; sourceText: "hello.text" }
        }
    )");
    ASSERT_TRUE(root);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    QQuickItem* text = testing::findItem(item, "text");
    ASSERT_TRUE(text);
    // The Chinese source text is traced to its key "hello.text" through the source catalogue, and
    // the German text of that key is shown. The tags stay visible as characters because the format
    // is plain text.
    EXPECT_EQ(text->property("text").toString(), "<b>Hallo</b>");
    EXPECT_EQ(text->property("textFormat").toInt(), 0);  // Text.PlainText
    EXPECT_EQ(testing::findItem(item, "raw")->property("text").toString(), "hello.text");

    ASSERT_FALSE(testing::runTask(UiI18n::loadLocale(english)));
    LocaleController::instance()->setLocale(english);
    // No event loop turn lies between the locale switch and this check, so the new text must be in
    // place once setLocale returns.
    EXPECT_EQ(text->property("text").toString(), "<b>Hello</b>");
    EXPECT_EQ(testing::findItem(item, "selectable")->property("text").toString(), "hello.text");
}

}  // namespace
}  // namespace corvanta
