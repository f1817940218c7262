// The vocabulary tab's views in QML over a controller on a store in memory: each loads without a
// warning, wide and narrow, and shows the chapters and sections the store holds.
#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "chinese_texts.h"
#include "eventually.h"
#include "qml_module_import.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

// Opens the vocabulary page's QML views over a controller fed from a fixed JSON store, then checks
// which items and texts appear and that no QML warning was raised. The fixture loads the Chinese
// texts, starts the controller and waits until its chapters are ready; a test then hands a QML
// snippet to the fixture's opener, which publishes the controller under the name the snippets bind
// to. Layouts that depend on width are reopened in a loop, closing the window between passes. The
// last test stands apart from the fixture, with its own engine and a window that records what
// three checkbox rows ask of their owner.
CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Corpus)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningPlan)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabulary)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyPage)

namespace corvanta {
namespace {

// Callers write just the element under test; the page's module name is supplied here, so the
// snippets carry no import of their own.
QByteArray windowFor(const char* body) {
    return testing::overlayWindowSource("Corvanta.PersonalVocabularyPage", body);
}

class PersonalVocabularyViews : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body but still run TearDown, so closing the
    // view has to work even when no window was opened.
    void SetUp() override {
        // The texts come first because later checks compare against Chinese wording, such as the
        // counts line under a chapter's name.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Each chapter covers an edge case. Travel has two sections, one of them empty; the second
        // has markup in its name and neither tags nor sections; the third is named like a text key
        // and has six tags, enough to wrap. Tests rely on this order and on the spelling: index 2
        // is the key-like name, and the second chapter has no letter "e" in its stored values,
        // which the search test depends on.
        Json stored = Json::parse(R"([
            {"chapter_name":"Travel","tags":["trip"],"chapter_data":[
                {"name":"Airport","words_data":[{"word":"gate"},{"word":"<b>visa</b>"}]},
                {"name":"Hotel","words_data":[]}]},
            {"chapter_name":"<i>Food</i>","chapter_data":[]},
            {"chapter_name":"common.delete","chapter_words_number":1,
             "tags":["kitchen tools","everyday words","second term","revision week",
                     "spoken english","holiday reading"],"chapter_data":[
                {"name":"Words","words_data":[{"word":"one"}]}]}])");
        PersonalVocabularyEnvironment environment;
        environment.repository = std::make_shared<InMemoryPersonalCorpusRepository>(stored);
        // The lambda captures nothing, so its coroutine has no captured state that could vanish
        // while it is suspended.
        environment.readWrongWordPayloads = []() -> QCoro::Task<std::optional<Json>> {
            co_return std::nullopt;
        };
        LoginUser user;
        user.email = QStringLiteral("learner@example.com");
        // The environment is moved in and must not be used after this line.
        controller = std::make_unique<PersonalVocabularyController>(std::move(environment), user);
        controller->init();
        // Loading finishes asynchronously. Waiting for all three conditions lets a test read the
        // first chapter straight away, without a wait of its own.
        ASSERT_EVENTUALLY(controller->isLoaded() && controller->displayChaptersReady() &&
                              controller->selectedChapterIndex() == 0,
                          5000);
    }
    // Closes the window while the engine and controller still exist, including after an assertion
    // has left a test early. Tests that close the view themselves reach this as a second close.
    void TearDown() override { view.close(); }

    // The context property is set before the source loads, because the snippets' bindings to
    // `given` are evaluated during loading. The context gets a plain pointer and ownership stays
    // with the fixture. A fatal assertion in here returns from this helper alone, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open(const char* body, int width, const char* shownItem) {
        engine.rootContext()->setContextProperty(QStringLiteral("given"), controller.get());
        ASSERT_TRUE(view.open(engine, windowFor(body), width, shownItem));
    }

    // Declaration order matters: members are destroyed in reverse, so the view goes first, then
    // the engine, and last the controller that the engine's root context points to.
    std::unique_ptr<PersonalVocabularyController> controller;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(PersonalVocabularyViews, theHeaderAndTheChapterListShowTheChapters) {
    for (bool masterPane : {true, false}) {
        SCOPED_TRACE(masterPane);
        // Made before the view opens so that warnings raised while loading count, and made anew in
        // each pass so that one layout's warnings are not charged to the other.
        testing::QmlWarningCollector warnings(&engine);
        // The array is kept in a named variable because the opener receives a bare pointer into
        // it.
        const QByteArray body =
            QByteArray(
                "Column { width: 420; PersonalVocabularyHero { width: 420; controller: given } "
                "PersonalVocabularyChapterList { width: 420; controller: given; masterPane: ") +
            (masterPane ? "true" : "false") + " } }";
        ASSERT_NO_FATAL_FAILURE(
            open(body.constData(), masterPane ? 1200 : 600, "personal-vocabulary-hero"));
        EXPECT_TRUE(view.shown(QStringLiteral("personal-vocabulary-pending-wrong-words")));
        const QStringList texts = testing::visibleTexts(*view.window());
        EXPECT_TRUE(texts.contains(QStringLiteral("Travel"))) << texts.join(u'|').toStdString();
        // Names are data: markup shows as typed.
        EXPECT_TRUE(texts.contains(QStringLiteral("<i>Food</i>")))
            << texts.join(u'|').toStdString();
        // A tag's chip takes the tag's palette colour.
        QQuickItem* chip = view.item(QStringLiteral("personal-vocabulary-chapter-tag-trip-0"));
        ASSERT_TRUE(chip);
        const QColor tagColor = bookTagStyleFor(QStringLiteral("trip")).foreground;
        EXPECT_EQ(chip->property("contentColor").value<QColor>(), tagColor);
        // The fill is the same colour as the text but faint, so the colour is compared without its
        // alpha and the alpha separately. The tolerance leaves room for rounding: 0.1 kept in
        // eight bits is 26/255, about 0.102.
        EXPECT_EQ(chip->property("fillColor").value<QColor>().rgb(), tagColor.rgb());
        EXPECT_NEAR(chip->property("fillColor").value<QColor>().alphaF(), 0.1, 0.01);
        testing::saveScreenshot(*view.window(),
                                masterPane ? QStringLiteral("personal_vocabulary_list_wide.png")
                                           : QStringLiteral("personal_vocabulary_list_narrow.png"),
                                100);
        // Checked after the screenshot, so warnings raised by drawing count as well as those from
        // loading.
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
}

// Holding a chapter card still shows the reorder hint over it, and the hint goes again (on its
// timer at the latest).
TEST_F(PersonalVocabularyViews, aHeldChapterCardShowsTheReorderHintUntilItIsLifted) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(
        open("PersonalVocabularyChapterList { width: 420; controller: given; masterPane: true }",
             600, "personal-vocabulary-chapter-list"));
    // The card's object name ends in the chapter's screen identity, not its index, so it has to be
    // read from the controller.
    const QString card = QStringLiteral("personal-chapter-") +
                         QString::number(controller->manager().chapters()[0].screenIdentity());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(card); }, 5000)) << card.toStdString();
    // Before the press the hint must not exist at all; after the release it is enough that it is
    // no longer shown.
    EXPECT_FALSE(view.item(QStringLiteral("long-press-reorder-hint")));
    // Press and release use this one point, so the pointer never travels and the gesture stays a
    // hold instead of becoming a drag.
    const QPoint at = testing::settledCentre(view.item(card)).toPoint();
    QTest::mousePress(view.window(), Qt::LeftButton, Qt::NoModifier, at);
    // The wait runs the event loop while the button is still down, which is what lets the press
    // grow into a long press.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.shown(QStringLiteral("long-press-reorder-hint")); }, 1000));
    EXPECT_TRUE(testing::visibleTexts(*view.window())
                    .contains(UiI18n::tr(QStringLiteral("common.drag.to.reorder"))));
    QTest::mouseRelease(view.window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !view.shown(QStringLiteral("long-press-reorder-hint")); }, 2500));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(PersonalVocabularyViews, theSectionGridShowsTheChaptersSections) {
    // The window and the content get the same width in each pass, one wide and one narrow, and
    // both must list the two sections of chapter 0.
    for (int width : {1200, 560}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        const QByteArray body =
            "PersonalVocabularyDetailContent { width: " + QByteArray::number(width) +
            "; height: 700; controller: given; chapterIndex: 0; windowWidth: " +
            QByteArray::number(width) + " }";
        ASSERT_NO_FATAL_FAILURE(
            open(body.constData(), width, "personal-vocabulary-detail-content"));
        const QStringList texts = testing::visibleTexts(*view.window());
        EXPECT_TRUE(texts.contains(QStringLiteral("Airport"))) << texts.join(u'|').toStdString();
        // Hotel has no words, so this also shows that an empty section keeps its place in the
        // grid.
        EXPECT_TRUE(texts.contains(QStringLiteral("Hotel")));
        testing::saveScreenshot(
            *view.window(), QStringLiteral("personal_vocabulary_sections_%1.png").arg(width), 100);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
    // A cover that fails to load shows the placeholder picture in its place.
    {
        // No warning collector is used in this block: Qt Quick's Image warns when its source
        // cannot be opened, and the missing cover below provokes exactly that.
        ASSERT_NO_FATAL_FAILURE(
            open("PersonalVocabularyDetailContent { width: 1200; height: 700; controller: given; "
                 "chapterIndex: 0; windowWidth: 1200 }",
                 1200, "personal-vocabulary-section-cover"));
        QQuickItem* cover = view.item(QStringLiteral("personal-vocabulary-section-cover"));
        ASSERT_TRUE(cover);
        // In Qt's Image the status values are Null 0, Ready 1, Loading 2 and Error 3, so 1 means
        // the picture has loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cover->property("status").toInt() == 1; }, 5000))
            << "the asset cover loads";
        // Searched from the cover's own parent, since every section may carry items of the same
        // name and the placeholder must belong to this cover.
        QQuickItem* placeholder = testing::findItem(
            cover->parentItem(), QStringLiteral("personal-vocabulary-section-cover-placeholder"));
        ASSERT_TRUE(placeholder);
        // Hidden while the cover is good; without this check, a placeholder that is always visible
        // would pass the one after the failed load.
        EXPECT_FALSE(placeholder->isVisible());
        cover->setProperty("source", QUrl(QStringLiteral("qrc:/no/such/cover.webp")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return placeholder->isVisible(); }, 5000));
        EXPECT_TRUE(testing::findItem(placeholder, QStringLiteral("dictation-placeholder-brand")));
        testing::saveScreenshot(*view.window(), QStringLiteral("personal_vocabulary_cover_failed.png"), 100);
        view.close();
    }
    // A chapter index out of range shows the placeholder only.
    testing::QmlWarningCollector warnings(&engine);
    // The store holds three chapters, so the valid indexes are 0 to 2 and 3 is the first one past
    // the end.
    ASSERT_NO_FATAL_FAILURE(
        open("PersonalVocabularyDetailContent { width: 800; height: 600; "
             "controller: given; chapterIndex: 3 }",
             800, "personal-vocabulary-detail-content"));
    EXPECT_FALSE(view.shown(QStringLiteral("personal-vocabulary-add-section")));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The phone's chapter page names the chapter in its bar as the rename button, with its counts
// beneath; the name is data even when it reads like a text key.
TEST_F(PersonalVocabularyViews, thePhoneChapterBarShowsTheNameAsTypedWithItsCounts) {
    testing::QmlWarningCollector warnings(&engine);
    // The index is assigned once the component is complete, so the view has to follow a change of
    // chapter and not just an initial value.
    ASSERT_NO_FATAL_FAILURE(
        open("PersonalVocabularyMobileChapterView { width: 420; height: 700; "
             "controller: given; Component.onCompleted: chapterIndex = 2 }",
             420, "personal-vocabulary-chapter-title"));
    const QStringList texts = testing::visibleTexts(*view.window());
    EXPECT_TRUE(texts.contains(QStringLiteral("common.delete"))) << texts.join(u'|').toStdString();
    // This is the Chinese text that would appear if the chapter's name were looked up as a key.
    EXPECT_FALSE(texts.contains(QStringLiteral("删除"))) << texts.join(u'|').toStdString();
    // One section and one word, matching the third chapter's stored data.
    EXPECT_TRUE(texts.contains(QStringLiteral("1 个小节 · 1 词")))
        << texts.join(u'|').toStdString();
    testing::saveScreenshot(*view.window(), QStringLiteral("personal_vocabulary_phone_chapter.png"),
                            100);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// GIVEN a search that finds two chapters, one with a short tag, one with tags that wrap WHEN the
// list stands on a page of its own 649 or 650 wide, or in the master pane THEN the results stand
// side by side from 650 on the page only, the two of a row one height, else each its own
TEST_F(PersonalVocabularyViews, searchResultsStandInTwoColumnsFrom650OnThePage) {
    // "Travel" and "common.delete" contain an "e"; the food chapter does not, so two of the three
    // chapters remain.
    controller->setSearchQuery(QStringLiteral("e"));
    // The row count is part of the wait because the search settles asynchronously, and readiness
    // alone could still describe the unfiltered list.
    ASSERT_EVENTUALLY(
        controller->displayChaptersReady() && controller->chapterModel()->rowCount() == 2, 5000);
    // The first two cases sit on either side of the 650 threshold; the third has the same width as
    // the second, so only the master pane can account for its single column.
    const struct {
        int width;
        bool masterPane;
        bool sideBySide;
    } cases[] = {{649, false, false}, {650, false, true}, {650, true, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.width).arg(row.masterPane).toStdString());
        testing::QmlWarningCollector warnings(&engine);
        const QByteArray body =
            "Flickable { width: " + QByteArray::number(row.width) +
            "; height: 700; PersonalVocabularyChapterList { width: " +
            QByteArray::number(row.width) +
            "; controller: given; masterPane: " + (row.masterPane ? "true" : "false") + " } }";
        ASSERT_NO_FATAL_FAILURE(
            open(body.constData(), row.width, "personal-vocabulary-chapter-list"));
        QList<QQuickItem*> cards;
        // A std::function, because a lambda cannot call itself by its own name. It walks the
        // visual children and matches on a prefix, as each card's name has its own ending.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (at->objectName().startsWith(QLatin1String("personal-vocabulary-book-card-"))) {
                cards << at;
            }
            for (QQuickItem* child : at->childItems()) {
                collect(child);
            }
        };
        collect(view.window()->contentItem());
        // Fatal, since the lines below index both cards.
        ASSERT_EQ(cards.size(), 2);
        const QRectF first = testing::drawnSceneRect(cards[0]);
        const QRectF second = testing::drawnSceneRect(cards[1]);
        // Each comparison must equal the expected layout, so the single-column cases are checked
        // too: there the tops differ and the cards overlap horizontally.
        EXPECT_EQ(first.top() == second.top(), row.sideBySide)
            << first.top() << " " << second.top();
        EXPECT_EQ(first.right() <= second.left(), row.sideBySide);
        // One short tag against six wrapping ones gives the cards different natural heights. Equal
        // heights therefore show that the row evened them out, and unequal ones that a single
        // column did not.
        EXPECT_EQ(first.height() == second.height(), row.sideBySide)
            << first.height() << " " << second.height();
        // Inside the list's padding of 16 on either side.
        EXPECT_LE(std::max(first.right(), second.right()), row.width - 16);
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("personal_vocabulary_search_%1_%2.png")
                                    .arg(row.width)
                                    .arg(row.masterPane ? "master" : "page"),
                                100);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
}

// GIVEN the vocabulary in Chinese WHEN the interface switches to English THEN the tag row's
// "all" label reads in English, told to the views by the controller's change
TEST_F(PersonalVocabularyViews, theAllTagFollowsALanguageSwitch) {
    EXPECT_EQ(controller->displayAvailableTagLabels().value(0),
              UiI18n::tr(QStringLiteral("common.all")));
    // Kept as a value before the switch, so the last comparison can prove that the label really
    // changed.
    const QString chinese = controller->displayAvailableTagLabels().value(0);
    QSignalSpy changed(controller.get(), &PersonalVocabularyController::changed);
    const AppLocale english{QStringLiteral("en"), {}, {}};
    // The order matters: the locale is set and its texts are loaded before the notification,
    // because listeners that read their labels again on that signal would otherwise find the old
    // texts.
    LocaleController::instance()->setLocale(english);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    UiI18n::notifyLocaleChanged();
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(controller->displayAvailableTagLabels().value(0), QStringLiteral("All"));
    EXPECT_NE(controller->displayAvailableTagLabels().value(0), chinese);
    // The texts are reached through static calls and so outlive this test. Fixture tests load
    // Chinese again in SetUp, but the test below does not use the fixture.
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
}

// The voice popup's row: the owner's answer decides what shows, so a refused deselection keeps
// the tick, and a rebuild with the same `checked` keeps the last answer.
TEST(SpeakerCheckboxMenuItem, ShowsWhatTheOwnerAnswers) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    testing::QmlWarningCollector warnings(&engine);
    testing::QmlSourceWindow view;
    // The three rows differ in their owner's answer: Ava's always says true, Ben's agrees to
    // whatever is asked, and Cy's row is disabled. Each callback appends the name and the
    // requested value to the window's list, so both the calls and their order can be checked.
    ASSERT_TRUE(view.open(engine, R"(
import QtQuick
import Corvanta.PersonalVocabulary
Window {
    id: w
    width: 300
    height: 200
    visible: true
    property var requests: []
    Column {
        width: 240
        SpeakerCheckboxMenuItem {
            objectName: "last-voice"
            label: "Ava"
            checked: true
            // The editor keeps its last voice.
            changeCallback: requested => { w.requests = w.requests.concat(["Ava:" + requested]); return true }
        }
        SpeakerCheckboxMenuItem {
            objectName: "other-voice"
            label: "Ben"
            changeCallback: requested => { w.requests = w.requests.concat(["Ben:" + requested]); return requested }
        }
        SpeakerCheckboxMenuItem {
            objectName: "busy-voice"
            label: "Cy"
            enabled: false
            changeCallback: requested => { w.requests = w.requests.concat(["Cy:" + requested]); return requested }
        }
    }
}
)",
                          300, QStringLiteral("other-voice"), 200));
    QQuickItem* last = view.item(QStringLiteral("last-voice"));
    QQuickItem* other = view.item(QStringLiteral("other-voice"));
    QQuickItem* busy = view.item(QStringLiteral("busy-voice"));
    // Reads the state the row displays, which can differ from the `checked` value its owner passed
    // in.
    const auto shown = [](QQuickItem* row) { return row->property("shownChecked").toBool(); };
    // A QML `var` array reaches C++ as a QJSValue inside the variant, so it is unwrapped before it
    // can become a string list.
    const auto requests = [&] {
        return view.window()->property("requests").value<QJSValue>().toVariant().toStringList();
    };

    // GIVEN the last selected voice WHEN the learner unticks it THEN it stays ticked.
    testing::clickCentre(view.window(), last);
    EXPECT_TRUE(shown(last));
    // A click on the checkbox itself asks for the box's new value.
    testing::clickCentre(view.window(), other);
    ASSERT_TRUE(shown(other));
    // Clicks the box inside the row, not the row's centre. It must go through the same callback,
    // asking for false because the row is ticked.
    testing::clickCentre(view.window(),
                         testing::findItem(other, QStringLiteral("speaker-checkbox")));
    EXPECT_FALSE(shown(other));
    testing::clickCentre(view.window(), busy);
    // Exactly three requests, in click order: Ava's refused untick, then Ben's on and off. Cy's
    // click leaves no entry because a disabled row never asks.
    EXPECT_EQ(requests(), (QStringList{QStringLiteral("Ava:false"), QStringLiteral("Ben:true"),
                                       QStringLiteral("Ben:false")}));
    EXPECT_FALSE(shown(busy));

    // A rebuild with the same value keeps the row's own state; a new value replaces it.
    testing::clickCentre(view.window(), other);
    ASSERT_TRUE(shown(other));
    // The property was never set to anything else, so writing false again is no change and the
    // tick from the click survives.
    other->setProperty("checked", false);
    EXPECT_TRUE(shown(other));
    // Passing through true makes the following false a real change, which then overrides the row's
    // own state.
    other->setProperty("checked", true);
    other->setProperty("checked", false);
    EXPECT_FALSE(shown(other));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
