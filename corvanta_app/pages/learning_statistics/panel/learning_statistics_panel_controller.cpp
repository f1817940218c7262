/*
 * Drives a tabbed statistics panel that shows one month at a time, merging loaded statistics,
 * separately loaded calendar days and a learning plan controller that is either supplied by the
 * host or created on demand. Input setters and data-change signals mostly go through
 * schedulePlanRefresh(), which gathers requests into one deferred runScheduledRefresh(); that
 * starts loads or calls rebuild(), the step that recomputes the month's days and emits changed().
 * Both loads carry generation numbers so that late results are recognised. Before start() the
 * setters mainly store values, and dispose() ends the signal connections and the owned plan
 * controller.
 */
#include "learning_statistics_panel_controller.h"

#include <QTimer>

#include "l10n/uii18n.h"
#include "pages/learning_statistics/data/learning_statistics_summary_items.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/time_of_day.h"

namespace corvanta {
namespace {

// Fills just the empty slots and leaves supplied functions alone, so the rest of the class can
// call every one of these members without checking it first. When both loaders are missing they
// share a single service, kept alive by the shared_ptr each lambda captures.
LearningStatisticsPanelDependencies withDefaults(LearningStatisticsPanelDependencies deps) {
    if (!deps.load || !deps.loadCalendarDays) {
        // One service for the panel's life, over fresh handles on the stores.
        auto service = std::make_shared<LearningStatisticsService>(
            PracticeDataStorage{}, LearningStatisticsStorage{}, false);
        if (!deps.load) {
            deps.load = [service](LearningStatisticsCorpusFilter ids) {
                return service->load(std::move(ids));
            };
        }
        if (!deps.loadCalendarDays) {
            deps.loadCalendarDays = [service](LearningStatisticsCorpusFilter ids) {
                return service->loadCalendarDays(std::move(ids));
            };
        }
    }
    if (!deps.afterFrame) {
        deps.afterFrame = [](QObject* context, std::function<void()> callback) {
            // A zero timeout runs the callback from the event loop after the current call stack
            // has unwound. Passing the context drops the callback if that object is destroyed
            // first.
            QTimer::singleShot(0, context, std::move(callback));
        };
    }
    if (!deps.createPlanController) {
        deps.createPlanController = [](QObject* parent) {
            return new LearningPlanController(parent);
        };
    }
    if (!deps.loadPlanController) {
        deps.loadPlanController = [](LearningPlanController* controller) {
            startDetached(controller->load());
        };
    }
    if (!deps.now) {
        deps.now = [] { return clockNow(); };
    }
    return deps;
}

// Stands in for a date with no record, so that a month has no gaps. The label is the day number
// padded to two digits, for example 07 for the 7th, except that today gets the translated word.
LearningStatisticsDay zeroDay(const QDate& date, const QDate& today) {
    LearningStatisticsDay day;
    day.date = date.startOfDay();
    day.label = date == today ? UiI18n::tr(QStringLiteral("common.today"))
                              : QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    return day;
}

}  // namespace

LearningStatisticsPanelController::LearningStatisticsPanelController(QObject* parent)
    : LearningStatisticsPanelController(LearningStatisticsPanelDependencies{}, parent) {}

LearningStatisticsPanelController::LearningStatisticsPanelController(
    LearningStatisticsPanelDependencies dependencies, QObject* parent)
    : QObject(parent),
      m_deps(withDefaults(std::move(dependencies))),
      m_monthDays(new LearningStatisticsChartDays(this)) {
    // m_deps must already hold its defaults here, because today() calls m_deps.now. The month is
    // stored as its first day, a form that changeMonth() and setMonth() keep.
    const QDate now = today();
    m_selectedMonth = QDate(now.year(), now.month(), 1);
}

LearningStatisticsPanelController::~LearningStatisticsPanelController() {
    dispose();
}

QDate LearningStatisticsPanelController::today() const {
    return m_deps.now().date();
}

void LearningStatisticsPanelController::start() {
    if (m_started || m_disposed) {
        return;
    }
    m_started = true;
    // The current revision is recorded before subscribing, so the host's first changed() signal
    // causes a data reload only if its plan data has moved on since now.
    m_seenPlanRevision = m_hostController ? m_hostController->planDataRevision() : 0;
    subscribeHost();
    m_revisionConnections.append(connect(&PracticeDataRevisions::instance(),
                                         &PracticeDataRevisions::practiceDataRevisionChanged, this,
                                         [this] { handlePracticeDataChanged(); }));
    m_revisionConnections.append(connect(&LearningStatisticsStorage::revision(),
                                         &RevisionCounter::valueChanged, this,
                                         [this] { handlePracticeDataChanged(); }));
    loadStatisticsIfNeeded();
    loadCalendarDaysIfNeeded();
    rebuild();
}

// Can be called directly and again by the destructor; the flag makes the second call do nothing.
// It is set before the teardown, so a load that finishes later sees it and stops.
void LearningStatisticsPanelController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(m_hostConnection);
    for (const auto& connection : std::as_const(m_revisionConnections)) {
        disconnect(connection);
    }
    m_revisionConnections.clear();
    disposeOwnedLearningPlanController();
}

void LearningStatisticsPanelController::subscribeHost() {
    // Dropping the former connection first keeps handlePlanChanged() attached to one host at most,
    // and with a null host it leaves none.
    disconnect(m_hostConnection);
    if (m_hostController) {
        m_hostConnection = connect(m_hostController, &LearningPlanController::changed, this,
                                   [this] { handlePlanChanged(); });
    }
}

// --- Inputs ----------------------------------------------------------------------------------

void LearningStatisticsPanelController::setLearningPlanController(
    LearningPlanController* controller) {
    if (m_hostController == controller) {
        return;
    }
    m_hostController = controller;
    if (m_started) {
        subscribeHost();
        // The new host counts its own revisions, so the number remembered from the former host
        // must be replaced; otherwise the next changed() would be compared with an unrelated
        // value.
        m_seenPlanRevision = controller ? controller->planDataRevision() : 0;
        if (controller) {
            // A host controller takes precedence in planControllerFor(), so a controller created
            // here earlier has no further use and is released. The refresh below then rebuilds
            // without reloading data.
            disposeOwnedLearningPlanController();
        }
        schedulePlanRefresh(false);
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setCorpusIds(LearningStatisticsCorpusFilter corpusIds) {
    if (sameCorpusIds(m_corpusIds, corpusIds)) {
        return;
    }
    m_corpusIds = std::move(corpusIds);
    if (m_started) {
        // The figures belong to the former selection. Clearing them also makes the next
        // loadStatisticsIfNeeded() count as a first load, which shows the loading state instead of
        // the old figures.
        m_statistics.reset();
        schedulePlanRefresh(true);
    }
    Q_EMIT inputsChanged();
}

// An absent filter becomes an invalid QVariant and an empty set becomes an empty list, so the two
// cases stay distinct. The list order is unspecified because it comes from a hash set.
QVariant LearningStatisticsPanelController::corpusIdsValue() const {
    if (!m_corpusIds) {
        return {};
    }
    return QStringList(m_corpusIds->begin(), m_corpusIds->end());
}

void LearningStatisticsPanelController::setCorpusIdsValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        setCorpusIds(std::nullopt);
        return;
    }
    const QStringList ids = value.toStringList();
    // Duplicate ids collapse in the set. An empty list gives an empty set, which sameCorpusIds()
    // treats as different from no filter.
    setCorpusIds(QSet<QString>(ids.begin(), ids.end()));
}

void LearningStatisticsPanelController::setShowReviewCalendar(bool show) {
    if (m_showReviewCalendar == show) {
        return;
    }
    m_showReviewCalendar = show;
    // Adding or removing the tab at position 1 moves the later tabs, so the index is shifted with
    // it to keep the same tab selected.
    m_selectedIndex = shiftedIndex(m_selectedIndex, show);
    if (m_started) {
        rebuild();
    }
    Q_EMIT inputsChanged();
}

QVariant LearningStatisticsPanelController::calendarTabLabel() const {
    return m_calendarTabLabel ? QVariant(*m_calendarTabLabel) : QVariant();
}

void LearningStatisticsPanelController::setCalendarTabLabel(const QVariant& label) {
    std::optional<QString> next;
    if (label.isValid() && !label.isNull()) {
        next = label.toString();
    }
    if (next == m_calendarTabLabel) {
        return;
    }
    m_calendarTabLabel = next;
    if (m_started) {
        rebuild();
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setEdgeToEdgeCalendar(bool edgeToEdge) {
    if (m_edgeToEdgeCalendar == edgeToEdge) {
        return;
    }
    m_edgeToEdgeCalendar = edgeToEdge;
    Q_EMIT inputsChanged();
    // No rebuild is needed: the setting affects horizontalInset(), which is computed when read,
    // and neither the days nor the plan controller depends on it.
    Q_EMIT changed();
}

void LearningStatisticsPanelController::setPracticeDaysCalendar(bool practiceDays) {
    if (m_practiceDaysCalendar == practiceDays) {
        return;
    }
    m_practiceDaysCalendar = practiceDays;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void LearningStatisticsPanelController::setReviewCorpusId(const QString& corpusId) {
    if (m_reviewCorpusId == corpusId) {
        return;
    }
    m_reviewCorpusId = corpusId;
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setLoadData(bool loadData) {
    if (m_loadData == loadData) {
        return;
    }
    m_loadData = loadData;
    if (m_started) {
        m_statistics.reset();
        schedulePlanRefresh(true);
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setRefreshRevision(qint64 revision) {
    if (m_refreshRevision == revision) {
        return;
    }
    m_refreshRevision = revision;
    if (m_started) {
        // Any different number requests a reload, a lower one included. m_statistics is kept, so
        // existing figures stay visible until the new ones arrive.
        schedulePlanRefresh(true);
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setStatistics(
    std::shared_ptr<const LearningStatisticsState> statistics) {
    // Compares the pointers and not the contents: a new object triggers a refresh even if its
    // figures are equal.
    if (m_statisticsInput == statistics) {
        return;
    }
    m_statisticsInput = std::move(statistics);
    if (m_started) {
        schedulePlanRefresh(true);
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setOffstage(bool offstage) {
    if (m_offstage == offstage) {
        return;
    }
    m_offstage = offstage;
    // Shown again: this build runs the reload a data change asked for meanwhile.
    if (!offstage && mounted()) {
        rebuild();
    }
    Q_EMIT inputsChanged();
}

void LearningStatisticsPanelController::setAvailableWidth(double width) {
    // qFuzzyCompare is relative and unsuited to comparing with 0, so 1 is added to both sides; a
    // width of 0 then compares reliably with another 0.
    if (qFuzzyCompare(m_availableWidth + 1, width + 1)) {
        return;
    }
    m_availableWidth = width;
    Q_EMIT changed();
}

void LearningStatisticsPanelController::setWindowWidth(double width) {
    if (qFuzzyCompare(m_windowWidth + 1, width + 1)) {
        return;
    }
    m_windowWidth = width;
    Q_EMIT changed();
}

bool LearningStatisticsPanelController::sameCorpusIds(const LearningStatisticsCorpusFilter& a,
                                                      const LearningStatisticsCorpusFilter& b) {
    // No filter equals only no filter, never an empty set. For two sets, equal sizes plus every id
    // of one being in the other proves equality, since sets hold no duplicates.
    if (!a || !b) {
        return !a && !b;
    }
    if (a->size() != b->size()) {
        return false;
    }
    for (const QString& id : *b) {
        if (!a->contains(id)) {
            return false;
        }
    }
    return true;
}

// Maps a selected index across the insertion or removal of the tab at position 1. On insertion 0
// stays and 2 becomes 3; on removal 3 becomes 2, and 1, whose tab has gone, falls back to 0.
qint64 LearningStatisticsPanelController::shiftedIndex(qint64 index, bool reviewTabAdded) {
    if (reviewTabAdded) {
        return index > 0 ? index + 1 : index;
    }
    if (index == 1) {
        return 0;
    }
    return index > 1 ? index - 1 : index;
}

// --- Refresh scheduling and loads ------------------------------------------------------------

void LearningStatisticsPanelController::schedulePlanRefresh(bool reloadData) {
    if (!mounted()) {
        return;
    }
    // The flag is raised before the early return below, so a reload request arriving while a plain
    // rebuild is already scheduled still upgrades that run. A later call with false never lowers
    // it.
    if (reloadData) {
        m_reloadDataPending = true;
    }
    if (m_refreshScheduled) {
        return;
    }
    m_refreshScheduled = true;
    QPointer<LearningStatisticsPanelController> self(this);
    m_deps.afterFrame(this, [self] {
        if (self) {
            self->runScheduledRefresh();
        }
    });
}

void LearningStatisticsPanelController::runScheduledRefresh() {
    // Cleared first, so that a refresh requested during this run, for instance from rebuild(),
    // schedules a new one instead of being dropped.
    m_refreshScheduled = false;
    if (!mounted()) {
        return;
    }
    // Reads and clears the flag in one step, so the reload requests gathered so far are served by
    // this single run.
    const bool reload = std::exchange(m_reloadDataPending, false);
    if (!reload) {
        rebuild();
        return;
    }
    loadCalendarDaysIfNeeded();
    // Without a filter, or with statistics supplied from outside, there is nothing to load beyond
    // the calendar days, so the panel is rebuilt at once.
    if (!m_corpusIds || m_statisticsInput) {
        rebuild();
    } else {
        loadStatisticsIfNeeded();
    }
}

void LearningStatisticsPanelController::loadStatisticsIfNeeded() {
    if (m_loadData && !m_statisticsInput && m_corpusIds) {
        const auto generation = m_statisticsGeneration.advance();
        auto load = m_deps.load(m_corpusIds);
        // Only a first load shows a spinner; a reload replaces the figures when it lands.
        if (!m_statistics) {
            // The placeholder carries the generation, so that rememberStatistics() can tell that a
            // finished load is the one whose loading state is on display.
            m_statisticsFuture = ShownLoad{generation, true, std::nullopt, std::nullopt};
            rebuild();
        }
        startDetached(rememberStatistics(std::move(load), generation));
        return;
    }
    // With nothing to load, the generation still advances so that a load in flight cannot bring
    // back its figures after they are cleared here.
    m_statisticsGeneration.advance();
    m_statisticsFuture.reset();
    m_statistics.reset();
    if (mounted()) {
        rebuild();
    }
}

QCoro::Task<> LearningStatisticsPanelController::rememberStatistics(
    QCoro::Task<LearningStatisticsState> load, GenerationCounter::Value generation) {
    QPointer<LearningStatisticsPanelController> self(this);
    std::optional<LearningStatisticsState> state;
    std::optional<QString> error;
    try {
        state = co_await std::move(load);
    } catch (const std::exception& failure) {
        error = UserFacingErrorMessage::from(failure);
    } catch (...) {
        error = QString();
    }
    // The controller may have been destroyed or disposed while the load ran, so this check comes
    // before any member is read.
    if (!self || self->m_disposed) {
        co_return;
    }
    bool shownChanged = false;
    // Settles the placeholder only if it belongs to this load. Suppose load 1 filled the panel and
    // load 2 is a reload: the placeholder still carries 1, so a failure of load 2 matches neither
    // condition and the figures of load 1 stay without an error.
    if (self->m_statisticsFuture && self->m_statisticsFuture->generation == generation) {
        self->m_statisticsFuture->running = false;
        // Copied here and not moved, because the state is still needed for m_statistics below.
        self->m_statisticsFuture->result = state;
        self->m_statisticsFuture->error = error;
        shownChanged = true;
    }
    if (state && self->m_statisticsGeneration.isCurrent(generation)) {
        self->m_statistics = std::move(state);
        shownChanged = true;
    }
    if (shownChanged) {
        self->rebuild();
    }
}

void LearningStatisticsPanelController::loadCalendarDaysIfNeeded() {
    // Advances even when loading is switched off, which makes an older calendar load fail its
    // generation check and leave the stored days alone.
    const auto generation = m_calendarGeneration.advance();
    if (m_loadData) {
        startDetached(rememberCalendarDays(generation));
    }
}

QCoro::Task<> LearningStatisticsPanelController::rememberCalendarDays(
    GenerationCounter::Value generation) {
    QPointer<LearningStatisticsPanelController> self(this);
    LearningStatisticsCalendarDays days;
    try {
        days = co_await m_deps.loadCalendarDays(m_corpusIds);
    } catch (...) {
        co_return;  // the previous days stay
    }
    if (!self || !self->mounted() || !self->m_calendarGeneration.isCurrent(generation)) {
        co_return;
    }
    // The map is replaced as a whole, so days absent from the new result do not linger from an
    // earlier filter.
    self->m_calendarDays.clear();
    for (auto& [key, day] : days) {
        self->m_calendarDays.insert(key, std::move(day));
    }
    self->rebuild();
}

void LearningStatisticsPanelController::handlePracticeDataChanged() {
    if (!mounted()) {
        return;
    }
    if (m_offstage) {
        // While offstage, any number of changes is reduced to this one flag; rebuild() turns it
        // into a single reload once the panel is shown again.
        m_refreshWhenVisible = true;
        return;
    }
    schedulePlanRefresh(true);
}

void LearningStatisticsPanelController::handlePlanChanged() {
    if (!mounted()) {
        return;
    }
    std::optional<int> revision;
    if (m_hostController) {
        revision = m_hostController->planDataRevision();
    }
    // Data is reloaded only if the plan revision moved. With 4 seen and 5 reported, this call
    // reloads and stores 5; a further signal at 5 only rebuilds. Without a host there is no
    // revision, so signals from the owned controller only rebuild.
    schedulePlanRefresh(revision && *revision != m_seenPlanRevision);
    if (revision) {
        m_seenPlanRevision = *revision;
    }
}

// Returns the host's controller if there is one, otherwise the owned one, creating it only when
// needed is true. With data loading off the result is null. The owned controller is kept after its
// tab is left and reused on the next visit.
LearningPlanController* LearningStatisticsPanelController::planControllerFor(bool needed) {
    if (!m_loadData) {
        return nullptr;
    }
    if (m_hostController) {
        return m_hostController;
    }
    if (!needed || m_ownedController) {
        return m_ownedController;
    }
    auto* controller = m_deps.createPlanController(this);
    connect(controller, &LearningPlanController::changed, this, [this] { handlePlanChanged(); });
    m_ownedController = controller;
    QPointer<LearningStatisticsPanelController> self(this);
    QPointer<LearningPlanController> created(controller);
    // Loading waits for the callback so that it begins outside the rebuild() that created the
    // controller. By then a host may have replaced it, hence the check that it is still the owned
    // one.
    m_deps.afterFrame(this, [self, created] {
        if (self && self->mounted() && created && self->m_ownedController == created) {
            self->m_deps.loadPlanController(created);
        }
    });
    return controller;
}

void LearningStatisticsPanelController::disposeOwnedLearningPlanController() {
    if (!m_ownedController) {
        return;
    }
    LearningPlanController* owned = m_ownedController;
    // The member is cleared and the signals are cut before dispose(), so nothing emitted during
    // the teardown reaches this panel. deleteLater() keeps the object valid for a signal handler
    // of its own that may still be on the stack.
    m_ownedController = nullptr;
    disconnect(owned, nullptr, this, nullptr);
    owned->dispose();
    owned->deleteLater();
}

void LearningStatisticsPanelController::rebuild() {
    if (!mounted()) {
        return;
    }
    if (m_refreshWhenVisible && !m_offstage) {
        m_refreshWhenVisible = false;
        // This only schedules the postponed reload; the present rebuild goes on with the data at
        // hand, and the new data triggers another one when it lands.
        schedulePlanRefresh(true);
    }
    m_calendarController = isLearningCalendarSelected() ? planControllerFor(true) : nullptr;
    // Must precede changed(), because the summaries and selectWordDay() read the days stored here.
    m_monthDays->setDays(daysForSelectedMonth());
    Q_EMIT changed();
}

// --- Tabs and month --------------------------------------------------------------------------

QStringList LearningStatisticsPanelController::tabLabels() const {
    QStringList labels{UiI18n::tr(QStringLiteral("learning.daily.words"))};
    if (m_showReviewCalendar) {
        labels.append(UiI18n::tr(QStringLiteral("reviewPlan.calendar.label")));
    }
    labels.append(UiI18n::tr(QStringLiteral("common.accuracy")));
    labels.append(UiI18n::tr(QStringLiteral("listening.time")));
    labels.append(m_calendarTabLabel ? *m_calendarTabLabel
                                     : UiI18n::tr(QStringLiteral("study.calendar")));
    return labels;
}

QString LearningStatisticsPanelController::currentLabel() const {
    const QStringList labels = tabLabels();
    return m_selectedIndex >= 0 && m_selectedIndex < labels.size()
               ? labels.at(static_cast<qsizetype>(m_selectedIndex))
               : QString();
}

bool LearningStatisticsPanelController::isLearningCalendarSelected() const {
    // The learning calendar is the last tab, so its index is 3 with four labels and 4 when the
    // review calendar tab makes five.
    return tabLabels().size() == m_selectedIndex + 1;
}

LearningStatisticsPanelController::Content LearningStatisticsPanelController::content() const {
    if (m_showReviewCalendar && m_selectedIndex == 1) {
        return Content::ReviewCalendar;
    }
    // Removes the review tab from the count so that the switch needs one numbering. With that tab
    // shown, index 4 becomes metric 3, the learning calendar; without it, index 3 is already
    // metric 3.
    const qint64 metric =
        m_showReviewCalendar && m_selectedIndex > 1 ? m_selectedIndex - 1 : m_selectedIndex;
    switch (metric) {
        case 0:
            return Content::Words;
        case 1:
            return Content::Accuracy;
        case 2:
            return Content::ListeningTime;
        case 3:
            return Content::LearningCalendar;
        default:
            return Content::Nothing;
    }
}

void LearningStatisticsPanelController::selectMetric(int index) {
    if (index < 0 || index >= tabLabels().size() || index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    rebuild();
    Q_EMIT metricChanged();
}

void LearningStatisticsPanelController::chooseMetric(const QString& value) {
    bool ok = false;
    const int index = value.toInt(&ok);
    if (ok && index != m_selectedIndex) {
        selectMetric(index);
    }
}

void LearningStatisticsPanelController::changeMonth(int delta) {
    // addMonths() handles the year boundary: January 2024 with a delta of -1 gives 1 December
    // 2023. The picked day is dropped below because it lies in the month being left.
    m_selectedMonth = QDate(m_selectedMonth.year(), m_selectedMonth.month(), 1).addMonths(delta);
    m_selectedWordDate.reset();
    rebuild();
}

void LearningStatisticsPanelController::setMonth(const QDateTime& date) {
    const QDate day = date.date();
    if (!day.isValid()) {
        return;
    }
    m_selectedMonth = QDate(day.year(), day.month(), 1);
    m_selectedWordDate.reset();
    rebuild();
}

// The index is a zero-based position in the displayed month, so 4 means the 5th. The date is
// stored rather than the index, which lets selectedWordDay() find it again after the days are
// rebuilt.
void LearningStatisticsPanelController::selectWordDay(int index) {
    const QList<LearningStatisticsDay>& days = m_monthDays->days();
    if (index < 0 || index >= days.size() || !mounted()) {
        return;
    }
    const QDate date = days.at(index).date.date();
    if (m_selectedWordDate == date) {
        return;
    }
    m_selectedWordDate = date;
    rebuild();
}

void LearningStatisticsPanelController::selectReviewDate(const QString& dateId) {
    m_selectedReviewDateId = dateId;
    rebuild();
}

// Pads the year to four digits and the month to two, so March 2024 gives 202403.
QString LearningStatisticsPanelController::monthId(const QDate& month) {
    return QStringLiteral("%1%2")
        .arg(month.year(), 4, 10, QLatin1Char('0'))
        .arg(month.month(), 2, 10, QLatin1Char('0'));
}

// --- What the view shows ---------------------------------------------------------------------

const LearningStatisticsState* LearningStatisticsPanelController::shownStatistics() const {
    if (m_statisticsInput) {
        return m_statisticsInput.get();
    }
    if (!m_statisticsFuture) {
        return nullptr;
    }
    if (m_statistics) {
        return &*m_statistics;
    }
    return m_statisticsFuture->result ? &*m_statisticsFuture->result : nullptr;
}

LearningStatisticsPanelController::View LearningStatisticsPanelController::view() const {
    // Figures on hand, or no load being tracked, show the panel itself. The loading and failed
    // views therefore appear only while there is nothing to show.
    if (m_statisticsInput || !m_statisticsFuture || shownStatistics()) {
        return View::Panel;
    }
    return m_statisticsFuture->running ? View::Loading : View::Failed;
}

QString LearningStatisticsPanelController::errorText() const {
    const QString fallback = UiI18n::tr(QStringLiteral("client.list.load.failed"));
    // The Failed view implies that m_statisticsFuture is set, which is what allows the later
    // operands to read it. A missing or blank message, such as the empty one stored for a
    // non-standard exception, gives the general text.
    if (view() != View::Failed || !m_statisticsFuture->error ||
        m_statisticsFuture->error->trimmed().isEmpty()) {
        return fallback;
    }
    return *m_statisticsFuture->error;
}

bool LearningStatisticsPanelController::compact() const {
    const double width = shownStatistics() ? m_availableWidth : m_windowWidth;
    return width < kCompactWidth;
}

int LearningStatisticsPanelController::horizontalInset() const {
    return m_edgeToEdgeCalendar && isLearningCalendarSelected() ? 0 : 20;
}

QList<LearningStatisticsDay> LearningStatisticsPanelController::daysForMonth(
    const QDate& month, const LearningStatisticsState* state,
    const QHash<QString, LearningStatisticsDay>& calendarDays, const QDate& today) {
    // Later inserts overwrite earlier ones for the same day key. A day found in both the
    // thirty-day window and the calendar days therefore shows the calendar days' version, because
    // those are inserted last.
    QHash<QString, LearningStatisticsDay> index;
    if (state) {
        for (const auto* window :
             {&state->lastThirtyDays, &state->lastSevenDays, &state->daysAroundToday}) {
            for (const LearningStatisticsDay& day : *window) {
                index.insert(LearningStatisticsStorage::dayKey(day.date), day);
            }
        }
    }
    for (auto it = calendarDays.cbegin(); it != calendarDays.cend(); ++it) {
        index.insert(it.key(), it.value());
    }
    const QDate first(month.year(), month.month(), 1);
    QList<LearningStatisticsDay> days;
    days.reserve(first.daysInMonth());
    // Gives exactly one entry per day in date order, 29 for February 2024, with zero days where no
    // record exists.
    for (int number = 1; number <= first.daysInMonth(); ++number) {
        const QDate date(first.year(), first.month(), number);
        const auto found = index.constFind(LearningStatisticsStorage::dayKey(date.startOfDay()));
        days.append(found != index.constEnd() ? *found : zeroDay(date, today));
    }
    return days;
}

QList<LearningStatisticsDay> LearningStatisticsPanelController::daysForSelectedMonth() const {
    return daysForMonth(m_selectedMonth, shownStatistics(), m_calendarDays, today());
}

// Prefers the picked date, then today, then the first day of the list. Viewing a past month with
// nothing picked therefore selects its 1st; an empty list gives no day.
std::optional<LearningStatisticsDay> LearningStatisticsPanelController::selectedWordDay(
    const QList<LearningStatisticsDay>& days, const std::optional<QDate>& picked,
    const QDate& today) {
    if (days.isEmpty()) {
        return std::nullopt;
    }
    if (picked) {
        for (const auto& day : days) {
            if (day.date.date() == *picked) {
                return day;
            }
        }
    }
    for (const auto& day : days) {
        if (day.date.date() == today) {
            return day;
        }
    }
    return days.first();
}

QVariantList LearningStatisticsPanelController::wordSummaryItems() const {
    return summaryItemsToVariants(learning_statistics_summary::wordSummaryItems(
        selectedWordDay(m_monthDays->days(), m_selectedWordDate, today())));
}

QVariantList LearningStatisticsPanelController::accuracySummaryItems() const {
    return summaryItemsToVariants(
        learning_statistics_summary::accuracySummaryItems(m_monthDays->days()));
}

QVariantList LearningStatisticsPanelController::durationSummaryItems() const {
    return summaryItemsToVariants(
        learning_statistics_summary::durationSummaryItems(m_monthDays->days()));
}

QVariant LearningStatisticsPanelController::calendarBookIds() const {
    // In practice-days mode a missing filter is passed on as an empty list instead of the invalid
    // value that corpusIdsValue() would return.
    if (m_practiceDaysCalendar && !m_corpusIds) {
        return QStringList();
    }
    return corpusIdsValue();
}

}  // namespace corvanta
