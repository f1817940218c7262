// A book shard damaged on disk between two starts: nothing the section files hold is lost.
// Runs after the files whose tests need the scope still unbound: gtest orders suites as linked.
#include "practice_store_fixture.h"

#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"
#include "stored_damage_kinds.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <vector>

namespace corvanta::testing {
namespace {

using namespace practice_layout;

const QString kEmail = QStringLiteral("damaged.shard@example.com");

// Answers as the learner leaves them: a value and a history entry on every other word.
Json practisedBook() {
    Json book = makeBook("b1", 3, 4, 5);
    int n = 0;
    for (Json& chapter : book) {
        for (Json& section : chapter["chapter_data"]) {
            for (Json& word : section["words_data"]) {
                if (++n % 2 == 0) {
                    word["input_value"] = "answer " + std::to_string(n);
                    word["input_history"] = Json::array({{{"value", "try " + std::to_string(n)}}});
                }
            }
        }
    }
    return book;
}

int answersIn(const Json& book) {
    int count = 0;
    if (!book.is_array()) {
        return 0;
    }
    for (const Json& chapter : book) {
        if (!chapter.is_object()) {
            continue;
        }
        for (const Json& section : chapter.value("chapter_data", Json::array())) {
            for (const Json& word : section.value("words_data", Json::array())) {
                count += !word.value("input_value", std::string()).empty();
                count += static_cast<int>(word.value("input_history", Json::array()).size());
            }
        }
    }
    return count;
}

struct Damage {
    const char* name;
    QByteArray (*apply)(const QByteArray& intact);
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage kDamages[] = {
    {"Truncated", [](const QByteArray& intact) { return intact.left(intact.size() / 2); }},
    {"Emptied", [](const QByteArray&) { return QByteArray(); }},
    {"OneInvalidByte",
     [](const QByteArray& intact) {
         QByteArray bytes = intact;
         bytes[bytes.size() / 3] = '\xFF';
         return bytes;
     }},
    {"RandomBytes",
     [](const QByteArray& intact) {
         QByteArray bytes(intact.size(), '\0');
         QRandomGenerator generator(7);
         for (char& byte : bytes) {
             byte = static_cast<char>(generator.bounded(256));
         }
         return bytes;
     }},
    {"NestedTooDeep",
     [](const QByteArray&) { return QByteArray(200000, '[') + QByteArray(200000, ']'); }},
};

// The account's store, with every damage report it makes.
class DamageReportingStoreTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
    }
    void TearDown() override {
        setStoredDataDamageHandler(nullptr);
        PracticeStoreTest::TearDown();
    }

    std::vector<StoredDataDamage> reports;
};

class DamagedShardTest : public DamageReportingStoreTest, public ::testing::WithParamInterface<Damage> {
protected:
    QString shardPath() const {
        return storageDirectory() + '/' +
               fileNameForKey(PracticeDataAccountScope::keyFor(shardBase("b1")));
    }
    // Saves a practised book, then damages its shard as the program left it closed; gives the
    // damaged bytes.
    QByteArray givenADamagedShard(const Json& data) {
        EXPECT_TRUE(run(storage.saveCorpusData(data)));
        PracticeDataStorage::clearMemoryCacheOnly();
        QFile shard(shardPath());
        EXPECT_TRUE(shard.open(QIODevice::ReadOnly));
        const QByteArray damaged = GetParam().apply(shard.readAll());
        shard.close();
        EXPECT_TRUE(shard.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shard.write(damaged);
        return damaged;
    }
    // The damaged bytes sit in one moved-aside copy, and the learner was told once.
    QStringList expectKeptAsideAndToldOnce(const QByteArray& damaged) {
        const QStringList copies = damagedCopies();
        EXPECT_EQ(copies.size(), 1);
        QFile copy(storageDirectory() + '/' + copies.value(0));
        EXPECT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), damaged);
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::practiceData});
        return copies;
    }
    QStringList damagedCopies() const {
        return QDir(storageDirectory())
            .entryList(
                {fileNameForKey(PracticeDataAccountScope::keyFor(shardBase("b1"))) + ".damaged-*"},
                QDir::Files);
    }

    PracticeDataStorage storage;
};

TEST_P(DamagedShardTest, TheBookComesBackFromItsSectionFilesAndTheDamageIsShownOnce) {
    // GIVEN a practised book on disk whose shard is then damaged with the program closed
    const Json data = {
        {"timestamp", "100"}, {"b1", practisedBook()}, {"review_data", Json::object()}};
    const int answers = answersIn(data["b1"]);
    ASSERT_GT(answers, 50);
    const QByteArray damaged = givenADamagedShard(data);
    const std::optional<QString> sectionFile = stored(sectionShardBase("b1", 2, 3));

    // WHEN the next start reads the practice data
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());

    // THEN every answer is there, the damaged bytes are kept aside, and the learner is told once
    ASSERT_TRUE(read);
    EXPECT_EQ(answersIn(read->value("b1", Json())), answers);
    EXPECT_EQ((*read)["b1"], sanitizePracticeDataForPersistence(data)["b1"]);
    const QStringList copies = expectKeptAsideAndToldOnce(damaged);

    // AND a save of what was read and a later start lose nothing; the section files are intact
    run(storage.saveCorpusData(*read));
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> again = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(again);
    EXPECT_EQ(answersIn(again->value("b1", Json())), answers);
    EXPECT_EQ(stored(sectionShardBase("b1", 2, 3)), sectionFile);
    EXPECT_EQ(damagedCopies(), copies);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_P(DamagedShardTest, TheWholeTextReadRepairsTheBookAsTheMapReadDoes) {
    // GIVEN a practised book on disk whose shard is then damaged with the program closed
    const Json data = {{"timestamp", "100"}, {"b1", practisedBook()}};
    const int answers = answersIn(data["b1"]);
    const QByteArray damaged = givenADamagedShard(data);

    // WHEN the first read of the next start is of the whole stored text
    const std::optional<QString> text = run(PracticeDataStorage::readCorpusDataJson());

    // THEN the text holds every answer, the damaged bytes are kept aside, the learner is told
    // once, and a later read of the map finds the rebuilt book with nothing more to report
    ASSERT_TRUE(text);
    EXPECT_EQ(answersIn(parseJsonText(*text).value("b1", Json())), answers);
    const QStringList copies = expectKeptAsideAndToldOnce(damaged);
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(read);
    EXPECT_EQ(answersIn(read->value("b1", Json())), answers);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(damagedCopies(), copies);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedShardTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedShardTest, AFieldSaveOverADamagedBookStartsFromTheRebuiltBook) {
    // GIVEN a practised book whose shard is cut short, nothing read yet
    const Json data = {{"b1", practisedBook()}};
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    PracticeDataStorage::clearMemoryCacheOnly();
    QFile shard(shardPath());
    ASSERT_TRUE(shard.open(QIODevice::ReadWrite));
    ASSERT_TRUE(shard.resize(shard.size() / 2));
    shard.close();

    // WHEN a field save changes one answer of the book
    std::optional<Json> seen;
    ASSERT_TRUE(run(storage.updateCorpusField(
        QStringLiteral("b1"),
        [&seen](const std::optional<Json>& stored) -> std::optional<Json> {
            seen = stored;
            if (!stored) {
                return std::nullopt;
            }
            Json book = *stored;
            book[0]["chapter_data"][0]["words_data"][0]["input_value"] = "new";
            return book;
        },
        false, true, false)));

    // THEN it saw the whole book, and only that answer is new
    ASSERT_TRUE(seen);
    EXPECT_EQ(answersIn(*seen), answersIn(data["b1"]));
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(read);
    EXPECT_EQ(answersIn((*read)["b1"]), answersIn(data["b1"]) + 1);
}

// GIVEN practice data synced at a cloud file, and its metadata file damaged while the program
// was closed WHEN it is read THEN the damaged file is moved aside and reported, the metadata is
// rebuilt from the cloud baseline (its time stamp and file name kept, so the cloud copy does not
// look newer), the books are intact, and without a baseline the time stamp is now
// GIVEN a practised book whose section file 0:0 is damaged with the program closed WHEN the
// section is read THEN its answers come from the book, the damaged file is moved aside and
// reported, a new section file is written, and a later rebuild of the book from its section
// files loses none of the section's answers
// GIVEN a book whose shard is damaged and whose section files are gone WHEN it is read THEN
// the learner is told that it could not be restored, not that it was
TEST_F(DamagedShardTest, ABookThatCannotBeRebuiltIsReportedAsLost) {
    ASSERT_TRUE(run(storage.saveCorpusData({{"timestamp", "100"}, {"b1", practisedBook()}})));
    PracticeDataStorage::clearMemoryCacheOnly();
    givenStored(sectionManifestBase("b1"), QStringLiteral("[]"));
    {
        QFile shard(shardPath());
        ASSERT_TRUE(shard.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shard.write("{broken");
    }

    run(PracticeDataStorage::readCorpusData());

    EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::practiceDataLost});
    EXPECT_EQ(storedDataDamageMessageKey(reports.front()),
              QStringLiteral("storage.practiceData.damagedLost"));
}

TEST_F(DamagedShardTest, ADamagedSectionFileIsReportedAndRepairedFromTheBook) {
    const Json data = {{"timestamp", "100"}, {"b1", practisedBook()}};
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    PracticeDataStorage::clearMemoryCacheOnly();
    const QString sectionFile =
        storageDirectory() + '/' +
        fileNameForKey(PracticeDataAccountScope::keyFor(sectionShardBase("b1", 0, 0)));
    const std::optional<QString> intact = stored(sectionShardBase("b1", 0, 0));
    ASSERT_TRUE(intact);
    {
        QFile file(sectionFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(intact->toUtf8().left(intact->size() / 2));
    }

    const std::optional<Json> section = run(PracticeDataStorage::readCorpusSectionData(0, "b1", 0));

    ASSERT_TRUE(section);
    const auto firstSectionAnswers = [](const Json& chapter) {
        return answersIn(Json::array({Json{{"chapter_data", Json::array({chapter["chapter_data"][0]})}}}));
    };
    EXPECT_GT(firstSectionAnswers(data["b1"][0]), 0);
    EXPECT_EQ(firstSectionAnswers((*section)["chapter"]), firstSectionAnswers(data["b1"][0]));
    EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::practiceData});
    EXPECT_EQ(QDir(storageDirectory())
                  .entryList({QFileInfo(sectionFile).fileName() + ".damaged-*"}, QDir::Files)
                  .size(),
              1);
    run(PracticeDataStorage::whenWritesIdle());
    const std::optional<QString> rewritten = stored(sectionShardBase("b1", 0, 0));
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(parseJsonText(*rewritten).is_object());

    // AND WHEN the book's own file is damaged later THEN the rebuild keeps every answer
    {
        QFile shard(shardPath());
        ASSERT_TRUE(shard.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shard.write("{broken");
    }
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> rebuilt = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(answersIn(rebuilt->value("b1", Json())), answersIn(data["b1"]));
}

TEST_F(DamagedShardTest, ADamagedMetadataFileIsMovedAsideAndRebuilt) {
    for (const bool withBaseline : {true, false}) {
        SCOPED_TRACE(withBaseline ? "with a baseline" : "without a baseline");
        PracticeDataStorage::bindAccount(withBaseline ? kEmail : "metadata.nobaseline@example.com");
        reports.clear();
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
        PracticeDataSaveOptions options;
        options.persistSyncMetadata = true;
        ASSERT_TRUE(run(storage.saveCorpusData(
            {{"timestamp", "1700000000"}, {"cloud_file_name", "1700000000.json"}, {"b1", practisedBook()}},
            options)));
        if (withBaseline) {
            run(PracticeDataStorage::saveCloudData(
                {{"corpus_data",
                  {{"timestamp", "1700000000"}, {"cloud_file_name", "1700000000.json"}}}}));
        }
        PracticeDataStorage::clearMemoryCacheOnly();
        const QString metadataFile =
            storageDirectory() + '/' + fileNameForKey(PracticeDataAccountScope::keyFor(kMetadataKey));
        {
            QFile file(metadataFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{not json");
        }
        const qint64 before = QDateTime::currentSecsSinceEpoch();

        const std::shared_ptr<const Json> data = run(PracticeDataStorage::readCorpusData());

        ASSERT_TRUE(data);
        EXPECT_EQ(answersIn((*data)["b1"]), answersIn(practisedBook()));
        if (withBaseline) {
            EXPECT_EQ((*data)["timestamp"], "1700000000");
            EXPECT_EQ((*data)["cloud_file_name"], "1700000000.json");
        } else {
            EXPECT_GE(QString::fromStdString((*data)["timestamp"].get<std::string>()).toLongLong(),
                      before);
        }
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::practiceData});
        QFile rebuilt(metadataFile);
        ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
        EXPECT_TRUE(parseJsonText(QString::fromUtf8(rebuilt.readAll())).is_object());
        EXPECT_EQ(QDir(storageDirectory())
                      .entryList({QFileInfo(metadataFile).fileName() + ".damaged-*"}, QDir::Files)
                      .size(),
                  1);
    }
}

TEST_F(PracticeStoreTest, TemporariesLeftByAKilledWriterAreRemovedAtTheNextStart) {
    // GIVEN a store folder no write has used yet in this process, holding a whole file, the
    // temporary a write killed before its rename left, and one named as a write under way now
    QTemporaryDir root;
    AppDirectories::setRootOverride(root.path());
    const QString folder = storageDirectory();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + '/' + fileNameForKey(QStringLiteral("k"));
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    writeFile(target, "\"whole\"");
    const QString killed = target + QStringLiteral(".1600000000000000.17.tmp");
    writeFile(killed, "\"ha");
    const QString underWay =
        target +
        QStringLiteral(".%1.3.tmp").arg(QDateTime::currentMSecsSinceEpoch() * 1000 + 60'000'000);
    writeFile(underWay, "\"new");

    // WHEN the store is first used THEN the killed writer's temporary is gone, the file reads
    // as it was and the other temporary stays
    EXPECT_EQ(run(readAppFileString(QStringLiteral("k"))), QStringLiteral("\"whole\""));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(underWay));
}

// Valid JSON of another shape than the review plan's and the statistics' readers take.
struct WrongShape {
    const char* name;
    const char* field;
    const char* text;
};

void PrintTo(const WrongShape& shape, std::ostream* out) {
    *out << shape.name;
}

const WrongShape kWrongShapes[] = {
    {"ReviewDataAsList", "review_data", R"([{"practiced_test":[]}])"},
    {"ReviewDataRecordsAsText", "review_data", R"({"practiced_test":"all"})"},
    {"ReviewCorpusAsObject", "review_corpus", R"({"corpus_name":"b1"})"},
    {"StatisticsAsList", "learning_statistics", R"([1,2,3])"},
    {"StatisticsCorporaAsList", "learning_statistics",
     R"({"version":3,"initialized":true,"corpora":[{"b1":{}}]})"},
    {"StatisticsCorpusAsText", "learning_statistics",
     R"({"version":3,"initialized":true,"corpora":{"b1":"20260101"}})"},
    {"StatisticsDaysAsList", "learning_statistics",
     R"({"version":3,"initialized":true,"corpora":{"b1":[{"practice_attempts":9}]}})"},
};

class WrongShapeFieldTest : public DamageReportingStoreTest,
                            public ::testing::WithParamInterface<WrongShape> {
protected:
    QString shardPath(const char* field) const {
        return storageDirectory() + '/' +
               fileNameForKey(PracticeDataAccountScope::keyFor(shardBase(field)));
    }
    // A practised book and sound plan and statistics fields, saved; then the parameter's field
    // is rewritten with the program closed.
    Json givenAWrongShapedField() {
        const Json data = {
            {"timestamp", "100"},
            {"b1", practisedBook()},
            {"review_data", {{"practiced_test", Json::array({{{"corpus_name", "b1"}}})}}},
            {"review_corpus", Json::array({{{"corpus_name", "b1"}}})},
            {"learning_statistics",
             {{"version", 3}, {"initialized", true}, {"corpora", Json::object()}}}};
        EXPECT_TRUE(run(storage.saveCorpusData(data)));
        PracticeDataStorage::clearMemoryCacheOnly();
        QFile shard(shardPath(GetParam().field));
        EXPECT_TRUE(shard.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shard.write(GetParam().text);
        return data;
    }
    QStringList copiesOf(const char* field) const {
        return QDir(storageDirectory())
            .entryList({QFileInfo(shardPath(field)).fileName() + ".damaged-*"}, QDir::Files);
    }
    void expectKeptAsideAndToldOnce() {
        const QStringList copies = copiesOf(GetParam().field);
        ASSERT_EQ(copies.size(), 1);
        QFile copy(storageDirectory() + '/' + copies.front());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray(GetParam().text));
        // A field of its own is not rebuilt from the books: the learner hears it was set aside.
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::practiceDataLost});
    }

    PracticeDataStorage storage;
};

TEST_P(WrongShapeFieldTest, TheStartMovesTheFieldAsideKeepsTheRestAndTellsOnce) {
    // GIVEN a field of the wrong shape on disk
    const Json data = givenAWrongShapedField();
    const std::string field = GetParam().field;

    // WHEN the next start reads the practice data
    const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());

    // THEN the field is gone from what is read, kept aside, told once; the rest is intact
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->contains(field));
    EXPECT_EQ((*read)["b1"], sanitizePracticeDataForPersistence(data)["b1"]);
    for (const char* other : {"review_data", "review_corpus", "learning_statistics"}) {
        if (field != other) {
            EXPECT_EQ(read->value(other, Json()), data[other]) << other;
        }
    }
    expectKeptAsideAndToldOnce();

    // AND a second start finds nothing more to report
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::shared_ptr<const Json> again = run(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["b1"], (*read)["b1"]);
    EXPECT_EQ(copiesOf(GetParam().field).size(), 1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_P(WrongShapeFieldTest, TheFieldsOwnReadMovesItAsideAsTheStartDoes) {
    // GIVEN a field of the wrong shape on disk, nothing read yet
    givenAWrongShapedField();

    // WHEN its reader asks for that field alone (as the statistics and the plan do)
    const std::optional<Json> field =
        run(PracticeDataStorage::readCorpusField(QString::fromLatin1(GetParam().field)));

    // THEN it finds nothing, and the file is kept aside and the learner told once
    EXPECT_FALSE(field);
    expectKeptAsideAndToldOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrongShapeFieldTest, ::testing::ValuesIn(kWrongShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The record of the last cloud file, damaged while the program was closed, as the preference
// the store writes or as a file of an older version.
class DamagedLastCloudFileTest : public DamageReportingStoreTest,
                                 public ::testing::WithParamInterface<
                                     std::tuple<testing::StoredDamage, bool>> {
protected:

    PracticeDataStorage storage;
};

TEST_P(DamagedLastCloudFileTest, IsKeptAsideToldOnceAndNotTakenForAFileName) {
    // GIVEN practice data and a damaged record of the last cloud file
    const auto& [damage, asFile] = GetParam();
    const Json data = {{"timestamp", "100"}, {"b1", practisedBook()}};
    ASSERT_TRUE(run(storage.saveCorpusData(data)));
    const QString key = PracticeDataAccountScope::keyFor(kLatestCloudFileKey);
    const QByteArray damaged = damage.apply("Corvanta_Data_20261230_101500.json");
    if (asFile) {
        ASSERT_TRUE(run(writeAppFileString(key, QString::fromUtf8(damaged))));
    } else {
        appPreferenceStore().setString(key, QString::fromUtf8(damaged));
    }
    const std::string name = damage.name;

    // WHEN two starts read it
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
        PracticeDataStorage::clearMemoryCacheOnly();
        const std::optional<QString> latest = run(PracticeDataStorage::readLatestCloudFileName());

        // THEN a cut name is still a name and an empty one none; every other damage reads as
        // none, kept aside and told once; the practice data is untouched
        if (name == "Truncated") {
            EXPECT_EQ(latest, QStringLiteral("Corvanta_Data_202"));
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_FALSE(latest);
            const std::vector<StoredDataDamage> once =
                name == "Empty" ? std::vector<StoredDataDamage>{}
                                : std::vector<StoredDataDamage>{StoredDataDamage::savedValue};
            EXPECT_EQ(reports, once);
        }
        const std::shared_ptr<const Json> read = run(PracticeDataStorage::readCorpusData());
        ASSERT_TRUE(read);
        EXPECT_EQ((*read)["b1"], sanitizePracticeDataForPersistence(data)["b1"]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedLastCloudFileTest,
    ::testing::Combine(::testing::ValuesIn(testing::kStoredDamages), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "AsFile" : "AsPreference");
    });

}  // namespace
}  // namespace corvanta::testing
