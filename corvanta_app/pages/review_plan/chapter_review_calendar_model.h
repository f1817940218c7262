/*
 * Declares a QML-registered object with two groups of properties: writable inputs that share the
 * signal inputsChanged, and read-only results that share the signal changed. Loaded data is held
 * in stages, from the optional review state through the month's calendar to the ordered calendar.
 * Work that waits is declared as coroutines, so inputs may change while a load or save is
 * suspended. QML creates the object, assigns its inputs and then calls componentComplete. User
 * actions come in through the invokable methods, and row positions passed to them refer to the
 * list in rows.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "pages/review_plan/review_plan_page_controller.h"
#include "pages/review_plan/review_plan_page_models.h"
#include "router/app_route_observer.h"
#include "services/review_plan/review_plan_service.h"

namespace corvanta {

// The chapter review calendar card's model: it loads the review state itself (with reviewed
// days marked), builds the month's rows in display order, measures the columns, changes a day's
// reviewed flag behind a blocking overlay, exports the month as CSV and reloads when a page
// above it is popped.
class ChapterReviewCalendarModel : public QObject, public QQmlParserStatus, private AppRouteAware {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ReviewPlanPageController* pageController READ pageController WRITE
                   setPageController NOTIFY inputsChanged)
    Q_PROPERTY(QString monthKey READ monthKey WRITE setMonthKey NOTIFY inputsChanged)
    Q_PROPERTY(QString corpusId READ corpusId WRITE setCorpusId NOTIFY inputsChanged)
    Q_PROPERTY(QString selectedDate READ selectedDate WRITE setSelectedDate NOTIFY inputsChanged)
    Q_PROPERTY(int refreshToken READ refreshToken WRITE setRefreshToken NOTIFY inputsChanged)
    // The location of the route the card sits on, as the route observer names it.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(QString shownMonthKey READ shownMonthKey NOTIFY changed)
    Q_PROPERTY(QStringList dateKeys READ dateKeys NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString effectiveDate READ effectiveDate NOTIFY changed)
    Q_PROPERTY(int highlightedColumn READ highlightedColumn NOTIFY changed)
    Q_PROPERTY(QVariantMap columnWidths READ columnWidths NOTIFY changed)
    Q_PROPERTY(bool sectionFrozen READ sectionFrozen NOTIFY changed)
    Q_PROPERTY(bool sourceFrozen READ sourceFrozen NOTIFY changed)
    Q_PROPERTY(bool timeFrozen READ timeFrozen NOTIFY changed)
    Q_PROPERTY(int timeSort READ timeSort NOTIFY changed)

public:
    // QML_ELEMENT needs a constructor that can be called without arguments, which the default
    // parent provides.
    explicit ChapterReviewCalendarModel(QObject* parent = nullptr);
    // For tests: the service to load through and today's date.
    ChapterReviewCalendarModel(std::shared_ptr<ReviewPlanService> service, Clock clock,
                               QObject* parent = nullptr);
    ~ChapterReviewCalendarModel() override;

    // The pointer is guarded, so this returns null once the controller has been destroyed, even if
    // the property was never reassigned.
    ReviewPlanPageController* pageController() const { return m_pageController; }
    void setPageController(ReviewPlanPageController* controller);
    QString monthKey() const { return m_monthKey; }
    void setMonthKey(const QString& key);
    QString corpusId() const { return m_corpusId; }
    void setCorpusId(const QString& id);
    QString selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QString& date);
    int refreshToken() const { return m_refreshToken; }
    void setRefreshToken(int token);
    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    bool phone() const { return m_phone; }
    void setPhone(bool phone);

    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool isSaving() const { return m_saving; }
    // Stored apart from m_monthKey and notified by changed, not inputsChanged, so the month on
    // display can differ from the month asked for.
    QString shownMonthKey() const { return m_shownMonth; }
    QStringList dateKeys() const { return m_calendar.dateKeys; }
    // QML gets a list by value, so it holds a snapshot. A position kept from before a re-sort or
    // reload may name another row afterwards.
    QVariantList rows() const;
    QString effectiveDate() const;
    int highlightedColumn() const;
    QVariantMap columnWidths() const;
    bool sectionFrozen() const { return m_sectionFrozen; }
    bool sourceFrozen() const { return m_sourceFrozen; }
    bool timeFrozen() const { return m_timeFrozen; }
    // 0 unsorted, 1 ascending, -1 descending by first practice time.
    int timeSort() const { return m_timeSort; }

    // Refers to a member, so it must not be kept beyond the model's life, and its contents change
    // whenever the ordered rows are replaced.
    const ReviewCalendarData& orderedCalendar() const { return m_ordered; }
    QByteArray csv() const;

    void classBegin() override {}
    // The engine calls this after the initial property values are assigned, the first moment when
    // all inputs can be read together. A model constructed directly in C++ gets no such call
    // unless its creator makes it.
    void componentComplete() override;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleSectionPin();
    Q_INVOKABLE void toggleSourcePin();
    Q_INVOKABLE void toggleTimePin();
    Q_INVOKABLE void toggleTimeSort();
    // `position` is the row's place in `rows`.
    Q_INVOKABLE void setPracticed(int position, const QString& dayKey, bool practiced);
    Q_INVOKABLE void practice(int position, const QString& dayKey);
    Q_INVOKABLE void selectDate(const QString& dayKey);
    Q_INVOKABLE void exportCsv();

    // The row and the day are taken by value because a coroutine keeps its parameters in its
    // frame. Passing the row itself, not its position, also means a re-sort during the wait cannot
    // switch the target.
    QCoro::Task<> togglePracticed(ReviewCalendarRow row, QString dayKey, bool practiced);
    QCoro::Task<> exportCsvTask();

Q_SIGNALS:
    void inputsChanged();
    // Bindings on the same thread re-read their properties during the emit, so the fields behind
    // all the result properties must agree with each other before it is sent.
    void changed();
    void dateSelected(const QString& dayKey);
    void practiceRequested(const QVariantMap& record, int index, const QString& dayKey);

private:
    void didPushNext() override;
    void didPopNext() override;
    void navigationChanged();
    ReviewPlanService& service();
    void reset();
    // The generation is a copy fixed at the call, while m_generation can move on during a wait.
    // Comparing the two after a wait exposes an outdated load: one started with 4 that resumes
    // when the member is 5 has been superseded.
    QCoro::Task<> load(int generation, bool reload);
    void applyState(const ReviewPlanState& state);
    void rebuild();
    // The position comes from QML and may be out of date, so the result is optional and must be
    // tested before use.
    std::optional<ReviewCalendarRow> rowAt(int position) const;
    QList<ReviewCalendarRow> displayedRows() const;

    // Shared ownership keeps the service alive while the model holds it, even if the other holders
    // let go.
    std::shared_ptr<ReviewPlanService> m_ownService;
    Clock m_clock;
    // Not owned. It turns null when the controller is destroyed, so test it before each use, above
    // all after a wait.
    QPointer<ReviewPlanPageController> m_pageController;
    QString m_monthKey;
    QString m_corpusId;
    QString m_selectedDate;
    int m_refreshToken = 0;
    double m_availableWidth = 0;
    bool m_phone = false;
    bool m_complete = false;

    // Empty means no state is held, which is different from a held state that yields no rows.
    std::optional<ReviewPlanState> m_state;
    ReviewCalendarData m_calendar;
    // Held beside m_calendar, so changing the order needs no new load.
    ReviewCalendarData m_ordered;
    QString m_shownMonth;
    int m_generation = 0;
    bool m_loading = false;
    bool m_loadFailed = false;
    bool m_reloading = false;
    bool m_saving = false;
    // Of the three column flags only this one starts true, so a new card has the section column
    // frozen and the source and time columns free.
    bool m_sectionFrozen = true;
    bool m_sourceFrozen = false;
    bool m_timeFrozen = false;
    int m_timeSort = 0;
    QString m_routeName;
    AppRouteObserver::ListenerId m_navigationListener = 0;
    // The ordered rows were built for this day (none: not built since the last state).
    std::optional<QString> m_orderedFor;
    // A stored handle lets one connection be dropped without touching the others. A
    // default-constructed handle stands for no connection and tests false.
    QMetaObject::Connection m_revisionConnection;
    QMetaObject::Connection m_localeConnection;
};

namespace review_plan_view {
// The base widths of the columns from the texts they show, measured in the application font.
CalendarColumnWidths measureCalendarColumns(const ReviewCalendarData& calendar, bool phone);
}  // namespace review_plan_view

}  // namespace corvanta
