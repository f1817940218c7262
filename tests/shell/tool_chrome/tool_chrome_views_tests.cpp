/*
 * Drives the tool page bar and the empty states in real windows with mouse and key events, and
 * checks what they show and report. The QML sources count signals in properties of the root
 * window, and the tests read those back through object. Both fixtures load their source in SetUp,
 * after the base class has installed its fakes. Some tests build a further bar and hang it into
 * the loaded window, where it shares names with the bar already there. Property writes and resizes
 * are followed by settle() before the result is read.
 */
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "app_info_message.h"
#include "chrome_test_support.h"
#include "p_toast_controller.h"
#include "theme_controller.h"

namespace corvanta {
namespace {

// A page bar with every control, and counters for what it reports.
const QByteArray kBarWindow = R"(
import QtQuick
import Tessera
import Corvanta.Shell
Window {
    id: window
    width: 1000
    height: 200
    visible: true
    color: AppDesignTheme.canvas
    property int backs: 0
    property int refreshes: 0
    property int closes: 0
    property var events: []
    property bool refreshing: false
    property bool handleBack: true
    property alias bar: bar
    PTextController { id: query }
    ToolPageAppBar {
        id: bar
        objectName: "bar"
        width: window.width
        title: "learning.statistics"
        showRefresh: true
        refreshing: window.refreshing
        showClose: true
        showBottomBorder: true
        search: ToolPageSearchConfig {
            controller: query
            hintText: "common.query"
            fieldKey: "bar-search-field"
            onChanged: text => window.events = window.events.concat(["changed:" + text])
            onSubmitted: text => window.events = window.events.concat(["submitted:" + text])
            onClear: window.events = window.events.concat(["clear"])
        }
        actions: [
            AppTopIconButton { objectName: "bar-extra-action"; glyph: "tune" }
        ]
        onBack: window.backs += 1
        onRefresh: window.refreshes += 1
        onClose: window.closes += 1
    }
}
)";

class ToolPageAppBarViewTest : public testing::ChromeViewTest {
protected:
    // The base runs first because it adds the import path and installs the fake timers and
    // navigator that the bar may need as soon as it is created.
    void SetUp() override {
        ChromeViewTest::SetUp();
        load(kBarWindow);
    }
    // Entries stand in the order they were reported, as "changed:" or "submitted:" followed by the
    // text, or a bare "clear".
    QStringList events() const { return object->property("events").toStringList(); }
};

TEST_F(ToolPageAppBarViewTest, wideBarShowsTheFieldBeforeTheActionsAndReportsItsButtons) {
    // GIVEN a 1000-wide window THEN the 250-wide field comes before the actions and refresh
    QQuickItem* field = item("bar-search-field");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_DOUBLE_EQ(field->width(), 250);
    EXPECT_FALSE(item("tool-page-app-bar-search-button")->isVisible());
    QQuickItem* extra = item("bar-extra-action");
    QQuickItem* refresh = item("tool-page-app-bar-refresh-button");
    // The items may have different parents, so their own x values cannot be compared; mapToScene
    // brings both left edges into window coordinates.
    EXPECT_LT(field->mapToScene({0, 0}).x(), extra->mapToScene({0, 0}).x());
    EXPECT_LT(extra->mapToScene({0, 0}).x(), refresh->mapToScene({0, 0}).x());
    EXPECT_TRUE(item("tool-page-title-learning.statistics")->isVisible());

    // WHEN back, refresh and close are pressed THEN each reports once
    click("tool-page-app-bar-back-button");
    click("tool-page-app-bar-refresh-button");
    click("tool-page-app-bar-close-button");
    EXPECT_EQ(object->property("backs").toInt(), 1);
    EXPECT_EQ(object->property("refreshes").toInt(), 1);
    EXPECT_EQ(object->property("closes").toInt(), 1);
    saveScreenshot("d1_tool_page_app_bar_wide_light");
}

TEST_F(ToolPageAppBarViewTest, refreshingShowsTheSpinnerAndIgnoresPresses) {
    object->setProperty("refreshing", true);
    settle();
    EXPECT_TRUE(item("tool-page-app-bar-refresh-spinner"));
    // click() itself asserts that the button is visible. The button therefore stays in place while
    // refreshing, and the press is swallowed rather than prevented by hiding it.
    click("tool-page-app-bar-refresh-button");
    EXPECT_EQ(object->property("refreshes").toInt(), 0);
}

TEST_F(ToolPageAppBarViewTest, fieldSubmitsAndClearsThroughTheConfig) {
    QQuickItem* input = item("p-search-field-input");
    ASSERT_TRUE(input);
    // Key events go to the window and reach the item with focus, so without this the typed letters
    // would not arrive in the field.
    input->forceActiveFocus();
    typeText("cat");
    QTest::keyClick(window, Qt::Key_Return);
    click("p-search-field-clear");
    const QStringList seen = events();
    ASSERT_FALSE(seen.isEmpty());
    // Only the first and last entries are fixed by position. The entries between are looked up by
    // content, so the test leaves open what else is reported, such as an empty change before the
    // clear.
    EXPECT_EQ(seen.first(), QStringLiteral("changed:c"));
    EXPECT_TRUE(seen.contains(QStringLiteral("changed:cat")));
    EXPECT_TRUE(seen.contains(QStringLiteral("submitted:cat")));
    EXPECT_EQ(seen.last(), QStringLiteral("clear"));
}

TEST_F(ToolPageAppBarViewTest, phoneWidthFoldsTheActionsIntoASearchRow) {
    // GIVEN a 599-wide window THEN only the search button is left of the actions
    resize(599, 200);
    EXPECT_TRUE(item("tool-page-app-bar-search-button")->isVisible());
    EXPECT_FALSE(item("bar-extra-action")->isVisible());
    EXPECT_FALSE(item("tool-page-app-bar-refresh-button")->isVisible());
    EXPECT_FALSE(item("bar-search-field")->isVisible());
    saveScreenshot("d1_tool_page_app_bar_narrow_light");

    // WHEN the search button opens the row and a word is typed
    click("tool-page-app-bar-search-button");
    settle();
    EXPECT_FALSE(item("tool-page-app-bar-back-button")->isVisible());
    QQuickItem* collapse = item("tool-page-app-bar-collapse-search-button");
    ASSERT_TRUE(collapse);
    // The test sets no focus here, so the letters reach the row only if it takes the focus as it
    // opens.
    typeText("dog");
    QQuickItem* row = item("tool-page-app-bar-search-row");
    // The row fades in over real time, which settle() does not wait out. Waiting for full opacity
    // keeps the following steps off a half-shown row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->opacity() == 1; }));
    // The theme is shared by all tests in the process; the base TearDown sets it back to light.
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    saveScreenshot("d1_tool_page_app_bar_search_row_dark");

    // THEN the collapse button clears it, reporting changed("") before clear
    object->setProperty("events", QStringList());
    // The list was emptied just above, so the changes from typing "dog" are gone and the exact
    // comparison below sees the collapse alone.
    click("tool-page-app-bar-collapse-search-button");
    EXPECT_EQ(events(), (QStringList{"changed:", "clear"}));
    settle();
    EXPECT_TRUE(item("tool-page-app-bar-search-button")->isVisible());
}

TEST_F(ToolPageAppBarViewTest, backWithoutHandlerPopsThroughTheNavigator) {
    // GIVEN a bar without onBack and one with back disabled
    auto plain = testing::createQmlObjectFromSource(engine, R"(
import QtQuick
import Corvanta.Shell
Item {
    width: 800; height: 60
    ToolPageAppBar { objectName: "plain"; width: 800; title: "x" }
    ToolPageAppBar { objectName: "disabled"; y: 60; width: 800; title: "y"; backEnabled: false; backButtonKey: "disabled-back" }
    ToolPageAppBar { objectName: "none"; y: 120; width: 800; title: "z"; showBack: false; backButtonKey: "no-back" }
}
)");
    ASSERT_TRUE(plain);
    auto* root = qobject_cast<QQuickItem*>(plain.get());
    // This sets the visual parent only; plain still owns the bars and deletes them when the test
    // ends, before TearDown destroys the window. Being added last, they lie above the window's own
    // bar and get the clicks.
    root->setParentItem(window->contentItem());
    settle();
    // The search starts at root, not at the window as item() does, because the window's own bar
    // has a back button of the same name. That one has an onBack handler and would raise backs
    // instead of popping.
    QQuickItem* back = testing::findItem(root, "tool-page-app-bar-back-button");
    ASSERT_TRUE(back);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    EXPECT_EQ(navigator.pops, 1);

    QQuickItem* disabled = testing::findItem(root, "disabled-back");
    ASSERT_TRUE(disabled);
    EXPECT_TRUE(disabled->property("effectiveDisabled").toBool());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(disabled));
    // The count is still 1 from the first bar, so the press on the disabled button added nothing.
    EXPECT_EQ(navigator.pops, 1);
    // With showBack off the button still exists and can be found by its key; it is only invisible.
    EXPECT_FALSE(testing::findItem(root, "no-back")->isVisible());
}

TEST_F(ToolPageAppBarViewTest, longMiddleEllipsisTitleKeepsBothEnds) {
    auto bar = testing::createQmlObjectFromSource(engine, R"(
import QtQuick
import Corvanta.Shell
ToolPageAppBar {
    width: 320
    middleEllipsisTitle: true
    padCenteredTitleOnNarrow: true
    title: "Chapter one of a very long word book title that cannot fit - END"
}
)");
    ASSERT_TRUE(bar);
    auto* root = qobject_cast<QQuickItem*>(bar.get());
    root->setParentItem(window->contentItem());
    resize(320, 200);
    QQuickItem* label = testing::findItem(root, "tool-page-middle-ellipsis-label");
    ASSERT_TRUE(label);
    // The label's text is already the shortened title, not the full one cut off while painting, so
    // the ellipsis can be looked for in the string.
    const QString shown = label->property("text").toString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // How many characters survive depends on the font's measured widths. The test therefore checks
    // a few characters at both ends and not one exact string.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Chap")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("END")));
}

const QByteArray kEmptyStates = R"(
import QtQuick
import Corvanta.Shell
Window {
    id: window
    width: 900
    height: 400
    visible: true
    color: AppDesignTheme.canvas
    property int backs: 0
    property int retries: 0
    property string error: "first failure"
    Row {
        anchors.fill: parent
        ToolIconEmptyState {
            width: 450; height: 400
            icon: "inbox"
            message: "common.no.data.temporarilyTryLater"
            emptyStateKey: "tool-empty"
            backButtonKey: "tool-empty-back"
            onBack: window.backs += 1
        }
        AppErrorEmptyState {
            objectName: "error-state"
            width: 450; height: 400
            error: window.error
            onRetry: window.retries += 1
        }
    }
}
)";

class EmptyStatesViewTest : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        // The message controller is shared and may hold entries from earlier tests, which would
        // upset the counts. They have to go before load(), because the window starts with an error
        // set and its message is one of those counted.
        for (const auto& message : AppInfoMessage::controller()->messages()) {
            AppInfoMessage::controller()->remove(message.id());
        }
        ChromeViewTest::SetUp();
        load(kEmptyStates);
    }
};

TEST_F(EmptyStatesViewTest, backAndRetryReportAndEachNewErrorIsShownOnce) {
    click("tool-empty-back");
    EXPECT_EQ(object->property("backs").toInt(), 1);
    click("p-empty-state-retry");
    EXPECT_EQ(object->property("retries").toInt(), 1);
    // The report is shown from the event loop, not at once when the error is set. The one message
    // counted next comes from the initial "first failure"; the press on retry has added none.
    settle();
    EXPECT_EQ(AppInfoMessage::controller()->messages().size(), 1);

    // Writing an equal value to a QML property emits no change signal, so the bound error is not
    // set again and the count stays at 1.
    object->setProperty("error", "first failure");
    settle();
    EXPECT_EQ(AppInfoMessage::controller()->messages().size(), 1);
    object->setProperty("error", "second failure");
    settle();
    // The new message joins the first one, which is still listed, hence 2.
    EXPECT_EQ(AppInfoMessage::controller()->messages().size(), 2);
    saveScreenshot("d1_empty_states_light");
}

}  // namespace
}  // namespace corvanta
