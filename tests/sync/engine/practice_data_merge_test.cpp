/*
 * Feeds small hand-written JSON texts to mergePracticeData, a three-way merge of a baseline, the
 * local data and the cloud's data, and compares what comes out with expected data. The string
 * builders nest: answers are joined into a word's history, words into a book, and the book into a
 * document that is parsed only inside the tests. A table of cases checks one merge rule per row,
 * while a separate test generates long histories to reach the cap. No storage or cloud takes part
 * and no test leaves state behind, so they can run in any order.
 */
#include "services/sync/practice_data_merge.h"

#include "models/word_data.h"
#include "services/utils/json.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// One book, one chapter, one section with the given words.
std::string bookWith(const std::string& words) {
    // The words go in as raw text, already joined by commas. The closing text after them ends
    // words_data, section, chapter_data, book and the outer list, in that order, so a level added
    // to the opening needs its bracket there too. The section id is fixed, so all three sides of a
    // case speak of the same section.
    return R"([{"chapter_data": [{"id": "s1", "correct_rate": 0, "words_data": [)" + words +
           "]}]}]";
}

// The text serves as both id and word. What is passed as extra lands right behind the word field
// and must therefore begin with a comma, as in , "input_value": "aaqa". An empty history gives an
// empty list. Nothing is escaped, so quotes in the text would break the JSON.
std::string word(const char* text, const std::string& history, const char* extra = "") {
    return std::string(R"({"id": ")") + text + R"(", "word": ")" + text + R"(")" + extra +
           R"(, "input_history": [)" + history + "]}";
}

// answer(300, "ccqc") gives {"t": 300, "v": "ccqc", "p": 1}. Callers join answers newest first,
// the order the merged history is expected in.
std::string answer(int t, const char* typed) {
    return R"({"t": )" + std::to_string(t) + R"(, "v": ")" + typed + R"(", "p": 1})";
}

// Rows fill these fields by position. Baseline, local and cloud share one type, so swapping two of
// them still compiles and quietly tests something else.
struct MergeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Tells a removal from an addition: a book found here and in the cloud but not locally was
    // removed locally, while without this copy it would look like something the cloud added.
    std::string baseline;
    std::string local;
    std::string cloud;
    // Settles a value both sides changed: speed going from 1 to 2 here and to 3 in the cloud ends
    // as 2 when true and 3 when false. A word's fields follow its newest answer instead, so
    // "answersToTheSameWord" passes false and still keeps the local "ccqc", typed at 300 against
    // 200.
    bool localIsLater;
    // The whole merged document, not just the changes. Its spacing is free because it is parsed
    // and dumped like the result, but list order counts: the cloud's added word "three" stands
    // before the local "two".
    std::string expected;
    // True in the rows where the cloud brings an answer that neither the baseline nor the local
    // data holds. Merged settings, review data or personal words leave it false.
    bool answersMergedIn;
};

class PracticeDataMergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PracticeDataMergeTable, keepsWhatEitherSideChanged) {
    const MergeCase& c = GetParam();
    // GIVEN the last common copy and what each computer made of it
    const Json baseline = Json::parse(c.baseline);
    const Json local = Json::parse(c.local);
    const Json cloud = Json::parse(c.cloud);

    // WHEN they are merged
    const PracticeDataMerge merge = mergePracticeData(baseline, local, cloud, c.localIsLater);

    // THEN every change of either side is there, and the cloud's answers are told of
    EXPECT_EQ(jsonDump(merge.data), jsonDump(Json::parse(c.expected)));
    // Checked apart from the data, since the cloud can change the data without bringing answers.
    EXPECT_EQ(merge.answersMergedIn, c.answersMergedIn);
}

const std::string kBase = bookWith(word("apple", answer(100, "aaqa")) + "," +
                                   word("pear", answer(100, "paer")));

// Each row runs as its own test, named by the function at the end. In the first row apple gains
// the local answer of 300 and pear the cloud's of 200, so neither side's word replaces the
// other's. Where one side deleted the book and the other practised apple, the whole section
// returns, untouched pear included.
INSTANTIATE_TEST_SUITE_P(
    Cases, PracticeDataMergeTable,
    ::testing::Values(
        MergeCase{"answersToDifferentWords",
                  R"({"timestamp": "100", "book": )" + kBase + "}",
                  R"({"timestamp": "300", "book": )" +
                      bookWith(word("apple", answer(300, "ccqc") + "," + answer(100, "aaqa")) +
                               "," + word("pear", answer(100, "paer"))) +
                      "}",
                  R"({"timestamp": "200", "book": )" +
                      bookWith(word("apple", answer(100, "aaqa")) + "," +
                               word("pear", answer(200, "pbqr") + "," + answer(100, "paer"))) +
                      "}",
                  true,
                  R"({"book": )" +
                      bookWith(word("apple", answer(300, "ccqc") + "," + answer(100, "aaqa")) +
                               "," +
                               word("pear", answer(200, "pbqr") + "," + answer(100, "paer"))) +
                      "}",
                  true},
        // The word's other fields come from the side that answered it last.
        MergeCase{"answersToTheSameWord",
                  R"({"book": )" + bookWith(word("apple", answer(100, "aaqa"),
                                                 R"(, "input_value": "aaqa")")) +
                      "}",
                  R"({"book": )" +
                      bookWith(word("apple", answer(300, "ccqc") + "," + answer(100, "aaqa"),
                                    R"(, "input_value": "ccqc")")) +
                      "}",
                  R"({"book": )" +
                      bookWith(word("apple", answer(200, "bbqb") + "," + answer(100, "aaqa"),
                                    R"(, "input_value": "bbqb")")) +
                      "}",
                  false,
                  R"({"book": )" +
                      bookWith(word("apple",
                                    answer(300, "ccqc") + "," + answer(200, "bbqb") + "," +
                                        answer(100, "aaqa"),
                                    R"(, "input_value": "ccqc")")) +
                      "}",
                  true},
        // Answers are facts: a section removed here stays when the other computer practised it.
        MergeCase{"oneSideDeletesASectionTheOtherPractised",
                  R"({"book": )" + kBase + R"(, "other": [1]})",
                  R"({"other": [1]})",
                  R"({"book": )" +
                      bookWith(word("apple", answer(200, "bbqb") + "," + answer(100, "aaqa")) +
                               "," + word("pear", answer(100, "paer"))) +
                      R"(, "other": [1]})",
                  true,
                  R"({"book": )" +
                      bookWith(word("apple", answer(200, "bbqb") + "," + answer(100, "aaqa")) +
                               "," + word("pear", answer(100, "paer"))) +
                      R"(, "other": [1]})",
                  true},
        // ... and a removal the other side did not touch holds.
        MergeCase{"aRemovalOfSomethingUnpractisedHolds",
                  R"({"book": )" + kBase + R"(, "other": [1]})",
                  R"({"other": [1, 2]})",
                  R"({"book": )" + kBase + R"(, "other": [1]})",
                  false,
                  R"({"other": [1, 2]})",
                  false},
        MergeCase{"aSettingChangedOnBothFollowsTheLaterSide",
                  R"({"config": {"speed": 1, "voice": "a"}})",
                  R"({"config": {"speed": 2, "voice": "a"}})",
                  R"({"config": {"speed": 3, "voice": "b"}})",
                  true,
                  R"({"config": {"speed": 2, "voice": "b"}})",
                  false},
        MergeCase{"aSettingChangedOnBothCloudLater",
                  R"({"config": {"speed": 1}})",
                  R"({"config": {"speed": 2}})",
                  R"({"config": {"speed": 3}})",
                  false,
                  R"({"config": {"speed": 3}})",
                  false},
        MergeCase{"aPersonalWordAddedOnBoth",
                  R"({"personal_corpus": [{"id": "p1", "words": [{"word": "one"}]}]})",
                  R"({"personal_corpus": [{"id": "p1", "words": [{"word": "one"},
                                                                   {"word": "two"}]}]})",
                  R"({"personal_corpus": [{"id": "p1", "words": [{"word": "one"},
                                                                   {"word": "three"}]}]})",
                  true,
                  R"({"personal_corpus": [{"id": "p1", "words": [{"word": "one"},
                      {"word": "three"}, {"word": "two"}]}]})",
                  false},
        MergeCase{"reviewDataOnBoth",
                  R"({"review_data": {"wrong_words": [{"word": "apple", "id": "1",
                      "review_days": {"20240309": 1}}]}})",
                  R"({"review_data": {"wrong_words": [{"word": "apple", "id": "1",
                      "review_days": {"20240309": 1, "20240310": 2}},
                      {"word": "pear", "id": "2"}]}})",
                  R"({"review_data": {"wrong_words": [{"word": "apple", "id": "1",
                      "review_days": {"20240309": 1, "20240311": 3}}],
                      "practiced_test": {"s1": 5}}})",
                  false,
                  R"({"review_data": {"wrong_words": [{"word": "apple", "id": "1",
                      "review_days": {"20240309": 1, "20240311": 3, "20240310": 2}},
                      {"word": "pear", "id": "2"}], "practiced_test": {"s1": 5}}})",
                  false},
        // A restart in the middle merges again: the data comes out the same, told of no more.
        MergeCase{"mergingTheMergedAgainChangesNothing",
                  R"({"book": )" + bookWith(word("apple", answer(100, "aaqa"))) + "}",
                  R"({"book": )" +
                      bookWith(word("apple", answer(300, "ccqc") + "," + answer(200, "bbqb") +
                                                 "," + answer(100, "aaqa"))) +
                      "}",
                  R"({"book": )" +
                      bookWith(word("apple", answer(200, "bbqb") + "," + answer(100, "aaqa"))) +
                      "}",
                  true,
                  R"({"book": )" +
                      bookWith(word("apple", answer(300, "ccqc") + "," + answer(200, "bbqb") +
                                                 "," + answer(100, "aaqa"))) +
                      "}",
                  false},
        // The sync keys are the caller's.
        MergeCase{"syncKeysAreLeftOut",
                  R"({"timestamp": "1", "cloud_file_name": "1.json", "a": 1})",
                  R"({"timestamp": "3", "a": 1, "b": 2})",
                  R"({"timestamp": "2", "cloud_file_name": "2.json", "a": 1, "c": 3})",
                  true,
                  R"({"a": 1, "c": 3, "b": 2})",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// GIVEN a word answered many times on both computers WHEN merged THEN it keeps the newest
// answers of both, each once, up to the word's cap
TEST(PracticeDataMerge, aWordsAnswersStayWithinItsCap) {
    // Between them the two sides hold 41 different answers: 20 each from the loop and one they
    // share. The checks below need a cap of at most 40; for a larger one, raise the loop's start
    // and the 1040 in the checks together.
    std::string local;
    std::string cloud;
    // Counts down so that each text is built newest first.
    for (int i = 40; i >= 1; --i) {
        // Odd stamps go to the local side and even ones to the cloud, so the newest answers
        // alternate between them and a merge that favoured one side would miss some.
        std::string& side = i % 2 ? local : cloud;
        // The comma goes only before a second or later answer, as JSON allows none at the start of
        // a list.
        side += (side.empty() ? "" : ",") + answer(1000 + i, i % 2 ? "l" : "c");
    }
    // Both sides hold this same answer, older than all the others and so the first to fall to the
    // cap.
    local += "," + answer(900, "both");
    cloud += "," + answer(900, "both");
    // The baseline's word has no answers, so everything on both sides counts as new. The data is
    // kept by value because the merge result is a temporary, and the history below refers into it.
    const Json merged =
        mergePracticeData(Json::parse(R"({"book": )" + bookWith(word("apple", "")) + "}"),
                          Json::parse(R"({"book": )" + bookWith(word("apple", local)) + "}"),
                          Json::parse(R"({"book": )" + bookWith(word("apple", cloud)) + "}"), true)
            .data;
    const Json& history = merged["book"][0]["chapter_data"][0]["words_data"][0]["input_history"];
    // Stops the test on a wrong size, because front() and back() must not be called on an empty
    // list.
    ASSERT_EQ(history.size(), static_cast<std::size_t>(WordData::kMaxInputHistory));
    EXPECT_EQ(history.front()["t"], 1040);
    // The loop's stamps run without gaps from 1001 to 1040, so the newest N end at 1040 - N + 1; a
    // cap of 10 would end at 1031.
    EXPECT_EQ(history.back()["t"], 1040 - WordData::kMaxInputHistory + 1);
}

}  // namespace
}  // namespace corvanta
