/*
 * Turns the state of a plan controller into what the hub shows: book entries, category cards with
 * progress, and tag filters. entries() comes first, and its result is the input for categories(),
 * tagFilters() and filterEntries(), the last of which applies search text, category and tags
 * together. The object holds the user's choices and emits changed() when they change, while the
 * lists are worked out afresh on each call. Position 0 is special in both lists, as the today card
 * and as the filter for all tags, so those elements have to stay first.
 */
#include "pages/learning_plan/hub/plan_hub_controller.h"

#include <algorithm>
#include <cmath>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "pages/learning_plan/page/learning_plan_section_actions.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/practice_data/learning_plan_practice_data.h"
#include "services/utils/detached_task.h"

namespace corvanta {

// The kind of an entry is told by which optional is filled: savedPlan for a plan, dictationEntry
// for a special book, neither for a personal one. entryItemKey() and resolveEntryAction() branch
// on this, testing savedPlan first.
PlanHubEntry PlanHubEntry::plan(PlanBook book, SavedPlan plan) {
    return PlanHubEntry{std::move(book), std::move(plan), std::nullopt};
}

PlanHubEntry PlanHubEntry::special(PlanBook book, PlanDictationEntry entry) {
    return PlanHubEntry{std::move(book), std::nullopt, std::move(entry)};
}

PlanHubEntry PlanHubEntry::personal(PlanBook book) {
    return PlanHubEntry{std::move(book), std::nullopt, std::nullopt};
}

double PlanHubProgress::ratio() const {
    // Avoids a division by zero. The clamp below keeps 12 of 10 at 1.0.
    if (total < 1) {
        return 0;
    }
    return std::clamp(double(completed) / double(total), 0.0, 1.0);
}

// Rounds to the nearest whole number, so 1 of 3 gives "33%", and 399 of 400 already gives "100%".
QString PlanHubProgress::percentLabel() const {
    return QString::number(qint64(std::round(ratio() * 100))) + QLatin1Char('%');
}

QString PlanHubProgress::fractionLabel() const {
    return QString::number(completed) + QLatin1Char('/') + QString::number(total);
}

const PlanHubProgress& PlanHubProgress::zero() {
    static const PlanHubProgress value;
    return value;
}

// Matches the exact spelling, case included, and gives nullopt for anything else.
std::optional<PlanHubTodaySectionAction> planHubTodaySectionActionFromValue(const QString& value) {
    if (value == QLatin1String("dictation")) {
        return PlanHubTodaySectionAction::dictation;
    }
    if (value == QLatin1String("play_words")) {
        return PlanHubTodaySectionAction::playWords;
    }
    if (value == QLatin1String("edit_section")) {
        return PlanHubTodaySectionAction::editSection;
    }
    return std::nullopt;
}

QColor planHubPaletteColor(int index) {
    static const QRgb palette[] = {0xFF6B8DFF, 0xFFFFAC6B, 0xFF4CD39F, 0xFFB485FF, 0xFF55B9D8};
    // The remainder of a negative number is negative in C++, hence the added 5: index -1 gives 4,
    // the last colour, and 7 gives 2. The 5 has to match the palette's length.
    return QColor::fromRgba(palette[((index % 5) + 5) % 5]);
}

// Everyday books get the translated daily label whatever their own tags are. Other books show
// their first raw tag, or an empty string if they have none.
QString learningPlanSetupFeatureBookTag(const PlanBook& book) {
    if (learningPlanFeatureIsEverydayPlanBook(book)) {
        return UiI18n::tr(QStringLiteral("common.daily"));
    }
    const QStringList tags = planBookRawTags(book);
    return tags.isEmpty() ? QString() : tags.first();
}

QStringList learningPlanSetupFeatureEntryTagLabels(const PlanHubEntry& entry) {
    return planBookRawTags(entry.book);
}

namespace {

// Compares ids exactly, without trimming. The pointer leads into state.plans, so it must not be
// kept beyond a change to that list.
const SavedPlan* planFor(const LearningPlanState& state, const QString& id) {
    for (const SavedPlan& plan : state.plans) {
        if (plan.bookId() == id) {
            return &plan;
        }
    }
    return nullptr;
}

// The sum of the "chapter_data" lengths of a stored chapter list; 0 for anything else.
int rawSectionCount(const Json* value) {
    // Null is accepted because member() returns it for an absent key, which lets the two calls be
    // nested.
    if (value == nullptr || !value->is_array()) {
        return 0;
    }
    // Chapters of 3 and 4 items add up to 7. A chapter that is not an object or has no
    // "chapter_data" list adds nothing.
    int count = 0;
    for (const Json& chapter : *value) {
        if (!chapter.is_object()) {
            continue;
        }
        const auto it = chapter.find("chapter_data");
        if (it != chapter.end() && it->is_array()) {
            count += int(it->size());
        }
    }
    return count;
}

// The pointer leads into the map, so it holds only while the map lives and is not changed.
const Json* member(const Json& map, const QString& key) {
    if (!map.is_object()) {
        return nullptr;
    }
    const auto it = map.find(key.toStdString());
    return it == map.end() ? nullptr : &*it;
}

}  // namespace

PlanHubController::PlanHubController(QObject* parent) : QObject(parent) {}

// Priority dictation books come first, then the remaining ids in the plan's own order. A priority
// book that also has a saved plan is listed as a plan, not as a special entry.
QList<PlanHubEntry> PlanHubController::entries(const LearningPlanController& plan) const {
    const LearningPlanState& state = plan.state();
    QList<PlanHubEntry> result;
    QSet<QString> seen;
    for (const PlanDictationEntry& priority : state.priorityDictationEntries) {
        const QString id = priority.book.id;
        if (id.trimmed().isEmpty()) {
            continue;
        }
        // Recorded so that the loop over the ordered ids does not list the book a second time.
        seen.insert(id);
        if (const SavedPlan* saved = planFor(state, id)) {
            result << PlanHubEntry::plan(priority.book.withDisplayTitle(), *saved);
        } else {
            result << PlanHubEntry::special(priority.book, priority);
        }
    }
    for (const QString& id : plan.learningPlanFeatureOrderedBookIds()) {
        if (seen.contains(id)) {
            continue;
        }
        if (const SavedPlan* saved = planFor(state, id)) {
            const std::optional<PlanBook> book = plan.learningPlanFeatureBookById(id);
            // A saved plan whose book cannot be found is left out, and the continue keeps it from
            // being listed as a personal book instead.
            if (book && !book->id.trimmed().isEmpty()) {
                result << PlanHubEntry::plan(book->withDisplayTitle(), *saved);
            }
            continue;
        }
        // An id with neither a saved plan nor a personal book ends up without an entry.
        for (const PlanBook& book : state.personalBooks) {
            if (book.id == id) {
                if (!book.id.trimmed().isEmpty()) {
                    result << PlanHubEntry::personal(book.withDisplayTitle());
                }
                break;
            }
        }
    }
    return result;
}

// The today card is followed by one of two sets: a card for each of today's sections, or, if there
// are no saved plans or no sections today, a card for each group of planned books.
QList<PlanHubCategory> PlanHubController::categories(const LearningPlanController& plan,
                                                     const QList<PlanHubEntry>& entries) const {
    const LearningPlanTodaySummary today = plan.buildTodayPracticeSummary();
    QList<PlanHubCategory> result;
    // Has to stay first, since categoryProgressLabel() shows a fraction for index 0 and
    // percentages for the rest. Its progress counts sections, while the section cards below count
    // words.
    result << PlanHubCategory{QStringLiteral("today"),
                              UiI18n::tr(QStringLiteral("common.new.plan.today")),
                              PlanHubProgress{today.completedSections(), int(today.sections.size())},
                              QColor::fromRgba(kPlanHubTodayColor), std::nullopt};
    if (!plan.state().plans.isEmpty() && !today.sections.isEmpty()) {
        int i = 0;
        for (const LearningPlanTodaySection& section : today.sections) {
            result << PlanHubCategory{
                QStringLiteral("today-section-") + section.key(), section.sectionName,
                PlanHubProgress{section.practicedCount, section.wordCount},
                planHubPaletteColor(i++), section};
        }
        return result;
    }
    // keys remembers the order in which groups first appear, which a QHash does not keep. The
    // groups hold pointers into entries, so that list must not change before the loop below is
    // done.
    QStringList keys;
    QHash<QString, QList<const PlanHubEntry*>> groups;
    for (const PlanHubEntry& entry : entries) {
        if (!entry.savedPlan) {
            continue;
        }
        const QString key = categoryKey(entry.book);
        if (!groups.contains(key)) {
            keys << key;
        }
        groups[key] << &entry;
    }
    for (int i = 0; i < keys.size(); ++i) {
        const QList<const PlanHubEntry*>& group = groups[keys[i]];
        const PlanBook& first = group.first()->book;
        // Counts are summed before a percentage is taken, so larger books weigh more: 2 of 10 and
        // 3 of 5 make 5 of 15, shown as 33%.
        PlanHubProgress sum;
        for (const PlanHubEntry* entry : group) {
            const PlanHubProgress one = progress(*entry, plan);
            sum.completed += one.completed;
            sum.total += one.total;
        }
        // A group takes its label from its first book, so the order of the entries decides it when
        // the tags differ within the group.
        const QString label = categoryKey(first) == QLatin1String("everyday")
                                  ? UiI18n::tr(QStringLiteral("common.daily"))
                                  : learningPlanSetupFeatureBookTag(first);
        result << PlanHubCategory{keys[i], label, sum, planHubPaletteColor(i), std::nullopt};
    }
    return result;
}

// Everyday is tested first, so such books share one group whatever their cover category is.
QString PlanHubController::categoryKey(const PlanBook& book) {
    return learningPlanFeatureIsEverydayPlanBook(book) ? QStringLiteral("everyday")
                                                       : learningPlanFeatureBookCoverCategory(book);
}

QString PlanHubController::categoryProgressLabel(const PlanHubCategory& category, int index) {
    return index == 0 ? category.progress.fractionLabel() : category.progress.percentLabel();
}

// Takes the largest count among the book, the saved plan's section order, the available books, the
// index rows and both stored corpora. A source that lacks the book or knows fewer sections
// therefore cannot lower the total: counts of 0, 12 and 10 give 12.
int PlanHubController::sectionCount(const PlanHubEntry& entry, const LearningPlanController& plan) {
    const LearningPlanState& state = plan.state();
    const QString& id = entry.book.id;
    int count = entry.book.sectionCount;
    if (entry.savedPlan) {
        count = std::max(count, int(entry.savedPlan->sectionOrder().size()));
    }
    for (const PlanBook& book : plan.availableBooks()) {
        if (book.id == id) {
            count = std::max(count, book.sectionCount);
            break;
        }
    }
    const auto rows = plan.bookIndexRows().constFind(id);
    if (rows != plan.bookIndexRows().constEnd() && rows->is_array() && !rows->empty()) {
        // The books are built from the rows on every call, and progress() comes here for each
        // entry, so the cost grows with both lists.
        for (const PlanBook& book : LearningPlanCatalogAdapter::buildBooks(*rows)) {
            if (book.id == id) {
                count = std::max(count, book.sectionCount);
                break;
            }
        }
    }
    count = std::max(count, rawSectionCount(member(state.corpusData, id)));
    count = std::max(count, rawSectionCount(member(state.onlineCorpusData, id)));
    return std::max(count, 0);
}

// The completed count comes from the first source that applies: the saved plan, the practices held
// for the book, its stored progress, and finally the corpus data. The sources are never added
// together, so a section known to two of them is not counted twice.
PlanHubProgress PlanHubController::progress(const PlanHubEntry& entry,
                                            const LearningPlanController& plan) const {
    const LearningPlanState& state = plan.state();
    const QString& id = entry.book.id;
    const int total = sectionCount(entry, plan);
    int completed = 0;
    const auto practices = state.sectionPracticesByBook.constFind(id);
    const auto stored = state.progressByBook.find(id);
    if (entry.savedPlan) {
        completed = entry.savedPlan->completedSections();
    } else if (practices != state.sectionPracticesByBook.constEnd() && !practices->isEmpty()) {
        completed = int(std::count_if(practices->begin(), practices->end(),
                                      [](const auto& practice) { return practice.completed; }));
    } else if (stored == state.progressByBook.end()) {
        // Reached only when the book has neither practices nor a stored record, so the sections
        // are worked out from the corpus here. An empty corpus leaves the count at 0.
        if (state.corpusData->is_object() && !state.corpusData->empty()) {
            const auto sections = LearningPlanPracticeData::sectionPractices(state.corpusData, id);
            completed = int(std::count_if(sections.begin(), sections.end(),
                                          [](const auto& practice) { return practice.completed; }));
        }
    } else {
        completed = int(stored->second.completedSections().size());
    }
    // With no known sections the result is 0 of 0, even if completions were found. The check also
    // gives std::clamp() below a valid range, where 12 completed of 10 become 10.
    if (total < 1) {
        return PlanHubProgress::zero();
    }
    return PlanHubProgress{std::clamp(completed, 0, total), total};
}

QList<PlanHubFilter> PlanHubController::tagFilters(const QList<PlanHubEntry>& entries) {
    // The first filter has no key, which matchesTag() takes as a match for every entry.
    QList<PlanHubFilter> result{PlanHubFilter{UiI18n::tr(QStringLiteral("common.all")),
                                              std::nullopt}};
    QSet<QString> seen;
    for (const PlanHubEntry& entry : entries) {
        for (const QString& tag : learningPlanSetupFeatureEntryTagLabels(entry)) {
            // Tags that differ only in case or outer spaces make one filter, labelled as first
            // met: "Travel" and " travel " give a single "Travel".
            const QString key = tagKey(tag);
            if (key.isEmpty() || seen.contains(key)) {
                continue;
            }
            seen.insert(key);
            result << PlanHubFilter{tag, key};
        }
    }
    return result;
}

// Styles are filed under the tag key, so a lookup has to pass its label through tagKey() first.
// The filter for all tags gets a style too, under the key of its translated label.
QHash<QString, PlanColorPair> PlanHubController::tagStyles(const QList<PlanHubFilter>& filters) {
    QHash<QString, PlanColorPair> result;
    for (const PlanHubFilter& filter : filters) {
        const QString key = tagKey(filter.label);
        if (!key.isEmpty() && !result.contains(key)) {
            result.insert(key, bookTagStyleFor(filter.label));
        }
    }
    return result;
}

// The one normal form for tags, shared by the filters, their styles and matchesTag(). Comparing a
// raw label with a filter key would miss tags with capitals.
QString PlanHubController::tagKey(const QString& text) {
    return text.trimmed().toLower();
}

// Stored indices can outlive a longer filter list, so those out of range are left out of the
// result but stay in the member. With 4 filters, {2, 5} gives {2}, and {5} alone gives {0}. Index
// 0 overrides any others beside it.
QSet<int> PlanHubController::validSelectedTagIndices(int filterCount) const {
    QSet<int> result;
    for (int index : m_selectedTagIndices) {
        if (index >= 0 && index < filterCount) {
            result.insert(index);
        }
    }
    if (result.isEmpty() || result.contains(0)) {
        return {0};
    }
    return result;
}

// The query is already trimmed and in lower case, so only the entry's text needs lowering. The
// fields are joined by spaces, so a query containing a space can match the end of one field and
// the start of the next.
bool PlanHubController::matchesSearch(const PlanHubEntry& entry) const {
    if (m_searchQuery.isEmpty()) {
        return true;
    }
    const PlanBook& book = entry.book;
    QStringList parts{book.id, localizedSpecialCorpusLabel(book.id, book.label), book.category,
                      book.language, learningPlanFeatureBookCoverCategory(book),
                      learningPlanSetupFeatureBookTag(book)};
    parts << learningPlanSetupFeatureEntryTagLabels(entry);
    return parts.join(QLatin1Char(' ')).toLower().contains(m_searchQuery);
}

bool PlanHubController::matchesCategory(const PlanHubEntry& entry,
                                        const PlanHubCategory* category) {
    // The today card and the section cards do not narrow the list, and neither does a null
    // category. Only group cards do, by the same key that categories() grouped by.
    if (category == nullptr || category->key == QLatin1String("today") || category->section) {
        return true;
    }
    return categoryKey(entry.book) == category->key;
}

bool PlanHubController::matchesTag(const PlanHubEntry& entry, const PlanHubFilter& filter) {
    if (!filter.key) {
        return true;
    }
    const QStringList labels = learningPlanSetupFeatureEntryTagLabels(entry);
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QString& label) { return tagKey(label) == *filter.key; });
}

// An entry has to carry every selected tag, not just one of them: with two tags chosen, a book
// that has only the first is dropped. Index 0 switches the tag test off, and an empty selection
// lets everything through as well.
QList<PlanHubEntry> PlanHubController::filterEntries(const QList<PlanHubEntry>& entries,
                                                     const QList<PlanHubFilter>& filters,
                                                     const PlanHubCategory* category,
                                                     const QSet<int>& selectedTagIndices) const {
    QList<PlanHubEntry> result;
    for (const PlanHubEntry& entry : entries) {
        if (!matchesSearch(entry) || !matchesCategory(entry, category)) {
            continue;
        }
        bool tagged = true;
        if (!selectedTagIndices.contains(0)) {
            for (int index : selectedTagIndices) {
                // An index outside the filters rejects every entry, so the selection should come
                // from validSelectedTagIndices() for the same filter list.
                if (index < 0 || index >= filters.size() || !matchesTag(entry, filters[index])) {
                    tagged = false;
                    break;
                }
            }
        }
        if (tagged) {
            result << entry;
        }
    }
    return result;
}

// The first id in the plan's book order that has a saved plan, or nullopt if none has. Ids without
// a plan are passed over.
std::optional<QString> PlanHubController::primaryPlanBookId(const LearningPlanController& plan) {
    for (const QString& id : plan.learningPlanFeatureOrderedBookIds()) {
        if (planFor(plan.state(), id) != nullptr) {
            return id;
        }
    }
    return std::nullopt;
}

int PlanHubController::onlineBookCount(const LearningPlanController& plan) {
    return int(std::count_if(plan.availableBooks().begin(), plan.availableBooks().end(),
                             [](const PlanBook& book) {
                                 // Counts by exclusion, so a book with a blank or unfamiliar kind
                                 // is included.
                                 const QString kind = book.kind.trimmed().toLower();
                                 return kind != QLatin1String("article") &&
                                        kind != QLatin1String("book");
                             }));
}

// The prefix separates the kinds, so one book gets different keys as a plan and as a personal
// book. The key of a planned book also changes when it becomes the current one: for "b1", from
// "plan-book-card-b1" to "current-plan-book-card-b1".
QString PlanHubController::entryItemKey(const PlanHubEntry& entry,
                                        const std::optional<QString>& currentId) {
    const QString& id = entry.book.id;
    if (entry.savedPlan) {
        return (currentId && entry.savedPlan->bookId() == *currentId
                    ? QStringLiteral("current-plan-book-card-")
                    : QStringLiteral("plan-book-card-")) +
               id;
    }
    if (entry.dictationEntry) {
        return QStringLiteral("priority-dictation-") + id;
    }
    return QStringLiteral("personal-book-card-") + id;
}

// The returned function holds copies of the plan or book and of the callback, so it can be called
// after the entry and callbacks are gone. If the callback was not set, calling it does nothing.
std::function<void()> PlanHubController::resolveEntryAction(const PlanHubEntry& entry,
                                                            const EntryCallbacks& callbacks) {
    if (entry.savedPlan) {
        return [plan = *entry.savedPlan, open = callbacks.openPlan] {
            if (open) {
                open(plan);
            }
        };
    }
    // A special entry opens the book held in its dictation entry instead of the entry's own copy,
    // which could have been altered for display.
    PlanBook book = entry.dictationEntry ? entry.dictationEntry->book : entry.book;
    return [book = std::move(book), open = callbacks.openBook] {
        if (open) {
            open(book);
        }
    };
}

// Choosing the current category again emits nothing. The index is not checked against a list, as
// the categories are not kept here.
void PlanHubController::selectCategory(int index) {
    if (index == m_selectedCategoryIndex) {
        return;
    }
    m_selectedCategoryIndex = index;
    Q_EMIT changed();
}

// Index 0 clears the other choices, and any other index is switched on or off after 0 is removed.
// The set never ends up empty: from {0}, toggling 3 gives {3}, and toggling 3 again gives {0}.
void PlanHubController::toggleTag(int index) {
    if (index == 0) {
        m_selectedTagIndices = {0};
    } else {
        QSet<int> next = m_selectedTagIndices;
        next.remove(0);
        if (next.contains(index)) {
            next.remove(index);
        } else {
            next.insert(index);
        }
        if (next.isEmpty()) {
            next.insert(0);
        }
        m_selectedTagIndices = next;
    }
    Q_EMIT changed();
}

// Keeps the text exactly as typed but emits only when the normalised query differs. Going from
// "abc" to "abc " stores the space without a signal.
void PlanHubController::setSearchText(const QString& text) {
    m_searchText = text;
    const QString query = text.trimmed().toLower();
    if (query != m_searchQuery) {
        m_searchQuery = query;
        Q_EMIT changed();
    }
}

void PlanHubController::updateSearch(const QString& text) {
    const QString query = text.trimmed().toLower();
    // Unlike setSearchText(), leaves the stored text alone when the query stays the same.
    if (query == m_searchQuery) {
        return;
    }
    m_searchQuery = query;
    m_searchText = text;
    Q_EMIT changed();
}

void PlanHubController::maybeWarmUpOnlineCatalog(LearningPlanController& plan) {
    // Both flags are checked so that repeated calls start no second load while one is running or
    // after one has succeeded. The load is detached, so the caller gets control back without
    // waiting for the catalog.
    if (plan.catalogLoaded() || plan.catalogLoading()) {
        return;
    }
    startDetached(plan.loadOnlineCatalog());
}

}  // namespace corvanta
