#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include "pages/learning_plan/shared/learning_plan_page_model.h"
#include "plan_settings_controller.h"

namespace corvanta {

class LearningPlanPageController;

// The daily target slider's title and value text for a target.
struct DailyTargetTexts {
    QString title;
    QString value;
};
DailyTargetTexts dailyTargetTexts(double target);

// What the plan settings screen shows and does, read afresh from the plan controller on each of
// its notifications.
class PlanSettingsPageModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNewPlan READ isNewPlan NOTIFY changed)
    Q_PROPERTY(QString primaryState READ primaryState NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(double dailySections READ dailySections NOTIFY changed)
    Q_PROPERTY(QString dailySectionsLabel READ dailySectionsLabel NOTIFY changed)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY changed)
    Q_PROPERTY(int estimatedDays READ estimatedDays NOTIFY changed)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY changed)
    Q_PROPERTY(bool protectedBook READ protectedBook NOTIFY changed)
    Q_PROPERTY(QObject* planController READ planControllerObject NOTIFY changed)
    // The daily target editor.
    Q_PROPERTY(QString dailyTargetTitle READ dailyTargetTitle NOTIFY changed)
    Q_PROPERTY(QString dailyTargetValueText READ dailyTargetValueText NOTIFY changed)
    Q_PROPERTY(QVariantList dailyTargetSteps READ dailyTargetSteps NOTIFY changed)
    Q_PROPERTY(QString estimatedDaysText READ estimatedDaysText NOTIFY changed)
    Q_PROPERTY(QString estimatedFinishText READ estimatedFinishText NOTIFY changed)
    Q_PROPERTY(QString dailyDurationText READ dailyDurationText NOTIFY changed)

public:
    explicit PlanSettingsPageModel(QObject* parent = nullptr);

    bool isNewPlan() const;
    // "loading", "retry" or "create" for a new plan; "save" for an existing one.
    QString primaryState() const;
    QString primaryLabel() const;
    double dailySections() const;
    QString dailySectionsLabel() const;
    QString startDateText() const;
    int estimatedDays() const;
    QString bookTitle() const;
    bool protectedBook() const;
    QObject* planControllerObject() const;
    QString dailyTargetTitle() const { return dailyTargetTexts(dailySections()).title; }
    QString dailyTargetValueText() const { return dailyTargetTexts(dailySections()).value; }
    // The nine steps: value, label, key and whether the target is that step.
    QVariantList dailyTargetSteps() const;
    QString estimatedDaysText() const;
    QString estimatedFinishText() const;
    QString dailyDurationText() const;

    Q_INVOKABLE void setDailySections(double value);
    Q_INVOKABLE void primaryAction();
    Q_INVOKABLE void clearRecords(QQuickItem* context);
    Q_INVOKABLE void deleteBook(QQuickItem* context);
    Q_INVOKABLE void pickStartDate(QQuickItem* context);

    PlanSettingsController& operations() { return m_operations; }

private:
    PlanSettingsController m_operations;
};

}  // namespace corvanta
