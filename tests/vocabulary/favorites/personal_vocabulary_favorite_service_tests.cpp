/*
 * Runs the favourite service against an in-memory store and reads back both the outcome it reports
 * and the JSON it leaves behind. A test first seeds the store through the fixture, which also
 * builds the service with a fixed clock, then adds words and looks at the stored chapters. The
 * last test needs no store: it checks how a practice word is turned into a personal one.
 */
#include "services/personal_vocabulary/personal_vocabulary_favorite_service.h"

#include "l10n/uii18n.h"
#include "services/utils/user_facing_error_message.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

namespace corvanta {
namespace {

std::vector<PersonalWord> words(std::initializer_list<const char*> texts) {
    std::vector<PersonalWord> list;
    for (const char* text : texts) {
        list.emplace_back(QString::fromUtf8(text));
    }
    return list;
}


class FavoriteServiceTest : public ::testing::Test {
protected:
    // Must run before add() or stored(), which use the two members it fills. The clock always
    // returns the same 16-digit number, which makes generated ids predictable in form.
    void given(Json field) {
        repository = std::make_shared<InMemoryPersonalCorpusRepository>(std::move(field));
        service = std::make_unique<PersonalVocabularyFavoriteService>(
            repository, [] { return qint64(1700000000123456); });
    }
    // Waits for the add to end. A failure comes back in the outcome's error instead of being
    // thrown into the test, so check error before reading value.
    test::Outcome<PersonalVocabularyFavoriteResult> add(const char* chapter, const char* section,
                                                        std::vector<PersonalWord> list) {
        return test::awaitOutcome(service->addWords(QString::fromUtf8(chapter),
                                                    QString::fromUtf8(section), std::move(list)));
    }
    // Refers to the live field, not to a snapshot: a later add can change it or invalidate
    // references into it.
    const Json& stored() const { return repository->storedField(); }

    std::shared_ptr<InMemoryPersonalCorpusRepository> repository;
    std::unique_ptr<PersonalVocabularyFavoriteService> service;
};

TEST_F(FavoriteServiceTest, RepeatsAndBlankWordsAreDroppedBeforeTheAdd) {
    given(Json());
    // "Run" and "run" are one word by key and the blank one is none, so one word is left. The
    // dropped ones do not count as skipped; that count is for words the section already holds.
    const auto outcome = add("Unit 1", "Day 1", words({"Run", "run", "  "}));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->addedCount, 1);
    EXPECT_EQ(outcome.value->skippedCount, 0);
    EXPECT_EQ(outcome.value->addedWordKeys, QStringList{QStringLiteral("run")});
    const Json& section = stored()[0]["chapter_data"][0];
    ASSERT_EQ(section["words_data"].size(), 1u);
    // The key is lower-cased for comparing, but the word is stored in its first spelling.
    EXPECT_EQ(section["words_data"][0].value("word", ""), "Run");
    // A new section's id is the prefix followed by the 16 digits of the fixture's clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^favorite_\\d{16}$"))
                    .match(QString::fromStdString(section.value("id", "")))
                    .hasMatch());
}

TEST_F(FavoriteServiceTest, AWordTheSectionHoldsIsSkippedAndNothingIsWritten) {
    given(Json::array({{{"chapter_name", "Unit 1"},
                        {"chapter_data",
                         Json::array({{{"name", "Day 1"},
                                       {"words_data", Json::array({{{"word", "apple "}}})}}})}}}));
    // A real copy, since stored() returns a reference that would show the change on both sides of
    // the comparison.
    const Json before = stored();
    const auto outcome = add("Unit 1", "Day 1", words({"Apple"}));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->addedCount, 0);
    EXPECT_EQ(outcome.value->skippedCount, 1);
    EXPECT_EQ(outcome.value->skippedWordKeys, QStringList{QStringLiteral("apple")});
    // The whole field is compared, so even recounted totals would show up as a write.
    EXPECT_EQ(stored(), before);
}

TEST_F(FavoriteServiceTest, ChaptersMatchByTrimmedNameWithCaseAndTheAddRecounts) {
    given(Json::array(
        {{{"chapter_name", " Unit 1 "},
          {"chapter_correct_rate", 0.75},
          {"chapter_data",
           Json::array({{{"name", "Day 1"},
                         {"correct_rate", 0.5},
                         {"words_data", Json::array({{{"word", "a"}, {"index", 1}},
                                                     {{"word", "b"}, {"index", 2}},
                                                     {{"word", "c"}, {"index", 5}}})}},
                        {{"name", "Day 2"}, {"words_data", Json::array({{{"word", "z"}}})}}})}}}));
    // The stored name has blanks around it and still matches, because both sides are compared
    // trimmed.
    ASSERT_FALSE(add("Unit 1", "Day 1", words({"d"})).error);
    const Json& chapter = stored()[0];
    const Json& section = chapter["chapter_data"][0];
    // The new index is the number of words plus one, 3 + 1 = 4, and not one past the highest
    // index, which would give 6.
    EXPECT_EQ(section["words_data"][3].value("index", 0), 4);
    EXPECT_EQ(section.value("words_number", 0), 4);
    EXPECT_DOUBLE_EQ(section.value("correct_rate", 0.0), 0.5);
    // Four words in Day 1 and one in Day 2, though neither section had a stored count before.
    EXPECT_EQ(chapter.value("chapter_words_number", 0), 5);
    // The chapter's rate is worked out anew and falls from 0.75 to 0, while the section keeps its
    // own 0.5. The default of 1.0 makes a missing field fail the check.
    EXPECT_DOUBLE_EQ(chapter.value("chapter_correct_rate", 1.0), 0.0);

    // Another case is another chapter, made at the end.
    ASSERT_FALSE(add("unit 1", "Day 1", words({"d"})).error);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1].value("chapter_name", ""), "unit 1");
}

TEST_F(FavoriteServiceTest, ABlankDestinationOrARefusingStoreFailsTheAdd) {
    given(Json());
    // A section name of blanks counts as no name, so the add ends in an error and does not create
    // an unnamed section.
    const auto blank = add("Unit 1", "  ", words({"a"}));
    ASSERT_TRUE(blank.error);
    EXPECT_EQ(UserFacingErrorMessage::from(blank.error),
              UiI18n::tr(QStringLiteral("common.collective.target.targetRequired")));

    // The store answers false after the words were added: no result may claim they are stored.
    repository->setRefusesWrites(true);
    const auto refused = add("Unit 1", "Day 1", words({"a"}));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(UserFacingErrorMessage::from(refused.error),
              UiI18n::tr(QStringLiteral("practiceData.save.failed")));
}

TEST(FavoriteServiceFromWordData, KeepsOnlyTheWordsOwnTextsAndANonBlankId) {
    WordData word;
    word.word = QStringLiteral("apple");
    word.transStr = QStringLiteral("苹果");
    word.phonetic = QStringLiteral("ˈæpl");
    word.audioSrc = QStringLiteral("https://audio.example/apple.mp3");
    word.setImageSrc(QStringLiteral("https://img.example/apple.png"));
    // Set to a different picture, so that copying the list by mistake would be noticed; only the
    // single image source is carried over.
    word.setImageSources({QStringLiteral("https://img.example/other.png")});
    word.setWordSplit({QStringLiteral("ap"), QStringLiteral("ple")});
    // Both flags start as true to prove that the conversion resets them and does not copy them.
    word.practiced = true;
    word.correct = true;
    word.id = QStringLiteral(" w1 ");
    const PersonalWord personal = PersonalVocabularyFavoriteService::fromWordData(word);
    EXPECT_EQ(personal.word, word.word);
    EXPECT_EQ(personal.trans, word.transStr);
    EXPECT_EQ(personal.phonetic, word.phonetic);
    EXPECT_EQ(personal.audioSrc, word.audioSrc);
    EXPECT_EQ(personal.imageSrc, word.imageSrc());
    EXPECT_TRUE(personal.imageSources.isEmpty());
    EXPECT_EQ(personal.wordSplit, word.wordSplit());
    EXPECT_FALSE(personal.index.has_value());
    // Compared with an optional holding false, so a flag left unset would fail too.
    EXPECT_EQ(personal.practiced, std::optional<bool>(false));
    EXPECT_EQ(personal.correct, std::optional<bool>(false));
    // The id is trimmed only to decide whether it is blank; what is kept still has its spaces.
    EXPECT_EQ(personal.inputBoxId, std::optional<QString>(QStringLiteral(" w1 ")));

    word.id = QStringLiteral("   ");
    EXPECT_FALSE(PersonalVocabularyFavoriteService::fromWordData(word).inputBoxId.has_value());
}

}  // namespace
}  // namespace corvanta
