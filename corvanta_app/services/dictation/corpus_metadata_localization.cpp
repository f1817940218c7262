/*
 * Picks the texts of corpus rows for one display locale and writes them back under the plain keys.
 * corpusDisplayLocale() supplies the tag, localizedCorpusRow() applies it to a single row, and
 * localizedCorpusChapterTree() runs that over a book's chapters with the tag looked up once for
 * all of them. Both work on copies, so the caller's JSON stays as it was.
 */
#include "corpus_metadata_localization.h"

#include "locale_controller.h"
#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// A row that is no object becomes an empty one, so the keyed writes that follow are valid.
Json objectCopy(const Json& row) {
    return row.is_object() ? row : Json::object();
}

}  // namespace

QString corpusDisplayLocale() {
    const std::optional<AppLocale> locale = LocaleController::instance()->locale();
    if (!locale) {
        return QStringLiteral("en");
    }
    // Empty parts are skipped, so the tag has no stray hyphens: zh, Hant and TW give zh-Hant-TW,
    // and ja alone gives ja.
    QStringList parts{locale->languageCode};
    for (const QString& code : {locale->scriptCode, locale->countryCode}) {
        if (!code.isEmpty()) {
            parts.append(code);
        }
    }
    return parts.join(QLatin1Char('-'));
}

Json localizedCorpusRow(const Json& row, const QString& defaultChapter,
                        const std::optional<QString>& locale) {
    Json copy = objectCopy(row);
    const QString tag = locale ? *locale : corpusDisplayLocale();
    const CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(copy);

    const QString label = metadata.corpusLabelFor(
        tag, jsonFirstNonBlankText(copy, {"corpus_label", "label", "title", "corpus_name"}));
    if (!label.isEmpty()) {
        copy["corpus_label"] = label.toStdString();
    }

    const QString rawName = jsonFirstNonBlankText(copy, {"test_name", "name"});
    const QString name = metadata.testNameFor(tag, rawName);
    // A row with neither a raw name nor localised ones gains no name keys. Otherwise both keys
    // receive the same text.
    if ((!rawName.isEmpty() || !metadata.testNamesByLocale.isEmpty()) && !name.isEmpty()) {
        copy["test_name"] = name.toStdString();
        copy["name"] = name.toStdString();
    }

    const QString rawChapter = jsonFirstNonBlankText(copy, {"chapter_name", "chapter"});
    const QString chapter =
        metadata.chapterNameFor(tag, rawChapter.isEmpty() ? defaultChapter : rawChapter);
    // The default chapter alone does not add a chapter_name; the row needs a raw chapter or
    // localised ones.
    if ((!rawChapter.isEmpty() || !metadata.chapterNamesByLocale.isEmpty()) && !chapter.isEmpty()) {
        copy["chapter_name"] = chapter.toStdString();
    }

    const Json* rawTags = jsonFind(copy, "tags");
    if (rawTags == nullptr || rawTags->is_null()) {
        rawTags = &jsonValueAt(copy, "tag");
    }
    // rawTags can point into copy, so the tags are split before copy is written to again.
    const QStringList tags = metadata.tagsFor(tag, splitCorpusTags(*rawTags));
    const bool hasTags = copy.contains("tags");
    const bool hasTag = copy.contains("tag");
    // An existing key is rewritten even when no tag is left, so that it cannot disagree with the
    // chosen tags; an absent key is not added empty.
    if (!tags.isEmpty() || hasTags) {
        copy["tags"] = jsonStringList(tags);
    }
    if (!tags.isEmpty() || hasTag) {
        copy["tag"] = tags.join(QStringLiteral("、")).toStdString();
    }

    const QString abstractText = metadata.abstractFor(
        tag, jsonFirstNonBlankText(copy, {"abstract", "description", "summary"}));
    if (!abstractText.isEmpty() || copy.contains("abstract")) {
        copy["abstract"] = abstractText.toStdString();
    }

    jsonWriteOver(copy, metadata.toJson());
    return copy;
}

Json localizedCorpusChapterTree(const Json& chapters) {
    Json tree = Json::array();
    if (!chapters.is_array()) {
        return tree;
    }
    const QString tag = corpusDisplayLocale();
    for (const Json& element : chapters) {
        if (!element.is_object()) {
            continue;
        }
        Json chapter = element;
        Json sections = Json::array();
        CorpusLocalizedMetadata merged = CorpusLocalizedMetadata::fromJson(chapter);
        const Json& list = jsonValueAt(chapter, "chapter_data");
        if (list.is_array()) {
            // list refers into chapter, so chapter is left untouched until this loop has ended.
            for (const Json& section : list) {
                if (section.is_object()) {
                    Json localized = localizedCorpusRow(section, QString(), tag);
                    merged = merged.merge(CorpusLocalizedMetadata::fromJson(localized));
                    sections.push_back(std::move(localized));
                }
            }
        }
        // Chosen after the merge, so the name can also come from a section's localised chapter
        // names.
        const QString name =
            merged.chapterNameFor(tag, jsonFirstNonBlankText(chapter, {"chapter_name", "name"}));
        if (!name.isEmpty()) {
            chapter["chapter_name"] = name.toStdString();
        }
        chapter["chapter_data"] = std::move(sections);
        jsonWriteOver(chapter, merged.toJson());
        tree.push_back(std::move(chapter));
    }
    return tree;
}

}  // namespace corvanta
