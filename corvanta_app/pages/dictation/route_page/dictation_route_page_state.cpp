/*
 * Binds one dictation request to the route page, taken from the navigation or from the store, and
 * builds the page's configuration from it. The first call of setInputs() starts the page, and
 * later calls can swap the request. An attached request is retained in the store until another
 * replaces it or the page is destroyed. Storing and restoring run detached behind the processing
 * overlay, with this object's address as owner, and reach the page through a lifetime guard
 * because it may be gone when they resume. Leaving clears the stored request before it navigates,
 * and a failed step keeps the page for another try.
 */
#include "dictation_route_page_state.h"

#include <qcoro/qcorosignal.h>

#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "router/dictation_route_request.h"
#include "services/dictation/dictation_processing.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

// Finishes at once. It gives the callbacks of a destroyed page a task to return, so their caller
// can await it as usual.
QCoro::Task<> nothingToOpen() {
    co_return;
}

// The session's onLeave. A coroutine of its own, holding its handle by value: the session keeps
// copies of the callback that outlive the page.
QCoro::Task<> leaveReportingFailure(LifetimeGuarded<DictationRoutePageState> page) {
    // A page that is already gone counts as left, so the session sees no failure.
    if (!page) {
        co_return;
    }
    QCoro::Task<bool> leaving = page->leaveDictation();
    const bool left = co_await std::move(leaving);
    // The callback's task carries no value, so the false from leaveDictation() has to travel as an
    // exception.
    if (!left) {
        throw DictationLeaveFailed();
    }
}

}  // namespace

DictationLeaveFailed::DictationLeaveFailed() : AppException(QString()) {}

DictationRoutePageState::DictationRoutePageState(QObject* parent) : QObject(parent) {}

DictationRoutePageState::~DictationRoutePageState() {
    // The owner token is this object's raw address, so its work must be cancelled before the
    // address can be reused by another object.
    processing()->cancelOwner(processingOwner());
    if (m_attached) {
        // Balances the retain() made when the request was attached. It runs detached because a
        // destructor cannot await.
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
    // If an object is present but yields no request, nothing is restored either, and a signed-in
    // learner gets the Missing view.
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
    // Compared with the attached request, so a router rebuild with the same one does not retain
    // and store it again. A rebuild without a request leaves the attached one in place.
    if (m_request && m_request != m_attached) {
        attachRequest(*m_request);
        // A restore still running finds m_attached set when it resumes and drops its own result.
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
    // Without this, changes in a replaced session would still raise the revision of this page.
    QObject::disconnect(m_authConnection);
    m_authSession = session;
    if (session) {
        // The page follows the signed-in learner: it shows once one is there.
        m_authConnection = connect(session, &AuthSessionController::changed, this, [this] {
            Q_EMIT viewChanged();
            // The configuration holds a copy of the current user, so a session change makes an
            // earlier configuration stale.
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
    // The order of the checks matters: without a user, even an attached request stays hidden
    // behind PreparingFiles.
    if (!hasUser()) {
        return View::PreparingFiles;
    }
    if (m_attached) {
        return View::Page;
    }
    // With no request attached and no restore running, nothing more is on its way.
    if (!m_isRestoring) {
        return View::Missing;
    }
    return View::Restoring;
}

void DictationRoutePageState::attachRequest(const DictationRouteRequest& request) {
    if (m_attached && *m_attached != request) {
        // The former request is released before m_attached is overwritten, as its value is needed
        // for the call.
        startDetached(store().release(*m_attached));
    }
    m_attached = request;
    store().retain(request);
    ++m_configurationRevision;
    Q_EMIT configurationChanged();
    startDetached(rememberBehindOverlay(request));
}

// Takes the request by value: the coroutine can suspend and go on after the caller's reference has
// ended.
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
    // One restore at a time, and none once the page's start is settled.
    if (m_isRestoring || m_restoreFinished) {
        return;
    }
    // Set before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. If it finished straight away, setting the flag afterwards would leave the page
    // in Restoring.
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
    // The page may have been destroyed during the wait, so no member can be touched before this
    // check.
    if (!self) {
        co_return;
    }
    // A request attached by navigation during the wait wins over the stored one. Unlike
    // attachRequest(), this does not write the request back, since it was just read from the
    // store.
    if (!m_attached && restored) {
        m_attached = restored;
        store().retain(*restored);
        ++m_configurationRevision;
        Q_EMIT configurationChanged();
    }
    // Reached whether a request was found, none was stored or reading failed, so view() moves on
    // from Restoring to Page or Missing.
    m_isRestoring = false;
    m_restoreFinished = true;
    Q_EMIT viewChanged();
}

DictationPageConfiguration DictationRoutePageState::configuration() {
    DictationPageConfiguration configuration;
    if (m_authSession) {
        configuration.user = m_authSession->currentUser();
        // The callback can outlive the session, so it holds a QPointer and drops the update once
        // the session is gone.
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
    // Without an attached request the section and article parts keep their defaults.
    if (m_attached) {
        const DictationRouteRequest& request = *m_attached;
        DictationSectionEntry& section = configuration.section;
        section.corpusName = request.corpusName;
        section.corpusLabel = request.corpusLabel;
        section.chapterIndex = request.chapterIndex;
        section.testIndex = request.testIndex;
        section.wordIndex = request.wordIndex;
        // Tests whether an index is present, not its value: chapterIndex 0 is an explicit target,
        // while a request with just a corpus name and a word index is not.
        section.hasExplicitTarget = request.isArticle.value_or(false) ||
                                    request.chapterIndex.has_value() ||
                                    request.testIndex.has_value();
        section.startInListenOnlyMode = request.startInListenOnlyMode;
        configuration.article.description = request.articleDescription;
        configuration.article.isArticle = request.isArticle;
    }
    // The summary's PDF opens the word book with the current section or the chosen ones.
    DictationWrongWordsEntry wrongWords;
    wrongWords.openSelections = [self](QList<DictationSelection> selections) {
        return self ? self->openWrongWordsPdfSelections(std::move(selections)) : nothingToOpen();
    };
    wrongWords.openSection = [self](QString corpusName, QString corpusLabel, int chapterIndex,
                                    int testIndex) {
        return self ? self->openWrongWordsPdf(std::move(corpusName), std::move(corpusLabel),
                                              chapterIndex, testIndex)
                    : nothingToOpen();
    };
    configuration.wrongWords = QVariant::fromValue(wrongWords);
    return configuration;
}

QCoro::Task<bool> DictationRoutePageState::leaveDictation() {
    // A second call returns true without waiting for the first. The flag also stays set after a
    // successful exit, which prevents navigating twice.
    if (m_isLeaving) {
        co_return true;
    }
    m_isLeaving = true;
    Q_EMIT viewChanged();
    const auto self = m_lifetime.guard(this);
    try {
        processing()->cancelOwner(processingOwner());
        if (m_attached) {
            // Awaited before navigating, so that a failure here leaves the learner on the page
            // with the request still attached.
            QCoro::Task<> clearing = store().clear(*m_attached);
            co_await std::move(clearing);
        }
        // A page destroyed while the request was being cleared has been left already.
        if (!self) {
            co_return true;
        }
        if (!m_router) {
            // Thrown into the handler below, so a missing router ends like a failed clear: the
            // page stays and the result is false.
            throw DictationLeaveFailed();
        }
        if (m_router->canPop()) {
            m_router->pop();
        } else {
            // With no page to go back to, the way out is the root route.
            m_router->go(QStringLiteral("/"));
        }
        co_return true;
    } catch (...) {
        // Swallowed: the page stays for another attempt.
    }
    // Lowering the flag lets the next attempt run instead of being taken for one under way.
    if (self) {
        m_isLeaving = false;
        Q_EMIT viewChanged();
    }
    co_return false;
}

void DictationRoutePageState::leave() {
    QCoro::Task<bool> leaving = leaveDictation();
    // The task is passed as a parameter because parameters live in the coroutine's frame, while
    // captures would end with the temporary lambda. The result is dropped; the page's own signals
    // show how it went.
    startDetached([](QCoro::Task<bool> task) -> QCoro::Task<> {
        co_await std::move(task);
    }(std::move(leaving)));
}

// Plain navigation: unlike leaveDictation(), it neither clears the stored request nor marks the
// page as leaving.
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

// The part both PDF entries share; each caller adds its own selection.
PdfWordBookOpening DictationRoutePageState::pdfOpening() const {
    PdfWordBookOpening opening;
    opening.user = m_authSession ? m_authSession->currentUser() : std::nullopt;
    opening.wrongOnly = true;
    opening.layout = PdfWordBookLayout::dictationTable;
    return opening;
}

QCoro::Task<> DictationRoutePageState::openWrongWordsPdf(QString corpusName,
                                                         std::optional<QString> corpusLabel,
                                                         std::optional<qint64> chapterIndex,
                                                         std::optional<qint64> testIndex) {
    Q_UNUSED(corpusLabel);
    if (!hasUser()) {
        co_return;
    }
    PdfWordBookOpening opening = pdfOpening();
    // A missing index becomes 0: chapter 3 without a test opens as chapter 3, test 0.
    opening.initialSelection =
        PdfWordBookSelection{corpusName, static_cast<int>(chapterIndex.value_or(0)),
                             static_cast<int>(testIndex.value_or(0))};
    co_await openPdfWordBookPage(QStringLiteral("dictation-wrong-word-pdf"), std::move(opening));
}

QCoro::Task<> DictationRoutePageState::openWrongWordsPdfSelections(
    QList<DictationSelection> selections) {
    if (selections.isEmpty() || !hasUser()) {
        co_return;
    }
    // A single selection takes the route of the current section, so initialSelections stays empty
    // and the other page name is used.
    if (selections.size() == 1) {
        const DictationSelection& only = selections.first();
        co_await openWrongWordsPdf(only.corpusName, only.corpusLabel, only.chapterIndex,
                                   only.testIndex);
        co_return;
    }
    PdfWordBookOpening opening = pdfOpening();
    for (const DictationSelection& selection : selections) {
        opening.initialSelections.append(PdfWordBookSelection{
            selection.corpusName, selection.chapterIndex, selection.testIndex});
    }
    // At least two selections were appended by now, so first() has an element. The page starts on
    // the first one chosen.
    opening.initialSelection = opening.initialSelections.first();
    co_await openPdfWordBookPage(QStringLiteral("dictation-wrong-words-pdf-selection"),
                                 std::move(opening));
}

}  // namespace corvanta
