// The practice data store's write and read paths against a temporary folder.
#include "practice_store_fixture.h"

#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_sanitizer.h"

#include "eventually.h"
#include "preference_store.h"

#include <QSignalSpy>

namespace corvanta::testing {
namespace {

using namespace practice_layout;

const QString kEmail = QStringLiteral("learner@example.com");

Json sampleData() {
    return Json{{"timestamp", "100"},
                {"corpus_info", {{"books", Json::array({"b1"})}}},
                {"b1", makeBook("b1", 2, 3, 4)},
                {"review_data", {{"wrong_words", Json::array()}}}};
}

Json answered(Json book, int chapter, int section, const std::string& answer) {
    book[chapter]["chapter_data"][section]["words_data"][0]["input_value"] = answer;
    return book;
}

class PracticeDataStorageTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
    }
    PracticeDataStorage storage;
};

TEST_F(PracticeDataStorageTest, WholeSaveRoundTripsThroughShardsAfterTheCacheIsDropped) {
    // GIVEN a saved map
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));

    // THEN its layout is on disk: metadata, manifest in map order, one shard per other key
    EXPECT_EQ(stored(kMetadataKey), R"({"timestamp":"100","corpus_info":{"books":["b1"]}})");
    EXPECT_EQ(stored(kManifestKey), R"(["b1","review_data"])");
    EXPECT_EQ(stored(sectionManifestBase("b1")), R"(["0:0","0:1","0:2","1:0","1:1","1:2"])");
    EXPECT_TRUE(stored(sectionShardBase("b1", 1, 2)));

    // WHEN the memory is dropped and the data read again
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());

    // THEN the stored (sanitised) map comes back in the same order
    ASSERT_TRUE(read);
    EXPECT_EQ(jsonDump(*read), jsonDump(sanitizePracticeDataForPersistence(sampleData())));
}

TEST_F(PracticeDataStorageTest, SectionShardKeepsTheChapterAndSectionKeysInTheirOrder) {
    // GIVEN a chapter with keys on both sides of its sections, and sections with keys after
    // their words
    Json data = sampleData();
    Json& chapter = data["b1"][0];
    Json reordered = Json::object();
    reordered["before"] = "x";
    reordered["chapter_data"] = chapter["chapter_data"];
    reordered["after"] = Json::array({1, 2});
    for (Json& section : reordered["chapter_data"]) {
        section["title_after_words"] = "t";
    }
    chapter = reordered;
    ASSERT_TRUE(run(storage.saveCorpusData(data)));

    // THEN the shard of section 1 is the chapter as it was, with only that section's words
    Json expected = sanitizePracticeDataForPersistence(data)["b1"][0];
    for (std::size_t i = 0; i < expected["chapter_data"].size(); ++i) {
        Json& section = expected["chapter_data"][i];
        if (i != 1) {
            const std::size_t words = section["words_data"].size();
            section["words_data"] = Json::array();
            if (!section.contains("words_number")) {
                section["words_number"] = words;
            }
        }
    }
    EXPECT_EQ(stored(sectionShardBase("b1", 0, 1)), QString::fromStdString(jsonDump(expected)));
}

TEST_F(PracticeDataStorageTest, BookFieldSaveStoresTheBytesAWholeSaveStores) {
    // GIVEN a book with text beyond ASCII, and with bytes that are not UTF-8 where the cleaning
    // keeps a chapter's own keys
    Json data = sampleData();
    Json& book = data["b1"];
    book[0]["chapter_data"][0]["words_data"][0]["input_value"] = "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8d\x8e";
    book[0]["note"] = "\xff\xfe";
    book[1]["note"] = "\xed\xa0\x80 \xc0\xaf";
    const std::vector<QString> bases = [] {
        std::vector<QString> all{shardBase("b1"), sectionManifestBase("b1")};
        for (int c = 0; c < 2; ++c) {
            for (int t = 0; t < 3; ++t) {
                all.push_back(sectionShardBase("b1", c, t));
            }
        }
        return all;
    }();

    // WHEN it is stored by a whole save, then by a field save after another value
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    std::vector<std::optional<QByteArray>> whole;
    for (const QString& base : bases) {
        whole.push_back(storedBytes(base));
    }
    ASSERT_TRUE(run(storage.saveField("b1", makeBook("b1", 2, 3, 4), false)));
    ASSERT_TRUE(run(storage.saveField("b1", book, false)));

    // THEN every file holds the same bytes, the ones that are not UTF-8 stored as replacements
    EXPECT_TRUE(whole[0]->contains("\xef\xbf\xbd"));
    for (std::size_t i = 0; i < bases.size(); ++i) {
        ASSERT_TRUE(whole[i]) << bases[i].toStdString();
        EXPECT_EQ(storedBytes(bases[i]), whole[i]) << bases[i].toStdString();
    }

    // AND they are the cleaned book's own text and its sections' texts, each encoded apart
    const Json clean = sanitizePracticeDataForPersistence(data)["b1"];
    const SectionShards apart = encodeCorpusSectionShards(clean);
    ASSERT_EQ(apart.texts.size(), bases.size() - 2);
    EXPECT_EQ(*whole[0], QByteArray::fromStdString(jsonDump(clean)));
    Json manifest = Json::array();
    for (const QString& entry : apart.manifest) {
        manifest.push_back(entry.toStdString());
    }
    EXPECT_EQ(*whole[1], QByteArray::fromStdString(jsonDump(manifest)));
    for (std::size_t i = 0; i < apart.texts.size(); ++i) {
        EXPECT_EQ(*whole[i + 2], QByteArray::fromStdString(apart.texts[i]))
            << bases[i + 2].toStdString();
    }
}

TEST_F(PracticeDataStorageTest, UnchangedSaveWritesNothingButTheSectionShards) {
    Json data = sampleData();
    ASSERT_TRUE(run(storage.saveCorpusData(data, {.touchTimestamp = true})));
    const std::optional<QString> metadata = stored(kMetadataKey);
    files->writes.clear();

    // WHEN the same map is saved again as a local change
    data["timestamp"] = parseJsonText(*metadata)["timestamp"];
    EXPECT_FALSE(run(storage.saveCorpusData(data, {.touchTimestamp = true})));

    // THEN no shard, manifest or metadata was written, and the timestamp stays
    EXPECT_TRUE(writesOf(shardBase("b1")).isEmpty());
    EXPECT_TRUE(writesOf(shardBase("review_data")).isEmpty());
    EXPECT_TRUE(writesOf(kManifestKey).isEmpty());
    EXPECT_TRUE(writesOf(kMetadataKey).isEmpty());
    EXPECT_EQ(stored(kMetadataKey), metadata);
    EXPECT_FALSE(writesOf(sectionManifestBase("b1")).isEmpty());

    // AND a sync save of it rewrites the metadata file
    EXPECT_TRUE(run(storage.saveCorpusData(data, {.persistSyncMetadata = true})));
    EXPECT_EQ(writesOf(kMetadataKey).size(), 1);
}

TEST_F(PracticeDataStorageTest, FieldSavesSkipUnchangedShardsOnceHashesAreKnown) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    const Json book = answered(makeBook("b1", 2, 3, 4), 0, 1, "apple");
    ASSERT_TRUE(run(storage.saveField("b1", book, false)));
    files->writes.clear();

    EXPECT_FALSE(run(storage.saveField("b1", book, false)));

    EXPECT_TRUE(writesOf(shardBase("b1")).isEmpty());
    EXPECT_TRUE(writesOf(kMetadataKey).isEmpty());
    EXPECT_FALSE(writesOf(sectionManifestBase("b1")).isEmpty());
}

// A book that differs from the stored one is written before its digest is done; the digest it
// then records must still tell the next save whether the book changed, whatever came between.
TEST_F(PracticeDataStorageTest, BookFieldSavesWriteExactlyTheBooksThatChanged) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    const Json apple = answered(makeBook("b1", 2, 3, 4), 0, 1, "apple");
    const Json pear = answered(makeBook("b1", 2, 3, 4), 1, 2, "pear");
    const Json plum = answered(makeBook("b1", 2, 3, 4), 1, 0, "plum");
    struct Save {
        const char* name;
        const Json* book;
        bool whole;
        bool written;
    };
    const std::vector<Save> saves{
        {"a first field save", &apple, false, true},
        {"another book", &pear, false, true},
        {"the first book again", &apple, false, true},
        {"the same book", &apple, false, false},
        {"another book after an unchanged save", &pear, false, true},
        {"a whole save of a third book", &plum, true, true},
        {"that book by a field save", &plum, false, false},
        {"a book after the whole save", &pear, false, true},
        {"the same once more", &pear, false, false},
    };
    for (const Save& save : saves) {
        files->writes.clear();
        if (save.whole) {
            Json data = sampleData();
            data["b1"] = *save.book;
            run(storage.saveCorpusData(data));
        } else {
            EXPECT_EQ(run(storage.saveField("b1", *save.book, true)), save.written) << save.name;
        }
        EXPECT_EQ(writesOf(shardBase("b1")).size(), save.written ? 1 : 0) << save.name;
        EXPECT_EQ(stored(shardBase("b1")),
                  QString::fromStdString(
                      jsonDump(sanitizePracticeDataForPersistence(Json{{"b1", *save.book}})["b1"])))
            << save.name;
    }
}

TEST_F(PracticeDataStorageTest, SharedFieldSaveStoresWhatASaveByValueWouldAndLeavesTheValues) {
    // GIVEN stored data, and a book, a review field and a metadata field the caller keeps
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    const Json book = answered(makeBook("b1", 2, 3, 4), 0, 1, "apple");
    const Json review = {{"wrong_words", Json::array({{{"word", "apple"}, {"id", 7}}})}};
    const SharedJson heldBook(book);
    const SharedJson heldReview(review);

    // WHEN they are saved shared
    ASSERT_TRUE(run(storage.saveSharedFields({{QStringLiteral("b1"), heldBook},
                                              {QStringLiteral("review_data"), heldReview},
                                              {QStringLiteral("selected_corpus_name"), Json("b1")}},
                                             false, true)));

    // THEN the caller's values are as they were, and the next read has the saved ones
    EXPECT_EQ(*heldBook, book);
    EXPECT_EQ(*heldReview, review);
    const std::shared_ptr<const Json> next = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["b1"][0]["chapter_data"][1]["words_data"][0]["input_value"], "apple");
    EXPECT_EQ((*next)["review_data"]["wrong_words"][0]["word"], "apple");
    EXPECT_EQ((*next)["selected_corpus_name"], "b1");

    // AND the same values saved by value find every shard already written
    files->writes.clear();
    EXPECT_FALSE(run(storage.saveFields(
        {{"b1", book}, {"review_data", review}, {"selected_corpus_name", "b1"}}, false, true)));
    EXPECT_TRUE(writesOf(shardBase("b1")).isEmpty());
    EXPECT_TRUE(writesOf(shardBase("review_data")).isEmpty());
    EXPECT_TRUE(writesOf(kMetadataKey).isEmpty());
}

TEST_F(PracticeDataStorageTest, FieldSaveOfANewKeyExtendsTheManifestAndPatchesTheCache) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    ASSERT_TRUE(run(PracticeDataStorage::readCorpusData()));
    QSignalSpy practice(&PracticeDataStorage::revisions(),
                        &PracticeDataRevisions::practiceDataRevisionChanged);
    QSignalSpy local(&PracticeDataStorage::revisions(),
                     &PracticeDataRevisions::localMutationRevisionChanged);

    ASSERT_TRUE(run(storage.saveField("personal_corpus", Json::array({1}), false)));

    EXPECT_EQ(stored(kManifestKey), R"(["b1","review_data","personal_corpus"])");
    EXPECT_EQ((*PracticeDataStorage::cachedCorpusData())["personal_corpus"], Json::array({1}));
    EXPECT_EQ(practice.count(), 1);
    EXPECT_EQ(local.count(), 0);  // not a local change
    EXPECT_EQ(parseJsonText(*stored(kMetadataKey))["timestamp"], "100");
}

TEST_F(PracticeDataStorageTest, ARevisionAReaderHoldsStaysAsItWasWhileFieldSavesLand) {
    // GIVEN a reader that keeps the data it read
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    const std::shared_ptr<const Json> held = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(held);
    const std::string before = jsonDump(*held);

    // WHEN a book and a metadata field are saved as a local change
    const Json book = answered(makeBook("b1", 2, 3, 4), 0, 1, "apple");
    ASSERT_TRUE(run(storage.saveFields({{"b1", book}, {"selected_corpus_name", "b1"}}, false, true)));

    // THEN what the reader holds is unchanged, and the next read has the saved values
    EXPECT_EQ(jsonDump(*held), before);
    const std::shared_ptr<const Json> next = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["b1"][0]["chapter_data"][1]["words_data"][0]["input_value"], "apple");
    EXPECT_EQ((*next)["selected_corpus_name"], "b1");
    EXPECT_NE((*next)["timestamp"], (*held)["timestamp"]);

    // AND every other key keeps its value and its place, the saved ones set where they were
    Json expected = *held;
    for (const char* key : {"b1", "selected_corpus_name", "timestamp"}) {
        expected[key] = (*next)[key];
    }
    expected.erase("cloud_file_name");
    EXPECT_EQ(jsonDump(*next), jsonDump(expected));
}

TEST_F(PracticeDataStorageTest, AHeldRevisionsSuccessorIsOfferedWhileNoKeyItsReaderReadsChanged) {
    // GIVEN a reader holding the saved data, and one that reads only the book
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    std::shared_ptr<const Json> held = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(held);
    const auto readsBook = [](const std::string& key) { return key == "b1"; };
    EXPECT_EQ(PracticeDataStorage::successorOf(held, readsBook), held);

    // WHEN field saves change other keys, the second on the copy the first made
    ASSERT_TRUE(run(
        storage.saveField("review_data", Json{{"wrong_words", Json::array({1})}}, false, false)));
    ASSERT_TRUE(run(storage.saveField("personal_corpus", Json::array({2}), true)));

    // THEN the current revision is offered for the book, not for a changed key
    const std::shared_ptr<const Json> current = PracticeDataStorage::cachedCorpusData();
    ASSERT_NE(current, held);
    EXPECT_EQ(PracticeDataStorage::successorOf(held, readsBook), current);
    EXPECT_EQ((*current)["b1"], (*held)["b1"]);
    for (const char* changed : {"review_data", "personal_corpus", "timestamp"}) {
        const auto reads = [changed](const std::string& key) { return key == changed; };
        EXPECT_FALSE(PracticeDataStorage::successorOf(held, reads)) << changed;
    }

    // WHEN the book is saved too, changing the current revision in place
    ASSERT_TRUE(
        run(storage.saveField("b1", answered(makeBook("b1", 2, 3, 4), 0, 1, "apple"), false)));
    // THEN its change counts as well
    EXPECT_FALSE(PracticeDataStorage::successorOf(held, readsBook));

    // AND after a whole save nothing older is offered
    const std::shared_ptr<const Json> afterBook = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    const auto readsNothing = [](const std::string&) { return false; };
    EXPECT_FALSE(PracticeDataStorage::successorOf(afterBook, readsNothing));
    EXPECT_FALSE(PracticeDataStorage::successorOf(held, readsNothing));
}

struct TimestampCase {
    qint64 clock;
    std::optional<qint64> storedTimestamp;
    std::optional<qint64> baseline;
    qint64 expected;
};

class TimestampRule : public PracticeDataStorageTest,
                      public ::testing::WithParamInterface<TimestampCase> {};

TEST_P(TimestampRule, LocalChangeIsLaterThanStoredAndBaselineAndNeverBeforeTheClock) {
    const TimestampCase& rule = GetParam();
    Json data = sampleData();
    data.erase("timestamp");
    if (rule.storedTimestamp) {
        data["timestamp"] = std::to_string(*rule.storedTimestamp);
    }
    data["cloud_file_name"] = "cloud.json";
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    if (rule.baseline) {
        run(PracticeDataStorage::saveCloudData(
            {{"corpus_data", {{"timestamp", std::to_string(*rule.baseline)}}}}));
    }
    now = rule.clock;

    ASSERT_TRUE(run(storage.saveField("b1", answered(makeBook("b1", 2, 3, 4), 1, 1, "x"), true)));

    const Json metadata = parseJsonText(*stored(kMetadataKey));
    EXPECT_EQ(metadata["timestamp"], std::to_string(rule.expected));
    EXPECT_FALSE(metadata.contains("cloud_file_name"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimestampRule,
                         ::testing::Values(TimestampCase{1000, 1500, 2000, 2001},
                                           TimestampCase{3000, 1500, 2000, 3000},
                                           TimestampCase{1000, 1500, std::nullopt, 1501},
                                           TimestampCase{1000, std::nullopt, std::nullopt, 1000}));

TEST_F(PracticeDataStorageTest, RemovedKeyLosesItsShardAndSectionShards) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearDirtyShardKeys();

    Json data = sampleData();
    data.erase("b1");
    ASSERT_TRUE(run(storage.saveCorpusData(data)));

    EXPECT_EQ(stored(kManifestKey), R"(["review_data"])");
    EXPECT_FALSE(stored(shardBase("b1")));
    EXPECT_EQ(stored(sectionManifestBase("b1")), "[]");
    EXPECT_FALSE(stored(sectionShardBase("b1", 0, 0)));
    EXPECT_TRUE(PracticeDataStorage::dirtyShardKeys()->contains("b1"));
}

TEST_F(PracticeDataStorageTest, BookThatStopsBeingABookKeepsNoStaleSectionShards) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(PracticeDataStorage&, Json)> save;
        Json value;
    };
    auto field = [](PracticeDataStorage& s, Json value) {
        return s.saveField("b1", std::move(value), false);
    };
    auto whole = [](PracticeDataStorage& s, Json value) {
        Json data = sampleData();
        data["b1"] = std::move(value);
        return s.saveCorpusData(std::move(data));
    };
    const std::vector<Case> cases = {
        {"field save of an empty book", field, Json::array()},
        {"whole save of an empty book", whole, Json::array()},
        {"whole save of the book as JSON text", whole, Json("[]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
        ASSERT_TRUE(stored(sectionShardBase("b1", 0, 0)));

        // WHEN the book is saved as something that is no book value
        ASSERT_TRUE(run(c.save(storage, c.value)));
        PracticeDataStorage::clearMemoryCacheOnly();

        // THEN a cold section read finds nothing rather than the old answers
        EXPECT_EQ(stored(sectionManifestBase("b1")), "[]");
        EXPECT_FALSE(stored(sectionShardBase("b1", 0, 0)));
        EXPECT_FALSE(stored(sectionShardBase("b1", 1, 2)));
        EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(0, "b1", 0)));
    }
}

TEST_F(PracticeDataStorageTest, DirtyKeysExpandMetadataAndClearOnRebind) {
    EXPECT_FALSE(PracticeDataStorage::dirtyShardKeys());
    ASSERT_TRUE(run(storage.saveField("corpus_info", Json::object({{"a", 1}}), false)));
    const QStringList dirty = *PracticeDataStorage::dirtyShardKeys();
    EXPECT_EQ(dirty.size(), 13);
    EXPECT_EQ(dirty.first(), "version");

    QSignalSpy replaced(&PracticeDataStorage::revisions(),
                        &PracticeDataRevisions::replacementRevisionChanged);
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    EXPECT_FALSE(PracticeDataStorage::dirtyShardKeys());
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(PracticeDataStorageTest, SaveQueuedBeforeASwitchWritesNothingForEitherAccount) {
    // GIVEN a save holding the queue and a second one waiting behind it
    files->holdWrites = true;
    QCoro::Task<bool> first = storage.saveCorpusData(sampleData());
    QCoro::Task<bool> second = storage.saveField("b1", makeBook("b1", 1, 1, 1), false);

    // WHEN another account signs in meanwhile
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    files->holdWrites = false;

    // THEN both saves answer false and no file was written at all
    EXPECT_FALSE(run(std::move(first)));
    EXPECT_FALSE(run(std::move(second)));
    EXPECT_TRUE(files->writes.isEmpty());
    EXPECT_TRUE(storedFileNames().isEmpty());
}

TEST_F(PracticeDataStorageTest, SwitchDuringARunningSaveStopsItBeforeItsNextWrite) {
    // GIVEN a save whose files are going out when the account changes
    int batchesAtSwitch = -1;
    files->beforeWrite = [&](const QString& key) {
        if (batchesAtSwitch < 0 && key.startsWith(shardBase("b1"))) {
            batchesAtSwitch = files->batches;
            PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
        }
    };

    EXPECT_FALSE(run(storage.saveCorpusData(sampleData())));

    // THEN nothing followed the batch under way, whose keys were all the old account's, and the
    // new account got no file
    EXPECT_EQ(files->batches, batchesAtSwitch);
    const QString otherHash = PracticeDataAccountScope::directoryName();
    for (const QString& key : files->writes) {
        EXPECT_FALSE(key.endsWith(otherHash)) << key.toStdString();
    }
}

TEST_F(PracticeDataStorageTest, ConcurrentReadsShareOneLoad) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();
    files->reads.clear();

    QCoro::Task<std::shared_ptr<const Json>> a = PracticeDataStorage::readCorpusData();
    QCoro::Task<std::shared_ptr<const Json>> b = PracticeDataStorage::readCorpusData();
    const std::shared_ptr<const Json> first = run(std::move(a));
    const std::shared_ptr<const Json> second = run(std::move(b));
    const std::shared_ptr<const Json> third = run(PracticeDataStorage::readCorpusData());

    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first.get(), third.get());
    EXPECT_EQ(files->reads[PracticeDataAccountScope::keyFor(kManifestKey)], 1);
    EXPECT_EQ(files->reads[PracticeDataAccountScope::keyFor(shardBase("b1"))], 1);
}

// GIVEN stored data with no copy in memory, as right after a login
// WHEN a whole read runs (held after the metadata, at the book's shard) while a metadata field
// and a shard are saved, and a whole update follows it
// THEN later readers see both saves and the update writes neither back over
TEST_F(PracticeDataStorageTest, SavesDuringAColdReadStayVisibleAndAreNotWrittenBackOver) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();

    files->holdNextReadOf = PracticeDataAccountScope::keyFor(shardBase("b1"));
    test::TaskProbe read([]() -> QCoro::Task<> { co_await PracticeDataStorage::readCorpusData(); }());
    ASSERT_EVENTUALLY(files->readHeld, 5000);
    const Json books = Json::array({"b1"});
    const Json review = {{"wrong_words", Json::array({"pilot"})}};
    ASSERT_TRUE(run(storage.saveField("personal_book_ids", books, true)));
    ASSERT_TRUE(run(storage.saveField("review_data", review, true)));
    files->readHeld = false;
    ASSERT_EVENTUALLY(read.done(), 5000);

    const std::shared_ptr<const Json> seen = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->value("personal_book_ids", Json()), books);
    EXPECT_EQ(seen->value("review_data", Json()), review);

    ASSERT_TRUE(run(storage.updateCorpusData([](Json data) -> std::optional<Json> {
        data["selected_corpus_name"] = "b1";
        return data;
    })));
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> reread = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->value("personal_book_ids", Json()), books);
    EXPECT_EQ(reread->value("review_data", Json()), review);
    EXPECT_EQ(reread->value("selected_corpus_name", Json()), "b1");
}

TEST_F(PracticeDataStorageTest, ReadSpanningASwitchYieldsNothingAndCachesNothing) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();

    QCoro::Task<std::shared_ptr<const Json>> read = PracticeDataStorage::readCorpusData();
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    EXPECT_FALSE(run(std::move(read)));
    PracticeDataStorage::bindAccount(kEmail);
    EXPECT_FALSE(PracticeDataStorage::cachedCorpusData());
}

TEST_F(PracticeDataStorageTest, ColdSectionReadUsesOnlyTheSectionShard) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();
    files->reads.clear();

    const std::optional<Json> section = run(PracticeDataStorage::readCorpusSectionData(1, "b1", 2));

    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["corpus_info"], sampleData()["corpus_info"]);
    const Json& sections = (*section)["chapter"]["chapter_data"];
    EXPECT_EQ(sections[2]["words_data"].size(), 4u);
    EXPECT_EQ(sections[0]["words_data"], Json::array());
    EXPECT_EQ(files->reads.count(PracticeDataAccountScope::keyFor(shardBase("b1"))), 0u);
}

TEST_F(PracticeDataStorageTest, SectionCutFromTheBookShardIsWrittenBackInTextOrder) {
    // GIVEN a book of 11 chapters whose section manifest lists only 1:0
    Json data = {{"b1", makeBook("b1", 11, 1, 2)}};
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    givenStored(sectionManifestBase("b1"), R"(["1:0"])");
    PracticeDataStorage::clearMemoryCacheOnly();

    // WHEN section 10:0 is read
    const std::optional<Json> section =
        run(PracticeDataStorage::readCorpusSectionData(10, "b1", 0));
    run(PracticeDataStorage::whenWritesIdle());

    // THEN it came from the book shard and is stored for next time, the manifest sorted as text
    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["chapter"]["name"], "b1 chapter 10");
    EXPECT_EQ(stored(sectionManifestBase("b1")), R"(["10:0","1:0"])");
    EXPECT_EQ(parseJsonText(*stored(sectionShardBase("b1", 10, 0))), (*section)["chapter"]);

    // AND out-of-range positions give nothing
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(11, "b1", 0)));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(0, "b1", -1)));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1)));
}

TEST_F(PracticeDataStorageTest, WriteBackNeverReplacesTheSectionOfANewerSave) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    givenStored(sectionManifestBase("b1"), "[]");
    PracticeDataStorage::clearMemoryCacheOnly();

    // GIVEN a save of a newer answer that is queued but not yet written
    files->holdWrites = true;
    QCoro::Task<bool> save =
        storage.saveField("b1", answered(makeBook("b1", 2, 3, 4), 0, 1, "newer"), false);
    // WHEN a cold read cuts the old section out of the book shard meanwhile
    const std::optional<Json> old = run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1));
    ASSERT_TRUE(old);
    files->holdWrites = false;
    ASSERT_TRUE(run(std::move(save)));
    run(PracticeDataStorage::whenWritesIdle());
    PracticeDataStorage::clearMemoryCacheOnly();

    // THEN the section shard holds the newer answer
    const std::optional<Json> section = run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1));
    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["chapter"]["chapter_data"][1]["words_data"][0]["input_value"], "newer");
}

TEST_F(PracticeDataStorageTest, SectionReadAppliesThePendingDraft) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    QStringList asked;
    PracticeDataStorage::installHooks(
        {.pendingDrafts = [&asked](QStringList keys) -> QCoro::Task<PracticeDataDraftSnapshot> {
            asked = keys;
            Json draft = newPracticeDataDraft("b1", 0, 1, "b1-0-1");
            draft["words"] = {{"0", {{"input_value", "drafted"}}}};
            Json drafts = Json::object();
            drafts[keys.first().toStdString()] = draft;
            co_return PracticeDataDraftSnapshot(drafts);
        }});

    const std::optional<Json> section = run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1));

    EXPECT_EQ(asked, QStringList{practiceDataDraftKey("b1", 0, 1, "b1-0-1")});
    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["chapter"]["chapter_data"][1]["words_data"][0]["input_value"], "drafted");
}

TEST_F(PracticeDataStorageTest, CloudBaselineRoundTripsCompressed) {
    Json odd = sampleData();
    odd["b1"][0]["chapter_data"][0]["words_data"][0]["input_value"] = "\xff\xfe \xc3\xa9";
    odd["quo\"ted\nkey"] = {{"n", -1}, {"u", 18446744073709551615ULL}, {"r", 2.0}};
    odd["cloud_file_name"] = "100.json";
    const std::pair<const char*, Json> cases[] = {
        {"wrapped", Json{{"corpus_data", sampleData()}}},
        {"wrapped, odd keys and values, a member beside it",
         Json{{"corpus_data", odd}, {"extra", {{"k", "\xc0"}}}}},
        {"wrapped chapter", Json{{"corpus_data", sampleData()["b1"][0]}}},
        {"wrapped, empty", Json{{"corpus_data", Json::object()}}},
        {"bare", sampleData()},
    };
    for (const auto& [name, baseline] : cases) {
        SCOPED_TRACE(name);
        PracticeDataStorage::clearMemoryCacheOnly();
        run(PracticeDataStorage::saveCloudData(baseline));

        // THEN the file holds the cleaned baseline's text, compressed
        const std::optional<QString> file = stored(kCloudDataKey);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->startsWith("CV-GZIP:"));
        EXPECT_EQ(PracticePayloadCodec().decodeJsonText(*file).toStdString(),
                  jsonDump(sanitizePracticeDataForPersistence(baseline)));

        // AND the baseline kept in memory is the one a later read of that file gives
        const std::optional<Json> cached = run(PracticeDataStorage::readCloudData());
        PracticeDataStorage::clearMemoryCacheOnly();
        const std::optional<Json> read = run(PracticeDataStorage::readCloudData());
        ASSERT_TRUE(cached);
        ASSERT_TRUE(read);
        EXPECT_EQ(jsonDump(*cached), jsonDump(*read));
        EXPECT_EQ(*read, parseJsonText(jsonDump(sanitizePracticeDataForPersistence(baseline))));
    }
}

TEST_F(PracticeDataStorageTest, ADamagedCloudBaselineIsMovedAsideAndReadsAsNone) {
    const QString whole = PracticePayloadCodec().encode(Json{{"corpus_data", sampleData()}});
    const std::pair<const char*, QString> cases[] = {
        {"cut short", whole.left(whole.size() / 2)},
        {"nested too deep",
         QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'))},
        {"corpus_data of the wrong type", PracticePayloadCodec().encode(Json{{"corpus_data", 5}})},
        {"a time stamp of the wrong type",
         PracticePayloadCodec().encode(Json{{"corpus_data", {{"timestamp", Json::array()}}}})},
        {"a file name of the wrong type",
         PracticePayloadCodec().encode(Json{{"corpus_data", {{"cloud_file_name", 3}}}})},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // GIVEN a damaged baseline file
        PracticeDataStorage::clearMemoryCacheOnly();
        givenStored(kCloudDataKey, text);
        const QStringList before = storedFileNames();

        // WHEN it is read
        const auto read = test::awaitOutcome(PracticeDataStorage::readCloudData());

        // THEN it reads as none, without raising, and is moved aside
        ASSERT_FALSE(read.error);
        EXPECT_FALSE(read.value && *read.value);
        EXPECT_FALSE(stored(kCloudDataKey));
        EXPECT_EQ(storedFileNames().size(), before.size());
    }
}

TEST_F(PracticeDataStorageTest, BaselineUnderTheLegacyKeyMovesToCloudData) {
    const QString encoded = PracticePayloadCodec().encode(Json{{"timestamp", "7"}});
    givenStored(kLegacyCloudBaselineKey, encoded);
    // A baseline from before accounts were separated belongs to nobody in particular.
    ASSERT_TRUE(run(writeAppFileString(kCloudDataKey,
                                       PracticePayloadCodec().encode(Json{{"timestamp", "999"}}))));

    const std::optional<Json> read = run(PracticeDataStorage::readCloudData());

    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["timestamp"], "7");
    EXPECT_EQ(stored(kCloudDataKey), stored(kLegacyCloudBaselineKey));
}

TEST_F(PracticeDataStorageTest, LatestCloudFileNameIsTrimmed) {
    run(PracticeDataStorage::saveLatestCloudFileName("  cloud-7.json "));
    EXPECT_EQ(run(PracticeDataStorage::readLatestCloudFileName()), "cloud-7.json");
    run(PracticeDataStorage::saveLatestCloudFileName("   "));
    EXPECT_FALSE(run(PracticeDataStorage::readLatestCloudFileName()));
}

TEST_F(PracticeDataStorageTest, NobodySignedInStoresAndYieldsNothing) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::bindAccount(std::nullopt);
    files->writes.clear();

    EXPECT_FALSE(run(storage.saveCorpusData(sampleData())));
    EXPECT_FALSE(run(storage.saveField("b1", Json::array(), true)));
    EXPECT_FALSE(run(storage.updateCorpusField(
        "b1", [](const std::optional<Json>&) { return Json::array(); }, true, true, true)));
    run(PracticeDataStorage::saveCloudData({{"a", 1}}));
    run(PracticeDataStorage::saveLatestCloudFileName("x"));
    EXPECT_TRUE(files->writes.isEmpty());

    EXPECT_FALSE(run(PracticeDataStorage::readCorpusData()));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusField("b1")));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusDataJson()));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(0, "b1", 0)));
    EXPECT_TRUE(run(PracticeDataStorage::readCorpusMetadata()).empty());
    EXPECT_FALSE(run(PracticeDataStorage::readCloudData()));
}

TEST_F(PracticeDataStorageTest, UpdateCorpusFieldReadsTheStoredValue) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();

    EXPECT_FALSE(run(storage.updateCorpusField(
        "review_data", [](const std::optional<Json>&) { return std::nullopt; }, true, true, true)));
    std::optional<Json> seen;
    EXPECT_TRUE(run(storage.updateCorpusField(
        "corpus_info",
        [&seen](const std::optional<Json>& stored) {
            seen = stored;
            return Json{{"books", Json::array({"b1", "b2"})}};
        },
        false, true, false)));

    EXPECT_EQ(seen, sampleData()["corpus_info"]);
    EXPECT_EQ(parseJsonText(*stored(kMetadataKey))["corpus_info"]["books"].size(), 2u);
}

TEST_F(PracticeDataStorageTest, ColdFieldReadTouchesOnlyThatShard) {
    ASSERT_TRUE(run(storage.saveCorpusData(sampleData())));
    PracticeDataStorage::clearMemoryCacheOnly();
    files->reads.clear();

    EXPECT_EQ(run(PracticeDataStorage::readCorpusField("review_data")),
              sampleData()["review_data"]);
    EXPECT_EQ(files->reads.size(), 1u);
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusTimestamp()));  // cold: only the cache knows
}

}  // namespace
}  // namespace corvanta::testing
