/*
 * Tests the form controller without any QML, together with the preview decoder, the form's size
 * function and the attachment player. givenForm() builds a controller over a fake file system and
 * a fake API, with callbacks that append messages to shown and close results to closes. Tests run
 * the controller's coroutines to their end with awaitOutcome, then compare those records with the
 * controller's own state. The fixture shares the fakes with its controllers, so a reply can be
 * changed between two submits. The player tests install their own process-wide audio player
 * factory and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "pages/dictation/word_error_report/word_error_report_form_controller.h"
#include "recording_audio_player.h"
#include "task_outcome.h"
#include "widgets/app_info_message.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// Makes a plain green PNG. padTo is the wanted total size in bytes; 0, or a value below the
// encoded size, leaves the encoding as it is.
QByteArray png(int width, int height, qint64 padTo = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    // Bytes after the end chunk are ignored by decoders; they make the file as large as asked.
    if (padTo > bytes.size()) {
        // Adds just the missing bytes, so padTo = 5'242'880 gives a file of exactly that length,
        // which a test of an inclusive limit needs.
        bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    }
    return bytes;
}

// The other fields are derived from the text, so expected values can be read off: word(1, "Cab")
// has id "w1", translation "Cab (zh)" and phonetic "/Cab/".
WordData word(qint64 index, const QString& text) {
    WordData w;
    w.originalIndex = index;
    w.id = QStringLiteral("w%1").arg(index);
    w.word = text;
    w.transStr = text + QStringLiteral(" (zh)");
    w.phonetic = QStringLiteral("/") + text + QStringLiteral("/");
    return w;
}

// Files by path with their sizes; records every read.
class FakeFiles final : public WordErrorReportFiles {
public:
    // A path without an entry has no size, which stands for a missing file; an entry of 0 is an
    // existing but empty file. Tests rely on that difference.
    std::optional<qint64> regularFileSize(const QString& path) const override {
        return sizes.contains(path) ? std::optional<qint64>(sizes.value(path)) : std::nullopt;
    }
    bool isDirectory(const QString& path) const override { return directories.contains(path); }
    QByteArray read(const QString& path, qint64 maxBytes) const override {
        reads.append({path, maxBytes});
        // A path without set contents reads as a run of x as long as its size, and a path in
        // neither table reads as empty. The result is cut at maxBytes, as a bounded read would be.
        return contents.value(path, QByteArray(sizes.value(path), 'x')).left(maxBytes);
    }
    QHash<QString, qint64> sizes;
    QHash<QString, QByteArray> contents;
    QStringList directories;
    // Mutable because read() is const in the interface yet has to log the path and the bound it
    // was given.
    mutable QList<std::pair<QString, qint64>> reads;
};

class FakeApi final : public WordErrorReportApi {
public:
    // The arguments are taken by value, so the coroutine owns them for as long as it lives.
    QCoro::Task<WordErrorReportResult> submit(QList<WordErrorReportAttachment> attachments,
                                              QString email, Json wordData) override {
        // Recorded before the failure is raised, so a call that fails still counts as sent. The
        // exception leaves the coroutine through its task and reaches whoever awaits it.
        sent.append({attachments, email, wordData});
        if (fail) {
            throw AppException(QStringLiteral("offline"));
        }
        co_return reply;
    }
    struct Sent {
        QList<WordErrorReportAttachment> attachments;
        QString email;
        Json wordData;
    };
    QList<Sent> sent;
    WordErrorReportResult reply{200, QStringLiteral("ok")};
    bool fail = false;
};

struct Shown {
    QString text;
    AppInfoMessageType type;
};

class WordErrorReportFormTest : public ::testing::Test {
protected:
    // An empty list stands for the three default words. The word at index 1 starts selected; a
    // list with a single word would start on a default-made WordData, because value() does not
    // fail past the end.
    std::unique_ptr<WordErrorReportFormController> givenForm(QList<WordData> words = {}) {
        if (words.isEmpty()) {
            words = {word(0, "abacus"), word(1, "Cab"), word(2, "dog")};
        }
        WordErrorReportFormController::Inputs inputs;
        inputs.words = words;
        inputs.initialWord = words.value(1);
        inputs.metadata.corpusName = QStringLiteral("book");
        inputs.reporterEmail = QStringLiteral("me@example.com");
        // Both callbacks capture the fixture, so a controller must not outlive it. The tests keep
        // their controllers in local variables, which are gone before the fixture is.
        inputs.close = [this](bool result) { closes.append(result); };
        inputs.message = [this](const QString& text, AppInfoMessageType type) {
            shown.append({text, type});
        };
        inputs.files = files;
        inputs.api = api;
        return std::make_unique<WordErrorReportFormController>(std::move(inputs));
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }

    std::shared_ptr<FakeFiles> files = std::make_shared<FakeFiles>();
    std::shared_ptr<FakeApi> api = std::make_shared<FakeApi>();
    QList<Shown> shown;
    QList<bool> closes;
};

TEST_F(WordErrorReportFormTest, startsOnTheInitialWordAndSelectingAnotherResetsTheFields) {
    auto form = givenForm();
    EXPECT_EQ(form->selectedWord().word, "Cab");
    EXPECT_EQ(form->translationText(), "Cab (zh)");
    form->setTranslationText(QStringLiteral("edited"));
    form->setDetailText(QStringLiteral("something is wrong"));
    // No filter is set, so the rows are the full list and row 2 is "dog". Selecting it throws away
    // the edited translation and the detail typed for the previous word.
    form->selectWord(form->showingWords().at(2));
    EXPECT_EQ(form->originalText(), "dog");
    EXPECT_EQ(form->translationText(), "dog (zh)");
    EXPECT_EQ(form->phoneticText(), "/dog/");
    EXPECT_EQ(form->detailText(), "");
}

TEST_F(WordErrorReportFormTest, theFilterIgnoresCaseAndNumbersRowsFromOne) {
    auto form = givenForm();
    // Matches "abacus" at its start and "Cab" in its middle, so the filter looks anywhere in the
    // word, and the rows keep the order of the word list.
    form->setFilterText(QStringLiteral("Ab"));
    const QList<WordData> shown = form->showingWords();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].word, "abacus");
    EXPECT_EQ(shown[1].word, "Cab");
    EXPECT_EQ(form->showingWordRows().at(0).toMap().value("label"), "1. abacus");
    // The label counts positions in the filtered rows: "dog" has index 2 in the word list but is
    // shown as "1. dog".
    form->setFilterText(QStringLiteral("dog"));
    EXPECT_EQ(form->showingWordRows().at(0).toMap().value("label"), "1. dog");
}

TEST_F(WordErrorReportFormTest, attachmentRulesGiveTheFirstMessageOfTheCall) {
    struct Case {
        const char* name;
        QList<WordErrorReportPickedFile> files;
        QStringList accepted;
        QString message;
    };
    const QString imagesText = UiI18n::tr(QStringLiteral("common.images"));
    // The limit is 5 x 1024 x 1024 = 5'242'880 bytes, and a file of exactly that size passes. The
    // 6'291'456 bytes of x are no picture at all, so getting the size message shows that size is
    // judged before content. For resolution, 1000 x 1000 passes while 1200 x 999 fails, so the
    // shorter side decides there.
    const QList<Case> cases{
        {"exactly 5 MiB passes the size rule",
         {{QStringLiteral("big.png"), {}, png(1000, 1000, 5'242'880)}},
         {QStringLiteral("big.png")},
         QString()},
        {"6 MB is refused before decoding",
         {{QStringLiteral("huge.png"), {}, QByteArray(6'291'456, 'x')}},
         {},
         UiI18n::tr(QStringLiteral("common.value.single.filesCannotExceed"),
                    {imagesText, QStringLiteral("5 MB")})},
        {"1200 x 999 is too low",
         {{QStringLiteral("low.png"), {}, png(1200, 999)}},
         {},
         UiI18n::tr(QStringLiteral("image.resolution.too.lowAiTools"), {1200, 999})},
        {"notes.txt has no kind",
         {{QStringLiteral("notes.txt"), {}, QByteArray("hello")}},
         {},
         UiI18n::tr(QStringLiteral("common.supported.attachment.formatValue"),
                    {QStringLiteral("notes.txt")})},
        {"two images: the first is taken",
         {{QStringLiteral("a.png"), {}, png(1000, 1000)}, {QStringLiteral("b.png"), {}, png(1000, 1000)}},
         {QStringLiteral("a.png")},
         UiI18n::tr(QStringLiteral("common.pictures.audio.added1Category"))},
        {"an image and an MP3 together",
         {{QStringLiteral("a.png"), {}, png(1000, 1000)}, {QStringLiteral("v.mp3"), {}, QByteArray("ID3...")}},
         {QStringLiteral("a.png"), QStringLiteral("v.mp3")},
         QString()},
        {"the first problem wins",
         {{QStringLiteral("notes.txt"), {}, QByteArray("x")}, {QStringLiteral("empty.mp3"), {}, QByteArray()}},
         {},
         UiI18n::tr(QStringLiteral("common.supported.attachment.formatValue"),
                    {QStringLiteral("notes.txt")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message list belongs to the fixture and would carry over from the previous case. The
        // form is new as well, because an attachment already taken would block another of its
        // kind.
        shown.clear();
        auto form = givenForm();
        awaitOutcome(form->acceptAttachmentFiles(c.files));
        QStringList names;
        for (const WordErrorReportAttachment& attachment : form->attachmentList()) {
            names.append(attachment.name);
        }
        EXPECT_EQ(names, c.accepted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << lastText().toStdString();
        } else {
            // Exactly one message per call, even in the last case, where both files are refused.
            // Rule violations are of type info; the error type appears in the test of a picked
            // file without path or content.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].type, AppInfoMessageType::info);
        }
    }
}

TEST_F(WordErrorReportFormTest, aPngIsAttachedAsWebpUnderItsName) {
    auto form = givenForm();
    awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("shot.png"), {}, png(1000, 1200)}}));
    ASSERT_EQ(form->attachmentList().size(), 1);
    EXPECT_EQ(form->attachmentList()[0].name, "shot.png");
    // The name keeps its .png ending although the bytes are now WebP, so the format must be told
    // from the bytes. The row text shows the size of the converted bytes, not of the picked file.
    EXPECT_TRUE(isWordErrorReportWebpBytes(form->attachmentList()[0].bytes));
    EXPECT_EQ(form->attachmentRows().at(0).toMap().value("text").toString(),
              "shot.png · " + formatWordErrorReportBytes(form->attachmentList()[0].size()));
}

// The preview is read at the popup's size, never larger than the picture, and only for pictures.
TEST_F(WordErrorReportFormTest, aPicturePreviewIsDecodedToFitItsBox) {
    auto form = givenForm();
    awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("tall.png"), {}, png(1000, 1200)}}));
    ASSERT_EQ(form->attachmentList().size(), 1);
    // The longer side is brought to 300: 1000 x 1200 is scaled by 300 / 1200 = 0.25 to 250 x 300.
    // The preview comes back as a PNG data URL even though the attachment is stored as WebP.
    const QString source = form->attachmentPreviewSource(0, 300);
    ASSERT_TRUE(source.startsWith(QStringLiteral("data:image/png;base64,")));
    // The image data starts after the comma of the data URL. Base64 is plain ASCII, so the Latin-1
    // conversion loses nothing.
    const QImage decoded = QImage::fromData(
        QByteArray::fromBase64(source.mid(source.indexOf(u',') + 1).toLatin1()));
    EXPECT_EQ(decoded.size(), QSize(250, 300));
    // Index 1 is past the single attachment and gives an empty source, as an audio attachment does
    // below.
    EXPECT_TRUE(form->attachmentPreviewSource(1, 300).isEmpty());
    auto audio = givenForm();
    awaitOutcome(audio->acceptAttachmentFiles({{QStringLiteral("say.mp3"), {}, QByteArray("ID3 mp3")}}));
    ASSERT_EQ(audio->attachmentList().size(), 1);
    EXPECT_TRUE(audio->attachmentPreviewSource(0, 300).isEmpty());

    struct Case {
        QByteArray bytes;
        int maxSide;
        QSize expected;
    };
    // 1200 x 1000 in a box of 360 is scaled by 0.3 to 360 x 300, while 100 x 50 already fits and
    // is not enlarged. Bytes that are no picture and a box of 0 both give a null image.
    const Case cases[] = {
        {png(1200, 1000), 360, QSize(360, 300)},
        {png(100, 50), 360, QSize(100, 50)},
        {QByteArray("not a picture"), 360, QSize()},
        {png(10, 10), 0, QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxSide);
        const QImage preview = decodeWordErrorReportPreview(c.bytes, c.maxSide);
        // A null QImage reports 0 x 0, whereas a default QSize is -1 x -1, so the null case is
        // mapped by hand to match the table.
        EXPECT_EQ(preview.isNull() ? QSize() : preview.size(), c.expected);
    }
}

TEST_F(WordErrorReportFormTest, filesAreStattedFirstAndOnlyAcceptedOnesAreReadWithABound) {
    // GIVEN a picked MP3 over its limit, an empty file and a good MP3, all by path
    files->sizes = {{"/m/big.mp3", 2'000'000}, {"/m/empty.mp3", 0}, {"/m/ok.mp3", 1000}};
    auto form = givenForm();
    // No content is given, so the controller has to go through the fake files. The good file comes
    // last, which shows that the two refusals before it do not end the call.
    awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("big.mp3"), QStringLiteral("/m/big.mp3"), {}},
                                              {QStringLiteral("empty.mp3"), QStringLiteral("/m/empty.mp3"), {}},
                                              {QStringLiteral("ok.mp3"), QStringLiteral("/m/ok.mp3"), {}}}));
    // THEN only the accepted file was read, at most one byte past the audio limit
    ASSERT_EQ(files->reads.size(), 1);
    EXPECT_EQ(files->reads[0].first, "/m/ok.mp3");
    // One byte past the limit is enough to tell a file that grew after its size was taken from one
    // that is exactly at the limit.
    EXPECT_EQ(files->reads[0].second, kWordErrorReportAudioLimit + 1);
    ASSERT_EQ(form->attachmentList().size(), 1);
    // Two files were refused but one message is shown, the one for big.mp3, which was picked
    // first.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, UiI18n::tr(QStringLiteral("common.value.single.filesCannotExceed"),
                                        {UiI18n::tr(QStringLiteral("audio.text")),
                                         QStringLiteral("1 MB")}));
}

TEST_F(WordErrorReportFormTest, aPickedFileWithoutPathOrContentEndsTheWholeCall) {
    auto form = givenForm();
    // The MP3 comes first and has its content, yet it is dropped together with the broken entry:
    // nothing is attached unless the whole selection can be loaded.
    awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("v.mp3"), {}, QByteArray("ID3")},
                                              {QStringLiteral("lost.png"), QString(), std::nullopt}}));
    EXPECT_TRUE(form->attachmentList().isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].type, AppInfoMessageType::error);
    EXPECT_EQ(shown[0].text,
              UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                         {UiI18n::tr(QStringLiteral("common.readable.data.annexValue"),
                                     {QStringLiteral("lost.png")})}));
}

TEST_F(WordErrorReportFormTest, droppedFilesAreNamedByTheirOwnFileNameAndFoldersSkipped) {
    files->sizes = {{"/home/me/secret folder/voice.mp3", 10}};
    files->directories = {"/home/me/pictures"};
    auto form = givenForm();
    // Set by hand, as a drag over the form would leave it, to check that the drop ends the
    // dragging state.
    form->setDragging(true);
    awaitOutcome(form->acceptDroppedAttachments(
        {{QStringLiteral("/home/me/pictures"), std::nullopt},
         {QStringLiteral("/home/me/secret folder/voice.mp3"), std::nullopt},
         {QStringLiteral("/home/me/gone.png"), std::nullopt}}));
    EXPECT_FALSE(form->dragging());
    ASSERT_EQ(form->attachmentList().size(), 1);
    EXPECT_EQ(form->attachmentList()[0].name, "voice.mp3");
    // One message for three dropped paths: the folder is passed over silently and the missing file
    // is reported. Both the attachment name and the message use the last part of the path, so no
    // folder name is shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, UiI18n::tr(QStringLiteral("common.read.attachment.value"),
                                        {QStringLiteral("gone.png")}));
}

TEST_F(WordErrorReportFormTest, submittingChecksTheDetailAsTypedAndFollowsTheReply) {
    auto form = givenForm();
    // "too short" has 9 characters, one below the minimum of 10. The check runs before the API is
    // called, so nothing is sent.
    form->setDetailText(QStringLiteral("too short"));
    awaitOutcome(form->submit());
    EXPECT_TRUE(api->sent.isEmpty());
    EXPECT_EQ(lastText(), UiI18n::tr(QStringLiteral("common.enter.details.greater10Error")));

    // Ten spaces pass the length check.
    form->setDetailText(QStringLiteral("          "));
    form->setPhoneticText(QStringLiteral("/kæb/"));
    // A 500 reply is a normal return, not an exception. The server's own text is shown, submitting
    // ends and the form stays open for another try.
    api->reply = {500, QStringLiteral("server says no")};
    awaitOutcome(form->submit());
    ASSERT_EQ(api->sent.size(), 1);
    EXPECT_EQ(api->sent[0].email, "me@example.com");
    EXPECT_EQ(api->sent[0].wordData["phonetic"], "/kæb/");
    EXPECT_EQ(api->sent[0].wordData["error_detail"], "          ");
    EXPECT_FALSE(form->submitting());
    EXPECT_EQ(lastText(), "server says no");
    EXPECT_TRUE(closes.isEmpty());

    // Here the call itself throws. The detail text is not entered again, so the typed text has to
    // survive both failures for this submit and the next to pass the length check.
    api->fail = true;
    awaitOutcome(form->submit());
    EXPECT_FALSE(form->submitting());
    EXPECT_EQ(shown.last().type, AppInfoMessageType::error);
    EXPECT_EQ(lastText(), UiI18n::tr(QStringLiteral("feedback.submitted.failure.value"),
                                     {AppException(QStringLiteral("offline"))}));

    api->fail = false;
    api->reply = {200, QStringLiteral("ok")};
    // The close callback in these tests just records its argument, so the form is still there to
    // be examined after a successful submit.
    awaitOutcome(form->submit());
    EXPECT_EQ(closes, QList<bool>{true});
    // It stays submitting until its form closes; attachments no longer change.
    EXPECT_TRUE(form->submitting());
    awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("v.mp3"), {}, QByteArray("ID3")}}));
    EXPECT_TRUE(form->attachmentList().isEmpty());
}

TEST_F(WordErrorReportFormTest, theWordImageUsesImageSrcElseTheSecureImageOfItsPath) {
    WordData withSrc = word(0, "a");
    // The blanks around the address are there to be trimmed; the expected source below has none.
    withSrc.setImageSrc(QStringLiteral("  https://img.example/a.png "));
    WordData withPath = word(1, "b");
    withPath.setImagePath(QStringLiteral("img42"));
    WordData none = word(2, "c");
    auto form = givenForm({withSrc, withPath, none});
    form->selectWord(withSrc);
    EXPECT_EQ(form->selectedWordImageSource(), "https://img.example/a.png");
    form->selectWord(withPath);
    // Without an image address the path is used behind the secure-image: prefix. A word with
    // neither yields a result that tests as false, not an empty address.
    EXPECT_EQ(form->selectedWordImageSource(), "secure-image:img42");
    form->selectWord(none);
    EXPECT_FALSE(form->selectedWordImageSource());
}

TEST(WordErrorReportFormSize, followsThePresentationTableAndTheKeyboardCap) {
    struct Case {
        double width, height, keyboard;
        bool compact;
        double maxWidth, maxHeight, minHeight;
    };
    // In the first row the keyboard leaves 700 - 400 = 300 and the form gets 260 with no minimum
    // height; without it, minimum and maximum are both 560, which fixes the height. A large window
    // stops at 880 x 760. Compact takes the full width of 500 where the dialog takes 460, and a
    // keyboard of 300 leaves 500, of which it may use 476.
    const Case cases[] = {
        {800, 700, 400, false, 720, 260, 0},
        {800, 700, 0, false, 720, 560, 560},
        {1600, 1200, 0, false, 880, 760, 760},
        {500, 800, 0, false, 460, 720, 0},
        {500, 800, 0, true, 500, 736, 0},
        {500, 800, 300, true, 500, 476, 0},
    };
    for (const Case& c : cases) {
        const WordErrorReportFormSize size =
            wordErrorReportFormSize(c.width, c.height, c.keyboard, c.compact);
        EXPECT_DOUBLE_EQ(size.maxWidth, c.maxWidth) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(size.maxHeight, c.maxHeight) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(size.minHeight, c.minHeight) << c.width << "x" << c.height;
    }
}

// The real attachment player over whatever player the process's factory makes.
class AttachmentPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's fields are read when a player is made, so a test can change them after
        // SetUp. The return type is spelled out because one branch returns nullptr and the other a
        // pointer to the derived class, which could not be deduced together.
        installAudioPlayerFactory([this]() -> std::unique_ptr<AudioPlayer> {
            if (!playersAvailable) {
                return nullptr;
            }
            auto player = std::make_unique<testing::RecordingAudioPlayer>();
            player->failure = sourceFailure;
            // Ownership leaves with the returned pointer. This raw pointer just lets the test look
            // at the latest player and is valid only while its owner keeps it.
            made = player.get();
            return player;
        });
    }
    // The factory is process-wide and captures this fixture, so leaving it installed would let a
    // later test call into a destroyed object.
    void TearDown() override { installAudioPlayerFactory(nullptr); }

    bool playersAvailable = true;
    QString sourceFailure;
    testing::RecordingAudioPlayer* made = nullptr;
};

TEST_F(AttachmentPlayerTest, playsTheBytesFromAFileItKeepsUntilTheNextAttachment) {
    auto player = createWordErrorReportAttachmentPlayer();

    ASSERT_TRUE(awaitOutcome(player->play(QByteArray("first clip"))).value);
    ASSERT_NE(made, nullptr);
    // Two calls, with play as the second: something has to happen on the player before it starts,
    // and nothing is called after that.
    ASSERT_EQ(made->calls.size(), 2) << made->calls.join(u'|').toStdString();
    EXPECT_EQ(made->calls.at(1), QStringLiteral("play"));
    const QUrl first = made->currentUriSource().value();
    ASSERT_TRUE(first.isLocalFile());
    QFile firstFile(first.toLocalFile());
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstFile.readAll(), QByteArray("first clip"));
    // Closed before the next clip is played, because Windows does not delete a file that is still
    // open and the test expects this one to be gone.
    firstFile.close();

    player->stop();
    ASSERT_TRUE(awaitOutcome(player->play(QByteArray("second clip"))).value);
    // The calls list still holds the first clip's entries, so the same audio player is used again.
    // The one stop is the explicit one above; playing the next clip adds no second.
    EXPECT_EQ(made->calls.filter(QStringLiteral("stop")).size(), 1);
    EXPECT_EQ(made->sourceChanges(), 2);
    // The second clip gets a new file name, so the player sees a changed source, and the first
    // file is deleted at that point.
    EXPECT_NE(made->currentUriSource().value(), first);
    EXPECT_FALSE(QFile::exists(first.toLocalFile()));

    // The path is copied out before the reset, since the audio player behind made may be destroyed
    // along with the attachment player.
    const QString second = made->currentUriSource()->toLocalFile();
    player.reset();
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(AttachmentPlayerTest, failsWithoutAPlayerOrWhenTheSourceCannotBeOpened) {
    playersAvailable = false;
    // The temporary attachment player lives until the end of the full expression, so it is still
    // there while its play() is awaited.
    EXPECT_TRUE(awaitOutcome(createWordErrorReportAttachmentPlayer()->play("clip")).error);

    playersAvailable = true;
    // The failure text is copied into a player when the factory makes it, so it has to be set
    // before the next play.
    sourceFailure = QStringLiteral("unsupported");
    auto player = createWordErrorReportAttachmentPlayer();
    EXPECT_TRUE(awaitOutcome(player->play("clip")).error);
    ASSERT_NE(made, nullptr);
    // A source that cannot be opened must stop the sequence before playback: the audio player
    // exists, but it was never told to play.
    EXPECT_EQ(made->plays, 0);
}

}  // namespace
}  // namespace corvanta
