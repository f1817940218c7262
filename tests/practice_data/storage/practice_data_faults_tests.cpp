// Failed writes, legacy migration and account deletion: where data could be lost or left behind.
#include "practice_store_fixture.h"

#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_sanitizer.h"

#include "preference_store.h"

namespace corvanta::testing {
namespace {

using namespace practice_layout;

const QString kEmail = QStringLiteral("learner@example.com");

Json withAnswer(const std::string& answer);

// What the store keeps of a book value.
Json keptForm(const Json& book) {
    return sanitizePracticeCorpusValue(book, QStringLiteral("b1"));
}

Json withAnswer(const std::string& answer) {
    Json book = makeBook("b1", 1, 2, 3);
    book[0]["chapter_data"][1]["words_data"][0]["input_value"] = answer;
    return book;
}

class PracticeDataFaultTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
    }
    std::optional<Json> inputValueOnDisk() {
        PracticeDataStorage::clearMemoryCacheOnly();
        const std::optional<Json> book = run(PracticeDataStorage::readCorpusBookShard("b1"));
        if (!book) {
            return std::nullopt;
        }
        return (*book)[0]["chapter_data"][1]["words_data"][0]["input_value"];
    }
    PracticeDataStorage storage;
};

TEST_F(PracticeDataFaultTest, FailedShardWriteRaisesKeepsTheOldAnswerAndIsRetried) {
    ASSERT_TRUE(run(storage.saveCorpusData({{"b1", withAnswer("old")}})));
    ASSERT_TRUE(run(PracticeDataStorage::readCorpusData()));

    // WHEN the file store refuses the book's shard
    const QString shardKey = PracticeDataAccountScope::keyFor(shardBase("b1"));
    files->failWrite = [&](const QString& key) { return key == shardKey; };
    const test::Outcome<bool> failed =
        test::awaitOutcome(storage.saveField("b1", withAnswer("new"), true));

    // THEN the save raises, the cache and the disk keep the old answer
    EXPECT_TRUE(test::errorAs<PracticeDataStorageException>(failed));
    EXPECT_EQ((*PracticeDataStorage::cachedCorpusData())["b1"], keptForm(withAnswer("old")));
    EXPECT_EQ(inputValueOnDisk(), "old");

    // AND once the store recovers, the same save is written rather than skipped as unchanged
    files->failWrite = nullptr;
    EXPECT_TRUE(run(storage.saveField("b1", withAnswer("new"), true)));
    EXPECT_EQ(inputValueOnDisk(), "new");
}

TEST_F(PracticeDataFaultTest, FailedWholeSaveAnswersFalseAndIsRetried) {
    ASSERT_TRUE(run(storage.saveCorpusData({{"b1", withAnswer("old")}})));
    const QString shardKey = PracticeDataAccountScope::keyFor(shardBase("b1"));
    files->failWrite = [&](const QString& key) { return key == shardKey; };

    EXPECT_FALSE(run(storage.saveCorpusData({{"b1", withAnswer("new")}})));
    EXPECT_EQ(inputValueOnDisk(), "old");

    files->failWrite = nullptr;
    EXPECT_TRUE(run(storage.saveCorpusData({{"b1", withAnswer("new")}})));
    EXPECT_EQ(inputValueOnDisk(), "new");
}

TEST_F(PracticeDataFaultTest, FailedBookWriteLeavesEveryFileOfTheBookAndColdReadsOnTheOldAnswer) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(PracticeDataStorage&)> save;
    };
    const std::vector<Case> cases = {
        {"whole save",
         [](PracticeDataStorage& s) { return s.saveCorpusData({{"b1", withAnswer("new")}}); }},
        {"field save",
         [](PracticeDataStorage& s) { return s.saveField("b1", withAnswer("new"), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GIVEN a book stored with its section shards (the second case finds it stored already,
        // and an unchanged save writes nothing)
        run(storage.saveCorpusData({{"b1", withAnswer("old")}}));
        ASSERT_EQ(inputValueOnDisk(), "old");
        const std::optional<QString> sections = stored(sectionManifestBase("b1"));
        const std::optional<QString> section = stored(sectionShardBase("b1", 0, 1));
        ASSERT_TRUE(sections && section && *sections != "[]");

        // WHEN a save of new answers cannot write the book's own file
        const QString shardKey = PracticeDataAccountScope::keyFor(shardBase("b1"));
        files->failWrite = [&](const QString& key) { return key == shardKey; };
        const test::Outcome<bool> failed = test::awaitOutcome(c.save(storage));
        files->failWrite = nullptr;
        EXPECT_FALSE(failed.value.value_or(false));

        // THEN nothing else of the book was written, none of what was written ahead is left,
        // and a cold section read, which prefers the section shard, still shows the old answer
        EXPECT_EQ(storedFileNames().filter(QStringLiteral(".tmp")), QStringList());
        EXPECT_EQ(stored(sectionManifestBase("b1")), sections);
        EXPECT_EQ(stored(sectionShardBase("b1", 0, 1)), section);
        PracticeDataStorage::clearMemoryCacheOnly();
        files->reads.clear();
        const std::optional<Json> cold =
            run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1));
        ASSERT_TRUE(cold);
        EXPECT_EQ((*cold)["chapter"]["chapter_data"][1]["words_data"][0]["input_value"], "old");
        EXPECT_EQ(files->reads.count(shardKey), 0u);
        EXPECT_EQ(inputValueOnDisk(), "old");
    }
}

// Data stored before accounts were separated belongs to whoever used the device then: the
// first account to sign in must not be handed it, nor steer its uploads by its baseline.
TEST_F(PracticeStoreTest, TheFirstAccountIsNotHandedTheDeviceWideDataOrBaseline) {
    // GIVEN practice data and a cloud baseline stored before any account was bound
    PracticeDataStorage storage;
    ASSERT_TRUE(run(storage.saveCorpusData({{"timestamp", "1800000000"}, {"b1", withAnswer("legacy")}})));
    run(PracticeDataStorage::saveCloudData({{"corpus_data", {{"timestamp", "1900000000"}}}}));
    const QStringList before = storedFileNames();
    ASSERT_TRUE(before.contains("corvanta_corpus_manifest.json")) << before.join(' ').toStdString();

    // WHEN the first account signs in
    PracticeDataStorage::bindAccount(kEmail);
    PracticeDataStorage::clearMemoryCacheOnly();

    // THEN it reads none of that data and no baseline
    const std::shared_ptr<const Json> data = run(PracticeDataStorage::readCorpusData());
    EXPECT_FALSE(data && data->contains("b1"));
    EXPECT_FALSE(run(PracticeDataStorage::readCorpusSectionData(0, "b1", 1)));
    EXPECT_FALSE(run(PracticeDataStorage::readCloudData()));

    // AND its first local change is timed by the clock, not after the old data or baseline
    ASSERT_TRUE(run(storage.saveField("b2", withAnswer("mine"), true)));
    EXPECT_EQ(parseJsonText(*stored(kMetadataKey))["timestamp"], std::to_string(now));

    // AND the device-wide files stay as they were
    for (const QString& name : before) {
        EXPECT_TRUE(storedFileNames().contains(name)) << name.toStdString();
    }
}

TEST_F(PracticeDataFaultTest, LegacyPreferencePayloadIsMovedAndMigrated) {
    const Json legacy = {{"timestamp", "9"}, {"b1", withAnswer("kept")}};
    appPreferenceStore().setString(PracticeDataAccountScope::keyFor(kDataKey),
                                   PracticePayloadCodec().encode(legacy));

    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());

    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["b1"], keptForm(withAnswer("kept")));
    EXPECT_FALSE(appPreferenceStore().contains(PracticeDataAccountScope::keyFor(kDataKey)));
    EXPECT_TRUE(stored(kDataKey));
    EXPECT_EQ(stored(kManifestKey), R"(["b1"])");
    EXPECT_EQ(stored(kMetadataKey), R"({"timestamp":"9"})");
    EXPECT_TRUE(stored(sectionShardBase("b1", 0, 1)));
}

TEST_F(PracticeDataFaultTest, FailedMigrationWritesNoManifestAndFieldSavesWaitForIt) {
    // GIVEN a legacy payload whose migration cannot write one shard
    const Json legacy = {{"b1", withAnswer("kept")}, {"review_data", {{"words_number", 3}}}};
    givenStored(kDataKey, QString::fromStdString(jsonDump(legacy)));
    const QString failing = PracticeDataAccountScope::keyFor(shardBase("review_data"));
    files->failWrite = [&](const QString& key) { return key == failing; };

    // WHEN the data is read, and a field is saved before any successful migration
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(read);
    EXPECT_FALSE(stored(kManifestKey));
    PracticeDataStorage::clearMemoryCacheOnly();
    const test::Outcome<bool> save =
        test::awaitOutcome(storage.saveField("personal_corpus", Json::array({1}), true));

    // THEN the save fails without creating a manifest that would hide the legacy data
    EXPECT_TRUE(test::errorAs<PracticeDataStorageException>(save));
    EXPECT_FALSE(stored(kManifestKey));

    // AND after recovery the field save migrates first, so nothing stored before is lost
    files->failWrite = nullptr;
    EXPECT_TRUE(run(storage.saveField("personal_corpus", Json::array({1}), true)));
    EXPECT_EQ(stored(kManifestKey), R"(["b1","review_data","personal_corpus"])");
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> after = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["b1"], keptForm(withAnswer("kept")));
    EXPECT_EQ((*after)["personal_corpus"], Json::array({1}));
}

TEST_F(PracticeDataFaultTest, FieldSaveLeavesAnUndecodableManifestAlone) {
    givenStored(kManifestKey, "[\"b1\", broken");

    const test::Outcome<bool> save =
        test::awaitOutcome(storage.saveField("personal_corpus", Json::array({1}), true));

    EXPECT_TRUE(test::errorAs<PracticeDataStorageException>(save));
    EXPECT_EQ(stored(kManifestKey), "[\"b1\", broken");
}

TEST(PracticeDataUnbound, WritesUnscopedKeysBeforeTheFirstBind) {
    QTemporaryDir root;
    AppDirectories::setRootOverride(root.path());
    installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    PracticeDataStorage storage;

    const test::Outcome<bool> saved =
        test::awaitOutcome(storage.saveField("b1", withAnswer("a"), false));

    EXPECT_TRUE(saved.value.value_or(false));
    EXPECT_TRUE(QFile::exists(
        root.path() + "/application-support/practice_storage/corvanta_corpus_manifest.json"));
    AppDirectories::setRootOverride(std::nullopt);
}

TEST_F(PracticeDataFaultTest, AccountDeletionLeavesNoFileOrPreferenceOfThatAccount) {
    // GIVEN another account's data on the same device
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    ASSERT_TRUE(run(storage.saveCorpusData({{"b2", makeBook("b2", 1, 2, 2)}})));
    const QString otherDrafts =
        PracticeDataAccountScope::keyFor(QStringLiteral("corvanta_pending_practice_drafts_v1"));
    appPreferenceStore().setString(otherDrafts, "{}");
    const QStringList othersFiles = storedFileNames();

    // AND this account's data: shards, section shards (one left over by a stopped rewrite),
    // the cloud baseline, a dictation session and drafts with a journal entry
    PracticeDataStorage::bindAccount(kEmail);
    ASSERT_TRUE(run(storage.saveCorpusData({{"b1", withAnswer("x")}, {"review_data", 1}})));
    run(PracticeDataStorage::saveCloudData({{"corpus_data", {{"timestamp", "1"}}}}));
    givenStored(sectionManifestBase("b1"), R"(["0:0"])");
    givenStored(QStringLiteral("dictation_session_b1-0-1"), "{}");
    const QString drafts =
        PracticeDataAccountScope::keyFor(QStringLiteral("corvanta_pending_practice_drafts_v1"));
    appPreferenceStore().setString(drafts, "{}");
    appPreferenceStore().setString(drafts + ".journal.1-0", "{}");
    QStringList deleted;
    PracticeDataStorage::installHooks(
        {.accountDataDeleted = [&deleted](const QString& email) { deleted.append(email); }});

    // WHEN the account is deleted under two spellings of its e-mail
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    run(PracticeDataStorage::deleteAccountData({" Learner@Example.com", "learner@example.com "}));

    // THEN only the other account's files and preferences remain
    EXPECT_EQ(storedFileNames(), othersFiles);
    EXPECT_FALSE(appPreferenceStore().contains(drafts));
    EXPECT_FALSE(appPreferenceStore().contains(drafts + ".journal.1-0"));
    EXPECT_TRUE(appPreferenceStore().contains(otherDrafts));
    EXPECT_EQ(deleted, QStringList{kEmail});
}

TEST_F(PracticeDataFaultTest, AccountDeletionIgnoresBlankEmailsAndKeepsTheCache) {
    ASSERT_TRUE(run(storage.saveCorpusData({{"b1", withAnswer("x")}})));
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));

    run(PracticeDataStorage::deleteAccountData({"", "   "}));  // nothing to do
    EXPECT_FALSE(storedFileNames().isEmpty());
    PracticeDataStorage::bindAccount(kEmail);
    EXPECT_TRUE(PracticeDataStorage::cachedCorpusData());
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    run(PracticeDataStorage::deleteAccountData({"learner@example.com"}));
    EXPECT_TRUE(storedFileNames().isEmpty());
}

}  // namespace
}  // namespace corvanta::testing
