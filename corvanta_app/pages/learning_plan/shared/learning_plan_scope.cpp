/*
 * Holds a page controller for the objects around it, and lets code find that controller, or its
 * plan controller, starting from an object.
 */
#include "pages/learning_plan/shared/learning_plan_scope.h"

#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "widgets/scope_lookup.h"

namespace corvanta {

LearningPlanScope::LearningPlanScope(QObject* parent) : QObject(parent) {}

void LearningPlanScope::setController(LearningPlanPageController* controller) {
    if (m_controller == controller) {
        return;
    }
    m_controller = controller;
    Q_EMIT controllerChanged();
}

QObject* LearningPlanScope::planControllerObject() const {
    return m_controller ? m_controller->planControllerObject() : nullptr;
}

// The nearest scope decides: if it has no controller the result is null, and no outer scope is
// tried. Callers must handle null.
LearningPlanPageController* LearningPlanScope::maybeOf(QObject* object) {
    auto* scope = nearestScopeOf<LearningPlanScope>(object);
    return scope ? scope->controller() : nullptr;
}

LearningPlanController* LearningPlanScope::maybePlanOf(QObject* object) {
    LearningPlanPageController* controller = maybeOf(object);
    return controller ? controller->planController() : nullptr;
}

}  // namespace corvanta
