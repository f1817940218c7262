#include <gtest/gtest.h>

#include "review_plan_test_support.h"

namespace corvanta {
namespace {

using namespace testing;

class ReviewPlansTest : public ::testing::Test {
protected:
    ReviewPlanFixture f;

    void givenWords(const Json& words, const char* book = "book") {
        Json sections = Json::array();
        sections.push_back(sectionOf(words));
        f.storage->data[book] = bookOf(sections);
    }
    void givenWord(const Json& word) {
        Json words = Json::array();
        words.push_back(word);
        givenWords(words);
    }
    Json& planWords() { return f.storage->data["review_data"]["wrong_words"]; }
    Json& removedWords() { return f.storage->data["review_data"]["filter_wrong_words"]; }
    Json& daySections() { return f.storage->data["review_corpus"][0]["chapter_data"]; }
    ReviewPlanState refresh() { return awaitValue(f.service().loadAndRefresh()); }
};

TEST_F(ReviewPlansTest, AWordWrongOnceTodayGetsSixReviewDaysWithADaySectionEach) {
    const qint64 at = f.second() - 600;
    givenWord(answeredWord("apple", false, at, "aple", "w1"));
    refresh();
    // THEN the plan word starts at the answer, ends 30 days later, and holds six review days
    ASSERT_EQ(planWords().size(), 1u);
    const Json& word = planWords()[0];
    EXPECT_EQ(word["plan_start_time"], at);
    EXPECT_EQ(word["plan_end_time"], at + 2592000);
    EXPECT_EQ(word["time"], std::to_string(at));
    EXPECT_EQ(word["input_value"], "aple");
    EXPECT_EQ(word["correct_rate"].is_number_float(), true);
    EXPECT_EQ(keysOf(word["review_days"]),
              QStringList({"20240311", "20240312", "20240314", "20240317", "20240325", "20240409"}));
    EXPECT_EQ(f.storage->data["review_data"]["words_number"], 1);
    // AND one day section per review day, named by the interface texts of the rebuild
    const Json days = daySections();
    ASSERT_EQ(days.size(), 6u);
    EXPECT_EQ(days[0]["id"], "20240311");
    EXPECT_EQ(days[0]["name"], "common.value.value.valuePlan(2024,03,11)");
    EXPECT_EQ(days[0]["record_time"], "practice.label");
    EXPECT_EQ(days[0]["words_number"], 1);
    EXPECT_EQ(days[0]["correct_rate"], 0);
    EXPECT_EQ(f.storage->data["review_corpus"][0]["chapter_name"], "common.forgetting.curve.reviewPlan");
    EXPECT_EQ(f.storage->data["review_corpus"][0]["chapter_words_number"], 6);
    // The next refresh fills the new days with their words; after that nothing changes and
    // nothing is written.
    refresh();
    EXPECT_EQ(wordsOf(daySections()[5]["words_data"]), QStringList({"apple"}));
    EXPECT_EQ(daySections()[5]["words_data"][0]["input_box_id"], "w1_input");
    const size_t saves = f.storage->saves.size();
    refresh();
    EXPECT_EQ(f.storage->saves.size(), saves);
}

TEST_F(ReviewPlansTest, LastAnswerWithin60sOfTheNewestHistoryEntryAddsNoEntry) {
    const qint64 at = f.second() - 3600;
    const struct {
        qint64 gap;
        int historyCount;
    } cases[] = {{60, 1}, {-60, 1}, {61, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        f.storage->data = Json::object();
        Json word = answeredWord("apple", false, at + c.gap, "x", "w1");
        word["input_history"] = Json::parse(R"([{"t":)" + std::to_string(at) + R"(,"v":"apl"}])");
        givenWord(word);
        refresh();
        ASSERT_EQ(planWords().size(), 1u);
        EXPECT_EQ(planWords()[0]["history_count"], c.historyCount);
        EXPECT_EQ(planWords()[0]["input_history"][0]["id"], "w1");
    }
}

TEST_F(ReviewPlansTest, AnswerMarkedWrongCountsWrongEvenWhenItEqualsTheWordInAnotherCase) {
    givenWord(answeredWord("Apple", false, f.second() - 60, "apple"));
    refresh();
    ASSERT_EQ(planWords().size(), 1u);
    EXPECT_EQ(planWords()[0]["input_value"], "");
    EXPECT_EQ(planWords()[0]["wrong_count"], 1);
}

TEST_F(ReviewPlansTest, TextsMatchAsTheirInterfaceTextsDoInAnyScript) {
    // GIVEN wrong answers that typed the word in another case, in ASCII and beyond it, and two
    // words whose broken UTF-8 reads as one text
    const qint64 at = f.second() - 60;
    Json words = Json::array();
    words.push_back(answeredWord("Word", false, at, "wORD"));
    words.push_back(answeredWord("Éclair", false, at, "éCLAIR"));
    words.push_back(answeredWord("Word", false, at, "w0rd"));
    words.push_back(answeredWord("a\xff", false, at, "x"));
    words.push_back(answeredWord("a\xfe", false, at - 600, "y"));
    givenWords(words);
    refresh();
    // THEN the case-folded answers typed nothing, "Word" holds both its answers, and the
    // broken texts are one plan word with the answers of both
    ASSERT_EQ(planWords().size(), 3u);
    EXPECT_EQ(planWords()[0]["history_count"], 2);
    EXPECT_EQ(planWords()[0]["input_history"][0]["v"], "");
    EXPECT_EQ(planWords()[1]["input_value"], "");
    EXPECT_EQ(planWords()[2]["word"], "a\uFFFD");
    EXPECT_EQ(planWords()[2]["history_count"], 2);
    EXPECT_EQ(planWords()[2]["plan_start_time"], at - 600);
}

TEST_F(ReviewPlansTest, PlansOlderThan30DaysNeverEnterAndEndedPlansLeave) {
    // GIVEN a word first wrong 31 days ago and right since
    const qint64 old = f.second() - 31 * 86400;
    Json word = answeredWord("pear", true, f.second() - 60, "", "w2");
    word["input_history"] = Json::parse(R"([{"t":)" + std::to_string(old) + R"(,"v":"per"}])");
    // AND a plan word whose end passed a second ago
    f.storage->data["review_data"]["wrong_words"] =
        Json::parse(R"([{"word":"fig","plan_start_time":1,"plan_end_time":)" +
                    std::to_string(f.second() - 1) + R"(}])");
    givenWord(word);
    refresh();
    EXPECT_TRUE(planWords().empty());
    EXPECT_TRUE(removedWords().empty());
}

TEST_F(ReviewPlansTest, PlanStartAndReviewDaysNeverMoveForNewAnswers) {
    const qint64 first = f.second() - 2 * 86400;
    Json word = answeredWord("apple", false, first, "apl", "w1");
    givenWord(word);
    refresh();
    const Json days = planWords()[0]["review_days"];
    // WHEN the word is answered wrong again later
    f.storage->data["book"][0]["chapter_data"][0]["words_data"][0] =
        answeredWord("apple", false, f.second() - 60, "appel", "w1");
    f.storage->data["book"][0]["chapter_data"][0]["words_data"][0]["input_history"] =
        Json::parse(R"([{"t":)" + std::to_string(first) + R"(,"v":"apl"}])");
    refresh();
    // THEN its statistics follow, its plan does not
    const Json& planned = planWords()[0];
    EXPECT_EQ(planned["plan_start_time"], first);
    EXPECT_EQ(planned["review_days"], days);
    EXPECT_EQ(planned["history_count"], 2);
    EXPECT_EQ(planned["input_value"], "appel");
    EXPECT_EQ(planned["last_error_time"], f.second() - 60);
}

TEST_F(ReviewPlansTest, RemovalIsCaseFoldedAndKeepsUnplannedWordsOut) {
    givenWord(answeredWord("Apple", false, f.second() - 60, "x", "w1"));
    refresh();
    // WHEN the learner removes " APPLE " and a word that never was planned
    awaitValue(f.service().removeWordsFromPlan({" APPLE ", "Kiwi ", "kiwi", " "}));
    // THEN the plan record moves to the removed list, and the other word is recorded bare
    EXPECT_TRUE(planWords().empty());
    EXPECT_EQ(f.storage->data["review_data"]["words_number"], 0);
    ASSERT_EQ(removedWords().size(), 2u);
    EXPECT_EQ(removedWords()[0]["word"], "Apple");
    EXPECT_EQ(removedWords()[0]["suppressed_until"], 0);
    EXPECT_EQ(removedWords()[0]["removed_time"], f.second());
    EXPECT_EQ(jsonDump(removedWords()[1]),
              R"({"word":"Kiwi","removed_time":)" + std::to_string(f.second()) + R"(,"suppressed_until":0})");
    EXPECT_TRUE(daySections().empty());
    // AND a later wrong answer of "kiwi" never brings it in
    Json words = Json::array();
    words.push_back(answeredWord("Apple", false, f.second() - 60, "x", "w1"));
    words.push_back(answeredWord("KIWI", false, f.second() - 30, "x", "w3"));
    givenWords(words);
    refresh();
    EXPECT_TRUE(planWords().empty());
}

TEST_F(ReviewPlansTest, RestoringAPlannedWordOnlyDropsItsEntryAndABareOneLeavesAtTheNextRefresh) {
    givenWord(answeredWord("apple", false, f.second() - 60, "x", "w1"));
    refresh();
    f.storage->data["review_data"]["filter_wrong_words"] =
        Json::parse(R"([{"word":"APPLE","removed_time":1,"suppressed_until":0},{"word":"kiwi","removed_time":1,"suppressed_until":0}])");
    // WHEN both are restored
    awaitValue(f.service().restoreRemovedWords({"apple", " Kiwi"}));
    // THEN the planned word stays once, and the bare word joins without plan times
    EXPECT_TRUE(removedWords().empty());
    EXPECT_EQ(wordsOf(planWords()), QStringList({"apple", "kiwi"}));
    EXPECT_EQ(keysOf(planWords()[1]["review_days"]).value(0), "19700102");
    // AND the next refresh drops the bare word as overdue
    refresh();
    EXPECT_EQ(wordsOf(planWords()), QStringList({"apple"}));
}

TEST_F(ReviewPlansTest, ReviewChapterKeepsThe40LatestDays) {
    // GIVEN sixteen words started a day apart: 45 distinct review days
    Json plan = Json::array();
    for (int i = 0; i < 16; ++i) {
        Json w = Json::object();
        w["word"] = "w" + std::to_string(i);
        w["id"] = "id" + std::to_string(i);
        w["plan_start_time"] = f.second() + i * 86400;
        w["plan_end_time"] = f.second() + i * 86400 + 2592000;
        plan.push_back(w);
    }
    f.storage->data["review_data"]["wrong_words"] = plan;
    refresh();
    const Json days = daySections();
    QSet<QString> all;
    for (const Json& w : planWords()) {
        for (const QString& key : keysOf(w["review_days"])) {
            all.insert(key);
        }
    }
    ASSERT_EQ(all.size(), 45);
    ASSERT_EQ(days.size(), 40u);
    qint64 sum = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        sum += days[i]["words_number"].get<qint64>();
        if (i > 0) {
            EXPECT_LT(days[i - 1]["id"].get<std::string>(), days[i]["id"].get<std::string>());
        }
    }
    QStringList sorted(all.begin(), all.end());
    sorted.sort();
    EXPECT_EQ(QString::fromStdString(days[0]["id"]), sorted.at(5));
    EXPECT_EQ(f.storage->data["review_corpus"][0]["chapter_words_number"], sum);
}

TEST_F(ReviewPlansTest, AMissingDaySectionIsMadeForTodayAndLaterDaysButNotForPastOnes) {
    // GIVEN a plan word with review days yesterday, today and tomorrow, and no day section yet
    f.storage->data["review_data"]["wrong_words"] = Json::parse(R"([{"word":"a","id":"1",
        "plan_start_time":1,"plan_end_time":9999999999,
        "review_days":{"20240309":1,"20240310":2,"20240311":3}}])");
    // WHEN the plan is refreshed on 2024-03-10
    refresh();
    // THEN today and tomorrow get their sections; yesterday, never made, stays away
    QStringList ids;
    for (const Json& day : daySections()) {
        ids.append(QString::fromStdString(day["id"].get<std::string>()));
    }
    EXPECT_EQ(ids, QStringList({"20240310", "20240311"}));
}

TEST_F(ReviewPlansTest, DeletingTodayEmptiesItAndDeletingAPastDayRemovesIt) {
    f.storage->data["review_data"]["wrong_words"] = Json::parse(R"([{"word":"a","id":"1","plan_start_time":1,"plan_end_time":9999999999,"review_days":{"20240309":1,"20240310":2}}])");
    f.storage->data["review_corpus"] = Json::parse(R"([{"chapter_name":"c","chapter_data":[
        {"id":"20240309","words_data":[{"word":"a"}],"words_number":1},
        {"id":"20240310","words_data":[{"word":"a"}],"words_number":1}],"chapter_words_number":2}])");
    awaitValue(f.service().deletePlans({"20240309", "20240310"}));
    const Json days = daySections();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]["id"], "20240310");
    EXPECT_EQ(days[0]["words_data"], Json::array());
    EXPECT_EQ(days[0]["words_number"], 1);
    EXPECT_EQ(f.storage->data["review_corpus"][0]["chapter_words_number"], 1);
    // The plan words keep their review days.
    EXPECT_EQ(keysOf(planWords()[0]["review_days"]), QStringList({"20240309", "20240310"}));
    // Unknown ids change nothing.
    const size_t saves = f.storage->saves.size();
    awaitValue(f.service().deletePlans({"20990101"}));
    EXPECT_EQ(f.storage->saves.size(), saves);
}

TEST_F(ReviewPlansTest, PreparingADayKeepsEarlierAnswersOfPlannedWordsAndDropsOthers) {
    f.storage->data["review_data"]["wrong_words"] = Json::parse(R"([
        {"word":"a","id":"1","plan_start_time":1,"plan_end_time":9999999999,"review_days":{"20240311":1}},
        {"word":"b","id":"2","plan_start_time":1,"plan_end_time":9999999999,"review_days":{"20240311":1}}])");
    f.storage->data["review_corpus"] = Json::parse(R"([{"chapter_name":"c","chapter_data":[
        {"id":"20240311","words_data":[{"word":"gone","correct":true},{"word":"a","correct":true,"input_value":"a"}],"words_number":2},
        {"id":"20240312","words_data":[],"words_number":0}]}])");
    const auto prepared = awaitValue(f.service().preparePlanForDictation("20240311"));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->dayIndex, 0);
    EXPECT_EQ(prepared->wordCount, 2);
    const Json day = daySections()[0];
    EXPECT_EQ(wordsOf(day["words_data"]), QStringList({"a", "b"}));
    EXPECT_EQ(day["words_data"][0]["input_value"], "a");
    EXPECT_EQ(day["correct_rate"], "50.00");
    EXPECT_FALSE(awaitValue(f.service().preparePlanForDictation("20990101")));
}

TEST_F(ReviewPlansTest, ExclusiveSectionRemovesOnlyPlanWordsOfItsOwnNonEmptyIds) {
    // GIVEN plan words with and without ids
    f.storage->data["review_data"]["wrong_words"] = Json::parse(R"([
        {"word":"a","id":"","plan_start_time":1,"plan_end_time":9999999999},
        {"word":"b","id":"x1","plan_start_time":1,"plan_end_time":9999999999},
        {"word":"c","id":"x2","plan_start_time":1,"plan_end_time":9999999999}])");
    // AND a section kept out of the plan whose words are "x1" and one without an id
    Json words = Json::parse(R"([{"word":"b","id":"x1"},{"word":"z"}])");
    givenWords(words);
    f.storage->data["book"][0]["chapter_data"][0]["exclusive_from_remember"] = true;
    refresh();
    // THEN only the word of id "x1" leaves; the id-less plan word stays
    EXPECT_EQ(wordsOf(planWords()), QStringList({"a", "c"}));
}

TEST_F(ReviewPlansTest, AddingWordsByHandStartsThemNowAndLiftsTheirRemoval) {
    f.storage->data["review_data"]["filter_wrong_words"] =
        Json::parse(R"([{"word":"pear","removed_time":1,"suppressed_until":0}])");
    WordData pear;
    pear.word = QStringLiteral(" Pear");
    pear.transStr = QStringLiteral("梨");
    WordData again = pear;
    again.word = QStringLiteral("pear ");
    WordData blank;
    blank.word = QStringLiteral("  ");
    awaitValue(f.service().addWordsToPlan({pear, again, blank}));
    EXPECT_TRUE(removedWords().empty());
    ASSERT_EQ(planWords().size(), 1u);
    const Json& added = planWords()[0];
    EXPECT_EQ(added["word"], " Pear");
    EXPECT_EQ(added["id"], " Pear");
    EXPECT_EQ(jsonDump(added["correct_rate"]), "0");
    EXPECT_EQ(added["time"], localTime(f.second()).toStdString());
    EXPECT_EQ(added["plan_end_time"], f.second() + 2592000);
    EXPECT_EQ(daySections().size(), 6u);
}

}  // namespace
}  // namespace corvanta
