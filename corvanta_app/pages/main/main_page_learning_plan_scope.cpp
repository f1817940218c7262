/*
 * Ties one controller, built through installed hooks, to the lifetime of a scope object, and
 * forwards the page state's load and refresh signals to it. The hooks have to be installed before
 * a scope is constructed, since `create` is called only there. The later steps test both the
 * controller and their hook, and do nothing when either is missing.
 */
#include "main_page_learning_plan_scope.h"

#include "main_page_state.h"
#include "widgets/scope_lookup.h"

namespace corvanta {

namespace {

MainPageLearningPlanHooks& installedHooks() {
    static MainPageLearningPlanHooks hooks;
    return hooks;
}

}  // namespace

// Replaces the whole set. A scope built earlier keeps its controller, but its next load, refresh
// or dispose goes through the new hooks, as they are looked up at each call.
void setMainPageLearningPlanHooks(MainPageLearningPlanHooks hooks) {
    installedHooks() = std::move(hooks);
}

MainPageLearningPlanScope::MainPageLearningPlanScope(QObject* parent) : QObject(parent) {
    if (installedHooks().create) {
        m_controller = installedHooks().create(this);
    }
}

MainPageLearningPlanScope::~MainPageLearningPlanScope() {
    // The connections go first, so no request reaches the controller once it is disposed.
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
        // The state may have signalled its load before this connection existed, and does not
        // repeat it. For a visitor already seen, `guest` holds true and load(controller, true)
        // runs here; before the first load it is empty.
        if (const std::optional<bool> guest = state->learningPlanLoadGuest();
            guest && m_controller && installedHooks().load) {
            installedHooks().load(m_controller, *guest);
        }
    }
    emit pageStateChanged();
}

QObject* MainPageLearningPlanScope::maybeOf(QObject* object) {
    // A route's page is owned by no one inside the main page: the lookup follows visual parents.
    auto* scope = nearestScopeOf<MainPageLearningPlanScope>(object);
    return scope ? scope->notifier() : nullptr;
}

}  // namespace corvanta
