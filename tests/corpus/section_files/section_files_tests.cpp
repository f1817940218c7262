// Section files: export through saveBinaryFile, import through the file picker (both behind
// their fakes), the import limits, file names, replacing a stored section, and the legacy
// practice records.
#include "services/dictation/dictation_section_service.h"

#include "l10n/uii18n.h"
#include "services/backend/backend_api.h"
#include "services/backup/file_dialogs.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "practice_account_fixture.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;

Json parse(const char* text) {
    return jsonParse(text);
}

// Answers each dialog with the next scripted path ("" cancels; none left throws) and records
// what it was asked.
class FakeFileDialogs : public FileDialogs {
public:
    // Save and open dialogs take from this one queue, front first, so a test that exports and then
    // imports needs two entries in that order.
    QStringList answers;
    QStringList savedNames;
    QStringList openFilters;

    QCoro::Task<QString> chooseSaveFile(QString title, QString suggestedName,
                                        QStringList) override {
        // Recorded before next() can throw, so the suggested name is kept even when the dialog is
        // scripted to fail.
        savedNames.append(suggestedName);
        co_return next();
    }
    QCoro::Task<QString> chooseOpenFile(QString title, QStringList nameFilters) override {
        openFilters = nameFilters;
        co_return next();
    }

private:
    // The throw happens inside the calling coroutine, so it reaches the service as a failed dialog
    // task when that task is awaited, not as an error from the test.
    QString next() {
        if (answers.isEmpty()) {
            throw AppException(QStringLiteral("no dialog"));
        }
        return answers.takeFirst();
    }
};

// Ids and words are numbered from 0, so no two entries are alike. With answered set, each entry
// also carries the learner's input, which makes it longer; the size test relies on that.
Json wordsJson(int count, bool answered = false) {
    Json words = Json::array();
    for (int i = 0; i < count; ++i) {
        Json word{{"id", "w" + std::to_string(i)},
                  {"word", "word" + std::to_string(i)},
                  {"trans_str", "翻译"},
                  {"phonetic", "/wɜːd/"},
                  {"audio_src", "https://files.example.com/audio/word.mp3"}};
        if (answered) {
            word["is_practiced"] = true;
            word["user_input"] = "word";
        }
        words.push_back(word);
    }
    return words;
}

// The section is both the open one and the only one in its chapter, at position 0, 0; tests that
// need another place set chapterIndex and testIndex afterwards. The colon in the chapter name
// gives safeFileName something to replace when a name is suggested for the export.
DictationSelection selectionWith(const Json& section, const QString& corpus = QStringLiteral("fruit")) {
    const TestData test = TestData::fromJson(section);
    ChapterData chapter;
    chapter.chapterName = QStringLiteral("Chapter: one");
    chapter.chapterData = {test};
    return DictationSelection::create(corpus, QStringLiteral("Fruit"), false, 0, 0, chapter, test);
}

// The members are public because the case tables call them from outside the class: an ImportCase
// lambda receives the fixture and may use exportText on it.
class SectionFilesTest : public ::testing::Test {
public:
    // The dialogs are reached through one shared setting, so the fake is installed before each
    // test and taken out afterwards; left in place, it would answer a later test from this test's
    // queue.
    void SetUp() override { setFileDialogs(m_dialogs); }
    void TearDown() override { setFileDialogs(nullptr); }

    // The file is closed when it goes out of scope on return, so the bytes are on disk before the
    // caller hands the path to the service. EXPECT is used because ASSERT cannot appear in a
    // function that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_account.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString exportText(const Json& section) {
        BackendApi api;
        return api.encryptExportJson(section);
    }
    static void givenStored(const char* key, const Json& value) {
        testing::PracticeAccountFixture::givenStored(key, value);
    }
    static Json stored(const char* key) { return testing::PracticeAccountFixture::stored(key); }

    // Declared first, so the account is set up before the service is constructed and is torn down
    // after it.
    testing::PracticeAccountFixture m_account{QStringLiteral("files@example.com")};
    std::shared_ptr<FakeFileDialogs> m_dialogs = std::make_shared<FakeFileDialogs>();
    DictationSectionDataService m_service;
};

// What a picked file holds, and the failure key it must give ("" for a good section).
struct ImportCase {
    const char* name;
    // A function rather than ready bytes: the content is built inside the running test, when the
    // fixture exists, and the very large inputs are allocated only by the case that uses them.
    std::function<QByteArray(SectionFilesTest&)> bytes;
    // A translation key, not a message. The tests compare it through UiI18n::tr, so they hold for
    // whichever language is active.
    const char* failureKey;
};

// The id and name differ from those of the section that is open during an import, so a test can
// tell which side each field came from. The tables only read it; a test that needs a variant
// changes a copy.
const Json kFileSection = parse(R"({"id":"other","name":"Other","practice":true,
    "correct_rate":"50.00","record_time":"2026-02-01 10:00:00","practiced_index":1,
    "practiced_number":2,"exclusive_from_remember":true,
    "words_data":[{"word":"apple","user_input":"aple"},{"word":"pear"}]})");

// WithParamInterface is added to the existing fixture because TestWithParam would bring in a
// second ::testing::Test base.
class SectionImport : public SectionFilesTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(SectionImport, acceptsTheThreeFormsAndRefusesWhatIsNoUsableSection) {
    const ImportCase& c = GetParam();
    m_dialogs->answers = {writeFile(QStringLiteral("picked.json"), c.bytes(*this))};
    // The open section already has one word, so the two words expected later show that the list is
    // replaced; appending would give three.
    const DictationSelection open =
        selectionWith(parse(R"({"id":"open","name":"Open","words_data":[{"word":"x"}]})"));

    // The outcome has two layers: value is set when the task ended without an error, and the
    // optional inside it holds the section, or is empty when the dialog was cancelled.
    auto outcome = awaitOutcome(m_service.importSection(open));

    if (std::string(c.failureKey).empty()) {
        ASSERT_FALSE(outcome.error);
        const TestData section = outcome.value->value();
        // The identity stays that of the open section, although the file says "other". The file
        // has no field for the total word count, so the 2 in wordsNumber is worked out during the
        // import.
        EXPECT_EQ(section.id, QStringLiteral("open"));
        EXPECT_EQ(section.wordsData.size(), 2);
        EXPECT_EQ(section.wordsNumber, 2);
        EXPECT_TRUE(section.practice);
        EXPECT_EQ(section.practicedNumber, 2);
    } else {
        // The type is checked before the text: an exception of another type gives an empty result
        // here and stops the test before userMessage() is read.
        const auto error = errorAs<DictationSectionDataException>(outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->userMessage(), UiI18n::tr(QString::fromLatin1(c.failureKey)));
    }
    // Checked for good and bad files alike, since the picker is asked before the content is known.
    EXPECT_EQ(m_dialogs->openFilters, QStringList{QStringLiteral("JSON (*.json)")});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SectionImport,
    ::testing::Values(
        ImportCase{"plainJson",
                   [](SectionFilesTest&) { return QByteArray::fromStdString(jsonDump(kFileSection)); },
                   ""},
        ImportCase{"exportEncrypted",
                   [](SectionFilesTest& t) { return t.exportText(kFileSection).toUtf8(); }, ""},
        ImportCase{"practicePayload",
                   [](SectionFilesTest&) {
                       // awaitOutcome runs the task to its end inside the lambda, so the local api
                       // outlives the work it started.
                       BackendApi api;
                       return awaitOutcome(api.encryptBackupJsonAsync(kFileSection)).value->toUtf8();
                   },
                   ""},
        ImportCase{"empty", [](SectionFilesTest&) { return QByteArray(); },
                   "common.read.chosen.jsonFile"},
        ImportCase{"neitherJsonNorCipher",
                   [](SectionFilesTest&) { return QByteArrayLiteral("not a section at all"); },
                   "json.content.cannot.decryptedAnalyzed"},
        ImportCase{"aList", [](SectionFilesTest&) { return QByteArrayLiteral("[{\"word\":\"a\"}]"); },
                   "json.format.invalid"},
        ImportCase{"aFieldOfTheWrongKind",
                   [](SectionFilesTest&) {
                       // This is well-formed JSON with one word, but input_history is text. The
                       // failure is therefore about the format, with a different key from text
                       // that cannot be parsed at all.
                       return QByteArrayLiteral(
                           R"({"id":"s","words_data":[{"word":"a","input_history":"x"}]})");
                   },
                   "json.format.invalid"},
        ImportCase{"nestedPastTheLimit",
                   [](SectionFilesTest&) {
                       // The brackets are balanced, 200000 each way, so only the depth makes this
                       // unacceptable. It must end in the ordinary unreadable-content failure and
                       // not in an exhausted stack.
                       return "{\"words_data\":[{\"word\":\"a\",\"x\":" + QByteArray(200000, '[') +
                              QByteArray(200000, ']') + "}]}";
                   },
                   "json.content.cannot.decryptedAnalyzed"},
        ImportCase{"payloadExpandingPastTheFileCap",
                   [](SectionFilesTest&) {
                       // A few kilobytes that inflate to more than the largest file taken.
                       QByteArray text = QByteArray::fromStdString(jsonDump(kFileSection));
                       // Trailing spaces are allowed in JSON, so the text stays valid and only its
                       // size is wrong: the section plus the full cap is always over the cap. The
                       // expected key is not the one for an oversized file, because the encoded
                       // file is small and the limit is hit while expanding it.
                       text.append(QByteArray(DictationSectionDataService::kMaxImportFileBytes, ' '));
                       return PracticePayloadCodec().encodeJsonText(QString::fromUtf8(text)).toUtf8();
                   },
                   "json.content.cannot.decryptedAnalyzed"},
        ImportCase{"noWords",
                   [](SectionFilesTest&) { return QByteArrayLiteral(R"({"id":"s","words_data":[]})"); },
                   "common.imported.files.withoutWordsData"},
        ImportCase{"tooManyWords",
                   [](SectionFilesTest&) {
                       // One word more than the limit, the smallest count that must be refused;
                       // the test of the largest section covers the limit itself, which is
                       // accepted.
                       const Json section{
                           {"words_data",
                            wordsJson(DictationSectionDataService::kMaxImportWords + 1)}};
                       return QByteArray::fromStdString(jsonDump(section));
                   },
                   "json.format.invalid"},
        ImportCase{"largerThanTheFileCap",
                   [](SectionFilesTest&) {
                       // One byte over the cap. The expected key is that of a file that could not
                       // be read, not of bad content, so size is judged before the text is.
                       return QByteArray(DictationSectionDataService::kMaxImportFileBytes + 1, ' ');
                   },
                   "common.read.chosen.jsonFile"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionFilesTest, anExportedSectionComesBackIntoTheOpenSectionWithItsAnswers) {
    // GIVEN a practised section exported to a file the learner names
    const QString target = m_account.path(QStringLiteral("out.json"));
    // The export takes the first path and the import the second, so the import reads back the very
    // file just written.
    m_dialogs->answers = {target, target};
    Json practised = kFileSection;
    // Added to one word of the copy to check that a further key of a word survives the export and
    // the import along with the answer.
    practised["words_data"][0]["original_words"] = "kept by the word";
    const auto saved = awaitOutcome(m_service.exportSection(selectionWith(practised)));
    ASSERT_EQ(saved.value, target);
    // The suggestion is built from the corpus, chapter and section names and then cleaned, so the
    // colon in "Chapter: one" does not reach the dialog. It is only a suggestion: the file is
    // written to the path the dialog returned.
    EXPECT_EQ(m_dialogs->savedNames.first(),
              DictationSectionDataService::safeFileName(
                  UiI18n::tr(QStringLiteral("backup.file.name.format"),
                             {QStringLiteral("Fruit"), QStringLiteral("Chapter: one"),
                              QStringLiteral("Other")})));

    // WHEN it is imported while another section is open
    const DictationSelection open = selectionWith(parse(R"({"id":"open","name":"Open","words_data":[]})"));
    const auto imported = awaitOutcome(m_service.importSection(open));

    // THEN the words with their answers and the practice fields come back, the rest stays
    ASSERT_FALSE(imported.error);
    const TestData section = imported.value->value();
    // Id and name belong to the open section; the record time, rate, flag and words below come
    // from the file.
    EXPECT_EQ(section.id, QStringLiteral("open"));
    EXPECT_EQ(section.name, QStringLiteral("Open"));
    EXPECT_EQ(section.recordTime, QStringLiteral("2026-02-01 10:00:00"));
    // The rate is kept as a Json value, so the string "50.00" comes back as written and is not
    // turned into the number 50.
    EXPECT_EQ(section.correctRate, Json("50.00"));
    EXPECT_TRUE(section.exclusiveFromRemember);
    EXPECT_EQ(section.wordsData[0].toJson()["user_input"], "aple");
    EXPECT_EQ(section.wordsData[0].toJson()["original_words"], "kept by the word");
}

TEST_F(SectionFilesTest, theLargestSectionTheImportAcceptsExportsBelowTheFileCap) {
    const QString target = m_account.path(QStringLiteral("big.json"));
    m_dialogs->answers = {target, target};
    // Built at exactly the word limit and with answers, since an exported section normally carries
    // them and they add to its size.
    const Json section{{"id", "big"},
                       {"words_data", wordsJson(DictationSectionDataService::kMaxImportWords, true)}};
    ASSERT_EQ(awaitOutcome(m_service.exportSection(selectionWith(section))).value, target);
    // The file must stay under a quarter of the cap, which leaves room for words with longer texts
    // than these. If the two limits drifted apart, a section could be exported that the import
    // then refuses.
    EXPECT_LT(QFile(target).size(), DictationSectionDataService::kMaxImportFileBytes / 4);
    const auto imported = awaitOutcome(m_service.importSection(selectionWith(section)));
    ASSERT_FALSE(imported.error);
    EXPECT_EQ(imported.value->value().wordsData.size(), DictationSectionDataService::kMaxImportWords);
}

TEST_F(SectionFilesTest, aPickedFifoIsRefusedWithoutWaitingForAWriter) {
    // GIVEN a named pipe picked as the file WHEN imported THEN it is refused as unreadable at
    // once, where opening it would wait for a writer and reading it would never end
    const QString fifo = m_account.path(QStringLiteral("pipe.json"));
    // Nothing ever opens the pipe for writing, so a blocking open would hang the test run instead
    // of failing it. The file name is passed in its encoded form because mkfifo takes bytes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    m_dialogs->answers = {fifo};
    const auto outcome =
        awaitOutcome(m_service.importSection(selectionWith(parse(R"({"id":"open"})"))));
    const auto error = errorAs<DictationSectionDataException>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(), UiI18n::tr(QStringLiteral("common.read.chosen.jsonFile")));
}

TEST_F(SectionFilesTest, exportOfASectionWithoutWordsFailsAndACancelSavesNothing) {
    // No dialog answer is queued yet; the section has no words_data at all, and the refusal
    // carries its own message rather than the dialog's error.
    const auto empty = awaitOutcome(m_service.exportSection(selectionWith(parse(R"({"id":"e"})"))));
    ASSERT_TRUE(errorAs<DictationSectionDataException>(empty));
    EXPECT_EQ(errorAs<DictationSectionDataException>(empty)->userMessage(),
              UiI18n::tr(QStringLiteral("current.small.section.practiceDataExport")));

    // One empty path for the export and one for the import. A cancel is not an error: the export
    // returns an empty path, and the import finishes with an empty optional.
    m_dialogs->answers = {QString(), QString()};
    EXPECT_EQ(awaitOutcome(m_service.exportSection(selectionWith(kFileSection))).value, QString());
    const auto cancelled = awaitOutcome(m_service.importSection(selectionWith(kFileSection)));
    ASSERT_TRUE(cancelled.value);
    EXPECT_FALSE(cancelled.value->has_value());
}

TEST_F(SectionFilesTest, whenTheSaveDialogFailsTheFileGoesIntoTheDocumentsFolder) {
    // With no answers left the fake throws, which is a failed dialog and not a cancel. Only the
    // failure leads to the fallback folder; an empty path saves nothing.
    m_dialogs->answers = {};
    const auto saved = awaitOutcome(m_service.exportSection(selectionWith(kFileSection)));
    ASSERT_TRUE(saved.value);
    // The slash is part of the prefix so that a sibling folder whose name merely starts the same
    // way does not match.
    EXPECT_TRUE(saved.value->startsWith(AppDirectories::documents() + QLatin1Char('/')));
    EXPECT_TRUE(QFile::exists(*saved.value));
}

struct NameCase {
    const char* name;
    QString raw;
    // Passed explicitly, so the rules for both kinds of system are tested on whichever one runs
    // the tests.
    bool windows;
    QString expected;
};

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, givesANameTheFileSystemsAccept) {
    EXPECT_EQ(DictationSectionDataService::safeFileName(GetParam().raw, GetParam().windows),
              GetParam().expected);
}

// Each forbidden or control character becomes one underscore, so tab, newline and U+007F give
// "a_b_c_.json". Dots and spaces are stripped from both ends in any mix, and a name with nothing
// left falls back to a translated default. The long name is cut by encoded size: 65 characters of
// 3 UTF-8 bytes are 195, and ".json" makes 200, while a 66th would give 203.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileName,
    ::testing::Values(
        NameCase{"reservedCharacters", QStringLiteral("a:b/c*d?e\"f<g>h|i\\j.json"), false,
                 QStringLiteral("a_b_c_d_e_f_g_h_i_j.json")},
        NameCase{"controlCharacters", QStringLiteral("a\tb\nc\u007f.json"), false,
                 QStringLiteral("a_b_c_.json")},
        NameCase{"dotsAndSpacesAtTheEnds", QStringLiteral(" ..name.json. "), false,
                 QStringLiteral("name.json")},
        NameCase{"nothingLeft", QStringLiteral(" . "), false,
                 UiI18n::tr(QStringLiteral("sectionData.filename"))},
        NameCase{"windowsDeviceName", QStringLiteral("con.json"), true, QStringLiteral("_con.json")},
        NameCase{"deviceNamesOnlyOnWindows", QStringLiteral("con.json"), false,
                 QStringLiteral("con.json")},
        NameCase{"longNamesKeepTheirExtension", QString(150, QChar(0x4E2D)) + QStringLiteral(".json"),
                 false, QString(65, QChar(0x4E2D)) + QStringLiteral(".json")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionFilesTest, replacingASectionKeepsItsOtherKeysAndTheRestOfTheBook) {
    // GIVEN a stored book of two chapters, the first with two sections
    givenStored("fruit", parse(R"([
        {"chapter_name":"A","chapterData":[
            {"id":"a1","teacher_note":"x","words_data":[]},{"id":"a2"}]},
        {"chapter_name":"B","chapter_data":[{"id":"b1"}]}])"));
    // Read back from the store instead of reusing the literal, so the later comparison is between
    // two stored forms.
    const Json before = stored("fruit");
    DictationSelection selection = selectionWith(parse(R"({"id":"a1"})"));
    // The replacement has no teacher_note. If that key is still there afterwards, the new section
    // was merged into the stored one rather than written over it.
    const TestData section = TestData::fromJson(parse(R"({"id":"a1","words_data":[{"word":"new"}]})"));

    // WHEN the first section is replaced
    ASSERT_FALSE(awaitOutcome(m_service.replaceSection(selection, section)).error);

    // THEN its stored-only keys stay, and the other sections and chapters are as they were
    Json book = stored("fruit");
    // Checked before indexing, and the stored text is printed on failure. The first chapter was
    // given its list as chapterData and is read here as chapter_data, so both spellings are
    // understood.
    ASSERT_TRUE(book.is_array()) << jsonDump(book);
    EXPECT_EQ(book[0]["chapter_data"][0]["teacher_note"], "x");
    EXPECT_EQ(book[0]["chapter_data"][0]["words_data"][0]["word"], "new");
    EXPECT_EQ(book[0]["chapter_data"][1]["id"], "a2");
    EXPECT_EQ(book[1], before[1]);
}

struct ReplaceCase {
    const char* name;
    // The word "none" means that nothing is stored, which differs from storing an empty book.
    const char* book;
    int chapter;
    int section;
    const char* failureKey;
};

class ReplaceFailure : public SectionFilesTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceFailure, raisesItsKeyAndWritesNothing) {
    const ReplaceCase& c = GetParam();
    // Compared as std::string because == on two char pointers would compare addresses.
    if (std::string(c.book) != "none") {
        givenStored("fruit", parse(c.book));
    }
    // Taken in the "none" case too, so the last check also shows that a failed replacement does
    // not create a book.
    const Json before = stored("fruit");
    DictationSelection selection = selectionWith(parse(R"({"id":"a1"})"));
    // selectionWith points at 0, 0; these indices move the selection to the place the case is
    // about.
    selection.chapterIndex = c.chapter;
    selection.testIndex = c.section;
    const auto outcome =
        awaitOutcome(m_service.replaceSection(selection, TestData::fromJson(parse(R"({"id":"z"})"))));
    const auto error = errorAs<DictationSectionDataException>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(), UiI18n::tr(QString::fromLatin1(c.failureKey)));
    EXPECT_EQ(stored("fruit"), before);
}

// A missing book and a chapter index just past the end share one key. A chapter that exists but is
// plain text has its own. A chapter without a section list counts as having no sections, so index
// 0 fails there just as index 3 does in a list of one.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReplaceFailure,
    ::testing::Values(
        ReplaceCase{"noBook", "none", 0, 0, "common.i.t.findWordUpdated"},
        ReplaceCase{"chapterOutOfRange", R"([{"chapter_data":[{}]}])", 1, 0,
                    "common.i.t.findWordUpdated"},
        ReplaceCase{"chapterIsNoMap", R"(["text"])", 0, 0, "data.section.invalid"},
        ReplaceCase{"sectionOutOfRange", R"([{"chapter_data":[{}]}])", 0, 3,
                    "common.i.t.findSmallUpdate"},
        ReplaceCase{"noSectionList", R"([{"chapter_name":"A"}])", 0, 0,
                    "common.i.t.findSmallUpdate"}),
    [](const auto& info) { return std::string(info.param.name); });

class PracticedRecordsTest : public SectionFilesTest {
protected:
    // keyFor takes no account, so the key follows the account bound at the time of the call;
    // compute it before changing the binding.
    QString scoped(const QString& base) { return PracticeDataAccountScope::keyFor(base); }
    void givenRecords(const char* json) {
        // value_or(false) treats a write that threw and a write that reported false as the same
        // failure.
        ASSERT_TRUE(awaitOutcome(writeAppFileString(scoped(QStringLiteral("practiced_tests")),
                                                    QString::fromUtf8(json)))
                        .value.value_or(false));
    }
};

TEST_F(PracticedRecordsTest, deletingABookKeepsTheOtherRecordsInOrderAndRemovesItsSessions) {
    // GIVEN records of two books and a saved session, as file and preference
    givenRecords(R"([{"id":"1","corpus_name":"fruit"},{"id":"2","corpus_name":"veg"},
                     {"id":"3","corpus_name":"fruit"},{"id":"4","corpus_name":"nuts"}])");
    // The key ends in the session id "s1", which is passed to the deletion below. The blank id
    // passed with it must not disturb the result.
    const QString session = scoped(QStringLiteral("dictation_session_s1"));
    ASSERT_TRUE(awaitOutcome(writeAppFileString(session, QStringLiteral("{}"))).value.value_or(false));
    appPreferenceStore().setString(session, QStringLiteral("{}"));

    // WHEN the book's practice data is deleted
    ASSERT_FALSE(awaitOutcome(DictationSaveService::deletePracticeDataForCorpus(
                                  QStringLiteral("fruit"), {QStringLiteral("s1"), QStringLiteral(" ")}))
                     .error);

    // THEN the others stay in their order and the session is gone from both places
    const auto records = awaitOutcome(DictationSaveService::loadPracticedRecords()).value.value();
    // Records 1 and 3 belonged to the book and were not adjacent, so the order 2, 4 shows that the
    // remaining ones closed up without being rearranged.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].id, QStringLiteral("2"));
    EXPECT_EQ(records[1].id, QStringLiteral("4"));
    // The default is true here, so a check that itself fails counts as the file still being there
    // and fails the test.
    EXPECT_FALSE(awaitOutcome(appFileExists(session)).value.value_or(true));
    EXPECT_FALSE(appPreferenceStore().contains(session));
}

TEST_F(PracticedRecordsTest, aGuestChangesNothing) {
    givenRecords(R"([{"id":"1","corpus_name":"fruit"}])");
    // Taken while the account is still bound, so that the file can be found again after the switch
    // to a guest.
    const QString key = scoped(QStringLiteral("practiced_tests"));
    PracticeDataStorage::bindAccount(std::nullopt);
    EXPECT_TRUE(awaitOutcome(DictationSaveService::loadPracticedRecords()).value->isEmpty());
    // The outcome is left unread on purpose of the check that follows: what matters is that the
    // file is unchanged.
    awaitOutcome(DictationSaveService::deletePracticeDataForCorpus(QStringLiteral("fruit"), {}));
    // Read straight from the file, since the service shows a guest an empty list whether or not
    // the records survived.
    EXPECT_TRUE(awaitOutcome(readAppFileString(key)).value->value().contains(QStringLiteral("fruit")));
}

TEST_F(PracticedRecordsTest, aPreferenceCopyMovesIntoTheFileButTheUnscopedListStaysApart) {
    // GIVEN the account's list only as a preference, and a device-wide unscoped list
    appPreferenceStore().setString(scoped(QStringLiteral("practiced_tests")),
                                   QStringLiteral(R"([{"id":"mine","corpus_name":"a"}])"));
    // Written under the bare name, without scoped(), so it is a separate file that belongs to no
    // account.
    ASSERT_TRUE(awaitOutcome(writeAppFileString(QStringLiteral("practiced_tests"),
                                                QStringLiteral(R"([{"id":"device"}])")))
                    .value.value_or(false));

    // Loading is what triggers the move: the preference copy is gone after this call.
    const auto records = awaitOutcome(DictationSaveService::loadPracticedRecords()).value.value();

    // Merging the two lists would give two records; only the account's own may appear.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].id, QStringLiteral("mine"));
    EXPECT_FALSE(appPreferenceStore().contains(scoped(QStringLiteral("practiced_tests"))));
    EXPECT_TRUE(awaitOutcome(appFileExists(QStringLiteral("practiced_tests"))).value.value_or(false));
}

}  // namespace
}  // namespace corvanta
