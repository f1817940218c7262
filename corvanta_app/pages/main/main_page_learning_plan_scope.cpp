#include "main_page_learning_plan_scope.h"

#include <QQuickItem>

#include "main_page_state.h"

namespace corvanta {

namespace {

MainPageLearningPlanHooks& installedHooks() {
    static MainPageLearningPlanHooks hooks;
    return hooks;
}

}  // namespace

void setMainPageLearningPlanHooks(MainPageLearningPlanHooks hooks) {
    installedHooks() = std::move(hooks);
}

MainPageLearningPlanScope::MainPageLearningPlanScope(QObject* parent) : QObject(parent) {
    if (installedHooks().create) {
        m_controller = installedHooks().create(this);
    }
}

MainPageLearningPlanScope::~MainPageLearningPlanScope() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    if (m_controller && installedHooks().dispose) {
        installedHooks().dispose(m_controller);
    }
}

void MainPageLearningPlanScope::setPageState(MainPageState* state) {
    if (m_pageState == state) {
        return;
    }
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_pageState = state;
    if (state) {
        m_connections.append(connect(state, &MainPageState::learningPlanLoadRequested, this,
                                     [this](bool guest) {
                                         if (m_controller && installedHooks().load) {
                                             installedHooks().load(m_controller, guest);
                                         }
                                     }));
        m_connections.append(connect(state, &MainPageState::learningPlanRefreshRequested, this,
                                     [this] {
                                         if (m_controller &&
                                             installedHooks().refreshIfExternalDataChanged) {
                                             installedHooks().refreshIfExternalDataChanged(
                                                 m_controller);
                                         }
                                     }));
        if (const std::optional<bool> guest = state->learningPlanLoadGuest();
            guest && m_controller && installedHooks().load) {
            installedHooks().load(m_controller, *guest);
        }
    }
    emit pageStateChanged();
}

QObject* MainPageLearningPlanScope::maybeOf(QObject* object) {
    for (QObject* current = object; current;) {
        for (QObject* child : current->children()) {
            if (auto* scope = qobject_cast<MainPageLearningPlanScope*>(child)) {
                return scope->notifier();
            }
        }
        // A route's page is owned by no one inside the main page: a stack view only gives it
        // a visual parent, so items follow that.
        auto* item = qobject_cast<QQuickItem*>(current);
        current = item && item->parentItem() ? item->parentItem() : current->parent();
    }
    return nullptr;
}

}  // namespace corvanta
