/*
 * Follows one page controller at a time and repeats its change signal, giving subclasses a hook to
 * drop derived values before readers are told.
 */
#include "pages/learning_plan/shared/learning_plan_page_model.h"

#include "pages/learning_plan/page/learning_plan_page_controller.h"

namespace corvanta {

LearningPlanPageModel::LearningPlanPageModel(QObject* parent) : QObject(parent) {}

QObject* LearningPlanPageModel::pageControllerObject() const {
    return m_page;
}

void LearningPlanPageModel::setPageControllerObject(QObject* controller) {
    // An object of another class casts to null, which detaches the model.
    auto* page = qobject_cast<LearningPlanPageController*>(controller);
    if (page == m_page) {
        return;
    }
    // Must come before the new connection, or the old controller would keep triggering this model.
    disconnect(m_listener);
    m_page = page;
    if (page) {
        m_listener = connect(page, &LearningPlanPageController::changed, this, [this] {
            aboutToNotify();
            Q_EMIT changed();
        });
    }
    pageControllerReplaced();
    aboutToNotify();
    Q_EMIT changed();
}

LearningPlanPageController* LearningPlanPageModel::page() const {
    return m_page;
}

LearningPlanController* LearningPlanPageModel::plan() const {
    return m_page ? m_page->planController() : nullptr;
}

}  // namespace corvanta
