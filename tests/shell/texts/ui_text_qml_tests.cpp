/*
 * Runs small QML scenes against in-memory catalogues and checks which texts change when the
 * application language does. Each test loads German, builds its scene, reads the `text` property
 * of items found by objectName, then switches to English and reads the same items again. The scene
 * is never rebuilt, so a new text can only come from bindings that update themselves. Locale and
 * catalogues are process-wide, which is why both tests install their own assets before loading.
 */
#include "qml_test_helpers.h"

#include "locale_controller.h"
#include "task_outcome.h"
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
    // The markup is part of the source text, so the lookup has to match `<b>你好</b>` whole, tags
    // included, to reach `hello.text`.
    testing::givenAssets({
        {"lib/l10n/ui_source.json", R"({"hello.text": "<b>你好</b>"})"},
        {"lib/l10n/ui_source_aliases.json", "{}"},
        {"lib/l10n/ui_de.json", R"({"hello.text": "<b>Hallo</b>"})"},
        {"lib/l10n/ui_en.json", R"({"hello.text": "<b>Hello</b>"})"},
    });
    const AppLocale german{QStringLiteral("de"), {}, {}};
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(german);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(german)).error);

    // Declared before `root`, so the engine is destroyed after the objects created in it.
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
    EXPECT_EQ(text->property("text").toString(), "<b>Hallo</b>");
    EXPECT_EQ(text->property("textFormat").toInt(), 0);  // Text.PlainText
    // `hello.text` is a key the catalogue can resolve, so this would read `<b>Hallo</b>` if
    // `translate: false` were ignored.
    EXPECT_EQ(testing::findItem(item, "raw")->property("text").toString(), "hello.text");

    // English is loaded while German is still current, which leaves the locale change as the last
    // event before the texts are read.
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    LocaleController::instance()->setLocale(english);
    EXPECT_EQ(text->property("text").toString(), "<b>Hello</b>");
    EXPECT_EQ(testing::findItem(item, "selectable")->property("text").toString(), "hello.text");
}

// GIVEN German texts shown through the ways QML binds texts (UiTexts lookups, a page's own tr()
// wrapper, UiText and the kit's PText) WHEN English is switched to as the language picker does
// it, its texts loaded before the locale is set THEN every binding shows English in place.
TEST(UiTextQml, everyTextBindingFollowsALanguageSwitch) {
    testing::givenAssets({
        {"lib/l10n/ui_source.json", R"({"hello.text": "你好", "count.text": "共{0}个"})"},
        {"lib/l10n/ui_source_aliases.json", "{}"},
        {"lib/l10n/ui_de.json", R"({"hello.text": "Hallo", "count.text": "{0} insgesamt"})"},
        {"lib/l10n/ui_en.json", R"({"hello.text": "Hello", "count.text": "{0} in all"})"},
    });
    const AppLocale german{QStringLiteral("de"), {}, {}};
    const AppLocale english{QStringLiteral("en"), {}, {}};
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(german)).error);
    LocaleController::instance()->setLocale(german);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The items differ in how they reach a text: by key, by key with an argument, by Chinese
    // source text, through a JavaScript function, and through the two text components. The kit's
    // PText sets `translate: true` explicitly, while UiText translates without it.
    auto root = testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Tessera
        import Corvanta.Shell
        Item {
            id: page
            function tr(key) { return UiTexts.tr(key) }
            Text { objectName: "tr"; text: UiTexts.tr("hello.text") }
            Text { objectName: "args"; text: UiTexts.tr("count.text", [3]) }
            Text { objectName: "trText"; text: UiTexts.trText("你好") }
            Text { objectName: "wrapper"; text: page.tr("hello.text") }
            UiText { objectName: "uiText"; sourceText: "hello.text" }
            PText { objectName: "kit"; sourceText: "hello.text"; translate: true }
        }
    )");
    ASSERT_TRUE(root);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    const QStringList names{"tr", "args", "trText", "wrapper", "uiText", "kit"};
    // Reads the items afresh on each call, in the order of `names`. An item that isn't found
    // yields `<missing>`, so the list comparison fails at its position instead of dereferencing
    // null.
    const auto shown = [&] {
        QStringList texts;
        for (const QString& name : names) {
            QQuickItem* text = testing::findItem(item, name);
            texts << (text ? text->property("text").toString() : QStringLiteral("<missing>"));
        }
        return texts;
    };
    // Confirms the German starting point, for example `{0} insgesamt` with 3 giving "3 insgesamt";
    // without it the English check could not show that anything switched.
    ASSERT_EQ(shown(), QStringList({"Hallo", "3 insgesamt", "Hallo", "Hallo", "Hallo", "Hallo"}));

    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    // Awaited before reading, so the change has completed when `shown()` runs.
    ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->changeLocale(english)).error);
    EXPECT_EQ(shown(), QStringList({"Hello", "3 in all", "Hello", "Hello", "Hello", "Hello"}));
}

}  // namespace
}  // namespace corvanta
