/*
 * Checks how personal corpus chapters travel between the account's JSON store and the typed
 * PersonalChapter list, and when others are told about a change. The fixture binds an account,
 * then builds a fake clock, an overlay and the repository on top of it. Tests seed or inspect the
 * raw JSON through PracticeAccountFixture and drive the repository through helpers that await its
 * tasks. Stored JSON, the boolean a write returns and the shared revision counter are therefore
 * compared separately. Timing and ordering tests hold on to the unfinished tasks themselves,
 * because the order of the calls is what they check.
 */
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"

#include "app_processing_controller.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "practice_account_fixture.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvanta {
namespace {

using testing::PracticeAccountFixture;

Json chapterJson(const char* name, Json sections) {
    return Json{{"chapter_name", name}, {"chapter_data", std::move(sections)}};
}

Json sectionJson(const char* name, Json words) {
    return Json{{"name", name}, {"words_data", std::move(words)}};
}

// Starts from an explicit array so that an empty word list is stored as [] and not as null.
Json wordsJson(std::initializer_list<const char*> words) {
    Json list = Json::array();
    for (const char* word : words) {
        list.push_back(Json{{"word", word}});
    }
    return list;
}

class PersonalCorpusRepositoryTest : public ::testing::Test {
protected:
    PersonalCorpusRepositoryTest()
        : overlay(std::make_shared<testing::NoFrames>(), timers.timers()),
          repository(StoredPersonalCorpusRepository::Options{timers.timers(), &overlay}) {}

    // Two optionals are in play. The outer one, the task's result, is taken off here, so the read
    // must have completed. The inner one is the answer: empty means that no chapter list is
    // stored.
    std::optional<std::vector<PersonalChapter>> readIfPresent() {
        return *test::awaitOutcome(repository.readChaptersIfPresent()).value;
    }
    // Returns what the store reported: true only if the write changed it. A task that ends with an
    // exception fails the expectation and then counts as false, so a plain false always stands for
    // a write that finished quietly.
    bool write(std::vector<PersonalChapter> chapters, bool notify = true) {
        auto outcome = test::awaitOutcome(repository.writeChapters(std::move(chapters), notify));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(false);
    }
    // The map pairs a zero-based position in the section with the word expected there, and a word
    // goes only when both agree.
    PersonalCorpusSectionWordDeletionResult remove(int chapter, QMap<qint64, QString> words,
                                                   int section) {
        return *test::awaitOutcome(
                    repository.deleteWordsFromSection(chapter, std::move(words), section))
                    .value;
    }
    // The counter belongs to one shared instance and is not reset by this fixture, so tests
    // compare it with a value taken at their own start.
    static int revision() { return PersonalCorpusRevision::instance().value(); }

    // Declaration order is construction order here: the account is bound first, the overlay and
    // the repository take their timers from the fake clock, and the repository keeps the address
    // of the overlay. Moving a member up would hand out something not yet built.
    PracticeAccountFixture account{QStringLiteral("learner@example.com")};
    testing::FakeTimers timers;
    AppProcessingController overlay;
    StoredPersonalCorpusRepository repository;
};

TEST_F(PersonalCorpusRepositoryTest, AFieldThatIsNoListReadsAsNothing) {
    struct Case {
        const char* name;
        std::optional<Json> stored;
    };
    // The absent case has to come first, because it seeds nothing and would otherwise see the
    // value left by an earlier case.
    const Case cases[] = {
        {"absent", std::nullopt},
        {"a map", Json{{"chapter_name", "A"}}},
        {"a number", Json(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            PracticeAccountFixture::givenStored("personal_corpus", *c.stored);
        }
        // The two reads differ on the same store: this one says that there is no list, while
        // readChapters turns that into an empty list.
        EXPECT_FALSE(readIfPresent().has_value());
        EXPECT_TRUE(test::awaitOutcome(repository.readChapters()).value->empty());
    }
}

TEST_F(PersonalCorpusRepositoryTest, ReadsAliasesAndListsHeldAsTextAndWritesCanonicalKeys) {
    // The count is text with a trailing space and disagrees with the two words on purpose. It
    // reads as 12, which shows that a readable stored count wins over the length of the list.
    const Json section{{"test_name", "Day 1"},
                       {"wordsData", wordsJson({"apple", "pear"})},
                       {"words_number", "12 "},
                       {"correct_rate", "0.5"}};
    // Neither number can be parsed here. The count falls back to the length of the word list, 1,
    // and the rate falls back to 0.
    const Json countless{{"name", "Day 2"},
                         {"words", Json(jsonDump(wordsJson({"kiwi"})))},
                         {"word_number", "twelve"},
                         {"correct_rate", "abc"}};
    // The section list is itself text, and the 7 inside it is dropped, which leaves two sections.
    // Of the tags, " a" is trimmed and merges with "a", the empty one goes, and the number 3
    // becomes the text "3".
    const Json chapter{{"chapterName", "Fruit"},
                       {"chapterData", Json(jsonDump(Json::array({section, 7, countless})))},
                       {"tags", Json::array({" a", "a", "", 3})}};
    // The whole list as text, with items that are no chapter between the chapters.
    PracticeAccountFixture::givenStored(
        "personal_corpus", Json(jsonDump(Json::array({chapter, 5, "text", chapterJson("B", {})}))));

    const std::vector<PersonalChapter> chapters = *readIfPresent();
    // Four items were stored; the 5 and the "text" are skipped without failing the read.
    ASSERT_EQ(chapters.size(), 2u);
    const PersonalChapter& fruit = chapters[0];
    EXPECT_EQ(fruit.chapterName, QStringLiteral("Fruit"));
    EXPECT_EQ(fruit.tags, QStringList({QStringLiteral("a"), QStringLiteral("3")}));
    ASSERT_EQ(fruit.chapterData.size(), 2u);
    EXPECT_EQ(fruit.chapterData[0].name, QStringLiteral("Day 1"));
    EXPECT_EQ(fruit.chapterData[0].wordsData.size(), 2u);
    EXPECT_EQ(fruit.chapterData[0].wordsNumber, 12);
    EXPECT_DOUBLE_EQ(fruit.chapterData[0].correctRate, 0.5);
    EXPECT_EQ(fruit.chapterData[1].wordsData.size(), 1u);
    EXPECT_EQ(fruit.chapterData[1].wordsNumber, 1);
    EXPECT_DOUBLE_EQ(fruit.chapterData[1].correctRate, 0.0);
    EXPECT_EQ(chapters[1].chapterName, QStringLiteral("B"));

    // Writing back what was read shows that the aliases are accepted on input only: chapterName,
    // chapterData, test_name and wordsData come out under the canonical keys.
    ASSERT_TRUE(write(chapters));
    const Json stored = PracticeAccountFixture::stored("personal_corpus");
    ASSERT_TRUE(stored.is_array());
    const Json& written = stored[0];
    EXPECT_EQ(written.value("chapter_name", ""), "Fruit");
    ASSERT_TRUE(written.contains("chapter_data"));
    EXPECT_FALSE(written.contains("chapterData"));
    EXPECT_EQ(written["chapter_data"][0].value("name", ""), "Day 1");
    EXPECT_EQ(written["chapter_data"][0]["words_data"].size(), 2u);
}

TEST_F(PersonalCorpusRepositoryTest, TheRevisionMovesOnlyForANotifyingWriteThatChangedTheStore) {
    const std::vector<PersonalChapter> one = {PersonalChapter({}, QStringLiteral("A"))};
    const int start = revision();
    EXPECT_TRUE(write(one));
    EXPECT_EQ(revision(), start + 1);
    // The same chapters again: the store reports no change.
    EXPECT_FALSE(write(one));
    EXPECT_EQ(revision(), start + 1);
    // Stored quietly for the writer's own page.
    EXPECT_TRUE(write({PersonalChapter({}, QStringLiteral("B"))}, false));
    EXPECT_EQ(revision(), start + 1);
    // The quiet write did reach the store; only the revision stayed where it was.
    EXPECT_EQ(PracticeAccountFixture::stored("personal_corpus")[0].value("chapter_name", ""), "B");
}

TEST_F(PersonalCorpusRepositoryTest, AWriteTheStoreRefusesAnswersFalse) {
    // With no account bound the write still finishes without an exception. It answers false, and
    // the revision must not announce a change that never happened.
    PracticeDataStorage::bindAccount(std::nullopt);
    const int start = revision();
    EXPECT_FALSE(write({PersonalChapter({}, QStringLiteral("A"))}));
    EXPECT_EQ(revision(), start);
}

TEST_F(PersonalCorpusRepositoryTest, TheSavingTaskShowsOnlyAfterHalfASecondAndClosesWithTheWrite) {
    // Done within the delay: nothing is shown.
    write({PersonalChapter({}, QStringLiteral("A"))});
    EXPECT_EQ(overlay.entryCount(), 0);
    // The delay timer has to be gone as well, or it would show the saving task after the write had
    // ended.
    EXPECT_EQ(timers.activeTimers(500), 0);

    // Still running at 500 ms: the task shows, and it goes when the write ends.
    QCoro::Task<bool> writing = repository.writeChapters({PersonalChapter({}, QStringLiteral("B"))}, true);
    // The fake clock moves before the write is awaited, so the write is still pending when the
    // delay runs out.
    timers.advance(500);
    EXPECT_EQ(overlay.entryCount(), 1);
    EXPECT_EQ(overlay.state().message, UiI18n::tr(QStringLiteral("personalVocabulary.data.saving")));
    // The saving task is only a notice; the page stays usable while it shows.
    EXPECT_FALSE(overlay.state().blocksInteraction);
    EXPECT_TRUE(*test::awaitOutcome(std::move(writing)).value);
    EXPECT_EQ(overlay.entryCount(), 0);
}

TEST_F(PersonalCorpusRepositoryTest, AnUpdateAskedForAfterAWriteWorksOnThatWrite) {
    // The writer acting on an older read must not win: the update reads after the write lands.
    QCoro::Task<bool> writing =
        repository.writeChapters({PersonalChapter({}, QStringLiteral("Written"))}, true);
    QCoro::Task<std::optional<bool>> updating = repository.updateChapters(
        [](std::vector<PersonalChapter> chapters) -> std::optional<std::vector<PersonalChapter>> {
            // Appending to the list it is handed reveals which list the update read: two chapters,
            // "Written" and "Added", mean it saw the earlier write.
            chapters.emplace_back(std::vector<PersonalTest>{}, QStringLiteral("Added"));
            return chapters;
        });
    QCoro::Task<bool> later =
        repository.writeChapters({PersonalChapter({}, QStringLiteral("Last"))}, true);
    EXPECT_TRUE(*test::awaitOutcome(std::move(writing)).value);
    const std::optional<bool> updated = *test::awaitOutcome(std::move(updating)).value;
    // An update has three answers: empty when the callback declined, otherwise whether the store
    // changed.
    ASSERT_TRUE(updated.has_value());
    EXPECT_TRUE(*updated);
    // Taken before the last write is awaited, because that write replaces both chapters with a
    // single one.
    const Json afterUpdate = PracticeAccountFixture::stored("personal_corpus");
    EXPECT_TRUE(*test::awaitOutcome(std::move(later)).value);
    ASSERT_EQ(afterUpdate.size(), 2u);
    EXPECT_EQ(afterUpdate[0].value("chapter_name", ""), "Written");
    EXPECT_EQ(afterUpdate[1].value("chapter_name", ""), "Added");
    EXPECT_EQ(PracticeAccountFixture::stored("personal_corpus")[0].value("chapter_name", ""),
              "Last");

    // An update that changes nothing writes nothing.
    const std::optional<bool> none = *test::awaitOutcome(repository.updateChapters(
        [](std::vector<PersonalChapter>) -> std::optional<std::vector<PersonalChapter>> {
            return std::nullopt;
        })).value;
    EXPECT_FALSE(none.has_value());
}

TEST_F(PersonalCorpusRepositoryTest, DeletesOnlyExactlyMatchingWordsAndRecountsTheChapter) {
    PracticeAccountFixture::givenStored(
        "personal_corpus",
        Json::array({chapterJson("A", Json::array({sectionJson("S1", wordsJson({"a", "b", "c", "d"})),
                                                   sectionJson("S2", wordsJson({"x", "Apple"}))}))}));
    const Json before = PracticeAccountFixture::stored("personal_corpus");
    const int start = revision();

    struct Case {
        const char* name;
        int chapter;
        QMap<qint64, QString> words;
        int section;
    };
    // Each of these requests must leave the store, the revision and the returned word list
    // untouched, including positions, chapters and sections out of range.
    const Case unchanged[] = {
        {"no words", 0, {}, 0},
        {"case differs", 0, {{1, QStringLiteral("apple")}}, 1},
        {"position past the end", 0, {{9, QStringLiteral("a")}}, 0},
        {"chapter past the end", 3, {{0, QStringLiteral("a")}}, 0},
        {"section past the end", 0, {{0, QStringLiteral("a")}}, 5},
    };
    for (const Case& c : unchanged) {
        SCOPED_TRACE(c.name);
        const auto result = remove(c.chapter, c.words, c.section);
        EXPECT_EQ(result.deletedCount, 0);
        EXPECT_FALSE(result.saved);
        EXPECT_TRUE(result.remainingWords.isEmpty());
    }
    EXPECT_EQ(PracticeAccountFixture::stored("personal_corpus"), before);
    EXPECT_EQ(revision(), start);

    // Positions refer to the list before any deletion: "a" at 0 and "c" at 2 match and go, while
    // "D" at 3 differs in case from "d" and stays.
    const auto result =
        remove(0, {{0, QStringLiteral("a")}, {2, QStringLiteral("c")}, {3, QStringLiteral("D")}}, 0);
    EXPECT_EQ(result.deletedCount, 2);
    EXPECT_TRUE(result.saved);
    ASSERT_EQ(result.remainingWords.size(), 2);
    EXPECT_EQ(result.remainingWords[0].value("word", ""), "b");
    // The words left over are renumbered from 1, although the positions passed in count from 0.
    EXPECT_EQ(result.remainingWords[0].value("index", 0), 1);
    EXPECT_EQ(result.remainingWords[1].value("word", ""), "d");
    EXPECT_EQ(result.remainingWords[1].value("index", 0), 2);
    EXPECT_EQ(revision(), start + 1);

    const Json stored = PracticeAccountFixture::stored("personal_corpus");
    const Json& section = stored[0]["chapter_data"][0];
    EXPECT_EQ(section.value("words_number", 0), 2);
    EXPECT_EQ(section["words_data"].size(), 2u);
    // Two left here and two in the other section.
    EXPECT_EQ(stored[0].value("chapter_words_number", 0), 4);
}

TEST_F(PersonalCorpusRepositoryTest, TheLegacyDemoDataHookRemovesNothing) {
    PracticeAccountFixture::givenStored("personal_corpus",
                                        Json::array({chapterJson("A", Json::array())}));
    const Json before = PracticeAccountFixture::stored("personal_corpus");
    EXPECT_FALSE(*test::awaitOutcome(repository.removeLegacyDemoDataIfPresent()).value);
    EXPECT_EQ(PracticeAccountFixture::stored("personal_corpus"), before);
}

}  // namespace
}  // namespace corvanta
