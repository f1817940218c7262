/*
 * Loads Tessera panel components from inline QML strings and checks their look and behaviour
 * through a real window. Most tests follow one path: show() builds the object, hangs it in the
 * fixture's window and waits for a frame, click() sends a mouse press and release to an item's
 * centre, and the test then reads QML properties or drawn rectangles back. Items are found by
 * name, so those names tie the tests to the components. Callbacks are observed through counters
 * and logs declared in the QML string itself. The two load tests skip the window and only create
 * the objects.
 */
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "p_button_base.h"
#include "qml_test_helpers.h"
#include "qr_pattern.h"
#include "tessera_icons.h"

namespace {

using corvanta::testing::createQmlObjectFromSource;
using corvanta::testing::findItem;

// GoogleTest builds a new fixture for each test, so engine, window and shown object are not shared
// between tests. Within one test they are, and a second show() replaces the first object.
class PanelsQml : public ::testing::Test {
protected:
    // Both steps must come before the first create(): the sources name icons such as 'home', and
    // the engine needs the resource root on its import path to look for QML modules there.
    void SetUp() override {
        tessera::TesseraIcons::load();
        m_engine.addImportPath("qrc:/");
    }

    std::unique_ptr<QObject> create(const QByteArray& body) {
        return createQmlObjectFromSource(
            m_engine, "import QtQuick\nimport QtQuick.Layouts\nimport Tessera\n" + body);
    }

    // Shows the object in a window; returns its root item.
    QQuickItem* show(const QByteArray& body, QSize size = {700, 500}) {
        // The new object is created first, then the assignment destroys the one shown before.
        // Pointers from an earlier show() or findItem() dangle from here on.
        m_object = create(body);
        auto* item = qobject_cast<QQuickItem*>(m_object.get());
        // The cast gives null both when creation failed and when the root is not a visual item, so
        // callers assert on the result before using it.
        if (!item)
            return nullptr;
        // This sets the visual parent only. Ownership stays with m_object, and the item leaves the
        // window when it is destroyed.
        item->setParentItem(m_window.contentItem());
        m_window.resize(size);
        m_window.show();
        // Waiting for a frame lets layouts settle, so that positions read or clicked afterwards
        // are final. EXPECT is used because an ASSERT cannot return from a function that has a
        // result.
        EXPECT_TRUE(corvanta::testing::waitForFrame(m_window));
        return item;
    }

    void click(QQuickItem* item) {
        // A failed ASSERT leaves click() only. The calling test goes on, and its later
        // expectations then report the missing effect too.
        ASSERT_NE(item, nullptr);
        // Mouse events take window coordinates, and the content item starts at the window's
        // origin, so scene coordinates fit. The centre must lie inside the window: a 200 x 100
        // item at (10, 20) is hit at (110, 70).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Declared last so that it is destroyed first: the QML object must go before the window that
    // shows it and the engine that made it.
    std::unique_ptr<QObject> m_object;
};

// GIVEN each component in its main states WHEN it loads THEN no QML warning appears.
TEST_F(PanelsQml, EveryComponentLoadsWithoutWarnings) {
    // Each comma ends a case, while neighbouring literals without one join into a single source.
    // Several components appear twice, once filled in and once with few properties, so that
    // defaults and optional parts load as well.
    const QByteArray sources[] = {
        "PBookCard { width: 420; maxWidth: 420; title: 'Emma'; description: 'A novel';"
        " countText: '12'; tags: ['classic', 'novel'];"
        " chapters: [PArticleChapterData { title: ' '; PArticleSectionData { name: 'One';"
        " tag: ' '; wordCountText: '3/10'; accuracyText: '90%' } },"
        " PArticleChapterData { title: 'Two'; PArticleSectionData { name: 'Two';"
        " tag: 'new'; description: 'about'; wordCountText: '0/4'; accuracyText: '-' } }] }",
        "PBookCard { width: 420; title: 'No tags'; countText: '1' }",
        "PArticleCard { width: 400; title: 'Exam'; countText: '3';"
        "\n leading: Component { Rectangle { width: 20; height: 20 } }\n"
        " image: Component { Rectangle { width: 60; height: 60 } } }",
        "PBookCover { width: 120; category: 'CET-4'; languageLabel: 'English'; icon: 'book';"
        " background: Component { Rectangle { color: 'teal'; radius: 8 } } }",
        "PBookCover { width: 90; height: 100; background: Component { Rectangle {} } }",
        "PBookSelectionCard { width: 360; title: 'Book'; subtitle: 'sub'; tagLabel: 'tag';"
        " selected: true; showSelectionIndicator: true;"
        " cover: Component { Rectangle { width: 40; height: 52 } }\n"
        " badge: Component { Rectangle { width: 10; height: 10 } } }",
        "PVocabularyBookCard { width: 420; title: 'Chapter'; subtitle: '12 words';"
        " selected: true; reorderIndex: 2; dragHandleLabel: 'common.drag.to.reorder';"
        " tags: [PTag { text: 'new' }]\n"
        " menuItems: [AppPopupMenuItem { value: 'rename'; label: 'Rename' }] }",
        "PVocabularyBookCard { width: 420; title: 'Draft'; subtitle: ''; selected: false }",
        "PVocabularySectionCard { width: 600; title: 'S1'; subtitle: '10 words'; editLabel: 'Edit' "
        "}",
        "PVocabularySectionCard { width: 300; title: 'S1'; collapseActions: true }",
        "PBookDetailTodayPlan { width: 400; title: 'Today' }",
        "PBookDetailTodayPlan { width: 400; title: 'Today'; items: [PBookDetailTodayPlanItem {"
        " title: 'S1'; progressText: '3/10'; statusColor: 'green'; statusLabel: 'due';"
        " onListen: {} }] }",
        "PBottomNavigationBar { width: 400; items: [PBottomNavigationItem { icon: 'home';"
        " label: 'Home' }, PBottomNavigationItem { icon: 0xF425; label: 'More' }] }",
        "PSidebarNavigation { extended: true; showToggle: true; items: ["
        " PSidebarNavigationItemData { icon: 'home'; label: 'Home'; selected: true } ] }",
        "PSidebarNavigationItem { icon: 'home'; label: 'Home'; extended: false;"
        " tooltip: 'Home'; height: 64 }",
        "PTabMenu { width: 400; items: [PMenuNode { key: 'a'; label: 'A' },"
        " PMenuNode { key: 'b'; label: 'B' }] }",
        "PQrScanPanel { size: 200; showCountdown: true; countdownSeconds: 57; caption: 'Scan';"
        " expired: true; qrBuilder: s => null }",
        "PQrRefreshPrompt { size: 200; padding: 16; qrKey: 'invalid-qr-placeholder' }",
    };
    for (const QByteArray& source : sources) {
        SCOPED_TRACE(source.constData());
        // The object is a temporary that dies at the end of this statement, so no two sources are
        // alive together. The first failure ends the loop, and the trace above prints its source.
        ASSERT_NE(create(source), nullptr);
    }
}

TEST_F(PanelsQml, GalleryLoadsWithoutWarnings) {
    // The gallery file sits in the source tree.
    QFile file(
        corvanta::testing::sourceTreePath(QStringLiteral("tessera_kit/gallery/GalleryPanels.qml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Calls the helper directly because create() would put its own imports in front of the file's
    // text.
    auto gallery = createQmlObjectFromSource(m_engine, file.readAll());
    ASSERT_NE(gallery, nullptr);
    auto* root = qobject_cast<QQuickItem*>(gallery.get());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(findItem(root, "gallery-panels-qr"), nullptr);
}

TEST_F(PanelsQml, BottomBarReportsTheTappedCellWithoutSelectingIt) {
    // GIVEN a bar of three entries with the first selected
    QQuickItem* bar = show(
        "PBottomNavigationBar { width: 424; property var taps: []; onTap: i => taps.push(i);"
        " items: [PBottomNavigationItem { icon: 'home'; label: 'A' },"
        " PBottomNavigationItem { icon: 'book'; label: 'B' },"
        " PBottomNavigationItem { icon: 'person'; label: 'C' }] }");
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->height(), 72);

    // WHEN the third and then the second cell are tapped
    click(findItem(bar, "p-bottom-navigation-item-2"));
    // Tapping 2 before 1 makes the order visible: the recorded list would differ if taps were
    // sorted or only the last one kept.
    click(findItem(bar, "p-bottom-navigation-item-1"));

    // THEN the indices come back in order and the selection stays with the caller
    EXPECT_EQ(bar->property("taps").toList(), (QVariantList{2, 1}));
    // A bar that moved its own selection would hold 1 here, the index of the last tap.
    EXPECT_EQ(bar->property("selectedIndex").toInt(), 0);
    // Of the 424 width, 400 is left for the cells, so three equal cells are 133.33 wide each.
    EXPECT_DOUBLE_EQ(findItem(bar, "p-bottom-navigation-item-2")->width(), 400.0 / 3);
}

// The presence of a handler decides who owns the state: without one the rail changes
// internalExtended itself, with one it leaves the value alone and calls the handler.
TEST_F(PanelsQml, SidebarToggleFlipsTheRailOrAsksThePage) {
    struct Case {
        const char* handler;
        bool extendedAfter;
        int requests;
    };
    // The handler text is pasted into the QML source. The first case needs some valid member
    // there, so it declares an unused property instead of a handler.
    const Case cases[] = {
        {"property int unused: 0", true, 0},
        {"onExtendedToggleRequested: v => requests.push(v)", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // GIVEN a collapsed rail with the toggle entry
        QQuickItem* rail =
            show(QByteArray("PSidebarNavigation { property var requests: []; showToggle: true;"
                            " extendedWidth: 220; collapsedWidth: 70; ") +
                 c.handler +
                 "; items: [PSidebarNavigationItemData { icon: 'home'; label: 'Home';"
                 " tooltip: 'Home' }] }");
        ASSERT_NE(rail, nullptr);
        QQuickItem* toggle = findItem(rail, "p-sidebar-navigation-toggle");

        // WHEN the toggle is tapped
        click(findItem(toggle, "p-sidebar-navigation-item-tap"));

        // THEN the rail extends by itself, or only reports the wanted state to its page
        EXPECT_EQ(rail->property("internalExtended").toBool(), c.extendedAfter);
        EXPECT_EQ(rail->property("requests").toList().size(), c.requests);
        // The tooltip stands in for the label that a collapsed rail lacks. After the first case
        // the rail is extended and the text is empty; after the second it is still collapsed and
        // reads "Home".
        EXPECT_EQ(findItem(rail, "p-sidebar-navigation-item-0")->property("tooltipText").toString(),
                  c.extendedAfter ? "" : "Home");
    }
}

TEST_F(PanelsQml, SidebarEntryTapRunsItsRecordsCallback) {
    QQuickItem* rail = show(
        "PSidebarNavigation { extended: true; property int tapped: -1; items: ["
        " PSidebarNavigationItemData { label: 'A'; icon: 'home'; onTap: tapped = 0 },"
        " PSidebarNavigationItemData { label: 'B'; icon: 'book'; onTap: tapped = 1 }] }");
    ASSERT_NE(rail, nullptr);
    click(findItem(findItem(rail, "p-sidebar-navigation-item-1"), "p-sidebar-navigation-item-tap"));
    // The counter starts at -1, so a tap that ran nothing differs from one that ran the first
    // record's callback, which would give 0.
    EXPECT_EQ(rail->property("tapped").toInt(), 1);
}

TEST_F(PanelsQml, TabRunsItsCommandThenReportsItsIndex) {
    // GIVEN a tab with a command and one without
    QQuickItem* menu = show(
        "PTabMenu { width: 400; property var log: []; onChange: i => log.push('change ' + i);"
        " items: [PMenuNode { key: 'tab-a'; label: 'A'; onCommand: log.push('command a') },"
        " PMenuNode { key: 'tab-b'; label: 'B' }] }");
    ASSERT_NE(menu, nullptr);

    // WHEN both are tapped
    click(findItem(menu, "tab-a"));
    // The key of each PMenuNode doubles as the item name searched for here.
    click(findItem(menu, "tab-b"));

    // THEN the command runs before the change, and the command-less tab still reports
    EXPECT_EQ(menu->property("log").toStringList(),
              (QStringList{"command a", "change 0", "change 1"}));
    // Reporting index 1 does not move the active tab; as with the bottom bar, the caller has to do
    // that.
    EXPECT_EQ(menu->property("activeIndex").toInt(), 0);
}

TEST_F(PanelsQml, QrCardTapsRefreshOnlyWhenRefreshableAndNotLoading) {
    struct Case {
        bool loading, refreshable, expired;
        int refreshes;
    };
    // Rows one and three differ only in refreshable, which shows that being expired is not enough
    // for a refresh. Row two shows that loading blocks the tap although the card is refreshable.
    const Case cases[] = {
        {false, true, true, 1},
        {true, true, false, 0},
        {false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loading << c.refreshable << c.expired);
        QQuickItem* panel =
            show(QByteArray("PQrScanPanel { property int refreshes: 0; onRefresh: refreshes++;"
                            " cardKey: 'wechat-login-qr-prompt'; size: 200; showCountdown: true;"
                            " countdownSeconds: 5; qrBuilder: s => null; loading: ") +
                 (c.loading ? "true" : "false") +
                 "; refreshable: " + (c.refreshable ? "true" : "false") +
                 "; expired: " + (c.expired ? "true" : "false") + " }");
        ASSERT_NE(panel, nullptr);
        QQuickItem* countdown = findItem(panel, "p-qr-scan-panel-countdown");
        const double cardY = findItem(panel, "wechat-login-qr-prompt")->y();

        click(findItem(panel, "wechat-login-qr-prompt"));

        EXPECT_EQ(panel->property("refreshes").toInt(), c.refreshes);
        // An expired code hides the countdown but keeps its room.
        EXPECT_EQ(countdown->opacity() > 0, !c.expired);
        // Checked in all three cases, two of them expired: were the countdown's room given up with
        // its text, the card would move up. Opacity allows this, since an invisible item would
        // drop out of a Qt Quick layout.
        EXPECT_GT(cardY, 10.0);
        EXPECT_EQ(findItem(panel, "p-qr-scan-panel-expired")->isVisible(), c.expired);
    }
}

// GIVEN the software scene graph, which has no shader effects WHEN the refresh prompt shows
// THEN its grey dummy code is still drawn behind the label, not the label alone; and a scan
// panel's card still draws the code its builder gives, not an empty square.
TEST_F(PanelsQml, QrCodesAreDrawnWithoutShaderEffects) {
    QQuickItem* prompt =
        show("PQrRefreshPrompt { size: 200; padding: 20; qrKey: 'invalid-qr-placeholder' }");
    ASSERT_NE(prompt, nullptr);
    // With another graphics API the check below could pass through shader effects and prove
    // nothing. Its filter takes a pixel of grey 200 as part of the code (200 < 250, blue minus red
    // 0), but rejects white (255) and a strong blue such as red 0, blue 200.
    ASSERT_EQ(m_window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    // The dummy code is light grey on the white window; the blue label is not a module.
    EXPECT_TRUE(corvanta::testing::showsQrCode(
        corvanta::testing::grabItem(prompt),
        [](QRgb pixel) { return qGray(pixel) < 250 && qBlue(pixel) - qRed(pixel) < 40; }));

    // This show() destroys the prompt, so only panel may be used from here on. The builder ignores
    // its argument and returns the component with the id code.
    QQuickItem* panel = show(
        "PQrScanPanel { cardKey: 'qr-card'; size: 200; showCountdown: true; countdownSeconds: 9;"
        " qrBuilder: s => code\n"
        " Component { id: code; PQrCode { text: 'https://example.com/login?ticket=42';"
        " padding: 20 } } }");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(corvanta::testing::showsQrCode(
        corvanta::testing::grabItem(findItem(panel, "qr-card"))));
}

TEST_F(PanelsQml, SectionCardLabelsItsActionsFrom560) {
    struct Case {
        int width;
        bool iconOnly;
    };
    // The two widths sit on either side of the limit: 559 gives a round button with an icon only,
    // 560 a soft, labelled one that is not rounded.
    for (const Case& c : {Case{559, true}, Case{560, false}}) {
        SCOPED_TRACE(c.width);
        QQuickItem* card = show("PVocabularySectionCard { width: " + QByteArray::number(c.width) +
                                "; title: 'S'; editLabel: 'Edit' }");
        ASSERT_NE(card, nullptr);
        // The cast gives access to the button's C++ getters. It yields null for a missing item and
        // for one of another type, so one assert covers both.
        auto* start =
            qobject_cast<tessera::PButtonBase*>(findItem(card, "p-vocabulary-section-card-start"));
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->effectiveIconOnly(), c.iconOnly);
        EXPECT_EQ(start->soft(), !c.iconOnly);
        EXPECT_EQ(start->rounded(), c.iconOnly);
    }
}

// The item sets onDictation but not onListen, so a single row shows both a working button and a
// disabled one.
TEST_F(PanelsQml, TodayPlanDisablesButtonsWithoutCallbacks) {
    // GIVEN an item that can only start its dictation
    QQuickItem* plan = show(
        "PBookDetailTodayPlan { width: 400; title: 'Today'; property int dictations: 0;"
        " items: [PBookDetailTodayPlanItem { title: 'S1'; statusColor: 'green';"
        " onDictation: dictations++ }] }");
    ASSERT_NE(plan, nullptr);
    auto* listen =
        qobject_cast<tessera::PButtonBase*>(findItem(plan, "p-book-detail-today-plan-listen"));
    ASSERT_NE(listen, nullptr);

    // WHEN the dictation button is tapped
    click(findItem(plan, "p-book-detail-today-plan-dictation"));

    // THEN listen is disabled, dictation ran, and the empty progress line is gone
    EXPECT_TRUE(listen->effectiveDisabled());
    EXPECT_EQ(plan->property("dictations").toInt(), 1);
    // No progressText was given. The item still exists and is merely hidden, which is why it can
    // be looked up.
    EXPECT_FALSE(findItem(plan, "p-book-detail-today-plan-item-progress")->isVisible());
    EXPECT_FALSE(findItem(plan, "p-book-detail-today-plan-empty")->isVisible());
    EXPECT_NE(findItem(plan, "p-book-detail-today-plan-item-0"), nullptr);
}

TEST_F(PanelsQml, SelectionCardWithoutOnTapDoesNotReact) {
    // This card is judged by its tappable flag alone, without a tap. The second card below adds
    // onTap and is really clicked, as the counterpart.
    QQuickItem* inert = show("PBookSelectionCard { width: 300; title: 'A' }");
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->property("tappable").toBool());

    QQuickItem* card =
        show("PBookSelectionCard { width: 300; title: 'A'; property int taps: 0; onTap: taps++ }");
    ASSERT_NE(card, nullptr);
    click(card);
    EXPECT_EQ(card->property("taps").toInt(), 1);
}

TEST_F(PanelsQml, SectionRowTapRunsEvenWithADescription) {
    QQuickItem* card = show(
        "PArticleCard { width: 400; title: 'A'; property int taps: 0; chapters: ["
        " PArticleChapterData { PArticleSectionData { name: 'One'; description: 'about';"
        " onTap: taps++ } }] }");
    ASSERT_NE(card, nullptr);
    // The description takes up part of the row, so this checks that a tap at the centre of the tap
    // area still reaches the section's own onTap.
    click(findItem(card, "p-card-section-row-tap"));
    EXPECT_EQ(card->property("taps").toInt(), 1);
}

// GIVEN a section row with a tag, a count and an accuracy WHEN the card is wide or narrow, the
// tag short or long and the count small or large THEN each of them shows inside the row and none
// draws over another (a count wider than its column used to spill over the tag).
TEST_F(PanelsQml, SectionRowTagNeverRunsIntoItsCount) {
    struct Case {
        int width;
        QByteArray tag;
        QByteArray count;
    };
    const QByteArray longTag = "Campus life、Academic study、Exam listening、Daily talk";
    // The first row is the easy case. The others strain the row by a long tag, a long count on a
    // narrow card, and then both at once.
    const Case cases[] = {{560, "New", "3/10 words"},
                          {560, longTag, "1200/1200 words"},
                          {320, "New", "1200/1200 words"},
                          {320, longTag, "1200/1200 words"}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.tag.constData());
        const QByteArray width = QByteArray::number(c.width);
        // Setting maxWidth to the same value keeps a smaller default limit from narrowing the
        // card. The window is 40 wider than the card, so the card fits into it and into the
        // screenshot.
        QQuickItem* card = show(
            "PArticleCard { width: " + width + "; maxWidth: " + width +
                "; title: 'Exam'; chapters: [PArticleChapterData { title: 'June';"
                " PArticleSectionData { name: 'Passage one about a long morning walk'; tag: '" +
                c.tag + "'; wordCountText: '" + c.count + "'; accuracyText: '100%' } }] }",
            {c.width + 40, 300});
        ASSERT_NE(card, nullptr);
        QQuickItem* tag = findItem(card, "p-card-section-tag");
        ASSERT_NE(tag, nullptr);
        // The row is taken as the tag's direct parent, and the name, count and accuracy are
        // searched inside it. Wrapping the tag in another item would make these lookups start too
        // deep.
        QQuickItem* row = tag->parentItem();
        const QRectF rowBox = corvanta::testing::drawnSceneRect(row);
        const QRectF tagBox = corvanta::testing::drawnSceneRect(tag);
        const QRectF tagText = corvanta::testing::drawnSceneRect(findItem(tag, "p-tag-text"));
        const QRectF name = corvanta::testing::drawnSceneRect(findItem(row, "p-card-section-name"));
        const QRectF count = corvanta::testing::drawnSceneRect(findItem(row, "p-card-section-count"));
        const QRectF accuracy =
            corvanta::testing::drawnSceneRect(findItem(row, "p-card-section-accuracy"));
        for (const QRectF& box : {tagBox, name, count, accuracy}) {
            // QRectF::contains accepts shared edges but is false for a rectangle without width or
            // height, so this also catches a part squeezed to nothing. The overlap checks alone
            // would let that pass.
            EXPECT_TRUE(rowBox.contains(box)) << box.x() << "," << box.y() << " " << box.width();
        }
        EXPECT_TRUE(tagBox.contains(tagText));
        // QRectF::intersects is false for boxes that merely touch: one ending at x = 200 and
        // another starting there pass, while one pixel of overlap fails.
        EXPECT_FALSE(tagBox.intersects(count));
        EXPECT_FALSE(tagBox.intersects(name));
        EXPECT_FALSE(name.intersects(count));
        EXPECT_FALSE(count.intersects(accuracy));
        // The expectations above do not stop the test, so a picture is saved for a row that
        // overlaps too. The running index gives each case its own file, 0 to 3.
        corvanta::testing::saveScreenshot(
            m_window, QStringLiteral("kit_section_row_tag_%1.png").arg(index++), 50);
    }
}

}  // namespace
