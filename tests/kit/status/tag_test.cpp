/*
 * Checks tags first as plain calculations and then as live QML. The static helpers of PTagItem are
 * called directly with tables of inputs for the name, colours and radii. After that, PTag items
 * are created from QML source and read back through their properties, so the expected name, radius
 * and text colour match the values checked before. Clicking comes last, because it needs the items
 * to sit in a shown window.
 */
#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include "p_tag_item.h"
#include "qml_test_helpers.h"
#include "tessera_colors.h"
#include "tessera_enums.h"
#include "tessera_theme_data.h"

namespace {

using tessera::argb;
using tessera::PTagItem;
namespace PSeverity = tessera::PSeverity;

TEST(PTagItem, SeverityNameFromMemberOrText) {
    struct Case {
        QVariant severity;
        const char* name;
    };
    // The severity can arrive as an enum member, a bare int or text. With text the part before the
    // dot is dropped, so "ui.warn" gives "warn"; it is not turned into "warning", the name the
    // enum member gives.
    const Case cases[] = {
        {QVariant::fromValue(PSeverity::Warning), "warning"},
        {static_cast<int>(PSeverity::Danger), "danger"},
        {QString("ui.warn"), "warn"},
        {QString("PSeverity.success"), "success"},
        {QString("info"), "info"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PTagItem::severityNameOf(c.severity), QString(c.name)) << c.name;
}

TEST(PTagItem, ColoursFollowBrightnessUnlessGiven) {
    struct Case {
        const char* name;
        bool dark;
        QVariant background, foreground;
        QColor fill, content;
    };
    const QColor given(0x12, 0x34, 0x56);
    // An empty QVariant means the colour is not given. The last row is dark but expects both given
    // colours unchanged, one passed as a QColor and the other as text.
    const Case cases[] = {
        // "warn" shares the warning colours.
        {"warn", false, {}, {}, argb(0xFFFFFBEB), argb(0xFFF97316)},
        {"success", false, {}, {}, argb(0xFFF0FDF4), argb(0xFF22C55E)},
        {"success",
         true,
         {},
         {},
         tessera::TesseraColors::severityDarkSoftColor("success"),
         argb(0xFF43D39E)},
        {"info", true, given, QString("#ffffff"), given, QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        const tessera::PTagColors colors =
            PTagItem::colorsFor(c.name, c.dark, c.background, c.foreground);
        // The brightness is printed too, because "success" occurs in two rows.
        EXPECT_EQ(colors.fill, c.fill) << c.name << c.dark;
        EXPECT_EQ(colors.content, c.content) << c.name << c.dark;
    }
}

TEST(PTagItem, ChipAndHighlightRadii) {
    // A rounded tag without radii keeps a 4 px chip under a pill-shaped highlight.
    EXPECT_DOUBLE_EQ(PTagItem::chipRadiusFor(QVariant()), 4);
    EXPECT_DOUBLE_EQ(PTagItem::highlightRadiusFor(QVariant(), true), 999);
    EXPECT_DOUBLE_EQ(PTagItem::highlightRadiusFor(QVariant(), false), 6);
    // A given radius replaces both defaults: 8 stays 8 for the highlight even when rounded, where
    // no radius would give 999.
    EXPECT_DOUBLE_EQ(PTagItem::chipRadiusFor(8), 8);
    EXPECT_DOUBLE_EQ(PTagItem::highlightRadiusFor(8, true), 8);
}

TEST(PTag, ReactsToTapsOnlyWithAHandler) {
    // GIVEN a tag with a tap handler and one without
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    auto object = corvanta::testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Tessera
        Row {
            property int taps: 0
            PTag { objectName: "plain"; text: "new"; severity: PSeverity.Info }
            PTag {
                objectName: "tappable"; text: "go"; severity: "ui.warn"; rounded: true
                onTap: parent.taps++
            }
            PTag { objectName: "child"; severity: "success"; child: Component { Text { objectName: "childText"; text: "c" } } }
        }
    )");
    ASSERT_TRUE(object);
    auto* root = qobject_cast<QQuickItem*>(object.get());
    auto* plain = corvanta::testing::findItem(root, "plain");
    auto* tappable = corvanta::testing::findItem(root, "tappable");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(tappable, nullptr);

    // THEN only the one with a handler is tappable, and it draws a pill highlight
    EXPECT_FALSE(plain->property("tappable").toBool());
    EXPECT_TRUE(tappable->property("tappable").toBool());
    EXPECT_EQ(tappable->property("severityName").toString(), "warn");
    EXPECT_DOUBLE_EQ(tappable->property("chipRadius").toDouble(), 4);
    // The click point below is half the width, so an empty tag would make the click meaningless.
    EXPECT_GT(plain->width(), 0);

    // WHEN each tag is clicked
    QQuickWindow window;
    window.resize(400, 100);
    // This sets only the visual parent, which brings the items into the window to receive mouse
    // events; object still owns them.
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(corvanta::testing::waitForFrame(window));
    for (QQuickItem* tag : {plain, tappable}) {
        const QPointF centre = tag->mapToScene(QPointF(tag->width() / 2, tag->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // THEN only the handled tap counts
    EXPECT_EQ(root->property("taps").toInt(), 1);

    // AND a child text takes the tag's text colour
    auto* childText = corvanta::testing::findItem(root, "childText");
    ASSERT_NE(childText, nullptr);
    // This is the light colour of "success" from the table above; the dark one would be
    // 0xFF43D39E.
    EXPECT_EQ(childText->property("color").value<QColor>(), argb(0xFF22C55E));
}

}  // namespace
