/*
 * Tests how backups are decoded, checked, listed, exported, imported and restored. The decoding,
 * shape and timestamp checks call static functions on literal input. The other tests use a fixture
 * with its own account storage and scripted file dialogs: they write live data, run one service
 * operation to its end, and then read the live data and the backup files back. A refused operation
 * must give its message and leave the live data as it was, while a successful restore or import
 * replaces it and stamps it anew.
 */
#include "services/sync/data_backup_service.h"
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "practice_account_fixture.h"
#include "scripted_file_dialogs.h"
#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_storage.h"
#include "stored_damage_kinds.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

namespace corvanta {
namespace {

// Backup names and messages are made of the Chinese texts.
const auto* const kChineseTexts =
    ::testing::AddGlobalTestEnvironment(new test::ChineseTextsEnvironment);

using testing::PracticeAccountFixture;

// The signed-in account of the fixture, and also the start of a manual backup's file name, as in
// this address followed by "_".
const QString kEmail = QStringLiteral("learner@corvanta.test");

QString tr(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

// The message a failed operation carries, or "" when it did not fail that way.
template <typename T>
QString backupFailure(const test::Outcome<T>& outcome) {
    // Another exception type gives an empty string as well, so a test that expects a certain
    // message fails instead of taking the wrong error for it.
    const auto error = test::errorAs<DataBackupException>(outcome);
    return error ? error->userMessage() : QString();
}

// One JSON text and the message key it should lead to; a null key stands for a file that passes.
struct ShapeCase {
    const char* json;
    const char* problem;  // none: passes
};

class FullDataShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FullDataShape, tellsWhatAWrongFileSeemsToBe) {
    const Json value = Json::parse(GetParam().json);
    // No value means the file may be imported as full data; otherwise the value is a message key
    // and not yet translated text.
    const std::optional<QString> problem = DataBackupService::fullDataImportShapeProblem(value);
    if (GetParam().problem) {
        EXPECT_EQ(problem, QString::fromLatin1(GetParam().problem)) << GetParam().json;
    } else {
        EXPECT_EQ(problem, std::nullopt) << GetParam().json;
    }
}

// A type tag outranks the content: "section" is refused even with corpus_data beside it. Without a
// tag the keys decide, so words_data alone reads as small data, but together with chapter_data it
// fits no kind and only the lack of corpus data is reported. " Book " counts as an article despite
// spaces and capitals. In a list, an article is named even after an element with words_data. Under
// corpus_data, a value of the wrong type, such as chapter_name 5, refuses the file, while a null
// entry or chapter_data held as text passes.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FullDataShape,
    ::testing::Values(
        ShapeCase{R"({"_corvanta_json_type":"section","corpus_data":{}})",
                  "import.small.data.fullPersonalLocation"},
        ShapeCase{R"({"_corvanta_json_type":"chapter"})",
                  "import.chapter.data.fullPersonalLocation"},
        ShapeCase{R"({"_corvanta_json_type":"article"})",
                  "import.article.data.fullPersonalLocation"},
        ShapeCase{R"({"corpus_data":{"a":1}})", nullptr},
        ShapeCase{R"({"_corvanta_json_type":"full_data","corpus_data":{}})", nullptr},
        ShapeCase{R"({"corpus_data":[]})", "common.full.personal.dataJsonInvalid"},
        // Values the restore writes keep the types their readers take.
        ShapeCase{R"({"corpus_data":{"b":[{"chapter_name":5,"chapter_data":[{"words_data":[]}]}]}})",
                  "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"learning_statistics":"x"}})",
                  "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"review_data":[1]}})", "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"timestamp":{}}})", "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"b":[{"chapter_data":[{"words_data":[{"input_value":3}]}]}]}})",
                  "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"b":[{"chapter_data":[{"words_data":[{"input_history":"x"}]}]}]}})",
                  "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"b":[{"chapter_data":["s"]}]}})",
                  "common.full.personal.dataJsonInvalid"},
        ShapeCase{R"({"corpus_data":{"timestamp":7,"b":[null,{"chapter_name":"c","chapter_data":"[]"},
                    {"chapter_data":[{"words_data":[{"input_value":"a","input_history":[]}]}]}]}})",
                  nullptr},
        ShapeCase{R"({"type":" Book "})", "import.article.data.fullPersonalLocation"},
        ShapeCase{R"({"chapter_data":[{"type":"article"}]})",
                  "import.article.data.fullPersonalLocation"},
        ShapeCase{R"({"is_article":true})", "import.article.data.fullPersonalLocation"},
        ShapeCase{R"({"chapter_name":"c","chapter_data":[]})",
                  "import.chapter.data.fullPersonalLocation"},
        ShapeCase{R"({"words_data":[]})", "import.small.data.fullPersonalLocation"},
        ShapeCase{R"({"words_data":[],"chapter_data":{}})", "backup.files.lack.corpusData"},
        ShapeCase{R"({"other":1})", "backup.files.lack.corpusData"},
        ShapeCase{R"([{"a":1},{"_corvanta_json_type":"chapter"}])",
                  "import.chapter.data.fullPersonalLocation"},
        ShapeCase{R"([{"_corvanta_json_type":"full_data"}])", "select.full.personal.dataJsonFile"},
        ShapeCase{R"([{"words_data":[]},{"article":1}])",
                  "import.article.data.fullPersonalLocation"},
        ShapeCase{R"([{"corpus_data":{}}])", "select.full.personal.dataJsonFile"},
        ShapeCase{R"("text")", "select.full.personal.dataJsonFile"},
        ShapeCase{R"(3)", "select.full.personal.dataJsonFile"}));

struct DecodeCase {
    const char* name;
    QString text;
};

TEST(BackupDecoding, readsPlainJsonTheStoredFormAndTheExportedForm) {
    // The one value that the three texts below must decode to, whichever way it was written.
    const Json backup = Json{{"corpus_data", {{"timestamp", "7"}, {"book", 1}}}};
    const std::vector<DecodeCase> forms = {
        {"plain", QString::fromStdString(backup.dump())},
        {"stored", PracticePayloadCodec().encode(backup)},
        {"exported", BackendCrypto().encryptObject(backup)},
    };
    for (const DecodeCase& form : forms) {
        const DecodedBackupContent decoded = DataBackupService::decodeBackupText(form.text);
        EXPECT_EQ(decoded.failure, DecodedBackupContent::Failure::none) << form.name;
        EXPECT_EQ(decoded.value, backup) << form.name;
    }
    // Text of only whitespace is told apart from damaged text, because the learner gets another
    // message for it.
    EXPECT_EQ(DataBackupService::decodeBackupText(" \n ").failure,
              DecodedBackupContent::Failure::empty);
    // Three ways to be unreadable: no JSON at all, valid JSON that is only null, and the
    // compression prefix followed by characters that are not Base64.
    for (const char* junk : {"not a backup", "null", "CV-GZIP:!!!"}) {
        EXPECT_EQ(DataBackupService::decodeBackupText(QString::fromLatin1(junk)).failure,
                  DecodedBackupContent::Failure::unparseable)
            << junk;
    }
}

// A gzip stream of `bytes` spaces, made in pieces: a few hundred kilobytes.
QByteArray gzipOfSpaces(qint64 bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray input(1 << 20, ' ');
    QByteArray output;
    QByteArray chunk(1 << 16, '\0');
    // Input is loaded in pieces of at most 1 MiB, so the full size is not held in memory. For 1
    // MiB + 1024 bytes there are two rounds: 1048576 bytes without a flush, then 1024 bytes that
    // finish the stream.
    for (qint64 left = bytes; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const qint64 piece = std::min<qint64>(left, input.size());
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(piece);
            left -= piece;
        }
        // The count left is already reduced by the loaded piece, so it is 0 while the last piece
        // is being compressed, and that piece goes in with Z_FINISH.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A chunk filled to the end may mean that more output is waiting, so deflate runs again
        // until it leaves room in the chunk.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            // Only the part of the chunk that deflate wrote is kept: its size less the room still
            // free.
            output.append(chunk.constData(), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) {
            break;
        }
    }
    deflateEnd(&stream);
    return output;
}

TEST(BackupDecoding, aPayloadThatInflatesPastTheCapIsRefused) {
    // The inflated form is 1024 bytes over the cap, yet spaces compress so well that the Base64
    // text stays below 2 MiB, as the next check makes sure.
    const QString bomb = PracticePayloadCodec::kGzipPrefix +
                         QString::fromLatin1(gzipOfSpaces(kMaxBackupJsonBytes + 1024).toBase64());
    EXPECT_LT(bomb.size(), 2 * 1024 * 1024);
    EXPECT_EQ(DataBackupService::decodeBackupText(bomb).failure,
              DecodedBackupContent::Failure::unparseable);
}

TEST(BackupTimestamps, millisecondsAboveTheLimitAreDividedDown) {
    // The limit itself still counts as seconds. One more is taken for milliseconds, and
    // 100000000001 / 1000 gives 100000000 with the remainder dropped.
    EXPECT_EQ(DataBackupService::timestampInSeconds("100000000000"), 100000000000);
    EXPECT_EQ(DataBackupService::timestampInSeconds("100000000001"), 100000000);
    EXPECT_EQ(DataBackupService::timestampInSeconds(" 42 "), 42);
    // Text that is no number and a negative number both give 0, while spaces around a number, as
    // in " 42 ", do no harm.
    EXPECT_EQ(DataBackupService::timestampInSeconds("x"), 0);
    EXPECT_EQ(DataBackupService::timestampInSeconds("-3"), 0);
}

class DataBackupServiceTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so dialogs is already set. The destructor takes
    // the dialogs back before the members go.
    DataBackupServiceTest() { setFileDialogs(dialogs); }
    ~DataBackupServiceTest() override { setFileDialogs(nullptr); }

    // The option asks the save to keep the sync fields it is given, so tests can start from a
    // chosen timestamp; the damaged-backup test reads its "300" back unchanged.
    static void givenLiveData(Json data) {
        PracticeDataStorage storage;
        PracticeDataSaveOptions options;
        options.persistSyncMetadata = true;
        ASSERT_TRUE(*test::awaitOutcome(storage.saveCorpusData(std::move(data), options)).value);
    }
    static Json liveData() {
        const auto stored = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        // Two layers can be empty, the outcome and the stored data. Either gives a null Json,
        // which equals none of the values the tests expect.
        return stored.value && *stored.value ? **stored.value : Json();
    }
    // Writes the bytes below the account's folder and returns the path. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value, and the QFile closes, and so
    // flushes, on return.
    QString givenFile(const QString& name, const QByteArray& bytes) {
        const QString path = account.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Members are destroyed in reverse order, so the service goes before the dialogs and the
    // account it works with.
    PracticeAccountFixture account{kEmail};
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs =
        std::make_shared<testing::ScriptedFileDialogs>();
    DataBackupService service;
};

TEST_F(DataBackupServiceTest, theListShowsTheLiveDataThenBeforeRestoreFilesFirst) {
    // GIVEN live data stamped in milliseconds, 6 before-restore, 2 daily and 2 manual files
    givenLiveData(Json{{"book", 1}, {"timestamp", "1700000000123"}});
    // Twenty days back leaves room for offsets up to 13 days without a file dated in the future.
    const QDateTime base = QDateTime::currentDateTime().addDays(-20);
    // Each file gets an explicit date, so the order in the list does not depend on how fast the
    // test writes them.
    auto save = [&](const QString& name, int days) {
        test::awaitOutcome(saveBackupFile(name, "{}", base.addDays(days), false));
    };
    // Suffix _0 is the oldest and _5 the newest, one day apart.
    for (int i = 0; i < 6; ++i) {
        save(DailyBackupService::cloudRestoreFilePrefix() + "_" + QString::number(i), i);
    }
    // The daily and manual files are dated later than the before-restore ones, at days 10 to 13,
    // so sorting by date alone would put them first.
    save(DailyBackupService::filePrefix() + "20240101", 10);
    save(DailyBackupService::filePrefix() + "20240102", 11);
    save(QStringLiteral("manual_a"), 12);
    save(QStringLiteral("manual_b"), 13);
    // WHEN the page's list is loaded
    const auto listed = *test::awaitOutcome(service.loadLocalBackups()).value;
    // THEN the live data leads, dated in seconds, followed by the 5 newest before-restore files
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_TRUE(listed[0].isCurrent);
    EXPECT_EQ(listed[0].name, tr("current.account.data"));
    // 1700000000123 lies above the limit for seconds, so it is divided by 1000 and gives
    // 1700000000.
    EXPECT_EQ(listed[0].modifiedAt.toSecsSinceEpoch(), 1700000000);
    EXPECT_GT(listed[0].sizeBytes, 0);
    for (std::size_t i = 1; i < listed.size(); ++i) {
        EXPECT_TRUE(DailyBackupService::isCloudRestoreFile(listed[i]))
            << listed[i].name.toStdString();
    }
    // The newest before-restore file follows directly after the live entry.
    EXPECT_TRUE(listed[1].name.contains(QStringLiteral("_5")));
}

TEST_F(DataBackupServiceTest, aManualBackupRestoresOverNewerDataAndDropsTheCloudFileName) {
    // GIVEN live data that came from a cloud file, backed up by hand
    givenLiveData(Json{{"book", 1}, {"timestamp", "100"}, {"cloud_file_name", "100.json"}});
    // The given stamp "200" is written to the live data as well, and the cloud file name is
    // dropped there, as the checks below show.
    const QString path =
        *test::awaitOutcome(service.exportLocalBackup(kEmail, {}, true, QStringLiteral("200")))
             .value;
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(kEmail + "_")) << path.toStdString();
    EXPECT_EQ(liveData()["timestamp"], "200");
    // The default of value() makes a missing key and an empty name count the same here.
    EXPECT_EQ(liveData().value("cloud_file_name", std::string()), "");
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    EXPECT_EQ(files.size(), 2u) << "the manual and the daily backup";

    // WHEN the data changes and the manual backup is restored, the save dialog cancelled
    givenLiveData(Json{{"book", 2}, {"timestamp", "300"}});
    // The listing holds the daily file too, so the manual one is found by the path that the export
    // returned.
    LocalBackupFile manual;
    for (const LocalBackupFile& file : files) {
        if (file.path == path) {
            manual = file;
        }
    }
    // No save path was scripted, so the dialog for the copy of the replaced data counts as
    // cancelled. The restore has to go through all the same.
    const auto restored = test::awaitOutcome(service.applyLocalBackup(kEmail, manual, {}));
    // THEN the old data is live again, stamped now, and the replaced data was backed up first
    ASSERT_TRUE(restored.value) << backupFailure(restored).toStdString();
    EXPECT_EQ(liveData()["book"], 1);
    EXPECT_GE(liveData()["timestamp"].get<std::string>(), std::string("1700000000"));
    EXPECT_FALSE(liveData().contains("cloud_file_name"));
    bool replacedKept = false;
    const auto after = test::awaitOutcome(listLocalBackupFiles(10));
    for (const LocalBackupFile& file : *after.value) {
        const QString text = *test::awaitOutcome(readLocalBackupFile(file)).value;
        // Daily files are left out because one of them could hold the replaced data too; what
        // counts is a separate backup with book 2 made for this restore.
        replacedKept |= !DailyBackupService::isDailyFile(file) &&
                        PracticePayloadCodec().decode(text)["corpus_data"]["book"] == 2;
    }
    EXPECT_TRUE(replacedKept) << "a manual backup of the replaced data";
}

TEST_F(DataBackupServiceTest, aRestoreSavesTheReplacedDataWhereTheLearnerChose) {
    // GIVEN a manual backup, then newer live data that came from a cloud file
    givenLiveData(Json{{"book", 1}, {"timestamp", "100"}});
    const QString path = *test::awaitOutcome(service.exportLocalBackup(kEmail, {})).value;
    // The timestamp stands before the book on purpose: the exported copy is compared as text
    // further down, so the order of keys matters.
    givenLiveData(Json{{"timestamp", "300"}, {"book", 2}, {"cloud_file_name", "300.json"}});
    // An entry with only a name and a path is enough for a restore; it need not come from a
    // listing.
    LocalBackupFile manual;
    manual.name = QFileInfo(path).fileName();
    manual.path = path;
    // This path answers the save dialog, so here the learner keeps a copy, unlike in the test
    // before.
    dialogs->savePath = account.path(QStringLiteral("replaced.json"));

    // WHEN the backup is restored and the learner saves the copy of the replaced data
    const auto restored = test::awaitOutcome(service.applyLocalBackup(kEmail, manual, {}));
    ASSERT_TRUE(restored.value) << backupFailure(restored).toStdString();

    // THEN the copy is the export of the replaced data's own backup file: restamped, without
    // its cloud file name, keys in their order
    Json backup;
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    // Every backup file is decoded to find the one holding book 2, because the restore does not
    // return the name of the file it made for the replaced data.
    for (const LocalBackupFile& file : files) {
        const Json held =
            PracticePayloadCodec().decode(*test::awaitOutcome(readLocalBackupFile(file)).value);
        if (held["corpus_data"]["book"] == 2) {
            backup = held;
        }
    }
    ASSERT_TRUE(backup.is_object()) << "a backup of the replaced data";
    // The whole text is searched and not just the top level, so the name must not turn up at any
    // depth.
    EXPECT_EQ(jsonDump(backup["corpus_data"]).find("cloud_file_name"), std::string::npos);
    EXPECT_EQ(backup["corpus_data"]["book"], 2);
    EXPECT_NE(backup["corpus_data"]["timestamp"], "300");
    QFile saved(dialogs->savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the backup must export to the same text again, with its keys in
    // the same order, and the saved copy must hold nothing more.
    EXPECT_EQ(saved.readAll(), BackendCrypto().encryptObject(backup).toUtf8());
    EXPECT_EQ(liveData()["book"], 1);
}

TEST_F(DataBackupServiceTest, anExportedFileImportsAsACopyAndBecomesTheLiveData) {
    givenLiveData(Json{{"book", 1}, {"timestamp", "100"}});
    // The first entry of the list is the live data, so the export below writes the current data
    // and not an older file.
    const auto listed = *test::awaitOutcome(service.loadLocalBackups()).value;
    dialogs->savePath = account.path(QStringLiteral("exported.json"));
    const auto exported = test::awaitOutcome(service.exportLocalBackupFile(listed[0], {}));
    // The returned value is the path chosen in the dialog.
    ASSERT_EQ(exported.value, std::optional(dialogs->savePath));
    EXPECT_EQ(dialogs->suggestedNames, QStringList{tr("current.account.data") + ".json"});

    // Different data goes live first; otherwise book 1 afterwards would not prove that the import
    // replaced anything.
    givenLiveData(Json{{"book", 2}, {"timestamp", "300"}});
    dialogs->openPaths = {dialogs->savePath};
    const auto imported = test::awaitOutcome(service.importLocalBackup({}));
    ASSERT_TRUE(imported.value) << backupFailure(imported).toStdString();
    EXPECT_EQ(liveData()["book"], 1);
    // Imported data is stamped anew and does not keep the "100" it was exported with.
    EXPECT_NE(liveData()["timestamp"], "100");
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    // The single file is the copy of the import. The exported file lies outside the backup list,
    // and no separate backup of the replaced data is made here. The copy keeps the original file
    // name after a prefix.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].name.endsWith(QStringLiteral("_exported.json")))
        << files[0].name.toStdString();
}

TEST_F(DataBackupServiceTest, importRefusesWrongFilesEmptyFilesAndOversizeFiles) {
    givenLiveData(Json{{"book", 1}, {"timestamp", "100"}});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // The messages differ by cause: a chapter export is named as such, a file of zero bytes could
    // not be read, one with only spaces is empty, and other text cannot be parsed.
    const std::vector<Case> cases = {
        {"chapter.json", R"({"_corvanta_json_type":"chapter","chapter_data":[]})",
         "import.chapter.data.fullPersonalLocation"},
        {"empty.json", "", "common.unable.read.contentsSelectedFile"},
        {"blank.json", "   ", "backup.file.empty"},
        {"junk.json", "no backup", "common.unable.parse.backupFile"},
    };
    for (const Case& c : cases) {
        dialogs->openPaths = {givenFile(QString::fromLatin1(c.name), c.bytes)};
        EXPECT_EQ(backupFailure(test::awaitOutcome(service.importLocalBackup({}))), tr(c.message))
            << c.name;
    }
    // A sparse file just past the input cap is refused before it is read.
    const QString big = givenFile(QStringLiteral("big.json"), "{");
    // Resizing extends the one-byte file to a single byte over the input cap, so the test need not
    // write that much data.
    ASSERT_TRUE(QFile(big).resize(kMaxBackupInputBytes + 1));
    dialogs->openPaths = {big};
    EXPECT_EQ(backupFailure(test::awaitOutcome(service.importLocalBackup({}))),
              tr("common.unable.parse.backupFile"));
    // After five refused imports the live data is unchanged and no copy was left among the
    // backups.
    EXPECT_EQ(liveData()["book"], 1);
    EXPECT_TRUE(test::awaitOutcome(listLocalBackupFiles(10)).value->empty());
}

TEST_F(DataBackupServiceTest, theListMarksTheBackupsARestoreWouldRefuse) {
    // GIVEN a real manual backup beside files no restore can take
    givenLiveData(Json{{"book", 1}, {"timestamp", "100"}});
    // A real export, so the check also proves that the service accepts what it writes itself.
    const QString good =
        *test::awaitOutcome(service.exportLocalBackup(kEmail, {}, false, QStringLiteral("200")))
             .value;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool damaged;
    };
    // One plain file passes. The others fail at different stages: JSON cut off, a payload that
    // cannot be unpacked, values of the wrong type, valid JSON of another kind of export, and no
    // bytes at all.
    const std::vector<Case> cases = {
        {"plain.json", R"({"corpus_data":{"book":[],"timestamp":"5"}})", false},
        {"truncated.json", R"({"corpus_data":{"book")", true},
        {"bad_payload.json", "CV-GZIP:!!!", true},
        {"chapter_name_number.json",
         R"({"corpus_data":{"b":[{"chapter_name":5,"chapter_data":[{"words_data":[]}]}]}})", true},
        {"statistics_text.json", R"({"corpus_data":{"learning_statistics":"x"}})", true},
        {"chapter_export.json", R"({"_corvanta_json_type":"chapter","chapter_data":[]})", true},
        {"empty.json", "", true},
    };
    // The two entries before the cases shift them, so case i is judged at position i + 2. The live
    // entry has no path and is known by its last field.
    std::vector<LocalBackupFile> files = {{"live", "", 0, {}, true}, {"good", good, 0, {}, false}};
    for (const Case& c : cases) {
        files.push_back({c.name, givenFile(QString::fromLatin1(c.name), c.bytes), 0, {}, false});
    }
    // This path was not written, so the entry looks like a file deleted after the list was loaded.
    files.push_back({"gone", account.path(QStringLiteral("gone.json")), 0, {}, false});
    // WHEN the list is checked
    const std::vector<bool> damaged = *test::awaitOutcome(service.findDamagedBackups(files)).value;
    // THEN only the live entry, the real backup and the plain full data pass
    ASSERT_EQ(damaged.size(), files.size());
    EXPECT_FALSE(damaged[0]) << "the live data";
    EXPECT_FALSE(damaged[1]) << "a manual backup";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(damaged[i + 2], cases[i].damaged) << cases[i].name;
    }
    EXPECT_TRUE(damaged.back()) << "a file gone since the listing";
}

TEST_F(DataBackupServiceTest, theLiveEntryAndEntriesWithoutPathCannotBeDeleted) {
    // This entry has no path either, yet the message is the one for live data, so the live flag
    // decides before the path is looked at.
    EXPECT_EQ(backupFailure(test::awaitOutcome(service.deleteLocalBackup({"x", "", 0, {}, true}))),
              tr("current.account.data.realTimeDeleted"));
    // A path of one space counts as no path.
    EXPECT_EQ(
        backupFailure(test::awaitOutcome(service.deleteLocalBackup({"x", " ", 0, {}, false}))),
        tr("local.backup.file.routeInvalid"));
}

TEST_F(DataBackupServiceTest, cloudCallsForAnotherAccountAreRefused) {
    // The account passed in is the one the call was begun for. It differs from the signed-in one,
    // so both the download and the upload stop with the same message.
    LoginUser other;
    other.email = QStringLiteral("other@corvanta.test");
    EXPECT_EQ(backupFailure(test::awaitOutcome(
                  service.downloadCloudBackup(PracticeDataFile{"1.json"}, {}, other))),
              tr("current.login.account.changedOldCancelled"));
    EXPECT_EQ(backupFailure(
                  test::awaitOutcome(service.uploadCloudBackupResult({}, "1", "m", "s", other))),
              tr("current.login.account.changedOldCancelled"));
}

// A backup damaged on disk and then picked for a restore.
class DamagedBackupTest : public DataBackupServiceTest,
                          public ::testing::WithParamInterface<testing::StoredDamage> {};

TEST_P(DamagedBackupTest, isRefusedWithAMessageAndTheLiveDataStays) {
    // GIVEN live data and a backup whose file is then damaged
    givenLiveData(Json{{"book", 2}, {"timestamp", "300"}});
    // The backup holds book 1 and the live data book 2, so a restore that went through in spite of
    // the damage would show in the live data.
    const Json backup = Json{{"corpus_data", {{"timestamp", "7"}, {"book", 1}}}};
    const QString path = *test::awaitOutcome(saveBackupFile(
                                                 QStringLiteral("manual_a"),
                                                 PracticePayloadCodec().encode(backup),
                                                 QDateTime::currentDateTime(), false))
                              .value;
    QByteArray intact;
    {
        // The block closes the file before it is opened again for writing.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        intact = file.readAll();
    }
    // The test parameter turns the intact bytes into one kind of damage. The result is kept, to
    // compare with the file after the refusal.
    const QByteArray damaged = GetParam().apply(intact);
    {
        QFile file(path);
        // Truncating drops the old content, so a shorter damaged form leaves no intact tail
        // behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // Listed after the damage, so the entry describes the file as it is now and the count is the
    // one that must still hold after the refusal.
    const auto listed = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    LocalBackupFile picked;
    for (const LocalBackupFile& file : listed) {
        if (file.path == path) {
            picked = file;
        }
    }
    // Damage must not take the file off the list, or there would be nothing to pick.
    ASSERT_FALSE(picked.path.isEmpty());

    // WHEN it is picked for a restore
    const auto restored = test::awaitOutcome(service.applyLocalBackup(kEmail, picked, {}));

    // THEN it is refused with a message, the live data and the other files are as they were,
    // and the learner's file is left as it is
    EXPECT_FALSE(restored.value);
    EXPECT_FALSE(backupFailure(restored).isEmpty());
    EXPECT_EQ(liveData()["book"], 2);
    EXPECT_EQ(liveData()["timestamp"], "300");
    // The same count shows that no backup of the live data was made for a restore that did not
    // happen.
    EXPECT_EQ(test::awaitOutcome(listLocalBackupFiles(10)).value->size(), listed.size());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is neither repaired nor removed: its bytes are still the damaged ones.
    EXPECT_EQ(file.readAll(), damaged);
}

// Each kind of damage runs as a test of its own and lends it its name. GoogleTest needs these
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedBackupTest, ::testing::ValuesIn(testing::kStoredDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
