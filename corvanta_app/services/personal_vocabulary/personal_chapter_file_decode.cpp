/*
 * Takes a picked file from disk to personal chapters in two separate steps: one function reads the
 * bytes, the other decodes the text. Decoding narrows down in a fixed order: size, JSON, kind of
 * content, type marker, record shape, and last the records themselves. Failures leave as
 * PersonalChapterFileException with a translated message, and because the checks come before the
 * first record is built, a refused file yields no chapters. The helpers tell kinds apart by
 * content as well as by marker, so a file of the wrong kind can be named in the message.
 */
#include "services/personal_vocabulary/personal_chapter_file_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/imported_json_text.h"
#include "services/utils/text_semantics.h"

#include <QFile>
#include <QFileInfo>

// Reading a picked file apart from the dialogs and folders around it: the text is outside input,
// and this much builds on its own for the fuzz targets.

namespace corvanta {

namespace {

[[noreturn]] void fail(const char* key) {
    throw PersonalChapterFileException::fromKey(key);
}

// Gives the translation key for the name of a type as shown to the learner, which differs from the
// marker stored in files. The return after the switch serves a value outside the four enumerators.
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

// Names the type found first and the expected one second, in the order the message template takes
// them. An expected type other than chapter is labelled as a section, so callers must pass one of
// those two.
[[noreturn]] void failMismatch(PersonalVocabularyJsonType expected,
                               PersonalVocabularyJsonType found) {
    const char* expectedKey =
        expected == PersonalVocabularyJsonType::chapter ? "chapter.text" : "section.actions";
    throw PersonalChapterFileException(UiI18n::tr(
        QStringLiteral("import.data.location"), {UiI18n::tr(QString::fromLatin1(labelKeyOf(found))),
                                                 UiI18n::tr(QString::fromLatin1(expectedKey))}));
}

// Compares with the same function that writes the markers, so reading and writing cannot drift
// apart. A new enumerator must also join this list, or its marker is refused as an invalid label.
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

// The key alone decides; neither its value nor the type marker is looked at.
bool isFullData(const Json& item) {
    return item.is_object() && item.contains("corpus_data");
}

bool isArticleObject(const Json& item) {
    if (!item.is_object()) {
        return false;
    }
    const auto type = item.find("type");
    return type != item.end() && type->is_string() && (*type == "article" || *type == "book");
}

// An item counts as an article when it is one itself or when a single entry of its `chapter_data`
// is one, so a chapter with nine plain sections and one book is refused too.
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

}  // namespace

PersonalChapterFileException PersonalChapterFileException::fromKey(const char* key) {
    return PersonalChapterFileException(UiI18n::tr(QString::fromLatin1(key)));
}

// These strings are stored in exported files: changing one makes files written earlier
// unrecognisable to detectJsonType.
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

// Works on a copy and overwrites a marker the object already carries, so the caller's record stays
// unmarked.
Json PersonalChapterFileService::withJsonType(const Json& object, PersonalVocabularyJsonType type) {
    Json marked = object;
    marked[kJsonTypeKey.toStdString()] = personalVocabularyJsonTypeMarker(type).toStdString();
    return marked;
}

// Counts marked items and remembers the last type seen. No marker gives none, which also holds for
// an empty list; a partly marked list is refused like a mixed one. For example, a marked chapter
// beside an unmarked one gives 1 marked of 2 items and throws.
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
        const QString text =
            marker->is_string() ? jsonString(*marker) : QString::fromStdString(jsonDump(*marker));
        // A marker that is not a string was turned into its JSON text above, so the number 5
        // becomes "5", matches no type and is refused as a bad label.
        const std::optional<PersonalVocabularyJsonType> type = jsonTypeFromMarker(text);
        if (!type) {
            fail("json.file.type.labelsInvalid");
        }
        ++marked;
        // The flag stays set once raised, because `found` moves on to the latest type: chapter,
        // section, section differs at the second item and agrees again at the third.
        if (found && *found != *type) {
            mixed = true;
        }
        found = type;
    }
    if (marked == 0) {
        return std::nullopt;
    }
    // Items that are not objects were skipped in the loop but count in the size, so a stray number
    // beside marked chapters is refused here.
    if (mixed || marked != qsizetype(items.size())) {
        fail("json.files.contain.differentTypesImported");
    }
    return found;
}

// `api` is a plain reference used across a suspension, so the caller must keep the object alive
// until the task has finished.
QCoro::Task<std::vector<PersonalChapter>> decodePersonalChapterContent(
    BackendApi& api, QString content, PersonalVocabularyJsonType expectedType) {
    constexpr qsizetype cap = PersonalChapterFileService::kMaxImportFileBytes;
    // Cheap bound first: every character takes at least one UTF-8 byte.
    if (content.size() > cap || content.toUtf8().size() > cap) {
        throw PersonalChapterFileException(
            UiI18n::tr(QStringLiteral("chapter.file.tooLarge"),
                       {QString::number(cap / (1024 * 1024)) + QStringLiteral(" MB")}));
    }
    const QString text = jsTrim(content);
    // From here on the trimmed text is used; letting go of the untrimmed one keeps it from being
    // held here during the decode.
    content.clear();
    if (text.isEmpty()) {
        fail("chapter.documents.empty");
    }
    const std::optional<Json> decoded = co_await decodeImportedJsonText(api, text, cap);
    if (!decoded || decoded->is_discarded()) {
        fail("chapter.json.content.cannotDecryptedAnalyzed");
    }
    // A lone object becomes a list of one, so the checks below deal with a single shape.
    const Json items = decoded->is_array() ? *decoded : Json::array({*decoded});
    // Content is checked before markers, so a full backup or an article without a marker is named
    // for what it is instead of failing for its missing label. This loop runs to its end first: a
    // list with an article followed by full data is reported as full data.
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
    const std::optional<PersonalVocabularyJsonType> type =
        PersonalChapterFileService::detectJsonType(items);
    // An empty list also ends here, which is why the returned chapters are never empty.
    if (!type) {
        fail("json.files.lack.typeLabels");
    }
    if (*type != expectedType) {
        failMismatch(expectedType, *type);
    }
    // detectJsonType has let through marked objects alone, so what can still fail is a missing
    // `chapter_name` or a `chapter_data` that is absent or not a list. The whole list is checked
    // before the first record is made.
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
        // The marker describes the file and not the chapter, so it is taken out of a copy before
        // the record is read.
        Json unmarked = item;
        unmarked.erase(PersonalChapterFileService::kJsonTypeKey.toStdString());
        chapters.push_back(PersonalChapter::fromJson(unmarked));
    }
    co_return chapters;
}

// A path that does not exist passes the first check, since that one refuses existing non-files,
// and then comes back as an empty array when opening fails.
QByteArray readPersonalChapterImportFile(const QString& path) {
    // A FIFO or a device would block the read or never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        throw PersonalChapterFileException(
            UiI18n::tr(QStringLiteral("common.unable.read.contentsSelectedFile")));
    }
    QFile file(path);
    // The size is asked before opening, so an oversized file is turned away without loading it.
    // The shift by 20 turns the limit into the 64 of "64 MB".
    if (file.size() > PersonalChapterFileService::kMaxImportFileBytes) {
        throw PersonalChapterFileException(UiI18n::tr(
            QStringLiteral("chapter.file.tooLarge"),
            {QStringLiteral("%1 MB").arg(PersonalChapterFileService::kMaxImportFileBytes >> 20)}));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

}  // namespace corvanta
