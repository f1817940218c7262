/*
 * Prepares a report about a word and sends it to the backend. Free functions sort attachments by
 * file name, turn pictures into WebP, build the word's JSON and read the reply; they keep nothing
 * between calls. WordErrorReportApi posts the finished pieces and uses only the reply reader among
 * them, so the kind, size and picture rules have to be applied before submit() is called.
 */
#include "services/word_error_report/word_error_report.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

#include "l10n/uii18n.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_http_client.h"

namespace corvanta {

namespace {

QString unidentifiedImage() {
    return UiI18n::tr(QStringLiteral("common.unable.identify.images"));
}

}  // namespace

QString wordErrorReportExtension(const QString& fileName) {
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? lower : lower.mid(dot + 1);
}

std::optional<WordErrorReportAttachmentKind> wordErrorReportKindOf(const QString& fileName) {
    static const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("png"), QStringLiteral("webp"),
                                    QStringLiteral("gif")};
    // Judged by the name alone, not by the bytes. Without a dot the whole name is the extension,
    // so a file called just "png" counts as an image, while "photo." has an empty extension and
    // gets no kind.
    const QString extension = wordErrorReportExtension(fileName);
    if (images.contains(extension)) {
        return WordErrorReportAttachmentKind::image;
    }
    if (extension == QLatin1String("mp3")) {
        return WordErrorReportAttachmentKind::audio;
    }
    return std::nullopt;
}

qint64 wordErrorReportLimitFor(WordErrorReportAttachmentKind kind) {
    return kind == WordErrorReportAttachmentKind::image ? kWordErrorReportImageLimit
                                                        : kWordErrorReportAudioLimit;
}

QString formatWordErrorReportBytes(qint64 bytes) {
    constexpr qint64 kMb = 1'048'576;
    constexpr qint64 kKb = 1024;
    if (bytes >= kMb) {
        // Only whole megabytes lose the decimal: 5'242'880 gives "5 MB", but one byte more gives
        // "5.0 MB". Rounding comes after the unit is chosen, so 1'048'575 reads "1024.0 KB".
        const bool whole = bytes % kMb == 0;
        return QString::number(static_cast<double>(bytes) / kMb, 'f', whole ? 0 : 1) +
               QStringLiteral(" MB");
    }
    if (bytes >= kKb) {
        return QString::number(static_cast<double>(bytes) / kKb, 'f', 1) + QStringLiteral(" KB");
    }
    return QString::number(bytes) + QStringLiteral(" B");
}

Json buildWordErrorReportWordData(const QString& detail, const WordErrorReportMetadata& metadata,
                                  const QString& phonetic, const QString& reporterEmail,
                                  const QString& translation, const WordData& word) {
    Json data = word.toJson();
    // The keyed assignments below need an object, so anything else is replaced by an empty one.
    if (!data.is_object()) {
        data = Json::object();
    }
    const auto text = [](const QString& value) { return Json(value.toStdString()); };
    // From here to "english_word" the form's values overwrite what the word's own JSON holds under
    // the same keys.
    data["trans_str"] = text(translation);
    data["phonetic"] = text(phonetic);
    data["corpus_name"] = text(metadata.corpusName);
    data["corpus_label"] = text(metadata.corpusLabel);
    data["chapter_name"] = text(metadata.chapterName);
    data["test_name"] = text(metadata.testName);
    data["corpus_id"] = text(metadata.corpusId);
    data["report_email"] = text(reporterEmail);
    data["error_detail"] = text(detail);
    data["english_word"] = "";
    // Always present: their own value, or null.
    for (const char* key : {"image_id", "image_path", "mp3_path"}) {
        if (!data.contains(key)) {
            data[key] = nullptr;
        }
    }
    for (const char* key : {"input_history", "trans", "input_box_id", "correct", "ori_index",
                            "practiced", "pass", "input_value", "frequency", "familiar",
                            "main_word", "this_index"}) {
        // Erasing a key that is absent does nothing, and none of these keys is among those set
        // above.
        data.erase(key);
    }
    return data;
}

int readWordErrorReportInt(const Json& value, int fallback) {
    if (value.is_number()) {
        // Cuts towards zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<int>(std::trunc(value.get<double>()));
    }
    QString textValue;
    if (value.is_string()) {
        textValue = QString::fromStdString(value.get<std::string>());
    } else if (!value.is_null()) {
        // Other types are read through their JSON text, so true becomes "true", which is no
        // integer and gives the fallback. Null leaves the text empty, with the same result.
        textValue = QString::fromStdString(value.dump());
    }
    bool ok = false;
    // " 42 " gives 42; "4.5" and numbers beyond the range of int give the fallback.
    const int parsed = textValue.trimmed().toInt(&ok, 10);
    return ok ? parsed : fallback;
}

WordErrorReportResult readWordErrorReportReply(const Json& reply) {
    WordErrorReportResult result;
    const bool isObject = reply.is_object();
    // A reply that is no object, has no code or has an unreadable one ends as -1, the same value a
    // fresh result starts with.
    result.code = isObject && reply.contains("code") ? readWordErrorReportInt(reply["code"], -1) : -1;
    if (isObject && reply.contains("msg") && reply["msg"].is_string()) {
        result.message = QString::fromStdString(reply["msg"].get<std::string>());
    } else {
        // Used whenever the reply carries no text message, whatever its code says.
        result.message = UiI18n::tr(QStringLiteral("feedback.failed.try.againLater"));
    }
    return result;
}

bool isWordErrorReportWebpBytes(const QByteArray& bytes) {
    // QBuffer wants a pointer to a non-const array. The copy costs little, because QByteArray
    // shares its data until one side is changed.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Detected from the content, so a WebP picture named ".png" is still recognised.
    return QImageReader::imageFormat(&buffer) == "webp";
}

QImage decodeWordErrorReportPreview(const QByteArray& bytes, int maxSide) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (maxSide <= 0 || !buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A picture whose header states no size is refused as well, since neither the pixel cap nor
    // the scaling could be worked out. The product is taken in 64 bits because two int sides can
    // overflow an int.
    if (!size.isValid() || size.isEmpty() ||
        static_cast<qint64>(size.width()) * size.height() > kWordErrorReportMaxImagePixels) {
        return {};
    }
    if (size.width() > maxSide || size.height() > maxSide) {
        // With maxSide 200, 4000 × 1000 becomes 200 × 50. A strip of 10000 × 10 would become 200 ×
        // 0, so each side is raised to at least 1.
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

WordErrorReportImagePreparation prepareWordErrorReportImage(const QByteArray& bytes,
                                                            const QString& fileName) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) {
        throw WordErrorReportImageFormatError(unidentifiedImage());
    }
    QImageReader reader(&buffer);
    // The header's size first: an image too large to decode safely is refused unread.
    const QSize size = reader.size();
    // The cap itself is allowed: 8000 × 4000 is exactly 32'000'000 pixels and passes.
    if (size.isValid() &&
        static_cast<qint64>(size.width()) * size.height() > kWordErrorReportMaxImagePixels) {
        throw WordErrorReportImageFormatError(unidentifiedImage());
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        throw WordErrorReportImageFormatError(unidentifiedImage());
    }
    WordErrorReportImagePreparation prepared;
    prepared.name = fileName;
    // Taken from the decoded picture, not from the header. The minimum side length is not tested
    // here.
    prepared.dimensions = {image.width(), image.height()};
    // WebP input is returned byte for byte, which spares it a second lossy encoding. It was still
    // decoded above, so a broken WebP has already been refused.
    if (isWordErrorReportWebpBytes(bytes)) {
        prepared.bytes = bytes;
        return prepared;
    }
    QBuffer out(&prepared.bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "webp");
    // Also fails when Qt has no WebP plugin installed; the caller then gets the same error as for
    // an unreadable picture.
    if (!writer.write(image)) {
        throw WordErrorReportImageFormatError(unidentifiedImage());
    }
    return prepared;
}

WordErrorReportApi::WordErrorReportApi() : m_api(std::make_unique<BackendApi>()) {}

WordErrorReportApi::WordErrorReportApi(std::unique_ptr<BackendApi> api) : m_api(std::move(api)) {}

// Defined here because the header only declares BackendApi, and unique_ptr needs the complete type
// to delete it.
WordErrorReportApi::~WordErrorReportApi() = default;

QCoro::Task<WordErrorReportResult> WordErrorReportApi::submit(
    QList<WordErrorReportAttachment> attachments, QString reporterEmail, Json wordData) {
    // Empty after dispose(), or when a null client was passed in. The exception reaches the caller
    // when the task is awaited.
    if (!m_api) {
        throw AppException(UiI18n::tr(QStringLiteral("feedback.failed.try.againLater")));
    }
    Json fields = Json::object();
    // The word goes as JSON text inside one field, not as a nested object.
    fields["word_data"] = jsonDump(wordData);
    fields["status"] = 0;
    fields["word_id"] = "";
    fields["report_email"] = reporterEmail.toStdString();
    fields["manager_email"] = "";
    Json reply;
    if (attachments.isEmpty()) {
        auto posting = m_api->postRequest(QString::fromLatin1(kWordErrorReportPath), fields);
        reply = co_await std::move(posting);
    } else {
        std::vector<MultipartUpload> uploads;
        for (const WordErrorReportAttachment& attachment : attachments) {
            // The files all share one field name, and their kind is not sent.
            uploads.push_back({QStringLiteral("attachments"), attachment.name, attachment.bytes});
        }
        // The client's default time-out, 600 s.
        auto posting = m_api->postMultipartRequest(fields, std::move(uploads));
        reply = co_await std::move(posting);
    }
    co_return readWordErrorReportReply(reply);
}

void WordErrorReportApi::dispose() {
    // A later submit() throws. Calling this twice does no harm, since resetting an empty pointer
    // does nothing.
    m_api.reset();
}

}  // namespace corvanta
