#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "pages/learning_plan/active/active_plan_controller.h"
#include "pages/learning_plan/shared/learning_plan_page_model.h"

namespace corvanta {

struct PlanPracticeLocation;

// The hero card's position line: chapter, section and word, or "not started".
QString activePlanPositionText(const std::optional<PlanPracticeLocation>& location);
// 100 × progress, clamped to 0..1, with two decimals and "%".
QString activePlanPercentText(double progress);

// The active plan home, its hero card and its day card, over the plan page's controller.
class ActivePlanHomeModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bookId READ bookId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString tagsLine READ tagsLine NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString learnedText READ learnedText NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(bool dateSelected READ dateSelected NOTIFY changed)
    Q_PROPERTY(QString todayTitle READ todayTitle NOTIFY changed)
    Q_PROPERTY(QVariantList todayEntries READ todayEntries NOTIFY changed)
    // The statistics panel's file; empty until the statistics module is installed above.
    Q_PROPERTY(QUrl statisticsPanelSource READ statisticsPanelSource CONSTANT)

public:
    explicit ActivePlanHomeModel(QObject* parent = nullptr);

    ActivePlanController& active() { return m_active; }

    QString bookId() const;
    QString title() const;
    QString tagsLine() const;
    double progress() const;
    QString percentText() const { return activePlanPercentText(progress()); }
    QString learnedText() const;
    QString positionText() const;
    bool dateSelected() const { return m_active.selectedDate().has_value(); }
    QString todayTitle() const;
    // Each: key, title, progressText, isReview, statusLabel, statusColor.
    QVariantList todayEntries() const;

    Q_INVOKABLE void start(QObject* context) { ActivePlanController::handleStart(context); }
    Q_INVOKABLE void openSettings(QObject* context) { ActivePlanController::handleSettings(context); }
    Q_INVOKABLE void viewBook(QObject* context);
    Q_INVOKABLE void selectDate(const QDate& date) { m_active.selectDate(date); }
    Q_INVOKABLE void startEntry(int index, QObject* context);
    Q_INVOKABLE void listenEntry(int index, QObject* context);
    // A row of the panel's review calendar, as the calendar hands it over.
    Q_INVOKABLE void startReview(QObject* context, const QVariantMap& record, int index);

    // The statistics module lives above the plan pages; the shell names its panel here.
    static QUrl statisticsPanelSource();
    static void setStatisticsPanelSource(const QUrl& source);

protected:
    void pageControllerReplaced() override;

private:
    QList<ActivePlanTodayPlanEntry> entries() const;
    void followPlanRevision();

    ActivePlanController m_active;
    int m_seenRevision = 0;
};

}  // namespace corvanta
