// The editor's batch import controller over picked files in a temporary folder, a scripted
// picker, a fake clipboard and an overlay of its own: each encoding's bytes read as the learner
// chose, several files joined under their names, the chapter name a file gives, one step at a
// time, and cancellation that leaves nothing behind.
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_controller.h"

#include "l10n/uii18n.h"
#include "p_text_controller.h"
#include "widgets/app_processing_controller.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "eventually.h"
#include "fixture_files.h"
#include "scripted_file_dialogs.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) {
        out.append(static_cast<char>(value));
    }
    return out;
}

QString units(std::initializer_list<char16_t> values) {
    QString out;
    for (char16_t value : values) {
        out.append(QChar(value));
    }
    return out;
}

struct DecodeCase {
    const char* label;
    const char* encoding;
    QByteArray input;
    std::optional<QString> text;  // none: the encoding refuses the bytes
};

// GIVEN the bytes of each encoding's fixture WHEN read in that encoding THEN they give the text,
// or an error where the encoding leaves them undefined. The GBK and Big5 rows pin the mapping
// this system's tables give.
TEST(BatchImportDecoding, eachEncodingReadsItsBytes) {
    const DecodeCase cases[] = {
        {"utf-8 without its mark", "utf-8", bytes({0xEF, 0xBB, 0xBF, 0x41}), QStringLiteral("A")},
        {"utf-8 malformed", "utf-8", bytes({0xC3, 0x28}), units({0xFFFD, '('})},
        {"unknown id reads utf-8", "latin-9", bytes({0xC3, 0xA9}), units({0xE9})},
        {"gbk", "gbk", bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x41}), units({0x4F60, 0x597D, 'A'})},
        {"gbk euro and ideographic space", "gbk", bytes({0x80, 0xA1, 0xA1}),
         units({0x20AC, 0x3000})},
        {"gb2312 is the gbk decoder", "gb2312", bytes({0xD6, 0xD0, 0xCE, 0xC4}),
         units({0x4E2D, 0x6587})},
        {"gbk unfinished pair", "gbk", bytes({0x41, 0xC4}), std::nullopt},
        {"gbk invalid trail", "gb2312", bytes({0xC4, 0x20}), std::nullopt},
        {"utf-16le skips its mark, drops an odd byte", "utf-16le",
         bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), QStringLiteral("A")},
        {"utf-16be keeps the other order's mark", "utf-16be", bytes({0xFF, 0xFE, 0x00, 0x41}),
         units({0xFFFE, 'A'})},
        {"utf-16le surrogate pair", "utf-16le", bytes({0x3D, 0xD8, 0x00, 0xDE}),
         units({0xD83D, 0xDE00})},
        {"iso-8859-1", "iso-8859-1", bytes({0x81, 0xE9}), units({0x81, 0xE9})},
        {"windows-1252", "windows-1252", bytes({0x80, 0x9F, 0xE9}), units({0x20AC, 0x0178, 0xE9})},
        {"windows-1252 0x81", "windows-1252", bytes({0x41, 0x81}), std::nullopt},
        {"windows-1252 0x8D", "windows-1252", bytes({0x8D}), std::nullopt},
        {"windows-1252 0x8F", "windows-1252", bytes({0x8F}), std::nullopt},
        {"windows-1252 0x90", "windows-1252", bytes({0x90}), std::nullopt},
        {"windows-1252 0x9D", "windows-1252", bytes({0x9D}), std::nullopt},
        {"big5", "big5", bytes({0xA4, 0x40, 0xA4, 0xA4, 0x41}), units({0x4E00, 0x4E2D, 'A'})},
        {"big5 pair missing from the table", "big5", bytes({0xA4, 0x20, 0x41}),
         units({0xFFFD, 'A'})},
        {"big5 bytes that lead nothing", "big5", bytes({0x80, 0x41, 0xFF}),
         units({0xFFFD, 'A', 0xFFFD})},
        {"big5 lead byte at the end", "big5", bytes({0x41, 0xA4}), units({'A', 0xFFFD})},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.text) {
            EXPECT_EQ(decodeBatchImportBytes(c.input, QString::fromLatin1(c.encoding)), *c.text);
        } else {
            EXPECT_THROW(decodeBatchImportBytes(c.input, QString::fromLatin1(c.encoding)),
                         BatchImportDecodeError);
        }
    }
    EXPECT_EQ(batchImportEncodings().size(), 8);
    EXPECT_EQ(batchImportEncodings().front().id, QStringLiteral("utf-8"));
    EXPECT_EQ(BatchVocabularyImportInputController::fileBaseName(QStringLiteral("a.md.txt")),
              QStringLiteral("a.md"));
    EXPECT_EQ(BatchVocabularyImportInputController::fileBaseName(QStringLiteral("notes.TXT")),
              QStringLiteral("notes"));
    EXPECT_EQ(BatchVocabularyImportInputController::fileBaseName(QStringLiteral("list.json")),
              QStringLiteral("list.json"));
}

class BatchImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        ASSERT_TRUE(folder.isValid());
        dialogs = std::make_shared<testing::ScriptedFileDialogs>();
        make(QStringLiteral("Unit 1"));
    }

    void make(const QString& chapterName, qsizetype chunk = 256 * 1024, qint64 maxBytes = 0) {
        controller.reset();
        BatchVocabularyImportEnvironment environment;
        environment.dialogs = dialogs;
        environment.processing = &overlay;
        environment.readChunkBytes = chunk;
        environment.maxFileBytes = maxBytes;
        environment.readClipboard = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return clipboard;
        };
        controller = std::make_unique<BatchVocabularyImportController>(
            chapterName,
            [this](BatchVocabularyImportResult result) -> QCoro::Task<bool> {
                submitted.push_back(result);
                if (holdSubmit) {
                    auto wait = submitGate.wait();
                    co_await wait;
                }
                co_return submitAnswer;
            },
            std::move(environment));
        controller->setOnMessage([this](const QString& text, bool error) {
            messages << text;
            EXPECT_TRUE(error);
        });
    }
    QString file(const QString& name, const QByteArray& content) {
        return testing::writeFixtureFile(folder.filePath(name), content);
    }
    void pick(QStringList paths) {
        dialogs->openPaths = std::move(paths);
        ASSERT_TRUE(test::awaitOutcome(controller->pickWordFiles()).value);
    }
    QString text() const { return controller->inputText(); }

    QTemporaryDir folder;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs;
    AppProcessingController overlay{nullptr, qtTimerFactory()};
    std::unique_ptr<BatchVocabularyImportController> controller;
    std::optional<QString> clipboard;
    std::vector<BatchVocabularyImportResult> submitted;
    bool submitAnswer = true;
    bool holdSubmit = false;
    testing::CoroutineGate submitGate;
    QStringList messages;
};

TEST_F(BatchImportTest, FilesAreJoinedUnderTheirNamesAndOneFileNamesTheChapter) {
    // Two files: each under a "## " heading of its base name, a blank file left out and named.
    pick({file("a.txt", "x"), file("blank.md", " \n \n"), file("B.MD", "p")});
    EXPECT_EQ(text(), QStringLiteral("## a\nx\n\n## B\np"));
    EXPECT_EQ(controller->importedFiles().size(), 3u);
    EXPECT_FALSE(controller->isPickingFiles());
    EXPECT_EQ(overlay.entryCount(), 0);
    EXPECT_EQ(messages, QStringList{UiI18n::tr("personalVocabulary.import.file.empty",
                                               {QStringLiteral("blank.md")})});
    messages.clear();

    // One file: its text as it is, and its base name as the chapter name.
    pick({file("list.csv", "cat\ndog\n")});
    EXPECT_EQ(text(), QStringLiteral("cat\ndog\n"));
    EXPECT_EQ(controller->chapterName(), QStringLiteral("list"));

    // Only blank files, or files of no bytes: said by name, and the text stays.
    pick({file("empty.txt", "\n  \n")});
    pick({file("none.csv", QByteArray()), file("zero.md", QByteArray())});
    EXPECT_EQ(messages, (QStringList{UiI18n::tr("personalVocabulary.import.file.empty",
                                                {QStringLiteral("empty.txt")}),
                                     UiI18n::tr("personalVocabulary.import.file.empty",
                                                {QStringLiteral("none.csv, zero.md")})}));
    EXPECT_EQ(text(), QStringLiteral("cat\ndog\n"));

    // A cancelled picker changes nothing and says nothing.
    messages.clear();
    pick({});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(controller->importedFiles().front().name, QStringLiteral("empty.txt"));
}

TEST_F(BatchImportTest, TheChapterNameFollowsFilesUntilTheLearnerChoseOne) {
    // GIVEN the editor's chapter "Unit 1".
    pick({file("Unit 3.txt", "a")});
    EXPECT_EQ(controller->chapterName(), QStringLiteral("Unit 3"));
    pick({file("x.txt", "b"), file("y.txt", "c")});
    EXPECT_EQ(controller->chapterName(), QStringLiteral("Unit 3"));
    // "Unit 3" is now neither the opening name nor the last name a file gave.
    pick({file("Unit 4.txt", "d")});
    EXPECT_EQ(controller->chapterName(), QStringLiteral("Unit 3"));

    // A name that came from a file gives way to the next file.
    make(QString());
    pick({file("Unit 5.txt", "e")});
    pick({file("Unit 6.md", "f")});
    EXPECT_EQ(controller->chapterName(), QStringLiteral("Unit 6"));
}

TEST_F(BatchImportTest, ANewEncodingReadsTheFilesAgain) {
    // GIVEN a GBK file read as UTF-8.
    const QByteArray gbk = bytes({0xC4, 0xE3, 0xBA, 0xC3});
    pick({file("gbk.txt", gbk), file("more.csv", gbk + "\n")});
    EXPECT_TRUE(text().contains(QChar(0xFFFD)));
    controller->inputController()->edit(QStringLiteral("edited"), 6);

    // WHEN GBK is chosen THEN both files read again and replace the edited text.
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("gbk"))).value);
    EXPECT_EQ(text(), QStringLiteral("## gbk\n你好\n\n## more\n你好\n"));
    EXPECT_EQ(overlay.entryCount(), 0);

    // The same choice again does nothing; after a paste a choice only applies to later files.
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("gbk"))).value);
    clipboard = QStringLiteral("pasted");
    ASSERT_TRUE(test::awaitOutcome(controller->pasteInput()).value);
    EXPECT_TRUE(controller->importedFiles().empty());
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("big5"))).value);
    EXPECT_EQ(text(), QStringLiteral("pasted"));
    EXPECT_EQ(controller->encodingId(), QStringLiteral("big5"));
}

TEST_F(BatchImportTest, BytesTheEncodingRefusesAndOversizedFilesAreSaid) {
    // After a pick: the files are kept, the text is not touched, the failure is said.
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("windows-1252")))
            .value);
    const QString before = text();
    pick({file("bad.txt", bytes({0x41, 0x81}))});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(UiI18n::tr("import.json.failed", {QString()})))
        << messages[0].toStdString();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(controller->importedFiles().size(), 1u);
    // A re-decode that fails passes the error on with the new encoding kept and the task closed.
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("iso-8859-1")))
            .value);
    EXPECT_EQ(text(), units({'A', 0x81}));
    const auto failed =
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("windows-1252")));
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(controller->encodingId(), QStringLiteral("windows-1252"));
    EXPECT_EQ(overlay.entryCount(), 0);

    // A file above the input cap is refused with its size and the cap before any file is read.
    make(QStringLiteral("Unit 1"), 4, 1500);
    messages.clear();
    pick({file("small.txt", "kept out"), file("big.txt", QByteArray(2500, 'a'))});
    ASSERT_EQ(messages.size(), 1);
    // Said as it is: no failed read.
    EXPECT_EQ(messages[0], UiI18n::tr("personalVocabulary.import.file.tooLarge",
                                      {QStringLiteral("big.txt"), QStringLiteral("3 KB"),
                                       QStringLiteral("2 KB")}));
    EXPECT_TRUE(controller->importedFiles().empty());
    EXPECT_EQ(text(), UiI18n::tr("common.vocabulary.import.exampleText"));
    EXPECT_EQ(overlay.entryCount(), 0);
}

// A GBK or Big5 word list as Chinese learners keep them: a word and its meaning on each line.
QString chineseWordList() {
    return QStringLiteral(
        "apple, 苹果，一种常见的水果\nbanana, 香蕉\nteacher, 老师；教师\nstudent, 学生\n"
        "library, 图书馆\nweather, 天气\nbreakfast, 早饭，早餐\nhospital, 医院\n");
}

QByteArray encoded(const char* encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    EXPECT_TRUE(encoder.isValid()) << encoding;
    return encoder.encode(text);
}

// GIVEN files the learner picks without choosing an encoding WHEN they are read THEN GBK, Big5
// and UTF-16 are read as what they are and said; a file too short to tell is read as UTF-8
// with GBK offered; an encoding the learner chose is kept whatever the files look like.
TEST_F(BatchImportTest, FilesAreReadInTheEncodingTheyLookLike) {
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* encodingId;
        const char* suggested;  // "" when nothing is offered
        bool readsAsWritten;
    };
    const QString traditional = QStringLiteral(
        "apple, 蘋果，一種常見的水果\nteacher, 老師；教師\nstudent, 學生\nlibrary, 圖書館\n"
        "weather, 天氣\nhospital, 醫院\n");
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    utf16 += QByteArray(reinterpret_cast<const char*>(chineseWordList().utf16()),
                        chineseWordList().size() * 2);
    const Case cases[] = {
        {"gbk", encoded("GBK", chineseWordList()), "gbk", "", true},
        {"big5", encoded("Big5", traditional), "big5", "", true},
        {"utf-16le with its mark", utf16, "utf-16le", "", true},
        {"utf-8", chineseWordList().toUtf8(), "utf-8", "", true},
        {"two characters of gbk", encoded("GBK", QStringLiteral("你好")), "utf-8", "gbk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make(QStringLiteral("Unit 1"));
        pick({file("words.txt", c.bytes)});
        EXPECT_EQ(controller->encodingId(), QString::fromLatin1(c.encodingId));
        EXPECT_EQ(controller->suggestedEncodingId(), QString::fromLatin1(c.suggested));
        const QString written = QString(c.label) == QLatin1String("big5") ? traditional
                                : QString(c.label).startsWith(QLatin1String("two"))
                                    ? QStringLiteral("你好")
                                    : chineseWordList();
        EXPECT_EQ(text() == written, c.readsAsWritten) << text().toStdString();
        const bool said = QString(c.encodingId) != QLatin1String("utf-8") || *c.suggested;
        EXPECT_EQ(!controller->encodingNotice().isEmpty(), said);
        EXPECT_TRUE(messages.isEmpty());
    }

    // The offer taken reads the file as GBK.
    ASSERT_TRUE(test::awaitOutcome(controller->changeEncoding(
                                       batchImportEncodingById(controller->suggestedEncodingId())))
                    .value);
    EXPECT_EQ(text(), QStringLiteral("你好"));
    EXPECT_TRUE(controller->encodingNotice().isEmpty());

    // A chosen encoding stays.
    make(QStringLiteral("Unit 1"));
    ASSERT_TRUE(
        test::awaitOutcome(controller->changeEncoding(batchImportEncodingById("iso-8859-1")))
            .value);
    pick({file("words.txt", encoded("GBK", chineseWordList()))});
    EXPECT_EQ(controller->encodingId(), QStringLiteral("iso-8859-1"));
    EXPECT_TRUE(controller->encodingNotice().isEmpty());
}

// GIVEN a CSV with column names and quoted fields WHEN it is read THEN the preview shows each
// line as it will be split, and follows the text as it is edited.
TEST_F(BatchImportTest, ThePreviewShowsHowTheLinesWillBeSplit) {
    pick({file("words.csv",
               "word,phonetic,meaning\n\"hello, world\",,\"a greeting, \"\"hi\"\"\"\n")});
    QStringList rows;
    for (const QVariant& row : controller->previewRows()) {
        const QVariantMap map = row.toMap();
        rows << map[QStringLiteral("kind")].toString() + u'|' +
                    map[QStringLiteral("word")].toString() + u'|' +
                    map[QStringLiteral("meaning")].toString();
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("columns|word,phonetic,meaning|") +
                                     UiI18n::tr("personalVocabulary.import.preview.columns"),
                                 QStringLiteral("word|hello, world|a greeting, \"hi\"")}));
    QSignalSpy told(controller.get(), &BatchVocabularyImportController::previewChanged);
    controller->inputController()->edit(QStringLiteral("# Unit\ncat\tmeow"), 4);
    ASSERT_TRUE(told.wait(1000));
    const QVariantList edited = controller->previewRows();
    ASSERT_EQ(edited.size(), 2);
    EXPECT_TRUE(edited[0].toMap()[QStringLiteral("heading")].toBool());
    EXPECT_EQ(edited[1].toMap()[QStringLiteral("meaning")].toString(), QStringLiteral("meow"));
    EXPECT_TRUE(controller->previewMore().isEmpty());
}

TEST_F(BatchImportTest, NavigatingAwayWhileFilesAreReadLeavesNothingBehind) {
    // GIVEN a read that moves two bytes at a time.
    make(QStringLiteral("Unit 1"), 2);
    dialogs->openPaths = {file("words.txt", QByteArray(200000, 'a'))};
    QCoro::Task<> picking = controller->pickWordFiles();
    ASSERT_EVENTUALLY(overlay.state().progress.value_or(0) > 0, 2000);
    EXPECT_TRUE(controller->isPickingFiles());
    EXPECT_TRUE(overlay.state().blocksInteraction);
    // Busy: nothing else starts.
    controller->clearInput();
    clipboard = QStringLiteral("pasted");
    ASSERT_TRUE(test::awaitOutcome(controller->pasteInput()).value);
    ASSERT_TRUE(test::awaitOutcome(controller->generateList()).value.has_value());
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(text(), UiI18n::tr("common.vocabulary.import.exampleText"));

    // WHEN the page is left THEN the read ends quietly with its overlay closed.
    controller->cancelActiveProcessing();
    EXPECT_FALSE(controller->isPickingFiles());
    ASSERT_TRUE(test::awaitOutcome(std::move(picking)).value);
    EXPECT_TRUE(controller->importedFiles().empty());
    EXPECT_EQ(text(), UiI18n::tr("common.vocabulary.import.exampleText"));
    EXPECT_EQ(controller->chapterName(), QStringLiteral("Unit 1"));
    EXPECT_EQ(overlay.entryCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BatchImportTest, TheListIsHandedOverOnceAndALateAnswerIsDropped) {
    // The example text parses as it stands.
    ASSERT_TRUE(*test::awaitOutcome(controller->generateList()).value);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].wordCount, 3);
    EXPECT_FALSE(controller->isGenerating());

    // Checks before the parse, each said.
    controller->chapterNameController()->replaceText(QStringLiteral("  "));
    EXPECT_FALSE(*test::awaitOutcome(controller->generateList()).value);
    controller->chapterNameController()->replaceText(QStringLiteral("Unit 2"));
    controller->clearInput();
    EXPECT_FALSE(*test::awaitOutcome(controller->generateList()).value);
    clipboard = QString();
    ASSERT_TRUE(test::awaitOutcome(controller->pasteInput()).value);
    controller->setInputText(QStringLiteral("## Empty\n"));
    EXPECT_FALSE(*test::awaitOutcome(controller->generateList()).value);
    EXPECT_EQ(messages, (QStringList{UiI18n::tr("common.enter.chapter.name"),
                                     UiI18n::tr("common.first.paste.importWordContent"),
                                     UiI18n::tr("common.there.text.pasteClipboard"),
                                     UiI18n::tr("common.valid.word.analyzedCheckFormat")}));
    EXPECT_EQ(submitted.size(), 1u);

    // An answer that comes after the page was left counts for nothing.
    controller->setInputText(QStringLiteral("owl"));
    holdSubmit = true;
    QCoro::Task<bool> generating = controller->generateList();
    EXPECT_TRUE(controller->isGenerating());
    controller->cancelActiveProcessing();
    EXPECT_FALSE(controller->isGenerating());
    submitGate.release();
    EXPECT_FALSE(*test::awaitOutcome(std::move(generating)).value);
    EXPECT_EQ(submitted.size(), 2u);
}

}  // namespace
}  // namespace corvanta
