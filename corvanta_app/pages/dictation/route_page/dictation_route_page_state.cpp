#include "dictation_route_page_state.h"

#include <qcoro/qcorosignal.h>

#include "router/dictation_route_request.h"
#include "services/dictation/dictation_processing.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

const QUrl kDefaultPdfPage(QStringLiteral("qrc:/Corvanta/DictationPage/PdfWordBookPage.qml"));

// The session's onLeave. A coroutine of its own, holding its handle by value: the session keeps
// copies of the callback that outlive the page.
QCoro::Task<> leaveReportingFailure(LifetimeGuarded<DictationRoutePageState> page) {
    if (!page) {
        co_return;
    }
    QCoro::Task<bool> leaving = page->leaveDictation();
    const bool left = co_await std::move(leaving);
    if (!left) {
        throw DictationLeaveFailed();
    }
}

}  // namespace

DictationLeaveFailed::DictationLeaveFailed() : AppException(QString()) {}

DictationRoutePageState::DictationRoutePageState(QObject* parent)
    : QObject(parent), m_pdfPageUrl(kDefaultPdfPage) {}

DictationRoutePageState::~DictationRoutePageState() {
    processing()->cancelOwner(processingOwner());
    if (m_attached) {
        startDetached(store().release(*m_attached));
    }
}

DictationRouteRequestStore& DictationRoutePageState::store() const {
    return m_store ? *m_store : DictationRouteRequestStore::instance();
}

AppProcessingController* DictationRoutePageState::processing() const {
    return m_processing ? m_processing : AppProcessingController::instance();
}

void DictationRoutePageState::setRouteState(const QVariantMap& routeState) {
    m_routeState = routeState;
    const QVariant extra = routeState.value(QStringLiteral("extra"));
    const QString location = routeState.value(QStringLiteral("location")).toString();
    // Only an entry without any accompanying object may restore the stored request.
    const bool noObject = !extra.isValid() || extra.isNull();
    setInputs(DictationRouteRequest::fromRouteState(extra, location), noObject);
    Q_EMIT routeStateChanged();
}

void DictationRoutePageState::setInputs(std::optional<DictationRouteRequest> request,
                                        bool restoreStoredRequest) {
    const bool wasStarted = m_started;
    const bool oldRestore = m_restoreStoredRequest;
    m_request = std::move(request);
    m_restoreStoredRequest = restoreStoredRequest;
    if (!wasStarted) {
        start();
        return;
    }
    if (m_request && m_request != m_attached) {
        attachRequest(*m_request);
        m_restoreFinished = true;
        Q_EMIT viewChanged();
        return;
    }
    if (!m_attached && m_restoreStoredRequest && !oldRestore) {
        restoreRequest();
    }
}

void DictationRoutePageState::start() {
    m_started = true;
    if (m_request) {
        attachRequest(*m_request);
    } else if (m_restoreStoredRequest) {
        restoreRequest();
    } else {
        m_restoreFinished = true;
    }
    Q_EMIT viewChanged();
}

void DictationRoutePageState::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    m_router = router;
    Q_EMIT routerChanged();
}

void DictationRoutePageState::setAuthSession(AuthSessionController* session) {
    if (m_authSession == session) {
        return;
    }
    QObject::disconnect(m_authConnection);
    m_authSession = session;
    if (session) {
        // The page follows the signed-in learner: it shows once one is there.
        m_authConnection = connect(session, &AuthSessionController::changed, this, [this] {
            Q_EMIT viewChanged();
            ++m_configurationRevision;
            Q_EMIT configurationChanged();
        });
    }
    Q_EMIT viewChanged();
}

bool DictationRoutePageState::hasUser() const {
    return m_authSession && m_authSession->currentUser().has_value();
}

DictationRoutePageState::View DictationRoutePageState::view() const {
    if (!hasUser()) {
        return View::PreparingFiles;
    }
    if (m_attached) {
        return View::Page;
    }
    if (!m_isRestoring) {
        return View::Missing;
    }
    return View::Restoring;
}

void DictationRoutePageState::attachRequest(const DictationRouteRequest& request) {
    if (m_attached && *m_attached != request) {
        startDetached(store().release(*m_attached));
    }
    m_attached = request;
    store().retain(request);
    ++m_configurationRevision;
    Q_EMIT configurationChanged();
    startDetached(rememberBehindOverlay(request));
}

QCoro::Task<> DictationRoutePageState::rememberBehindOverlay(DictationRouteRequest request) {
    const auto self = m_lifetime.guard(this);
    DictationProcessingOptions options;
    options.owner = processingOwner();
    options.controller = processing();
    // A page removed before the overlay showed has released the request: nothing to write.
    // Every awaited task is named: this compiler destroys a temporary of a co_await operand
    // twice.
    std::function<QCoro::Task<>()> remember = [self, request]() -> QCoro::Task<> {
        if (self) {
            QCoro::Task<> writing = self->store().remember(request);
            co_await std::move(writing);
        }
    };
    QCoro::Task<> running = runDictationProcessing<void>(std::move(remember), options);
    co_await std::move(running);
}

void DictationRoutePageState::restoreRequest() {
    if (m_isRestoring || m_restoreFinished) {
        return;
    }
    m_isRestoring = true;
    Q_EMIT viewChanged();
    startDetached(runRestore());
}

QCoro::Task<> DictationRoutePageState::runRestore() {
    const auto self = m_lifetime.guard(this);
    DictationProcessingOptions options;
    options.owner = processingOwner();
    options.controller = processing();
    std::optional<DictationRouteRequest> restored;
    try {
        QCoro::Task<std::optional<DictationRouteRequest>> reading =
            runDictationProcessing<std::optional<DictationRouteRequest>>(
                [self]() -> QCoro::Task<std::optional<DictationRouteRequest>> {
                    if (!self) {
                        co_return std::nullopt;
                    }
                    QCoro::Task<std::optional<DictationRouteRequest>> reading =
                        self->store().restore();
                    std::optional<DictationRouteRequest> found = co_await std::move(reading);
                    co_return found;
                },
                options);
        restored = co_await std::move(reading);
    } catch (...) {
        // An unreadable stored request restores as none.
    }
    if (!self) {
        co_return;
    }
    if (!m_attached && restored) {
        m_attached = restored;
        store().retain(*restored);
        ++m_configurationRevision;
        Q_EMIT configurationChanged();
    }
    m_isRestoring = false;
    m_restoreFinished = true;
    Q_EMIT viewChanged();
}

DictationPageConfiguration DictationRoutePageState::configuration() {
    DictationPageConfiguration configuration;
    if (m_authSession) {
        configuration.user = m_authSession->currentUser();
        QPointer<AuthSessionController> session = m_authSession;
        configuration.onUserUpdated = [session](const LoginUser& user) {
            if (session) {
                session->updateUser(user);
            }
        };
    }
    configuration.processingOwner = processingOwner();
    const auto self = m_lifetime.guard(this);
    configuration.onLeave = [self] { return leaveReportingFailure(self); };
    if (m_attached) {
        const DictationRouteRequest& request = *m_attached;
        DictationSectionEntry& section = configuration.section;
        section.corpusName = request.corpusName;
        section.corpusLabel = request.corpusLabel;
        section.chapterIndex = request.chapterIndex;
        section.testIndex = request.testIndex;
        section.wordIndex = request.wordIndex;
        section.hasExplicitTarget = request.isArticle.value_or(false) ||
                                    request.chapterIndex.has_value() ||
                                    request.testIndex.has_value();
        section.startInListenOnlyMode = request.startInListenOnlyMode;
        configuration.article.description = request.articleDescription;
        configuration.article.isArticle = request.isArticle;
    }
    configuration.wrongWords = QVariant::fromValue<QObject*>(this);
    return configuration;
}

QCoro::Task<bool> DictationRoutePageState::leaveDictation() {
    if (m_isLeaving) {
        co_return true;
    }
    m_isLeaving = true;
    Q_EMIT viewChanged();
    const auto self = m_lifetime.guard(this);
    try {
        processing()->cancelOwner(processingOwner());
        if (m_attached) {
            QCoro::Task<> clearing = store().clear(*m_attached);
            co_await std::move(clearing);
        }
        if (!self) {
            co_return true;
        }
        if (!m_router) {
            throw DictationLeaveFailed();
        }
        if (m_router->canPop()) {
            m_router->pop();
        } else {
            m_router->go(QStringLiteral("/"));
        }
        co_return true;
    } catch (...) {
        // Swallowed: the page stays for another attempt.
    }
    if (self) {
        m_isLeaving = false;
        Q_EMIT viewChanged();
    }
    co_return false;
}

void DictationRoutePageState::leave() {
    QCoro::Task<bool> leaving = leaveDictation();
    startDetached([](QCoro::Task<bool> task) -> QCoro::Task<> {
        co_await std::move(task);
    }(std::move(leaving)));
}

void DictationRoutePageState::backToPreviousPage() {
    if (!m_router) {
        return;
    }
    if (m_router->canPop()) {
        m_router->pop();
    } else {
        m_router->go(QStringLiteral("/"));
    }
}

QCoro::Task<> DictationRoutePageState::pushPdfPage(QString slug) {
    if (!m_router) {
        co_return;
    }
    QPointer<AppRouter> router = m_router;
    const QString pageKey = router->pushAppPage(QVariant(m_pdfPageUrl), slug);
    if (pageKey.isEmpty()) {
        co_return;
    }
    // Ends when the pushed page closes.
    while (router) {
        auto poppedSignal = qCoro(router.data(), &AppRouter::popped);
        const auto popped = co_await std::move(poppedSignal);
        if (!router || std::get<0>(popped) == pageKey || !router->containsPage(pageKey)) {
            co_return;
        }
    }
}

// The PDF word book is not built yet: its page is a stand-in that takes no selection.
QCoro::Task<> DictationRoutePageState::openWrongWordsPdf(QString corpusName,
                                                         std::optional<QString> corpusLabel,
                                                         std::optional<qint64> chapterIndex,
                                                         std::optional<qint64> testIndex) {
    Q_UNUSED(corpusName);
    Q_UNUSED(corpusLabel);
    Q_UNUSED(chapterIndex);
    Q_UNUSED(testIndex);
    if (!hasUser()) {
        co_return;
    }
    QCoro::Task<> pushing = pushPdfPage(QStringLiteral("dictation-wrong-word-pdf"));
    co_await std::move(pushing);
}

QCoro::Task<> DictationRoutePageState::openWrongWordsPdfSelections(QList<QVariantMap> selections) {
    if (selections.isEmpty() || !hasUser()) {
        co_return;
    }
    QCoro::Task<> pushing = pushPdfPage(QStringLiteral("dictation-wrong-words-pdf-selection"));
    co_await std::move(pushing);
}

}  // namespace corvanta
