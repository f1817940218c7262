#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

namespace corvanta {

class LearningPlanController;
class LearningPlanPageController;

// Carries the plan page's controller to the views inside the page. Views that are not handed the
// controller find the nearest scope among their ancestors.
class LearningPlanScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::LearningPlanPageController* controller READ controller WRITE
                   setController NOTIFY controllerChanged)
    Q_PROPERTY(QObject* planController READ planControllerObject NOTIFY controllerChanged)

public:
    explicit LearningPlanScope(QObject* parent = nullptr);

    LearningPlanPageController* controller() const { return m_controller; }
    // Notifies only when it carries a different controller than before.
    void setController(LearningPlanPageController* controller);
    QObject* planControllerObject() const;

    // The nearest scope's page controller for an object (a QML item or a QObject), or none.
    static LearningPlanPageController* maybeOf(QObject* object);
    // That page controller's plan controller, or none.
    static LearningPlanController* maybePlanOf(QObject* object);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<LearningPlanPageController> m_controller;
};

}  // namespace corvanta
