#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

#include "dictation_page_rules.h"
#include "dictation_page_scope.h"
#include "pages/dictation/completion/dictation_completion_dialog.h"
#include "pages/dictation/main_controller/dictation_page_configuration.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/route_page/dictation_route_page_state.h"
#include "router/app_route_observer.h"
#include "services/utils/lifetime_token.h"

namespace corvanta {

// The state of the dictation page: creates and owns the session, ties it to the application's
// lifecycle and to the routes over the page, starts the first load once the route's entrance
// has ended, and runs every session change through the update runner.
class DictationPageState : public QObject, private AppRouteAware {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::DictationRoutePageState* routePage READ routePage WRITE setRoutePage NOTIFY
                   routePageChanged)
    Q_PROPERTY(corvanta::DictationPageScope* scope READ scope CONSTANT)
    Q_PROPERTY(corvanta::DictationCompletionDialogPresenter* completionDialog READ completionDialog
                   CONSTANT)
    // The location of the route the page sits on, as the route observer names it.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    // False while the route's entrance transition runs.
    Q_PROPERTY(bool entranceDone READ entranceDone WRITE setEntranceDone NOTIFY entranceDoneChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    explicit DictationPageState(QObject* parent = nullptr);
    ~DictationPageState() override;

    DictationRoutePageState* routePage() const { return m_routePage; }
    void setRoutePage(DictationRoutePageState* routePage);
    DictationPageScope* scope() const { return m_scope; }
    DictationCompletionDialogPresenter* completionDialog() const { return m_completion.get(); }
    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    bool entranceDone() const { return m_entranceDone; }
    void setEntranceDone(bool done);
    bool started() const { return m_session != nullptr; }
    bool initialLoadStarted() const { return m_initialLoadStarted; }
    DictationSessionController* session() const { return m_session; }
    const DictationPageUpdateRunner& updateRunner() const { return *m_runner; }

    // Tests hand the session its fakes and the page a keyboard of their own.
    void setSessionEnvironment(DictationSessionEnvironment environment);
    void setSoftKeyboard(DictationSoftKeyboard* keyboard) { m_scope->setSoftKeyboard(keyboard); }
    // Runs the first frame waits of the dialog; the overlay's frames by default.
    void setEndOfFrame(std::function<QCoro::Task<>()> endOfFrame);

    // Creates and initialises the session once the configuration is there.
    Q_INVOKABLE void start();
    // The page leaves the tree: the session closes without anyone waiting.
    Q_INVOKABLE void dispose();
    // A system back request, or a completed edge swipe: the page never pops by itself.
    Q_INVOKABLE void requestExit();

    void runUpdate(const std::function<void()>& change);
    void handleApplicationState(Qt::ApplicationState state);
    void handleAboutToQuit();

Q_SIGNALS:
    void routePageChanged();
    void routeNameChanged();
    void entranceDoneChanged();
    void startedChanged();

private:
    void didPushNext() override;
    void didPopNext() override;
    bool transitionIsDialogOrSheet() const;
    void scheduleInitialLoad();
    void subscribeRoute();
    void onConfigurationChanged();
    bool mounted() const { return m_mounted; }

    QPointer<DictationRoutePageState> m_routePage;
    DictationPageScope* m_scope;
    DictationSoftKeyboard* m_systemKeyboard;
    std::shared_ptr<DictationCompletionDialogPresenter> m_completion;
    std::function<QCoro::Task<>()> m_endOfFrame;
    std::optional<DictationSessionEnvironment> m_environment;
    QPointer<DictationSessionController> m_session;
    std::unique_ptr<DictationPageUpdateRunner> m_runner;
    QString m_routeName;
    std::optional<AppObservedRoute> m_subscribedRoute;
    bool m_entranceDone = true;
    bool m_initialLoadStarted = false;
    bool m_mounted = false;
    bool m_disposed = false;
    // The practice-audio preload had started when another route covered the page.
    bool m_preloadStartedWhenCovered = false;
    QList<QMetaObject::Connection> m_connections;
    // Last: the callbacks handed to the session stop before any member goes.
    LifetimeToken m_lifetime;
};

}  // namespace corvanta
