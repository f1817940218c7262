#include <gtest/gtest.h>

#include "models/corpus_word_count.h"
#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "records_test_support.h"

namespace corvanta {
namespace {

using test::parse;

TEST(SpecialCorpusLabelTest, DefaultsWithoutInterfaceTexts) {
    // GIVEN no interface texts installed WHEN labels are resolved THEN the built-in books get
    // their trimmed fallback or their Chinese name, others the fallback untouched
    EXPECT_EQ(specialCorpusLabel("review_corpus", ""), "复习计划");
    EXPECT_EQ(specialCorpusLabel("personal_corpus", "common.my.vocabulary"), "个人词库");
    EXPECT_EQ(specialCorpusLabel("review_corpus", " Review "), "Review");
    EXPECT_EQ(specialCorpusLabel("book", " Book "), " Book ");
}

TEST(DictationCorpusGroupTest, CopyResolvesTheLabelAgain) {
    // GIVEN a personal-vocabulary group labelled in Chinese
    const DictationCorpusGroup group{"personal_corpus", "个人词库", false, {}};
    // WHEN the interface language changes and the group is copied
    setSpecialCorpusLabelResolver(
        [](const QString&, const QString&) { return QStringLiteral("My vocabulary"); });
    const DictationChapterEntry entry{2, ChapterData{}, {DictationTestEntry{0, TestData{}}}};
    const DictationCorpusGroup copy = group.copyWith({entry});
    setSpecialCorpusLabelResolver(nullptr);
    // THEN it carries the new label and the given chapters
    EXPECT_EQ(copy.corpusLabel, "My vocabulary");
    ASSERT_EQ(copy.chapters.size(), 1);
    EXPECT_EQ(copy.chapters.first().chapterIndex, 2);
    EXPECT_EQ(entry.copyWith(ChapterData{}).tests.size(), 1);
}

TEST(DictationCorpusLabelTest, LabelResolvesOnEveryRead) {
    // GIVEN a group and a catalogue of the personal vocabulary and of an ordinary book, built
    // while the interface was Chinese
    const DictationCorpusGroup personalGroup{"personal_corpus", "个人词库", false, {}};
    const DictationCorpusCatalog personalCatalog{"personal_corpus", "个人词库", false, {}};
    const DictationCorpusGroup bookGroup{"book", "Book One", false, {}};
    const DictationCorpusCatalog bookCatalog{"book", "Book One", true, {}};
    // WHEN the interface language changes after they were built
    setSpecialCorpusLabelResolver([](const QString& name, const QString& fallback) {
        return name == QLatin1String("personal_corpus") ? QStringLiteral("My vocabulary")
                                                        : fallback;
    });
    const QStringList labels{personalGroup.label(), personalCatalog.label(), bookGroup.label(),
                             bookCatalog.label()};
    setSpecialCorpusLabelResolver(nullptr);
    // THEN the built-in book shows the new label, the stored one is kept, other books keep theirs
    EXPECT_EQ(labels, (QStringList{"My vocabulary", "My vocabulary", "Book One", "Book One"}));
    EXPECT_EQ(personalCatalog.corpusLabel, "个人词库");
}

TEST(DictationSelectionTest, ReplacingTheSectionUpdatesTheChapter) {
    // GIVEN a selection of the second section of a chapter
    const ChapterData chapter =
        ChapterData::fromJson(parse(R"({"chapter_data":[{"id":"s0"},{"id":"s1"}]})"));
    const DictationSelection selection =
        DictationSelection::create("book", "Book", false, 3, 1, chapter, chapter.chapterData.at(1));
    // WHEN the section is replaced by a changed version
    const DictationSelection changed =
        selection.withTest(selection.test.copyWith({.practice = true}));
    // THEN the chapter holds the new version at the section's position, the rest untouched
    EXPECT_TRUE(changed.test.practice);
    EXPECT_TRUE(changed.chapter.chapterData.at(1).practice);
    EXPECT_EQ(changed.chapter.chapterData.at(0).id, "s0");
    EXPECT_FALSE(selection.chapter.chapterData.at(1).practice);
    EXPECT_EQ(changed.chapterIndex, 3);
}

// A review chapter of six days, each planning the same two words (in a day's letter case and
// spacing), and one day whose words are not filled in yet.
ChapterData reviewChapter(bool withUnfilledDay) {
    Json days = Json::array();
    for (int day = 1; day <= 6; ++day) {
        days.push_back(Json{{"id", "2026120" + std::to_string(day)},
                            {"words_number", 2},
                            {"words_data", Json::array({Json{{"word", day == 3 ? " Apple" : "apple"}},
                                                        Json{{"word", "pear"}}})}});
    }
    if (withUnfilledDay) {
        days.push_back(Json{{"id", "20261209"}, {"words_number", 3}, {"words_data", Json::array()}});
    }
    return ChapterData::fromJson(Json{{"chapter_name", "review"}, {"chapter_data", days}});
}

TEST(CorpusChapterWordCountTest, TheReviewBookCountsEachPlannedWordOnce) {
    // GIVEN two wrong words planned on six review days
    // WHEN the review book's words are counted THEN each word counts once, a day not filled in
    // yet adds its planned number, and any other book sums its sections as before
    EXPECT_EQ(corpusChapterWordCount("review_corpus", reviewChapter(false)), 2);
    EXPECT_EQ(corpusChapterWordCount("review_corpus", reviewChapter(true)), 5);
    EXPECT_EQ(corpusChapterWordCount("everyday-english-words", reviewChapter(false)), 12);
    EXPECT_EQ(corpusChapterWordCount("review_corpus", ChapterData{}), 0);
}

TEST(ReviewCorpusNameTest, OnlyTheReviewBooksNamesGoThroughTheResolver) {
    // GIVEN a resolver that marks what it was given
    setReviewCorpusNameResolver([](const QString& dayKey, const QString& stored) {
        return QStringLiteral("<%1|%2>").arg(dayKey, stored);
    });
    // WHEN a review day, its chapter and an ordinary section are read
    const ChapterData review = ChapterData::fromJson(parse(R"({"chapter_name": "遗忘曲线复习计划",
        "chapter_data": [{"id": "20261231", "corpus_name": "review_corpus",
                          "name": "2026年12月31日复习计划", "chapter_name": "遗忘曲线复习计划"}]})"));
    const TestData other = TestData::fromJson(
        parse(R"({"id": "20261231", "corpus_name": "book", "name": "Fruit", "chapter_name": "Food"})"));
    setReviewCorpusNameResolver(nullptr);
    // THEN the review book's day and chapter names are resolved, the other section's are not
    EXPECT_EQ(review.chapterName, "<|遗忘曲线复习计划>");
    ASSERT_EQ(review.chapterData.size(), 1);
    EXPECT_EQ(review.chapterData.first().name, "<20261231|2026年12月31日复习计划>");
    EXPECT_EQ(review.chapterData.first().chapterName, "<|遗忘曲线复习计划>");
    EXPECT_EQ(other.name, "Fruit");
    EXPECT_EQ(other.chapterName, "Food");
    EXPECT_EQ(shownReviewCorpusName("20261231", "stored"), "stored");
}

}  // namespace
}  // namespace corvanta
