/*
 * Folds loosely shaped JSON rows into one PlanBook per id. Rows are filtered and grouped first,
 * then each group is reduced: counts are added up, tags and localized metadata are merged in row
 * order, and single-valued fields come from the first row that has one. The value readers accept
 * several key names and value types, so a malformed field falls back to a default and does not
 * drop the row. Colours are given out before the final sort, so they follow input order.
 */
#include "pages/learning_plan/learning_plan_catalog_adapter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

#include "locale_controller.h"
#include "models/corpus_localized_metadata.h"
#include "models/json_value_utils.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/dictation/learning_plan_language_code.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

using Keys = LearningPlanCatalogAdapter::Keys;

// In these lists the order is the precedence, so moving a key changes which field wins when a row
// carries several.
const Keys kIdKeys{"corpus_name", "name", "corpus_id", "id"};
const Keys kTypeKeys{"type", "corpus_type", "kind"};
const Keys kLabelKeys{"corpus_label", "corpus_label_zh_cn", "label_zh_cn", "label", "title",
                      "name"};
const Keys kAbstractKeys{"abstract", "description", "summary"};
const Keys kLanguageKeys{"language", "language_code", "lang",
                         "locale",   "language_name", "lang_name"};
const Keys kTagKeys{"tags", "tag"};
const Keys kWordKeys{"word_number", "words_number", "words", "word_count"};
const Keys kCharacterKeys{"char_number", "characters", "character_count"};

QString firstText(const Json& row, Keys keys) {
    return learningPlanFeatureText(corpusFirstValue(row, keys));
}

// Tests only that a key is present, so a null "test_name" still marks the row as a section.
bool isSectionRow(const Json& row) {
    return row.contains("test_name") || row.contains("chapter_name") || row.contains("corpus_id");
}

// Rows sharing an id, kept in input order because the first row with a value decides many fields.
struct Group {
    QString id;
    QList<Json> rows;
};

QString textOf(const std::optional<Json>& value) {
    return value ? learningPlanFeatureText(&*value) : QString();
}

}  // namespace

QList<PlanBook> LearningPlanCatalogAdapter::buildBooks(const Json& rows) {
    QList<Group> groups;
    if (rows.is_array()) {
        for (const Json& row : rows) {
            // Filtering comes before grouping, so an inactive row adds no words, tags or sections
            // to its book.
            if (!row.is_object() || !isActive(jsonFind(row, "status"))) {
                continue;
            }
            // A row without a type passes this test, as empty text is not an article kind; the
            // book may later default to "vocabulary".
            if (isArticleType(jsToLowerCase(jsTrim(firstText(row, kTypeKeys))))) {
                continue;
            }
            const QString id = jsTrim(firstText(row, kIdKeys));
            if (id.isEmpty()) {
                continue;
            }
            // The linear search keeps groups in order of first appearance, which the colours
            // depend on. Ids are trimmed but compared with case.
            const auto group = std::find_if(groups.begin(), groups.end(),
                                            [&](const Group& g) { return g.id == id; });
            if (group == groups.end()) {
                groups.append(Group{id, {row}});
            } else {
                group->rows.append(row);
            }
        }
    }
    // With no locale set in the controller, names are picked for English.
    const std::optional<AppLocale> appLocale = LocaleController::instance()->locale();
    const QString locale = appLocale ? corpusDisplayLocale() : QStringLiteral("en");
    QList<PlanBook> books;
    for (const Group& group : std::as_const(groups)) {
        PlanBook book;
        book.id = group.id;
        // Rows of one group may disagree on the type; the first one that states it decides.
        book.kind = jsToLowerCase(jsTrim(textOf(firstValueFromItems(group.rows, kTypeKeys))));
        if (book.kind.isEmpty()) {
            book.kind = QStringLiteral("vocabulary");
        }
        CorpusLocalizedMetadata metadata;
        QStringList tags;
        QSet<QString> seen;
        bool sectionRows = false;
        int largestSectionCount = 0;
        for (const Json& row : group.rows) {
            metadata = metadata.merge(CorpusLocalizedMetadata::fromJson(row));
            addTags(tags, seen, corpusFirstValue(row, kTagKeys));
            sectionRows = sectionRows || isSectionRow(row);
            largestSectionCount = std::max(largestSectionCount, sectionCountFromItem(row));
            // Counts add up over the group: rows with 20, 30 and 25 words make a book of 75.
            book.wordCount += intValue(corpusFirstValue(row, kWordKeys));
            book.charCount += intValue(corpusFirstValue(row, kCharacterKeys));
        }
        // The raw label from the rows is passed along as the fallback for the localized one, and
        // the id stands in when both come out empty.
        book.label = metadata.corpusLabelFor(
            locale, jsTrim(textOf(firstValueFromItems(group.rows, kLabelKeys))));
        if (book.label.isEmpty()) {
            book.label = book.id;
        }
        book.tags = metadata.tagsFor(locale, tags);
        // Taken from the tags already chosen for the locale, so the category, and with it the sort
        // order, can differ between languages.
        book.category = book.tags.isEmpty() ? QString() : book.tags.first();
        book.abstract = metadata.abstractFor(
            locale, jsTrim(textOf(firstValueFromItems(group.rows, kAbstractKeys))));
        book.language = normalizeLearningPlanLanguageCode(
            textOf(firstValueFromItems(group.rows, kLanguageKeys)));
        // If a row looks like a section, each row counts as one. Otherwise the rows are summaries
        // of the whole book, so their counts are not added: 12 and 15 give 15, not 27.
        book.sectionCount = sectionRows ? static_cast<int>(group.rows.size()) : largestSectionCount;
        // Must run before the append, while the size is still this book's own position.
        book.colorSeed = colorAt(books.size());
        books.append(book);
    }
    // QString's operator< compares UTF-16 code units, as the order asks.
    std::stable_sort(books.begin(), books.end(), [](const PlanBook& a, const PlanBook& b) {
        // Books without a category have an empty one and sort first. Equal category and title keep
        // their input order, since the sort is stable.
        if (a.category != b.category) {
            return a.category < b.category;
        }
        return a.title() < b.title();
    });
    return books;
}

// Recurses through nested lists with the same `seen`, so duplicates are caught across elements
// and, in buildBooks, across all rows of a book.
void LearningPlanCatalogAdapter::addTags(QStringList& tags, QSet<QString>& seen,
                                         const Json* value) {
    if (value && value->is_array()) {
        for (const Json& element : *value) {
            addTags(tags, seen, &element);
        }
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[、,，;；|\\n]+"));
    // Splits on Latin and CJK punctuation: "Exam, exam；Core" gives "Exam" and "Core", the first
    // spelling being kept. A null value yields one empty piece, which is skipped.
    for (const QString& piece : learningPlanFeatureText(value).split(separators)) {
        const QString tag = jsTrim(piece);
        const QString folded = jsToLowerCase(tag);
        if (tag.isEmpty() || seen.contains(folded)) {
            continue;
        }
        seen.insert(folded);
        tags.append(tag);
    }
}

// Compares tags without case and keeps the first spelling, with the first list ahead of the
// second. Unlike addTags it does not split a text at separators.
QStringList LearningPlanCatalogAdapter::mergeTags(const QStringList& first,
                                                  const QStringList& second) {
    QStringList merged;
    QSet<QString> seen;
    for (const QStringList* list : {&first, &second}) {
        for (const QString& raw : *list) {
            const QString tag = jsTrim(raw);
            if (!tag.isEmpty() && !seen.contains(jsToLowerCase(tag))) {
                seen.insert(jsToLowerCase(tag));
                merged.append(tag);
            }
        }
    }
    return merged;
}

// Row order outranks key order: a late key in the first row beats the leading key in the second.
// The value is copied, so the result does not depend on the rows staying alive.
std::optional<Json> LearningPlanCatalogAdapter::firstValueFromItems(const QList<Json>& rows,
                                                                    Keys keys) {
    for (const Json& row : rows) {
        if (const Json* value = row.is_object() ? corpusFirstValue(row, keys) : nullptr) {
            return *value;
        }
    }
    return std::nullopt;
}

// Active unless stated otherwise: a missing or null status passes, and so does an unknown word.
// Text is compared trimmed and in lower case, so " Offline " is inactive.
bool LearningPlanCatalogAdapter::isActive(const Json* status) {
    if (!status || status->is_null()) {
        return true;
    }
    if (status->is_boolean()) {
        return status->get<bool>();
    }
    if (status->is_number()) {
        return status->get<double>() != 0;
    }
    static const QSet<QString> inactive{"0",        "false",   "no",     "off",
                                        "disabled", "offline", "deleted"};
    return !inactive.contains(jsToLowerCase(jsTrim(learningPlanFeatureText(status))));
}

// Matches whole names only, and trims and folds case itself, so a raw type can be passed.
bool LearningPlanCatalogAdapter::isArticleType(const QString& type) {
    static const QSet<QString> kinds{
        "article",           "book",         "article_listening", "article-listening",
        "article listening", "classic_book", "classic-book",      "classic book"};
    return kinds.contains(jsToLowerCase(jsTrim(type)));
}

int LearningPlanCatalogAdapter::intValue(const Json* value, int fallback) {
    if (!value) {
        return fallback;
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        if (!std::isfinite(number)) {
            return fallback;
        }
        // Clamps while still a double, because casting an out-of-range double to int is undefined.
        // Halves round away from zero, so 2.5 becomes 3.
        return static_cast<int>(std::clamp<double>(
            std::round(number), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (value->is_string()) {
        const std::optional<qint64> parsed = parseIntegerText(jsTrim(jsonString(*value)));
        return parsed ? static_cast<int>(*parsed) : fallback;
    }
    return fallback;
}

// A list counts its elements, and an object is searched through its count keys recursively, so
// {"count": {"total": 8}} gives 8. A plain negative number comes back as it is, which is why
// callers here test for more than zero.
int LearningPlanCatalogAdapter::countValue(const Json* value) {
    if (!value) {
        return 0;
    }
    if (value->is_array()) {
        return static_cast<int>(value->size());
    }
    if (value->is_object()) {
        for (const char* key : {"count", "total", "length", "number"}) {
            const int count = countValue(jsonFind(*value, key));
            if (count > 0) {
                return count;
            }
        }
        return 0;
    }
    return intValue(value);
}

// Zero means unknown, so the search goes on: an empty "sections" list with "section_number" 12
// gives 12.
int LearningPlanCatalogAdapter::sectionCountFromItem(const Json& row) {
    for (const char* key : {"sections", "section_number", "sections_number", "corpus_number"}) {
        const int count = countValue(row.is_object() ? jsonFind(row, key) : nullptr);
        if (count > 0) {
            return count;
        }
    }
    return 0;
}

// Colours repeat after five books, so position 7 gets purple, the same as position 2. The position
// must not be negative.
ColorSeed LearningPlanCatalogAdapter::colorAt(qsizetype position) {
    static const ColorSeed palette[] = {ColorSeed::blue, ColorSeed::green, ColorSeed::purple,
                                        ColorSeed::orange, ColorSeed::cyan};
    return palette[position % 5];
}

}  // namespace corvanta
