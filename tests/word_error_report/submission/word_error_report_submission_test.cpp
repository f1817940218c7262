/*
 * Checks the word error report feature from the pure helpers up to a real submission. The first
 * tests call the builder, reply reader, file rules and image preparation directly and need no
 * network traffic. The fixture tests post through the API object to a local development server,
 * wait for the outcome, and then read back what that server stored. The server is shared by the
 * whole test program, so reports pile up in its state folder and each fixture test counts from the
 * number it found there.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "devserver_environment.h"
#include "l10n/uii18n.h"
#include "services/backend/corvanta_authorization.h"
#include "services/word_error_report/word_error_report.h"
#include "task_outcome.h"
#include "word_error_reports.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, and the pointer exists just to make the registration happen.
[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// Encodes a one-colour picture in memory. A format Qt cannot write fails the expectation but still
// returns whatever bytes there are, so callers that depend on a plugin check for it first.
QByteArray imageBytes(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Keys come in iteration order, which is what the order checks below rely on: the expected lists
// are not alphabetical, so a Json that sorted its keys would fail them.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

TEST(WordErrorReportWordData, keepsTheWordsOrderAddsTheFormsKeysAndDropsPracticeKeys) {
    // GIVEN a word read from JSON with practice keys, a kept extra key and no image keys
    const Json source{{"word", "apple"},      {"trans_str", "n. old"}, {"show_words", Json::array()},
                      {"time", "2024-01-01"}, {"main_word", "x"},      {"frequency", 3},
                      {"ori_index", 2},       {"correct", true},       {"input_history", Json::array()}};
    const WordData word = WordData::fromJson(source, 2);
    const WordErrorReportMetadata metadata{QStringLiteral("book"), QStringLiteral("Book"),
                                           QStringLiteral("C1"), QStringLiteral("S1"),
                                           QStringLiteral("id-1")};
    // WHEN the word data is built
    const Json data = buildWordErrorReportWordData(QStringLiteral("          "), metadata,
                                                   QStringLiteral("/ˈæp.əl/"),
                                                   QStringLiteral("a@b.c"),
                                                   QStringLiteral("n. 苹果"), word);
    // THEN the form's values are set, the three image and audio keys are present as null, the
    // practice keys are gone, and kept keys keep their place before the new ones
    EXPECT_EQ(data["word"], "apple");
    // The word's own "n. old" is replaced by the translation from the form.
    EXPECT_EQ(data["trans_str"], "n. 苹果");
    EXPECT_EQ(data["phonetic"], "/ˈæp.əl/");
    // The ten blanks come through untrimmed, so a detail of nothing but spaces is not turned into
    // an empty one.
    EXPECT_EQ(data["error_detail"], "          ");
    EXPECT_EQ(data["english_word"], "");
    EXPECT_EQ(data["corpus_id"], "id-1");
    for (const char* key : {"image_id", "image_path", "mp3_path"}) {
        // Stops at an absent key, because the null check below may read a key only once it is
        // known to exist.
        ASSERT_TRUE(data.contains(key)) << key;
        EXPECT_TRUE(data[key].is_null()) << key;
    }
    // Five of these are in the source and must be removed; the others, such as "trans" and
    // "familiar", are not, and must not be brought in by the conversion either.
    for (const char* key : {"input_history", "trans", "input_box_id", "correct", "ori_index",
                            "practiced", "pass", "input_value", "frequency", "familiar",
                            "main_word", "this_index"}) {
        EXPECT_FALSE(data.contains(key)) << key;
    }
    EXPECT_TRUE(data.contains("show_words"));
    EXPECT_TRUE(data.contains("time"));
    const auto keys = keysOf(data);
    // A missing key gets the key count, one past the last place, so it fails whenever it stands on
    // the left of a comparison.
    const auto at = [&](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    EXPECT_LT(at("word"), at("corpus_name"));
    const std::vector<std::string> added{"corpus_name",  "corpus_label", "chapter_name",
                                         "test_name",    "corpus_id",    "report_email",
                                         "error_detail", "english_word"};
    // Compares neighbours, which fixes the relative order of all eight names but allows other keys
    // between them.
    for (size_t i = 1; i < added.size(); ++i) {
        EXPECT_LT(at(added[i - 1]), at(added[i])) << added[i];
    }
}

TEST(WordErrorReportReply, readsTheCodeTolerantly) {
    // Expected wherever the reply has no "msg" of its own, even when its code is a success.
    const QString fallback = UiI18n::tr(QStringLiteral("feedback.failed.try.againLater"));
    struct Case {
        Json reply;
        int code;
        QString message;
    };
    // A code may be a number or numeric text. 500.7 is cut to 500 and not rounded to 501, while
    // text such as "ok", an absent code or a null reply gives -1. The message is read
    // independently of the code.
    const QList<Case> cases{
        {Json{{"code", "200"}, {"msg", "ok"}}, 200, QStringLiteral("ok")},
        {Json{{"code", 200}}, 200, fallback},
        {Json{{"code", 500.7}, {"msg", "bad"}}, 500, QStringLiteral("bad")},
        {Json{{"code", "ok"}}, -1, fallback},
        {Json{{"msg", "none"}}, -1, QStringLiteral("none")},
        {Json(nullptr), -1, fallback},
    };
    for (const Case& c : cases) {
        const WordErrorReportResult result = readWordErrorReportReply(c.reply);
        EXPECT_EQ(result.code, c.code) << c.reply.dump();
        EXPECT_EQ(result.message, c.message) << c.reply.dump();
    }
}

TEST(WordErrorReportRules, kindsLimitsAndSizes) {
    // The extension is compared without regard to case and starts at the last dot, so "x.tar.gif"
    // counts as a gif.
    EXPECT_EQ(wordErrorReportKindOf(QStringLiteral("a.JPEG")), WordErrorReportAttachmentKind::image);
    EXPECT_EQ(wordErrorReportKindOf(QStringLiteral("x.tar.gif")),
              WordErrorReportAttachmentKind::image);
    EXPECT_EQ(wordErrorReportKindOf(QStringLiteral("v.Mp3")), WordErrorReportAttachmentKind::audio);
    EXPECT_FALSE(wordErrorReportKindOf(QStringLiteral("notes.txt")));
    // A name without a dot is its own extension.
    EXPECT_EQ(wordErrorReportKindOf(QStringLiteral("PNG")), WordErrorReportAttachmentKind::image);
    EXPECT_EQ(wordErrorReportExtension(QStringLiteral("PNG")), "png");
    // Units step by 1024: 1,572,864 / 1,048,576 gives "1.5 MB", and 1023 is still in bytes. Whole
    // megabytes lose their decimal, whereas 2048 keeps it as "2.0 KB".
    const std::pair<qint64, const char*> sizes[] = {
        {5'242'880, "5 MB"}, {1'572'864, "1.5 MB"}, {1'048'576, "1 MB"},
        {2048, "2.0 KB"},    {1023, "1023 B"},      {0, "0 B"}};
    for (const auto& [bytes, text] : sizes) {
        EXPECT_EQ(formatWordErrorReportBytes(bytes), text) << bytes;
    }
}

TEST(WordErrorReportImages, aPngIsSentAsWebpUnderItsOwnNameAndAWebpByteForByte) {
    // WebP support is an optional Qt image plugin; without it neither half of the test could make
    // or check its bytes.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp"));
    const QByteArray png = imageBytes(1200, 1000, "PNG");
    EXPECT_FALSE(isWordErrorReportWebpBytes(png));
    const WordErrorReportImagePreparation converted =
        prepareWordErrorReportImage(png, QStringLiteral("shot.png"));
    // The name keeps its .png ending although the bytes are now WebP, so the name alone does not
    // tell the format of a prepared image.
    EXPECT_EQ(converted.name, "shot.png");
    EXPECT_TRUE(isWordErrorReportWebpBytes(converted.bytes));
    EXPECT_EQ(converted.dimensions.width, 1200);
    EXPECT_EQ(converted.dimensions.height, 1000);

    // Width and height are swapped against the PNG above, so a mix-up of the two would show.
    // Comparing the whole byte array proves the picture was not encoded again.
    const QByteArray webp = imageBytes(1000, 1200, "WEBP");
    const WordErrorReportImagePreparation kept =
        prepareWordErrorReportImage(webp, QStringLiteral("a.webp"));
    EXPECT_EQ(kept.bytes, webp);
    EXPECT_EQ(kept.dimensions.height, 1200);
}

TEST(WordErrorReportImages, undecodableAndOversizedImagesAreFormatErrors) {
    // A header that claims 20000 × 20000 pixels is refused before any decoding.
    const QByteArray claimsHuge = QByteArray("P5\n20000 20000\n255\n") + QByteArray(16, '\0');
    const QByteArray garbage("not an image at all");
    // The first input is a PGM header asking for 400,000,000 pixels with just 16 bytes behind it,
    // the second no picture at all. Both must end in the same exception type, so callers need a
    // single handler.
    for (const QByteArray& bytes : {claimsHuge, garbage}) {
        EXPECT_THROW(prepareWordErrorReportImage(bytes, QStringLiteral("x.png")),
                     WordErrorReportImageFormatError);
    }
    EXPECT_FALSE(isWordErrorReportWebpBytes(garbage));
}

// Runs one submission per test against the shared server and finds the report that this submission
// added.
class WordErrorReportSubmission : public ::testing::Test {
protected:
    void SetUp() override {
        server = testing::DevServerEnvironment::server().get();
        // Comes before the state folder is read, and a failed start reports the server's own
        // error.
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        writeCorvantaAuthorization(QStringLiteral("report@example.com#token"));
        // Taken last, just before the test body, as the baseline for lastReport().
        before = testing::storedWordErrorReports(server->stateDir()).size();
    }
    // Expects exactly one new report: with 2 stored before, there must now be 3. The count check
    // does not stop the test, so an empty list has to return a blank report, because last() on it
    // would be invalid.
    testing::StoredWordErrorReport lastReport() {
        const auto reports = testing::storedWordErrorReports(server->stateDir());
        EXPECT_EQ(reports.size(), before + 1);
        return reports.isEmpty() ? testing::StoredWordErrorReport{} : reports.last();
    }
    // Borrowed from the environment, which outlives every test; the fixture must not delete it.
    testing::DevServer* server = nullptr;
    qsizetype before = 0;
};

TEST_F(WordErrorReportSubmission, aReportWithoutAttachmentsGoesAsAFormPostWithItsFieldsInOrder) {
    WordErrorReportApi api;
    const Json wordData{{"word", "apple"}, {"error_detail", "wrong spelling"}};
    const auto outcome = awaitOutcome(api.submit({}, QStringLiteral("me@example.com"), wordData));
    // The value is dereferenced next, and it is there only if the submission ended without an
    // error.
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->code, 200);
    const testing::StoredWordErrorReport report = lastReport();
    EXPECT_EQ(keysOf(report.fields), (std::vector<std::string>{"word_data", "status", "word_id",
                                                               "report_email", "manager_email"}));
    // The word data travels as one field holding JSON text, not as separate form fields.
    EXPECT_EQ(report.fields["word_data"], jsonDump(wordData));
    EXPECT_EQ(report.fields["status"], 0);
    EXPECT_EQ(report.fields["report_email"], "me@example.com");
    EXPECT_TRUE(report.attachments.isEmpty());
}

TEST_F(WordErrorReportSubmission, attachmentsGoAsMultipartPartsWithTheirNamesIntact) {
    WordErrorReportApi api;
    // The names hold a quote, a backslash and Chinese characters, which need care in a multipart
    // header. The bytes are not a real picture or sound: submit() passes them on without decoding.
    // The explicit 7 is 3 + 1 + 3 bytes.
    const QList<WordErrorReportAttachment> attachments{
        {QStringLiteral("他说\"对\\错\".png"), QByteArray("WEBPDATA"),
         WordErrorReportAttachmentKind::image},
        {QStringLiteral("读音.mp3"), QByteArray("ID3\x04MP3", 7), WordErrorReportAttachmentKind::audio}};
    const auto outcome = awaitOutcome(
        api.submit(attachments, QStringLiteral("me@example.com"), Json{{"word", "pear"}}));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->code, 200);
    const testing::StoredWordErrorReport report = lastReport();
    // Guards the indexed reads below; the parts must also arrive in the order they were given.
    ASSERT_EQ(report.attachments.size(), 2);
    EXPECT_EQ(report.attachments[0].first, attachments[0].name);
    EXPECT_EQ(report.attachments[0].second, attachments[0].bytes);
    EXPECT_EQ(report.attachments[1].first, attachments[1].name);
    EXPECT_EQ(report.attachments[1].second, attachments[1].bytes);
    EXPECT_EQ(report.fields["word_data"], jsonDump(Json{{"word", "pear"}}));
    // An empty field is still sent, not left out.
    EXPECT_EQ(report.fields["manager_email"], "");
}

}  // namespace
}  // namespace corvanta
