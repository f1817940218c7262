// The corpus loader against the stand-in backend: stored sections, hydration paths, the online
// book index and its update. A fake backend only forces faults.
#include "services/dictation/dictation_corpus_loader.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"

#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "devserver_environment.h"
#include "eventually.h"
#include "memory_preference_store.h"
#include "task_gate.h"
#include "task_outcome.h"

#include <QTemporaryDir>


#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

const QString kEmail = QStringLiteral("corpus-learner@example.com");

Json parse(const char* text) {
    return jsonParse(text);
}

// A book of the stand-in with explicit section ids.
Json demoBook(const std::string& name, const std::string& updateTime, const Json& chapters) {
    return Json{{"corpus_name", name},
                {"name", name},
                {"language", "english"},
                {"type", "word"},
                {"trans_languages", Json::array({"zh_cn"})},
                {"update_time", updateTime},
                {"chapters", chapters}};
}

Json words(std::initializer_list<const char*> texts) {
    Json out = Json::array();
    for (const char* text : texts) {
        out.push_back(Json{{"word", text}, {"trans_str", "n."}});
    }
    return out;
}

// The stored chapters of a book in its metadata form, as the index build leaves them.
Json storedBook(const std::string& book, const Json& sectionsByChapter) {
    Json chapters = Json::array();
    for (auto it = sectionsByChapter.begin(); it != sectionsByChapter.end(); ++it) {
        Json sections = Json::array();
        int index = 0;
        for (const Json& id : it.value()) {
            sections.push_back(Json{{"id", id},
                                    {"index", index++},
                                    {"name", id},
                                    {"corpus_name", book},
                                    {"chapter_name", it.key()},
                                    {"words_data", Json::array()},
                                    {"words_number", 2}});
        }
        chapters.push_back(Json{{"chapter_name", it.key()}, {"chapter_data", sections}});
    }
    return chapters;
}

[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

class CorpusLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = testing::DevServerEnvironment::server().get();
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        PracticeDataStorage::bindAccount(kEmail);
        DictationCorpusLoader::clearCache();
        DictationCorpusLoader::setBackendFactory(nullptr);
    }
    void TearDown() override {
        DictationCorpusLoader::setBackendFactory(nullptr);
        DictationCorpusLoader::clearCache();
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
    }

    template <typename T>
    T run(QCoro::Task<T> task) {
        return test::awaitValue(std::move(task));
    }
    void install(const Json& book) {
        ASSERT_TRUE(server->installCorpusBook(QByteArray::fromStdString(jsonDump(book))));
    }
    void givenStored(const std::string& key, const Json& value) {
        PracticeDataStorage storage;
        ASSERT_TRUE(run(storage.saveField(QString::fromStdString(key), value, false)));
    }
    Json stored(const std::string& key) {
        const auto value = run(PracticeDataStorage::readCorpusField(QString::fromStdString(key)));
        return value ? *value : Json();
    }

    testing::DevServer* server = nullptr;
    QTemporaryDir m_root;
    DictationCorpusLoader loader;
};

TEST_F(CorpusLoaderTest, storedSectionIsSelectedWithoutLoadingTheGroups) {
    // GIVEN a stored book whose third chapter's sixth section has its words
    Json book = storedBook("shelf", parse(R"({"A":["a1"],"B":["b1"],"C":["c1","c2","c3","c4","c5","c6"]})"));
    book[2]["chapter_data"][5]["words_data"] = words({"apple", "pear"});
    givenStored("shelf", book);
    DictationCorpusLoader::clearCache();

    // WHEN it is selected without the online check
    const auto selection = run(loader.loadSelection(QStringLiteral("shelf"), 2, 5, false));

    // THEN it comes from the stored section: its words, the chapter's others without words,
    // and no group load was started
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->test.wordsData.size(), 2);
    EXPECT_EQ(selection->chapter.chapterData.size(), 6);
    EXPECT_TRUE(selection->chapter.chapterData.at(0).wordsData.isEmpty());
    EXPECT_TRUE(selection->chapter.chapterData.at(5).selected);
    const DictationCorpusGroups first = run(loader.loadGroups(false));
    const DictationCorpusGroups second = run(loader.loadGroups(false));
    EXPECT_EQ(first.get(), second.get()) << "the second call shares the first load";
}

struct HydrationCase {
    const char* name;
    const char* storedCloudTime;  // of the stored section, which has its words
    bool bookChanged;             // the stand-in's book has new words since then
    bool expectNewWords;
};

class HydrationPathTest : public CorpusLoaderTest,
                          public ::testing::WithParamInterface<HydrationCase> {};

TEST_P(HydrationPathTest, cloudTimeDecidesWhetherTheSectionIsRebuilt) {
    const HydrationCase& c = GetParam();
    const std::string name = std::string("hydr-") + c.name;
    const std::string id = name + "-s1";
    // GIVEN the stand-in's book at time 1000 and a stored copy of its section
    Json section{{"id", id}, {"name", "S1"}, {"words", words({"cat", "dog"})}};
    if (c.bookChanged) {
        section["words"] = words({"cat", "dog", "owl"});
    }
    install(demoBook(name, "1000", Json::array({Json{{"chapter_name", "C1"},
                                                     {"sections", Json::array({section})}}})));
    Json book = storedBook(name, Json{{"C1", Json::array({id})}});
    Json storedWords = words({"cat", "dog"});
    storedWords[0]["input_value"] = "cat";
    storedWords[0]["practiced"] = true;
    int position = 0;
    for (Json& word : storedWords) {
        // The ids the stand-in gives its words: practice follows a word by its id.
        word["id"] = id + "-w" + std::to_string(++position);
        word["syllables"] = "x";
        word["translate_list"] = Json::array();
        word["dictionary_metadata_version"] = 1;
    }
    book[0]["chapter_data"][0]["words_data"] = storedWords;
    book[0]["chapter_data"][0]["old_cloud_time"] = c.storedCloudTime;
    givenStored(name, book);

    // WHEN the section is selected with the online check
    const auto selection =
        run(loader.loadSelection(QString::fromStdString(name), 0, 0, true));

    // THEN only a changed book (or one without a usable stored time) brings new words, and the
    // learner's answer stays with its word
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->test.wordsData.size(), c.expectNewWords ? 3 : 2);
    EXPECT_EQ(selection->test.wordsData.at(0).inputValue, "cat");
    EXPECT_TRUE(selection->test.wordsData.at(0).practiced);
}

INSTANTIATE_TEST_SUITE_P(
    CloudTime, HydrationPathTest,
    ::testing::Values(HydrationCase{"unchanged", "1000", true, false},
                      HydrationCase{"changed", "999", true, true},
                      HydrationCase{"zero", "0", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WordFileCase {
    const char* form;
};

class WordFileTest : public CorpusLoaderTest, public ::testing::WithParamInterface<WordFileCase> {};

TEST_P(WordFileTest, sectionWithoutWordsReadsItsWordFile) {
    const std::string name = std::string("file-") + GetParam().form;
    const std::string id = name + "-s1";
    // GIVEN a book whose section call answers without words, its file in the given form
    Json book = demoBook(name, "5", Json::array({Json{
                                        {"chapter_name", "C1"},
                                        {"sections", Json::array({Json{{"id", id},
                                                                       {"name", "S1"},
                                                                       {"words", words({"sun", "moon"})}}})}}}));
    book["words_by_id"] = false;
    book["word_file_form"] = GetParam().form;
    install(book);

    // WHEN the section is selected with nothing stored
    const auto selection = run(loader.loadSelection(QString::fromStdString(name), 0, 0, true));

    // THEN the book was built from the index, its words came from the file and were stored
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->test.wordsData.size(), 2);
    EXPECT_EQ(selection->test.wordsData.at(1).word, "moon");
    const Json saved = stored(name);
    ASSERT_TRUE(saved.is_array());
    EXPECT_EQ(saved[0]["chapter_data"][0]["words_data"].size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Forms, WordFileTest,
                         ::testing::Values(WordFileCase{"list"}, WordFileCase{"data"},
                                           WordFileCase{"encrypted"}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST_F(CorpusLoaderTest, onlyLongCjkWordsAreSplit) {
    // GIVEN a book with a CJK word of 10 and one of 11 characters
    const std::string name = "split-book";
    const std::string id = "split-book-s1";
    install(demoBook(name, "7", Json::array({Json{
                                     {"chapter_name", "C1"},
                                     {"sections", Json::array({Json{{"id", id},
                                                                    {"name", "S1"},
                                                                    {"words", words({"一二三四五六七八九十",
                                                                                     "一二三四五六七八九十一"})}}})}}})));

    const auto selection = run(loader.loadSelection(QString::fromStdString(name), 0, 0, true));

    // THEN only the eleven-character word has parts
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->test.wordsData.size(), 2);
    EXPECT_TRUE(selection->test.wordsData.at(0).wordSplit().isEmpty());
    EXPECT_EQ(selection->test.wordsData.at(1).wordSplit().size(), 11);
}

TEST_F(CorpusLoaderTest, indexCheckOffersMovedSectionsAndTheUpdateKeepsPractice) {
    const std::string name = "moved-book";
    // GIVEN the stored book: chapter A holds a1 and a2 (a1 with an answer), B holds b1
    Json book = storedBook(name, parse(R"({"A":["a1","a2"],"B":["b1"]})"));
    book[0]["chapter_data"][0]["words_data"] = words({"cat"});
    book[0]["chapter_data"][0]["practice"] = true;
    givenStored(name, book);
    // AND online a2 moved to chapter B, and a1 gone... no: a1 stays, b1 is gone
    install(demoBook(name, "2", parse(R"([
        {"chapter_name":"A","sections":[{"id":"a1","name":"a1","words":[{"word":"cat"}]}]},
        {"chapter_name":"B","sections":[{"id":"a2","name":"a2","words":[]},{"id":"b2","name":"b2","words":[]}]}])")));

    // WHEN the index is checked
    const auto update = run(loader.checkOnlineCorpusIndex(QString::fromStdString(name)));

    // THEN an update is offered with the new chapters and rows
    ASSERT_TRUE(update);
    EXPECT_EQ(update->chapterCount, 2);
    EXPECT_EQ(update->rows.size(), 3u);

    // WHEN it is applied
    ASSERT_FALSE(awaitOutcome(loader.applyOnlineCorpusIndexUpdate(*update)).error);

    // THEN the stored book follows the index: a1 keeps its words and practice, b1 is gone
    const Json saved = stored(name);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["chapter_data"][0]["id"], "a1");
    EXPECT_EQ(saved[0]["chapter_data"][0]["practice"], true);
    EXPECT_EQ(saved[0]["chapter_data"][0]["words_data"].size(), 1u);
    EXPECT_EQ(saved[1]["chapter_data"][0]["id"], "a2");
    EXPECT_EQ(saved[1]["chapter_data"][1]["id"], "b2");
    EXPECT_EQ(saved[1]["chapter_data"][1]["record_time"].is_string(), true);
    // AND a second check finds nothing to offer
    EXPECT_FALSE(run(loader.checkOnlineCorpusIndex(QString::fromStdString(name))));
}

struct StoredFormCase {
    const char* name;
    bool asText;  // the book is stored as JSON text, as older versions left it
};

class MissingSectionTest : public CorpusLoaderTest,
                           public ::testing::WithParamInterface<StoredFormCase> {};

TEST_P(MissingSectionTest, theOnlineBuildNeverReplacesABookWhoseSectionsItWouldDrop) {
    const std::string name = std::string("drop-") + GetParam().name;
    // GIVEN a stored book whose only section a1 has practice, and an online index that no
    // longer lists a1 but has a second chapter
    Json book = storedBook(name, parse(R"({"A":["a1"]})"));
    book[0]["chapter_data"][0]["words_data"] = words({"cat"});
    book[0]["chapter_data"][0]["practice"] = true;
    const Json original = GetParam().asText ? Json(jsonDump(book)) : book;
    givenStored(name, original);
    install(demoBook(name, "3", parse(R"([
        {"chapter_name":"A","sections":[{"id":"a9","name":"a9","words":[{"word":"owl"}]}]},
        {"chapter_name":"B","sections":[{"id":"b1","name":"b1","words":[{"word":"sun"}]}]}])")));

    // WHEN a section of the chapter the stored book lacks is selected
    const auto selection = run(loader.loadSelection(QString::fromStdString(name), 1, 0, false));

    // THEN the online build serves it, and the stored book keeps its section and practice
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->test.id, QStringLiteral("b1"));
    ASSERT_EQ(selection->test.wordsData.size(), 1);
    EXPECT_EQ(selection->test.wordsData.at(0).word, QStringLiteral("sun"));
    const Json saved = stored(name);
    EXPECT_EQ(saved.is_string(), GetParam().asText);
    const Json kept = saved.is_string() ? jsonParse(saved.get<std::string>()) : saved;
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0]["chapter_data"].size(), 1u);
    EXPECT_EQ(kept[0]["chapter_data"][0]["id"], "a1");
    EXPECT_EQ(kept[0]["chapter_data"][0]["practice"], true);
    EXPECT_EQ(kept[0]["chapter_data"][0]["words_data"][0]["word"], "cat");
}

INSTANTIATE_TEST_SUITE_P(StoredForms, MissingSectionTest,
                         ::testing::Values(StoredFormCase{"list", false},
                                           StoredFormCase{"text", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend that answers every call with nothing; the held ones below hold one call at a gate.
class QuietBackend : public DictationCorpusBackend {
public:
    QCoro::Task<Json> getCorpusSectionById(QString, std::optional<Json>, Json) override {
        co_return Json::object();
    }
    QCoro::Task<Json> getOnlineCorpusSection(QString, Json) override { co_return Json::object(); }
    QCoro::Task<Json> getCorpusWordsById(QString, Json) override { co_return Json::array(); }
    QCoro::Task<QHash<QString, QStringList>> splitCjkWords(QStringList) override { co_return {}; }
    QCoro::Task<Json> getOnlineCorpusBookIndex(QString) override { co_return Json::array(); }
    QCoro::Task<WordFileResponse> getWordFile(QUrl) override { co_return WordFileResponse{}; }
    Json decryptEncryptedJson(const QString&) override { return Json(); }
    void dispose() override {}
};

// Answers the section call once the test opens the gate, with a newer copy of the section.
class HeldSectionBackend : public QuietBackend {
public:
    HeldSectionBackend(std::shared_ptr<test::TaskGate> gate, Json section)
        : m_gate(std::move(gate)), m_section(std::move(section)) {}
    QCoro::Task<Json> getCorpusSectionById(QString, std::optional<Json>, Json) override {
        const std::shared_ptr<test::TaskGate> gate = m_gate;
        const Json section = m_section;
        co_await gate->wait();
        co_return section;
    }
    QCoro::Task<Json> getOnlineCorpusSection(QString, Json) override { co_return m_section; }

private:
    std::shared_ptr<test::TaskGate> m_gate;
    Json m_section;
};

TEST_F(CorpusLoaderTest, theSectionWriteBackKeepsThePracticeSavedWhileItWasFetched) {
    // GIVEN a stored section not yet practised, whose online copy has a new word
    const std::string name = "held-section-book";
    Json book = storedBook(name, parse(R"({"A":["s1"]})"));
    Json& section = book[0]["chapter_data"][0];
    section["words_data"] = words({"cat"});
    section["old_cloud_time"] = "1";
    section["record_time"] = "";
    section["practice"] = false;
    section["practiced_number"] = 0;
    givenStored(name, book);
    auto gate = std::make_shared<test::TaskGate>();
    const Json online{{"id", "s1"}, {"name", "s1"}, {"old_cloud_time", "2"},
                      {"words_data", words({"cat", "dog"})}};
    DictationCorpusLoader::setBackendFactory(
        [gate, online] { return std::make_unique<HeldSectionBackend>(gate, online); });
    auto loading = loader.loadSelection(QString::fromStdString(name), 0, 0, true);

    // WHEN the learner's practice of that section is saved while the section is on its way
    section["record_time"] = "2026-01-02 10:00:00";
    section["practice"] = true;
    section["practiced_number"] = 1;
    section["correct_rate"] = "100.00";
    givenStored(name, book);
    gate->release();
    const test::Outcome<std::optional<DictationSelection>> loaded = awaitOutcome(std::move(loading));

    // THEN the section written back has the new words and the practice saved meanwhile
    ASSERT_FALSE(loaded.error);
    ASSERT_TRUE(*loaded.value);
    EXPECT_EQ((*loaded.value)->test.wordsData.size(), 2);
    const Json saved = stored(name)[0]["chapter_data"][0];
    EXPECT_EQ(saved["words_data"].size(), 2u);
    EXPECT_EQ(saved["record_time"], "2026-01-02 10:00:00");
    EXPECT_EQ(saved["practice"], true);
    EXPECT_EQ(saved["practiced_number"], 1);
    EXPECT_EQ(saved["correct_rate"], "100.00");
}

// Holds the index answer until the test opens the gate, so that a save can land meanwhile.
class HeldIndexBackend : public QuietBackend {
public:
    explicit HeldIndexBackend(std::shared_ptr<test::TaskGate> gate) : m_gate(std::move(gate)) {}
    QCoro::Task<Json> getOnlineCorpusBookIndex(QString) override {
        const std::shared_ptr<test::TaskGate> gate = m_gate;
        co_await gate->wait();
        co_return parse(R"([{"corpus_id":"x1","chapter_name":"X","name":"x1"}])");
    }

private:
    std::shared_ptr<test::TaskGate> m_gate;
};

TEST_F(CorpusLoaderTest, fieldSaveQueuedDuringTheIndexFetchSurvivesRecovery) {
    // GIVEN a configured book with no chapters beside a stored one, and an index fetch that is
    // held
    givenStored("shelf", storedBook("shelf", parse(R"({"A":["a1"]})")));
    givenStored("corpus_info", parse(R"([{"corpus_name":"shelf"},{"corpus_name":"held-book"}])"));
    auto gate = std::make_shared<test::TaskGate>();
    DictationCorpusLoader::setBackendFactory(
        [gate] { return std::make_unique<HeldIndexBackend>(gate); });
    auto recovery = loader.recoverMissingConfiguredCorpora();

    // WHEN another field is saved while the index is on its way, and the fetch then answers
    givenStored("other", parse(R"(["kept"])"));
    gate->release();
    const test::Outcome<bool> recovered = awaitOutcome(std::move(recovery));

    // THEN the book was built and the other save is still there
    ASSERT_FALSE(recovered.error);
    EXPECT_TRUE(*recovered.value);
    EXPECT_EQ(stored("other"), parse(R"(["kept"])"));
    EXPECT_EQ(stored("held-book")[0]["chapter_data"][0]["id"], "x1");
}

TEST(CorpusLoaderRules, practiceMergesByIdThenByWordText) {
    // GIVEN stored words with answers and a remote list whose texts changed
    const Json stored = parse(R"([
        {"id":"w1","word":"colour","input_value":"x","practiced":true},
        {"word":"Dog","input_value":"first"},
        {"word":"dog","input_value":"second","image_src":"secure-image:aa"}])");
    const Json remote = parse(R"([{"id":"w1","word":"color"},{"word":" dog "},"owl"])");

    const Json merged = DictationCorpusLoader::mergePracticeIntoRemoteWords(stored, remote);

    // THEN the id match keeps its answer, the later text match wins, plain texts pass
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0]["word"], "color");
    EXPECT_EQ(merged[0]["input_value"], "x");
    EXPECT_EQ(merged[1]["input_value"], "second");
    EXPECT_EQ(merged[1]["image_src"], "secure-image:aa");
    EXPECT_EQ(merged[2]["word"], "owl");
}

struct StructureCase {
    const char* name;
    const char* rows;
    bool matches;
};

class IndexStructureTest : public ::testing::TestWithParam<StructureCase> {};

TEST_P(IndexStructureTest, onlyChapterNamesAndOrderedIdsCount) {
    const Json chapters = storedBook("b", parse(R"({"A":["a1","a2"],"B":["b1"]})"));
    EXPECT_EQ(DictationCorpusLoader::onlineIndexMatchesLocal(parse(GetParam().rows), chapters),
              GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexStructureTest,
    ::testing::Values(
        StructureCase{"renamedSectionsAndCounts",
                      R"([{"corpus_id":"a1","chapter_name":"A","name":"new","words_number":9},
                          {"corpus_id":"a2","chapter_name":"A"},{"corpus_id":"b1","chapter_name":"B"}])",
                      true},
        StructureCase{"reordered",
                      R"([{"corpus_id":"a2","chapter_name":"A"},{"corpus_id":"a1","chapter_name":"A"},
                          {"corpus_id":"b1","chapter_name":"B"}])",
                      false},
        StructureCase{"movedToAnotherChapter",
                      R"([{"corpus_id":"a1","chapter_name":"A"},{"corpus_id":"a2","chapter_name":"B"},
                          {"corpus_id":"b1","chapter_name":"B"}])",
                      false},
        StructureCase{"rowsWithoutIdsAreSkipped",
                      R"([{"corpus_id":"a1","chapter_name":"A"},{"chapter_name":"A"},
                          {"corpus_id":"a2","chapter_name":"A"},{"corpus_id":"b1","chapter_name":"B"}])",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorpusLoaderRules, draftBoolKnowsOnlyItsOwnWords) {
    EXPECT_EQ(DictationCorpusLoader::optionalDraftBool(Json("yes")), std::nullopt);
    EXPECT_EQ(DictationCorpusLoader::optionalDraftBool(Json(" TRUE ")), true);
    EXPECT_EQ(DictationCorpusLoader::optionalDraftBool(Json(0)), false);
}

TEST(CorpusLoaderRules, metadataChapterCountsRatesFromRawWords) {
    const Json chapter = DictationCorpusLoader::metadataChapterJson(parse(R"({"chapter_data":[
        {"words_number":20,"correct_rate":"50"},
        {"words_data":[{"correct":true},{"correct":"1"},{"correct":false,"practiced":"no",
                        "input_history":[{"t":1}]}]}]})"));
    EXPECT_EQ(chapter["chapter_data"][1]["correct_rate"], "66.67");
    EXPECT_EQ(chapter["chapter_data"][1]["practiced_number"], 1);
    EXPECT_EQ(chapter["chapter_data"][1]["words_data"], Json::array());
    // 10 correct of 20 plus 2 of 3
    EXPECT_EQ(chapter["chapter_correct_rate"], "52.17");
}

// Answers the split of long CJK words once the test opens the gate.
class HeldSplitBackend : public QuietBackend {
public:
    explicit HeldSplitBackend(std::shared_ptr<test::TaskGate> gate) : m_gate(std::move(gate)) {}
    QCoro::Task<QHash<QString, QStringList>> splitCjkWords(QStringList words) override {
        const std::shared_ptr<test::TaskGate> gate = m_gate;
        co_await gate->wait();
        QHash<QString, QStringList> parts;
        for (const QString& word : words) {
            parts.insert(word, word.split(QString(), Qt::SkipEmptyParts));
        }
        co_return parts;
    }

private:
    std::shared_ptr<test::TaskGate> m_gate;
};

TEST_F(CorpusLoaderTest, theSplitsCachedInAPersonalSectionKeepAnEditMadeMeanwhile) {
    // GIVEN a personal section whose long CJK word has no parts yet
    auto repository = std::make_shared<StoredPersonalCorpusRepository>();
    setDictationPersonalCorpusRepository(repository);
    const QString word = QString::fromUtf8("一二三四五六七八九十一");
    PersonalChapter chapter({PersonalTest(QStringLiteral("P1"), {PersonalWord(word)})},
                            QStringLiteral("Mine"));
    ASSERT_TRUE(run(repository->writeChapters({chapter}, false)));
    auto gate = std::make_shared<test::TaskGate>();
    DictationCorpusLoader::setBackendFactory(
        [gate] { return std::make_unique<HeldSplitBackend>(gate); });
    auto loading = loader.loadSelection(QStringLiteral("personal_corpus"), 0, 0, true);
    ASSERT_EVENTUALLY(gate->hasWaiter(), 5000);

    // WHEN the learner's edit of the word is being saved as the parts arrive and are cached
    auto editing = repository->updateChapters([](std::vector<PersonalChapter> chapters) {
        chapters[0].chapterData[0].wordsData[0].trans = QStringLiteral("edited");
        return std::optional(std::move(chapters));
    });
    gate->release();
    ASSERT_TRUE(run(std::move(loading)));
    ASSERT_TRUE(run(std::move(editing)).value_or(false));
    ASSERT_EVENTUALLY(!run(repository->readChapters()).front().chapterData[0].wordsData[0]
                           .wordSplit.isEmpty(),
                      5000);

    // THEN the stored word has both its parts and the edit
    const PersonalWord stored = run(repository->readChapters()).front().chapterData[0].wordsData[0];
    EXPECT_EQ(stored.wordSplit.size(), 11);
    EXPECT_EQ(stored.trans, QStringLiteral("edited"));
    setDictationPersonalCorpusRepository(nullptr);
}

}  // namespace
}  // namespace corvanta
