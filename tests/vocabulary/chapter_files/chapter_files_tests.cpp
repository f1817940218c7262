// Personal chapter files: the exported forms (byte for byte the codecs' forms), the file names,
// the safety copy, and the classification of imported text by its type marker.
#include "services/personal_vocabulary/personal_chapter_file_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_payload_codec.h"
#include "services/backup/file_dialogs.h"
#include "services/storage/app_directories.h"
#include "services/utils/json_parse.h"

#include "scripted_file_dialogs.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "stored_damage_kinds.h"

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;
using Type = PersonalVocabularyJsonType;

// Real catalogue texts, so that the file-name templates are the ones learners get.
class EnglishTexts : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test. A fatal failure here keeps the tests from
    // running, so a missing catalogue does not show up as a long row of wrong messages.
    void SetUp() override {
        ASSERT_FALSE(
            awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    }
};
// The call has to happen before RUN_ALL_TESTS, which the initialiser of a namespace-scope variable
// ensures. GoogleTest owns and deletes the object, so nothing here may delete it.
const auto* const kEnglishTexts = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

QString tr(const char* key, const QList<UiI18nArg>& args = {}) {
    return UiI18n::tr(QString::fromLatin1(key), args);
}

// The kind that was found comes first, then the kind that was asked for, and both labels are
// looked up before they go into the sentence. A chapter file read as a section gives
// mismatch("chapter.text", "section.actions").
QString mismatch(const char* foundLabel, const char* expectedLabel) {
    return tr("import.data.location", {tr(foundLabel), tr(expectedLabel)});
}

// The chapter states 5 words and a rate of 0.5, while "Day 1" holds 2 words at 0.25. The section
// export test relies on this gap to tell the section's values from the chapter's, and on kept_key
// to see whether an extra key is carried over.
PersonalChapter chapterNamed(const QString& name) {
    Json words = Json::array(
        {Json{{"word", "cow"}, {"trans", "母牛"}}, Json{{"word", "hen"}, {"trans", "母鸡"}}});
    return PersonalChapter::fromJson(
        Json{{"chapter_name", name.toStdString()},
             {"index", 4},
             {"tags", Json::array({"farm"})},
             {"chapter_words_number", 5},
             {"chapter_correct_rate", 0.5},
             {"kept_key", "kept"},
             {"chapter_data",
              Json::array({Json{{"name", "Day 1"}, {"words_data", words}, {"correct_rate", 0.25}},
                           Json{{"name", "Day 2"}, {"words_data", Json::array()}}})}});
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ChapterFilesTest : public ::testing::Test {
protected:
    // The directory root and the file dialogs are shared by the whole process, so two of these
    // tests must not run at once in one process. The root is redirected before a service is made,
    // which keeps a test's files inside its temporary folder.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        AppDirectories::setRootOverride(root.path());
        setFileDialogs(dialogs);
    }
    // Undoes both settings before the members go away. An override left behind would point to a
    // folder that QTemporaryDir has deleted.
    void TearDown() override {
        setFileDialogs(nullptr);
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Fills in the date only when the caller gave none, so TheBackupGoesThroughTheGivenWriter can
    // use its own. A fixed date makes the backup's file name predictable.
    PersonalChapterFileService service(PersonalChapterFileService::Options options = {}) {
        if (!options.today) {
            options.today = [] { return QDate(2026, 3, 5); };
        }
        return PersonalChapterFileService(api, std::move(options));
    }

    std::vector<PersonalChapter> decode(const QString& content, Type expected) {
        // The service is a temporary that lives until the end of this full expression.
        // awaitOutcome() waits for the task within it, so the task does not outlast the service it
        // was started on.
        auto outcome = awaitOutcome(service().decodeChapterContent(content, expected));
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
        return *outcome.value;
    }

    QString decodeError(const QString& content, Type expected) {
        const auto outcome = awaitOutcome(service().decodeChapterContent(content, expected));
        const auto error = errorAs<PersonalChapterFileException>(outcome);
        // The placeholder covers success as well as an error of another type. Tests that compare
        // with an expected message fail on it, and a test that accepts any message has to rule it
        // out itself.
        return error ? error->message() : QStringLiteral("<no chapter-file error>");
    }

    QTemporaryDir root;
    std::shared_ptr<BackendApi> api = std::make_shared<BackendApi>();
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs =
        std::make_shared<testing::ScriptedFileDialogs>();
};

TEST_F(ChapterFilesTest, AChapterFileIsTheMarkedChapterInTheExportCipher) {
    // GIVEN the save dialog answers a path
    dialogs->savePath = root.filePath(QStringLiteral("out.json"));
    const PersonalChapter chapter = chapterNamed(QStringLiteral("Animals"));

    // WHEN the chapter is exported
    const auto saved = awaitOutcome(service().exportChapter(chapter));

    // THEN the file holds exactly the export cipher of the marked chapter object
    ASSERT_FALSE(saved.error);
    EXPECT_EQ(*saved.value, dialogs->savePath);
    const QString text = readText(dialogs->savePath);
    Json marked = chapter.toJson();
    marked["_corvanta_json_type"] = "chapter";
    // The export has to set the marker on the same JSON that toJson() gives. Comparing the cipher
    // texts requires that encryptExportJson() gives the same text for the same input.
    EXPECT_EQ(text, api->encryptExportJson(marked));
    EXPECT_EQ(api->decryptExportJson(text), marked);
    EXPECT_EQ(dialogs->suggestedNames,
              QStringList({tr("personalVocabulary.chapter.filename", {"Animals"})}));

    // AND it reads back as a chapter with its keys
    const std::vector<PersonalChapter> read = decode(text, Type::chapter);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].chapterName, "Animals");
    EXPECT_EQ(read[0].chapterData.size(), 2u);
    // The marker serves the file only: it is gone from the chapter that was read, so its JSON
    // equals that of the original.
    EXPECT_EQ(read[0].toJson(), chapter.toJson());
    // Asking for a section in the same text fails, because the kind comes from the marker and not
    // from what the caller expects.
    EXPECT_EQ(decodeError(text, Type::section), mismatch("chapter.text", "section.actions"));
}

TEST_F(ChapterFilesTest, ASectionFileHoldsOnlyThatSectionAndTheChaptersNameTagsAndIndex) {
    dialogs->savePath = root.filePath(QStringLiteral("section.json"));
    const PersonalChapter chapter = chapterNamed(QStringLiteral("Animals"));

    const auto saved = awaitOutcome(service().exportTest(chapter, chapter.chapterData[0]));

    ASSERT_FALSE(saved.error);
    const Json file = api->decryptExportJson(readText(dialogs->savePath));
    EXPECT_EQ(file["_corvanta_json_type"], "section");
    EXPECT_EQ(file["chapter_name"], "Animals");
    EXPECT_EQ(file["index"], 4);
    EXPECT_EQ(file["tags"], Json::array({"farm"}));
    // 2 is counted from the words of "Day 1", and 0.25 is that section's own rate. Copying the
    // chapter's values would give 5 and 0.5.
    EXPECT_EQ(file["chapter_words_number"], 2);
    EXPECT_EQ(file["chapter_correct_rate"], 0.25);
    EXPECT_FALSE(file.contains("kept_key"));
    ASSERT_EQ(file["chapter_data"].size(), 1u);
    EXPECT_EQ(file["chapter_data"][0]["name"], "Day 1");
    EXPECT_EQ(dialogs->suggestedNames,
              QStringList({tr("personalVocabulary.section.filename", {"Animals", "Day 1"})}));

    const QString text = readText(dialogs->savePath);
    EXPECT_EQ(decode(text, Type::section).at(0).chapterData.at(0).name, "Day 1");
    EXPECT_EQ(decodeError(text, Type::chapter), mismatch("section.actions", "chapter.text"));
}

TEST_F(ChapterFilesTest, ABlankNameFailsBeforeAnyDialogAndACancelWritesNothing) {
    const auto blank = awaitOutcome(service().exportChapter(chapterNamed(QStringLiteral(" \t"))));
    const auto error = errorAs<PersonalChapterFileException>(blank);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), tr("common.enter.chapter.name"));
    const PersonalChapter blankChapter = chapterNamed(QString());
    EXPECT_TRUE(errorAs<PersonalChapterFileException>(
        awaitOutcome(service().exportTest(blankChapter, blankChapter.chapterData[0]))));
    // The empty list of suggested names shows that both exports stopped before they asked for a
    // path.
    EXPECT_TRUE(dialogs->suggestedNames.isEmpty());

    // The learner cancels: "" comes back and the documents folder stays empty.
    dialogs->savePath.clear();
    const auto cancelled = awaitOutcome(service().exportChapter(chapterNamed("A")));
    ASSERT_FALSE(cancelled.error);
    // A cancel is reported as a value and not as an error, so callers have to check for the empty
    // path. Qt treats a null and an empty string as equal in this comparison.
    EXPECT_EQ(*cancelled.value, QString());
    EXPECT_TRUE(QDir(AppDirectories::documents()).isEmpty());
}

TEST_F(ChapterFilesTest, TheSafetyCopyIsAFullDataPayloadThatNoChapterImportTakes) {
    // GIVEN the default writer of the account's backup folder
    const std::vector<PersonalChapter> chapters{chapterNamed("A"), chapterNamed("B")};

    const auto written = awaitOutcome(service().exportDeduplicationBackup(chapters));

    // THEN a "CV-GZIP:" file named after today's date lies in the backup folder
    ASSERT_FALSE(written.error);
    const QString path = *written.value;
    EXPECT_TRUE(path.startsWith(AppDirectories::documents() + "/corvanta_backups/"))
        << path.toStdString();
    EXPECT_TRUE(
        path.endsWith("/" + PersonalChapterFileService::safeFileName(
                                tr("personalVocabulary.full.backup.filename", {"2026-03-05"}))))
        << path.toStdString();
    const QString text = readText(path);
    ASSERT_TRUE(text.startsWith("CV-GZIP:"));
    Json expected = Json::array();
    for (const PersonalChapter& chapter : chapters) {
        Json marked = chapter.toJson();
        marked["_corvanta_json_type"] = "full_data";
        expected.push_back(marked);
    }
    EXPECT_EQ(text, PracticePayloadCodec().encode(expected));
    const Json list = PracticePayloadCodec().decode(text);
    ASSERT_EQ(list.size(), 2u);
    for (const Json& item : list) {
        EXPECT_EQ(item["_corvanta_json_type"], "full_data");
    }
    EXPECT_EQ(list[1]["chapter_name"], "B");

    // AND the import refuses it as full data, for either expected kind
    EXPECT_EQ(decodeError(text, Type::chapter),
              mismatch("common.full.personality", "chapter.text"));
    // full_data is a known marker, so the refusal names what the file is instead of calling the
    // label invalid.
    EXPECT_EQ(decodeError(text, Type::section),
              mismatch("common.full.personality", "section.actions"));
}

TEST_F(ChapterFilesTest, TheBackupGoesThroughTheGivenWriter) {
    QString writtenName;
    QString writtenText;
    PersonalChapterFileService::Options options;
    // The coroutine takes name and text by value so that they live in its frame. It reaches the
    // two strings above by reference through the closure, so closure and strings must outlast the
    // task; awaitOutcome() finishes it before either goes.
    options.saveBackupFile = [&](QString name, QString text) -> QCoro::Task<QString> {
        writtenName = name;
        writtenText = text;
        co_return QStringLiteral("/backups/") + name;
    };
    // A year below 1000 checks the padding: the name has to contain "0987-11-02", with four digits
    // for the year.
    options.today = [] { return QDate(987, 11, 2); };

    const auto written = awaitOutcome(service(options).exportDeduplicationBackup({}));

    ASSERT_FALSE(written.error);
    EXPECT_EQ(writtenName, PersonalChapterFileService::safeFileName(
                               tr("personalVocabulary.full.backup.filename", {"0987-11-02"})));
    EXPECT_EQ(PracticePayloadCodec().decode(writtenText), Json::array());
}

// A chapter or section file damaged on disk and then picked: refused with a message naming the
// fault, whatever the damage, and nothing is written.
class DamagedChapterFile : public ChapterFilesTest,
                           public ::testing::WithParamInterface<
                               std::tuple<testing::StoredDamage, Type>> {};

TEST_P(DamagedChapterFile, IsRefusedWithAMessage) {
    const auto& [damage, type] = GetParam();
    Json marked = chapterNamed(QStringLiteral("Animals")).toJson();
    marked["_corvanta_json_type"] = type == Type::chapter ? "chapter" : "section";
    // The damage is done to the bytes of the encrypted text, as they would lie on disk. Turning
    // them back with fromUtf8 replaces bytes that are not valid UTF-8 by U+FFFD, so the service
    // still gets a string to refuse.
    const QByteArray damaged = damage.apply(api->encryptExportJson(marked).toUtf8());
    const QString message = decodeError(QString::fromUtf8(damaged), type);
    EXPECT_FALSE(message.isEmpty());
    // Without this line a file that imported normally would pass, because the placeholder is not
    // empty either.
    EXPECT_NE(message, QStringLiteral("<no chapter-file error>"));
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedChapterFile,
    ::testing::Combine(::testing::ValuesIn(testing::kStoredDamages),
                       ::testing::Values(Type::chapter, Type::section)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Type::chapter ? "Chapter" : "Section");
    });

// failure is a function and not a finished string because the parameters are built before
// EnglishTexts::SetUp() loads the catalogue. Looking the text up in the test body gets the English
// one.
struct DecodeCase {
    const char* name;
    const char* content;
    Type expected;
    // Empty: the text imports; else the failure.
    QString (*failure)();
};

class ChapterFileClassification : public ChapterFilesTest,
                                  public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ChapterFileClassification, RefusesWithTheMessageNamingTheFault) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeError(QString::fromUtf8(c.content), c.expected), c.failure());
}

// A lambda without captures converts to the plain function pointer in DecodeCase. It follows that
// k must be a literal or a constant, not a local variable.
#define KEY(k) [] { return tr(k); }
#define MISMATCH(found, expected) [] { return mismatch(found, expected); }

// Content outranks the marker: a corpus_data key, even with null, means full data, and a type of
// book or article means an article. Then the marker counts, and it must match exactly, so
// "Chapter" and "chapter " are invalid. A list with no marker at all, the empty one included,
// lacks labels, while a list with just some entries marked, or with two kinds, is reported as
// mixed. A correct marker still needs a chapter_name and an array in chapter_data.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChapterFileClassification,
    ::testing::Values(
        DecodeCase{"Unmarked", R"([{"chapter_name":"A","chapter_data":[]}])", Type::chapter,
                   KEY("json.files.lack.typeLabels")},
        DecodeCase{"EmptyList", "[]", Type::chapter, KEY("json.files.lack.typeLabels")},
        DecodeCase{"CapitalMarker",
                   R"([{"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"Chapter"}])",
                   Type::chapter, KEY("json.file.type.labelsInvalid")},
        DecodeCase{"PaddedMarker",
                   R"({"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter "})",
                   Type::chapter, KEY("json.file.type.labelsInvalid")},
        DecodeCase{"NumberMarker",
                   R"({"chapter_name":"A","chapter_data":[],"_corvanta_json_type":1})",
                   Type::chapter, KEY("json.file.type.labelsInvalid")},
        DecodeCase{"OneOfTwoMarked",
                   R"([{"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"},
                       {"chapter_name":"B","chapter_data":[]}])",
                   Type::chapter, KEY("json.files.contain.differentTypesImported")},
        DecodeCase{"TwoMarkers",
                   R"([{"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"},
                       {"chapter_name":"B","chapter_data":[],"_corvanta_json_type":"section"}])",
                   Type::chapter, KEY("json.files.contain.differentTypesImported")},
        DecodeCase{"NonObjectBesideAMarkedOne",
                   R"([1,{"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"}])",
                   Type::chapter, KEY("json.files.contain.differentTypesImported")},
        DecodeCase{"CorpusDataWithoutMarker", R"({"corpus_data":null})", Type::chapter,
                   MISMATCH("common.full.personality", "chapter.text")},
        DecodeCase{
            "CorpusDataMarkedChapter",
            R"({"corpus_data":{},"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"})",
            Type::section, MISMATCH("common.full.personality", "section.actions")},
        DecodeCase{"FullDataMarker",
                   R"({"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"full_data"})",
                   Type::chapter, MISMATCH("common.full.personality", "chapter.text")},
        DecodeCase{
            "BookTypeWhateverTheMarker",
            R"({"type":"book","chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"})",
            Type::chapter, MISMATCH("article.text", "chapter.text")},
        DecodeCase{
            "ArticleSection",
            R"({"chapter_name":"A","chapter_data":[{"type":"article"}],"_corvanta_json_type":"section"})",
            Type::section, MISMATCH("article.text", "section.actions")},
        DecodeCase{"ArticleMarker",
                   R"({"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"article"})",
                   Type::section, MISMATCH("article.text", "section.actions")},
        DecodeCase{"NoChapterData", R"({"chapter_name":"A","_corvanta_json_type":"chapter"})",
                   Type::chapter, KEY("chapter.json.format.invalid")},
        DecodeCase{"ChapterDataAsText",
                   R"({"chapter_name":"A","chapter_data":"[]","_corvanta_json_type":"chapter"})",
                   Type::chapter, KEY("chapter.json.format.invalid")},
        DecodeCase{"NoChapterName", R"({"chapter_data":[],"_corvanta_json_type":"chapter"})",
                   Type::chapter, KEY("chapter.json.format.invalid")},
        DecodeCase{"Blank", " \n\t ", Type::chapter, KEY("chapter.documents.empty")},
        DecodeCase{"Unreadable", "this is no file of ours", Type::chapter,
                   KEY("chapter.json.content.cannotDecryptedAnalyzed")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterFilesTest, PlainAndPayloadEncodedFilesImportInFileOrderWithoutTheMarker) {
    const char* plain =
        R"([{"chapter_name":"A","chapter_data":[],"_corvanta_json_type":"chapter"},
            {"chapter_name":"B","chapter_data":[{"name":"S","words_data":[{"word":"x"}]}],
             "_corvanta_json_type":"chapter","extra":1}])";
    const Json value = jsonParse(plain);

    // One value is offered as plain JSON, as a practice payload and in the export cipher. decode()
    // passes no hint which it is, so the service has to tell from the text.
    for (const QString& text : {QString::fromUtf8(plain), PracticePayloadCodec().encode(value),
                                api->encryptExportJson(value)}) {
        const std::vector<PersonalChapter> read = decode(text, Type::chapter);
        ASSERT_EQ(read.size(), 2u) << text.left(40).toStdString();
        EXPECT_EQ(read[0].chapterName, "A");
        EXPECT_TRUE(read[0].chapterData.empty());
        EXPECT_EQ(read[1].chapterData.at(0).wordsData.at(0).word, "x");
        // The marker is removed on import so that it does not stay in the chapter's source JSON,
        // while an unknown key such as extra is kept.
        EXPECT_FALSE(read[1].sourceJson().contains("_corvanta_json_type"));
        EXPECT_EQ(read[1].sourceJson()["extra"], 1);
    }
}

TEST_F(ChapterFilesTest, AnOversizedTextIsRefusedBeforeDecoding) {
    // U+4E2D is one UTF-16 unit but three bytes in UTF-8. For a limit of L bytes the text has L /
    // 2 + 1 characters, which is below L, and about 1.5 L bytes, which is above it. A check that
    // compared the character count with the limit would let it through.
    QString huge(PersonalChapterFileService::kMaxImportFileBytes / 2 + 1, QChar(0x4E2D));
    const QString message = decodeError(huge, Type::chapter);
    EXPECT_TRUE(message.contains("64")) << message.toStdString();
    EXPECT_NE(message, tr("chapter.json.content.cannotDecryptedAnalyzed"));
}

struct NameCase {
    const char* name;
    QString chapterName;
    QString expectedArgument;
};

class ChapterFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ChapterFileNames, NamesAreSafeOnEveryFileSystem) {
    const QString expected = PersonalChapterFileService::safeFileName(
        tr("personalVocabulary.chapter.filename", {GetParam().expectedArgument}));
    const QString actual =
        PersonalChapterFileService::chapterFileName(PersonalChapter({}, GetParam().chapterName));
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(actual.isEmpty());
    EXPECT_LE(actual.toUtf8().size(), PersonalChapterFileService::kMaxFileNameBytes);
    EXPECT_TRUE(actual.endsWith(".json")) << actual.toStdString();
}

// Reserved and control characters are replaced one for one, so neighbours give several
// underscores: the bracket, the pipe and the control character before z become three. Runs of
// blanks shrink to one space instead, and blanks at the ends are dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, ChapterFileNames,
    ::testing::Values(
        NameCase{"ReservedCharacters", QStringLiteral("a:b/c*d?e"), QStringLiteral("a_b_c_d_e")},
        NameCase{"QuotesPipesAndControls", QStringLiteral("\"x\"<y>|\x01z"),
                 QStringLiteral("_x__y___z")},
        NameCase{"BlankRunsAndEnds", QStringLiteral("  Day  \u3000 one  "),
                 QStringLiteral("Day one")},
        // A chapter of only dots adds nothing: the template alone names the file.
        NameCase{"DotsOnly", QStringLiteral("..."), QString()},
        NameCase{"SlashesOnlyKeepTheirMarks", QStringLiteral("//"), QStringLiteral("__")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChapterFileNameRules, LongTrailingAndDeviceNamesAreMended) {
    // A long chapter name is cut, keeping the extension.
    const QString longName = PersonalChapterFileService::chapterFileName(
        PersonalChapter({}, QString(300, QChar(0x8BCD))));
    // 300 characters at three UTF-8 bytes make 900 bytes before the template is added. The cut has
    // to fall before the extension, which must survive.
    EXPECT_LE(longName.toUtf8().size(), PersonalChapterFileService::kMaxFileNameBytes);
    EXPECT_TRUE(longName.endsWith(".json"));

    struct Case {
        QString raw;
        QString expected;
    };
    for (const Case& c : std::initializer_list<Case>{{"name. . .", "name"},
                                                     {"CON", "_CON"},
                                                     {"nul.json", "_nul.json"},
                                                     {"Com1.txt", "_Com1.txt"},
                                                     {"console.json", "console.json"},
                                                     {"a  \u3000\t b", "a _ b"},
                                                     {"...", ""}}) {
        EXPECT_EQ(PersonalChapterFileService::safeFileName(c.raw), c.expected)
            << c.raw.toStdString();
    }
}

TEST(ChapterImportFile, aFifoIsRefusedWithoutWaitingForAWriter) {
    // GIVEN a named pipe picked as the chapter file WHEN read THEN it is refused at once: opening
    // it would wait for a writer and reading it would never end
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.json"));
    // mkfifo is a POSIX call. Mode 0600 lets the owner read and write, so the refusal does not
    // come from missing rights.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A lost check would show as a test that hangs and not as a failed expectation, so a stuck run
    // points here.
    EXPECT_THROW(readPersonalChapterImportFile(fifo), PersonalChapterFileException);
}

}  // namespace
}  // namespace corvanta
