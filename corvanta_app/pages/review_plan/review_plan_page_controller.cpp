/*
 * Drives the review plan page: it loads the plan state for the signed-in user, keeps it as one
 * snapshot and derives tiles, word lists and calendar data from it. Loading starts once the
 * component is complete and, for a page built by QML, the router is set. Actions run as detached
 * coroutines, which after a wait check that the controller still exists and is not disposed before
 * they touch it. Loads and reloads share m_loadGeneration, so a result that a newer one has
 * overtaken is dropped. On narrow layouts the chosen plan travels to a pushed page through
 * ReviewPlanMobileDetailRequests, where ReviewPlanMobileDetailBinding picks it up.
 */
#include "pages/review_plan/review_plan_page_controller.h"

#include <QJsonDocument>
#include <QUrl>

#include "audio_player.h"
#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "locale_controller.h"
#include "models/json_value_utils.h"
#include "pages/home/tool_destination.h"
#include "pages/review_plan/launcher/review_plan_dictation_launcher.h"
#include "services/audio/reliable_audio_service.h"
#include "services/auth/auth_session_controller.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/await_or_show_error.h"

namespace corvanta {

namespace {

const QUrl kDetailPage(QStringLiteral("qrc:/Corvanta/ReviewPlan/ReviewPlanMobileDetailPage.qml"));
const QUrl kWrongWordsPage(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordsPage.qml"));

// Converts through the JSON text, so that nested objects and lists arrive as the QVariantMap and
// QVariantList that QML can read.
QVariant variantOf(const Json& value) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(value.dump())).toVariant();
}

QVariantList variantsOf(const QList<Json>& values) {
    QVariantList out;
    for (const Json& value : values) {
        out.append(variantOf(value));
    }
    return out;
}

// Anything that is not an object, or has no id, gives an empty string rather than an exception.
QString idOf(const Json& map) {
    return map.is_object() && map.contains("id") ? jsonString(map["id"]) : QString();
}

// Guests are held on tab 0 whatever was asked for. For a signed-in user -1 gives 0 and 5 gives 2.
int clampTab(int tab, bool guest) {
    if (guest || tab < 0) {
        return 0;
    }
    return tab > 2 ? 2 : tab;
}

}  // namespace

// One shared instance, because the controller that files a request and the binding that takes it
// belong to different pages and hold no reference to each other.
ReviewPlanMobileDetailRequests& ReviewPlanMobileDetailRequests::instance() {
    static ReviewPlanMobileDetailRequests requests;
    return requests;
}

// Delegates with no user and tab 0, then sets the flag that makes componentComplete() hold back
// start() until setRouter() has delivered a router.
ReviewPlanPageController::ReviewPlanPageController(QObject* parent)
    : ReviewPlanPageController({}, 0, std::nullopt, parent) {
    // A page gets its route and router only after it was built: the account and the tab are
    // known once the router is.
    m_waitForRouter = true;
}

ReviewPlanPageController::ReviewPlanPageController(ReviewPlanPageEnvironment environment,
                                                   int initialTab, std::optional<LoginUser> user,
                                                   QObject* parent)
    : QObject(parent),
      m_environment(std::move(environment)),
      m_user(std::move(user)),
      m_initialTab(initialTab) {
    // Reads from m_environment, not from the parameter, which was moved from in the initialiser
    // list.
    m_service =
        std::make_unique<ReviewPlanService>(m_environment.storage, m_environment.clock);
    m_manager = new ReviewPlanManagerController(this);
    m_calendar = new ReviewPlanCalendarController(m_service.get(), m_environment.clock, this);
    connect(m_manager, &ReviewPlanManagerController::changed, this,
            &ReviewPlanPageController::detailChanged);
    connect(m_calendar, &ReviewPlanCalendarController::changed, this,
            &ReviewPlanPageController::calendarChanged);
}

ReviewPlanPageController::~ReviewPlanPageController() { dispose(); }

// Moves the session subscription from the old router to the new one. Until start() has run, the
// session's current user is copied straight into m_user, so that start() can tell a guest from a
// signed-in user when it clamps the tab; later changes come in through updateUser(). If the
// component was completed first, this call is the one that starts the page.
void ReviewPlanPageController::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    AuthSessionController* auth = AuthSessionController::follow(
        this, m_router ? m_router->authSession() : nullptr,
        router ? router->authSession() : nullptr,
        [this](const std::optional<LoginUser>& user) { updateUser(user); });
    m_router = router;
    if (auth && !m_started) {
        m_user = auth->currentUser();
    }
    Q_EMIT routerChanged();
    if (m_router && m_complete && !m_started) {
        start();
    }
}

void ReviewPlanPageController::setView(QQuickItem* view) {
    m_view = view;
    Q_EMIT routerChanged();
}

// The router may come before or after this call. Whichever comes second calls start(), and
// m_started keeps it to a single run.
void ReviewPlanPageController::componentComplete() {
    m_complete = true;
    if (!m_waitForRouter || m_router) {
        start();
    }
}

void ReviewPlanPageController::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    // Clamped here and not in the constructor, because the user may become known only with the
    // router.
    m_tabIndex = clampTab(m_initialTab, !m_user);
    // Both connections are kept so that dispose() can cut them. A new corpus index revision and a
    // change of locale lead to the same reload.
    m_revisionConnection = connect(&CorpusBookIndexMetadataCache::revision(),
                                   &RevisionCounter::valueChanged, this,
                                   [this] { handleCorpusMetadataChanged(); });
    if (LocaleController* locales = LocaleController::instance()) {
        m_localeConnection = connect(locales, &LocaleController::localeChanged, this,
                                     [this] { handleCorpusMetadataChanged(); });
    }
    startDetached(runLoad());
}

// Wraps loadState() with the loading flag and the error text. An exception ends here as
// m_loadError, so the detached task does not fail.
QCoro::Task<> ReviewPlanPageController::runLoad() {
    QPointer<ReviewPlanPageController> self(this);
    m_loading = true;
    m_loadError.clear();
    Q_EMIT stateChanged();
    // loadState() raises the counter by one as its first step, so this is the number that load
    // will carry: with the counter at 4, both sides use 5.
    const int generation = m_loadGeneration + 1;
    try {
        QCoro::Task<ReviewPlanState> loading = loadState();
        co_await std::move(loading);
        if (!self || self->m_disposed) {
            co_return;
        }
        // A later load owns the page's loading state.
        if (self->m_loadGeneration == generation || self->m_snapshot) {
            // A load overtaken by reloadForCorpusMetadata() also gets here if a snapshot exists by
            // then. That reload does not touch m_loading, so the flag has to be cleared by the
            // load that set it.
            self->m_loading = false;
        }
    } catch (const std::exception& error) {
        // The error of an overtaken load is dropped, so it can't replace what a newer load shows.
        if (!self || self->m_disposed || self->m_loadGeneration != generation) {
            co_return;
        }
        self->m_loading = false;
        self->m_loadError = UserFacingErrorMessage::from(error);
    }
    Q_EMIT self->stateChanged();
}

// Takes a new generation, which makes the results of earlier loads still under way count as
// outdated. The state that was read is returned in any case, but it becomes the page's snapshot
// only if no newer load has begun and the page is still in use.
QCoro::Task<ReviewPlanState> ReviewPlanPageController::loadState() {
    QPointer<ReviewPlanPageController> self(this);
    const int generation = ++m_loadGeneration;
    // A guest gets an empty state without a read from the service. It is still stored as a
    // snapshot, which tells "loaded, nothing there" from "not loaded yet".
    if (!m_user) {
        ReviewPlanState empty;
        m_snapshot = empty;
        ++m_stateRevision;
        co_return empty;
    }
    ReviewPlanService* service = m_service.get();
    QCoro::Task<ReviewPlanState> reading = service->loadOnly(false);
    ReviewPlanState state = co_await std::move(reading);
    if (self && !self->m_disposed && self->m_loadGeneration == generation) {
        self->updateStateSnapshot(state);
        // Without any plans the page goes back to the first tab, even if the route asked for
        // another one.
        if (state.planTests().isEmpty() && self->m_tabIndex != 0) {
            self->m_tabIndex = 0;
            Q_EMIT self->tabIndexChanged();
        }
        Q_EMIT self->stateChanged();
    }
    co_return state;
}

void ReviewPlanPageController::updateStateSnapshot(const ReviewPlanState& state) {
    m_snapshot = state;
    ++m_stateRevision;
    publish();
}

// Tiles, detail and calendar are all derived from m_snapshot, so a new snapshot has to announce
// all three.
void ReviewPlanPageController::publish() {
    Q_EMIT stateChanged();
    Q_EMIT detailChanged();
    Q_EMIT calendarChanged();
}

void ReviewPlanPageController::showState(const ReviewPlanState& state) {
    updateStateSnapshot(state);
}

// Guests have nothing to reload, and while one reload runs, further notices do not start a second
// one.
void ReviewPlanPageController::handleCorpusMetadataChanged() {
    if (m_disposed || !m_user || m_metadataReloading) {
        return;
    }
    m_metadataReloading = true;
    startDetached(reloadForCorpusMetadata());
}

// Reads the plans again without the loading flag or an error text, so the page keeps showing its
// current state meanwhile. The generation and the account are both compared after the wait: if
// account A asked and B is signed in when the read ends, the result is thrown away.
QCoro::Task<> ReviewPlanPageController::reloadForCorpusMetadata() {
    QPointer<ReviewPlanPageController> self(this);
    const int generation = ++m_loadGeneration;
    const std::optional<QString> identity =
        m_user ? std::optional<QString>(m_user->accountIdentity()) : std::nullopt;
    try {
        if (identity) {
            QCoro::Task<ReviewPlanState> reading = m_service->loadOnly(false);
            ReviewPlanState state = co_await std::move(reading);
            if (self && !self->m_disposed && self->m_loadGeneration == generation &&
                self->m_user && self->m_user->accountIdentity() == *identity) {
                self->updateStateSnapshot(state);
            }
        }
    } catch (...) {
        // The previous state stays.
    }
    // Cleared after a failure and after a dropped result too; otherwise
    // handleCorpusMetadataChanged() would ignore every later notice.
    if (self) {
        self->m_metadataReloading = false;
    }
}

// Tells a change of account from a mere update of the same user's data. In the second case m_user
// is replaced, while plans, selection and tab stay as they are.
void ReviewPlanPageController::updateUser(std::optional<LoginUser> user) {
    const QString before = m_user ? m_user->accountIdentity() : QString();
    const QString after = user ? user->accountIdentity() : QString();
    const bool hadUser = m_user.has_value();
    m_user = std::move(user);
    // The identities alone are not enough: no user and a user with an empty identity both give an
    // empty string, so the presence of a user is compared as well.
    if (before == after && hadUser == m_user.has_value()) {
        return;
    }
    m_manager->clearForAccountChange();
    // Dropped before the new load begins, so that the previous account's plans are not shown while
    // it runs. m_user is already the new one at this point, and loadState() relies on that.
    m_snapshot.reset();
    if (!m_user && m_tabIndex != 0) {
        m_tabIndex = 0;
        Q_EMIT tabIndexChanged();
    }
    if (m_started) {
        startDetached(runLoad());
    }
    publish();
}

// May run more than once, since the destructor calls it again. The flag is set first and the
// generation raised, so coroutines still waiting find their result unwanted when they resume.
// Letting go of the audio player also keeps a sound that is still loading from being played.
void ReviewPlanPageController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    ++m_loadGeneration;
    disconnect(m_revisionConnection);
    disconnect(m_localeConnection);
    m_audioPlayer.reset();
    if (m_launcher) {
        m_launcher->dispose();
    }
}

void ReviewPlanPageController::selectTab(int index) {
    if (index == m_tabIndex || index < 0 || index > 2) {
        return;
    }
    m_tabIndex = index;
    // The calendar goes back to the current month before the signal, so whatever reacts to the new
    // tab already reads the right month.
    if (index == 2) {
        m_calendar->resetToCurrentMonth();
    }
    Q_EMIT tabIndexChanged();
}

// Does nothing while a load is running, so repeated taps do not pile up loads.
void ReviewPlanPageController::retry() {
    if (!m_loading) {
        startDetached(runLoad());
    }
}

// When there is no page to go back to, for example after the route was opened directly, the app's
// root is shown instead.
void ReviewPlanPageController::handleBack() {
    if (!m_router) {
        return;
    }
    if (m_router->canPopAppPage()) {
        m_router->maybePopAppPage();
    } else {
        m_router->go(QStringLiteral("/"));
    }
}

QVariantList ReviewPlanPageController::planTiles() const {
    QVariantList tiles;
    if (!m_snapshot) {
        return tiles;
    }
    for (const Json& plan : m_snapshot->planTests()) {
        // wordCount is counted from this list and is 0 when it is no array, while wordsNumber is
        // the figure stored in the plan itself.
        const Json words = plan.value("words_data", Json());
        tiles.append(QVariantMap{
            {QStringLiteral("id"), idOf(plan)},
            {QStringLiteral("name"),
             localizedReviewDayName(idOf(plan), jsonString(plan.value("name", Json())))},
            {QStringLiteral("wordCount"), words.is_array() ? static_cast<int>(words.size()) : 0},
            {QStringLiteral("wordsNumber"),
             static_cast<int>(jsonInt(plan.value("words_number", Json())))},
        });
    }
    return tiles;
}

QVariantList ReviewPlanPageController::removedWords() const {
    if (!m_snapshot) {
        return {};
    }
    QList<Json> words;
    const Json list = m_snapshot->reviewData->value("filter_wrong_words", Json());
    if (list.is_array()) {
        for (const Json& word : list) {
            // Entries that are not objects are skipped, as the conversion to maps has no use for
            // them.
            if (word.is_object()) {
                words.append(word);
            }
        }
    }
    return variantsOf(words);
}

int ReviewPlanPageController::wrongWordsCount() const {
    return m_snapshot ? m_snapshot->wrongWordsCount() : 0;
}

// The removed words use a reserved id that matches no plan, so it is tested before the lookup. A
// selected id that the current snapshot no longer contains gives "none" and not an empty plan.
QString ReviewPlanPageController::detailKind() const {
    if (!m_manager->hasSelection()) {
        return QStringLiteral("none");
    }
    if (m_manager->selectedPlanId() == QLatin1String(kReviewRemovedWordsId)) {
        return QStringLiteral("removed");
    }
    if (!m_snapshot || !m_manager->selectedPlan(m_snapshot->planTests())) {
        return QStringLiteral("none");
    }
    return QStringLiteral("plan");
}

QVariantList ReviewPlanPageController::detailWords() const {
    const QString kind = detailKind();
    if (kind == QLatin1String("removed")) {
        return removedWords();
    }
    if (kind == QLatin1String("plan")) {
        // The kind "plan" is given only when a snapshot exists, so it can be dereferenced here.
        return variantsOf(
            ReviewPlanManagerController::wordsForPlan(*m_snapshot, m_manager->selectedPlanId()));
    }
    return {};
}

QVariantMap ReviewPlanPageController::daySummaries() const {
    QVariantMap out;
    if (!m_snapshot) {
        return out;
    }
    // Read once, so that all days of one result are judged against the same date.
    const QDate today = m_calendar->today();
    const auto summaries = ReviewPlanCalendarController::buildDaySummaries(*m_snapshot);
    for (auto it = summaries.cbegin(); it != summaries.cend(); ++it) {
        out.insert(it.key(), QVariantMap{
                                 {QStringLiteral("status"), static_cast<int>(it->status(today))},
                                 {QStringLiteral("wordCount"), it->wordCount},
                                 {QStringLiteral("sectionCount"), it->sectionCount},
                                 {QStringLiteral("practicedCount"), it->practicedCount},
                             });
    }
    return out;
}

QString ReviewPlanPageController::effectiveDate() const {
    return m_snapshot ? m_calendar->effectiveSelectedDate(*m_snapshot) : m_calendar->selectedDate();
}

// A false result means that the guest was sent to the login, if there is a router; the caller must
// then stop.
bool ReviewPlanPageController::requireLogin() {
    if (m_user) {
        return true;
    }
    if (m_router) {
        m_router->goToLoginForGuest();
    }
    return false;
}

void ReviewPlanPageController::toast(const QString& key) {
    AppInfoMessage::showSuccess(UiI18n::tr(key));
}

// The parameters are taken by value because the coroutine outlives the caller's arguments while
// the dialog is open. A confirm function from the environment takes the dialog's place and
// receives the message keys, not the translated texts.
QCoro::Task<bool> ReviewPlanPageController::confirm(QString title, QString message,
                                                    QStringList args, QString button) {
    if (m_environment.confirm) {
        QCoro::Task<bool> ask = m_environment.confirm(title, message, args, button);
        co_return co_await std::move(ask);
    }
    QCoro::Task<bool> ask = showAppConfirm(m_view, AppDialogText(title),
                                           AppDialogText(message, args), UiI18n::tr(button));
    co_return co_await std::move(ask);
}

// Built on first use and kept until the controller is destroyed. It gets the same storage as
// m_service, so both work on the same plans.
ReviewPlanDictationLauncher& ReviewPlanPageController::launcher() {
    if (!m_launcher) {
        ReviewPlanDictationLauncherEnvironment environment;
        environment.storage = m_environment.storage;
        m_launcher = std::make_unique<ReviewPlanDictationLauncher>(std::move(environment));
    }
    return *m_launcher;
}

void ReviewPlanPageController::openPlan(const QString& planId, bool wide) {
    startDetached(handleManagerPlanSelected(planId, wide));
}

// Prepares the plan first and only then selects it, so a failure leaves the current selection
// alone. A wide layout is finished with the selection, which detailKind() and detailWords() serve;
// a narrow one gets a page of its own.
QCoro::Task<> ReviewPlanPageController::handleManagerPlanSelected(QString planId, bool wide) {
    QPointer<ReviewPlanPageController> self(this);
    const auto shown = [self] { return self && !self->m_disposed; };
    // Named tasks: this compiler mishandles temporaries inside a co_await expression.
    QCoro::Task<std::optional<ReviewPreparedPlan>> preparing =
        m_service->preparePlanForDictation(planId);
    QCoro::Task<std::optional<std::optional<ReviewPreparedPlan>>> guarded =
        awaitOrShowError(std::move(preparing), shown);
    // Two layers: the outer optional is empty when the preparation failed and the error was shown,
    // the inner one when no plan was found to prepare.
    const std::optional<std::optional<ReviewPreparedPlan>> found = co_await std::move(guarded);
    if (!found || !shown()) {
        co_return;
    }
    const std::optional<ReviewPreparedPlan>& prepared = *found;
    if (!prepared) {
        AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.found.matching.review")));
        co_return;
    }
    // The snapshot goes first, because the manager's changed signal makes listeners call
    // detailKind(), which looks for the plan in the snapshot.
    updateStateSnapshot(prepared->state);
    m_manager->selectPlan(planId);
    if (wide) {
        co_return;
    }
    for (const Json& plan : prepared->state.planTests()) {
        if (idOf(plan) == planId) {
            pushDetail(variantOf(plan).toMap(),
                       variantsOf(ReviewPlanManagerController::wordsForPlan(prepared->state, planId)),
                       false);
            co_return;
        }
    }
}

void ReviewPlanPageController::pushDetail(QVariantMap plan, QVariantList words, bool removed) {
    if (!m_router) {
        return;
    }
    auto request = std::make_shared<ReviewPlanMobileDetailRequest>();
    request->controller = this;
    request->plan = std::move(plan);
    request->words = std::move(words);
    request->removed = removed;
    // The page's key is known only after the push, but the page may ask for its request while it
    // is being created. The request is therefore filed as pending first and tied to the key
    // afterwards; the two calls must stay around the push.
    ReviewPlanMobileDetailRequests::instance().setPending(request);
    const QString key = m_router->pushSecondaryPage(
        kDetailPage, removed ? QStringLiteral("review-removed-words")
                             : QStringLiteral("review-plan-detail"));
    ReviewPlanMobileDetailRequests::instance().assignPending(key);
}

void ReviewPlanPageController::startPlanDictation(const QString& planId) {
    startDetached(startPlanDictationTask(planId));
}

// The callbacks hold guarded pointers instead of this, since the launcher may call them after the
// page or the router has gone.
QCoro::Task<> ReviewPlanPageController::startPlanDictationTask(QString planId) {
    QPointer<ReviewPlanPageController> self(this);
    QPointer<AppRouter> router = m_router;
    QCoro::Task<> opening = launcher().open(
        m_view,
        [self](const ReviewPlanState& state) {
            if (self) {
                self->showPreparedState(state);
            }
        },
        [router] {
            if (router) {
                router->goToLoginForGuest();
            }
        },
        planId, m_user);
    // A failed preparation is shown here; the launcher only closes its overlay.
    QCoro::Task<bool> guarded =
        awaitOrShowError(std::move(opening), [self] { return self && !self->m_disposed; });
    co_await std::move(guarded);
}

QCoro::Task<> ReviewPlanPageController::startReviewSectionDictation(ReviewCalendarRow row) {
    if (!requireLogin()) {
        co_return;
    }
    QPointer<AppRouter> router = m_router;
    QCoro::Task<> opening = launcher().openSection(
        m_view,
        [router] {
            if (router) {
                router->goToLoginForGuest();
            }
        },
        std::move(row), m_user);
    co_await std::move(opening);
}

void ReviewPlanPageController::playWord(const QVariantMap& word, int token) {
    // The lambda captures nothing and gets its data as parameters: a coroutine keeps its own
    // copies of those, whereas captures would be destroyed with the temporary lambda at its first
    // suspension. The other detached lambdas below follow the same rule.
    startDetached([](QPointer<ReviewPlanPageController> self, QVariantMap word,
                     int token) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        QCoro::Task<> playing = self->playWordAudio(word);
        co_await std::move(playing);
        if (self) {
            // Sent after a blank source or a failed playback as well, since playWordAudio()
            // catches its errors. The token comes back unchanged, so the caller can tell which
            // request has ended.
            Q_EMIT self->playFinished(token);
        }
    }(this, word, token));
}

QCoro::Task<> ReviewPlanPageController::playWordAudio(QVariantMap word) {
    QPointer<ReviewPlanPageController> self(this);
    const QString source = word.value(QStringLiteral("audio_src")).toString();
    // A word without an audio source ends quietly, with no failure message.
    if (source.trimmed().isEmpty()) {
        co_return;
    }
    bool failed = false;
    try {
        if (m_environment.play) {
            QCoro::Task<> playing = m_environment.play(source);
            co_await std::move(playing);
        } else {
            if (!m_audioPlayer) {
                m_audioPlayer = createAudioPlayer();
            }
            AudioPlayer* player = m_audioPlayer.get();
            QCoro::Task<ReliableAudioLoadResult> loading =
                ReliableAudioService::shared().loadPlayer(player, source);
            co_await std::move(loading);
            // dispose() may have released the player during the load, so it is used again only if
            // the page still holds this very one.
            if (self && !self->m_disposed && self->m_audioPlayer.get() == player) {
                QCoro::Task<> started = player->play();
                co_await std::move(started);
            }
        }
    } catch (...) {
        failed = true;
    }
    if (failed && self && !self->m_disposed) {
        // Shown in the success style, as every message of the page's own.
        self->toast(QStringLiteral("audio.play.failure"));
    }
}

void ReviewPlanPageController::removeWords(const QStringList& words) {
    startDetached([](QPointer<ReviewPlanPageController> self, QStringList words) -> QCoro::Task<> {
        QCoro::Task<bool> removing = self->removeSelectedWords(words);
        const bool done = co_await std::move(removing);
        if (self) {
            Q_EMIT self->wordsActionFinished(done);
        }
    }(this, words));
}

void ReviewPlanPageController::restoreWords(const QStringList& words) {
    startDetached([](QPointer<ReviewPlanPageController> self, QStringList words) -> QCoro::Task<> {
        QCoro::Task<bool> restoring = self->restoreRemovedWordsTask(words);
        const bool done = co_await std::move(restoring);
        if (self) {
            Q_EMIT self->wordsActionFinished(done);
        }
    }(this, words));
}

QCoro::Task<bool> ReviewPlanPageController::removeSelectedWords(QStringList words) {
    // Counted before the list is moved into the call below. Three words give the argument "3" for
    // the confirmation text.
    const QStringList count{QString::number(words.size())};
    QCoro::Task<bool> changing = changePlanWords(
        std::move(words), false,
        {QStringLiteral("common.remove.review.words"),
         QStringLiteral("common.remove.words.reviewPlanConfirmation"), count,
         QStringLiteral("common.remove"), QStringLiteral("common.selected.words.beenRemoved")});
    co_return co_await std::move(changing);
}

QCoro::Task<bool> ReviewPlanPageController::restoreRemovedWordsTask(QStringList words) {
    QCoro::Task<bool> changing = changePlanWords(
        std::move(words), true,
        {QStringLiteral("common.restore.wrong.words"),
         QStringLiteral("common.remove.current.wordFilterConfirmation"), {},
         QStringLiteral("common.restore.action"),
         QStringLiteral("common.restored.selected.wrongWords")});
    co_return co_await std::move(changing);
}

// The shared path of removing and restoring: login, confirmation, change, then the new state and a
// message. True means that the change was made and shown. False covers a guest, a refusal, an
// error and a page closed in the meantime, so it does not prove that nothing was stored.
QCoro::Task<bool> ReviewPlanPageController::changePlanWords(QStringList words, bool restore,
                                                            WordChangeTexts texts) {
    QPointer<ReviewPlanPageController> self(this);
    if (!requireLogin()) {
        co_return false;
    }
    QCoro::Task<bool> asking = confirm(texts.title, texts.message, texts.args, texts.button);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self || self->m_disposed) {
        co_return false;
    }
    const auto shown = [self] { return self && !self->m_disposed; };
    // The words are passed on only after the confirmation, and self is known to be valid here,
    // since nothing has been awaited since the check above.
    QCoro::Task<ReviewPlanState> changing = restore ? self->m_service->restoreRemovedWords(words)
                                                    : self->m_service->removeWordsFromPlan(words);
    QCoro::Task<std::optional<ReviewPlanState>> guarded =
        awaitOrShowError(std::move(changing), shown);
    const std::optional<ReviewPlanState> state = co_await std::move(guarded);
    if (!state || !shown()) {
        co_return false;
    }
    self->m_manager->clearAfterMutation();
    self->showState(*state);
    self->toast(texts.done);
    co_return true;
}

void ReviewPlanPageController::deletePlans(const QStringList& planIds) {
    startDetached(confirmDelete(planIds));
}

QCoro::Task<> ReviewPlanPageController::confirmDelete(QStringList planIds) {
    QPointer<ReviewPlanPageController> self(this);
    // An empty selection ends before the login check, so a guest with nothing selected is not sent
    // to the login.
    if (planIds.isEmpty() || !requireLogin()) {
        co_return;
    }
    const QStringList count{QString::number(planIds.size())};
    QCoro::Task<bool> asking = confirm(
        QStringLiteral("common.delete.review.plan"),
        QStringLiteral("common.delete.review.plansConfirmation"), count,
        QStringLiteral("common.delete"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self || self->m_disposed) {
        co_return;
    }
    const auto shown = [self] { return self && !self->m_disposed; };
    QCoro::Task<ReviewPlanState> deleting = self->m_service->deletePlans(planIds);
    QCoro::Task<std::optional<ReviewPlanState>> guarded =
        awaitOrShowError(std::move(deleting), shown);
    const std::optional<ReviewPlanState> state = co_await std::move(guarded);
    if (!state || !shown()) {
        co_return;
    }
    // The argument is true only if the selected plan is among the deleted ones: with a and b
    // deleted it is true for a selected b and false for a selected c.
    self->m_manager->clearAfterMutation(self->m_manager->hasSelection() &&
                                        planIds.contains(self->m_manager->selectedPlanId()));
    self->showState(*state);
    self->toast(QStringLiteral("reviewPlan.manager.delete.success"));
}

void ReviewPlanPageController::openWrongWords(bool wide) {
    if (wide) {
        goToTool(ToolDestination::WrongWords);
    } else if (m_router) {
        m_router->pushSecondaryPage(kWrongWordsPage, QStringLiteral("words-card"));
    }
}

// Unlike openPlan(), this reads nothing from the service: the words come from the current
// snapshot, and without one the pushed page gets an empty list.
void ReviewPlanPageController::openRemovedWords(bool wide) {
    m_manager->selectPlan(QString::fromLatin1(kReviewRemovedWordsId));
    if (wide) {
        return;
    }
    pushDetail(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(kReviewRemovedWordsId)},
                           {QStringLiteral("name"), UiI18n::tr(QStringLiteral("word.been.removed"))}},
               removedWords(), true);
}

ReviewPlanMobileDetailBinding::ReviewPlanMobileDetailBinding(QObject* parent) : QObject(parent) {
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT changed(); });
}

// A removed-words request has a fixed title. A plan uses its localized day name, and if nothing
// but blanks is left of it, the general label stands in.
QString ReviewPlanMobileDetailBinding::title() const {
    if (!m_request) {
        return {};
    }
    if (m_request->removed) {
        return UiI18n::tr(QStringLiteral("word.been.removed"));
    }
    const QString name = jsTrim(localizedReviewDayName(
        m_request->plan.value(QStringLiteral("id")).toString(),
        m_request->plan.value(QStringLiteral("name")).toString()));
    return name.isEmpty() ? UiI18n::tr(QStringLiteral("reviewPlan.label")) : name;
}

// The request is fetched once per key; setting the same key again is ignored, so a request already
// held is not replaced by a second lookup.
void ReviewPlanMobileDetailBinding::setPageKey(const QString& key) {
    if (key == m_pageKey) {
        return;
    }
    m_pageKey = key;
    m_request = ReviewPlanMobileDetailRequests::instance().take(key);
    Q_EMIT changed();
}

ReviewPlanPageController* ReviewPlanMobileDetailBinding::controller() const {
    return m_request ? m_request->controller.data() : nullptr;
}

// Restores the words if the page lists removed ones and removes them from the plan otherwise. With
// no controller or no words it answers finished(false) at once, so that a view waiting for the
// signal is released.
void ReviewPlanMobileDetailBinding::apply(const QStringList& words) {
    ReviewPlanPageController* owner = controller();
    if (!owner || words.isEmpty()) {
        Q_EMIT finished(false);
        return;
    }
    // Copied out of the request, because the task gets its own values and must not depend on the
    // binding, which can go away before the task ends.
    const bool removed = m_request->removed;
    startDetached([](QPointer<ReviewPlanMobileDetailBinding> self,
                     QPointer<ReviewPlanPageController> owner, QStringList words,
                     bool removed) -> QCoro::Task<> {
        QCoro::Task<bool> applying =
            removed ? owner->restoreRemovedWordsTask(words) : owner->removeSelectedWords(words);
        const bool done = co_await std::move(applying);
        if (self) {
            Q_EMIT self->finished(done);
        }
    }(this, owner, words, removed));
}

}  // namespace corvanta
