/*
 * Builds a navigable book from the rows of an online section index. Each row is localized, its
 * words are brought to one shape, and the result is parsed into a TestData; the sections are then
 * gathered into chapters inside a single group. Row order is kept throughout and supplies the
 * fallback ids and the indexes. Fields describing the user's progress are reset, so values for
 * them in the index do not come through.
 */
#include "learning_plan_online_book_sections_loader.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

// Whitespace alone counts as empty and gives the fallback.
QString LearningPlanOnlineBookSectionsLoader::text(const Json& value, const QString& fallback) {
    const QString trimmed = value.is_null() ? QString() : jsTrim(jsonString(value));
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Something that is no object becomes an empty object and is not dropped, so the word list keeps
// its length and positions.
Json LearningPlanOnlineBookSectionsLoader::normalizeWord(const Json& value) {
    if (!value.is_object()) {
        return Json::object();
    }
    // Starts from a copy so that other fields survive; the aliases are read from the untouched
    // input and written under one name each.
    Json word = value;
    const QString wordText = text(jsonValueAt(value, "word"));
    word["word"] = wordText.toStdString();
    word["trans_str"] =
        text(jsonFirstPresentOrNull(value, {"trans_str", "trans", "translation", "meaning"}))
            .toStdString();
    word["phonetic"] = text(jsonValueAt(value, "phonetic")).toStdString();
    word["audio_src"] = text(jsonFirstPresentOrNull(value, {"audio_src", "audio"})).toStdString();
    word["image_src"] = text(jsonFirstPresentOrNull(value, {"image_src", "image"})).toStdString();
    // A word without an id is identified by its own text.
    word["id"] = text(jsonValueAt(value, "id"), wordText).toStdString();
    return word;
}

TestData LearningPlanOnlineBookSectionsLoader::testFromRow(const PlanBook& book, const Json& row,
                                                           int position) {
    // The fallback id counts from 0 while "index" below counts from 1: the first row without an id
    // gets "0" and index 1.
    const QString id = text(jsonFirstPresentOrNull(row, {"corpus_id", "id"}),
                            QString::number(position));
    const QString defaultChapter = UiI18n::tr(QStringLiteral("default.chapter"));
    const Json localized = localizedCorpusRow(row.is_object() ? row : Json::object(),
                                              defaultChapter);
    const QString locale = corpusDisplayLocale();
    const CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(localized);
    // Each name has a chain of fallbacks: localized metadata, then the row's own text, then the id
    // for a section or the default chapter name for a chapter.
    const QString sectionName = metadata.testNameFor(
        locale, text(jsonFirstPresentOrNull(localized, {"test_name", "name"}), id));
    const QString chapterName = metadata.chapterNameFor(
        locale, text(jsonFirstPresentOrNull(localized, {"chapter_name", "chapter"}), defaultChapter));

    Json words = Json::array();
    const Json& wordsData = jsonValueAt(localized, "words_data");
    const Json& originalWords = jsonValueAt(localized, "original_words");
    // An empty "words_data" does not block "original_words". With neither list available the
    // section has no words, only a stated count.
    const Json* source = wordsData.is_array() && !wordsData.empty() ? &wordsData
                         : originalWords.is_array()                ? &originalWords
                                                                   : nullptr;
    if (source) {
        for (const Json& entry : *source) {
            words.push_back(normalizeWord(entry));
        }
    }

    // The assignments below overwrite the row's own values, so they must follow this copy.
    Json section = localized;
    section["id"] = id.toStdString();
    section["index"] = position + 1;
    section["file_path"] = text(jsonFirstPresentOrNull(localized, {"file_path", "file_json"}))
                               .toStdString();
    section["record_time"] = "";
    section["selected"] = false;
    section["name"] = sectionName.toStdString();
    section["chapter_name"] = chapterName.toStdString();
    section["corpus_name"] = book.id.toStdString();
    // Must be computed before `words` is moved away. Actual entries win over the stated number: 38
    // entries give 38 even if the row says 40, and 40 is used only when there are none.
    const qint64 wordCount =
        words.empty() ? jsonInt(jsonFirstPresentOrNull(localized, {"words_number", "word_number"}))
                      : static_cast<qint64>(words.size());
    section["words_data"] = std::move(words);
    section["words_number"] = wordCount;
    section["char_number"] = jsonInt(jsonValueAt(localized, "char_number"));
    section["practice"] = false;
    section["correct_rate"] = 0;
    section["editing"] = false;
    return TestData::fromJson(section);
}

QList<DictationCorpusGroup> LearningPlanOnlineBookSectionsLoader::groupsFromIndexRows(
    const PlanBook& book, const Json& rows) {
    if (!rows.is_array() || rows.empty()) {
        return {};
    }
    QList<TestData> sections;
    int position = 0;
    for (const Json& row : rows) {
        sections.append(testFromRow(book, row, position++));
    }
    return groupsFromSections(book, sections);
}

QList<DictationCorpusGroup> LearningPlanOnlineBookSectionsLoader::groupsFromSections(
    const PlanBook& book, const QList<TestData>& sections) {
    if (sections.isEmpty()) {
        return {};
    }
    QStringList names;
    // Runs parallel to `names`: the chapter at one index owns the sections at the same index, so
    // both must grow together. Sections of a chapter need not be adjacent; chapters A, B, A give A
    // two sections and B one.
    QList<QList<TestData>> byChapter;
    for (const TestData& section : sections) {
        const qsizetype at = names.indexOf(section.chapterName);
        if (at < 0) {
            names.append(section.chapterName);
            byChapter.append({section});
        } else {
            byChapter[at].append(section);
        }
    }
    DictationCorpusGroup group;
    group.corpusName = book.id;
    group.corpusLabel = localizedSpecialCorpusLabel(book.id, book.title());
    // Exactly these two kinds, as the online group has always read them.
    group.isArticle = book.kind == QStringLiteral("article") || book.kind == QStringLiteral("book");
    for (qsizetype c = 0; c < names.size(); ++c) {
        ChapterData chapter;
        chapter.chapterName = names[c];
        chapter.chapterData = byChapter[c];
        chapter.chapterCorrectRate = 0;
        CorpusLocalizedMetadata metadata;
        // The chapter has no record of its own, so its word total and localized names are put
        // together from its sections, in order.
        for (const TestData& section : byChapter[c]) {
            chapter.chapterWordsNumber += section.totalWordCount();
            metadata = metadata.merge(section.localizedMetadata);
        }
        chapter.localizedMetadata = metadata;
        DictationChapterEntry entry;
        entry.chapterIndex = static_cast<int>(c);
        entry.chapter = chapter;
        for (qsizetype s = 0; s < byChapter[c].size(); ++s) {
            // Test indexes restart at 0 in each chapter.
            entry.tests.append(DictationTestEntry{static_cast<int>(s), byChapter[c][s]});
        }
        group.chapters.append(entry);
    }
    return {group};
}

}  // namespace corvanta
