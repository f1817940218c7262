// The history page's controller on fakes: the word-book list, applying a picked section under
// its generation (a failed load keeps the previous section and shows why), the rows' range,
// sort, paging and ticks, and one word's playback at a time.
#include <gtest/gtest.h>

#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "memory_preference_store.h"
#include "pages/history/history_page_controller.h"
#include "recording_audio_player.h"
#include "services/audio/reliable_audio_service.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/utils/user_facing_error_message.h"
#include "task_outcome.h"

#include <QUrl>

#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeTimers;
using testing::RecordingAudioPlayer;

// The first `right` of the `answers` entries spell the word and the rest are "x". `correct` is set
// on its own and not worked out from the entries: fig, made with (2, 1, false), has a right newest
// answer and still counts as a wrong word.
WordData wordOf(const QString& text, int answers, int right, bool correct) {
    WordData word;
    word.word = text;
    word.correct = correct;
    word.practiced = answers > 0;
    for (int i = 0; i < answers; ++i) {
        InputHistory entry;
        // Times fall by one second per entry, so entry 0 is the newest and the list runs from
        // newest to oldest.
        entry.timeSeconds = 1000 - i;
        entry.value = i < right ? text : QStringLiteral("x");
        word.inputHistory.append(entry);
    }
    return word;
}

TestData sectionOf(const QString& id, QList<WordData> words) {
    TestData test;
    test.id = id;
    test.name = id;
    test.wordsData = std::move(words);
    return test;
}

// Builds a book with one chapter holding the given sections and a second chapter with none, which
// lets the tests see what the controller does with an empty chapter.
DictationCorpusCatalog bookOf(const QString& name, const QList<TestData>& tests) {
    DictationCorpusCatalog corpus;
    corpus.corpusName = name;
    corpus.corpusLabel = name;
    DictationChapterCatalog chapter;
    // The index differs from the chapter's position, which is 0. A load that passed the position
    // on instead of the index would show up as "cet4/0/1" rather than "cet4/4/1".
    chapter.chapterIndex = 4;
    chapter.chapter.chapterName = QStringLiteral("four");
    for (int i = 0; i < tests.size(); ++i) {
        TestData listed = tests[i];
        // The catalogue lists sections without their words, so rows on the page can only have come
        // through loadSelection.
        listed.wordsData.clear();
        chapter.sections.append({i, listed});
    }
    DictationChapterCatalog empty;
    empty.chapterIndex = 5;
    corpus.chapters = {chapter, empty};
    return corpus;
}

class HistoryPageControllerTest : public ::testing::Test {
protected:
    void SetUp() override { PracticeDataAccountScope::bind(QStringLiteral("learner@example.com")); }

    // Each dependency reads or writes the fixture's members when it is called, not when it is
    // built. A test can therefore change a flag or a section after the controller exists, and the
    // fixture must outlive whatever still runs.
    HistoryPageDependencies deps() {
        HistoryPageDependencies d;
        d.signedIn = [] { return true; };
        d.loadCatalog = [this]() -> QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>> {
            // Counted before the failure check, so a load that fails is counted as well.
            ++catalogLoads;
            if (failCatalog) {
                throw std::runtime_error("the book list is unreadable");
            }
            co_return std::make_shared<const QList<DictationCorpusCatalog>>(
                QList<DictationCorpusCatalog>{bookOf(QStringLiteral("cet4"), sections)});
        };
        d.loadSelection = [this](QString corpus, int chapter,
                                 int test) -> QCoro::Task<std::optional<DictationSelection>> {
            // Logged before the gate and the failure, so an empty list proves that no load was
            // even started.
            loads.append(QStringLiteral("%1/%2/%3").arg(corpus).arg(chapter).arg(test));
            if (holdLoads) {
                // A held load parks here until the test releases the gate. The parameters are
                // taken by value and so live in the coroutine's own frame across the wait.
                auto wait = loadGate.wait();
                co_await wait;
            }
            if (failNextLoad) {
                // The flag clears itself, so one failure is spent by one load and the next
                // succeeds. It is read after the gate, which lets a load fail that was already
                // under way.
                failNextLoad = false;
                throw std::runtime_error("the section file is unreadable");
            }
            DictationSelection selection;
            selection.corpusName = corpus;
            selection.chapterIndex = chapter;
            selection.testIndex = test;
            // `test` is used directly as a position in `sections`, so a test may only pick
            // positions that exist there.
            selection.test = sections.at(test);
            co_return selection;
        };
        // Stands in for the dialog: it notes which choice it was asked to highlight and answers
        // with nextChoice. An empty nextChoice is a picker closed without choosing.
        d.choose = [this](QQuickItem*, HistoryPickerTree, HistoryPickerChoice initial)
            -> QCoro::Task<std::optional<HistoryPickerChoice>> {
            highlighted = initial;
            co_return nextChoice;
        };
        // Keeps only the words of the latest call, so the list's size is what one add offered and
        // not a running sum.
        d.collect = [this](QQuickItem*, std::vector<PersonalWord> words) -> QCoro::Task<bool> {
            collected.clear();
            for (const PersonalWord& word : words) {
                collected.append(word.word);
            }
            co_return true;
        };
        d.createPlayer = [this] {
            auto player = std::make_unique<RecordingAudioPlayer>();
            player->reportedDuration = std::chrono::milliseconds(1200);
            // Ownership goes to the caller, and the fixture keeps a QPointer that turns null once
            // the player is destroyed. Tests must check it before use.
            players.append(player.get());
            return player;
        };
        d.loadPlayer = [](AudioPlayer* player, QString source) -> QCoro::Task<ReliableAudioLoadResult> {
            const auto duration = co_await player->setUriSource(QUrl(source));
            co_return ReliableAudioLoadResult{duration, false};
        };
        d.showError = [this](const QString& text) { errors.append(text); };
        d.showWarning = [this](const QString& text) { warnings.append(text); };
        // Counts failures handed to the handler, apart from those shown through showError, because
        // a page that is gone must still do the first but not the second.
        d.reportUncaught = [this](std::exception_ptr) { ++uncaught; };
        d.preferences = &store;
        d.timers = timers.timers();
        return d;
    }

    // Returns a controller whose book list has finished loading. Changes to `sections` that the
    // list should show must be made before this call.
    std::unique_ptr<HistoryPageController> loaded() {
        auto controller = std::make_unique<HistoryPageController>(deps());
        awaitOutcome(controller->loadCorpora());
        return controller;
    }

    // Picks the section at `position` of the only chapter and waits until it is applied.
    void pick(HistoryPageController& controller, int position) {
        // The choice holds positions in the list of books, in the book's chapters and in the
        // chapter's sections, in that order.
        nextChoice = HistoryPickerChoice{0, 0, position};
        awaitOutcome(controller.showPicker(nullptr));
        // Fake time stands still until it is advanced, so without this step the load would never
        // start and the wait below would run out.
        timers.advance(HistoryPageController::kApplyDelay.count());
        ASSERT_EVENTUALLY(!controller.generating(), 5000);
    }

    // Writes each row of the current page as word#number. The number is the row's own index and
    // not its place on the page, so a sorted page can begin with "kiwi#4".
    QStringList pageWords(const HistoryPageController& controller) {
        QStringList words;
        for (const HistoryRow& row : controller.currentPageRows()) {
            words.append(row.word.word + QLatin1Char('#') + QString::number(row.index));
        }
        return words;
    }

    FakeTimers timers;
    MemoryPreferenceStore store;
    // In s0 the history counts are 3, 1, 2 and 0, all different, so sorting by count has one
    // possible order. Only apple is correct, which leaves three words for the wrong-only range.
    QList<TestData> sections = {
        sectionOf(QStringLiteral("s0"), {wordOf("apple", 3, 3, true), wordOf("pear", 1, 0, false),
                                         wordOf("fig", 2, 1, false), wordOf("kiwi", 0, 0, false)}),
        sectionOf(QStringLiteral("s1"), {wordOf("lime", 1, 1, true)}),
    };
    QStringList loads;
    int catalogLoads = 0;
    bool failCatalog = false;
    bool failNextLoad = false;
    bool holdLoads = false;
    testing::CoroutineGate loadGate;
    std::optional<HistoryPickerChoice> nextChoice;
    std::optional<HistoryPickerChoice> highlighted;
    QStringList collected;
    QStringList errors;
    QStringList warnings;
    int uncaught = 0;
    // One entry per player created, in order, so the size also tells how many words got as far as
    // needing a player.
    QList<QPointer<RecordingAudioPlayer>> players;
};

TEST_F(HistoryPageControllerTest, listsBooksWithSectionsAndStartsWithoutASection) {
    auto controller = loaded();
    ASSERT_EQ(controller->corpora().size(), 1);
    // bookOf gave the book two chapters; the one without sections is left out of the list.
    EXPECT_EQ(controller->corpora().first().chapters.size(), 1);
    EXPECT_EQ(controller->status(), HistoryPageController::Status::NoSelection);
    EXPECT_TRUE(loads.isEmpty());

    HistoryPageDependencies guest = deps();
    // Only the sign-in answer changes. The catalogue would still load, so NoBooks here comes from
    // being signed out.
    guest.signedIn = [] { return false; };
    HistoryPageController signedOut(guest);
    awaitOutcome(signedOut.loadCorpora());
    EXPECT_EQ(signedOut.status(), HistoryPageController::Status::NoBooks);
}

TEST_F(HistoryPageControllerTest, aPickedSectionIsRememberedAndAppliedAfterTheDelay) {
    auto controller = loaded();
    nextChoice = HistoryPickerChoice{0, 0, 1};
    awaitOutcome(controller->showPicker(nullptr));
    // The page counts as generating from the moment the choice is made, before the delay has
    // passed or any load has begun.
    EXPECT_TRUE(controller->generating());
    // One tick short of the delay nothing may be loaded; the single tick that follows completes
    // it. Together they pin the exact moment.
    timers.advance(HistoryPageController::kApplyDelay.count() - 1);
    EXPECT_TRUE(loads.isEmpty());
    timers.advance(1);
    ASSERT_EVENTUALLY(!controller->generating(), 5000);

    // One load only, with section position 1 of the first chapter turned into chapter index 4 and
    // test 1.
    EXPECT_EQ(loads, QStringList{QStringLiteral("cet4/4/1")});
    EXPECT_EQ(pageWords(*controller), QStringList{QStringLiteral("lime#1")});
    // The next opening highlights the remembered section.
    nextChoice.reset();
    awaitOutcome(controller->showPicker(nullptr));
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(highlighted->section, 1);
}

TEST_F(HistoryPageControllerTest, aFailedLoadKeepsThePreviousSectionAndSaysWhy) {
    // GIVEN a page showing section s0
    auto controller = loaded();
    pick(*controller, 0);
    ASSERT_EQ(controller->totalCount(), 4);

    // WHEN loading the next chosen section fails
    failNextLoad = true;
    pick(*controller, 1);

    // THEN s0 stays, the overlay is gone, the failure is shown and handed to the handler
    EXPECT_EQ(controller->totalCount(), 4);
    EXPECT_EQ(controller->currentSelection()->test.id, QStringLiteral("s0"));
    // Exactly one message for one failed load. The next line asks only that it isn't blank, so its
    // wording may change freely.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().trimmed().isEmpty());
    EXPECT_EQ(uncaught, 1);
    // The failed choice was saved before the load, so the picker highlights it.
    nextChoice.reset();
    awaitOutcome(controller->showPicker(nullptr));
    // The remembered choice and the shown section differ here: the picker points at section 1
    // while the page still shows s0.
    EXPECT_EQ(highlighted->section, 1);
}

TEST_F(HistoryPageControllerTest, aLoadFailingAfterThePageIsGoneIsReportedAndShowsNothing) {
    // GIVEN a chosen section whose load is under way
    auto controller = loaded();
    holdLoads = true;
    failNextLoad = true;
    nextChoice = HistoryPickerChoice{0, 0, 1};
    awaitOutcome(controller->showPicker(nullptr));
    timers.advance(HistoryPageController::kApplyDelay.count());
    // The load must be parked before the controller is destroyed. Otherwise the test would cover a
    // load that never started, not one that outlives its page.
    ASSERT_EVENTUALLY(loadGate.parked() == 1, 5000);
    // WHEN the learner leaves and the load then fails
    controller.reset();
    loadGate.release();
    // THEN the failure is still reported, shown to no one, and nothing of the page is read
    ASSERT_EVENTUALLY(uncaught == 1, 5000);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HistoryPageControllerTest, navigationAbandonsALoadingSection) {
    auto controller = loaded();
    nextChoice = HistoryPickerChoice{0, 0, 0};
    awaitOutcome(controller->showPicker(nullptr));
    // Comes before the apply delay has run out, so the choice is dropped while it is still waiting
    // for its timer.
    controller->handleNavigationChanged();
    EXPECT_FALSE(controller->generating());
    // Runs the full delay and then the event loop, so that a timer which had survived the
    // navigation would leave its mark in `loads`.
    timers.advance(HistoryPageController::kApplyDelay.count());
    QCoreApplication::processEvents();
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(controller->status(), HistoryPageController::Status::NoSelection);
}

// GIVEN the page on the second page of a section's rows WHEN a page pushed over it closes THEN
// it lists the books again from the first page; a list that then fails to load shows why.
TEST_F(HistoryPageControllerTest, aPageAboveClosingReloadsFromTheFirstPage) {
    auto controller = loaded();
    pick(*controller, 0);
    // Four words at two per page make two pages, so page index 1 is the last one and differs from
    // the first page expected after the reload.
    controller->setRowsPerPage(2);
    controller->onPageEvent(1, 2);
    ASSERT_EQ(controller->pageIndex(), 1);
    // Opening the page has already loaded the list, so the later checks count from here.
    const int before = catalogLoads;
    const AppObservedRoute history{AppObservedRoute::Kind::page, QStringLiteral("/home/history")};
    const AppObservedRoute above{AppObservedRoute::Kind::page, QStringLiteral("/home/notes")};
    // The name must match the route the observer reports as uncovered below, and it has to be set
    // before the push and pop.
    controller->setRouteName(history.name);

    appRouteObserver().didPush(above, history);
    appRouteObserver().didPop(above, history);
    using Status = HistoryPageController::Status;
    // Both conditions are needed: the count rises when the load starts, while the status leaves
    // Loading only when it has ended.
    ASSERT_EVENTUALLY(catalogLoads == before + 1 && controller->status() != Status::Loading, 5000);
    EXPECT_EQ(controller->pageIndex(), 0);
    EXPECT_EQ(controller->corpora().size(), 1);
    // Ready and not NoSelection: reloading the books does not send the learner back to picking a
    // section.
    EXPECT_EQ(controller->status(), Status::Ready);

    failCatalog = true;
    appRouteObserver().didPush(above, history);
    appRouteObserver().didPop(above, history);
    ASSERT_EVENTUALLY(catalogLoads == before + 2 && controller->status() != Status::Loading, 5000);
    EXPECT_EQ(controller->status(), Status::Failed);
    EXPECT_EQ(controller->failureText(),
              UserFacingErrorMessage::from(std::runtime_error("the book list is unreadable")));
    controller->dispose();
}

TEST_F(HistoryPageControllerTest, rangeAndSortRenumberAndOrderTheRows) {
    auto controller = loaded();
    pick(*controller, 0);
    EXPECT_EQ(pageWords(*controller),
              (QStringList{"apple#1", "pear#2", "fig#3", "kiwi#4"}));

    // A newly chosen column starts descending; the same column again flips it.
    controller->toggleSort(static_cast<int>(HistoryPageController::Sort::HistoryCount));
    EXPECT_EQ(pageWords(*controller).first(), QStringLiteral("apple#1"));
    controller->toggleSort(static_cast<int>(HistoryPageController::Sort::HistoryCount));
    EXPECT_EQ(pageWords(*controller).first(), QStringLiteral("kiwi#4"));
    // Original is a newly chosen column too, so it starts descending and puts the fourth word
    // first. The second toggle below brings back the section's own order.
    controller->toggleSort(static_cast<int>(HistoryPageController::Sort::Original));
    EXPECT_EQ(pageWords(*controller).first(), QStringLiteral("kiwi#4"));
    controller->toggleSort(static_cast<int>(HistoryPageController::Sort::Original));

    // Wrong words only: numbered afresh in their order.
    controller->toggleWordRange();
    EXPECT_EQ(pageWords(*controller), (QStringList{"pear#1", "fig#2", "kiwi#3"}));
    // The maximum is taken over the words in range: fig has 2 answers, and apple's 3 no longer
    // count.
    EXPECT_EQ(controller->maxHistoryCount(), 2);
    // Picking again shows every word.
    pick(*controller, 0);
    EXPECT_FALSE(controller->wrongOnly());
    EXPECT_EQ(controller->totalCount(), 4);
}

TEST_F(HistoryPageControllerTest, pagesTicksAndAddAll) {
    QList<WordData> many;
    for (int i = 0; i < 250; ++i) {
        // Words with an even number are correct, which leaves 125 wrong ones, beginning with w1.
        many.append(wordOf(QStringLiteral("w%1").arg(i), 0, 0, i % 2 == 0));
    }
    sections[0] = sectionOf(QStringLiteral("s0"), many);
    auto controller = loaded();
    pick(*controller, 0);

    // Page index 2 at 100 per page covers rows 201 to 250, a last page only half full.
    controller->onPageEvent(2, 100);
    ASSERT_EQ(controller->currentPageRows().size(), 50);
    EXPECT_EQ(controller->currentPageRows().first().index, 201);
    // Ticking the header box on a page ticks that page only; the count is over the whole list.
    controller->selectAllOnPage(true);
    EXPECT_EQ(controller->selectedCount(), 50);
    // The header box has three states for the current page: 0 for no row ticked, 1 for some and 2
    // for all. It is 2 here with 200 rows on other pages unticked.
    EXPECT_EQ(controller->selectAllState(), 2);
    controller->onPageEvent(0, 100);
    // The 50 ticks on the last page remain, but none is on this page, so its box is empty.
    EXPECT_EQ(controller->selectAllState(), 0);
    controller->setRowSelected(controller->currentPageRows().first().key(), true);
    EXPECT_EQ(controller->selectAllState(), 1);
    // Acts as a click on a partly ticked box does: state 1 is not 2, so the whole page is ticked.
    // Its 100 rows and the 50 from before make 150.
    controller->selectAllOnPage(controller->selectAllState() != 2);
    EXPECT_EQ(controller->selectedCount(), 150);

    controller->onPageEvent(0, 500);
    EXPECT_EQ(controller->currentPageRows().size(), 250);
    controller->setRowsPerPage(9000);
    // A page size above the limit is brought down to 500 and not refused.
    EXPECT_EQ(controller->rowsPerPage(), 500);

    // Add-all on the wrong words offers exactly those, whatever was ticked.
    controller->toggleWordRange();
    controller->addAllToPersonalVocabulary(nullptr);
    ASSERT_EVENTUALLY(collected.size() == 125, 5000);
    EXPECT_EQ(collected.first(), QStringLiteral("w1"));
    // No ticks are left after switching the range and adding, though 150 were set before.
    EXPECT_EQ(controller->selectedCount(), 0);
}

TEST_F(HistoryPageControllerTest, addingWithoutRowsWarns) {
    auto controller = loaded();
    controller->addAllToPersonalVocabulary(nullptr);
    // With no section applied there are no rows, so the learner gets a warning and the collect
    // step is not reached.
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(collected.isEmpty());
}

TEST_F(HistoryPageControllerTest, aSecondWordStopsTheFirstAndOnlyItsIconMoves) {
    // Only the first two words get a source. The third stays without one for the check at the end.
    sections[0].wordsData[0].audioSrc = QStringLiteral("https://audio.example/apple.mp3");
    sections[0].wordsData[1].audioSrc = QStringLiteral("https://audio.example/pear.mp3");
    auto controller = loaded();
    pick(*controller, 0);
    const HistoryRow a = controller->rows().at(0);
    const HistoryRow b = controller->rows().at(1);

    // The task is kept and not awaited, because it runs until the word's playback ends and waiting
    // here would block the test.
    auto playingA = controller->play(a.word);
    // The first word must really be playing before the second starts, or there would be nothing to
    // stop.
    ASSERT_EVENTUALLY(!players.isEmpty() && players.at(0) && players.at(0)->plays == 1, 5000);
    EXPECT_EQ(controller->playingAudioKey(), historyWordAudioKey(a.word));
    auto playingB = controller->play(b.word);
    // The key changes as soon as the second word is asked for, before its player has begun.
    EXPECT_EQ(controller->playingAudioKey(), historyWordAudioKey(b.word));
    ASSERT_GE(players.size(), 2);
    // The first player may already have been destroyed; if it is still there, it must have been
    // told to stop.
    EXPECT_TRUE(!players.at(0) || players.at(0)->calls.contains(QStringLiteral("stop")));
    ASSERT_EVENTUALLY(players.at(1) && players.at(1)->plays == 1, 5000);
    players.at(1)->finishPlayback();
    ASSERT_TRUE(awaitOutcome(std::move(playingB)).value);
    // Nothing ever finished the first player, so this task can end only because the second word
    // stopped it. It ends without an error being shown.
    ASSERT_TRUE(awaitOutcome(std::move(playingA)).value);
    EXPECT_TRUE(controller->playingAudioKey().isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    // A word without audio does nothing.
    awaitOutcome(controller->play(controller->rows().at(2).word));
    // Still two: no player is created for a word that has nothing to play.
    EXPECT_EQ(players.size(), 2);
}

TEST(HistoryTableLayout, columnWidthsFollowTheTiers) {
    // The first three rows step through the width tiers. The last has a largest number of four
    // digits, and the index column grows from 80 to 100 while the other columns keep the widths of
    // the first row.
    const struct {
        double width;
        qint64 largest;
        int index, word, latest, answer;
    } cases[] = {
        {1380, 99, 80, 240, 240, 260},
        {1200, 99, 80, 200, 260, 260},
        {1000, 99, 70, 160, 120, 120},
        {1400, 1234, 100, 240, 240, 260},
    };
    for (const auto& c : cases) {
        const QVariantMap widths = HistoryPageController::columnWidthsFor(c.width, c.largest);
        EXPECT_EQ(widths.value("index").toInt(), c.index) << c.width;
        EXPECT_EQ(widths.value("word").toInt(), c.word) << c.width;
        EXPECT_EQ(widths.value("latest").toInt(), c.latest) << c.width;
        EXPECT_EQ(widths.value("answer").toInt(), c.answer) << c.width;
    }
    // The tones are 0 for no answer, 1 for a right one and 2 for a wrong one. Surrounding space
    // and letter case do not make an answer wrong, so " Apple" matches "apple".
    EXPECT_EQ(HistoryPageController::answerTone(QString(), "apple"), 0);
    EXPECT_EQ(HistoryPageController::answerTone(" Apple", "apple"), 1);
    EXPECT_EQ(HistoryPageController::answerTone("aple", "apple"), 2);
}

}  // namespace
}  // namespace corvanta
