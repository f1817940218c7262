/*
 * Merges a book's sections with the plan's stored order, start and exclusions, lets the learner
 * edit the result, and writes it back. planOrderLoadGroupsWithFallback finds the groups,
 * prepareItems turns one of them into a flat item list, and the editing methods change that list,
 * the start key or the excluded keys and then emit changed. Sections are matched by their
 * "chapter:section" key throughout, so stored keys, practice records and items must all build it
 * the same way. Edits stay in memory until save hands them to the plan.
 */
#include "plan_order_controller.h"

#include <QHash>
#include <QSet>

#include "pages/learning_plan/learning_plan_online_book_sections_loader.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

QString PlanOrderItem::key() const {
    return QString::number(chapterIndex) + QLatin1Char(':') + QString::number(sectionIndex);
}

void PlanOrderController::prepareItems(const DictationCorpusGroup& group,
                                       const LearningPlanController& plan) {
    // A second call for the same book must not rebuild, or it would overwrite unsaved edits with
    // the plan's stored values. Calling reset first forces a rebuild.
    if (m_items && m_loadedCorpus == group.corpusName) {
        return;
    }
    QHash<QString, LearningPlanSectionPractice> practices;
    for (const LearningPlanSectionPractice& practice :
         plan.state().sectionPracticesByBook.value(group.corpusName)) {
        practices.insert(QString::number(practice.chapterIndex) + QLatin1Char(':') +
                             QString::number(practice.sectionIndex),
                         practice);
    }
    QList<PlanOrderItem> natural;
    for (const DictationChapterEntry& chapter : group.chapters) {
        for (const DictationTestEntry& entry : chapter.tests) {
            PlanOrderItem item;
            item.chapterIndex = chapter.chapterIndex;
            item.sectionIndex = entry.testIndex;
            item.chapterName = chapter.chapter.chapterName;
            item.sectionName = entry.test.name;
            item.wordCount = static_cast<int>(entry.test.totalWordCount());
            // A practice record decides completion when there is one, even if it says not
            // completed; otherwise the flag that came with the catalog entry is used.
            const auto practice = practices.constFind(item.key());
            item.completed = practice != practices.constEnd()
                                 ? std::optional<bool>(practice->completed)
                                 : std::optional<bool>(entry.test.practice);
            natural.append(item);
        }
    }
    QHash<QString, PlanOrderItem> byKey;
    for (const PlanOrderItem& item : natural) {
        byKey.insert(item.key(), item);
    }
    QList<PlanOrderItem> ordered;
    QSet<QString> used;
    // Stored keys come first, skipping keys the book lacks and repeats; sections the plan doesn't
    // name follow in book order. With sections 1:0, 1:1, 2:0 and a stored order of 2:0, 9:9, 2:0,
    // the result is 2:0, 1:0, 1:1.
    for (const QString& key : plan.editValues().sectionOrder) {
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd() && !used.contains(key)) {
            ordered.append(*found);
            used.insert(key);
        }
    }
    for (const PlanOrderItem& item : natural) {
        if (!used.contains(item.key())) {
            ordered.append(byKey.value(item.key()));
            used.insert(item.key());
        }
    }
    m_items = ordered;
    m_loadedCorpus = group.corpusName;
    m_filteredKeys.clear();
    for (const QString& key : plan.editValues().filteredSectionKeys) {
        if (!m_filteredKeys.contains(key)) {
            m_filteredKeys.append(key);
        }
    }
    // A stored start that is no longer in the book gives way to the first ordered section; a book
    // without sections has no start.
    m_startKey.reset();
    const std::optional<QString>& stored = plan.editValues().startSectionKey;
    if (stored && byKey.contains(*stored)) {
        m_startKey = stored;
    } else if (!ordered.isEmpty()) {
        m_startKey = ordered.first().key();
    }
    if (m_startKey) {
        m_filteredKeys.removeAll(*m_startKey);
    }
}

// Chapters appear in the order of their first item, and later items join their chapter even when
// others lie between. Items 2:0, 1:0, 2:1 give chapter 2 with 2:0 and 2:1, then chapter 1 with
// 1:0.
QList<PlanOrderChapter> PlanOrderController::buildChapterGroups(const QList<PlanOrderItem>& items) {
    QList<PlanOrderChapter> chapters;
    QHash<int, qsizetype> positions;
    for (const PlanOrderItem& item : items) {
        const auto found = positions.constFind(item.chapterIndex);
        if (found == positions.constEnd()) {
            // The size is read before the append, so it is the index the new chapter is about to
            // get.
            positions.insert(item.chapterIndex, chapters.size());
            chapters.append(PlanOrderChapter{item.chapterIndex, item.chapterName, {item}});
        } else {
            chapters[*found].items.append(item);
        }
    }
    return chapters;
}

void PlanOrderController::reorderChapters(int from, int to,
                                          const QList<PlanOrderChapter>& chapters) {
    if (from < 0 || from >= chapters.size()) {
        return;
    }
    QList<PlanOrderChapter> moved = chapters;
    const PlanOrderChapter chapter = moved.takeAt(from);
    // Taking the chapter out shifts later slots down by one. With chapters A B C D, moving 0 to 2
    // inserts at 1 and gives B A C D, while moving 3 to 1 inserts at 1 and gives A D B C. A target
    // past the end lands last.
    const int slot = std::clamp(to > from ? to - 1 : to, 0, static_cast<int>(moved.size()));
    moved.insert(slot, chapter);
    QList<PlanOrderItem> items;
    for (const PlanOrderChapter& each : std::as_const(moved)) {
        items.append(each.items);
    }
    // The start key stays as it was, so a move can change which sections lie before the start.
    m_items = items;
    Q_EMIT changed();
}

// The new start leaves the exclusions, which keeps the rule that they never hold it. The key isn't
// checked against the items; save falls back to the first section if it isn't among them.
void PlanOrderController::selectStartKey(const QString& key) {
    m_startKey = key;
    m_filteredKeys.removeAll(key);
    Q_EMIT changed();
}

void PlanOrderController::setFilteredKeys(const QStringList& keys, bool excluded) {
    for (const QString& key : keys) {
        if (!excluded) {
            // The start is skipped when a whole batch, such as a chapter, is excluded. With no
            // start set, the comparison is true for every key.
            m_filteredKeys.removeAll(key);
        } else if (key != m_startKey && !m_filteredKeys.contains(key)) {
            m_filteredKeys.append(key);
        }
    }
    Q_EMIT changed();
}

qsizetype PlanOrderController::positionOf(const QString& key) const {
    if (!m_items) {
        return -1;
    }
    for (qsizetype i = 0; i < m_items->size(); ++i) {
        if ((*m_items)[i].key() == key) {
            return i;
        }
    }
    return -1;
}

bool PlanOrderController::isBeforeStart(const QString& key) const {
    if (!m_items || !m_startKey) {
        return false;
    }
    const qsizetype position = positionOf(key);
    const qsizetype start = positionOf(*m_startKey);
    // A key that isn't in the list has position -1 and must not count as lying before the start.
    return position >= 0 && start >= 0 && position < start;
}

bool PlanOrderController::isExcluded(const QString& key) const {
    if (m_startKey == key) {
        return false;
    }
    return isBeforeStart(key) || m_filteredKeys.contains(key);
}

void PlanOrderController::reset() {
    m_items.reset();
    m_loadedCorpus.reset();
    m_startKey.reset();
    m_filteredKeys = QStringList();
    Q_EMIT changed();
}

// Copies the state before suspending, so edits made while the plan is saving don't alter what is
// being written. Sections before the start aren't added to the exclusions; the order and start
// already imply them.
QCoro::Task<> PlanOrderController::save(LearningPlanController* plan) const {
    const QList<PlanOrderItem> items = m_items.value_or(QList<PlanOrderItem>());
    const QStringList filtered = m_filteredKeys;
    QStringList ordered;
    for (const PlanOrderItem& item : items) {
        ordered.append(item.key());
    }
    std::optional<QString> start;
    if (m_startKey && ordered.contains(*m_startKey)) {
        start = m_startKey;
    } else if (!ordered.isEmpty()) {
        start = ordered.first();
    }
    if (!plan) {
        co_return;
    }
    QCoro::Task<> saving = plan->savePlanSectionOrder(filtered, ordered, start);
    co_await std::move(saving);
}

namespace {

// A group without tests in any chapter doesn't count, so a book known by name alone still triggers
// the fallback.
bool holdsSectionsOf(const QList<DictationCorpusGroup>& groups, const QString& id) {
    for (const DictationCorpusGroup& group : groups) {
        if (group.corpusName != id) {
            continue;
        }
        for (const DictationChapterEntry& chapter : group.chapters) {
            if (!chapter.tests.isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

QCoro::Task<QList<DictationCorpusGroup>> loadStoredGroups() {
    DictationCorpusLoader loader;
    QCoro::Task<DictationCorpusGroups> load = loader.loadGroups(false);
    const DictationCorpusGroups groups = co_await std::move(load);
    co_return groups ? QList<DictationCorpusGroup>(*groups) : QList<DictationCorpusGroup>();
}

}  // namespace

// The plan can be destroyed during each wait, so it is checked again before every later use. The
// book is copied up front, which keeps all steps on the same book if the current one changes
// meanwhile.
QCoro::Task<QList<DictationCorpusGroup>> planOrderLoadGroupsWithFallback(
    QPointer<LearningPlanController> plan, PlanOrderGroupsLoader loadGroups) {
    if (!loadGroups) {
        loadGroups = &loadStoredGroups;
    }
    if (!plan) {
        co_return QList<DictationCorpusGroup>();
    }
    const PlanBook book = plan->currentBook();
    const QString id = book.id;
    QCoro::Task<QList<DictationCorpusGroup>> firstLoad = loadGroups();
    const QList<DictationCorpusGroup> first = co_await std::move(firstLoad);
    if (holdsSectionsOf(first, id) || jsTrim(id).isEmpty() || !plan) {
        co_return first;
    }
    QCoro::Task<bool> prefetch = plan->prefetchBookIndex(book);
    const bool indexed = co_await std::move(prefetch);
    if (!indexed || !plan) {
        co_return first;
    }
    const Json rows = plan->bookIndexRows().value(jsTrim(id));
    if (rows.is_array() && !rows.empty()) {
        const QList<DictationCorpusGroup> online =
            LearningPlanOnlineBookSectionsLoader::groupsFromIndexRows(book, rows);
        if (holdsSectionsOf(online, id)) {
            co_return online;
        }
    }
    // Reached when the index was fetched but its rows gave no sections; the stored books are read
    // again in case they now hold some.
    QCoro::Task<QList<DictationCorpusGroup>> secondLoad = loadGroups();
    const QList<DictationCorpusGroup> second = co_await std::move(secondLoad);
    co_return holdsSectionsOf(second, id) ? second : first;
}

}  // namespace corvanta
