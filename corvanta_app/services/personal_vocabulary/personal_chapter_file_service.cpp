#include "services/personal_vocabulary/personal_chapter_file_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backend/imported_json_text.h"
#include "services/backup/save_binary_file.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_directories.h"
#include "services/utils/portable_file_name.h"
#include "services/utils/text_semantics.h"

#include <QDir>
#include <QRegularExpression>

namespace corvanta {

namespace {

[[noreturn]] void fail(const char* key) {
    throw PersonalChapterFileException::fromKey(key);
}

const char* labelKeyOf(PersonalVocabularyJsonType type) {
    switch (type) {
    case PersonalVocabularyJsonType::chapter:
        return "chapter.text";
    case PersonalVocabularyJsonType::section:
        return "section.actions";
    case PersonalVocabularyJsonType::fullData:
        return "common.full.personality";
    case PersonalVocabularyJsonType::article:
        return "article.text";
    }
    return "chapter.text";
}

[[noreturn]] void failMismatch(PersonalVocabularyJsonType expected,
                               PersonalVocabularyJsonType found) {
    const char* expectedKey =
        expected == PersonalVocabularyJsonType::chapter ? "chapter.text" : "section.actions";
    throw PersonalChapterFileException(UiI18n::tr(
        QStringLiteral("import.data.location"),
        {UiI18n::tr(QString::fromLatin1(labelKeyOf(found))),
         UiI18n::tr(QString::fromLatin1(expectedKey))}));
}

std::optional<PersonalVocabularyJsonType> jsonTypeFromMarker(const QString& text) {
    for (const PersonalVocabularyJsonType type :
         {PersonalVocabularyJsonType::chapter, PersonalVocabularyJsonType::section,
          PersonalVocabularyJsonType::fullData, PersonalVocabularyJsonType::article}) {
        if (text == personalVocabularyJsonTypeMarker(type)) {
            return type;
        }
    }
    return std::nullopt;
}

bool isFullData(const Json& item) {
    return item.is_object() && item.contains("corpus_data");
}

bool isArticleObject(const Json& item) {
    if (!item.is_object()) {
        return false;
    }
    const auto type = item.find("type");
    return type != item.end() && type->is_string() &&
           (*type == "article" || *type == "book");
}

bool isArticle(const Json& item) {
    if (isArticleObject(item)) {
        return true;
    }
    if (!item.is_object()) {
        return false;
    }
    const auto sections = item.find("chapter_data");
    if (sections == item.end() || !sections->is_array()) {
        return false;
    }
    for (const Json& section : *sections) {
        if (isArticleObject(section)) {
            return true;
        }
    }
    return false;
}

// An argument that cleans away to nothing (blank or dots only) adds nothing: the name is the
// template alone.
QString fileNameFrom(const char* key, const QList<UiI18nArg>& args) {
    const QString key16 = QString::fromLatin1(key);
    bool anyText = false;
    for (const UiI18nArg& arg : args) {
        if (!PersonalChapterFileService::safeFileName(arg.text()).isEmpty()) {
            anyText = true;
        }
    }
    QList<UiI18nArg> blanks;
    for (qsizetype i = 0; i < args.size(); ++i) {
        blanks.append(QString());
    }
    const QString named =
        anyText ? PersonalChapterFileService::safeFileName(UiI18n::tr(key16, args)) : QString();
    return named.isEmpty() ? PersonalChapterFileService::safeFileName(UiI18n::tr(key16, blanks))
                           : named;
}

QCoro::Task<QString> saveInBackupFolder(QString fileName, QString content) {
    const QString folder = AppDirectories::documents() + QStringLiteral("/corvanta_backups/") +
                           PracticeDataAccountScope::directoryName();
    if (!QDir().mkpath(folder)) {
        throw AppException(UiI18n::tr(QStringLiteral("export.failed.value"), {folder}));
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    writeBinaryFile(path, content.toUtf8());
    co_return path;
}

}  // namespace

PersonalChapterFileException PersonalChapterFileException::fromKey(const char* key) {
    return PersonalChapterFileException(UiI18n::tr(QString::fromLatin1(key)));
}

QString personalVocabularyJsonTypeMarker(PersonalVocabularyJsonType type) {
    switch (type) {
    case PersonalVocabularyJsonType::chapter:
        return QStringLiteral("chapter");
    case PersonalVocabularyJsonType::section:
        return QStringLiteral("section");
    case PersonalVocabularyJsonType::fullData:
        return QStringLiteral("full_data");
    case PersonalVocabularyJsonType::article:
        return QStringLiteral("article");
    }
    return {};
}

PersonalChapterFileService::PersonalChapterFileService(std::shared_ptr<BackendApi> api,
                                                       Options options)
    : m_api(api ? std::move(api) : std::make_shared<BackendApi>()),
      m_options(std::move(options)) {
    if (!m_options.saveFile) {
        m_options.saveFile = &saveBinaryFile;
    }
    if (!m_options.saveBackupFile) {
        m_options.saveBackupFile = &saveInBackupFolder;
    }
    if (!m_options.today) {
        m_options.today = [] { return QDate::currentDate(); };
    }
}

Json PersonalChapterFileService::withJsonType(const Json& object, PersonalVocabularyJsonType type) {
    Json marked = object;
    marked[kJsonTypeKey.toStdString()] = personalVocabularyJsonTypeMarker(type).toStdString();
    return marked;
}

std::optional<PersonalVocabularyJsonType> PersonalChapterFileService::detectJsonType(
    const Json& items) {
    const std::string key = kJsonTypeKey.toStdString();
    qsizetype marked = 0;
    std::optional<PersonalVocabularyJsonType> found;
    bool mixed = false;
    for (const Json& item : items) {
        if (!item.is_object()) {
            continue;
        }
        const auto marker = item.find(key);
        if (marker == item.end()) {
            continue;
        }
        // Compared exactly: "Chapter" or " chapter" is another marker, not this one.
        const QString text = marker->is_string() ? jsonString(*marker)
                                                 : QString::fromStdString(jsonDump(*marker));
        const std::optional<PersonalVocabularyJsonType> type = jsonTypeFromMarker(text);
        if (!type) {
            fail("json.file.type.labelsInvalid");
        }
        ++marked;
        if (found && *found != *type) {
            mixed = true;
        }
        found = type;
    }
    if (marked == 0) {
        return std::nullopt;
    }
    if (mixed || marked != qsizetype(items.size())) {
        fail("json.files.contain.differentTypesImported");
    }
    return found;
}

QString PersonalChapterFileService::safeFileName(const QString& name) {
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    const QString replaced = QString(name).replace(reserved, QStringLiteral("_"));
    return portableFileName(jsTrim(jsReplaceWhiteSpaceRuns(replaced, QLatin1Char(' '))),
                            kMaxFileNameBytes, /*windowsRules=*/true);
}

QString PersonalChapterFileService::chapterFileName(const PersonalChapter& chapter) {
    return fileNameFrom("personalVocabulary.chapter.filename", {chapter.chapterName});
}

QString PersonalChapterFileService::testFileName(const PersonalChapter& chapter,
                                                 const PersonalTest& test) {
    return fileNameFrom("personalVocabulary.section.filename", {chapter.chapterName, test.name});
}

QString PersonalChapterFileService::backupFileName(const QDate& day) {
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(day.year(), 4, 10, QLatin1Char('0'))
                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                             .arg(day.day(), 2, 10, QLatin1Char('0'));
    return fileNameFrom("personalVocabulary.full.backup.filename", {date});
}

QCoro::Task<QString> PersonalChapterFileService::exportChapter(PersonalChapter chapter) {
    if (jsIsBlank(chapter.chapterName)) {
        fail("common.enter.chapter.name");
    }
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveFile = m_options.saveFile;
    const QString text = co_await api->encryptExportJsonAsync(
        withJsonType(chapter.toJson(), PersonalVocabularyJsonType::chapter));
    co_return co_await saveFile(chapterFileName(chapter), text.toUtf8());
}

QCoro::Task<QString> PersonalChapterFileService::exportTest(PersonalChapter chapter,
                                                            PersonalTest test) {
    if (jsIsBlank(chapter.chapterName)) {
        fail("common.enter.chapter.name");
    }
    // A new record: none of the chapter's other stored keys go into a one-section file.
    PersonalChapter single({test}, chapter.chapterName);
    single.tags = chapter.tags;
    single.index = chapter.index;
    single.chapterWordsNumber = int(test.wordsData.size());
    single.chapterCorrectRate = test.correctRate;
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveFile = m_options.saveFile;
    const QString text = co_await api->encryptExportJsonAsync(
        withJsonType(single.toJson(), PersonalVocabularyJsonType::section));
    co_return co_await saveFile(testFileName(chapter, test), text.toUtf8());
}

QCoro::Task<QString> PersonalChapterFileService::exportDeduplicationBackup(
    std::vector<PersonalChapter> chapters) {
    Json list = Json::array();
    for (const PersonalChapter& chapter : chapters) {
        list.push_back(withJsonType(chapter.toJson(), PersonalVocabularyJsonType::fullData));
    }
    const std::shared_ptr<BackendApi> api = m_api;
    const auto saveBackupFile = m_options.saveBackupFile;
    const QString name = backupFileName(m_options.today());
    const QString text = co_await api->encryptBackupJsonAsync(std::move(list));
    co_return co_await saveBackupFile(name, text);
}

QCoro::Task<std::vector<PersonalChapter>> PersonalChapterFileService::decodeChapterContent(
    QString content, PersonalVocabularyJsonType expectedType) {
    // Cheap bound first: every character takes at least one UTF-8 byte.
    if (content.size() > kMaxImportFileBytes || content.toUtf8().size() > kMaxImportFileBytes) {
        throw PersonalChapterFileException(UiI18n::tr(
            QStringLiteral("chapter.file.tooLarge"),
            {QString::number(kMaxImportFileBytes / (1024 * 1024)) + QStringLiteral(" MB")}));
    }
    const QString text = jsTrim(content);
    content.clear();
    if (text.isEmpty()) {
        fail("chapter.documents.empty");
    }
    const std::shared_ptr<BackendApi> api = m_api;
    const std::optional<Json> decoded =
        co_await decodeImportedJsonText(*api, text, kMaxImportFileBytes);
    if (!decoded || decoded->is_discarded()) {
        fail("chapter.json.content.cannotDecryptedAnalyzed");
    }
    const Json items = decoded->is_array() ? *decoded : Json::array({*decoded});
    for (const Json& item : items) {
        if (isFullData(item)) {
            failMismatch(expectedType, PersonalVocabularyJsonType::fullData);
        }
    }
    for (const Json& item : items) {
        if (isArticle(item)) {
            failMismatch(expectedType, PersonalVocabularyJsonType::article);
        }
    }
    const std::optional<PersonalVocabularyJsonType> type = detectJsonType(items);
    if (!type) {
        fail("json.files.lack.typeLabels");
    }
    if (*type != expectedType) {
        failMismatch(expectedType, *type);
    }
    for (const Json& item : items) {
        const auto sections = item.is_object() ? item.find("chapter_data") : item.end();
        if (!item.is_object() || !item.contains("chapter_name") || sections == item.end() ||
            !sections->is_array()) {
            fail("chapter.json.format.invalid");
        }
    }
    std::vector<PersonalChapter> chapters;
    chapters.reserve(items.size());
    for (const Json& item : items) {
        Json unmarked = item;
        unmarked.erase(kJsonTypeKey.toStdString());
        chapters.push_back(PersonalChapter::fromJson(unmarked));
    }
    co_return chapters;
}

}  // namespace corvanta
