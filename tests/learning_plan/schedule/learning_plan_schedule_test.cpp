// The positional schedule and the read-only queries on the plan state.

#include <gtest/gtest.h>

#include "pages/learning_plan/session/learning_plan_state.h"

namespace corvanta {
namespace {

// One chapter of `sections` sections of two unpractised words each.
Json bookChapters(int sections) {
    Json chapter = {{"chapter_name", "Unit"}, {"chapter_data", Json::array()}};
    for (int i = 0; i < sections; ++i) {
        // Names count from 1 while section keys count from 0, so key "0:3" means the section
        // called S4.
        chapter["chapter_data"].push_back(
            {{"name", "S" + std::to_string(i + 1)},
             {"words_data", Json::array({{{"word", "a"}}, {{"word", "b"}}})}});
    }
    return Json::array({chapter});
}

// Noon differs from the 9:00 start, so the schedule has to count dates and not 24-hour spans. A
// negative number gives a day before the plan began.
QDateTime dayAfter(const QDateTime& start, int days) {
    return QDateTime(start.date().addDays(days), QTime(12, 0));
}

// Tests fill the state with givenPlan, adjust it where needed and then query it through the free
// functions or namesOn. The queries take the state as it is, without a controller or storage.
class Schedule : public ::testing::Test {
protected:
    const QDateTime start = QDateTime(QDate(2025, 3, 1), QTime(9, 0));

    // Replaces the lists of books and plans, so a test calls it first and makes its own changes
    // afterwards. It does not set the current book; tests on current-book queries do that
    // themselves.
    void givenPlan(double target, int sections, QStringList order = {},
                   std::optional<QString> startKey = std::nullopt, QStringList filtered = {}) {
        PlanBook book;
        book.id = "book";
        book.label = "Book";
        // The book's own count and the chapters in the corpus are separate data, and both are
        // filled from the same number so that they agree.
        book.sectionCount = sections;
        state.books = {book};
        state.corpusData.edit()["book"] = bookChapters(sections);
        state.plans = {SavedPlan("book", target, 0, start, order, startKey, filtered)};
    }

    // Returns the section names in row order, so the comparisons check the sequence as well as the
    // content. With interval set, a fractional target also shows its section on the days between
    // two due dates.
    QStringList namesOn(int day, bool interval = true) const {
        QStringList names;
        for (const auto& row : learningPlanFeatureBuildPracticeSummaryForDate(
                 state, dayAfter(start, day), interval)
                 .sections) {
            names.append(row.sectionName);
        }
        return names;
    }

    LearningPlanState state;
};

// Two a day from five sections gives offsets 0, 2 and 4, so the third day has a single section
// left. The fourth day's offset of 6 lies past the end and gives no rows, and so does the day
// before the start.
TEST_F(Schedule, handsOutTheNextSectionsDayByDayUntilTheQueueEnds) {
    givenPlan(2, 5);
    EXPECT_EQ(namesOn(0), QStringList({"S1", "S2"}));
    EXPECT_EQ(namesOn(1), QStringList({"S3", "S4"}));
    EXPECT_EQ(namesOn(2), QStringList({"S5"}));
    EXPECT_TRUE(namesOn(3).isEmpty());
    EXPECT_TRUE(namesOn(-1).isEmpty());
}

TEST_F(Schedule, anIntervalSectionShowsAllCycleLongOnlyWithIntervalSections) {
    // A third of a section a day means a cycle of three days: S1 belongs to days 0 to 2 and S2 to
    // days 3 to 5.
    givenPlan(1.0 / 3.0, 5);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(namesOn(d), QStringList({"S1"})) << d;
    }
    for (int d = 3; d < 6; ++d) {
        EXPECT_EQ(namesOn(d), QStringList({"S2"})) << d;
    }
    // Without interval sections a row appears on the first day of its cycle, days 0 and 3 here,
    // and day 1 stays empty.
    EXPECT_EQ(namesOn(0, false), QStringList({"S1"}));
    EXPECT_TRUE(namesOn(1, false).isEmpty());
    EXPECT_EQ(namesOn(3, false), QStringList({"S2"}));
}

TEST_F(Schedule, aFilteredStartSectionStartsTheQueueAndIsLeftOut) {
    // The order runs S5, S4, S3, S2, S1 and the start key 0:3 is S4, which is filtered out as
    // well. The start has to be found before filtering: once S4 were removed the key would match
    // nothing, and the queue could not begin at S3.
    givenPlan(1, 5, {"0:4", "0:3", "0:2", "0:1", "0:0"}, QString("0:3"), {"0:3"});
    EXPECT_EQ(namesOn(0), QStringList({"S3"}));
    EXPECT_EQ(namesOn(1), QStringList({"S2"}));
}

TEST_F(Schedule, rowsCarryStatsAndNumberedFallbacks) {
    givenPlan(1, 2);
    // Names are erased after givenPlan because that call writes the corpus. The row must then
    // supply names of its own.
    state.corpusData.edit()["book"][0].erase("chapter_name");
    state.corpusData.edit()["book"][0]["chapter_data"][0].erase("name");
    state.corpusData.edit()["book"][0]["chapter_data"][0]["words_data"][0]["is_practiced"] = true;
    const auto rows =
        learningPlanFeatureBuildPracticeSummaryForDate(state, dayAfter(start, 0), true).sections;
    // An assertion and not an expectation, because the lines below index the first row.
    ASSERT_EQ(rows.size(), 1);
    // The row key joins the book id with the chapter and section index, both counted from 0.
    EXPECT_EQ(rows[0].key(), "book:0:0");
    EXPECT_EQ(rows[0].wordCount, 2);
    // Checks just that some text is there, so the wording of the numbered names can change without
    // breaking this test.
    EXPECT_FALSE(rows[0].chapterName.isEmpty());
    EXPECT_FALSE(rows[0].sectionName.isEmpty());
}

TEST_F(Schedule, rowsAndTheLastPositionReadChaptersKeptAsText) {
    // GIVEN a book whose chapter list and section list are stored as JSON text, as older data is
    givenPlan(1, 2);
    // The chapters are taken out and encoded from the inside: first the section list, then the
    // chapter list around it. The result is text within text, so a reader has to decode at both
    // levels.
    Json chapters = state.corpusData->at("book");
    chapters[0]["chapter_data"] = jsonDump(chapters[0]["chapter_data"]);
    state.corpusData.edit()["book"] = jsonDump(chapters);
    state.sectionPracticesByBook["book"] = {{0, 0, 2}, {0, 1, 2}};
    state.currentBook = state.books[0];
    // Chapter 0, section 1, word 1, counted from 0: that is word "b" of S2, as expected at the
    // end.
    state.progressByBook["book"] = LearningPlanBookProgress(0, 1, 1, start, {}, {});
    // WHEN today's rows and the last position are read
    const auto rows =
        learningPlanFeatureBuildPracticeSummaryForDate(state, dayAfter(start, 0), true).sections;
    const auto location = learningPlanFeatureLastPracticeLocation(state);
    // THEN their names come from the decoded lists
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].chapterName, "Unit");
    EXPECT_EQ(rows[0].sectionName, "S1");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->sectionTitle, "S2");
    EXPECT_EQ(location->word, "b");
}

TEST_F(Schedule, skipsPlansWhoseBookIsUnknownOrHasNoSections) {
    givenPlan(1, 2);
    // This plan names a book that is not in the list, the one below a book whose section count was
    // never set. Neither may add a row or keep the valid plan from giving S1.
    state.plans.append(SavedPlan("ghost", 1, 0, start, {}, std::nullopt, {}));
    PlanBook empty;
    empty.id = "empty";
    state.books.append(empty);
    state.plans.append(SavedPlan("empty", 1, 0, start, {}, std::nullopt, {}));
    EXPECT_EQ(namesOn(0), QStringList({"S1"}));
}

// Books in the stored order come first: b stays as a personal book and a as a planned one, while
// stale is neither and drops out. The planned review_corpus is missing from the order and is added
// at the end; c is in neither the order nor the plans and does not appear.
TEST(PlanQueries, orderedBookIdsKeepsPlannedAndPersonalBooksOnce) {
    LearningPlanState state;
    state.bookOrder = {"b", "stale", "a"};
    state.plans = {SavedPlan("a", 1, 0, QDateTime::currentDateTime(), {}, std::nullopt, {}),
                   SavedPlan("review_corpus", 1, 0, QDateTime::currentDateTime(), {},
                             std::nullopt, {})};
    PlanBook b;
    b.id = "b";
    PlanBook c;
    c.id = " c ";
    state.personalBooks = {b, c};
    EXPECT_EQ(learningPlanFeatureOrderedBookIds(state), QStringList({"b", "a", "review_corpus"}));
}

TEST(PlanQueries, estimatesDaysAndFinishOnCalendarDays) {
    PlanBook book;
    book.sectionCount = 10;
    LearningPlanEditValues values;
    values.startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    // Ten sections at a third a day take 10 * 3 = 30 days.
    values.dailySections = 1.0 / 3.0;
    EXPECT_EQ(learningPlanFeatureEstimatedDays(book, values), 30);
    values.dailySections = 5;
    EXPECT_EQ(learningPlanFeatureEstimatedDays(book, values), 2);
    // The start day counts as the first day, so two days from March 1 end on March 2, not March 3.
    EXPECT_EQ(learningPlanFeatureEstimatedFinish(book, values).date(), QDate(2025, 3, 2));
    book.sectionCount = 1;
    // A single section is finished on the day it starts, and the result is the start itself,
    // including its time.
    EXPECT_EQ(learningPlanFeatureEstimatedFinish(book, values), values.startDate);
}

// The state is empty, so this also checks that a bad index is handled before any list is accessed.
TEST(PlanQueries, statusOutOfRangeIsNotStarted) {
    LearningPlanState state;
    EXPECT_EQ(learningPlanFeatureStatusFor(state, -1), SectionStatus::notStarted);
}

TEST_F(Schedule, currentBookQueriesReadFactsProgressAndTallies) {
    givenPlan(1, 3);
    // The word count set below is the divisor of the progress at the end of this test, so 6 makes
    // those fractions easy to follow.
    state.currentBook = state.books[0];
    state.currentBook.wordCount = 6;
    state.sectionPracticesByBook["book"] = {{0, 0, 2}, {0, 1, 2}, {0, 2, 4}};
    // Index 2 has a tally of 4 words. Index 3 lies past the three tallies and gives 0 words, yet
    // its target keeps the index; the negative index is raised to section 0.
    const struct {
        int index;
        int words;
        PlanSectionTarget target;
    } cases[] = {{2, 4, {0, 2, 0}}, {3, 0, {0, 3, 0}}, {-5, 0, {0, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(learningPlanFeatureWordsForSection(state, c.index), c.words) << c.index;
        EXPECT_EQ(learningPlanFeatureTargetForSection(state, c.index), c.target) << c.index;
    }
    // Without stored progress the plan continues at the default target, there is no last position,
    // and progress is 0.
    EXPECT_EQ(learningPlanFeatureContinueTarget(state), PlanSectionTarget{});
    EXPECT_FALSE(learningPlanFeatureLastPracticeLocation(state));
    EXPECT_EQ(learningPlanFeatureProgress(state), 0);

    // A negative stored word is raised to 0, while chapter and section stay as stored.
    state.progressByBook["book"] = LearningPlanBookProgress(0, 1, -3, start, {}, {});
    EXPECT_EQ(learningPlanFeatureContinueTarget(state), (PlanSectionTarget{0, 1, 0}));
    state.progressByBook["book"] = LearningPlanBookProgress(0, 1, 1, start, {}, {});
    const auto location = learningPlanFeatureLastPracticeLocation(state);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->chapterTitle, "Unit");
    EXPECT_EQ(location->sectionTitle, "S2");
    EXPECT_EQ(location->word, "b");
    // A stored position beyond the data keeps its indexes, with empty texts.
    state.progressByBook["book"] = LearningPlanBookProgress(4, 9, 2, start, {}, {});
    const auto missing = learningPlanFeatureLastPracticeLocation(state);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->sectionIndex, 9);
    EXPECT_EQ(missing->sectionTitle, "");

    // Nine learned words in a book of 6 are reported as they are, but the progress stops at 1;
    // three give 3 / 6 = 0.5.
    state.accuracyByBook["book"] = {9};
    EXPECT_EQ(learningPlanFeatureLearnedWords(state), 9);
    EXPECT_EQ(learningPlanFeatureProgress(state), 1);
    state.accuracyByBook["book"] = {3};
    EXPECT_DOUBLE_EQ(learningPlanFeatureProgress(state), 0.5);
}

// GIVEN a book of three sections of two words and the stored position WHEN the plan continues
// THEN a section completed and left at its last word hands over to the next unfinished one
// (round the end of the book), while one left before its last word, or not completed, goes on
// where it was left.
TEST_F(Schedule, continuingAfterAFinishedSectionOpensTheNextUnfinishedOne) {
    givenPlan(1, 3);
    state.currentBook = state.books[0];
    // With two words to a section, word 1 is the last one. In the case round the end, section 2 is
    // finished, the search wraps to section 0 and finds it open. When every section is finished
    // there is nowhere to move, so the stored position stays.
    const struct {
        const char* name;
        int section;
        int word;
        QList<bool> completed;  // by the practice data, per section
        QStringList recorded;   // completed by the stored progress
        PlanSectionTarget target;
    } cases[] = {
        {"completed at its last word", 0, 1, {true, false, false}, {}, {0, 1, 0}},
        {"completed by the progress alone", 0, 1, {false, false, false}, {"0:0"}, {0, 1, 0}},
        {"the next one finished too", 0, 1, {true, true, false}, {}, {0, 2, 0}},
        {"round the end of the book", 2, 1, {false, true, true}, {}, {0, 0, 0}},
        {"practised again, left at its first word", 0, 0, {true, false, false}, {}, {0, 0, 0}},
        {"not completed", 1, 1, {false, false, false}, {}, {0, 1, 1}},
        {"every section finished", 1, 1, {true, true, true}, {}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<LearningPlanSectionPractice> facts;
        // The bound matches the three sections of the plan, so each case must list three completed
        // values.
        for (int i = 0; i < 3; ++i) {
            facts.append({0, i, 2, c.completed[i], c.completed[i], std::nullopt});
        }
        // Facts and progress are both replaced on every pass, so no case inherits the completions
        // of the one before.
        state.sectionPracticesByBook["book"] = facts;
        // Completion can also come from the stored progress as pairs of key and time. The second
        // case relies on this alone, with all practice flags false.
        LearningPlanSectionTimes recorded;
        for (const QString& key : c.recorded) {
            recorded.emplace_back(key, start);
        }
        state.progressByBook["book"] =
            LearningPlanBookProgress(0, c.section, c.word, start, {}, recorded);
        EXPECT_EQ(learningPlanFeatureContinueTarget(state), c.target);
    }
}

TEST(PlanQueries, samePlanComparesStartDaysAndFilteredKeysAsSets) {
    const QDateTime morning(QDate(2025, 3, 1), QTime(7, 0));
    const SavedPlan plan("a", 1, 0, morning, {"0:1", "0:0"}, QString("0:1"), {"0:0", "0:1"});
    // The other plan starts an hour later on the same day and lists its filtered keys the other
    // way round; neither counts as a difference.
    EXPECT_TRUE(learningPlanFeatureSameSavedPlan(
        plan, SavedPlan("a", 1, 0, morning.addSecs(3600), {"0:1", "0:0"}, QString("0:1"),
                        {"0:1", "0:0"})));
    // Each entry changes one field against the plan: target, start day, section order, start key,
    // filtered keys. The reversed section order must count, unlike the reversed filtered keys.
    const SavedPlan different[] = {
        SavedPlan("a", 2, 0, morning, {"0:1", "0:0"}, QString("0:1"), {"0:0", "0:1"}),
        SavedPlan("a", 1, 0, morning.addDays(1), {"0:1", "0:0"}, QString("0:1"), {"0:0", "0:1"}),
        SavedPlan("a", 1, 0, morning, {"0:0", "0:1"}, QString("0:1"), {"0:0", "0:1"}),
        SavedPlan("a", 1, 0, morning, {"0:1", "0:0"}, std::nullopt, {"0:0", "0:1"}),
        SavedPlan("a", 1, 0, morning, {"0:1", "0:0"}, QString("0:1"), {"0:0"}),
    };
    for (const SavedPlan& other : different) {
        EXPECT_FALSE(learningPlanFeatureSameSavedPlan(plan, other));
    }
}

TEST(RawReaders, readWordsFromTextListsAndByOriginalIndex) {
    const Json words = Json::parse(R"([{"word": "b", "original_index": 1}, {"text": " a "}])");
    // The entry with original_index 1 stands at position 0 and is found by that index, ahead of
    // the entry at position 1. For 0 no entry has a matching index, so the position decides and
    // gives "b" again.
    EXPECT_EQ(learningPlanFeatureWordAtRaw(&words, 1), "b");
    EXPECT_EQ(learningPlanFeatureWordAtRaw(&words, 0), "b");
    // The list is encoded as JSON text inside a JSON string, and the reader has to decode it
    // first.
    const Json text = Json(jsonDump(Json::parse(R"([{"word": "x"}])")));
    EXPECT_EQ(learningPlanFeatureWordAtRaw(&text, 0), "x");
    EXPECT_EQ(learningPlanFeatureWordAtRaw(&text, -1), "");
    // Text that is not valid JSON gives no list instead of an exception.
    const Json broken = Json("[not json");
    EXPECT_FALSE(learningPlanFeatureRawList(&broken));
}

}  // namespace
}  // namespace corvanta
