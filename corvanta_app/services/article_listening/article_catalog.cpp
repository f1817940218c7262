/*
 * Turns loosely typed JSON rows into books, chapters and sections, and turns those back into JSON
 * for storage. Values pass through the small readers in article_catalog, which settle blanks,
 * alternative keys and fallbacks, so the record builders do little checking of their own. Both
 * index rows and stored sections end up in ArticleSection::fromOnline; buildArticleChapters then
 * groups the results and carries over practice state from cached sections. Display text is picked
 * for recordDisplayLocale() at read time, and the localized metadata is kept and written beside
 * it. The functions share no mutable state, so each result depends on the arguments, the locale
 * and the interface language.
 */
#include "services/article_listening/article_catalog.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// One of the separators readTags splits on, so tag text joined with it and stored by toJson comes
// apart into the same tags when read again.
const QString kTagJoiner = QStringLiteral("、");

// Json holds std::string text, and toStdString yields UTF-8, so QString values go through here
// before being stored.
std::string utf8(const QString& text) { return text.toStdString(); }

// The fallback is used for blank text too, since readString trims before it tests for emptiness.
QString stringAt(const Json& row, std::string_view key, const QString& fallback = QString()) {
    return article_catalog::readString(jsonValueAt(row, key), fallback);
}

// "a else b": the second key when the first is absent or null.
const Json& either(const Json& row, std::string_view first, std::string_view second) {
    return jsonFirstPresentOrNull(row, {first, second});
}

// Assigns key by key, so a metadata key replaces a field of the same name already in the object.
// The toJson methods call it last, which gives the metadata the final word.
void appendMetadata(Json& out, const CorpusLocalizedMetadata& metadata) {
    const Json keys = metadata.toJson();
    if (keys.is_object()) {
        for (const auto& [key, value] : keys.items()) {
            out[key] = value;
        }
    }
}

// The member pointer picks which count to add, letting one loop serve both the word and the
// character totals. An empty list gives 0.
qint64 sumOf(const QList<ArticleSection>& sections, qint64 ArticleSection::*field) {
    qint64 total = 0;
    for (const ArticleSection& section : sections) {
        total += section.*field;
    }
    return total;
}

}  // namespace

QString articleListeningTypeValue(ArticleListeningType type) {
    return type == ArticleListeningType::examMaterial ? QStringLiteral("article")
                                                      : QStringLiteral("book");
}

QString articleListeningTypeTabKey(ArticleListeningType type) {
    return type == ArticleListeningType::examMaterial
               ? QStringLiteral("common.exam.listening.materials")
               : QStringLiteral("common.literary.classics");
}

QList<ArticleLanguage> articleListeningLanguages() {
    return {ArticleLanguage{UiI18n::tr(QStringLiteral("pageStyle.transcribe.language.english")),
                            QStringLiteral("english")}};
}

namespace article_catalog {

qint64 readInt(const Json& value) { return jsonInt(value); }

double readDouble(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    bool ok = false;
    const double parsed = jsTrim(jsonString(value)).toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

bool readBool(const Json& value) { return jsonBool(value); }

// Trims first, so text of spaces alone counts as missing and yields the fallback. The fallback
// itself is returned untouched.
QString readString(const Json& value, const QString& fallback) {
    const QString text = jsTrim(jsonString(value));
    return text.isEmpty() ? fallback : text;
}

// The key order is the priority: the first key holding non-blank text wins, so a blank image_url
// does not hide a usable image.
QString firstImageReference(const Json& row) {
    return jsonFirstNonBlankText(
        row, {"image_url", "image", "image_src", "imageUrl", "picture", "image_path", "imagePath"});
}

// Accepts one text or an array of texts, and splits array entries as well. Order of first
// appearance is kept and repeats are dropped after trimming: "a, b；a" gives a, b. Null gives no
// tags.
QStringList readTags(const Json& value) {
    static const QRegularExpression separators(QStringLiteral("[、,，;；|\\n]+"));
    QStringList tags;
    const auto take = [&](const Json& entry) {
        if (entry.is_null()) {
            return;
        }
        for (const QString& part : jsonString(entry).split(separators)) {
            const QString trimmed = jsTrim(part);
            if (!trimmed.isEmpty() && !tags.contains(trimmed)) {
                tags.append(trimmed);
            }
        }
    };
    if (value.is_array()) {
        for (const Json& entry : value) {
            take(entry);
        }
    } else {
        take(value);
    }
    return tags;
}

// Anything but an array gives an empty list. Positions start at 0 and follow the array order.
QList<WordData> readWords(const Json& value) {
    QList<WordData> words;
    if (!value.is_array()) {
        return words;
    }
    qint64 position = 0;
    for (const Json& entry : value) {
        // A bare entry is wrapped so that both shapes share one reader: "apple" becomes {"word":
        // "apple"}. The value is a copy, so erasing a key below leaves the caller's JSON
        // unchanged.
        Json word = entry.is_object() ? entry : Json{{"word", utf8(jsonString(entry))}};
        try {
            words.append(WordData::fromJson(word, position));
        } catch (const JsonTypeError&) {
            // A damaged answer list is dropped, not the word.
            word.erase("input_history");
            words.append(WordData::fromJson(word, position));
        }
        ++position;
    }
    return words;
}

// Leaves complete references alone and maps the relative spellings onto one directory: "a.png",
// "corpus_images/a.png" and "media/corpus_images/a.png" all become "/media/corpus_images/a.png"
// before resolving. Blank input would give just the directory, so normalizeImageRows skips rows
// without a reference before calling this.
QString normalizeImageReference(const QString& reference, const MediaPathResolver& resolve) {
    const QString trimmed = jsTrim(reference);
    // Must come before the URL check, which would see "secure-image" as a scheme other than http
    // or https and return an empty string.
    if (trimmed.startsWith(QLatin1String("secure-image:"))) {
        return trimmed;
    }
    const QUrl url(trimmed);
    if (url.isValid() && !url.scheme().isEmpty()) {
        // Lower-cased for the comparison only; the returned text keeps its own spelling. Other
        // schemes, such as data or file, give an empty string.
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? trimmed
                                                                                   : QString();
    }
    QString path;
    if (trimmed.startsWith(QLatin1String("/media/corpus_images/"))) {
        path = trimmed;
    } else if (trimmed.startsWith(QLatin1String("media/corpus_images/"))) {
        path = QLatin1Char('/') + trimmed;
    } else if (trimmed.startsWith(QLatin1String("/corpus_images/"))) {
        path = QStringLiteral("/media") + trimmed;
    } else if (trimmed.startsWith(QLatin1String("corpus_images/"))) {
        path = QStringLiteral("/media/") + trimmed;
    } else {
        path = QStringLiteral("/media/corpus_images/") + trimmed;
    }
    // The resolver is optional: an empty std::function leaves the path relative.
    return resolve ? resolve(path) : path;
}

// Keeps the number and order of rows. Non-objects and rows without an image pass through
// unchanged.
Json normalizeImageRows(const Json& rows, const MediaPathResolver& resolve) {
    Json out = Json::array();
    if (!rows.is_array()) {
        return out;
    }
    for (const Json& row : rows) {
        const QString reference = row.is_object() ? firstImageReference(row) : QString();
        if (reference.isEmpty()) {
            out.push_back(row);
            continue;
        }
        Json copy = row;
        const std::string normalized = utf8(normalizeImageReference(reference, resolve));
        // Both keys are overwritten because firstImageReference looks at image_url and then image
        // before the other spellings, so a later read finds the normalized text.
        copy["image"] = normalized;
        copy["image_url"] = normalized;
        out.push_back(std::move(copy));
    }
    return out;
}

// The type comes from the caller, not from the row. Text is resolved for one locale, read once
// before the loop.
QList<ArticleCorpusSummary> buildSummaries(const Json& rows, const QString& type,
                                           const QSet<QString>& startedNames) {
    QList<ArticleCorpusSummary> books;
    if (!rows.is_array()) {
        return books;
    }
    QSet<QString> seen;
    const QString locale = recordDisplayLocale();
    for (const Json& row : rows) {
        if (!row.is_object()) {
            continue;
        }
        // A missing or unreadable status counts as listed.
        const std::optional<qint64> status = jsonIntOrNull(jsonValueAt(row, "status"));
        const QString name = jsTrim(jsonString(jsonValueAt(row, "corpus_name")));
        // A name is recorded as seen only after the row passes, so an unlisted row does not block
        // a later listed one with the same name. Among listed duplicates the first wins.
        if ((status && *status != 1) || name.isEmpty() || seen.contains(name)) {
            continue;
        }
        seen.insert(name);
        ArticleCorpusSummary book;
        book.corpusName = name;
        book.localizedMetadata = CorpusLocalizedMetadata::fromJson(row);
        book.tagList = book.localizedMetadata.tagsFor(locale, readTags(either(row, "tags", "tag")));
        book.corpusLabel =
            book.localizedMetadata.corpusLabelFor(locale, stringAt(row, "corpus_label"));
        // The name is known to be non-empty here, so every book ends up with a label to show.
        if (book.corpusLabel.isEmpty()) {
            book.corpusLabel = name;
        }
        book.abstract = book.localizedMetadata.abstractFor(
            locale, readString(either(row, "abstract", "description")));
        book.language = stringAt(row, "language");
        book.topic = stringAt(row, "topic");
        book.tag = book.tagList.join(kTagJoiner);
        book.imageUrl = firstImageReference(row);
        book.type = type;
        book.articleNumber = readInt(jsonFirstPresentOrNull(
            row, {"article_number", "section_number", "sections_number", "sections"}));
        // The row's words_number is held as the sentence count; toStoredInfo writes it back under
        // the same key.
        book.sentenceNumber = readInt(jsonValueAt(row, "words_number"));
        book.charNumber = readInt(jsonValueAt(row, "char_number"));
        book.practiced = startedNames.contains(name);
        books.append(std::move(book));
    }
    return books;
}

// Rows supply the structure and the cache supplies the progress. Chapters appear in the order
// their names first occur, so rows of chapters A, B, A give A with sections 1 and 3, then B with
// section 2.
QList<ArticleChapter> buildArticleChapters(const Json& rows,
                                           const QList<ArticleChapter>& cached) {
    // Holds pointers into cached, which must stay unchanged while this runs. Sections without an
    // id are left out, so a row lacking one cannot pick up another section's progress. If an id
    // occurs twice, the later section is used.
    QHash<QString, const ArticleSection*> known;
    for (const ArticleChapter& chapter : cached) {
        for (const ArticleSection& section : chapter.chapterData) {
            if (!section.id.isEmpty()) {
                known.insert(section.id, &section);
            }
        }
    }
    QList<ArticleChapter> chapters;
    QHash<QString, qsizetype> chapterAt;
    if (!rows.is_array()) {
        return chapters;
    }
    qint64 position = 0;
    for (const Json& row : rows) {
        ++position;
        ArticleSection section = ArticleSection::fromOnline(row, position);
        if (const ArticleSection* before = known.value(section.id)) {
            section.recordTime = before->recordTime;
            section.practice = before->practice;
            section.correctRate = before->correctRate;
            section.practicedNumber = before->practicedNumber;
            // Cached words replace the row's only when there are some; otherwise an index-only
            // cache entry would wipe words that came with the row.
            if (!before->wordsData.isEmpty()) {
                section.wordsData = before->wordsData;
            }
        }
        // Groups by the name fromOnline has already resolved for the locale, so rows without a
        // chapter name can gather under the default one. The hash stores list indexes rather than
        // pointers, because appending may relocate the chapters.
        auto found = chapterAt.constFind(section.chapterName);
        if (found == chapterAt.constEnd()) {
            // The size before the append is the index the new chapter is about to take.
            found = chapterAt.insert(section.chapterName, chapters.size());
            ArticleChapter chapter;
            chapter.chapterName = section.chapterName;
            chapters.append(std::move(chapter));
        }
        chapters[*found].chapterData.append(std::move(section));
    }
    // Totals and merged metadata need complete chapters, hence a second pass after all rows are
    // placed.
    for (ArticleChapter& chapter : chapters) {
        chapter.chapterWordsNumber = sumOf(chapter.chapterData, &ArticleSection::wordsNumber);
        chapter.chapterCharNumber = sumOf(chapter.chapterData, &ArticleSection::charNumber);
        CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::empty();
        for (const ArticleSection& section : chapter.chapterData) {
            metadata = metadata.merge(section.localizedMetadata);
        }
        chapter.localizedMetadata = std::move(metadata);
    }
    return chapters;
}

// Counts come from the sections actually present: two sections of 10 and 5 words give 2 articles
// and 15 sentences. The book's own abstract wins if it is not blank; otherwise the first non-blank
// section abstract is used.
ArticleCorpusSummary withChapterCounts(const ArticleCorpusSummary& book,
                                       const QList<ArticleChapter>& chapters) {
    ArticleCorpusSummary out = book;
    qint64 sections = 0;
    qint64 sentences = 0;
    qint64 characters = 0;
    QString firstAbstract;
    for (const ArticleChapter& chapter : chapters) {
        for (const ArticleSection& section : chapter.chapterData) {
            ++sections;
            sentences += section.wordsNumber;
            characters += section.charNumber;
            if (firstAbstract.isEmpty()) {
                firstAbstract = jsTrim(section.abstract);
            }
        }
    }
    // With no sections loaded, the catalogue's counts stand instead of being reset to zero.
    if (sections > 0) {
        out.articleNumber = sections;
        out.sentenceNumber = sentences;
        out.charNumber = characters;
    }
    out.abstract = jsTrim(book.abstract);
    if (out.abstract.isEmpty()) {
        out.abstract = firstAbstract;
    }
    return out;
}

}  // namespace article_catalog

using namespace article_catalog;

// Also reads stored sections, so keys written by toJson, such as id, name and practice, are
// accepted as second choices. The index is the caller's, not the row's.
ArticleSection ArticleSection::fromOnline(const Json& row, qint64 index) {
    const QString locale = recordDisplayLocale();
    ArticleSection section;
    section.localizedMetadata = CorpusLocalizedMetadata::fromJson(row);
    const CorpusLocalizedMetadata& metadata = section.localizedMetadata;
    section.id = readString(either(row, "corpus_id", "id"));
    section.index = index;
    section.name = metadata.testNameFor(locale, readString(either(row, "test_name", "name")));
    section.corpusName = stringAt(row, "corpus_name");
    section.corpusLabel = metadata.corpusLabelFor(locale, stringAt(row, "corpus_label"));
    section.chapterName = metadata.chapterNameFor(
        locale, stringAt(row, "chapter_name", UiI18n::tr(QStringLiteral("default.chapter"))));
    section.wordsNumber = readInt(jsonValueAt(row, "words_number"));
    section.charNumber = readInt(jsonValueAt(row, "char_number"));
    section.tag = metadata.tagsFor(locale, readTags(either(row, "tags", "tag"))).join(kTagJoiner);
    section.imageUrl = firstImageReference(row);
    section.topic = stringAt(row, "topic");
    section.abstract = metadata.abstractFor(locale, stringAt(row, "abstract"));
    section.type = stringAt(row, "type");
    section.recordTime = stringAt(row, "record_time", UiI18n::tr(QStringLiteral("practice.label")));
    section.practice = readBool(either(row, "practice", "practiced"));
    section.correctRate = readDouble(jsonValueAt(row, "correct_rate"));
    section.practicedNumber = readInt(jsonValueAt(row, "practiced_number"));
    section.wordsData = readWords(jsonValueAt(row, "words_data"));
    return section;
}

// Reuses fromOnline after adjusting a copy; a value that is not an object starts from an empty
// one.
ArticleSection ArticleSection::fromJson(const Json& stored) {
    Json copy = stored.is_object() ? stored : Json::object();
    // fromOnline prefers test_name, whereas stored sections carry their name under name. Copying
    // it over makes the stored name win when both keys are present.
    copy["test_name"] = either(stored, "name", "test_name");
    return fromOnline(copy, readInt(jsonValueAt(stored, "index")));
}

Json ArticleSection::toJson() const {
    Json words = Json::array();
    for (const WordData& word : wordsData) {
        words.push_back(word.toJson());
    }
    Json out = Json::object();
    out["id"] = utf8(id);
    out["index"] = index;
    out["file_path"] = utf8(name + QStringLiteral(".json"));
    out["record_time"] = utf8(recordTime);
    out["selected"] = false;
    out["name"] = utf8(name);
    out["corpus_name"] = utf8(corpusName);
    out["corpus_label"] = utf8(corpusLabel);
    out["chapter_name"] = utf8(chapterName);
    out["words_data"] = std::move(words);
    out["words_number"] = wordsNumber;
    out["char_number"] = charNumber;
    out["image"] = utf8(imageUrl);
    out["image_url"] = utf8(imageUrl);
    out["practice"] = practice;
    out["correct_rate"] = correctRate;
    out["tag"] = utf8(tag);
    out["topic"] = utf8(topic);
    out["type"] = utf8(type);
    out["abstract"] = utf8(abstract);
    out["practiced_index"] = practicedNumber;
    out["practiced_number"] = practicedNumber;
    appendMetadata(out, localizedMetadata);
    return out;
}

// Entries of chapter_data that are not objects are skipped. The totals are taken as stored, not
// summed again from the sections as buildArticleChapters does.
ArticleChapter ArticleChapter::fromJson(const Json& stored) {
    ArticleChapter chapter;
    const Json& sections = jsonValueAt(stored, "chapter_data");
    if (sections.is_array()) {
        for (const Json& section : sections) {
            if (section.is_object()) {
                chapter.chapterData.append(ArticleSection::fromJson(section));
            }
        }
    }
    CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(stored);
    for (const ArticleSection& section : chapter.chapterData) {
        metadata = metadata.merge(section.localizedMetadata);
    }
    chapter.localizedMetadata = std::move(metadata);
    // Has to follow the merge, since the name is looked up in the combined metadata of the chapter
    // and its sections.
    chapter.chapterName = chapter.localizedMetadata.chapterNameFor(
        recordDisplayLocale(), readString(either(stored, "chapter_name", "name")));
    chapter.chapterWordsNumber = readInt(jsonValueAt(stored, "chapter_words_number"));
    chapter.chapterCharNumber = readInt(jsonValueAt(stored, "chapter_char_number"));
    return chapter;
}

Json ArticleChapter::toJson() const {
    Json sections = Json::array();
    for (const ArticleSection& section : chapterData) {
        sections.push_back(section.toJson());
    }
    Json out = Json::object();
    out["chapter_name"] = utf8(chapterName);
    out["chapter_data"] = std::move(sections);
    out["chapter_correct_rate"] = 0;
    out["chapter_words_number"] = chapterWordsNumber;
    out["chapter_char_number"] = chapterCharNumber;
    appendMetadata(out, localizedMetadata);
    return out;
}

// Tags are stored only as the joined text, and the practiced flag is not written; buildSummaries
// derives that flag from the started names.
Json ArticleCorpusSummary::toStoredInfo() const {
    Json out = Json::object();
    out["corpus_name"] = utf8(corpusName);
    out["corpus_label"] = utf8(corpusLabel);
    out["language"] = utf8(language);
    out["image"] = utf8(imageUrl);
    out["image_url"] = utf8(imageUrl);
    out["words_number"] = sentenceNumber;
    out["char_number"] = charNumber;
    out["article_number"] = articleNumber;
    out["tag"] = utf8(tag);
    out["abstract"] = utf8(abstract);
    out["topic"] = utf8(topic);
    out["selected"] = false;
    out["disabled"] = false;
    out["type"] = utf8(type);
    appendMetadata(out, localizedMetadata);
    return out;
}

}  // namespace corvanta
