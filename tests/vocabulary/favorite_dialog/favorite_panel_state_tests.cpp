/*
 * Checks the favourite panel's state object first by itself and then through QML. Most tests build
 * a state over an in-memory store and preferences, load it, drive it with choices or a submit, and
 * read back the selection, the result, the stored field and the remembered keys. The store can be
 * told to fail its reads or to hold its writes at a gate, which lets a test act in the middle of
 * an add. The later tests open the real dialog and a bare panel in a window, so they wait on the
 * event loop with timeouts.
 */
#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"

#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "task_gate.h"
#include "task_outcome.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace corvanta {
namespace {

using State = PersonalVocabularyFavoritePanelState;

// Builds one stored chapter whose sections hold no words. With no sections, chapter_data is still
// an empty array rather than null.
Json chapter(const char* name, std::initializer_list<const char*> sections) {
    Json list = Json::array();
    for (const char* section : sections) {
        list.push_back(Json{{"name", section}, {"words_data", Json::array()}});
    }
    return Json{{"chapter_name", name}, {"chapter_data", list}};
}

// A store whose reads can fail and whose adds wait for the test.
class GatedRepository : public InMemoryPersonalCorpusRepository {
public:
    using InMemoryPersonalCorpusRepository::InMemoryPersonalCorpusRepository;

    // The co_return below makes this a coroutine, so the exception is kept in the task and reaches
    // whoever awaits it, not the line that makes the call.
    QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() override {
        if (failReads) {
            throw std::runtime_error("disk unreadable");
        }
        co_return co_await InMemoryPersonalCorpusRepository::readChaptersIfPresent();
    }
    // The chapters are taken by value, so they live in the coroutine's frame while it waits at the
    // gate.
    QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters, bool notify,
                                    bool touch = true) override {
        if (holdWrites) {
            co_await gate.wait();
        }
        co_return co_await InMemoryPersonalCorpusRepository::writeChapters(std::move(chapters),
                                                                           notify, touch);
    }

    // Both switches are read on each call, so a test can set them after the panel has been built
    // or loaded.
    bool failReads = false;
    bool holdWrites = false;
    test::TaskGate gate;
};

LoginUser user(const char* email) {
    LoginUser u;
    u.email = QString::fromUtf8(email);
    return u;
}

class FavoritePanelTest : public ::testing::Test {
protected:
    // Each call replaces the repository member, so a switch set through it afterwards acts on the
    // newest panel. The preferences stay the same for the whole test, and because the state gets
    // their address it must not outlive the fixture.
    std::unique_ptr<State> panel(Json stored, std::optional<LoginUser> who = user("a@b.c"),
                                 std::vector<PersonalWord> words = {PersonalWord(QStringLiteral("apple"))}) {
        repository = std::make_shared<GatedRepository>(std::move(stored));
        auto state = std::make_unique<State>(std::move(who), std::move(words),
                                             QStringLiteral("Add"), false,
                                             State::Dependencies{repository, &preferences});
        return state;
    }
    // The key is the account part as the state forms it: the trimmed e-mail, or "anonymous". A
    // null section name leaves the section key unset.
    void remember(const QString& key, const char* chapterName, const char* sectionName) {
        preferences.setString(State::lastChapterKey(key), QString::fromUtf8(chapterName));
        if (sectionName) {
            preferences.setString(State::lastSectionKey(key), QString::fromUtf8(sectionName));
        }
    }
    // A failed assertion here ends only this helper, not the test that called it.
    static void load(State& state) { ASSERT_TRUE(test::awaitOutcome(state.load()).value); }

    MemoryPreferenceStore preferences;
    std::shared_ptr<GatedRepository> repository;
};

TEST_F(FavoritePanelTest, StartsAtTheRememberedDestinationOrFallsBackToTheFirstOne) {
    struct Case {
        const char* name;
        const char* lastChapter;
        const char* lastSection;
        const char* chapter;
        const char* section;
    };
    // A remembered section counts only inside its remembered chapter: with "Gone" and "B2" the
    // result is A and A1, although B still has a B2. When only the section is missing, B is kept
    // and its first section B1 is taken.
    const Case cases[] = {
        {"both remembered", "B", "B2", "B", "B2"},
        {"chapter renamed", "Gone", "B2", "A", "A1"},
        {"section deleted", "B", "Gone", "B", "B1"},
        {"chapter without sections", "C", "C1", "C", ""},
        {"nothing remembered", nullptr, nullptr, "A", "A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences outlive each pass of the loop; without this the last row would still
        // find "C" from the row before it.
        preferences.clear();
        if (c.lastChapter) {
            remember(QStringLiteral("a@b.c"), c.lastChapter, c.lastSection);
        }
        auto state = panel(Json::array({chapter("A", {"A1"}), chapter("B", {"B1", "B2"}),
                                        chapter("C", {})}));
        load(*state);
        EXPECT_FALSE(state->isLoading());
        EXPECT_EQ(state->selectedChapterName(), QString::fromUtf8(c.chapter));
        EXPECT_EQ(state->selectedSectionName(), QString::fromUtf8(c.section));
    }

    // No chapters at all: both start empty and nothing can be confirmed until both are typed.
    auto empty = panel(Json());
    load(*empty);
    EXPECT_TRUE(empty->selectedChapterName().isEmpty());
    EXPECT_FALSE(empty->canConfirm());
    empty->chooseChapter({QStringLiteral("My words")});
    EXPECT_FALSE(empty->canConfirm());
    empty->chooseSection({QStringLiteral("Day 1")});
    EXPECT_TRUE(empty->canConfirm());
}

TEST_F(FavoritePanelTest, ChoosingAChapterTakesItsFirstSectionOrClearsItForANewName) {
    auto state = panel(Json::array({chapter("A", {"A1"}), chapter("B", {"B1", "B2"})}));
    load(*state);
    // A is already selected after the load, so the list carries the old name and the new one; B,
    // the later entry, must win.
    state->chooseChapter({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(state->selectedChapterName(), QStringLiteral("B"));
    EXPECT_EQ(state->selectedSectionName(), QStringLiteral("B1"));
    EXPECT_EQ(state->sectionNames(), QStringList({QStringLiteral("B1"), QStringLiteral("B2")}));
    // No stored chapter has this name, so there is no section to offer and B1 must not linger from
    // the previous choice.
    state->chooseChapter({QStringLiteral("New")});
    EXPECT_TRUE(state->selectedSectionName().isEmpty());
    EXPECT_TRUE(state->sectionNames().isEmpty());
    state->chooseChapter({});
    EXPECT_TRUE(state->selectedChapterName().isEmpty());
}

TEST_F(FavoritePanelTest, ASuccessfulAddRemembersTheDestinationPerAccountAndCloses) {
    struct Case {
        const char* name;
        std::optional<LoginUser> who;
        QString key;
    };
    const Case cases[] = {
        {"signed in", user(" a@b.c "), QStringLiteral("a@b.c")},
        {"empty e-mail", user("  "), QStringLiteral("anonymous")},
        {"guest", std::nullopt, QStringLiteral("anonymous")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = panel(Json(), c.who);
        load(*state);
        // The spy has to exist before the submit, since it counts only signals sent after it was
        // made.
        QSignalSpy closed(state.get(), &State::closeRequested);
        test::awaitOutcome(state->submitNow(QStringLiteral("My words"), QStringLiteral("Day 1")));
        EXPECT_EQ(closed.count(), 1);
        ASSERT_TRUE(state->result());
        EXPECT_EQ(state->result()->addedCount, 1);
        EXPECT_EQ(preferences.getString(State::lastChapterKey(c.key)), QStringLiteral("My words"));
        EXPECT_EQ(preferences.getString(State::lastSectionKey(c.key)), QStringLiteral("Day 1"));
    }
}

TEST_F(FavoritePanelTest, FailuresShowInThePanelWhichStaysOpen) {
    // A store that refuses the words: the add fails, nothing is remembered.
    auto refused = panel(Json());
    load(*refused);
    // Set after the load, so only the add's write is refused.
    repository->setRefusesWrites(true);
    QSignalSpy closed(refused.get(), &State::closeRequested);
    test::awaitOutcome(refused->submitNow(QStringLiteral("My words"), QStringLiteral("Day 1")));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(refused->result());
    EXPECT_FALSE(refused->isSubmitting());
    // The message is nested: the save error's text fills the placeholder of the general "add
    // failed" text.
    EXPECT_EQ(refused->errorMessage(),
              UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                         {UiI18n::tr(QStringLiteral("practiceData.save.failed"))}));
    EXPECT_FALSE(preferences.getString(State::lastChapterKey(QStringLiteral("a@b.c"))));
    // Changing the destination clears the error.
    refused->chooseSection({QStringLiteral("Day 2")});
    EXPECT_TRUE(refused->errorMessage().isEmpty());

    // A load that fails names its error; names can still be typed.
    auto unreadable = panel(Json());
    // The member now points at the second panel's store, so the read that fails is this panel's.
    repository->failReads = true;
    // The helper asserts that load() completes, so the read error has to end up in the panel's
    // message instead of leaving the task as an exception.
    load(*unreadable);
    EXPECT_FALSE(unreadable->isLoading());
    EXPECT_EQ(unreadable->errorMessage(),
              UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                         {QStringLiteral("disk unreadable")}));
}

TEST_F(FavoritePanelTest, ADismissalDuringTheAddCompletesWithThatAddsResult) {
    auto state = panel(Json());
    load(*state);
    repository->holdWrites = true;
    // A QCoro task runs at once up to its first suspension, here the gate in writeChapters, so
    // isSubmitting() can be checked on the next line without turning the event loop.
    QCoro::Task<> adding = state->submitNow(QStringLiteral("My words"), QStringLiteral("Day 1"));
    ASSERT_TRUE(state->isSubmitting());
    // A tap outside closes the dialog while the words are being stored.
    state->markDismissed();
    // Asked for while the write is still held, so the result does not exist yet and this task has
    // to wait for it.
    QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> final = state->finalResult();
    repository->gate.release();
    const auto outcome = test::awaitOutcome(std::move(final));
    // Two layers are checked: the task ended with a value, and that value holds a result rather
    // than "nothing changed".
    ASSERT_TRUE(outcome.value && *outcome.value);
    EXPECT_EQ((*outcome.value)->addedCount, 1);
    // Lets the submit coroutine end before the state it works on is destroyed.
    test::awaitOutcome(std::move(adding));
    EXPECT_EQ(repository->storedField()[0].value("chapter_name", ""), "My words");
}

// GIVEN the favourite dialog open over a window WHEN the learner confirms and, while the words
// are still being stored, taps beside the dialog THEN the dialog leaves and completes with the
// add's result, not with "nothing changed"; a tap beside it, or Escape while the page under it
// holds the focus, before any add completes with none.
TEST_F(FavoritePanelTest, AClosedDialogCompletesWithTheAddThatWasRunning) {
    const struct {
        bool confirm;
        bool escape;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    for (const auto& [confirm, escape] : cases) {
        SCOPED_TRACE(QStringLiteral("confirm %1 escape %2").arg(confirm).arg(escape).toStdString());
        // The stored chapter already has a section, so the dialog starts with both names filled
        // and can be confirmed without typing.
        repository = std::make_shared<GatedRepository>(Json::array({chapter("A", {"one"})}));
        repository->holdWrites = confirm;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        testing::QmlSourceWindow page;
        ASSERT_TRUE(page.openEmpty(engine, 900, 700));
        QQuickWindow* window = page.window();
        QQuickItem* context = page.context();

        // The outer optional tells whether the dialog's task has ended, the inner one whether it
        // ended with a result.
        std::optional<std::optional<PersonalVocabularyFavoriteResult>> completed;
        // A lambda coroutine reaches its captures through the lambda object, so it is kept in a
        // named local that lives until the wait for completion is over.
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showing =
                showPersonalVocabularyFavoriteDialog(
                    context, user("a@b.c"), {PersonalWord(QStringLiteral("apple"))},
                    QStringLiteral("Add"), State::Dependencies{repository, &preferences});
            completed = co_await std::move(showing);
        };
        // The task is dropped, but the coroutine carries on and reports through completed.
        run();
        QQuickItem* confirmButton = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                confirmButton = testing::findItem(
                    window->contentItem(), QStringLiteral("personal-vocabulary-favorite-confirm"));
                return confirmButton && confirmButton->isVisible() &&
                       !confirmButton->property("disabled").toBool();
            },
            5000));
        if (confirm) {
            testing::clickCentre(window, confirmButton);
            QQuickItem* panel = testing::findItem(
                window->contentItem(), QStringLiteral("personal-vocabulary-favorite-dialog"));
            ASSERT_TRUE(panel);
            auto* state = panel->property("panelState").value<State*>();
            ASSERT_TRUE(state);
            // The dismissal must come after the add has begun; a tap sent before the click took
            // effect would test the case without an add.
            ASSERT_TRUE(QTest::qWaitFor([&] { return state->isSubmitting(); }, 5000));
        }
        if (escape) {
            window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            // Takes the focus out of the dialog, so Escape has to close it without the panel being
            // the focused item.
            context->forceActiveFocus();
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            // A point near the corner of the 900 by 700 window, beside the panel.
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        }
        // The dialog leaves at once; the add it started goes on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* panel = testing::findItem(
                    window->contentItem(), QStringLiteral("personal-vocabulary-favorite-dialog"));
                // Either ending counts as gone: the item destroyed or merely hidden.
                return !panel || !panel->isVisible();
            },
            5000));
        if (confirm) {
            // Past the dialog's own dismissal wait, it still waits for the add.
            QTest::qWait(600);
            EXPECT_FALSE(completed);
        }
        // Only the confirm case has a write waiting here; in the other two nothing was submitted.
        repository->gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed.has_value(); }, 5000));
        if (confirm) {
            ASSERT_TRUE(*completed);
            EXPECT_EQ((**completed).addedCount, 1);
            ASSERT_EQ(repository->storedField()[0]["chapter_data"][0]["words_data"].size(), 1u);
        } else {
            EXPECT_FALSE(*completed);
        }
    }
}

TEST(FavoritePanelWords, CountsDistinctNonBlankKeys) {
    // "Run" and " run" share one key and the blank word has none, which leaves run and walk.
    EXPECT_EQ(State::pendingWordCount({PersonalWord(QStringLiteral("Run")),
                                       PersonalWord(QStringLiteral(" run")),
                                       PersonalWord(QStringLiteral("  ")),
                                       PersonalWord(QStringLiteral("walk"))}),
              2);
    EXPECT_EQ(State::pendingWordCount({PersonalWord(QStringLiteral(" "))}), 0);
    // Nothing to add: no dialog, and nothing changed.
    const auto shown = test::awaitOutcome(showPersonalVocabularyFavoriteDialog(
        nullptr, std::nullopt, {PersonalWord(QStringLiteral("  "))}));
    ASSERT_TRUE(shown.value);
    EXPECT_FALSE(shown.value->has_value());
}

// GIVEN the panel as a centred dialog and as a bottom sheet WHEN an on-screen keyboard 300 high
// shows (a stubbed keyboard area) THEN the dialog moves up to stay 16 above it and the sheet by
// the keyboard's height; WHEN it goes THEN the panel comes back down.
TEST_F(FavoritePanelTest, ThePanelMovesUpWithTheOnScreenKeyboard) {
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        repository = std::make_shared<GatedRepository>(Json::array());
        // Declared before the engine and the window, so it is destroyed after them and the QML
        // bindings never see a dead state.
        State state(user("a@b.c"), {PersonalWord(QStringLiteral("apple"))}, QStringLiteral("Add"),
                    compact, State::Dependencies{repository, &preferences});
        load(state);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Has to be set before the source is created, because the panel's binding looks up "given"
        // at that point.
        engine.rootContext()->setContextProperty(QStringLiteral("given"), &state);
        const std::unique_ptr<QObject> object = testing::createQmlObjectFromSource(engine, R"(
import QtQuick
import Corvanta.PersonalVocabulary
Window {
    width: 900
    height: 800
    visible: true
    PersonalVocabularyFavoritePanel { objectName: "panel"; panelState: given; width: 480 }
}
)");
        ASSERT_TRUE(object);
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        QQuickItem* panelItem = testing::findItem(window->contentItem(), QStringLiteral("panel"));
        ASSERT_TRUE(panelItem);
        // The panel's height goes into the expected lift, so a frame must have been laid out
        // first.
        ASSERT_TRUE(testing::waitForFrame(*window));
        const double height = panelItem->height();
        ASSERT_GT(height, 0);
        panelItem->setProperty("keyboardRectangle", QRectF(0, 500, 900, 300));
        // A centred panel's bottom edge is at (800 + height) / 2 and the keyboard's top is at 500.
        // A panel 400 high ends at 600, so it must rise 600 + 16 - 500 = 116. One of 168 or less
        // already clears the gap, and the lift stops at 0 instead of turning negative.
        const double expected = compact ? 300 : std::max(0.0, (800 + height) / 2 + 16 - 500);
        // keyboardLift is the target and is right at once; the y checked below follows it by
        // animation.
        EXPECT_DOUBLE_EQ(panelItem->property("keyboardLift").toDouble(), expected);
        QObject* lift = panelItem->findChild<QObject*>(QStringLiteral("personal-vocabulary-favorite-keyboard-lift"));
        ASSERT_TRUE(lift);
        // In 180 ms, eased.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(lift->property("y").toDouble() + expected) < 0.5; }, 2000));
        // An empty rectangle stands for a hidden keyboard.
        panelItem->setProperty("keyboardRectangle", QRectF());
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(lift->property("y").toDouble()) < 0.5; }, 2000));
    }
}

}  // namespace
}  // namespace corvanta
