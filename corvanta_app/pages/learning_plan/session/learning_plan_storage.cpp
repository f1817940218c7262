/*
 * Translates between the learning plan's in-memory state and the practice data JSON, in both
 * directions. On the way in, configured rows become books, stored plans and personal ids are read
 * back, and one book order is rebuilt from several stored lists. On the way out, a save first
 * clears the practice of removed books, then merges stored plans and ids with those in memory,
 * sorts, and writes the plan, id and configuration fields. Every list follows the shared
 * `bookOrder`, so it has to be current before anything is sorted or written. The two special
 * corpora are kept out of that order and handled on their own.
 */
#include "pages/learning_plan/session/learning_plan_state.h"

#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "pages/learning_plan/learning_plan_json.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "l10n/special_corpus_localization.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/learning_plan_language_code.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Rank of an id that has no place in `bookOrder`. It is larger than any real position, so such
// books sort behind the ordered ones, and because they all share it, a stable sort leaves their
// relative order alone.
constexpr int kMissingOrderIndex = 1073741824;

// These ids double as top-level keys of the practice data, where each corpus keeps its chapters.
const char* const kPersonalCorpus = "personal_corpus";
const char* const kReviewCorpus = "review_corpus";

Json textList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

// Blank elements stay in the result, so callers have to drop them. A missing or non-array value
// gives an empty list.
QStringList trimmedTexts(const Json* value) {
    QStringList texts;
    if (value && value->is_array()) {
        for (const Json& element : *value) {
            texts.append(jsTrim(learningPlanFeatureText(&element)));
        }
    }
    return texts;
}

QString entryId(const Json& entry) {
    return jsTrim(learningPlanFeatureText(learningPlanFirstPresent(&entry, {"corpus_name", "name", "id"})));
}

// Special corpora are skipped because their rows are built anew on each save and must not be
// counted among the old rows to carry over.
QSet<QString> corpusInfoIds(const Json* list) {
    QSet<QString> ids;
    if (list && list->is_array()) {
        for (const Json& entry : *list) {
            const QString id = entryId(entry);
            if (!id.isEmpty() && !learningPlanFeatureIsSpecialCorpusId(id)) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

int orderIndex(const LearningPlanState& state, const QString& id) {
    const qsizetype index = state.bookOrder.indexOf(id);
    return index < 0 ? kMissingOrderIndex : static_cast<int>(index);
}

// Only appends: an id that already has a position keeps it, so calling this repeatedly never
// reshuffles the books.
void ensureBookOrder(LearningPlanState& state, const QStringList& ids) {
    for (const QString& raw : ids) {
        const QString id = jsTrim(raw);
        if (!id.isEmpty() && !learningPlanFeatureIsSpecialCorpusId(id) &&
            !state.bookOrder.contains(id)) {
            state.bookOrder.append(id);
        }
    }
}

// `planned` drives two flags: each planned book is marked `disabled`, while `selected` also needs
// its id to match. With books A and B planned and A selected, both are disabled and only A is
// selected; an unplanned book has both flags false. The tags are written twice, as one joined text
// and as a list.
Json vueCorpusInfo(const PlanBook& book, bool planned, const QString& selectedId) {
    Json entry = Json::object();
    entry["corpus_name"] = book.id.toStdString();
    entry["corpus_label"] = book.title().toStdString();
    entry["language"] = book.language.toStdString();
    entry["words_number"] = book.wordCount;
    entry["char_number"] = book.charCount;
    entry["corpus_number"] = book.sectionCount;
    entry["tag"] = book.tags.join(QStringLiteral("、")).toStdString();
    entry["tags"] = textList(book.tags);
    entry["abstract"] = book.abstract.toStdString();
    entry["selected"] = planned && book.id == selectedId;
    entry["disabled"] = planned;
    entry["type"] = book.kind.toStdString();
    return entry;
}

// The counts are fixed at zero rather than taken from the stored chapters, and the label is the
// localized one at the time of saving.
Json specialCorpusInfo(const QString& id) {
    Json entry = Json::object();
    entry["corpus_name"] = id.toStdString();
    entry["corpus_label"] = localizedSpecialCorpusLabel(id).toStdString();
    entry["language"] = "brimwell";
    entry["words_number"] = 0;
    entry["char_number"] = 0;
    entry["corpus_number"] = "";
    entry["tag"] = "";
    entry["selected"] = false;
    entry["disabled"] = false;
    entry["type"] = "info";
    return entry;
}

int countOf(const Json* value) {
    if (!value) {
        return 0;
    }
    return learningPlanFeatureReadInt(*value);
}

bool anyNotBlank(const QStringList& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !jsIsBlank(t); });
}

// Adds the book a configured row describes, or folds the row into the book already in `books` with
// the same id. For an existing book the row mainly fills gaps: counts are taken only where the
// book has none, while a label, tags or abstract with content replace the book's own.
void appendConfiguredRow(QList<PlanBook>& books, const Json& data, const Json& row,
                         bool articleList) {
    const CorpusBookIndexMetadata summary = CorpusBookIndexMetadata::fromSummary(row);
    const QString id = jsTrim(learningPlanFeatureText(
        learningPlanFirstPresent(&row, {"corpus_name", "name", "corpus_id", "id"})));
    // A book's chapters sit at the top level of `data` under its id, so an id that is blank or
    // equal to a field name cannot be a book.
    if (id.isEmpty() || learningPlanFeatureIsReservedCorpusId(id)) {
        return;
    }
    QString kind =
        jsToLowerCase(jsTrim(learningPlanFeatureText(learningPlanFirstPresent(&row, {"type", "corpus_type", "kind"}))));
    // The list a row comes from outranks its stated type: in the article list only "book"
    // survives, so a row typed "vocabulary" there becomes "article". In the other list the stated
    // type stands and only a missing one gets a default.
    if (articleList) {
        kind = kind == QLatin1String("book") ? kind : QStringLiteral("article");
    } else if (kind.isEmpty()) {
        kind = QStringLiteral("vocabulary");
    }
    QStringList rowTags;
    if (anyNotBlank(summary.tags)) {
        rowTags = summary.tags;
    } else {
        QSet<QString> seen;
        LearningPlanCatalogAdapter::addTags(rowTags, seen, learningPlanFirstPresent(&row, {"tags", "tag"}));
    }
    int sections = countOf(
        learningPlanFirstPresent(&row, {"corpus_number", "sections", "section_number", "sections_number"}));
    // Counts the sections actually stored and takes the larger figure, so a row with an outdated
    // count is raised but never lowered. With chapters of 4 and 3 sections, a row saying 0 gives 7
    // and a row saying 10 stays at 10.
    if (const Json* chapters = learningPlanMember(&data, id.toStdString().c_str());
        chapters && chapters->is_array()) {
        int sum = 0;
        for (const Json& chapter : *chapters) {
            if (const Json* list = learningPlanMember(&chapter, "chapter_data"); list && list->is_array()) {
                sum += static_cast<int>(list->size());
            }
        }
        sections = std::max(sections, sum);
    }
    const int words =
        countOf(learningPlanFirstPresent(&row, {"word_number", "words_number", "words", "word_count"}));
    const auto existing =
        std::find_if(books.begin(), books.end(), [&](const PlanBook& b) { return b.id == id; });
    if (existing == books.end()) {
        PlanBook book;
        book.id = id;
        book.label = summary.corpusLabel.isEmpty() ? id : summary.corpusLabel;
        book.category = rowTags.isEmpty() ? QString() : rowTags.first();
        book.tags = rowTags;
        book.sectionCount = sections;
        book.wordCount = words;
        // The colour follows from the book's position at the moment it is added, so the order in
        // which rows are read affects it.
        book.colorSeed = LearningPlanCatalogAdapter::colorAt(books.size());
        book.kind = kind;
        book.language = normalizeLearningPlanLanguageCode(learningPlanFeatureText(learningPlanFirstPresent(
            &row, {"language", "language_code", "lang", "locale", "language_name", "lang_name"})));
        book.charCount =
            countOf(learningPlanFirstPresent(&row, {"char_number", "characters", "character_count"}));
        book.abstract = summary.abstract;
        books.append(book);
        return;
    }
    // Changes are made on a copy and stored back at the end, so the steps below compare against
    // and build on each other's results in order.
    PlanBook book = *existing;
    // A book listed among the articles but not yet of an article kind takes the kind from this
    // row. Its category is reset as well, since that is the first tag of the row.
    if (articleList && !learningPlanFeatureIsArticleLikeBook(book)) {
        book.kind = kind;
        book.category = rowTags.isEmpty() ? QString() : rowTags.first();
        book.tags = LearningPlanCatalogAdapter::mergeTags(book.tags, rowTags);
        book.label = book.title();
    }
    // Counts are filled only for a book that has no sections yet. The word count goes along with
    // them, and a row without one leaves the book's value in place.
    if (book.sectionCount == 0 && sections > 0) {
        book.sectionCount = sections;
        if (words >= 1) {
            book.wordCount = words;
        }
        book.tags = LearningPlanCatalogAdapter::mergeTags(book.tags, rowTags);
        book.label = book.title();
    }
    // The sizes differ only when merging brings in a tag the book lacks, so a row with nothing new
    // leaves tags and label untouched.
    if (!rowTags.isEmpty() && LearningPlanCatalogAdapter::mergeTags(book.tags, rowTags).size() != book.tags.size()) {
        book.tags = LearningPlanCatalogAdapter::mergeTags(book.tags, rowTags);
        book.label = book.title();
    }
    // A label equal to the corpus name is just the id repeated, so it does not displace the title
    // the book already has.
    const QString label =
        jsTrim(summary.corpusLabel).isEmpty() || summary.corpusLabel == summary.corpusName
            ? book.title()
            : summary.corpusLabel;
    const QStringList tags = anyNotBlank(summary.tags) ? summary.tags : book.tags;
    const QString abstract = summary.abstract.isEmpty() ? book.abstract : summary.abstract;
    // The category is tied to the first tag and has to move with the tags; an empty tag list
    // leaves the old category.
    if (label != book.title() || tags != book.tags || abstract != book.abstract) {
        book.label = label;
        book.tags = tags;
        book.abstract = abstract;
        if (!tags.isEmpty()) {
            book.category = tags.first();
        }
    }
    *existing = book;
}

// Words present in the section are counted directly. Only a review section may fall back on its
// stated number, and only if it has an id: with no words, an id and `words_number` 12 it counts
// 12, while the same section in the personal corpus counts 0 and is passed over.
int priorityTestWordCount(const Json& section, bool isReviewCorpus) {
    const int words = learningPlanFeatureNonEmptyWordCount(
        learningPlanFirstPresent(&section, {"words_data", "wordsData", "word_data", "words"}));
    if (words > 0) {
        return words;
    }
    if (isReviewCorpus && !jsTrim(learningPlanFeatureText(learningPlanMember(&section, "id"))).isEmpty()) {
        return countOf(learningPlanMember(&section, "words_number"));
    }
    return 0;
}

// Sums up one special corpus as a dictation entry that points at its first section with words.
// Gives nothing when the chapters cannot be read as a list or no section has words.
std::optional<PlanDictationEntry> priorityEntry(ColorSeed colour, const QString& id,
                                                const Json* raw) {
    // `chapters` may point into this value, so it has to live as long as the pointer is used.
    // `decodedList` in the loop plays the same part for each chapter.
    std::optional<Json> decodedChapters;
    const Json* chapters = learningPlanFeatureRawListRef(raw, decodedChapters);
    if (!chapters) {
        return std::nullopt;
    }
    std::optional<std::pair<int, int>> first;
    int sections = 0;
    int words = 0;
    for (int i = 0; i < static_cast<int>(chapters->size()); ++i) {
        const Json& chapter = (*chapters)[i];
        if (!chapter.is_object()) {
            continue;
        }
        std::optional<Json> decodedList;
        const Json* list = learningPlanFeatureRawListRef(
            learningPlanFirstPresent(&chapter, {"chapter_data", "chapterData", "chapters"}),
            decodedList);
        if (!list) {
            continue;
        }
        for (int k = 0; k < static_cast<int>(list->size()); ++k) {
            if (!(*list)[k].is_object()) {
                continue;
            }
            const int count = priorityTestWordCount((*list)[k], id == QLatin1String(kReviewCorpus));
            if (count > 0) {
                // Remembers the raw indices, counting skipped chapters and sections too, so they
                // still address the stored lists. If chapter 0 is empty and chapter 1 has sections
                // of 0, 5 and 8 words, the entry starts at chapter 1, section 1, with 2 sections
                // and 13 words.
                if (!first) {
                    first = {i, k};
                }
                words += count;
                ++sections;
            }
        }
    }
    // Passing this check also guarantees that `first` is set, which the dereferences below depend
    // on.
    if (sections <= 0 || words <= 0) {
        return std::nullopt;
    }
    PlanDictationEntry entry;
    entry.book.id = id;
    entry.book.label = localizedSpecialCorpusLabel(id);
    entry.book.category = QStringLiteral("english");
    entry.book.sectionCount = sections;
    entry.book.wordCount = words;
    entry.book.colorSeed = colour;
    entry.book.language = QStringLiteral("english");
    entry.chapterIndex = first->first;
    entry.sectionIndex = first->second;
    return entry;
}

}  // namespace

// Compares exactly, without trimming, so text read from storage has to be trimmed before it is
// tested here.
bool learningPlanFeatureIsSpecialCorpusId(const QString& id) {
    return id == QLatin1String(kPersonalCorpus) || id == QLatin1String(kReviewCorpus);
}

// Trims before the lookup and treats a blank id as reserved, so a single call rules out both
// cases. A new top-level field of the practice data has to be added to this set, or a book with
// that id could overwrite it.
bool learningPlanFeatureIsReservedCorpusId(const QString& id) {
    static const QSet<QString> reserved{
        "version",          "timestamp",         "selected_corpus_name",
        "config",           "corpus_info",       "article_corpus_info",
        "online_corpus_info", "cloud_file_name", "learning_plans",
        "personal_book_ids", "learning_plan_progress", "dictation_duration",
        "backup_info",      "learning_statistics", "review_data",
        "review_corpus",    "personal_corpus"};
    return jsIsBlank(id) || reserved.contains(jsTrim(id));
}

bool learningPlanFeatureIsArticleLikeBook(const PlanBook& book) {
    return LearningPlanCatalogAdapter::isArticleType(book.kind);
}

// Elements that `SavedPlan::fromJson` turns down are skipped without failing the rest. Two plans
// for the same book are both returned; `learningPlanFeatureMergePlans` is what reduces them to
// one.
QList<SavedPlan> learningPlanFeaturePlansFromCorpusData(const Json& data) {
    QList<SavedPlan> plans;
    const Json* stored = learningPlanMember(&data, "learning_plans");
    const Json* list = learningPlanMember(stored, "plans");
    if (!list || !list->is_array()) {
        return plans;
    }
    for (const Json& element : *list) {
        if (std::optional<SavedPlan> plan = SavedPlan::fromJson(element)) {
            plans.append(*plan);
        }
    }
    return plans;
}

// Duplicates are kept; callers collapse them through sets or `contains` checks.
QStringList learningPlanFeatureReadPersonalBookIdList(const Json& data) {
    QStringList ids;
    for (const QString& id : trimmedTexts(learningPlanMember(&data, "personal_book_ids"))) {
        if (!id.isEmpty()) {
            ids.append(id);
        }
    }
    return ids;
}

// Rebuilds the order from scratch. The sources are joined by priority and the first occurrence of
// an id fixes its place. With a stored order of C, A, rows for A, B, and all three known, the
// result is C, A, B.
void learningPlanFeatureRestoreBookOrder(LearningPlanState& state, const Json& data) {
    const QList<SavedPlan> storedPlans = learningPlanFeaturePlansFromCorpusData(data);
    const QStringList personalIds = learningPlanFeatureReadPersonalBookIdList(data);
    // Ids that belong to no loaded book, stored plan or personal id are filtered out later, so
    // leftovers in the stored order or the rows disappear.
    QSet<QString> known;
    QStringList bookIds;
    for (const PlanBook& book : state.books) {
        known.insert(book.id);
        bookIds.append(book.id);
    }
    QStringList planIds;
    for (const SavedPlan& plan : storedPlans) {
        known.insert(plan.bookId());
        planIds.append(plan.bookId());
    }
    for (const QString& id : personalIds) {
        known.insert(id);
    }
    QStringList candidates;
    if (const Json* stored = learningPlanMember(&data, "learning_plans"); stored && stored->is_object()) {
        candidates += trimmedTexts(learningPlanMember(stored, "book_order"));
    }
    // The rows stand in where the stored order is missing or incomplete: their sequence decides
    // for books that `book_order` does not name.
    for (const char* field : {"corpus_info", "article_corpus_info"}) {
        if (const Json* list = learningPlanMember(&data, field); list && list->is_array()) {
            for (const Json& entry : *list) {
                candidates.append(
                    jsTrim(learningPlanFeatureText(learningPlanFirstPresent(&entry, {"corpus_name", "name"}))));
            }
        }
    }
    candidates += planIds;
    candidates += personalIds;
    candidates += bookIds;
    QStringList order;
    for (const QString& raw : candidates) {
        const QString id = jsTrim(raw);
        if (!id.isEmpty() && !learningPlanFeatureIsSpecialCorpusId(id) && known.contains(id) &&
            !order.contains(id)) {
            order.append(id);
        }
    }
    state.bookOrder = order;
}

// Personal books are the stored personal ids plus every loaded book without a stored plan, special
// corpora aside. Plans are read from `data` here, not from `state.plans`.
void learningPlanFeatureRestorePersonalBooks(LearningPlanState& state, const Json& data) {
    learningPlanFeatureRestoreBookOrder(state, data);
    QSet<QString> planned;
    for (const SavedPlan& plan : learningPlanFeaturePlansFromCorpusData(data)) {
        planned.insert(plan.bookId());
    }
    QSet<QString> personal;
    for (const QString& id : learningPlanFeatureReadPersonalBookIdList(data)) {
        personal.insert(id);
    }
    for (const PlanBook& book : state.books) {
        if (!learningPlanFeatureIsSpecialCorpusId(book.id) && !planned.contains(book.id)) {
            personal.insert(book.id);
        }
    }
    // Loaded books that the order leaves out are walked last, so none is missed.
    QStringList walk = state.bookOrder;
    for (const PlanBook& book : state.books) {
        if (!walk.contains(book.id)) {
            walk.append(book.id);
        }
    }
    // A personal id without a loaded book yields no entry here, and deleted books stay out even if
    // still loaded or listed.
    state.personalBooks.clear();
    for (const QString& id : walk) {
        if (!personal.contains(id) || planned.contains(id) || state.deletedCorpusIds.contains(id)) {
            continue;
        }
        for (const PlanBook& book : state.books) {
            if (book.id == id) {
                state.personalBooks.append(book);
                break;
            }
        }
    }
    // This goes by `state.plans`, which may hold books that the stored plans just read do not, and
    // gives those a position too.
    learningPlanFeatureEnsureCurrentBookOrder(state);
}

// Planned books are appended before personal ones, which decides their sequence when both are new
// to the order.
void learningPlanFeatureEnsureCurrentBookOrder(LearningPlanState& state) {
    QStringList ids;
    for (const SavedPlan& plan : state.plans) {
        ids.append(plan.bookId());
    }
    for (const PlanBook& book : state.personalBooks) {
        ids.append(book.id);
    }
    ensureBookOrder(state, ids);
}

// The order is completed first; otherwise new books would all share the missing rank and end up
// behind the others only by their current sequence.
void learningPlanFeatureSortListsByBookOrder(LearningPlanState& state) {
    learningPlanFeatureEnsureCurrentBookOrder(state);
    std::stable_sort(state.plans.begin(), state.plans.end(),
                     [&](const SavedPlan& a, const SavedPlan& b) {
                         return orderIndex(state, a.bookId()) < orderIndex(state, b.bookId());
                     });
    std::stable_sort(state.personalBooks.begin(), state.personalBooks.end(),
                     [&](const PlanBook& a, const PlanBook& b) {
                         return orderIndex(state, a.id) < orderIndex(state, b.id);
                     });
}

// Lists each id once, loaded books first and then the special corpora that have something to
// practise.
QStringList learningPlanFeatureTrackedCorpusIds(const LearningPlanState& state) {
    QStringList ids;
    auto add = [&ids](const QString& id) {
        if (!jsIsBlank(id) && !ids.contains(id)) {
            ids.append(id);
        }
    };
    for (const PlanBook& book : state.books) {
        add(book.id);
    }
    for (const PlanDictationEntry& entry : state.priorityDictationEntries) {
        add(entry.book.id);
    }
    return ids;
}

// The sequence matters: removal comes before the merge, the merge settles which books are planned
// before personal ids are collected, and sorting has to precede writing because the written lists
// take their order from `state`. Both `state` and `data` are changed.
QSet<QString> learningPlanFeatureApplySave(LearningPlanState& state, Json& data,
                                           const QStringList& removedCorpusIds) {
    // The writers below set and erase members by key, which needs an object.
    if (!data.is_object()) {
        data = Json::object();
    }
    QSet<QString> sectionIds;
    QSet<QString> excluded;
    for (const QString& raw : removedCorpusIds) {
        sectionIds.unite(LearningPlanPracticeData::removeCorpusPracticeData(data, raw));
        const QString id = jsTrim(raw);
        if (!id.isEmpty()) {
            excluded.insert(id);
        }
    }
    // Covers both the books removed by this save and those already marked deleted, so neither can
    // come back from the stored plans or ids.
    auto kept = [&](const QString& id) {
        return !excluded.contains(id) && !state.deletedCorpusIds.contains(id);
    };
    state.plans = learningPlanFeatureMergePlans(state, data, kept);
    const QStringList personalIds = learningPlanFeatureCollectPersonalBookIds(state, data, kept);
    learningPlanFeatureSortListsByBookOrder(state);
    learningPlanFeatureWriteLearningPlans(state, data);
    QStringList bookIds;
    for (const SavedPlan& plan : state.plans) {
        bookIds.append(plan.bookId());
    }
    for (const PlanBook& book : state.personalBooks) {
        bookIds.append(book.id);
    }
    for (const QString& id : bookIds) {
        // A reserved key is a field of another subsystem, never a book's chapter list.
        if (learningPlanFeatureIsReservedCorpusId(id)) {
            continue;
        }
        const std::string key = id.toStdString();
        const Json* stored = learningPlanMember(&data, key.c_str());
        const bool holdsChapters = stored && stored->is_array() && !stored->empty();
        // Chapters from the online corpus fill in only where `data` has no non-empty list, so
        // stored chapters are never overwritten by a save.
        if (!holdsChapters && state.onlineCorpusData.contains(key)) {
            data[key] = state.onlineCorpusData[key];
        }
    }
    learningPlanFeatureWritePersonalBookIds(data, personalIds);
    learningPlanFeatureWriteVueCorpusConfiguration(state, data, excluded);
    return sectionIds;
}

// A stored plan that `state` does not have is kept, so dropping a plan from `state.plans` is not
// enough to delete it; `kept` has to refuse its book. With stored plans A, B, C and ours B and D,
// the result is A, our B, C, D.
QList<SavedPlan> learningPlanFeatureMergePlans(const LearningPlanState& state, const Json& data,
                                               const std::function<bool(const QString&)>& kept) {
    // Stored plans keep their place; one of ours replaces the stored plan of its book.
    QList<SavedPlan> merged;
    // Maps a book id to its index in `merged`. The indices stay valid because entries are only
    // appended or replaced in place.
    QHash<QString, int> position;
    auto put = [&](const SavedPlan& plan) {
        if (!kept(plan.bookId())) {
            return;
        }
        if (const auto it = position.constFind(plan.bookId()); it != position.constEnd()) {
            merged[*it] = plan;
        } else {
            position.insert(plan.bookId(), static_cast<int>(merged.size()));
            merged.append(plan);
        }
    };
    for (const SavedPlan& plan : learningPlanFeaturePlansFromCorpusData(data)) {
        put(plan);
    }
    for (const SavedPlan& plan : state.plans) {
        put(plan);
    }
    return merged;
}

// Relies on `state.plans` being merged already, since a book with a plan must not appear as
// personal too.
QStringList learningPlanFeatureCollectPersonalBookIds(
    LearningPlanState& state, const Json& data, const std::function<bool(const QString&)>& kept) {
    QSet<QString> planned;
    for (const SavedPlan& plan : state.plans) {
        planned.insert(plan.bookId());
    }
    QStringList personalIds;
    QStringList candidates = learningPlanFeatureReadPersonalBookIdList(data);
    for (const PlanBook& book : state.personalBooks) {
        candidates.append(book.id);
    }
    for (const QString& raw : candidates) {
        const QString id = jsTrim(raw);
        if (!id.isEmpty() && !learningPlanFeatureIsSpecialCorpusId(id) && !planned.contains(id) &&
            kept(id) && !personalIds.contains(id)) {
            personalIds.append(id);
        }
    }
    // An id whose book cannot be found stays in the returned list and is merely not added to
    // `personalBooks`, so saving does not lose it.
    for (const QString& id : personalIds) {
        const bool present = std::any_of(state.personalBooks.begin(), state.personalBooks.end(),
                                         [&](const PlanBook& b) { return b.id == id; });
        if (!present) {
            if (std::optional<PlanBook> book = learningPlanFeatureBookById(state, id)) {
                state.personalBooks.append(*book);
                ensureBookOrder(state, {id});
            }
        }
    }
    return personalIds;
}

// Replaces the whole `learning_plans` value, so a field not written here does not survive a save.
void learningPlanFeatureWriteLearningPlans(const LearningPlanState& state, Json& data) {
    Json plansJson = Json::array();
    for (const SavedPlan& plan : state.plans) {
        plansJson.push_back(plan.toJson());
    }
    Json learningPlans = Json::object();
    learningPlans["version"] = 1;
    learningPlans["book_order"] = textList(learningPlanFeatureOrderedBookIds(state));
    learningPlans["plans"] = std::move(plansJson);
    data["learning_plans"] = std::move(learningPlans);
}

// With no ids the field is removed instead of being stored empty; the reader gives an empty list
// for a missing field.
void learningPlanFeatureWritePersonalBookIds(Json& data, const QStringList& personalIds) {
    if (personalIds.isEmpty()) {
        data.erase("personal_book_ids");
    } else {
        data["personal_book_ids"] = textList(personalIds);
    }
}

// Rebuilds both configuration lists from `state` while carrying over old rows for books it does
// not manage.
void learningPlanFeatureWriteVueCorpusConfiguration(const LearningPlanState& state, Json& data,
                                                    const QSet<QString>& excludedCorpusIds) {
    const QSet<QString> excluded = excludedCorpusIds + state.deletedCorpusIds;
    QSet<QString> local;
    for (const PlanBook& book : state.books) {
        local.insert(book.id);
    }
    QSet<QString> planned;
    for (const SavedPlan& plan : state.plans) {
        planned.insert(plan.bookId());
    }
    QSet<QString> managed;
    for (const PlanBook& book : state.personalBooks) {
        managed.insert(book.id);
    }
    // A planned book that is not loaded is left unmanaged: there is nothing to build a new row
    // from, so its old row has to be preserved.
    for (const QString& id : planned) {
        if (learningPlanFeatureIsSpecialCorpusId(id) || local.contains(id)) {
            managed.insert(id);
        }
    }
    // These point into `data`, so the old rows have to be read and copied before the two fields
    // are assigned at the end.
    const Json* oldVocabulary = learningPlanMember(&data, "corpus_info");
    const Json* oldArticles = learningPlanMember(&data, "article_corpus_info");
    const QSet<QString> unmanaged =
        (corpusInfoIds(oldVocabulary) + corpusInfoIds(oldArticles)) - managed;
    const QStringList ordered = learningPlanFeatureOrderedBookIds(state);
    // The current book is selected if it has a plan, otherwise the first planned book in order.
    // Without planned books this stays empty and the stored selection is erased below.
    QString selected;
    if (planned.contains(state.currentBook.id)) {
        selected = state.currentBook.id;
    } else {
        for (const QString& id : ordered) {
            if (planned.contains(id)) {
                selected = id;
                break;
            }
        }
    }
    Json plannedVocabulary = Json::array();
    Json plannedArticles = Json::array();
    Json personalVocabulary = Json::array();
    Json personalArticles = Json::array();
    for (const QString& id : ordered) {
        if (learningPlanFeatureIsSpecialCorpusId(id)) {
            continue;
        }
        const auto known = std::find_if(state.books.begin(), state.books.end(),
                                        [&](const PlanBook& b) { return b.id == id; });
        if (planned.contains(id)) {
            if (known != state.books.end()) {
                (learningPlanFeatureIsArticleLikeBook(*known) ? plannedArticles : plannedVocabulary)
                    .push_back(vueCorpusInfo(*known, true, selected));
            }
            continue;
        }
        const auto own = std::find_if(state.personalBooks.begin(), state.personalBooks.end(),
                                      [&](const PlanBook& b) { return b.id == id; });
        // The loaded book takes precedence; the copy in `personalBooks` serves only when the book
        // is not loaded.
        const PlanBook* book = known != state.books.end() ? &*known
                               : own != state.personalBooks.end() ? &*own
                                                                  : nullptr;
        if (book) {
            (learningPlanFeatureIsArticleLikeBook(*book) ? personalArticles : personalVocabulary)
                .push_back(vueCorpusInfo(*book, false, selected));
        }
    }
    // Copies old rows whole, including fields that are not known here. Left out are special,
    // excluded and nameless rows, and those of books both managed and loaded, whose rows are built
    // anew above.
    auto preserve = [&](const Json* list) {
        Json kept = Json::array();
        if (!list || !list->is_array()) {
            return kept;
        }
        for (const Json& entry : *list) {
            if (!entry.is_object()) {
                continue;
            }
            const QString id = entryId(entry);
            if (id.isEmpty() || learningPlanFeatureIsSpecialCorpusId(id) || excluded.contains(id) ||
                !(unmanaged.contains(id) || !local.contains(id))) {
                continue;
            }
            kept.push_back(entry);
        }
        return kept;
    };
    // The sequence is fixed: review corpus, planned books, personal books, preserved rows,
    // personal corpus. The article list below has the same middle part but no special rows.
    Json vocabulary = Json::array();
    vocabulary.push_back(specialCorpusInfo(QString::fromLatin1(kReviewCorpus)));
    for (Json* part : {&plannedVocabulary, &personalVocabulary}) {
        for (Json& entry : *part) {
            vocabulary.push_back(std::move(entry));
        }
    }
    for (Json& entry : preserve(oldVocabulary)) {
        vocabulary.push_back(std::move(entry));
    }
    vocabulary.push_back(specialCorpusInfo(QString::fromLatin1(kPersonalCorpus)));
    Json articles = Json::array();
    for (Json* part : {&plannedArticles, &personalArticles}) {
        for (Json& entry : *part) {
            articles.push_back(std::move(entry));
        }
    }
    for (Json& entry : preserve(oldArticles)) {
        articles.push_back(std::move(entry));
    }
    data["corpus_info"] = std::move(vocabulary);
    data["article_corpus_info"] = std::move(articles);
    if (selected.isEmpty()) {
        data.erase("selected_corpus_name");
    } else {
        data["selected_corpus_name"] = selected.toStdString();
    }
}

// The vocabulary list is read first, so a book named in both lists is created from its vocabulary
// row and then adjusted by its article row.
void learningPlanFeatureAppendCorpusBooksFromData(QList<PlanBook>& books, const Json& data) {
    for (const char* field : {"corpus_info", "article_corpus_info"}) {
        const Json* rows = learningPlanMember(&data, field);
        if (!rows || !rows->is_array()) {
            continue;
        }
        // Compares the characters; `==` on the plain pointers would compare addresses.
        const bool articleList = std::string_view(field) == "article_corpus_info";
        for (const Json& row : *rows) {
            if (row.is_object()) {
                appendConfiguredRow(books, data, row, articleList);
            }
        }
    }
}

// The personal corpus comes before the review corpus, and one without countable words is left out,
// so the result may be empty.
QList<PlanDictationEntry> learningPlanFeaturePriorityDictationEntries(const Json& data) {
    QList<PlanDictationEntry> entries;
    if (auto personal = priorityEntry(ColorSeed::purple, QString::fromLatin1(kPersonalCorpus),
                                      learningPlanMember(&data, kPersonalCorpus))) {
        entries.append(*personal);
    }
    if (auto review = priorityEntry(ColorSeed::green, QString::fromLatin1(kReviewCorpus),
                                    learningPlanMember(&data, kReviewCorpus))) {
        entries.append(*review);
    }
    return entries;
}

// Counts objects with text under `word` or `text`, once even if both are filled. A list of {word:
// "a"}, {text: "b"}, {word: " "} and the bare string "c" gives 2.
int learningPlanFeatureNonEmptyWordCount(const Json* words) {
    std::optional<Json> decoded;
    const Json* list = learningPlanFeatureRawListRef(words, decoded);
    if (!list) {
        return 0;
    }
    int count = 0;
    for (const Json& word : *list) {
        if (!word.is_object()) {
            continue;
        }
        if (!jsTrim(learningPlanFeatureText(learningPlanMember(&word, "word"))).isEmpty() ||
            !jsTrim(learningPlanFeatureText(learningPlanMember(&word, "text"))).isEmpty()) {
            ++count;
        }
    }
    return count;
}

}  // namespace corvanta
