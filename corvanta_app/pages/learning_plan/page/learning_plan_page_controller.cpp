/*
 * Turns the plan page's actions into changes of a LearningPlanController, dictation launches and
 * the page's own pane flags, then emits changed() for the view. The plan controller is either
 * handed in and shared, or created, loaded and disposed here. Dictation entries meet in
 * openDictation, which refreshes the plan's progress once the launch has completed. Nobody waits
 * for work started through runDetached, so code that resumes after a wait checks that its objects
 * still exist and that dispose() has not run.
 */
#include "learning_plan_page_controller.h"

#include "l10n/special_corpus_localization.h"
#include "pages/learning_plan/book_selection/book_selection_page_controller.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/session/learning_plan_state.h"
#include "widgets/app_info_message.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/dictation_section_service.h"
#include "services/dictation/dictation_typography_controller.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"

#include <QDebug>

#include <algorithm>
#include <array>

namespace corvanta {
namespace {

// The names double as the last segment of the plan's routes, so changing one changes a path. A
// stage left out of the table would be written as "hub" and could not be read back.
constexpr std::array<std::pair<PlanStage, const char*>, 6> kStageNames = {{
    {PlanStage::hub, "hub"},
    {PlanStage::target, "target"},
    {PlanStage::active, "active"},
    {PlanStage::sections, "sections"},
    {PlanStage::calendar, "calendar"},
    {PlanStage::settings, "settings"},
}};

// A guest has the empty identity. Trimming keeps stray spaces from looking like a change of
// account.
QString identityOf(const std::optional<LoginUser>& user) {
    return user ? user->accountIdentity().trimmed() : QString();
}

// Nobody awaits these; their failures end here.
QCoro::Task<> runDetached(QCoro::Task<> task, const char* what) {
    // The task is a by-value parameter and so lives in this coroutine's frame until it ends, even
    // though callers drop the returned Task at once.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning() << "learning plan page:" << what << error.what();
    }
}

// The book summaries the plan's rows read, fetched once per account and process. Offline, the
// warm-up fails quietly and the next page controller or account change tries again.
void warmUpCorpusMetadata(const std::optional<LoginUser>& user) {
    const QString identity = identityOf(user);
    // A guest has no account to fetch for.
    if (!identity.isEmpty()) {
        startDetached(CorpusBookIndexWarmup().refreshOnce(identity));
    }
}

}  // namespace

QString planStageName(PlanStage stage) {
    for (const auto& [value, name] : kStageNames) {
        if (value == stage) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("hub");
}

// The match is exact and case-sensitive. Callers choose what an unknown name means: the hub for a
// route, nothing at all for go().
std::optional<PlanStage> planStageFromName(const QString& name) {
    for (const auto& [value, text] : kStageNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

bool learningPlanHasPlanFor(const LearningPlanController& plan, const QString& bookId) {
    const auto& plans = plan.state().plans;
    return std::any_of(plans.begin(), plans.end(),
                       [&](const SavedPlan& saved) { return saved.bookId() == bookId; });
}

// Answers only when the kind settles it: " Article " gives true, while "vocabulary" gives no value
// rather than false, so the launch options leave the question open.
std::optional<bool> learningPlanExplicitArticleMode(const QString& kind) {
    const QString normalized = kind.trimmed().toLower();
    if (normalized == QStringLiteral("article") || normalized == QStringLiteral("book")) {
        return true;
    }
    return std::nullopt;
}

LearningPlanPageController::LearningPlanPageController(
    std::function<void()> onRequireLogin, std::function<void(const LoginUser&)> onUserUpdated,
    LearningPlanController* planController, std::optional<LoginUser> user, QObject* parent)
    : QObject(parent),
      m_planController(planController),
      m_onRequireLogin(std::move(onRequireLogin)),
      m_onUserUpdated(std::move(onUserUpdated)),
      m_user(std::move(user)) {
    // Without a shared plan controller the page makes its own, and the flag records that loading
    // and disposing it are this object's task.
    if (!m_planController) {
        m_planController = new LearningPlanController(this);
        m_ownsPlanController = true;
    }
    // The connection is kept so that dispose() can cut it: a shared plan controller may go on
    // emitting after this page has gone.
    m_listener = connect(m_planController, &LearningPlanController::changed, this,
                         &LearningPlanPageController::refresh);
    runDetached(DictationTypographyController::ensureLoaded(), "font scale");
    // A controller that was handed in is not loaded here, so opening another page does not reload
    // the shared plan. The argument of load is true for a guest.
    if (m_ownsPlanController) {
        runDetached(m_planController->load(!m_user.has_value()), "load");
    }
    warmUpCorpusMetadata(m_user);
}

LearningPlanPageController::~LearningPlanPageController() {
    // The owner may have disposed already; the second call returns at once.
    dispose();
}

void LearningPlanPageController::updateDependencies(
    std::function<void()> onRequireLogin, std::function<void(const LoginUser&)> onUserUpdated,
    std::optional<LoginUser> user) {
    // Compared before m_user is overwritten. A profile edit that keeps the identity only swaps the
    // user and the callbacks, with no reload.
    const bool identityChanged = identityOf(m_user) != identityOf(user);
    m_user = std::move(user);
    m_onRequireLogin = std::move(onRequireLogin);
    m_onUserUpdated = std::move(onUserUpdated);
    // An account change reloads a shared plan controller as well, unlike construction, since its
    // plans belong to the former account.
    if (identityChanged && m_planController && !m_disposed) {
        runDetached(m_planController->load(!m_user.has_value()), "load");
    }
    if (identityChanged && !m_disposed) {
        warmUpCorpusMetadata(m_user);
    }
    // The book selection shown now follows the account, keeping its selection and filters.
    if (identityChanged && m_bookSelection && !m_disposed) {
        m_bookSelection->updateUser(m_user);
    }
}

void LearningPlanPageController::dispose() {
    if (m_disposed) {
        return;
    }
    // Raised first, so that anything the calls below set off finds the controller disposed and
    // emits no changed().
    m_disposed = true;
    if (AppProcessingController* overlay = processing()) {
        // start() and refreshProgressAfterDictation() show their progress with this object as
        // owner; their overlay must not stay up after the page.
        overlay->cancelOwner(this);
    }
    disconnect(m_listener);
    // A shared plan controller still serves others and is left running.
    if (m_ownsPlanController && m_planController) {
        m_planController->dispose();
    }
    if (m_dictationLauncher) {
        m_dictationLauncher->dispose();
    }
    if (m_reviewLauncher) {
        m_reviewLauncher->dispose();
    }
    if (m_sectionDataService) {
        m_sectionDataService->dispose();
    }
}

void LearningPlanPageController::retryLoad() {
    if (m_planController && !m_disposed) {
        runDetached(m_planController->load(!m_user.has_value()), "load");
    }
}

PlanStage LearningPlanPageController::stage() const {
    return m_planController ? m_planController->stage() : PlanStage::hub;
}

// Decides how viewBook and openTodayPlan show their content: as a pane when wide, as a pushed page
// when not.
void LearningPlanPageController::setWideLayout(bool wide) {
    if (m_wideLayout == wide) {
        return;
    }
    m_wideLayout = wide;
    notifyListeners();
}

void LearningPlanPageController::refresh() {
    // Qt Quick has no build phase to wait for: the plan's notifications collapse into one after
    // the current event-loop turn, by which the frame in progress has been laid out.
    if (m_disposed || m_refreshScheduled) {
        return;
    }
    m_refreshScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before notifying, so a change that a listener causes can schedule another
            // pass instead of being lost.
            m_refreshScheduled = false;
            notifyListeners();
        },
        Qt::QueuedConnection);
}

void LearningPlanPageController::notifyListeners() {
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

// Does not notify; callers do so after they have set the rest of their state, so the view does not
// see a half-made change.
void LearningPlanPageController::clearPanes() {
    m_detailBook.reset();
    m_todayPlanOpen = false;
}

// An open book selection hides the stage below it, whatever that is. The binding compares this
// text with the router's path, so it must agree with learningPlanRoutePath.
QString LearningPlanPageController::routeLocation() const {
    if (m_bookSelectionOpen) {
        return QStringLiteral("/study/plan/book-selection");
    }
    if (stage() == PlanStage::hub) {
        return QStringLiteral("/study");
    }
    return QStringLiteral("/study/plan/") + planStageName(stage());
}

// An unknown name means the hub here, because a route has to land somewhere.
void LearningPlanPageController::applyRouteState(bool bookSelection, const QString& stage) {
    applyRouteState(bookSelection, planStageFromName(stage).value_or(PlanStage::hub));
}

// The requested stage is a wish: one the current book cannot support becomes the hub. With no
// saved plan for that book, a request for the calendar ends at the hub, and routeLocation then
// gives "/study".
void LearningPlanPageController::applyRouteState(bool bookSelection, PlanStage requested) {
    if (m_disposed || !m_planController) {
        return;
    }
    // The stages of a plan need the current book's saved plan, and the setup needs a book: a
    // guest's placeholder book has neither, and would show "loading" and "failed" at once.
    PlanStage target = requested;
    const QString bookId = m_planController->currentBook().id;
    const bool needsPlan = target == PlanStage::active || target == PlanStage::sections ||
                           target == PlanStage::calendar || target == PlanStage::settings;
    if ((needsPlan && !learningPlanHasPlanFor(*m_planController, bookId)) ||
        (target == PlanStage::target && bookId.trimmed().isEmpty())) {
        target = PlanStage::hub;
    }
    const bool stageChanges = target != m_planController->stage();
    // Ends the round trip between route and controller: a state that is already in place causes no
    // notification and so no further navigation.
    if (!stageChanges && bookSelection == m_bookSelectionOpen) {
        return;
    }
    m_bookSelectionOpen = bookSelection;
    clearPanes();
    if (stageChanges) {
        m_planController->go(target);
        // The plan controller notifies on its next turn; the route follows at once.
        notifyListeners();
    }
    if (bookSelection) {
        // Started without waiting, so the selection can open with the books already known.
        runDetached(m_planController->reloadCatalog(), "catalogue");
    }
    // The stage branch above has already notified; this covers the case where only the
    // book-selection flag changed.
    if (!stageChanges) {
        notifyListeners();
    }
}

// Leaves the book-selection flag alone. While it is set, routeLocation stays on the selection, so
// callers that leave the selection clear it themselves.
void LearningPlanPageController::go(PlanStage stage) {
    if (!m_planController) {
        return;
    }
    m_planController->go(stage);
    clearPanes();
    notifyListeners();
}

// An unknown name is ignored here, where applyRouteState would go to the hub.
void LearningPlanPageController::go(const QString& stage) {
    if (const auto value = planStageFromName(stage)) {
        go(*value);
    }
}

// Notifies before the reload starts, so the selection appears without waiting for the catalogue.
void LearningPlanPageController::openBookSelection() {
    m_bookSelectionOpen = true;
    clearPanes();
    notifyListeners();
    if (m_planController) {
        runDetached(m_planController->reloadCatalog(), "catalogue");
    }
}

void LearningPlanPageController::closeBookSelection() {
    m_bookSelectionOpen = false;
    clearPanes();
    notifyListeners();
}

// The book selection stays open, so more books can be added; only the panes close.
void LearningPlanPageController::handleBooksAdded() {
    clearPanes();
    notifyListeners();
}

void LearningPlanPageController::openPlan(const SavedPlan& plan) {
    if (!m_planController) {
        return;
    }
    m_planController->openPlan(plan);
    m_bookSelectionOpen = false;
    clearPanes();
    notifyListeners();
}

// The book is selected before the stage changes, because the target stage sets up whichever book
// is current. One notification at the end covers the book, the stage and the closed selection.
void LearningPlanPageController::openBookForPlanSetup(const PlanBook& book) {
    if (!m_planController) {
        return;
    }
    m_planController->selectBook(book);
    m_planController->go(PlanStage::target);
    m_bookSelectionOpen = false;
    clearPanes();
    notifyListeners();
}

// The progress refresh is only started, so the detail opens at once with the figures at hand and a
// later change brings new ones.
void LearningPlanPageController::viewBook(QObject* context, const PlanBook& book) {
    refreshProgressOnPlanSurfaceEntry();
    // The pushed page of the narrow layout reads the book here as the detail pane does.
    m_detailBook = book;
    notifyListeners();
    if (m_wideLayout) {
        return;
    }
    pushPage(context, QStringLiteral("learning-plan-book-detail"), {});
}

void LearningPlanPageController::closeBookDetail() {
    refreshProgressOnPlanSurfaceEntry();
    m_detailBook.reset();
    notifyListeners();
}

void LearningPlanPageController::openTodayPlan(QObject* context) {
    refreshProgressOnPlanSurfaceEntry();
    // The wide layout shows one pane at a time, so the others close first. The narrow layout
    // pushes a page and leaves these flags untouched, which keeps what lies beneath as it was.
    if (m_wideLayout) {
        m_bookSelectionOpen = false;
        m_detailBook.reset();
        m_todayPlanOpen = true;
        notifyListeners();
        return;
    }
    pushPage(context, QStringLiteral("learning-plan-today"), {});
}

void LearningPlanPageController::closeTodayPlan() {
    refreshProgressOnPlanSurfaceEntry();
    m_todayPlanOpen = false;
    notifyListeners();
}

void LearningPlanPageController::closeCalendar() {
    go(PlanStage::active);
}

// Both branches end in openBookForPlanSetup, and neither opens anything for a null context.
QCoro::Task<> LearningPlanPageController::openPersonalBook(QObject* context, PlanBook book) {
    const QPointer<QObject> view(context);
    if (book.id == QStringLiteral("personal_corpus") || book.id == QStringLiteral("review_corpus")) {
        co_await openSpecialBook(context, std::move(book));
        co_return;
    }
    if (view) {
        openBookForPlanSetup(book);
    }
}

void LearningPlanPageController::openPersonalBookById(QObject* context, const QString& id) {
    // An id that no list knows is ignored. The coroutine gets its own copy of the book, so it does
    // not depend on this local value.
    if (const auto book = bookForCorpus(id)) {
        runDetached(openPersonalBook(context, *book), "open book");
    }
}

QCoro::Task<> LearningPlanPageController::openSpecialBook(QObject* context, PlanBook book) {
    const QPointer<QObject> view(context);
    // Accepts the two fixed ids and ids such as "personal-12"; any other book is ignored.
    const bool special = book.id == QStringLiteral("personal_corpus")
                         || book.id == QStringLiteral("review_corpus")
                         || book.id.startsWith(QStringLiteral("personal-"));
    if (view && special) {
        openBookForPlanSetup(book);
    }
    co_return;
}

// An overlay set on this controller comes before the shared instance.
AppProcessingController* LearningPlanPageController::processing() const {
    return m_processing ? m_processing.data() : AppProcessingController::instance();
}

QCoro::Task<> LearningPlanPageController::openThroughLauncher(
    QObject* context, LearningPlanDictationRequest request) {
    // Made on first use and then reused; as a child it is deleted with this controller, and
    // dispose() shuts it down earlier.
    if (!m_dictationLauncher) {
        m_dictationLauncher = new DictationLauncher(this);
    }
    QPointer<DictationLauncher> launcher = m_dictationLauncher;
    QCoro::Task<> open = launcher->open(context, std::move(request.corpusName),
                                        std::move(request.corpusLabel),
                                        std::move(request.options));
    co_await std::move(open);
}

// The common end of start, openTodaySection and openSelection. It launches, waits for the launch
// to complete and then refreshes progress, so callers need no refresh of their own.
QCoro::Task<> LearningPlanPageController::openDictation(QObject* context, QString corpusName,
                                                        QString corpusLabel,
                                                        DictationLaunchOptions options) {
    // The page can be closed while the launch is awaited, so the code after the wait goes through
    // this pointer and not through this.
    QPointer<LearningPlanPageController> self(this);
    // Entries of the plan never describe an article or prepare its book.
    options.articleDescription.reset();
    options.prepareArticleCorpus = nullptr;
    LearningPlanDictationRequest request{std::move(corpusName), std::move(corpusLabel),
                                         std::move(options)};
    // A launch function that has been set takes the place of the built-in launcher; the refresh
    // below follows either one.
    if (m_openDictation) {
        QCoro::Task<> open = m_openDictation(context, std::move(request));
        co_await std::move(open);
    } else {
        QCoro::Task<> open = openThroughLauncher(context, std::move(request));
        co_await std::move(open);
    }
    if (!self || self->m_disposed) {
        co_return;
    }
    co_await self->refreshProgressAfterDictation();
}

// With a section index the launch starts at that section's first word. Without one, progress is
// refreshed under the processing overlay first, and the launch resumes at the word the plan
// continues from.
QCoro::Task<> LearningPlanPageController::start(QObject* context, std::optional<int> sectionIndex) {
    QPointer<LearningPlanPageController> self(this);
    const QPointer<QObject> view(context);
    if (!m_planController) {
        co_return;
    }
    PlanSectionTarget target;
    if (sectionIndex) {
        target = m_planController->targetForSection(*sectionIndex);
        target.wordIndex = 0;
    } else {
        // The plan controller can vanish during the refresh, so the lambda holds it weakly and
        // tests it again after its own wait.
        QPointer<LearningPlanController> plan = m_planController;
        std::function<QCoro::Task<PlanSectionTarget>()> resolve =
            [plan]() -> QCoro::Task<PlanSectionTarget> {
            if (!plan) {
                co_return PlanSectionTarget{};
            }
            co_await plan->learningPlanFeatureRefreshProgressMetadata();
            co_return plan ? plan->continueTarget() : PlanSectionTarget{};
        };
        QCoro::Task<PlanSectionTarget> run =
            runDictationEntryProcessing<PlanSectionTarget>(std::move(resolve), this);
        target = co_await std::move(run);
    }
    // After the wait the page, its view or the plan may be gone or disposed; nothing is launched
    // then.
    if (!self || !view || self->m_disposed || !self->m_planController) {
        co_return;
    }
    // Indices count from 0, so 0 is a real chapter or section. A negative value, such as chapter
    // -1, means there is nothing to practise and shows a warning instead.
    if (target.chapterIndex < 0 || target.sectionIndex < 0) {
        AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.there.small.partPracticeMoment")));
        co_return;
    }
    // Read after the wait, so the launch uses the book that is current now.
    const PlanBook book = self->m_planController->currentBook();
    DictationLaunchOptions options;
    options.chapterIndex = target.chapterIndex;
    options.testIndex = target.sectionIndex;
    options.wordIndex = target.wordIndex;
    options.isArticle = learningPlanExplicitArticleMode(book.kind);
    co_await self->openDictation(context, book.id, localizedSpecialCorpusLabel(book.id, book.label),
                                 std::move(options));
}

// Sets no word index, unlike start(). The two callers differ only in listenOnly.
QCoro::Task<> LearningPlanPageController::openTodaySection(QObject* context,
                                                           LearningPlanTodaySection section,
                                                           bool listenOnly) {
    DictationLaunchOptions options;
    options.chapterIndex = section.chapterIndex;
    options.testIndex = section.sectionIndex;
    options.isArticle = learningPlanExplicitArticleMode(section.book.kind);
    options.startInListenOnlyMode = listenOnly;
    co_await openDictation(context, section.book.id,
                           localizedSpecialCorpusLabel(section.book.id, section.book.label),
                           std::move(options));
}

QCoro::Task<> LearningPlanPageController::startTodaySection(QObject* context,
                                                            LearningPlanTodaySection section) {
    co_await openTodaySection(context, std::move(section), false);
}

QCoro::Task<> LearningPlanPageController::listenToTodaySection(QObject* context,
                                                               LearningPlanTodaySection section) {
    co_await openTodaySection(context, std::move(section), true);
}

QCoro::Task<> LearningPlanPageController::openSelection(QObject* context,
                                                        DictationSelection selection,
                                                        bool listenOnly) {
    DictationLaunchOptions options;
    options.chapterIndex = selection.chapterIndex;
    options.testIndex = selection.testIndex;
    // The selection brings its own article answer, so it is not derived from the book's kind as
    // for plan sections.
    options.isArticle = selection.isArticle;
    options.startInListenOnlyMode = listenOnly;
    co_await openDictation(context, selection.corpusName,
                           localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel),
                           std::move(options));
}

QCoro::Task<> LearningPlanPageController::startSelectedDictation(QObject* context,
                                                                 DictationSelection selection) {
    // Refusal means a known book without a plan, so the user is taken to set one up instead of
    // getting an error.
    if (!canPracticeSelection(selection)) {
        if (const auto book = bookForCorpus(selection.corpusName)) {
            openBookForPlanSetup(*book);
        }
        co_return;
    }
    co_await openSelection(context, std::move(selection), false);
}

// Skips the canPracticeSelection test that starting a dictation makes, so a section can be
// listened to without a plan for its book.
QCoro::Task<> LearningPlanPageController::listenToSelectedSection(QObject* context,
                                                                  DictationSelection selection) {
    // Completes once the dictation is asked for; the refresh follows on its own.
    runDetached(openSelection(context, std::move(selection), true), "listen");
    co_return;
}

void LearningPlanPageController::bindBookSelection(QObject* selection) {
    auto* books = qobject_cast<BookSelectionPageController*>(selection);
    if (!books || m_disposed) {
        return;
    }
    // The selection page keeps these callbacks and may outlive this controller, hence the weak
    // pointer.
    QPointer<LearningPlanPageController> self(this);
    books->setCallbacks(
        [self] {
            if (self) {
                self->handleBooksAdded();
            }
        },
        [self] {
            if (self && self->m_onRequireLogin) {
                self->m_onRequireLogin();
            }
        });
    // Gives the account as it is now; keeping the pointer below lets updateDependencies pass on
    // later changes.
    books->updateUser(m_user);
    books->setPlanControllerObject(m_planController);
    m_bookSelection = books;
}

void LearningPlanPageController::leavePlanSettings() {
    if (!m_planController) {
        return;
    }
    // The active stage needs a saved plan for the current book; without one, leaving the settings
    // leads to the hub.
    go(learningPlanHasPlanFor(*m_planController, m_planController->currentBook().id)
           ? PlanStage::active
           : PlanStage::hub);
}

// False means that login has been asked for, not that it has finished; the caller should drop its
// action.
bool LearningPlanPageController::ensureAuthenticatedUser() {
    if (m_user) {
        return true;
    }
    if (m_onRequireLogin) {
        m_onRequireLogin();
    }
    return false;
}

// The first match wins, in this order: the open detail book, the practice books, the personal
// books, the plan's current book. The result is a copy, so it stays valid when those lists change.
// Without a plan controller only the first two are searched.
std::optional<PlanBook> LearningPlanPageController::bookForCorpus(const QString& corpusName) const {
    if (m_detailBook && m_detailBook->id == corpusName) {
        return m_detailBook;
    }
    for (const PlanBook& book : planBooks()) {
        if (book.id == corpusName) {
            return book;
        }
    }
    if (!m_planController) {
        return std::nullopt;
    }
    for (const PlanBook& book : m_planController->state().personalBooks) {
        if (book.id == corpusName) {
            return book;
        }
    }
    if (m_planController->currentBook().id == corpusName) {
        return m_planController->currentBook();
    }
    return std::nullopt;
}

bool LearningPlanPageController::canPracticeSelection(const DictationSelection& selection) const {
    const auto book = bookForCorpus(selection.corpusName);
    // A book nobody here knows cannot be set up, so practice is allowed rather than blocked.
    if (!book || !m_planController) {
        return true;
    }
    const bool planned = learningPlanHasPlanFor(*m_planController, selection.corpusName);
    const PlanStage current = m_planController->stage();
    // The hub, the target setup and the calendar do not count. At the hub, a known book with no
    // saved plan passes only if it is article-like.
    const bool planStage = current == PlanStage::active || current == PlanStage::sections
                           || current == PlanStage::settings;
    if (planned || planStage) {
        return true;
    }
    return learningPlanFeatureIsArticleLikeBook(*book);
}

// For callers that only enter or leave a surface and must not wait; a failure is logged by
// runDetached.
void LearningPlanPageController::refreshProgressOnPlanSurfaceEntry() {
    runDetached(refreshProgressOnEntry(), "progress");
}

QCoro::Task<> LearningPlanPageController::refreshProgressOnEntry() {
    QPointer<LearningPlanController> plan = m_planController;
    // A load in progress is already replacing the data, so a refresh beside it is skipped.
    if (!plan || plan->loading()) {
        co_return;
    }
    co_await plan->learningPlanFeatureRefreshIfExternalDataChanged(true);
}

QCoro::Task<> LearningPlanPageController::refreshProgressAfterDictation() {
    AppProcessingOptions options;
    options.progress = 0.94;
    // The user can neither dismiss this overlay nor act beneath it, and it stays up across route
    // changes, since the refresh runs just as the dictation page gives way to the plan.
    options.dismissible = false;
    options.blocksInteraction = true;
    options.crossesRoutes = true;
    // The owner is what dispose() cancels by; without it the overlay could outlast the page.
    options.owner = this;
    QPointer<LearningPlanPageController> self(this);
    // The step may run after this controller has gone; it then does nothing and the overlay's task
    // simply ends.
    auto step = [self](AppProcessingTaskPtr) -> QCoro::Task<> {
        if (self) {
            co_await self->refreshProgressOnEntry();
        }
    };
    QString message = UiI18n::tr(QStringLiteral("common.statistically"));
    co_await processing()->run(std::move(message), std::move(step), std::move(options));
}

}  // namespace corvanta
