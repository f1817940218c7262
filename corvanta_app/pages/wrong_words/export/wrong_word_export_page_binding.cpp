/*
 * Connects an export page state to the router as soon as QML assigns one: the account, first book
 * and plan go in, then the signals are wired and the chapters loaded. The page key and the initial
 * book name are read only in setRouter(), so they must be set before the router.
 */
#include "pages/wrong_words/export/wrong_word_export_page_binding.h"

#include "pages/main/main_page_learning_plan_scope.h"
#include "pages/wrong_words/vocabulary_export_destination.h"
#include "services/auth/auth_session_controller.h"

namespace corvanta {

WrongWordExportPageBinding::WrongWordExportPageBinding(QObject* parent)
    : QObject(parent), m_state(new WrongWordExportPageState(this)) {}

void WrongWordExportPageBinding::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    m_router = router;
    if (m_router) {
        AuthSessionController* auth = m_router->authSession();
        const auto request = m_pageKey.isEmpty()
                                 ? nullptr
                                 : VocabularyExportDestinationRequests::instance().take(m_pageKey);
        if (request) {
            m_state->setUser(request->user);
            m_state->setInitialCorpusName(request->initialCorpusName);
        } else {
            m_state->setUser(auth ? auth->currentUser() : std::nullopt);
            m_state->setInitialCorpusName(m_initialCorpusName);
        }
        // The opener's plan is the main page's, as is this page's own scope.
        QObject* plan = request ? request->planController.data() : nullptr;
        // A request without a live plan controller falls back to the scope found from the parent,
        // just as a missing request does.
        m_state->setPlanController(plan ? plan : MainPageLearningPlanScope::maybeOf(parent()));
        connect(m_router, &AppRouter::popped, m_state, [this](const QString&, const QVariant&) {
            m_state->reload();
        });
        connect(m_router, &AppRouter::locationChanged, m_state,
                [this] { m_state->handlePageNavigationChanged(); });
        // Comes last because loading reads the account at once, and the plan and first book later.
        m_state->reload();
    }
    Q_EMIT stateChanged();
}

}  // namespace corvanta
