// The book selection's model over a loaded plan controller: languages, categories and tag
// filters of a fixed catalogue, the filters, the selection and the addition.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "learning_plan_fixture.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/learning_plan/book_selection/book_selection_page_controller.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "task_outcome.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::TaskProbe;

// Both counts are constants because no test here reads them; a row differs only in id, label,
// language, tags and kind. The kind defaults to a word book, so a row has to ask for an article
// kind by name.
PlanBook catalogBook(const char* id, const char* label, const char* language,
                     QStringList tags, const char* kind = "vocabulary") {
    PlanBook book;
    book.id = QString::fromLatin1(id);
    book.label = QString::fromUtf8(label);
    book.language = QString::fromLatin1(language);
    book.tags = std::move(tags);
    book.kind = QString::fromLatin1(kind);
    book.sectionCount = 2;
    book.wordCount = 10;
    return book;
}

// Tests pick books by position, such as `catalogue()[1]` for "ev" and `catalogue()[7]` for "cet4",
// so new rows belong at the end. The order also settles ties between equally frequent tags. The
// spaces in " CORVANTA " check that tags are trimmed before they are shown.
QList<PlanBook> catalogue() {
    return {
        catalogBook("kr", "Korean Basics", "korean", {"Daily"}),
        catalogBook("ev", "Everyday English Words", "english", {"Daily", "Travel"}),
        catalogBook("ex", "Exam Words", "english", {"Exam", "Travel"}),
        catalogBook("ex2", "Exam Essentials", "english", {"Exam"}),
        catalogBook("own", "Corvanta Picks", "english", {" CORVANTA "}),
        catalogBook("xx", "Other Words", "zulu", {}),
        catalogBook("art", "Short Stories", "english", {"Daily"}, "Article"),
        catalogBook("cet4", "CET-4", "english", {"Exam"}),
    };
}

using testing::toastTexts;

class BookSelection : public ::testing::Test {
protected:
    void SetUp() override {
        // "cet4" is the one book the learner already has, which the added-only filter and the
        // ignored toggle rely on. Its id has to match the last row of `catalogue()`.
        const Json data = Json::parse(R"({
            "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 1}],
            "learning_plans": {"version": 1, "book_order": [], "plans": []}})");
        plan = testing::loadedPlanController(data, timers, processing);
        LoginUser user;
        user.email = QStringLiteral("plan@example.com");
        // The two callbacks only count, so a test can tell a finished addition from a request to
        // log in. They capture the fixture, which outlives the controller because `TearDown`
        // resets it.
        controller = std::make_unique<BookSelectionPageController>(
            plan.get(), user, [this] { ++booksAdded; }, [this] { ++loginRequests; });
        controller->setProcessingController(&processing);
        // The source builds the list anew on each call, and a test may replace it halfway to play
        // a catalogue that has changed.
        controller->setCatalogSource([] { return catalogue(); });
    }
    void TearDown() override {
        // The page controller was given the plan controller as a plain pointer, so it goes first.
        // `planBooks()` is reached through a free function rather than the fixture, so it is
        // emptied to keep one test's books out of the next.
        controller.reset();
        plan.reset();
        planBooks().clear();
    }
    QStringList ids(const QList<PlanBook>& books) const {
        QStringList out;
        for (const PlanBook& book : books) {
            out << book.id;
        }
        return out;
    }

    // Declaration order matters: `processing` is built from `timers`, and the account is set up
    // before both and torn down after them.
    testing::PracticeAccountFixture account{"plan@example.com"};
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    std::unique_ptr<BookSelectionPageController> controller;
    QObject context;
    int booksAdded = 0;
    int loginRequests = 0;
};

// Korean is the first row, yet English leads the languages, so the order is not that of the
// catalogue.
TEST_F(BookSelection, offersLanguagesCategoriesAndTagsInTheirOrder) {
    EXPECT_EQ(controller->languageCodes(), (QStringList{"english", "korean", "zulu"}));
    // Corvanta's own category leads; then more books first, ties by first appearance.
    controller->selectLanguage(QStringLiteral("english"));
    // A category comes from a book's first tag: "Travel" only ever stands second and is missing
    // here. Exam leads three books (ex, ex2, cet4) and Daily one.
    EXPECT_EQ(controller->categories(), (QStringList{"CORVANTA", "Exam", "Daily"}));
    // Every tag counts here: Exam 3, Travel 2, Daily 1, CORVANTA 1, with Daily first in the tie
    // because "ev" precedes "own". Were the article book "art" counted, Daily would tie with
    // Travel at 2 and move ahead of it.
    EXPECT_EQ(controller->sortedBookLabels(),
              (QStringList{"Exam", "Travel", "Daily", "CORVANTA"}));

    // Only article books: nothing is offered.
    controller->setCatalogSource(
        [] { return QList<PlanBook>{catalogBook("a", "A", "english", {"T"}, "classic book")}; });
    controller->selectLanguage(std::nullopt);
    EXPECT_TRUE(controller->languageCodes().isEmpty());
    EXPECT_TRUE(controller->categories().isEmpty());
    EXPECT_TRUE(controller->sortedBookLabels().isEmpty());
}

TEST_F(BookSelection, filtersCombine) {
    // Tags match without regard to case or outer spaces, and a book needs all the chosen ones.
    // "ev" has only Travel and "ex2" only Exam, which leaves "ex".
    controller->selectBookTag(QStringLiteral("travel"));
    controller->selectBookTag(QStringLiteral(" EXAM"));
    EXPECT_EQ(ids(controller->filteredCatalogBooks()), (QStringList{"ex"}));

    // A language clears the tags but keeps the search and the added-only filter.
    controller->handleBookSearch(QStringLiteral("  WORDS "));
    controller->toggleAddedBookFilter();
    controller->selectLanguage(QStringLiteral("english"));
    EXPECT_TRUE(controller->selectedBookTagKeys().isEmpty());
    EXPECT_TRUE(controller->showAddedBooksOnly());
    // The search for "words" and the added-only filter apply together: the only added book is
    // titled "CET-4", so nothing is left. With the filter off, "ev" and "ex" match, while "Other
    // Words" drops out by its language.
    EXPECT_TRUE(controller->filteredCatalogBooks().isEmpty());
    controller->toggleAddedBookFilter();
    EXPECT_EQ(ids(controller->filteredCatalogBooks()), (QStringList{"ev", "ex"}));

    // Titles only: a tag's text finds nothing.
    controller->handleBookSearch(QStringLiteral("travel"));
    EXPECT_TRUE(controller->filteredCatalogBooks().isEmpty());

    // An empty search matches every title, so only the added-only filter and the language still
    // narrow the list.
    controller->handleBookSearch(QString());
    controller->toggleAddedBookFilter();
    EXPECT_EQ(ids(controller->filteredCatalogBooks()), (QStringList{"cet4"}));
    // Choosing all tags also switches the added-only filter off, as the two share one row of
    // chips.
    controller->selectAllBookTags();
    EXPECT_FALSE(controller->showAddedBooksOnly());
}

TEST_F(BookSelection, selectionSkipsPlannedBooksAndGuestsLogIn) {
    controller->toggleBook(&context, catalogue()[1]);
    controller->toggleBook(&context, catalogue()[0]);
    controller->toggleBook(&context, catalogue()[7]);  // planned already: ignored
    // The ids come in the order of the taps, not of the catalogue, where "kr" is first. A second
    // toggle takes a book out again.
    EXPECT_EQ(controller->selectedBookIds(), (QStringList{"ev", "kr"}));
    controller->toggleBook(&context, catalogue()[1]);
    EXPECT_EQ(ids(controller->selectedBooks()), (QStringList{"kr"}));

    // Logging out keeps the selection. As a guest, the toggle and the addition each ask for a
    // login, hence 2, and neither changes the selection nor ends in an error.
    controller->updateUser(std::nullopt);
    controller->toggleBook(&context, catalogue()[2]);
    ASSERT_FALSE(awaitOutcome(controller->addSelectedBooks(&context)).error);
    EXPECT_EQ(loginRequests, 2);
    EXPECT_EQ(controller->selectedBookIds(), (QStringList{"kr"}));
    EXPECT_FALSE(controller->isAddingBooks());
}

TEST_F(BookSelection, addingNamesTheBooksAndHandsOver) {
    controller->toggleBook(&context, catalogue()[1]);
    controller->toggleBook(&context, catalogue()[2]);
    ASSERT_FALSE(awaitOutcome(controller->addSelectedBooks(&context)).error);
    // The callback runs once for the whole addition, not once per book.
    EXPECT_EQ(booksAdded, 1);
    EXPECT_TRUE(controller->selectedBookIds().isEmpty());
    EXPECT_FALSE(controller->isAddingBooks());
    EXPECT_TRUE(controller->isAlreadyPlanned(catalogue()[1]));
    EXPECT_TRUE(controller->isAlreadyPlanned(catalogue()[2]));
    // The message joins the titles in selection order and takes its plural form from the number of
    // books, here 2.
    const QString named = QStringLiteral("Everyday English Words、Exam Words");
    EXPECT_TRUE(toastTexts().contains(UiI18n::trPlural(QStringLiteral("common.added.wordBooks"), 2,
                                                       {named})))
        << toastTexts().toStdString();
    EXPECT_FALSE(processing.isVisible());
}

TEST_F(BookSelection, aNavigationDropsThePageStepsOfAnAddition) {
    controller->toggleBook(&context, catalogue()[1]);
    // The probe lets the addition run while the test goes on. The next check holds only if the
    // adding flag is set before the call first suspends.
    TaskProbe adding(controller->addSelectedBooks(&context));
    ASSERT_TRUE(controller->isAddingBooks());
    controller->toggleBook(&context, catalogue()[2]);  // ignored while adding
    controller->cancelPageOperations();
    EXPECT_FALSE(controller->isAddingBooks());
    // The task has to end before the callback count means anything; a check made earlier would
    // find 0 even if the callback were still to come.
    ASSERT_EVENTUALLY(adding.done(), 10000);
    EXPECT_EQ(booksAdded, 0);
    // The cancelled page steps include clearing the selection, so "ev" stays, and "ex" never got
    // in.
    EXPECT_EQ(controller->selectedBookIds(), (QStringList{"ev"}));
    // The plan controller finished the addition all the same.
    EXPECT_TRUE(controller->isAlreadyPlanned(catalogue()[1]));
}

// What the page reads: a language kept valid without a notification, and the tag row's labels,
// selected chips, keys and taps.
TEST_F(BookSelection, thePageKeepsALanguageAndDrivesTheTagRow) {
    QSignalSpy changes(controller.get(), &BookSelectionPageController::changed);
    EXPECT_FALSE(controller->selectedLanguage().has_value());
    // Reading the labels is what picks the language: it is unset before this call and English
    // after it. That happens without `changed`, so a page can read the row without being told to
    // read it again.
    const QStringList labels = controller->tagRowLabels();
    EXPECT_EQ(controller->selectedLanguage(), QStringLiteral("english"));
    EXPECT_EQ(changes.count(), 0);
    // The first two chips are "all" and "added", so tags start at index 2 and index 3 is Travel.
    // With no tag chosen, "all" counts as selected.
    EXPECT_EQ(labels.mid(2), (QStringList{"Exam", "Travel", "Daily", "CORVANTA"}));
    EXPECT_EQ(controller->tagRowSelectedIndexes(), (QVariantList{0}));
    EXPECT_EQ(controller->tagRowKey(0), QStringLiteral("book-filter-tag-all"));
    EXPECT_EQ(controller->tagRowKey(1), QStringLiteral("book-filter-tag-added"));
    EXPECT_EQ(controller->tagRowKey(3), QStringLiteral("book-filter-tag-Travel"));

    controller->tapTagRow(3);
    controller->tapTagRow(1);
    // Indexes come in row order although chip 3 was tapped first. Tapping "all" clears the tag and
    // the added-only filter together.
    EXPECT_EQ(controller->tagRowSelectedIndexes(), (QVariantList{1, 3}));
    controller->tapTagRow(0);
    EXPECT_EQ(controller->tagRowSelectedIndexes(), (QVariantList{0}));
    // The row has six chips, so 99 is out of range and the tap changes nothing.
    controller->tapTagRow(99);
    EXPECT_EQ(controller->tagRowSelectedIndexes(), (QVariantList{0}));

    // Without English the first offered code is taken; a code that left the catalogue is
    // replaced.
    controller->setCatalogSource([] {
        return QList<PlanBook>{catalogBook("kr", "Korean Basics", "korean", {"Daily"}),
                               catalogBook("xx", "Other Words", "zulu", {})};
    });
    // English was chosen before but is no longer offered; Korean takes its place as the first
    // remaining code.
    controller->keepLanguageValid();
    EXPECT_EQ(controller->selectedLanguage(), QStringLiteral("korean"));
}

TEST_F(BookSelection, thePreviewRemovesABookFromTheSelection) {
    // This overload takes a bare id, which the controller looks up in its catalogue. The preview
    // hands the books out as maps, so the test reads the id by key.
    controller->toggleBook(&context, QStringLiteral("ev"));
    controller->toggleBook(&context, QStringLiteral("ex"));
    ASSERT_EQ(controller->selectedBooksForPreview().size(), 2);
    controller->removeFromSelection(QStringLiteral("ev"));
    EXPECT_EQ(controller->selectedCount(), 1);
    EXPECT_EQ(controller->selectedBooksForPreview().first().toMap().value("id"),
              QStringLiteral("ex"));
}

}  // namespace
}  // namespace corvanta
