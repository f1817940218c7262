/*
 * Opens the word book selector, the account menu and the word card over a real window and drives
 * them with mouse clicks. PickersViewTest supplies the window, the QML engine and helpers that
 * search by objectName and wait for animations. The selector and the word card answer through
 * tasks whose callbacks set flags, so tests wait on those flags before reading a result; the menu
 * page collects its reports in a property. Audio runs through fakes whose loads end when the test
 * decides. Themes and texts are process-wide, so SetUp puts them in a known state.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include "account_menu.h"
#include "app_theme_builder.h"
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "pickers_fakes.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "theme_controller.h"
#include "word_book_data_selector.h"
#include "word_card_popup.h"

namespace corvanta {
namespace {

using testing::findItem;

// page is the item the pickers are opened from. The window has no size of its own; openWindow()
// gives it one, which decides between the wide and narrow forms.
const QByteArray kPage = R"(
import QtQuick
Window {
    visible: true
    color: "#EEF0F6"
    Item {
        objectName: "page"
        anchors.fill: parent
    }
}
)";

// A window to open the pickers over; every QML warning fails the test.
class PickersViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppThemeBuilder::attach(ThemeController::instance());
        ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath("qrc:/");
        // Created before any window is loaded, so warnings from loading count too.
        warnings = std::make_unique<testing::QmlWarningCollector>(&engine);
    }

    // The window is destroyed before the warnings are read, so ones raised during its destruction
    // also fail the test. window points into object and is cleared first; the theme goes back to
    // Light because the controller outlives the test.
    void TearDown() override {
        window = nullptr;
        object.reset();
        ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
        EXPECT_TRUE(warnings->warnings().isEmpty())
            << warnings->warnings().join('\n').toStdString();
        warnings.reset();
    }

    void openWindow(int width, int height, const QByteArray& source = kPage) {
        object = testing::createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        window->resize(width, height);
        ASSERT_TRUE(testing::waitForFrame(*window));
    }

    QQuickItem* item(const QString& name) { return findItem(window->contentItem(), name); }

    // Searches again on each try, because the item may not exist yet or may still be hidden or
    // without a size. When the wait runs out, the result is whatever the last search found, null
    // if nothing.
    QQuickItem* waitForItem(const QString& name) {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] {
            found = item(name);
            return found && found->isVisible() && found->width() > 0;
        });
        return found;
    }

    // The popup measures itself, is placed a frame later, then fades and scales in: wait until
    // the item is fully opaque and stays where it is.
    bool waitUntilSettled(QQuickItem* target) {
        // A start value outside the window keeps the first pass from counting as steady: two
        // passes in a row must see the same position.
        QPointF last(-1, -1);
        return QTest::qWaitFor([&] {
            double opacity = 1;
            // Opacity and scale are multiplied up the whole parent chain, since an ancestor may be
            // what is animated. A parent at scale 0.95 gives 0.95, so the wait goes on until the
            // product is 1.
            for (QQuickItem* it = target; it; it = it->parentItem()) {
                opacity *= it->opacity() * it->scale();
            }
            const QPointF now = target->mapToScene(QPointF(0, 0));
            const bool steady = now == last;
            last = now;
            return steady && qFuzzyCompare(opacity, 1.0);
        });
    }

    void click(QQuickItem* target) {
        testing::clickCentre(window, target);
        QCoreApplication::processEvents();
    }

    // Lets opening animations end before a screenshot.
    void screenshot(const QString& fileName) { testing::saveScreenshot(*window, fileName, 400); }

    // Members are destroyed in reverse order, so the engine outlives the collector and the objects
    // made from it.
    QQmlEngine engine;
    std::unique_ptr<testing::QmlWarningCollector> warnings;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

struct Unit {
    QString id;
};

using Books = std::vector<WordBookDataBook<const Unit*, const Unit*, const Unit*>>;

class SelectorViewTest : public PickersViewTest {
protected:
    // Returns a fresh tree on each call, pointing at the same fixture members. Lesson 1 and Test 1
    // occur in both books, so only the pointers tell which was chosen.
    Books books() {
        return {{&bookA,
                 "新概念英语第一册",
                 {{&chapterA1, "Lesson 1", {{&a11, "Test 1"}, {&a12, "Test 2"}}},
                  {&chapterA2, "Lesson 2", {{&a21, "Test 1"}}}}},
                {&bookB, "Book B", {{&chapterB1, "Lesson 1", {{&b11, "Test 1"}}}}}};
    }

    // section comes before chapter here, though the selector takes them the other way round. No
    // book is preselected, so matching starts from the first one.
    void open(Books tree, std::optional<const Unit*> section = std::nullopt,
              std::optional<const Unit*> chapter = std::nullopt) {
        auto task = showWordBookDataSelector(item("page"), std::move(tree),
                                             std::optional<const Unit*>(), chapter, section);
        // Cleared before then(), which may run the callback at once if the task is already done;
        // clearing it afterwards would lose that. result stays empty when the selector is closed
        // without confirming.
        finished = false;
        task.then([this](auto selection) {
            result = selection;
            finished = true;
        });
    }

    QQuickItem* dropdownOf(const QString& rowKey) {
        // Row names contain the translated title, so the lookup follows the texts loaded at the
        // time.
        QQuickItem* row = item("word-book-data-selector-" + UiI18n::tr(rowKey));
        return row ? findItem(row, "p-dropdown-trigger") : nullptr;
    }

    void chooseOption(const QString& rowKey, int index) {
        click(dropdownOf(rowKey));
        QQuickItem* option = waitForItem("app-popup-menu-option-" + QString::number(index));
        // A click aims at the option's current place, so it must have stopped moving. The final
        // wait lets the list disappear: the next dropdown uses the same option names, and a search
        // could otherwise find the old ones.
        ASSERT_TRUE(waitUntilSettled(option));
        click(option);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !item("app-popup-menu-option-" + QString::number(index)); }));
    }

    bool confirmEnabled() {
        QQuickItem* confirm = item("word-book-data-selector-confirm");
        return confirm && !confirm->property("effectiveDisabled").toBool();
    }

    // Fixture members, so the addresses held by the tree and by result stay valid until the test
    // ends.
    Unit bookA{"A"}, bookB{"B"}, chapterA1{"A1"}, chapterA2{"A2"}, chapterB1{"B1"};
    Unit a11{"a11"}, a12{"a12"}, a21{"a21"}, b11{"b11"};
    bool finished = false;
    std::optional<WordBookDataSelection<const Unit*, const Unit*, const Unit*>> result;
};

TEST_F(SelectorViewTest, WideDialogCascadesAndConfirmsTheCallersValues) {
    // GIVEN a wide window and a preselected second section of the first chapter
    openWindow(1000, 700);
    // Only chapter and section are given; the missing book falls back to the first, where both are
    // found.
    open(books(), &a12, &chapterA1);
    ASSERT_TRUE(waitForItem("word-book-data-selector-panel"));
    EXPECT_TRUE(item("word-book-data-selector-dialog"));
    EXPECT_FALSE(item("word-book-data-selector-bottom-sheet"));
    EXPECT_TRUE(confirmEnabled());
    screenshot("word_book_selector_wide_light.png");

    // WHEN another book is picked THEN its first chapter and section are shown
    chooseOption("words.text", 1);
    QQuickItem* chapterRow = item("word-book-data-selector-" + UiI18n::tr("chapter.text"));
    ASSERT_TRUE(chapterRow);
    // Both books have a Lesson 1, so the label shows that a chapter is chosen and the pointers
    // below show which.
    EXPECT_EQ(findItem(chapterRow, "p-dropdown-label")->property("text").toString(), "Lesson 1");

    // WHEN confirmed THEN the caller gets its own objects back
    click(item("word-book-data-selector-confirm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->book, &bookB);
    EXPECT_EQ(result->chapter, &chapterB1);
    EXPECT_EQ(result->section, &b11);
}

// GIVEN the English interface, whose row titles are longer than the Chinese ones WHEN the wide
// dialog opens THEN every title shows whole and the three boxes still start at one x
TEST_F(SelectorViewTest, EnglishRowTitlesShowWholeBesideAlignedBoxes) {
    const AppLocale english{QStringLiteral("en"), QString(), QString()};
    // The texts are loaded before the locale is switched, and both before the window opens, so its
    // titles and the names built from them are English from the start.
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    LocaleController::instance()->setLocale(english);
    openWindow(1000, 700);
    open(books());
    ASSERT_TRUE(waitForItem("word-book-data-selector-panel"));
    QList<qreal> boxes;
    for (const char* key : {"words.text", "chapter.text", "section.actions"}) {
        const QString title = UiI18n::tr(key);
        QQuickItem* text = item("word-book-data-selector-title-" + title);
        ASSERT_TRUE(text) << key;
        EXPECT_FALSE(text->property("truncated").toBool())
            << title.toStdString() << " " << text->width() << " of " << text->implicitWidth();
        QQuickItem* box = item("word-book-data-selector-" + title);
        ASSERT_TRUE(box) << key;
        // Taken in scene coordinates, because x() is relative to the box's own parent and says
        // nothing about alignment between rows.
        boxes << box->mapToScene(QPointF(0, 0)).x();
    }
    EXPECT_EQ(boxes.at(0), boxes.at(1));
    EXPECT_EQ(boxes.at(0), boxes.at(2));
    screenshot("word_book_selector_wide_english.png");
}

TEST_F(SelectorViewTest, ChapterWithoutSectionsDisablesConfirmUntilOneIsChosen) {
    openWindow(1000, 700);
    Books tree = books();
    // Empties Lesson 2 in this copy only. The first chapter keeps its sections, so confirm starts
    // out enabled.
    tree[0].chapters[1].sections.clear();
    open(std::move(tree));
    ASSERT_TRUE(waitForItem("word-book-data-selector-panel"));
    EXPECT_TRUE(confirmEnabled());

    // WHEN the chapter without sections is picked THEN the section row shows its placeholder
    chooseOption("chapter.text", 1);
    QQuickItem* sectionRow = item("word-book-data-selector-" + UiI18n::tr("section.actions"));
    ASSERT_TRUE(sectionRow);
    EXPECT_TRUE(findItem(sectionRow, "word-book-data-selector-placeholder")->isVisible());
    EXPECT_FALSE(confirmEnabled());
    // A press on the disabled confirm closes nothing.
    click(item("word-book-data-selector-confirm"));
    // Gives an unwanted close time to happen, so that the panel still being there means something.
    QTest::qWait(50);
    EXPECT_TRUE(item("word-book-data-selector-panel"));

    // WHEN a chapter with sections is picked again THEN confirm comes back
    chooseOption("chapter.text", 0);
    EXPECT_TRUE(confirmEnabled());
    click(item("word-book-data-selector-close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    // Closing completes the task with an empty result, although a full choice was on screen.
    EXPECT_FALSE(result);
}

TEST_F(SelectorViewTest, NarrowWindowGetsTheBottomSheetAndEmptyBooksCannotConfirm) {
    // GIVEN a window exactly 768 wide and no books, in the dark theme
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    // 768 is the widest window that still gets the bottom sheet; 769 would give the dialog.
    openWindow(768, 700);
    open({});
    ASSERT_TRUE(waitForItem("word-book-data-selector-bottom-sheet"));
    EXPECT_FALSE(item("word-book-data-selector-panel"));
    EXPECT_TRUE(item("word-book-data-selector-drag-handle")->isVisible());
    // THEN all three rows show their placeholder and confirm is disabled
    for (const char* key : {"words.text", "chapter.text", "section.actions"}) {
        QQuickItem* row = item("word-book-data-selector-" + UiI18n::tr(key));
        ASSERT_TRUE(row) << key;
        EXPECT_TRUE(findItem(row, "word-book-data-selector-placeholder")->isVisible()) << key;
    }
    EXPECT_FALSE(confirmEnabled());
    screenshot("word_book_selector_narrow_dark.png");

    click(item("word-book-data-selector-cancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_FALSE(result);
}

TEST_F(SelectorViewTest, WideDarkAndNarrowLightScreenshots) {
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    openWindow(1000, 700);
    open(books());
    ASSERT_TRUE(waitForItem("word-book-data-selector-panel"));
    screenshot("word_book_selector_wide_dark.png");
    click(item("word-book-data-selector-close"));
    // The first selector has to be over before the second opens, as both report through finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));

    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    window->resize(420, 760);
    open(books());
    ASSERT_TRUE(waitForItem("word-book-data-selector-bottom-sheet"));
    screenshot("word_book_selector_narrow_light.png");
    click(item("word-book-data-selector-close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
}

// chosen gathers each reported value, so a test can see the number of reports as well as the
// value. concat() builds a new list and assigns it, which is what makes the property change.
const QByteArray kAccountMenuPage = R"(
import QtQuick
import Corvanta.Shell
Window {
    visible: true
    color: "#EEF0F6"
    property var chosen: []
    AccountMenuPopup {
        objectName: "account-menu"
        x: 40
        y: 40
        width: 180
        height: 44
        child: Rectangle {
            radius: 22
            color: "#6366F1"
            Text {
                anchors.centerIn: parent
                color: "white"
                text: AccountMenuRules.displayName("mary.jane_doe@example.com")
            }
        }
        onSelected: value => chosen = chosen.concat([value])
    }
}
)";

struct EntryCase {
    const char* objectName;
    AccountMenuAction action;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.objectName;
}

class AccountMenuViewTest : public PickersViewTest,
                            public ::testing::WithParamInterface<EntryCase> {};

TEST_P(AccountMenuViewTest, EachEntryReportsItsAction) {
    // GIVEN the open menu
    openWindow(900, 640, kAccountMenuPage);
    click(item("account-menu"));
    QQuickItem* entry = waitForItem(GetParam().objectName);
    ASSERT_TRUE(entry);
    // The open menu is the same for each entry, so one parameter is enough for the picture.
    if (GetParam().action == AccountMenuAction::Profile) {
        screenshot("account_menu_light.png");
    }

    // WHEN the entry is tapped THEN its action, and only it, is reported
    click(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !object->property("chosen").toList().isEmpty(); }));
    const QVariantList chosen = object->property("chosen").toList();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().toInt(), static_cast<int>(GetParam().action));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item(GetParam().objectName); }));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AccountMenuViewTest,
    ::testing::Values(EntryCase{"account-menu-profile", AccountMenuAction::Profile},
                      EntryCase{"account-menu-settings", AccountMenuAction::Settings},
                      EntryCase{"account-menu-color-config", AccountMenuAction::ColorConfig},
                      EntryCase{"account-menu-client-download", AccountMenuAction::ClientDownload},
                      EntryCase{"account-menu-help", AccountMenuAction::Help},
                      EntryCase{"account-menu-logout", AccountMenuAction::Logout}));

TEST_F(PickersViewTest, AccountMenuDismissedOutsideReportsNothing) {
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    openWindow(900, 640, kAccountMenuPage);
    click(item("account-menu"));
    ASSERT_TRUE(waitForItem("account-menu-logout"));
    screenshot("account_menu_dark.png");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(800, 600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("account-menu-logout"); }));
    // A late report could still arrive after the menu is gone, hence the extra wait.
    QTest::qWait(50);
    EXPECT_TRUE(object->property("chosen").toList().isEmpty());
}

class WordCardViewTest : public PickersViewTest {
protected:
    void SetUp() override {
        PickersViewTest::SetUp();
        player = std::make_shared<testing::FakeWordAudioPlayer>();
        service = std::make_shared<testing::FakeWordAudioService>();
        // Each player the card asks for is the one the test holds, so the test can finish its
        // loads and count its calls. Both hooks have to be in place before a card opens.
        setWordAudioPlayerFactory([this] { return player; });
        setWordAudioService(service);
    }
    void TearDown() override {
        // The factory captures this, so it has to be removed before the fixture goes away.
        setWordAudioPlayerFactory(nullptr);
        setWordAudioService(nullptr);
        PickersViewTest::TearDown();
    }

    void open(WordCardData card) {
        // Cleared before the call, because a card without a word completes inside it.
        closed = false;
        showWordCardPopup(item("page"), std::move(card)).then([this] { closed = true; });
    }

    WordCardData card() {
        WordCardData card;
        card.word = "serendipity";
        card.translation = "n. 意外发现珍奇事物的本领；机缘巧合";
        card.audioSrc = "https://audio.example/serendipity.mp3";
        return card;
    }

    std::shared_ptr<testing::FakeWordAudioPlayer> player;
    std::shared_ptr<testing::FakeWordAudioService> service;
    bool closed = false;
};

TEST_F(WordCardViewTest, PlayButtonPausesWhilePlayingAndShowsALoadFailure) {
    // GIVEN the card on a wide window
    openWindow(1100, 720);
    open(card());
    QQuickItem* play = waitForItem("word-card-play");
    ASSERT_TRUE(play);
    EXPECT_TRUE(item("word-card-image-fallback")->isVisible());
    screenshot("word_card_wide_light.png");

    // WHEN play is pressed and the load fails THEN the failure shows on the card
    click(play);
    // The fake's load is still waiting for settle, so the button is locked until the test ends the
    // load.
    EXPECT_TRUE(play->property("effectiveDisabled").toBool());
    // Makes load() throw WordAudioError. The click has to come first, since settle reaches only a
    // load that is already waiting.
    player->finishLoad(false);
    QQuickItem* error = item("word-card-audio-error");
    ASSERT_TRUE(error);
    EXPECT_TRUE(QTest::qWaitFor([&] { return error->isVisible(); }));

    // WHEN pressed again and the load succeeds THEN it plays and the button stays usable
    click(play);
    player->finishLoad(true);
    // One play for two presses: the failed load never reached play().
    EXPECT_EQ(player->plays, 1);
    EXPECT_FALSE(error->isVisible());
    EXPECT_FALSE(play->property("effectiveDisabled").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("audio-playback-playing-icon")->isVisible(); }));

    // WHEN pressed while playing THEN it pauses
    click(play);
    EXPECT_EQ(player->pauses, 1);
    // Two sources for three presses: the failed load and the good one. Pausing asks for no new
    // load.
    EXPECT_EQ(service->sources.size(), 2);

    // WHEN closed THEN the sound stops and the call completes
    click(item("word-card-close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));
    EXPECT_GE(player->stops, 1);
}

TEST_F(WordCardViewTest, CompactDarkCardAndACardWithoutAWord) {
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    openWindow(559, 760);
    WordCardData noAudio = card();
    // No source locks the play button, and a translation of one space counts as empty, so the
    // placeholder text is shown.
    noAudio.audioSrc.clear();
    noAudio.translation = " ";
    open(noAudio);
    QQuickItem* play = waitForItem("word-card-play");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->property("effectiveDisabled").toBool());
    EXPECT_EQ(item("word-card-translation")->property("text").toString(),
              UiI18n::tr("word.translation.empty"));
    screenshot("word_card_narrow_dark.png");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));

    // A card without a word opens nothing and completes at once.
    WordCardData blank;
    blank.word = "  ";
    open(blank);
    // Read without waiting, so the call must have completed before open() returned.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(item("word-card-popup"));
}

TEST_F(WordCardViewTest, WideDarkAndNarrowLightScreenshots) {
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    openWindow(1100, 720);
    open(card());
    ASSERT_TRUE(waitForItem("word-card-play"));
    screenshot("word_card_wide_dark.png");
    click(item("word-card-close"));
    // closed is shared by both cards, so the first must be over before open() clears the flag for
    // the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));

    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    window->resize(420, 760);
    open(card());
    ASSERT_TRUE(waitForItem("word-card-play"));
    screenshot("word_card_narrow_light.png");
    click(item("word-card-close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

}  // namespace
}  // namespace corvanta
