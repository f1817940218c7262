/*
 * Feeds a QML card with one book's sections grouped by chapter, and turns the learner's edits into
 * saves or warnings. A new plan controller or a different current book resets the order and starts
 * an asynchronous load; the group found there is combined with the plan in prepare(), and the
 * read-only getters build their texts and lists from the order on each call. Edits go to m_order
 * first and are then saved through a coroutine that nobody awaits. Everything QML sees hangs on
 * the one changed signal, so a path that alters state without going through m_order has to emit it
 * itself.
 */
#include "plan_order_card_state.h"

#include <QDebug>
#include <QVariantMap>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "widgets/app_info_message.h"

namespace corvanta {

PlanOrderCardState::PlanOrderCardState(QObject* parent) : QObject(parent) {
    // Edits made through m_order reach QML by this forwarding, which is why the edit methods emit
    // nothing themselves after a successful change.
    connect(&m_order, &PlanOrderController::changed, this, &PlanOrderCardState::changed);
}

PlanOrderCardState::~PlanOrderCardState() {
    // QObject drops its connections only after this class's members are destroyed, so the plan's
    // signal is cut here while they still exist.
    disconnect(m_planListener);
}

void PlanOrderCardState::setPlanControllerObject(QObject* plan) {
    // An object of another type casts to null and so clears the plan.
    setPlanController(qobject_cast<LearningPlanController*>(plan));
}

void PlanOrderCardState::setPlanController(LearningPlanController* plan) {
    if (m_plan == plan) {
        return;
    }
    // The handle belongs to the previous plan and must be released before it is overwritten, or
    // the old plan would keep calling handlePlanChanged(). On the first call it is empty and this
    // does nothing.
    disconnect(m_planListener);
    m_plan = plan;
    if (plan) {
        m_planListener = connect(plan, &LearningPlanController::changed, this,
                                 &PlanOrderCardState::handlePlanChanged);
    }
    m_order.reset();
    m_expandedChapters.clear();
    m_showBookSections = false;
    startLoad();
}

void PlanOrderCardState::handlePlanChanged() {
    if (!m_plan) {
        return;
    }
    // m_bookId is the book of the latest startLoad(), so this tells a switch of book from an edit
    // within the same one. The same book keeps its loaded group and its unfolded chapters, and
    // only the items are prepared again.
    if (m_plan->currentBook().id != m_bookId) {
        // Another book: its own order from the plan's values, shown folded.
        m_order.reset();
        m_expandedChapters.clear();
        m_showBookSections = false;
        startLoad();
        return;
    }
    prepare();
    Q_EMIT changed();
}

void PlanOrderCardState::startLoad() {
    // Raising the number makes every load still under way outdated.
    const quint64 generation = ++m_loadGeneration;
    m_group.reset();
    m_status = Status::Loading;
    m_bookId = m_plan ? m_plan->currentBook().id : QString();
    // Sent before load() so that the card shows the loading state first. Without a plan no load
    // follows and the status stays Loading.
    Q_EMIT changed();
    if (m_plan) {
        load(generation);
    }
}

QCoro::Task<> PlanOrderCardState::load(quint64 generation) {
    // The card can be destroyed while the coroutine is suspended, so after the co_await members
    // are reached only through this guarded pointer.
    QPointer<PlanOrderCardState> self(this);
    std::optional<QList<DictationCorpusGroup>> groups;
    try {
        QCoro::Task<QList<DictationCorpusGroup>> loading =
            planOrderLoadGroupsWithFallback(m_plan, m_loadGroups);
        groups = co_await std::move(loading);
    } catch (const std::exception& error) {
        qWarning() << "plan order: the groups did not load:" << error.what();
    }
    // Example: load 1 runs for book A, the learner switches to book B and load 2 starts. When load
    // 1 returns, 1 differs from 2 and its groups are dropped. The null check has to come first, as
    // the generation is read through self.
    if (!self || self->m_loadGeneration != generation) {
        co_return;
    }
    // An empty list counts as a failure, just like an exception. NoGroup is kept for a list that
    // has groups but none for this book.
    if (!groups || groups->isEmpty()) {
        self->m_status = Status::Failed;
        Q_EMIT self->changed();
        co_return;
    }
    for (const DictationCorpusGroup& group : std::as_const(*groups)) {
        if (group.corpusName == self->m_bookId) {
            self->m_group = group;
            break;
        }
    }
    self->m_status = self->m_group ? Status::Ready : Status::NoGroup;
    // The group must be stored before this call, since prepare() does nothing without one.
    self->prepare();
    Q_EMIT self->changed();
}

void PlanOrderCardState::prepare() {
    if (m_plan && m_group) {
        m_order.prepareItems(*m_group, *m_plan);
    }
}

QList<PlanOrderChapter> PlanOrderCardState::currentChapters() const {
    return PlanOrderController::buildChapterGroups(
        m_order.items().value_or(QList<PlanOrderItem>()));
}

QString PlanOrderCardState::bookLabel() const {
    return localizedSpecialCorpusLabel(m_bookId, m_group ? m_group->corpusLabel : QString());
}

bool PlanOrderCardState::hasItems() const {
    return m_order.items() && !m_order.items()->isEmpty();
}

QString PlanOrderCardState::title() const {
    const QList<PlanOrderItem> items = m_order.items().value_or(QList<PlanOrderItem>());
    int excluded = 0;
    for (const PlanOrderItem& item : items) {
        excluded += m_order.isExcluded(item.key()) ? 1 : 0;
    }
    // With 12 items of which 2 are excluded, the title counts 10, while summary() gives the total
    // of 12 and the 2 separately.
    const int planned = static_cast<int>(items.size()) - excluded;
    return UiI18n::trPlural(QStringLiteral("common.group.plan.sectionsCount"), planned,
                            {bookLabel(), planned});
}

QString PlanOrderCardState::summary() const {
    const QList<PlanOrderItem> items = m_order.items().value_or(QList<PlanOrderItem>());
    // Stays in place when no item carries the start key, also when there are no items yet.
    QString start = UiI18n::tr(QStringLiteral("common.not.configured"));
    int excluded = 0;
    for (const PlanOrderItem& item : items) {
        if (m_order.startKey() == item.key()) {
            // Chapter and section apart: "Food and Drink · Fruit", not one run-on title.
            start = item.chapterName + QStringLiteral(" · ") + item.sectionName;
        }
        excluded += m_order.isExcluded(item.key()) ? 1 : 0;
    }
    return UiI18n::tr(QStringLiteral("common.start.point.value"), {start}) +
           UiI18n::trPlural(QStringLiteral("common.total.n.sections"), items.size()) +
           UiI18n::tr(QStringLiteral("common.excluded.n.sections"), {excluded});
}

QVariantList PlanOrderCardState::chapters() const {
    QVariantList chapters;
    for (const PlanOrderChapter& chapter : currentChapters()) {
        QVariantList items;
        bool holdsStart = false;
        // Both "all" flags start false for a chapter without items; otherwise an empty chapter
        // would be reported as wholly excluded and wholly before the start.
        bool allBeforeStart = !chapter.items.isEmpty();
        bool allExcluded = !chapter.items.isEmpty();
        for (const PlanOrderItem& item : chapter.items) {
            const QString key = item.key();
            const bool isStart = m_order.startKey() == key;
            const bool completed = item.completed.value_or(false);
            QStringList detail{UiI18n::tr(QStringLiteral("common.value.words.text"), {item.wordCount})};
            if (completed) {
                detail << UiI18n::tr(QStringLiteral("common.completed"));
            }
            if (isStart) {
                detail << UiI18n::tr(QStringLiteral("plan.start.point"));
            }
            holdsStart = holdsStart || isStart;
            allBeforeStart = allBeforeStart && m_order.isBeforeStart(key);
            allExcluded = allExcluded && m_order.isExcluded(key);
            items.append(QVariantMap{
                {QStringLiteral("key"), key},
                {QStringLiteral("name"), item.sectionName},
                {QStringLiteral("detail"), detail.join(QStringLiteral(" · "))},
                {QStringLiteral("completed"), completed},
                {QStringLiteral("isStart"), isStart},
                {QStringLiteral("excluded"), m_order.isExcluded(key)},
            });
        }
        chapters.append(QVariantMap{
            {QStringLiteral("chapterIndex"), chapter.chapterIndex},
            {QStringLiteral("title"),
             UiI18n::trPlural(QStringLiteral("chapter.name.and.sectionsCount"),
                              chapter.items.size(),
                              {chapter.chapterName, static_cast<int>(chapter.items.size())})},
            {QStringLiteral("expanded"), m_expandedChapters.contains(chapter.chapterIndex)},
            {QStringLiteral("holdsStart"), holdsStart},
            {QStringLiteral("allBeforeStart"), allBeforeStart},
            {QStringLiteral("excluded"), allExcluded},
            {QStringLiteral("items"), items},
        });
    }
    return chapters;
}

void PlanOrderCardState::toggleBookSections() {
    m_showBookSections = !m_showBookSections;
    Q_EMIT changed();
}

void PlanOrderCardState::toggleChapter(int chapterIndex) {
    // remove() returns false when the index was not in the set, which means the chapter was folded
    // and is now unfolded.
    if (!m_expandedChapters.remove(chapterIndex)) {
        m_expandedChapters.insert(chapterIndex);
    }
    Q_EMIT changed();
}

void PlanOrderCardState::selectStart(const QString& key) {
    m_order.selectStartKey(key);
    persistOrder();
}

void PlanOrderCardState::setSectionExcluded(const QString& key, bool excluded) {
    // Only excluding the start section is refused here. A section before the start is refused in
    // both directions by the next branch.
    if (excluded && m_order.startKey() == key) {
        AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.cannot.exclude.planStartSection")));
    } else if (m_order.isBeforeStart(key)) {
        AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("section.before.plan.startNotice")));
    } else {
        m_order.setFilteredKeys({key}, excluded);
        persistOrder();
        return;
    }
    // The switch shows the unchanged state again.
    Q_EMIT changed();
}

void PlanOrderCardState::setChapterExcluded(int chapterIndex, bool excluded) {
    for (const PlanOrderChapter& chapter : currentChapters()) {
        if (chapter.chapterIndex != chapterIndex) {
            continue;
        }
        QStringList keys;
        bool holdsStart = false;
        for (const PlanOrderItem& item : chapter.items) {
            holdsStart = holdsStart || m_order.startKey() == item.key();
            // Sections before the start are left out of the change. In a chapter A, B, C with the
            // start at B, where only A lies before it, excluding is refused because the chapter
            // holds the start, while including again passes on B and C.
            if (!m_order.isBeforeStart(item.key())) {
                keys << item.key();
            }
        }
        if (excluded && holdsStart) {
            AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.cannot.exclude.planStart")));
        } else if (keys.isEmpty()) {
            AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("section.before.plan.startNotice")));
        } else {
            m_order.setFilteredKeys(keys, excluded);
            persistOrder();
            return;
        }
        // Nothing changed in the order, but the switch in QML has already flipped and needs the
        // signal to read the old value again.
        Q_EMIT changed();
        return;
    }
}

void PlanOrderCardState::moveChapter(int from, int to) {
    m_order.reorderChapters(from, to, currentChapters());
    persistOrder();
}

int PlanOrderCardState::dropSlot(int from, const QVariantList& cardCentres, double draggedCentre) {
    int above = 0;
    for (int i = 0; i < cardCentres.size(); ++i) {
        // The dragged card is skipped, as its listed centre is its old place, not where it is now.
        if (i != from && cardCentres[i].toDouble() < draggedCentre) {
            ++above;
        }
    }
    // Counting skipped the dragged card, so slots from its old place onward move up by one. With
    // centres 50, 150, 250, 350, from 1 and a dragged centre of 260, cards 0 and 2 lie above; 2 >=
    // 1 gives slot 3, between cards 2 and 3. A dragged centre of 40 gives slot 0.
    return above >= from ? above + 1 : above;
}

void PlanOrderCardState::persistOrder() {
    // The returned task is dropped and the save goes on by itself, so persist() has to handle
    // errors on its own.
    persist();
}

QCoro::Task<> PlanOrderCardState::persist() {
    QPointer<PlanOrderCardState> self(this);
    try {
        QCoro::Task<> saving = m_order.save(m_plan);
        co_await std::move(saving);
    } catch (const std::exception& error) {
        qWarning() << "plan order: not saved:" << error.what();
        // The failure is logged in any case, but the message is shown only while the card still
        // exists.
        if (self) {
            AppInfoMessage::showError(UiI18n::tr(QStringLiteral("common.save.plan.orderFailed")));
        }
    }
}

}  // namespace corvanta
