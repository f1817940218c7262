#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include "plan_order_controller.h"

namespace corvanta {

// The section-order card of the plan settings: loads the current book's groups, keeps one order
// controller per book, and turns the learner's changes into saves and warnings.
class PlanOrderCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* planController READ planControllerObject WRITE setPlanControllerObject
                   NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool showBookSections READ showBookSections NOTIFY changed)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY changed)

public:
    enum class Status { Loading, Failed, NoGroup, Ready };
    Q_ENUM(Status)

    explicit PlanOrderCardState(QObject* parent = nullptr);
    ~PlanOrderCardState() override;

    QObject* planControllerObject() const { return m_plan; }
    void setPlanControllerObject(QObject* plan);
    void setPlanController(LearningPlanController* plan);
    // Before the plan controller is set (tests).
    void setGroupsLoader(PlanOrderGroupsLoader loader) { m_loadGroups = std::move(loader); }

    Status status() const { return m_status; }
    QString title() const;
    QString summary() const;
    bool showBookSections() const { return m_showBookSections; }
    bool hasItems() const;
    // Per chapter: chapterIndex, title, expanded, holdsStart, allBeforeStart, excluded, items
    // (key, name, detail, completed, isStart, excluded).
    QVariantList chapters() const;
    const PlanOrderController& order() const { return m_order; }

    Q_INVOKABLE void toggleBookSections();
    Q_INVOKABLE void toggleChapter(int chapterIndex);
    Q_INVOKABLE void selectStart(const QString& key);
    Q_INVOKABLE void setSectionExcluded(const QString& key, bool excluded);
    Q_INVOKABLE void setChapterExcluded(int chapterIndex, bool excluded);
    Q_INVOKABLE void moveChapter(int from, int to);
    // The slot a dragged chapter card lands in, counted before its removal: one past every
    // card whose centre lies above the dragged card's centre.
    Q_INVOKABLE static int dropSlot(int from, const QVariantList& cardCentres, double draggedCentre);

Q_SIGNALS:
    void changed();

private:
    void startLoad();
    QCoro::Task<> load(quint64 generation);
    void handlePlanChanged();
    void prepare();
    void persistOrder();
    QCoro::Task<> persist();
    QList<PlanOrderChapter> currentChapters() const;
    QString bookLabel() const;

    QPointer<LearningPlanController> m_plan;
    QMetaObject::Connection m_planListener;
    PlanOrderGroupsLoader m_loadGroups;
    PlanOrderController m_order;
    Status m_status = Status::Loading;
    std::optional<DictationCorpusGroup> m_group;
    QString m_bookId;
    QSet<int> m_expandedChapters;
    bool m_showBookSections = false;
    quint64 m_loadGeneration = 0;
};

}  // namespace corvanta
