#pragma once

#include "models/login_user.h"
#include "router/app_route_observer.h"
#include "services/learning_notes/learning_note.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class LearningNotesApi;

// The my-notes page ("/home/notes"): the signed-in learner's own notes a page at a time with a
// keyword search, opened in the editor (its own page, or the split beside the list on a wide
// window), deleted or copied. One list load runs at a time; later requests merge into one
// follow-up, and a load overtaken by a navigation, a paging or search change or another
// account drops its result.
class LearningNotesPageState : public QObject, public QQmlParserStatus, private AppRouteAware {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Follows the session's account unless a test hands one in.
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY userChanged)
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(Screen screen READ screen NOTIFY changed)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(bool splitShown READ splitShown NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString keyword READ keyword NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int firstRow READ firstRow NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // {id, word} of the note open in the split, or null.
    Q_PROPERTY(QVariant selectedNote READ selectedNoteValue NOTIFY changed)
    // Changes only when another note opens or the split closes, so the split's editor is built
    // anew exactly then.
    Q_PROPERTY(QString selectedEditorKey READ selectedEditorKey NOTIFY selectedEditorKeyChanged)

public:
    enum class Screen { Loading, EmptyHero, Content };
    Q_ENUM(Screen)
    enum class Body { Filler, Error, Notes, NoSearchResults, Empty };
    Q_ENUM(Body)

    using ApiFactory = std::function<std::unique_ptr<LearningNotesApi>()>;
    using Confirm = std::function<QCoro::Task<bool>(QQuickItem* context, QString word)>;

    static constexpr int kSearchDebounceMs = 350;
    static constexpr double kWideLayoutAbove = 1100;

    explicit LearningNotesPageState(QObject* parent = nullptr);
    ~LearningNotesPageState() override;

    static void setApiFactory(ApiFactory factory);
    static bool sameSession(const std::optional<LoginUser>& a, const std::optional<LoginUser>& b);
    static bool isPageSizeChoice(int size);

    // Tests: their own account (the session is then not followed), timers, records and confirm.
    void setUser(std::optional<LoginUser> user);
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }
    void setLocalCache(LearningNoteLocalCache cache) { m_cache = cache; }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    QVariant userValue() const;
    void setUserValue(const QVariant& value);
    const std::optional<LoginUser>& user() const { return m_user; }
    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    bool wide() const { return m_availableWidth > kWideLayoutAbove; }

    Screen screen() const;
    Body body() const;
    bool splitShown() const;
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString keyword() const { return m_keyword; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    int pageCount() const;
    int firstRow() const;
    qint64 total() const { return m_pageData ? m_pageData->total : 0; }
    bool loadInFlight() const { return m_loadInFlight; }
    const std::optional<LearningNotePageData>& pageData() const { return m_pageData; }
    QVariantList cards() const;
    const std::optional<LearningNote>& selectedNote() const { return m_selectedNote; }
    QVariant selectedNoteValue() const;
    QString selectedEditorKey() const;

    // Card columns of a grid this wide: 3 from 1120, 2 from 700, else 1.
    Q_INVOKABLE static int gridColumns(double width);
    // The list pane's width beside the split editor in a window this wide.
    Q_INVOKABLE static double masterPaneWidth(double windowWidth);

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    QCoro::Task<> loadTask(bool showProcessing);
    Q_INVOKABLE void setPage(int target);
    Q_INVOKABLE void setPageSize(int size);
    // A paginator event: its page index (from 0) and rows per page.
    Q_INVOKABLE void handlePageChange(int pageIndex, int rows);
    Q_INVOKABLE void handleSearchChanged(const QString& text);
    Q_INVOKABLE void handleSearchSubmitted(const QString& text);
    Q_INVOKABLE void clearSearch();
    // The card's edit: the split on a wide window, else `pushEditorRequested` for the page.
    Q_INVOKABLE void openEditor(int index);
    Q_INVOKABLE void closeDesktopEditor();
    Q_INVOKABLE void refreshAfterEditorSave();
    Q_INVOKABLE void deleteNote(int index, QQuickItem* context);
    QCoro::Task<> deleteTask(LearningNote note, QQuickItem* context);
    Q_INVOKABLE void copyNote(int index);
    // A pushed editor page came back.
    Q_INVOKABLE void editorPageReturned();
    void handleNavigationChanged();

Q_SIGNALS:
    void userChanged();
    void routeNameChanged();
    void layoutChanged();
    void changed();
    void selectedEditorKeyChanged();
    // The page pushes the editor page for this note ({id, word}) and the account.
    void pushEditorRequested(const QVariant& note);
    // The search field is emptied.
    void searchCleared();

private:
    void didPop() override;
    void didPopNext() override;

    QCoro::Task<> loadCurrentPage(int generation, bool showProcessing);
    void adoptUser(std::optional<LoginUser> user);
    void startSearchTimer();
    bool mountedAlive() const { return !m_disposed; }
    const LearningNote* noteAt(int index) const;

    std::shared_ptr<LearningNotesApi> m_api;
    LearningNoteLocalCache m_cache;
    TimerFactory m_timers;
    Confirm m_confirm;
    std::unique_ptr<Timer> m_searchDebounce;
    std::optional<LoginUser> m_user;
    bool m_userGiven = false;
    QString m_routeName;
    double m_availableWidth = 0;
    bool m_started = false;
    bool m_disposed = false;

    std::optional<LearningNotePageData> m_pageData;
    int m_page = 1;
    int m_pageSize = 20;
    bool m_loading = true;
    QString m_error;
    std::optional<LearningNote> m_selectedNote;
    bool m_loadInFlight = false;
    int m_loadId = 0;
    QString m_keyword;
    QString m_shownEditorKey;
    bool m_reloadPending = false;
    int m_generation = 0;
    AppRouteObserver::ListenerId m_navigationListener = 0;
    QMetaObject::Connection m_sessionConnection;
};

}  // namespace corvanta
