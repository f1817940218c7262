#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "plan_settings_controller.h"

namespace corvanta {

class LearningPlanPageController;

// What the plan settings screen shows and does, read afresh from the plan controller on each of
// its notifications.
class PlanSettingsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* pageController READ pageControllerObject WRITE setPageControllerObject
                   NOTIFY changed)
    Q_PROPERTY(bool isNewPlan READ isNewPlan NOTIFY changed)
    Q_PROPERTY(QString primaryState READ primaryState NOTIFY changed)
    Q_PROPERTY(double dailySections READ dailySections NOTIFY changed)
    Q_PROPERTY(QString dailySectionsLabel READ dailySectionsLabel NOTIFY changed)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY changed)
    Q_PROPERTY(int estimatedDays READ estimatedDays NOTIFY changed)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY changed)
    Q_PROPERTY(bool protectedBook READ protectedBook NOTIFY changed)

public:
    explicit PlanSettingsPageModel(QObject* parent = nullptr);

    QObject* pageControllerObject() const;
    void setPageControllerObject(QObject* controller);

    bool isNewPlan() const;
    // "loading", "retry" or "create" for a new plan; "save" for an existing one.
    QString primaryState() const;
    double dailySections() const;
    QString dailySectionsLabel() const;
    QString startDateText() const;
    int estimatedDays() const;
    QString bookTitle() const;
    bool protectedBook() const;

    Q_INVOKABLE void setDailySections(double value);
    Q_INVOKABLE void primaryAction();
    Q_INVOKABLE void clearRecords(QQuickItem* context);
    Q_INVOKABLE void deleteBook(QQuickItem* context);
    Q_INVOKABLE void pickStartDate(QQuickItem* context);

    PlanSettingsController& operations() { return m_operations; }

Q_SIGNALS:
    void changed();

private:
    LearningPlanController* plan() const;

    QPointer<LearningPlanPageController> m_page;
    QMetaObject::Connection m_listener;
    PlanSettingsController m_operations;
};

}  // namespace corvanta
