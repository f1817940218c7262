/*
 * Carries a launch from a calling page to the dictation route as one long coroutine: overlay,
 * sign-in check, optional corpus preparation, storing the request, pushing the route, waiting for
 * it to close and announcing changed practice data. m_busy turns away a second launch, and
 * m_generation identifies the running one, so a cancel or dispose() ends it by raising the number.
 * The page, the launcher and the router can each disappear while the coroutine is suspended, which
 * is why checks follow the waits.
 */
#include "dictation_launcher.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <coroutine>
#include <exception>
#include <memory>

#include "l10n/uii18n.h"
#include "router/app_page_closed.h"
#include "router/app_router.h"
#include "router/dictation_route_request_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

// A missing key yields an invalid QVariant and non-numeric text clears ok; both become nullopt, so
// index 0 stays distinct from "not given". For example "3" gives 3 and "abc" gives nullopt.
std::optional<qint64> optionalIndex(const QVariantMap& options, const QString& key) {
    const QVariant value = options.value(key);
    bool ok = false;
    const qint64 index = value.toLongLong(&ok);
    if (!value.isValid() || value.isNull() || !ok) {
        return std::nullopt;
    }
    return index;
}

}  // namespace

DictationLauncher::DictationLauncher(QObject* parent) : QObject(parent) {}

DictationLauncher::~DictationLauncher() {
    dispose();
}

void DictationLauncher::setEnvironment(DictationLauncherEnvironment environment) {
    m_environment = std::move(environment);
}

AppRouter* DictationLauncher::router() const {
    return m_environment.router ? m_environment.router() : AppRouter::current();
}

AppProcessingController* DictationLauncher::processing() const {
    return m_environment.processing ? m_environment.processing
                                    : AppProcessingController::instance();
}

DictationRouteRequestStore& DictationLauncher::store() const {
    return m_environment.store ? *m_environment.store : DictationRouteRequestStore::instance();
}

// Emits on a real change only, so finish, the cancel callback and dispose() can each clear the
// flag without extra signals.
void DictationLauncher::setBusy(bool busy) {
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    Q_EMIT busyChanged();
}

void DictationLauncher::open(const QString& corpusName, const QString& corpusLabel,
                             const QVariantMap& options) {
    DictationLaunchOptions launch;
    launch.chapterIndex = optionalIndex(options, QStringLiteral("chapterIndex"));
    launch.testIndex = optionalIndex(options, QStringLiteral("testIndex"));
    launch.wordIndex = optionalIndex(options, QStringLiteral("wordIndex"));
    // A missing or null entry leaves the optional unset, which is different from passing false.
    if (options.contains(QStringLiteral("isArticle"))) {
        const QVariant value = options.value(QStringLiteral("isArticle"));
        if (value.isValid() && !value.isNull()) {
            launch.isArticle = value.toBool();
        }
    }
    if (options.contains(QStringLiteral("articleDescription"))) {
        const QVariant value = options.value(QStringLiteral("articleDescription"));
        if (value.isValid() && !value.isNull()) {
            launch.articleDescription = value.toString();
        }
    }
    launch.startInListenOnlyMode = options.value(QStringLiteral("startInListenOnlyMode")).toBool();
    // The returned task is not kept: a QCoro task starts running when called, so the launch goes
    // on without being awaited. With no parent the launch counts as having no page to lose.
    open(parent(), corpusName, corpusLabel, std::move(launch));
}

QCoro::Task<> DictationLauncher::open(QObject* context, QString corpusName, QString corpusLabel,
                                      DictationLaunchOptions options) {
    QPointer<QObject> page(context);
    // Tells a launch made without a page from one whose page was destroyed, since the QPointer is
    // null in both cases.
    const bool hadContext = context != nullptr;
    const auto pageMounted = [page, hadContext] { return !hadContext || page; };
    if (m_busy || m_disposed || !pageMounted()) {
        co_return;
    }
    QPointer<DictationLauncher> self(this);
    setBusy(true);
    const int generation = ++m_generation;
    // True only while the launcher lives, is not disposed and no cancel or newer launch has raised
    // the generation. self is tested first because the other two conditions read through it.
    const auto current = [self, generation] {
        return self && !self->m_disposed && self->m_generation == generation;
    };

    DictationRouteRequest request;
    request.corpusName = corpusName;
    request.corpusLabel = corpusLabel;
    request.chapterIndex = options.chapterIndex;
    request.testIndex = options.testIndex;
    request.wordIndex = options.wordIndex;
    request.articleDescription = options.articleDescription;
    request.isArticle = options.isArticle;
    request.startInListenOnlyMode = options.startInListenOnlyMode;

    AppProcessingOptions shown;
    shown.blocksInteraction = false;
    shown.crossesRoutes = false;
    shown.dismissible = true;
    shown.owner = this;
    // Frees the launcher at once. The suspended coroutine is not stopped here; it finds current()
    // false later and does not push the route.
    shown.onCancel = [self] {
        if (self) {
            self->setBusy(false);
            ++self->m_generation;
        }
    };
    AppProcessingController* overlay = processing();
    const AppProcessingTaskPtr task =
        overlay->show(UiI18n::tr(QStringLiteral("common.processing")), shown);
    // The overlay belongs to this launch and is closed in every case, but the busy flag may by now
    // belong to a newer launch, so it is cleared only while this one is current.
    const auto finish = [task, self, current] {
        task->close();
        if (current()) {
            self->setBusy(false);
        }
    };

    std::exception_ptr unexpected;
    try {
        co_await task->whenShown();
        if (!self || !pageMounted()) {
            finish();
            co_return;
        }
        // A copy, because the callbacks are used again after the dictation page closes, when the
        // launcher itself may be gone.
        const DictationLauncherEnvironment environment = m_environment;
        AppRouter* navigator = router();
        std::optional<LoginUser> user;
        if (environment.signedInUser) {
            user = environment.signedInUser();
        } else if (navigator && navigator->authSession()) {
            user = navigator->authSession()->currentUser();
        }
        DictationRouteRequestStore& requests = store();
        // Nobody is signed in: the request is stored and marked as waiting for login before the
        // login page opens. The remember() task is not awaited, so navigation does not wait for
        // it.
        if (!user) {
            task->close();
            requests.remember(request);
            requests.markLoginPending();
            if (pageMounted() && navigator) {
                navigator->goToLoginForGuest();
            }
            finish();
            co_return;
        }
        if (!current() || !pageMounted()) {
            finish();
            co_return;
        }
        // Kept apart from unexpected: a failure while preparing or storing is shown to the user
        // and ends the launch normally, while other errors are rethrown to the caller.
        std::exception_ptr preparationFailure;
        try {
            if (options.prepareArticleCorpus) {
                co_await options.prepareArticleCorpus();
            }
            QCoro::Task<> remembered = requests.remember(request);
            co_await std::move(remembered);
        } catch (...) {
            preparationFailure = std::current_exception();
        }
        if (preparationFailure) {
            task->close();
            if (current() && pageMounted()) {
                const QString message =
                    UiI18n::tr(QStringLiteral("common.preparing.article.dictionaryFailedText"),
                               {UserFacingErrorMessage::from(preparationFailure)});
                if (environment.showError) {
                    environment.showError(message);
                } else {
                    AppInfoMessage::showError(message);
                }
            }
            finish();
            co_return;
        }
        if (!self || self->m_disposed) {
            finish();
            co_return;
        }
        // The push makes the route's page: a turn of its own, not the one of the overlay's
        // frame or of the write, which resumed this.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self || self->m_disposed) {
            finish();
            co_return;
        }
        // Fetched again because the router found before the waits may have been replaced or
        // destroyed meanwhile.
        navigator = router();
        if (current() && pageMounted() && navigator) {
            // Cleared before the push, since the wait below lasts as long as the dictation page
            // stays open and the launcher should accept a new launch by then.
            setBusy(false);
            task->close();
            const QString pageKey =
                navigator->push(QStringLiteral("/dictation"), request.toVariant());
            // An empty key means there is no page to wait for, and the notification follows
            // immediately.
            if (!pageKey.isEmpty()) {
                QPointer<AppRouter> guardedRouter(navigator);
                QCoro::Task<> closed = whenAppPageClosed(navigator, pageKey);
                co_await std::move(closed);
                // The router went with the application: nobody is left to reload.
                if (!guardedRouter) {
                    co_return;
                }
            }
            if (environment.notifyPracticeDataChanged) {
                environment.notifyPracticeDataChanged();
            } else {
                PracticeDataStorage::notifyPracticeDataChanged();
            }
            co_return;
        }
        finish();
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (unexpected) {
        finish();
        std::rethrow_exception(unexpected);
    }
}

// The flag and the generation change before cancelOwner, so code that runs because of the
// cancellation already sees a disposed launcher. Repeated calls return at the top, which lets the
// destructor call it after an explicit dispose().
void DictationLauncher::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    ++m_generation;
    processing()->cancelOwner(this);
    setBusy(false);
}

}  // namespace corvanta
