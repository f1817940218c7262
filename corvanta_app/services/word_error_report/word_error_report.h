#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "models/word_data.h"
#include "services/utils/app_exception.h"
#include "services/utils/json.h"

namespace corvanta {

class BackendApi;

enum class WordErrorReportAttachmentKind { image, audio };

struct WordErrorReportAttachment {
    QString name;
    QByteArray bytes;
    WordErrorReportAttachmentKind kind = WordErrorReportAttachmentKind::image;
    qint64 size() const { return bytes.size(); }
};

struct WordErrorReportMetadata {
    QString corpusName;
    QString corpusLabel;
    QString chapterName;
    QString testName;
    QString corpusId;
};

struct WordErrorReportResult {
    int code = -1;
    QString message;
};

struct WordErrorReportImageDimensions {
    int width = 0;
    int height = 0;
};

struct WordErrorReportImagePreparation {
    QString name;
    QByteArray bytes;
    WordErrorReportImageDimensions dimensions;
};

// An image that cannot be decoded (or is too large to decode safely).
class WordErrorReportImageFormatError : public AppException {
public:
    using AppException::AppException;
};

// The attachment rules.
inline constexpr qint64 kWordErrorReportImageLimit = 5'242'880;
inline constexpr qint64 kWordErrorReportAudioLimit = 1'048'576;
inline constexpr int kWordErrorReportMinImageSide = 1000;
// Pixels decoded at most: within Qt's default 128 MB image allocation limit at 4 bytes a pixel.
inline constexpr qint64 kWordErrorReportMaxImagePixels = 32'000'000;
inline constexpr auto kWordErrorReportPath = "/word/add-update-words-error";

// The lower-cased text after the last "." (the whole lower-cased name without one).
QString wordErrorReportExtension(const QString& fileName);
std::optional<WordErrorReportAttachmentKind> wordErrorReportKindOf(const QString& fileName);
qint64 wordErrorReportLimitFor(WordErrorReportAttachmentKind kind);
// 5 MB, 1.5 MB, 2.0 KB, 1023 B.
QString formatWordErrorReportBytes(qint64 bytes);

// The word as the report sends it: its JSON with the form's fields set and the practice keys
// removed, in the map's own order.
Json buildWordErrorReportWordData(const QString& detail, const WordErrorReportMetadata& metadata,
                                  const QString& phonetic, const QString& reporterEmail,
                                  const QString& translation, const WordData& word);

// A number's integer part, else the value's text as a decimal integer, else the fallback.
int readWordErrorReportInt(const Json& value, int fallback);
WordErrorReportResult readWordErrorReportReply(const Json& reply);

bool isWordErrorReportWebpBytes(const QByteArray& bytes);

// An attachment's picture decoded to fit inside `maxSide` × `maxSide` (never enlarged), read
// at that size by the codec; null when it cannot be decoded or declares more pixels than the
// picture rules accept.
QImage decodeWordErrorReportPreview(const QByteArray& bytes, int maxSide);
// Decodes (refusing images above the pixel cap before decoding) and converts to WebP unless the
// bytes already are WebP. Throws WordErrorReportImageFormatError.
WordErrorReportImagePreparation prepareWordErrorReportImage(const QByteArray& bytes,
                                                            const QString& fileName);

// Sends one report to the backend.
class WordErrorReportApi {
public:
    WordErrorReportApi();
    explicit WordErrorReportApi(std::unique_ptr<BackendApi> api);
    virtual ~WordErrorReportApi();

    virtual QCoro::Task<WordErrorReportResult> submit(QList<WordErrorReportAttachment> attachments,
                                                      QString reporterEmail, Json wordData);
    virtual void dispose();

private:
    std::unique_ptr<BackendApi> m_api;
};

}  // namespace corvanta
