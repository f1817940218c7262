#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/dictation_selection.h"
#include "models/login_user.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/learning_plan/page/learning_plan_section_actions.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "widgets/app_info_message.h"

namespace corvanta {

class AppProcessingController;
class BookSelectionPageController;
class DictationSectionDataService;

// The stage's name as routes and QML use it ("hub", "target", ...); none for an unknown name.
QString planStageName(PlanStage stage);
std::optional<PlanStage> planStageFromName(const QString& name);

// True for a kind "article" or "book" (any case, spaces around), false never: no value leaves
// the article decision to the launcher.
std::optional<bool> learningPlanExplicitArticleMode(const QString& kind);

// True when one of the plan controller's saved plans is for the book.
bool learningPlanHasPlanFor(const LearningPlanController& plan, const QString& bookId);

// One dictation request of the plan page, as it reaches the launcher.
struct LearningPlanDictationRequest {
    QString corpusName;
    QString corpusLabel;
    DictationLaunchOptions options;
};

// The controller of one learning-plan page: the navigation state around the plan controller's
// stage, the route that matches it, and the dictation entries with their progress refresh.
class LearningPlanPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the plan page")
    Q_PROPERTY(QString routeLocation READ routeLocation NOTIFY changed)
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(bool bookSelectionOpen READ bookSelectionOpen NOTIFY changed)
    Q_PROPERTY(bool wideLayout READ wideLayout WRITE setWideLayout NOTIFY changed)
    Q_PROPERTY(bool todayPlanOpen READ todayPlanOpen NOTIFY changed)
    Q_PROPERTY(bool hasDetailBook READ hasDetailBook NOTIFY changed)
    Q_PROPERTY(QObject* planController READ planControllerObject CONSTANT)
    Q_PROPERTY(bool planLoading READ planLoading NOTIFY changed)
    Q_PROPERTY(bool planLoadFailed READ planLoadFailed NOTIFY changed)

public:
    // Opens one dictation and completes when its page has closed; the launcher unless set.
    using DictationOpener =
        std::function<QCoro::Task<>(QObject* context, LearningPlanDictationRequest request)>;
    // Pushes an app page by its id with what the page is given. Unless set, the router pushes
    // the pending page: none of these pages exists yet.
    using PagePusher = std::function<void(QObject* context, const QString& pageId,
                                          LearningPlanPageArguments arguments)>;

    LearningPlanPageController(std::function<void()> onRequireLogin,
                               std::function<void(const LoginUser&)> onUserUpdated,
                               LearningPlanController* planController = nullptr,
                               std::optional<LoginUser> user = std::nullopt,
                               QObject* parent = nullptr);
    ~LearningPlanPageController() override;

    void updateDependencies(std::function<void()> onRequireLogin,
                            std::function<void(const LoginUser&)> onUserUpdated,
                            std::optional<LoginUser> user);
    Q_INVOKABLE void dispose();
    // Loads the plan again after a failed load.
    Q_INVOKABLE void retryLoad();
    bool planLoading() const { return m_planController && m_planController->loading(); }
    bool planLoadFailed() const {
        return m_planController && !m_planController->loading()
               && m_planController->loadError().has_value();
    }

    // Route state.
    Q_INVOKABLE void applyRouteState(bool bookSelection, const QString& stage);
    void applyRouteState(bool bookSelection, PlanStage stage);
    QString routeLocation() const;
    Q_INVOKABLE void refreshProgressOnPlanSurfaceEntry();

    // The stage machine.
    void go(PlanStage stage);
    Q_INVOKABLE void go(const QString& stage);
    Q_INVOKABLE void openBookSelection();
    Q_INVOKABLE void closeBookSelection();
    Q_INVOKABLE void handleBooksAdded();
    void openPlan(const SavedPlan& plan);
    Q_INVOKABLE void closeBookDetail();
    Q_INVOKABLE void closeTodayPlan();
    Q_INVOKABLE void closeCalendar();
    void viewBook(QObject* context, const PlanBook& book);
    Q_INVOKABLE void openTodayPlan(QObject* context);

    // Opening books from the hub.
    QCoro::Task<> openPersonalBook(QObject* context, PlanBook book);
    QCoro::Task<> openSpecialBook(QObject* context, PlanBook book);
    // The hub's action for one of the learner's books, by id; unknown ids do nothing.
    Q_INVOKABLE void openPersonalBookById(QObject* context, const QString& id);

    // Dictation.
    QCoro::Task<> openDictation(QObject* context, QString corpusName, QString corpusLabel,
                                DictationLaunchOptions options);
    QCoro::Task<> start(QObject* context, std::optional<int> sectionIndex = std::nullopt);
    QCoro::Task<> startTodaySection(QObject* context, LearningPlanTodaySection section);
    QCoro::Task<> listenToTodaySection(QObject* context, LearningPlanTodaySection section);
    QCoro::Task<> startSelectedDictation(QObject* context, DictationSelection selection);
    QCoro::Task<> listenToSelectedSection(QObject* context, DictationSelection selection);

    // Review rows and the hub's today rows.
    QCoro::Task<> startReviewPlanDictation(QObject* context, ReviewCalendarRow row);
    QCoro::Task<> handlePlanHubTodaySectionAction(QObject* context,
                                                  LearningPlanTodaySection section,
                                                  PlanHubTodaySectionAction action);

    // Section actions. A guest is sent to the login; messages show only while `context` lives.
    QCoro::Task<> openTodaySectionEditor(QObject* context, LearningPlanTodaySection section);
    QCoro::Task<> editSelectedSection(QObject* context, DictationSelection selection);
    QCoro::Task<> openWordCardStudy(QObject* context, DictationSelection selection);
    QCoro::Task<> importSelectedSection(QObject* context, DictationSelection selection);
    QCoro::Task<> exportSelectedSection(QObject* context, DictationSelection selection);
    QCoro::Task<> clearSelectedSection(QObject* context, DictationSelection selection);
    // A cancelled audio export passes WrongWordExportCancelledException on.
    QCoro::Task<> exportSelectedWrongWords(QObject* context,
                                           LearningPlanWrongWordExportRequest request);
    LearningPlanTodaySection todaySectionFromSelection(const DictationSelection& selection) const;
    TestData sectionTestForAction(const DictationSelection& selection) const;
    static DictationSelection selectionWithTest(const DictationSelection& selection,
                                                const TestData& test);
    void showTodayPlanMessage(QObject* context, const QString& message,
                              AppInfoMessageType type = AppInfoMessageType::info) const;

    // Hands a book selection the plan controller, the account and the page's callbacks.
    Q_INVOKABLE void bindBookSelection(QObject* selection);
    // The settings' back action: the active plan when the current book has a plan, else the hub.
    Q_INVOKABLE void leavePlanSettings();

    bool ensureAuthenticatedUser();
    Q_INVOKABLE bool ensureAuthenticatedUserForQml() { return ensureAuthenticatedUser(); }
    std::optional<PlanBook> bookForCorpus(const QString& corpusName) const;
    bool canPracticeSelection(const DictationSelection& selection) const;

    void setDictationOpener(DictationOpener opener) { m_openDictation = std::move(opener); }
    void setPagePusher(PagePusher pusher) { m_pushPage = std::move(pusher); }
    // What a page id gets without an installed pusher, and what a pusher hands on for the ids
    // it does not build: the word book page for the wrong-word PDF; any other id is a fault and
    // opens nothing.
    static void pushPageByDefault(const QString& pageId, LearningPlanPageArguments arguments);
    void setSectionFiles(LearningPlanSectionFiles files) { m_sectionFiles = std::move(files); }
    void setConfirm(LearningPlanConfirm confirm) { m_confirm = std::move(confirm); }
    void setWrongWordExportServiceFactory(WrongWordExportServiceFactory factory) {
        m_makeWrongWordExportService = std::move(factory);
    }
    void setProcessingController(AppProcessingController* processing) { m_processing = processing; }

    LearningPlanController* planController() const { return m_planController; }
    QObject* planControllerObject() const { return m_planController; }
    PlanStage stage() const;
    QString stageName() const { return planStageName(stage()); }
    bool bookSelectionOpen() const { return m_bookSelectionOpen; }
    bool wideLayout() const { return m_wideLayout; }
    void setWideLayout(bool wide);
    const std::optional<PlanBook>& detailBook() const { return m_detailBook; }
    bool hasDetailBook() const { return m_detailBook.has_value(); }
    bool todayPlanOpen() const { return m_todayPlanOpen; }
    bool ownsPlanController() const { return m_ownsPlanController; }
    const std::optional<LoginUser>& user() const { return m_user; }
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    void refresh();
    void notifyListeners();
    void clearPanes();
    void openBookForPlanSetup(const PlanBook& book);
    QCoro::Task<> openTodaySection(QObject* context, LearningPlanTodaySection section,
                                   bool listenOnly);
    QCoro::Task<> openSelection(QObject* context, DictationSelection selection, bool listenOnly);
    QCoro::Task<> refreshProgressOnEntry();
    QCoro::Task<> refreshProgressAfterDictation();
    AppProcessingController* processing() const;
    QCoro::Task<> openThroughLauncher(QObject* context, LearningPlanDictationRequest request);
    void pushPage(QObject* context, const QString& pageId, LearningPlanPageArguments arguments);
    // Opens the tool only for a known user.
    static LearningPlanToolNavigation toolNavigation(bool userKnown);
    DictationSectionDataService& sectionDataService();
    // The section an export or a clear acts on; none after the login hand-off, or after the
    // message for a section without words.
    std::optional<TestData> sectionWithWordsForAction(QObject* context,
                                                      const DictationSelection& selection);
    void showActionFailure(QObject* context, const char* key,
                           const std::exception_ptr& failure) const;
    QCoro::Task<std::optional<TestData>> importSectionFile(DictationSelection selection);
    QCoro::Task<QString> exportSectionFile(DictationSelection selection);

    QPointer<LearningPlanController> m_planController;
    bool m_ownsPlanController = false;
    std::function<void()> m_onRequireLogin;
    std::function<void(const LoginUser&)> m_onUserUpdated;
    std::optional<LoginUser> m_user;
    QPointer<DictationLauncher> m_dictationLauncher;
    QPointer<BookSelectionPageController> m_bookSelection;
    DictationOpener m_openDictation;
    PagePusher m_pushPage;
    LearningPlanSectionFiles m_sectionFiles;
    LearningPlanConfirm m_confirm;
    WrongWordExportServiceFactory m_makeWrongWordExportService;
    std::unique_ptr<DictationSectionDataService> m_sectionDataService;
    std::unique_ptr<ReviewPlanDictationLauncher> m_reviewLauncher;
    QPointer<AppProcessingController> m_processing;
    bool m_bookSelectionOpen = false;
    bool m_wideLayout = false;
    std::optional<PlanBook> m_detailBook;
    bool m_todayPlanOpen = false;
    bool m_refreshScheduled = false;
    bool m_disposed = false;
    QMetaObject::Connection m_listener;
};

}  // namespace corvanta
