#include "viewmodels/personal_word_manager.h"

#include "services/utils/user_facing_error_message.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include "task_outcome.h"

#include <functional>
#include <stdexcept>

namespace corvanta {
namespace {

// Reads finish when the test says so; writes are recorded as the JSON they would store and can
// be held open or made to fail.
class FakeCorpusRepository : public PersonalCorpusRepository {
public:
    struct Write {
        Json field;
        bool notifyObservers;
    };

    QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() override {
        auto read = std::make_shared<PendingRead>();
        read->gate.start();
        m_reads.push_back(read);
        co_await read->gate.future();
        if (!read->error.empty()) {
            throw std::runtime_error(read->error);
        }
        co_return InMemoryPersonalCorpusRepository::parseChapters(read->field);
    }

    QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters, bool notifyObservers,
                                    bool /*touchTimestamp*/ = true) override {
        writes.push_back(
            {InMemoryPersonalCorpusRepository::serializeChapters(chapters), notifyObservers});
        maxActiveWrites = std::max(maxActiveWrites, ++activeWrites);
        if (holdWrites) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            heldWrites.push_back(gate);
            co_await gate->future();
        }
        --activeWrites;
        if (!writeFailures.empty()) {
            const std::string error = writeFailures.front();
            writeFailures.erase(writeFailures.begin());
            throw std::runtime_error(error);
        }
        co_return true;
    }
    QCoro::Task<PersonalCorpusSectionWordDeletionResult> deleteWordsFromSection(
        int, QMap<qint64, QString>, int) override {
        co_return PersonalCorpusSectionWordDeletionResult{};
    }

    void completeRead(std::size_t read, Json field) {
        m_reads.at(read)->field = std::move(field);
        m_reads.at(read)->gate.finish();
    }
    void failRead(std::size_t read, std::string error) {
        m_reads.at(read)->error = std::move(error);
        m_reads.at(read)->gate.finish();
    }
    void releaseWrite(std::size_t write) { heldWrites.at(write)->finish(); }

    std::vector<Write> writes;
    std::vector<std::string> writeFailures;
    std::vector<std::shared_ptr<QPromise<void>>> heldWrites;
    bool holdWrites = false;
    int activeWrites = 0;
    int maxActiveWrites = 0;

private:
    struct PendingRead {
        QPromise<void> gate;
        Json field;
        std::string error;
    };
    std::vector<std::shared_ptr<PendingRead>> m_reads;
};

Json word(const char* text, bool correct = false) {
    return Json{{"word", text}, {"correct", correct}};
}

Json section(const char* name, Json words) {
    return Json{{"name", name}, {"words_data", std::move(words)}};
}

Json chapter(const char* name, Json sections) {
    return Json{{"chapter_name", name}, {"chapter_data", std::move(sections)}};
}

// One chapter per name, each with sections S1 and S2 of one word.
Json chaptersNamed(const std::vector<const char*>& names) {
    Json field = Json::array();
    for (const char* name : names) {
        field.push_back(chapter(name, Json::array({section("S1", Json::array({word("w1")})),
                                                   section("S2", Json::array({word("w2")}))})));
    }
    return field;
}

QStringList chapterNames(const std::vector<PersonalChapter>& chapters) {
    QStringList names;
    for (const PersonalChapter& c : chapters) {
        names.append(c.chapterName);
    }
    return names;
}

class PersonalWordManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        repository = std::make_shared<FakeCorpusRepository>();
        manager = std::make_unique<PersonalWordManager>(repository);
    }

    void givenLoaded(Json field) {
        auto load = manager->loadCorpus();
        repository->completeRead(0, std::move(field));
        QCoro::waitFor(load);
        repository->writes.clear();
    }

    std::shared_ptr<FakeCorpusRepository> repository;
    std::unique_ptr<PersonalWordManager> manager;
};

struct MoveCase {
    int from;
    int to;
    const char* order;  // empty: nothing happens
};

TEST_F(PersonalWordManagerTest, reorderChapterFollowsDropPositionRule) {
    const MoveCase cases[] = {
        {0, 3, "B,C,A"}, {0, 1, ""},  {2, 0, "C,A,B"}, {1, 2, ""},
        {1, 0, "B,A,C"}, {-1, 0, ""}, {3, 0, ""},      {1, 5, ""},
    };
    for (const MoveCase& c : cases) {
        SetUp();
        // GIVEN chapters A, B, C
        givenLoaded(chaptersNamed({"A", "B", "C"}));
        const int revision = manager->revision();
        // WHEN a chapter is dragged from one position to another
        QCoro::waitFor(manager->reorderChapter(c.from, c.to));
        // THEN a real move renumbers and saves silently; any other does nothing at all
        const QString expected = *c.order ? QString::fromLatin1(c.order) : QStringLiteral("A,B,C");
        EXPECT_EQ(chapterNames(manager->chapters()).join(','), expected) << c.from << "->" << c.to;
        EXPECT_EQ(repository->writes.size(), *c.order ? 1u : 0u) << c.from << "->" << c.to;
        EXPECT_EQ(manager->revision(), revision);
        for (std::size_t i = 0; *c.order && i < manager->chapters().size(); ++i) {
            EXPECT_EQ(manager->chapters()[i].index, static_cast<int>(i) + 1);
        }
    }
}

TEST_F(PersonalWordManagerTest, addChapterCleansTagsCaseInsensitively) {
    // GIVEN an empty vocabulary WHEN a chapter is added with messy tags
    givenLoaded(Json::array());
    QCoro::waitFor(manager->addChapter(QStringLiteral(" New "),
                                       {"Verbs", " ", "verbs", "Nouns ", "\u3000NOUNS"}));
    // THEN the name stays untrimmed, the first written form of each tag is kept, and it is saved
    ASSERT_EQ(manager->chapters().size(), 1u);
    EXPECT_EQ(manager->chapters()[0].chapterName, QStringLiteral(" New "));
    EXPECT_EQ(manager->chapters()[0].tags, (QStringList{"Verbs", "Nouns"}));
    ASSERT_EQ(repository->writes.size(), 1u);
    EXPECT_FALSE(repository->writes[0].notifyObservers);
    EXPECT_EQ(repository->writes[0].field[0]["index"], 1);
}

TEST_F(PersonalWordManagerTest, removeDuplicateWordsKeepsFirstOccurrenceAndRecounts) {
    // GIVEN apple in chapter 1 section 2 and again alone in chapter 2 section 1, words that
    // differ only by case or blanks, and a repeated blank word
    givenLoaded(Json::array(
        {chapter("C1", Json::array({section("S1", Json::array({word("pear", true), word("")})),
                                    section("S2", Json::array({word("apple", true), word("Apple"),
                                                               word(" apple")}))})),
         chapter("C2", Json::array({section("T1", Json::array({word("apple"), word("")})),
                                    section("T2", Json::array({word("plum", true)}))}))}));
    // WHEN duplicates are removed across all chapters
    const auto result = QCoro::waitFor(manager->removeDuplicateWords());
    // THEN only later exact repeats go; the emptied section is removed and counted
    EXPECT_EQ(result, (PersonalVocabularyDeduplicationResult{1, 1}));
    const auto& chapters = manager->chapters();
    ASSERT_EQ(chapters[1].chapterData.size(), 1u);
    EXPECT_EQ(chapters[1].chapterData[0].name, QStringLiteral("T2"));
    EXPECT_EQ(chapters[1].chapterData[0].index, 1);
    EXPECT_EQ(chapters[0].chapterData[1].wordsData.size(), 3u);
    EXPECT_EQ(chapters[0].chapterWordsNumber, 5);
    EXPECT_DOUBLE_EQ(chapters[0].chapterCorrectRate, 40.0);
    EXPECT_DOUBLE_EQ(chapters[0].chapterData[1].correctRate, 100.0 / 3);
    EXPECT_EQ(chapters[1].chapterWordsNumber, 1);
    EXPECT_DOUBLE_EQ(chapters[1].chapterCorrectRate, 100.0);
    // AND the stored field carries the new counts
    ASSERT_EQ(repository->writes.size(), 1u);
    EXPECT_EQ(repository->writes[0].field[1]["chapter_words_number"], 1);
}

TEST_F(PersonalWordManagerTest, removeDuplicateWordsInSubsetIgnoresOtherChapters) {
    // GIVEN three chapters all holding w1 and w2 WHEN only chapters 2 and 3 are deduplicated
    givenLoaded(chaptersNamed({"A", "B", "C"}));
    const auto result = QCoro::waitFor(manager->removeDuplicateWords(std::vector<int>{2, 1, 9}));
    // THEN chapter A keeps its words, B (first in the corpus order given) keeps them, C loses both
    EXPECT_EQ(result, (PersonalVocabularyDeduplicationResult{2, 2}));
    const auto& chapters = manager->chapters();
    EXPECT_EQ(PersonalWordManager::countWordsInChapters({chapters[0]}), 2);
    EXPECT_EQ(chapters[0].chapterData.size(), 2u);
    EXPECT_TRUE(chapters[1].chapterData.empty());
    EXPECT_EQ(chapters[2].chapterData.size(), 2u);
    EXPECT_EQ(chapters[2].index, 3);
}

TEST_F(PersonalWordManagerTest, savedCountsAreCurrentInTheSameSave) {
    // GIVEN a chapter WHEN a section with a stale count is added
    givenLoaded(chaptersNamed({"A"}));
    PersonalTest added(QStringLiteral("new"),
                       {PersonalWord(QStringLiteral("x")), PersonalWord(QStringLiteral("y"))});
    added.wordsNumber = 7;
    QCoro::waitFor(manager->addTestToChapter(0, added));
    // THEN the very first save stores the recounted section and chapter
    ASSERT_EQ(repository->writes.size(), 1u);
    const Json& stored = repository->writes[0].field[0];
    EXPECT_EQ(stored["chapter_words_number"], 4);
    EXPECT_EQ(stored["chapter_data"][2]["words_number"], 2);
    EXPECT_EQ(stored["chapter_data"][2]["index"], 3);
}

using Edit = std::function<QCoro::Task<void>(PersonalWordManager&)>;

struct RaceCase {
    const char* name;
    Edit edit;
    std::function<void(const std::vector<PersonalChapter>&)> check;
};

TEST_F(PersonalWordManagerTest, loadEndingAfterAnEditNeverOverwritesIt) {
    const RaceCase cases[] = {
        {"renameChapter", [](auto& m) { return m.renameChapter(0, QStringLiteral("Renamed")); },
         [](const auto& c) { EXPECT_EQ(c[0].chapterName, QStringLiteral("Renamed")); }},
        {"deleteChapter", [](auto& m) { return m.deleteChapter(0); },
         [](const auto& c) { EXPECT_EQ(chapterNames(c), QStringList{"B"}); }},
        {"addChapter", [](auto& m) { return m.addChapter(QStringLiteral("N"), {}); },
         [](const auto& c) { EXPECT_EQ(c.size(), 3u); }},
        {"renameTest", [](auto& m) { return m.renameTest(1, 0, QStringLiteral("T")); },
         [](const auto& c) { EXPECT_EQ(c[1].chapterData[0].name, QStringLiteral("T")); }},
        {"reorderTest", [](auto& m) { return m.reorderTest(0, 1, 0); },
         [](const auto& c) { EXPECT_EQ(c[0].chapterData[0].name, QStringLiteral("S2")); }},
        {"replaceTestWithMultiple",
         [](auto& m) {
             return m.replaceTestWithMultiple(
                 0, 0,
                 {PersonalTest(QStringLiteral("P"), {}), PersonalTest(QStringLiteral("Q"), {})});
         },
         [](const auto& c) { EXPECT_EQ(c[0].chapterData.size(), 3u); }},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // GIVEN a loaded vocabulary and a reload that is still reading
        givenLoaded(chaptersNamed({"A", "B"}));
        auto reload = manager->loadCorpus();
        // WHEN the learner edits before the reload finishes with the old content
        auto edit = c.edit(*manager);
        repository->completeRead(1, chaptersNamed({"A", "B"}));
        QCoro::waitFor(reload);
        QCoro::waitFor(edit);
        // THEN the edit stays, in memory and in the store, and loading has ended
        c.check(manager->chapters());
        c.check(*InMemoryPersonalCorpusRepository::parseChapters(repository->writes.back().field));
        EXPECT_FALSE(manager->isLoading());
    }
}

TEST_F(PersonalWordManagerTest, newerLoadAndClearWinOverOlderLoad) {
    // GIVEN two loads running WHEN the newer ends first and the older after it
    auto first = manager->loadCorpus();
    auto second = manager->loadCorpus();
    repository->completeRead(1, chaptersNamed({"new"}));
    QCoro::waitFor(second);
    EXPECT_FALSE(manager->isLoading());
    repository->failRead(0, "late failure");
    QCoro::waitFor(first);
    // THEN the newer result stays and the older failure is not shown
    EXPECT_EQ(chapterNames(manager->chapters()), QStringList{"new"});
    EXPECT_TRUE(manager->errorMessage().isNull());

    // GIVEN a third load WHEN the learner changes and the load ends THEN the list stays empty
    auto third = manager->loadCorpus();
    manager->clearLoadedCorpus();
    EXPECT_FALSE(manager->isLoading());
    repository->completeRead(2, chaptersNamed({"other learner"}));
    QCoro::waitFor(third);
    EXPECT_TRUE(manager->chapters().empty());
}

TEST_F(PersonalWordManagerTest, failedOrAbsentReadIsHandled) {
    // GIVEN a loaded vocabulary WHEN a reload fails THEN the chapters stay and the error shows
    givenLoaded(chaptersNamed({"A"}));
    auto reload = manager->loadCorpus();
    repository->failRead(1, "disk gone");
    QCoro::waitFor(reload);
    EXPECT_EQ(chapterNames(manager->chapters()), QStringList{"A"});
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to load corpus: disk gone"));
    // WHEN the stored field is not a list THEN the vocabulary is empty and the error cleared
    auto next = manager->loadCorpus();
    repository->completeRead(2, Json::object());
    QCoro::waitFor(next);
    EXPECT_TRUE(manager->chapters().empty());
    EXPECT_TRUE(manager->errorMessage().isNull());
}

TEST_F(PersonalWordManagerTest, savesRunOneAfterAnotherInOrder) {
    // GIVEN a store whose writes finish only when released
    givenLoaded(chaptersNamed({"A"}));
    repository->holdWrites = true;
    QSignalSpy notified(manager.get(), &PersonalWordManager::changed);
    // WHEN two renames come quickly
    auto first = manager->renameChapter(0, QStringLiteral("one"));
    auto second = manager->renameChapter(0, QStringLiteral("two"));
    EXPECT_EQ(notified.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->writes.size() == 1; }, 5000));
    // THEN the second save waits for the first, and the store ends with the second name
    QCoreApplication::processEvents();
    EXPECT_EQ(repository->writes.size(), 1u);
    repository->releaseWrite(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->writes.size() == 2; }, 5000));
    repository->releaseWrite(1);
    QCoro::waitFor(first);
    QCoro::waitFor(second);
    EXPECT_EQ(repository->maxActiveWrites, 1);
    EXPECT_EQ(repository->writes[1].field[0]["chapter_name"], "two");
    // AND the optimistic saves add no notification of their own
    EXPECT_EQ(notified.count(), 2);
}

TEST_F(PersonalWordManagerTest, failedSaveFailsTheEditShowsCleanedErrorAndChainGoesOn) {
    // GIVEN a store whose next write fails with a text naming a server address
    givenLoaded(chaptersNamed({"A"}));
    const std::string error = "upload to https://sync.example.com:8443/corpus failed";
    repository->writeFailures.push_back(error);
    // WHEN an edit is saved THEN the edit fails with the write
    EXPECT_TRUE(test::awaitOutcome(manager->renameChapter(0, QStringLiteral("one"))).error);
    // AND the learner sees the prefixed, cleaned text without the address
    EXPECT_EQ(manager->errorMessage(),
              QStringLiteral("Failed to save corpus: ") +
                  UserFacingErrorMessage::sanitize(QString::fromStdString(error)));
    EXPECT_FALSE(manager->errorMessage().contains(QStringLiteral("8443")));
    // AND the next edit is still saved
    QCoro::waitFor(manager->renameChapter(0, QStringLiteral("two")));
    ASSERT_EQ(repository->writes.size(), 2u);
    EXPECT_EQ(repository->writes[1].field[0]["chapter_name"], "two");
}

TEST_F(PersonalWordManagerTest, outOfRangeIndexesDoNothing) {
    // GIVEN one chapter with two sections WHEN operations name positions that do not exist
    givenLoaded(chaptersNamed({"A"}));
    const int revision = manager->revision();
    QCoro::waitFor(manager->deleteChapter(1));
    QCoro::waitFor(manager->renameTest(0, 2, QStringLiteral("x")));
    QCoro::waitFor(manager->deleteTest(-1, 0));
    QCoro::waitFor(manager->addTestToChapter(1, PersonalTest()));
    QCoro::waitFor(manager->reorderTest(0, 2, 0));
    // THEN nothing changes, nobody is notified and nothing is saved
    EXPECT_EQ(manager->revision(), revision);
    EXPECT_TRUE(repository->writes.empty());
    EXPECT_EQ(manager->chapters()[0].chapterData[0].name, QStringLiteral("S1"));
}

}  // namespace
}  // namespace corvanta
