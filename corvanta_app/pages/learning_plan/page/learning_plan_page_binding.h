#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "learning_plan_page_controller.h"
#include "router/app_router.h"

namespace corvanta {

// Builds the plan page's controller from what the page has in QML: the main page's plan
// controller, the router's signed-in account and its login hand-off, and keeps the route and
// the controller's state in step both ways.
class LearningPlanPageBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QObject* scopeAnchor READ scopeAnchor WRITE setScopeAnchor NOTIFY routerChanged)
    Q_PROPERTY(LearningPlanPageController* controller READ controller NOTIFY controllerChanged)
    // The location of the route this page was opened for.
    Q_PROPERTY(QString pageLocation READ pageLocation WRITE setPageLocation NOTIFY routerChanged)
    // The window is narrower than the wide layout's 700 pixels.
    Q_PROPERTY(bool compactWindow MEMBER m_compactWindow NOTIFY routerChanged)
    // The pages the narrow layout pushes for a book's detail and today's plan.
    Q_PROPERTY(QObject* bookDetailPage MEMBER m_bookDetailPage NOTIFY routerChanged)
    Q_PROPERTY(QObject* todayPlanPage MEMBER m_todayPlanPage NOTIFY routerChanged)

public:
    explicit LearningPlanPageBinding(QObject* parent = nullptr);
    ~LearningPlanPageBinding() override;

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QObject* scopeAnchor() const { return m_anchor; }
    void setScopeAnchor(QObject* anchor);
    LearningPlanPageController* controller() const { return m_controller; }

    QString pageLocation() const { return m_pageLocation; }
    void setPageLocation(const QString& location);

    // Router to controller: applies the page's route once it is the router's current one.
    Q_INVOKABLE void applyRoute();
    // Controller to router, after the frame of a controller change.
    Q_INVOKABLE void syncRoute();
    // A back action: the next controller change pops the route instead of navigating.
    Q_INVOKABLE void requestPop();

Q_SIGNALS:
    void routerChanged();
    void controllerChanged();

private:
    void build();
    // The page lands on its route's stage when it is made and when its route changes.
    void applyPageRouteState();

    QPointer<AppRouter> m_router;
    QPointer<QObject> m_anchor;
    QPointer<LearningPlanPageController> m_controller;
    QString m_pageLocation;
    bool m_compactWindow = false;
    QPointer<QObject> m_bookDetailPage;
    QPointer<QObject> m_todayPlanPage;
    bool m_popRequested = false;
    QMetaObject::Connection m_waitForWindow;
};

// The stage and book-selection flag a plan route asks for; none for a route outside the plan.
struct LearningPlanRouteState {
    bool bookSelection = false;
    PlanStage stage = PlanStage::hub;
    bool operator==(const LearningPlanRouteState&) const = default;
};
std::optional<LearningPlanRouteState> learningPlanRouteState(const QString& location);
// The path of a plan route state ("/study", "/study/plan/book-selection", "/study/plan/<stage>").
QString learningPlanRoutePath(const LearningPlanRouteState& state);

// How the router follows the controller: nothing, pop, replace the top route, push, or go
// (which replaces the branch's stack).
enum class LearningPlanRouteSync { none, pop, replace, push, go };
LearningPlanRouteSync learningPlanRouteSyncAction(const QString& currentPath,
                                                  const QString& pagePath,
                                                  const QString& location, bool popRequested,
                                                  bool canPop, bool compact);

}  // namespace corvanta
