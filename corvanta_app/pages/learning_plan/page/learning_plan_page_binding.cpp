/*
 * Builds the plan page's controller once a router and an anchor are both known, then carries state
 * between the router's path and that controller. A path goes in through learningPlanRouteState and
 * applyRouteState. A controller change comes out through routeLocation, and
 * learningPlanRouteSyncAction picks the one router move that follows it. applyRoute and syncRoute
 * act only while this page's own path is the router's current one, so a page lower in the stack
 * does not navigate for the page above it.
 */
#include "learning_plan_page_binding.h"

#include "pages/dictation/section_editor/section_edit_page_opener.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "services/utils/detached_task.h"

#include "pages/main/main_page_learning_plan_scope.h"
#include "router/app_router.h"
#include "services/auth/auth_session_controller.h"

#include <QQuickItem>
#include <QUrl>

#include <utility>

namespace corvanta {

namespace {

// The hand-off holds the router weakly, because the controller that keeps it can outlast the
// router; after that a call does nothing.
std::function<void()> loginHandOff(QPointer<AppRouter> router) {
    return [router] {
        if (router) {
            router->goToLoginForGuest();
        }
    };
}

std::function<void(const LoginUser&)> userHandOff(QPointer<AuthSessionController> session) {
    return [session](const LoginUser& changed) {
        if (session) {
            session->updateUser(changed);
        }
    };
}

}  // namespace

// Only the path counts, so "/study/plan/calendar?x=1" still reads as the calendar stage. An
// unknown stage name lands on the hub, while a path outside the plan gives no value, which callers
// take as leave the controller alone.
std::optional<LearningPlanRouteState> learningPlanRouteState(const QString& location) {
    const QString path = QUrl(location).path();
    if (path == QStringLiteral("/study")) {
        return LearningPlanRouteState{};
    }
    // Tested before the general prefix: "book-selection" is not a stage name and would otherwise
    // fall through to the hub.
    if (path == QStringLiteral("/study/plan/book-selection")) {
        return LearningPlanRouteState{true, PlanStage::hub};
    }
    const QString prefix = QStringLiteral("/study/plan/");
    if (path.startsWith(prefix)) {
        if (const auto stage = planStageFromName(path.mid(prefix.size()))) {
            return LearningPlanRouteState{false, *stage};
        }
        return LearningPlanRouteState{};
    }
    return std::nullopt;
}

LearningPlanPageBinding::LearningPlanPageBinding(QObject* parent) : QObject(parent) {}

// Disposes while the binding's members still exist; the controller itself is a child and is
// deleted later by QObject's destructor.
LearningPlanPageBinding::~LearningPlanPageBinding() {
    if (m_controller) {
        m_controller->dispose();
    }
}

void LearningPlanPageBinding::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    m_router = router;
    Q_EMIT routerChanged();
    // The router and the anchor may arrive in either order. build() returns until both are set and
    // does nothing once a controller exists.
    build();
}

void LearningPlanPageBinding::setScopeAnchor(QObject* anchor) {
    if (m_anchor == anchor) {
        return;
    }
    m_anchor = anchor;
    Q_EMIT routerChanged();
    build();
}

void LearningPlanPageBinding::build() {
    if (m_controller || !m_router || !m_anchor) {
        return;
    }
    // A page is made before its stack places it: until it is in the window, the main page's
    // controller cannot be found above it, and the page would make a controller of its own.
    auto* anchorItem = qobject_cast<QQuickItem*>(m_anchor.data());
    // An anchor that is not a QQuickItem has no window to wait for, so building goes on at once.
    if (anchorItem && !anchorItem->window()) {
        // build() can run again while the anchor is still outside a window; the stored connection
        // keeps a second one from being made.
        if (!m_waitForWindow) {
            m_waitForWindow = connect(anchorItem, &QQuickItem::windowChanged, this, [this] {
                auto* item = qobject_cast<QQuickItem*>(m_anchor.data());
                if (item && item->window()) {
                    disconnect(m_waitForWindow);
                    build();
                }
            });
        }
        return;
    }
    // Null when no main page scope is found above the anchor; the page controller then creates and
    // loads a plan controller of its own.
    auto* plan = qobject_cast<LearningPlanController*>(MainPageLearningPlanScope::maybeOf(m_anchor));
    QPointer<AppRouter> router = m_router;
    AuthSessionController* auth = router->authSession();
    std::optional<LoginUser> user = auth ? auth->currentUser() : std::nullopt;
    QPointer<AuthSessionController> session(auth);
    m_controller = new LearningPlanPageController(loginHandOff(router), userHandOff(session), plan,
                                                  user, this);
    // The pages this page declares are pushed as they are; the others go the controller's way.
    m_controller->setPagePusher([this, router](QObject*, const QString& pageId,
                                               LearningPlanPageArguments arguments) {
        if (!router) {
            return;
        }
        // A section's word cards go to the words-card page.
        const auto* cards = std::get_if<WrongWordsPageArguments>(&arguments);
        // The id and the argument type must both match; otherwise the request falls through to the
        // later cases.
        if (pageId == QLatin1String("words-card") && cards) {
            DictationWordsCardRequest request;
            request.corpusName = cards->section.corpusName;
            request.corpusLabel = cards->section.corpusLabel;
            request.chapterIndex = cards->section.chapterIndex;
            request.chapterName = cards->section.chapterName;
            request.testIndex = cards->section.testIndex;
            request.testName = cards->section.sectionName;
            request.words = cards->section.words;
            request.user = cards->user;
            request.onUserUpdated = cards->onUserUpdated;
            startDetached(pushDictationWordsCardPage(std::move(request)));
            return;
        }
        // A today-plan section opens the section editor as an app page of its own.
        if (auto* edit = std::get_if<SectionEditPageArguments>(&arguments);
            edit && pageId == QLatin1String("learning-plan-section-editor")) {
            SectionEditRequest request;
            request.section = edit->section;
            request.account = edit->user;
            request.save = edit->save;
            // The id and the request are parameters, not captures: parameters are moved into the
            // coroutine frame, while captures would die with this temporary lambda at the first
            // suspension.
            startDetached([](QString id, SectionEditRequest editing) -> QCoro::Task<> {
                auto opening = openSectionEditPage(std::move(id), std::move(editing),
                                                   applicationSectionEditEnvironment());
                co_await std::move(opening);
            }(pageId, std::move(request)));
            return;
        }
        // A page that QML has not set, or has since destroyed, is null here and takes the default
        // push below.
        QObject* page = pageId == QLatin1String("learning-plan-book-detail") ? m_bookDetailPage.data()
                        : pageId == QLatin1String("learning-plan-today")     ? m_todayPlanPage.data()
                                                                              : nullptr;
        if (page) {
            router->pushSecondaryPage(QVariant::fromValue(page), pageId);
            return;
        }
        LearningPlanPageController::pushPageByDefault(pageId, std::move(arguments));
    });
    if (auth) {
        // The controller is the connection's context, so the connection ends with it. Both
        // hand-offs are made anew along with the current user, since updateDependencies replaces
        // the three together.
        connect(auth, &AuthSessionController::changed, m_controller, [this, session, router] {
            if (!m_controller || !session) {
                return;
            }
            m_controller->updateDependencies(loginHandOff(router), userHandOff(session),
                                             session->currentUser());
        });
    }
    // QML hears of the controller first, then the route is applied, as the page location may have
    // been set before there was a controller to take it.
    Q_EMIT controllerChanged();
    applyPageRouteState();
}

// Unlike applyRoute, this does not ask whether the router is at this page now, so a page still
// being opened already has its stage.
void LearningPlanPageBinding::applyPageRouteState() {
    if (!m_controller) {
        return;
    }
    if (const auto state = learningPlanRouteState(m_pageLocation)) {
        m_controller->applyRouteState(state->bookSelection, state->stage);
    }
}

void LearningPlanPageBinding::setPageLocation(const QString& location) {
    if (m_pageLocation == location) {
        return;
    }
    m_pageLocation = location;
    Q_EMIT routerChanged();
    applyPageRouteState();
}

void LearningPlanPageBinding::applyRoute() {
    if (!m_controller || !m_router) {
        return;
    }
    const auto state = learningPlanRouteState(m_pageLocation);
    const QString current = QUrl(m_router->location()).path();
    // A page for "/study" that lies under "/study/plan/target" stops here and leaves the shared
    // stage to the page on top.
    if (!state || current != learningPlanRoutePath(*state)) {
        return;
    }
    m_controller->applyRouteState(state->bookSelection, state->stage);
    m_controller->refreshProgressOnPlanSurfaceEntry();
}

// Only records the wish, and only for the page on top; syncRoute uses it up on the controller
// change that follows.
void LearningPlanPageBinding::requestPop() {
    const auto state = learningPlanRouteState(m_pageLocation);
    if (m_router && state && QUrl(m_router->location()).path() == learningPlanRoutePath(*state)) {
        m_popRequested = true;
    }
}

void LearningPlanPageBinding::syncRoute() {
    if (!m_controller || !m_router) {
        return;
    }
    const auto state = learningPlanRouteState(m_pageLocation);
    const QString pagePath = state ? learningPlanRoutePath(*state) : QString();
    const QString location = m_controller->routeLocation();
    // Cleared even if the action turns out to be none, so one back action cannot turn a later,
    // unrelated change into a pop.
    const bool popRequested = std::exchange(m_popRequested, false);
    switch (learningPlanRouteSyncAction(QUrl(m_router->location()).path(), pagePath, location,
                                        popRequested, m_router->canPop(), m_compactWindow)) {
    case LearningPlanRouteSync::none:
        return;
    case LearningPlanRouteSync::pop:
        m_router->pop();
        return;
    case LearningPlanRouteSync::replace:
        // The router has no replacement: the setup page leaves and the active plan takes its place.
        m_router->pop();
        m_router->push(location);
        return;
    case LearningPlanRouteSync::push:
        m_router->push(location);
        return;
    case LearningPlanRouteSync::go:
        m_router->go(location);
        return;
    }
}

// Book selection wins over the stage, and the hub has the short path. The result must equal what
// the controller's routeLocation gives for the same state, because syncRoute compares the two as
// text.
QString learningPlanRoutePath(const LearningPlanRouteState& state) {
    if (state.bookSelection) {
        return QStringLiteral("/study/plan/book-selection");
    }
    if (state.stage == PlanStage::hub) {
        return QStringLiteral("/study");
    }
    return QStringLiteral("/study/plan/") + planStageName(state.stage);
}

// Pure decision, with the cases in order of priority. In a compact window, "/study" with the
// controller at "/study/plan/target" gives push; the same change in a wide window gives go.
LearningPlanRouteSync learningPlanRouteSyncAction(const QString& currentPath,
                                                  const QString& pagePath,
                                                  const QString& location, bool popRequested,
                                                  bool canPop, bool compact) {
    if (pagePath.isEmpty() || currentPath != pagePath || !learningPlanRouteState(currentPath)
        || currentPath == location) {
        return LearningPlanRouteSync::none;
    }
    // With nothing to pop, a back action skips the compact case too and ends in go, so that going
    // back never pushes a page.
    if (popRequested && canPop) {
        return LearningPlanRouteSync::pop;
    }
    if (compact && !popRequested) {
        // Once a plan is set up, going back from it should not return to the setup page, so this
        // one step replaces the top route.
        if (currentPath == QStringLiteral("/study/plan/target")
            && location == QStringLiteral("/study/plan/active")) {
            return LearningPlanRouteSync::replace;
        }
        return LearningPlanRouteSync::push;
    }
    return LearningPlanRouteSync::go;
}

}  // namespace corvanta
