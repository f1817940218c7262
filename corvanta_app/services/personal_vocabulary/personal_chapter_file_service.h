#pragma once

#include "models/personal_corpus.h"
#include "services/utils/app_exception.h"
#include "services/utils/json.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

class BackendApi;

// A chapter-file failure this service detected itself; the message is already translated.
class PersonalChapterFileException : public AppException {
public:
    explicit PersonalChapterFileException(QString message) : AppException(std::move(message)) {}
    static PersonalChapterFileException fromKey(const char* key);

    const QString& message() const { return userMessage(); }
};

// What a file says it holds, in the key `_corvanta_json_type`. Every importer of the system
// classifies files by it.
enum class PersonalVocabularyJsonType { chapter, section, fullData, article };

QString personalVocabularyJsonTypeMarker(PersonalVocabularyJsonType type);

// Moves personal chapters between the practice data and files: a chapter or one section as an
// export-cipher file, the whole vocabulary as a "CV-GZIP:" safety copy before duplicates are
// removed, and a picked file's text back into chapters. Both encodings are obfuscation, not
// protection (every install holds the key), so a decoded file is checked like plain JSON.
class PersonalChapterFileService {
public:
    static inline const QString kJsonTypeKey = QStringLiteral("_corvanta_json_type");
    // Refused before decoding, and the most a compressed payload may expand to.
    static constexpr qsizetype kMaxImportFileBytes = 64LL * 1024 * 1024;
    // Longest file name proposed, in UTF-8 bytes.
    static constexpr qsizetype kMaxFileNameBytes = 200;

    struct Options {
        // The save dialog (or its documents-folder fallback); "" when the learner cancelled.
        std::function<QCoro::Task<QString>(QString fileName, QByteArray bytes)> saveFile;
        // Writes a text into the account's backup folder without a dialog; answers the path.
        std::function<QCoro::Task<QString>(QString fileName, QString content)> saveBackupFile;
        std::function<QDate()> today;
    };

    explicit PersonalChapterFileService(std::shared_ptr<BackendApi> api = nullptr,
                                        Options options = {});

    // The saved path, or "" when the learner cancelled.
    QCoro::Task<QString> exportChapter(PersonalChapter chapter);
    QCoro::Task<QString> exportTest(PersonalChapter chapter, PersonalTest test);
    // The path of the written backup.
    QCoro::Task<QString> exportDeduplicationBackup(std::vector<PersonalChapter> chapters);
    // `expectedType` is chapter or section; the answer is never empty.
    QCoro::Task<std::vector<PersonalChapter>> decodeChapterContent(
        QString content, PersonalVocabularyJsonType expectedType);

    static Json withJsonType(const Json& object, PersonalVocabularyJsonType type);
    // The one type the items carry, none when no item is marked; throws on a bad or mixed
    // marking.
    static std::optional<PersonalVocabularyJsonType> detectJsonType(const Json& items);
    static QString safeFileName(const QString& name);
    static QString chapterFileName(const PersonalChapter& chapter);
    static QString testFileName(const PersonalChapter& chapter, const PersonalTest& test);
    static QString backupFileName(const QDate& day);

private:
    std::shared_ptr<BackendApi> m_api;
    Options m_options;
};

// The bytes of a picked file; null when it cannot be opened. A file over the import limit is
// refused (PersonalChapterFileException) before it is read.
QByteArray readPersonalChapterImportFile(const QString& path);

// The chapters a picked file's text holds (see decodeChapterContent), over `api`'s codecs.
QCoro::Task<std::vector<PersonalChapter>> decodePersonalChapterContent(
    BackendApi& api, QString content, PersonalVocabularyJsonType expectedType);

}  // namespace corvanta
