/*
 * Exposes the review plan page to QML as one object: getters read a cached snapshot, invokables
 * start work, and signals make QML read the getters again. The snapshot and the user are
 * optionals, so a page without a state and a guest are ordinary cases. Tab selection is split off
 * into the manager and calendar controllers, which QML reaches through this object. For narrow
 * layouts a request carries the plan, the words and a pointer back to the page controller, and a
 * small binding object hands these to the pushed page. The service has to exist before the
 * calendar controller, which calls it while being constructed.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/login_user.h"
#include "pages/review_plan/review_plan_page_models.h"
#include "router/app_page_requests.h"
#include "router/app_router.h"
#include "services/review_plan/review_plan_service.h"

namespace corvanta {

class AudioPlayer;
class ReviewPlanDictationLauncher;
// Declared ahead of its definition because the request struct below already points back to it.
class ReviewPlanPageController;

// Who builds the page's parts; tests replace the storage and the clock.
struct ReviewPlanPageEnvironment {
    std::shared_ptr<ReviewPlanStorage> storage;
    // ReviewPlanCalendarController accepts an empty Clock and takes systemClock() in its place.
    Clock clock;
    // Plays a word's audio source; the reliable audio service on the page's player when unset.
    std::function<QCoro::Task<>(QString source)> play;
    // Asks a question; showAppConfirm when unset.
    std::function<QCoro::Task<bool>(QString title, QString message, QStringList args,
                                    QString confirm)>
        confirm;
};

// What the narrow layout's pushed word page shows and whom it reports to.
struct ReviewPlanMobileDetailRequest {
    // A QPointer turns null when the page controller is destroyed, so a pushed page that lives
    // longer holds no dangling address; test it before use.
    QPointer<ReviewPlanPageController> controller;
    QVariantMap plan;
    QVariantList words;
    bool removed = false;
};

// Gives word pages their own request type, so a page that knows just a key string can still obtain
// variant data and a controller pointer.
class ReviewPlanMobileDetailRequests : public AppPageRequests<ReviewPlanMobileDetailRequest> {
public:
    static ReviewPlanMobileDetailRequests& instance();
};

// The review plan page's model: loads the review state under a generation, reloads it when the
// book metadata or the language changes and starts over for another account, and carries out
// every action of the three tabs.
class ReviewPlanPageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY routerChanged)
    Q_PROPERTY(int initialTab READ initialTab WRITE setInitialTab NOTIFY routerChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
    Q_PROPERTY(bool hasState READ hasState NOTIFY stateChanged)
    Q_PROPERTY(bool guest READ isGuest NOTIFY stateChanged)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(int stateRevision READ stateRevision NOTIFY stateChanged)
    Q_PROPERTY(ReviewPlanManagerController* manager READ manager CONSTANT)
    Q_PROPERTY(ReviewPlanCalendarController* calendar READ calendar CONSTANT)
    Q_PROPERTY(QVariantList planTiles READ planTiles NOTIFY stateChanged)
    Q_PROPERTY(QVariantList removedWords READ removedWords NOTIFY stateChanged)
    Q_PROPERTY(int wrongWordsCount READ wrongWordsCount NOTIFY stateChanged)
    Q_PROPERTY(QVariantList detailWords READ detailWords NOTIFY detailChanged)
    Q_PROPERTY(QString detailKind READ detailKind NOTIFY detailChanged)
    Q_PROPERTY(QVariantMap daySummaries READ daySummaries NOTIFY calendarChanged)
    Q_PROPERTY(QString effectiveDate READ effectiveDate NOTIFY calendarChanged)

public:
    // QML creates its elements without arguments and so uses this constructor; an environment and
    // a user can be passed at construction through the other one.
    explicit ReviewPlanPageController(QObject* parent = nullptr);
    ReviewPlanPageController(ReviewPlanPageEnvironment environment, int initialTab,
                             std::optional<LoginUser> user, QObject* parent = nullptr);
    // Has to be defined where AudioPlayer and ReviewPlanDictationLauncher are complete types,
    // because the unique_ptr members delete them and this header only forward-declares both.
    ~ReviewPlanPageController() override;

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    int initialTab() const { return m_initialTab; }
    // Only stores the number: the shown tab is kept apart in m_tabIndex and does not move with it.
    void setInitialTab(int tab) { m_initialTab = tab; }
    bool isLoading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    // Tells "no state stored yet" from "a state without plans"; an empty tile list alone could not
    // separate the two.
    bool hasState() const { return m_snapshot.has_value(); }
    bool isGuest() const { return !m_user.has_value(); }
    int tabIndex() const { return m_tabIndex; }
    int stateRevision() const { return m_stateRevision; }
    ReviewPlanManagerController* manager() const { return m_manager; }
    ReviewPlanCalendarController* calendar() const { return m_calendar; }
    QVariantList planTiles() const;
    QVariantList removedWords() const;
    int wrongWordsCount() const;
    // QML reads this again on detailChanged, not on stateChanged, so a new snapshot that alters
    // the words needs both signals. The same holds for daySummaries and effectiveDate with
    // calendarChanged.
    QVariantList detailWords() const;
    QString detailKind() const;
    QVariantMap daySummaries() const;
    QString effectiveDate() const;

    ReviewPlanService& service() { return *m_service; }
    // Refers to the live member: code that holds it across a co_await may find another state, or
    // none, afterwards. Copy the value to keep it.
    const std::optional<ReviewPlanState>& snapshot() const { return m_snapshot; }
    int loadGeneration() const { return m_loadGeneration; }
    const std::optional<LoginUser>& user() const { return m_user; }

    void classBegin() override {}
    // QML calls this after it has assigned the declared properties, so router, view and initialTab
    // can be read from here on, which is too early in the constructor.
    void componentComplete() override;

    QCoro::Task<ReviewPlanState> loadState();
    void updateStateSnapshot(const ReviewPlanState& state);
    void showState(const ReviewPlanState& state);
    void showPreparedState(const ReviewPlanState& state) { updateStateSnapshot(state); }
    void updateUser(std::optional<LoginUser> user);
    void dispose();

    // The invokables return nothing because QML cannot await a QCoro::Task; the end of a playback,
    // or of a word change on a pushed page, is told by playFinished and wordsActionFinished.
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void handleBack();
    Q_INVOKABLE void openPlan(const QString& planId, bool wide);
    Q_INVOKABLE void startPlanDictation(const QString& planId);
    // `token` comes back with playFinished.
    Q_INVOKABLE void playWord(const QVariantMap& word, int token = 0);
    Q_INVOKABLE void removeWords(const QStringList& words);
    Q_INVOKABLE void restoreWords(const QStringList& words);
    Q_INVOKABLE void deletePlans(const QStringList& planIds);
    // checkedPlanIds() returns a copy, so clearing the ticks later does not change the list being
    // deleted.
    Q_INVOKABLE void deleteCheckedPlans() { deletePlans(m_manager->checkedPlanIds()); }
    Q_INVOKABLE void openWrongWords(bool wide);
    Q_INVOKABLE void openRemovedWords(bool wide);

    // The tasks take their arguments by value: the coroutine frame then owns them, while a
    // reference to a caller's temporary would dangle after the first suspension. Qt's shared
    // strings and lists keep these copies cheap.
    QCoro::Task<> handleManagerPlanSelected(QString planId, bool wide);
    QCoro::Task<> startPlanDictationTask(QString planId);
    QCoro::Task<> startReviewSectionDictation(ReviewCalendarRow row);
    QCoro::Task<> playWordAudio(QVariantMap word);
    QCoro::Task<bool> removeSelectedWords(QStringList words);
    QCoro::Task<bool> restoreRemovedWordsTask(QStringList words);
    QCoro::Task<> confirmDelete(QStringList planIds);

Q_SIGNALS:
    void routerChanged();
    void stateChanged();
    void tabIndexChanged();
    void detailChanged();
    void calendarChanged();
    void playFinished(int token);
    // A removal or restoration from a pushed word page ended.
    void wordsActionFinished(bool done);

private:
    // The wording comes from the caller, so changePlanWords needs just `restore` to choose the
    // operation. The first four fields follow the parameter order of confirm().
    struct WordChangeTexts {
        QString title;
        QString message;
        QStringList args;
        QString button;
        QString done;
    };
    // Asks, removes or restores the words, and shows the new state and `done`.
    QCoro::Task<bool> changePlanWords(QStringList words, bool restore, WordChangeTexts texts);
    void start();
    void handleCorpusMetadataChanged();
    QCoro::Task<> reloadForCorpusMetadata();
    QCoro::Task<> runLoad();
    bool requireLogin();
    void toast(const QString& key);
    QCoro::Task<bool> confirm(QString title, QString message, QStringList args, QString button);
    ReviewPlanDictationLauncher& launcher();
    void pushDetail(QVariantMap plan, QVariantList words, bool removed);
    void publish();

    ReviewPlanPageEnvironment m_environment;
    // m_calendar keeps a raw pointer to this object, so the service must not be replaced or
    // destroyed while the calendar can still be asked for dates.
    std::unique_ptr<ReviewPlanService> m_service;
    ReviewPlanManagerController* m_manager = nullptr;
    ReviewPlanCalendarController* m_calendar = nullptr;
    // Members are destroyed in reverse order of declaration: the launcher goes first, then the
    // player, then the service. Keep this order if either may use the service while shutting down.
    std::unique_ptr<AudioPlayer> m_audioPlayer;
    std::unique_ptr<ReviewPlanDictationLauncher> m_launcher;
    // The router and the view are not owned here; both pointers become null when their objects go,
    // so check them again after each co_await.
    QPointer<AppRouter> m_router;
    QPointer<QQuickItem> m_view;
    std::optional<LoginUser> m_user;
    std::optional<ReviewPlanState> m_snapshot;
    int m_initialTab = 0;
    int m_tabIndex = 0;
    int m_loadGeneration = 0;
    int m_stateRevision = 0;
    bool m_loading = false;
    QString m_loadError;
    bool m_disposed = false;
    bool m_started = false;
    bool m_complete = false;
    bool m_waitForRouter = false;
    bool m_metadataReloading = false;
    QMetaObject::Connection m_revisionConnection;
    QMetaObject::Connection m_localeConnection;
};

// Hands a pushed word page its request by page key.
class ReviewPlanMobileDetailBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY changed)
    Q_PROPERTY(ReviewPlanPageController* controller READ controller NOTIFY changed)
    Q_PROPERTY(QVariantMap plan READ plan NOTIFY changed)
    Q_PROPERTY(QVariantList words READ words NOTIFY changed)
    Q_PROPERTY(bool removed READ removed NOTIFY changed)
    // The page's title in the current language: the removed words, or the day plan's name.
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    explicit ReviewPlanMobileDetailBinding(QObject* parent = nullptr);
    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    ReviewPlanPageController* controller() const;
    // Without a request, plan and words are empty and removed is false, so QML can bind to them
    // before a page key is set.
    QVariantMap plan() const { return m_request ? m_request->plan : QVariantMap(); }
    QVariantList words() const { return m_request ? m_request->words : QVariantList(); }
    bool removed() const { return m_request && m_request->removed; }
    QString title() const;

    // Removes or restores the ticked words; `finished` tells whether it was done.
    Q_INVOKABLE void apply(const QStringList& words);

Q_SIGNALS:
    // One signal serves all properties because they depend on the request the key selects, so a
    // new key refreshes them together.
    void changed();
    void finished(bool done);

private:
    QString m_pageKey;
    ReviewPlanMobileDetailRequests::Shared m_request;
};

}  // namespace corvanta
