#include <gtest/gtest.h>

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

}  // namespace
}  // namespace corvanta
