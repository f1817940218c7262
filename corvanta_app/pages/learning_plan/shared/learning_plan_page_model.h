#pragma once

#include <QObject>
#include <QPointer>

namespace corvanta {

class LearningPlanController;
class LearningPlanPageController;

// The base of a plan screen's QML model: it follows the plan page's controller, whose `changed`
// already collapses the plan's notifications into one per event-loop turn.
class LearningPlanPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* pageController READ pageControllerObject WRITE setPageControllerObject
                   NOTIFY changed)

public:
    explicit LearningPlanPageModel(QObject* parent = nullptr);

    QObject* pageControllerObject() const;
    void setPageControllerObject(QObject* controller);

    LearningPlanPageController* page() const;
    LearningPlanController* plan() const;

Q_SIGNALS:
    void changed();

protected:
    // Called before `changed` when the page controller is replaced.
    virtual void pageControllerReplaced() {}
    // Called before every `changed` of the page: a model that keeps what it derived drops it
    // here, before QML's bindings read again.
    virtual void aboutToNotify() {}

private:
    QPointer<LearningPlanPageController> m_page;
    QMetaObject::Connection m_listener;
};

}  // namespace corvanta
