#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_page_configuration.h"
#include "router/app_router.h"
#include "router/dictation_route_request_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/pdf_word_book/pdf_word_book_types.h"
#include "services/utils/app_exception.h"
#include "services/utils/lifetime_token.h"

namespace corvanta {

class AppProcessingController;

// The leave step of the route page failed and was swallowed; the session hears of it so that
// its next exit leaves again.
class DictationLeaveFailed : public AppException {
public:
    DictationLeaveFailed();
};

// The "/dictation" route page: binds one request (the navigation's, or the stored one after a
// login), waits for a signed-in learner, hands the page its configuration and owns the one way
// out of the dictation. Its own address is the processing-owner token of the page.
class DictationRoutePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap routeState READ routeState WRITE setRouteState NOTIFY routeStateChanged)
    Q_PROPERTY(corvanta::AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(corvanta::AuthSessionController* authSession READ authSession WRITE setAuthSession
                   NOTIFY viewChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool isLeaving READ isLeaving NOTIFY viewChanged)
    Q_PROPERTY(int configurationRevision READ configurationRevision NOTIFY configurationChanged)

public:
    enum class View { PreparingFiles, Page, Missing, Restoring };
    Q_ENUM(View)

    explicit DictationRoutePageState(QObject* parent = nullptr);
    ~DictationRoutePageState() override;

    QVariantMap routeState() const { return m_routeState; }
    // The router's entry: its "extra" and "location" are the inputs. The first call starts the
    // page; later calls are the router rebuilding it.
    void setRouteState(const QVariantMap& routeState);
    void setInputs(std::optional<DictationRouteRequest> request, bool restoreStoredRequest);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    AuthSessionController* authSession() const { return m_authSession; }
    void setAuthSession(AuthSessionController* session);
    // Tests give their own; the process's store and overlay otherwise.
    void setStore(DictationRouteRequestStore* store) { m_store = store; }
    void setProcessing(AppProcessingController* processing) { m_processing = processing; }

    View view() const;
    bool isLeaving() const { return m_isLeaving; }
    bool isRestoring() const { return m_isRestoring; }
    bool restoreFinished() const { return m_restoreFinished; }
    const std::optional<DictationRouteRequest>& attachedRequest() const { return m_attached; }
    int configurationRevision() const { return m_configurationRevision; }
    const void* processingOwner() const { return this; }
    DictationPageConfiguration configuration();

    // True when the dictation was left (or is being left by another call); false when a step
    // failed, the error swallowed and the page kept.
    QCoro::Task<bool> leaveDictation();
    Q_INVOKABLE void leave();
    // The missing-request view's button.
    Q_INVOKABLE void backToPreviousPage();
    QCoro::Task<> openWrongWordsPdf(QString corpusName, std::optional<QString> corpusLabel,
                                    std::optional<qint64> chapterIndex,
                                    std::optional<qint64> testIndex);
    QCoro::Task<> openWrongWordsPdfSelections(QList<DictationSelection> selections);

Q_SIGNALS:
    void routeStateChanged();
    void routerChanged();
    void viewChanged();
    void configurationChanged();

private:
    void start();
    void attachRequest(const DictationRouteRequest& request);
    void restoreRequest();
    QCoro::Task<> runRestore();
    QCoro::Task<> rememberBehindOverlay(DictationRouteRequest request);
    PdfWordBookOpening pdfOpening() const;
    bool hasUser() const;
    DictationRouteRequestStore& store() const;
    AppProcessingController* processing() const;

    QVariantMap m_routeState;
    QPointer<AppRouter> m_router;
    QPointer<AuthSessionController> m_authSession;
    QMetaObject::Connection m_authConnection;
    DictationRouteRequestStore* m_store = nullptr;
    AppProcessingController* m_processing = nullptr;
    bool m_started = false;
    std::optional<DictationRouteRequest> m_request;
    bool m_restoreStoredRequest = false;
    std::optional<DictationRouteRequest> m_attached;
    bool m_isRestoring = false;
    bool m_restoreFinished = false;
    bool m_isLeaving = false;
    int m_configurationRevision = 0;
    LifetimeToken m_lifetime;
};

}  // namespace corvanta
