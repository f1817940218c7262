#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/dictation_catalog.h"
#include "pages/learning_plan/session/learning_plan_controller.h"

namespace corvanta {

// One section of the book whose plan order is edited.
struct PlanOrderItem {
    int chapterIndex = 0;
    int sectionIndex = 0;
    QString chapterName;
    QString sectionName;
    int wordCount = 0;
    std::optional<bool> completed;

    // "<chapter>:<section>", as stored plans name sections.
    QString key() const;
    bool operator==(const PlanOrderItem&) const = default;
};

// A chapter as the order card groups it: its items in plan order.
struct PlanOrderChapter {
    int chapterIndex = 0;
    QString chapterName;
    QList<PlanOrderItem> items;
};

// The section order, start and exclusions of one book's plan with their rules. A section before
// the start counts as excluded without being in the exclusions, which never hold the start.
class PlanOrderController : public QObject {
    Q_OBJECT

public:
    explicit PlanOrderController(QObject* parent = nullptr) : QObject(parent) {}

    // Takes the group's sections in the plan's order; nothing once prepared for the same book.
    // Does not notify.
    void prepareItems(const DictationCorpusGroup& group, const LearningPlanController& plan);
    static QList<PlanOrderChapter> buildChapterGroups(const QList<PlanOrderItem>& items);
    // Moves chapter `from` to the slot `to` counted before the removal.
    void reorderChapters(int from, int to, const QList<PlanOrderChapter>& chapters);
    void selectStartKey(const QString& key);
    void setFilteredKeys(const QStringList& keys, bool excluded);
    bool isBeforeStart(const QString& key) const;
    bool isExcluded(const QString& key) const;
    void reset();
    // Hands the whole current state to the plan; its failure reaches the caller.
    QCoro::Task<> save(LearningPlanController* plan) const;

    const std::optional<QList<PlanOrderItem>>& items() const { return m_items; }
    const std::optional<QString>& loadedCorpus() const { return m_loadedCorpus; }
    const std::optional<QString>& startKey() const { return m_startKey; }
    // In the order the keys were excluded; each key once.
    const QStringList& filteredKeys() const { return m_filteredKeys; }

Q_SIGNALS:
    void changed();

private:
    qsizetype positionOf(const QString& key) const;

    std::optional<QList<PlanOrderItem>> m_items;
    std::optional<QString> m_loadedCorpus;
    std::optional<QString> m_startKey;
    QStringList m_filteredKeys;
};

// The stored books' groups without words; the corpus loader unless replaced (tests).
using PlanOrderGroupsLoader = std::function<QCoro::Task<QList<DictationCorpusGroup>>()>;

// The current book's groups: the stored ones, or, when they hold no section of it, the ones its
// online section index gives once the plan has fetched it, else a second stored load.
QCoro::Task<QList<DictationCorpusGroup>> planOrderLoadGroupsWithFallback(
    QPointer<LearningPlanController> plan, PlanOrderGroupsLoader loadGroups = {});

}  // namespace corvanta
