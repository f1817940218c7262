// A book's online section index as one navigation group: chapters by first appearance, ids and
// names with their fallbacks, word lists and counts.

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_online_book_sections_loader.h"

namespace corvanta {
namespace {

using Loader = LearningPlanOnlineBookSectionsLoader;

// Only the fields the loader's expectations touch are set. The kind decides whether the resulting
// group counts as an article, so it is the one value a test can vary.
PlanBook bookOf(const char* kind = "vocabulary") {
    PlanBook book;
    book.id = QStringLiteral("toefl");
    book.label = QStringLiteral("TOEFL");
    book.kind = QString::fromLatin1(kind);
    return book;
}

TEST(OnlineBookSections, chaptersGatherTheirRowsByFirstAppearance) {
    // An empty index and one that is not an array both give no group at all, not a group without
    // chapters.
    EXPECT_TRUE(Loader::groupsFromIndexRows(bookOf(), Json::array()).isEmpty());
    EXPECT_TRUE(Loader::groupsFromIndexRows(bookOf(), Json::object()).isEmpty());

    // A "B" row sits between the two "A" rows, so merging only neighbouring rows would give three
    // chapters instead of two.
    const auto groups = Loader::groupsFromIndexRows(bookOf(), Json::parse(R"([
        {"corpus_id": "a1", "chapter_name": "A", "name": "First"},
        {"corpus_id": "b1", "chapter_name": "B", "name": "Second"},
        {"corpus_id": "a2", "chapter_name": "A", "name": "Third"}])"));
    ASSERT_EQ(groups.size(), 1);
    const DictationCorpusGroup& group = groups[0];
    EXPECT_EQ(group.corpusName, "toefl");
    EXPECT_EQ(group.corpusLabel, "TOEFL");
    EXPECT_FALSE(group.isArticle);
    ASSERT_EQ(group.chapters.size(), 2);
    EXPECT_EQ(group.chapters[0].chapter.chapterName, "A");
    ASSERT_EQ(group.chapters[0].tests.size(), 2);
    // The two indexes count differently. "Third" is the second row of chapter A, so its zero-based
    // testIndex is 1, but it is the third row of the whole index, so its one-based test.index is
    // 3.
    EXPECT_EQ(group.chapters[0].tests[1].testIndex, 1);
    EXPECT_EQ(group.chapters[0].tests[1].test.name, "Third");
    EXPECT_EQ(group.chapters[0].tests[1].test.index, 3);
    EXPECT_EQ(group.chapters[1].chapterIndex, 1);

    // Rows without a chapter share the default one; a "book" kind is an article group.
    const auto unnamed = Loader::groupsFromIndexRows(bookOf("book"),
                                                     Json::parse(R"([{"id": "x"}, {"id": "y"}])"));
    ASSERT_EQ(unnamed[0].chapters.size(), 1);
    EXPECT_EQ(unnamed[0].chapters[0].chapter.chapterName, UiI18n::tr("default.chapter"));
    EXPECT_TRUE(unnamed[0].isArticle);
}

TEST(OnlineBookSections, rowsTakeTheirIdsNamesAndCounts) {
    // A null corpus_id passes on to id, but a blank one does not: it goes straight to the row's
    // position, hence "4" and not "kept-out". A missing name repeats the id. For counts, the text
    // "12.5" is no whole number and gives 0, while the number 12.5 rounds to 13. The last row
    // skips its empty words_data and counts the two original_words entries, ignoring words_number.
    const struct {
        const char* row;
        int position;
        const char* id;
        const char* name;
        qint64 words;
    } cases[] = {
        {R"({})", 0, "0", "0", 0},
        {R"({"corpus_id": " ", "id": "kept-out", "name": "N"})", 4, "4", "N", 0},
        {R"({"corpus_id": null, "id": " s7 "})", 1, "s7", "s7", 0},
        {R"({"id": "w", "words_number": "12"})", 0, "w", "w", 12},
        {R"({"id": "w", "words_number": "12.5"})", 0, "w", "w", 0},
        {R"({"id": "w", "word_number": 12.5})", 0, "w", "w", 13},
        {R"({"id": "w", "words_data": [], "original_words": [{"word": "x"}, "plain"],
             "words_number": 9})", 0, "w", "w", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const TestData test = Loader::testFromRow(bookOf(), Json::parse(c.row), c.position);
        EXPECT_EQ(test.id, QString::fromLatin1(c.id));
        EXPECT_EQ(test.index, c.position + 1);
        EXPECT_EQ(test.name, QString::fromLatin1(c.name));
        EXPECT_EQ(test.wordsNumber, c.words);
        EXPECT_EQ(test.recordTime, "");
        EXPECT_FALSE(test.practice);
        EXPECT_EQ(test.corpusName, "toefl");
    }
}

TEST(OnlineBookSections, wordsAreNormalised) {
    // A null trans gives way to translation, texts are trimmed, and a missing image becomes an
    // empty string. Without an id the trimmed word serves as one, and unknown keys such as "extra"
    // survive.
    const Json word = Loader::normalizeWord(Json::parse(
        R"({"word": " ship ", "trans": null, "translation": " 船 ", "audio": "a.mp3", "extra": 1})"));
    EXPECT_EQ(word["word"], "ship");
    EXPECT_EQ(word["trans_str"], "船");
    EXPECT_EQ(word["audio_src"], "a.mp3");
    EXPECT_EQ(word["image_src"], "");
    EXPECT_EQ(word["id"], "ship");
    EXPECT_EQ(word["extra"], 1);
    EXPECT_EQ(Loader::normalizeWord(Json("plain")), Json::object());

    // The entry 3 is no word object, yet it keeps its place as a blank word, so list size and
    // count still match the row. The first entry's own id "k" wins over its word.
    const TestData test = Loader::testFromRow(
        bookOf(), Json::parse(R"({"id": "s", "words_data": [{"word": "a", "id": "k"}, 3]})"), 0);
    ASSERT_EQ(test.wordsData.size(), 2);
    EXPECT_EQ(test.wordsData[0].id, "k");
    EXPECT_EQ(test.wordsData[1].word, "");
}

}  // namespace
}  // namespace corvanta
