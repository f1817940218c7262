/*
 * Exercises the chapter menu at two levels: the tile list and header label computed by the state
 * object, and the QML view driven by a mouse click in a shown window. The state tests pass items
 * in as variant maps and read the tiles back the same way. The view test closes the loop in its
 * own QML, where the toggle handler writes the expanded keys the menu is bound to. Both initialise
 * the translations first.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "pages/dictation/navigator/chapter_menu/dictation_chapter_menu_state.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// A null child or builder leaves its key out of the map, so the entry lacks the key instead of
// holding a null pointer.
QVariantMap item(const QString& key, QObject* child = nullptr, QObject* builder = nullptr) {
    QVariantMap map{{QStringLiteral("key"), key},
                    {QStringLiteral("title"), QStringLiteral("Unit ") + key},
                    {QStringLiteral("wordCount"), 12},
                    {QStringLiteral("accuracy"), 66.666}};
    if (child) {
        map.insert(QStringLiteral("child"), QVariant::fromValue(child));
    }
    if (builder) {
        map.insert(QStringLiteral("builder"), QVariant::fromValue(builder));
    }
    return map;
}

class ChapterMenuState : public ::testing::Test {
protected:
    void SetUp() override { test::awaitOutcome(UiI18n::initialize()); }
};

// GIVEN three chapters, the second hidden-headed and expanded WHEN the tiles are built THEN the
// divider sits above every later tile whose header shows, and only expanded tiles carry content.
TEST_F(ChapterMenuState, DividersFollowShownHeadersAndContentOnlyWhenExpanded) {
    // Declared before the state so that they outlive it; the item maps carry only raw pointers to
    // these stack objects.
    QObject child;
    QObject builder;
    DictationChapterMenuState state;
    // Only b has both a child and a builder, which lets the content check below tell which of the
    // two takes precedence.
    state.setItems({item("a", &child), item("b", &child, &builder), item("c", &child)});
    // Key c is hidden and expanded at once, showing that a tile without a header still carries its
    // content.
    state.setHiddenHeaderKeys({QStringLiteral("c")});
    state.setExpandedKeys({QStringLiteral("b"), QStringLiteral("c")});

    const QVariantList tiles = state.tiles();
    ASSERT_EQ(tiles.size(), 3);
    const QVariantMap a = tiles[0].toMap();
    const QVariantMap b = tiles[1].toMap();
    const QVariantMap c = tiles[2].toMap();
    // The first tile has no divider although its header shows, as there is no tile above it.
    EXPECT_FALSE(a.value("dividerAbove").toBool());
    EXPECT_TRUE(b.value("dividerAbove").toBool());
    EXPECT_FALSE(c.value("dividerAbove").toBool()) << "a hidden header has no divider";
    EXPECT_FALSE(c.value("headerShown").toBool());
    EXPECT_FALSE(a.value("expanded").toBool());
    // Item a does have a child, so the missing content comes from its being collapsed.
    EXPECT_FALSE(a.value("content").isValid()) << "a collapsed tile shows nothing";
    EXPECT_EQ(b.value("content").value<QObject*>(), &builder) << "the builder wins";
    EXPECT_EQ(c.value("content").value<QObject*>(), &child);
}

// GIVEN a title, a count and a long accuracy THEN the header label shows the accuracy with two
// decimals.
TEST_F(ChapterMenuState, HeaderShowsAccuracyWithTwoDecimals) {
    // 66.666 must be rounded to 66.67, not cut to 66.66. The checks look for fragments, which
    // leaves the wording around them free.
    const QString label = DictationChapterMenuState::headerLabel(QStringLiteral("Unit 1"), 12,
                                                                 66.666);
    EXPECT_TRUE(label.contains(QStringLiteral("Unit 1"))) << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("12"))) << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("66.67"))) << label.toStdString();
}

// GIVEN the menu in a window with a builder for chapter content WHEN a header is pressed THEN
// the toggle names the item, and once expanded the built content gets the item; no QML warning.
TEST(ChapterMenuView, TogglesAndBuildsContent) {
    test::awaitOutcome(UiI18n::initialize());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The handler assigns a new array to expanded because changing a var array in place emits no
    // change signal, and the expandedKeys binding would not update.
    const QByteArray source = R"(
import QtQuick
import Corvanta.DictationChapterMenu
Rectangle {
    width: 480; height: 320; color: "white"
    property string toggled: ""
    property var expanded: []
    Component {
        id: content
        Rectangle {
            objectName: "built-content"
            property var menuItem: null
            width: 100; height: 40; color: "#dde"
        }
    }
    DictationChapterMenu {
        objectName: "menu"
        width: parent.width
        expandedKeys: parent.expanded
        items: [
            { key: "book-0", title: "Unit 1", wordCount: 10, accuracy: 50, builder: content },
            { key: "book-1", title: "Unit 2", wordCount: 4, accuracy: 100 }
        ]
        onToggle: key => { parent.toggled = key; parent.expanded = [key] }
    }
}
)";
    std::unique_ptr<QObject> object = testing::createQmlObjectFromSource(engine, source);
    auto* root = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(root, nullptr);
    QQuickWindow window;
    window.resize(480, 320);
    // This sets the visual parent only; the unique_ptr still owns the root. Locals are destroyed
    // in reverse order, so the window goes first, then the root, then the engine.
    root->setParentItem(window.contentItem());
    window.show();
    // The click below aims at the header's centre, so the scene needs to be laid out and drawn
    // first.
    ASSERT_TRUE(testing::waitForFrame(window));

    QQuickItem* header = testing::findItem(root, QStringLiteral("dictation-chapter-header-book-0"));
    ASSERT_NE(header, nullptr);
    testing::clickCentre(&window, header);
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->property("toggled").toString() == "book-0"; }));
    QQuickItem* built = nullptr;
    // Polls until the content exists, and keeps the pointer found for the check that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        built = testing::findItem(root, QStringLiteral("built-content"));
        return built != nullptr;
    }));
    EXPECT_EQ(built->property("menuItem").toMap().value("key").toString(), "book-0");
    // The content holder of a collapsed chapter can still be found by name; it is its item
    // property that stays null.
    QQuickItem* other = testing::findItem(root, QStringLiteral("dictation-chapter-content-book-1"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->property("item").value<QObject*>(), nullptr) << "a collapsed chapter builds nothing";
    testing::saveScreenshot(window, QStringLiteral("navigator_chapter_menu.png"), 50);
}

}  // namespace
}  // namespace corvanta
