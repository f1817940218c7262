/*
 * Feeds the monthly review calendar: it loads the review plan state, builds the calendar of the
 * shown month and orders its rows for the effective date. Data flows from m_state to m_calendar to
 * m_ordered, and the rows, column widths and CSV are derived from the last of these on request.
 * Changing the month, book or page controller starts over, a refresh reloads behind the rows
 * already shown, and a new date only reorders. Loads are numbered by m_generation, so a late
 * result of a superseded load is dropped. Row positions exchanged with the view refer to
 * m_ordered, not to the time-sorted display.
 */
#include "pages/review_plan/chapter_review_calendar_model.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonDocument>

#include <algorithm>
#include <limits>

#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "models/json_value_utils.h"
#include "pages/review_plan/review_plan_page_controller.h"
#include "pages/review_plan/review_plan_page_models.h"
#include "services/backup/save_binary_file.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/review_plan/review_plan_readers.h"
#include "services/utils/detached_task.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

// A record that is not an object, or lacks the key, reads as an empty text, so callers need no
// check of their own.
QString recordText(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? jsonString(record[key]) : QString();
}

// The first practice's stored local time in the interface's date style; a text that does not
// read as a time shows as stored.
QString shownRecordTime(const Json& record) {
    const QString stored = recordText(record, "record_time");
    const std::optional<qint64> second = parseLenientEpochSecondAfterBlanks(jsTrim(stored));
    return second ? UiDates::dateTime(QDateTime::fromSecsSinceEpoch(*second), true) : stored;
}

// The position counts from 0 and the label from 1: position 0 with the name "Fruit" gives "1.
// Fruit".
QString sectionText(int position, const Json& record) {
    return QString::number(position + 1) + QStringLiteral(". ") + recordText(record, "name");
}

bool transitionIsDialogOrSheet() {
    const auto& route = appRouteObserver().transitionRoute();
    return route && route->isDialogOrSheet();
}

}  // namespace

namespace review_plan_view {

// Measures with the application font at fixed pixel sizes. The result has one entry in days per
// date key, in the same order.
CalendarColumnWidths measureCalendarColumns(const ReviewCalendarData& calendar, bool phone) {
    QFont bold = QGuiApplication::font();
    bold.setPixelSize(14);
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold);
    QFont action = QGuiApplication::font();
    action.setPixelSize(12);
    action.setWeight(QFont::DemiBold);
    const QFontMetricsF actionMetrics(action);
    const auto widest = [&](QStringList texts) {
        double width = 0;
        for (const QString& text : texts) {
            width = std::max(width, boldMetrics.horizontalAdvance(text));
        }
        return width;
    };
    CalendarColumnWidths widths;
    QStringList sections{UiI18n::tr(QStringLiteral("section.actions"))};
    QStringList sources{UiI18n::tr(QStringLiteral("common.source"))};
    QStringList times{UiI18n::tr(QStringLiteral("common.first.time.exercise"))};
    for (int i = 0; i < calendar.rows.size(); ++i) {
        sections << sectionText(i, calendar.rows[i].record);
        sources << calendar.rows[i].source();
        times << shownRecordTime(calendar.rows[i].record);
    }
    // The fixed additions leave room around the text, and the minimum wins for short texts: a
    // widest source of 100 gives max(190, 178) = 190, one of 200 gives 278. On a phone the section
    // column ignores its texts.
    widths.section = phone ? 150 : std::max(150.0, widest(sections) + 76 + 2);
    widths.source = std::max(190.0, widest(sources) + 76 + 2);
    widths.time = std::max(160.0, widest(times) + 76 + 2);
    const double goReview =
        actionMetrics.horizontalAdvance(UiI18n::tr(QStringLiteral("common.go.review"))) + 20;
    const double reviewed =
        actionMetrics.horizontalAdvance(UiI18n::tr(QStringLiteral("learning.words.reviewed"))) + 20;
    for (const QString& key : calendar.dateKeys) {
        bool due = false;
        bool done = false;
        for (const ReviewCalendarRow& row : calendar.rows) {
            // Unscheduled cells do not count, so a day without any scheduled row keeps both flags
            // false and reserves no label width. A scheduled cell sets exactly one of the two
            // flags.
            if (const auto cell = row.cellForDate(key); cell && cell->scheduled) {
                (cell->practiced ? done : due) = true;
            }
        }
        // One open cell is enough to reserve the width of the go-review label, even when other
        // rows of that day are practiced.
        const double allowance = due ? goReview : done ? reviewed : 0;
        // The header is the month and day part of the key: "20240305" is measured as "0305".
        const double header = boldMetrics.horizontalAdvance(key.mid(4, 4)) + 32 + 2;
        widths.days.append(std::max(header, allowance + 32 + 2));
    }
    return widths;
}

}  // namespace review_plan_view

ChapterReviewCalendarModel::ChapterReviewCalendarModel(QObject* parent)
    : ChapterReviewCalendarModel(nullptr, {}, parent) {}

// An empty clock falls back to the system clock, and a null service is replaced only when
// service() first needs one. The two signal connections end with this object; the navigation
// listener does not and is removed in the destructor.
ChapterReviewCalendarModel::ChapterReviewCalendarModel(std::shared_ptr<ReviewPlanService> service,
                                                       Clock clock, QObject* parent)
    : QObject(parent), m_ownService(std::move(service)), m_clock(clock ? clock : systemClock()) {
    m_revisionConnection =
        connect(&CorpusBookIndexMetadataCache::revision(), &RevisionCounter::valueChanged, this,
                [this] { reload(); });
    if (LocaleController* locales = LocaleController::instance()) {
        m_localeConnection =
            connect(locales, &LocaleController::localeChanged, this, [this] { reload(); });
    }
    m_navigationListener = appRouteObserver().addNavigationListener([this] { navigationChanged(); });
}

// The listener captures this, so it must be gone before the object is. Cancelling by owner ends
// the saving overlay that togglePracticed opened with this object as its owner.
ChapterReviewCalendarModel::~ChapterReviewCalendarModel() {
    appRouteObserver().removeNavigationListener(m_navigationListener);
    appRouteObserver().unsubscribe(this);
    if (AppProcessingController* processing = AppProcessingController::instance()) {
        processing->cancelOwner(this);
    }
}

// The page controller's service takes precedence over an own one, so calendar and page work on the
// same service. Without a controller the own service is created once and kept.
ReviewPlanService& ChapterReviewCalendarModel::service() {
    if (m_pageController) {
        return m_pageController->service();
    }
    if (!m_ownService) {
        m_ownService = std::make_shared<ReviewPlanService>();
    }
    return *m_ownService;
}

void ChapterReviewCalendarModel::setPageController(ReviewPlanPageController* controller) {
    if (m_pageController == controller) {
        return;
    }
    m_pageController = controller;
    Q_EMIT inputsChanged();
    // The service may have changed with the controller, so everything read from the former one is
    // discarded.
    reset();
}

void ChapterReviewCalendarModel::setMonthKey(const QString& key) {
    if (key == m_monthKey) {
        return;
    }
    m_monthKey = key;
    Q_EMIT inputsChanged();
    reset();
}

void ChapterReviewCalendarModel::setCorpusId(const QString& id) {
    if (id == m_corpusId) {
        return;
    }
    m_corpusId = id;
    Q_EMIT inputsChanged();
    reset();
}

void ChapterReviewCalendarModel::setSelectedDate(const QString& date) {
    if (date == m_selectedDate) {
        return;
    }
    m_selectedDate = date;
    Q_EMIT inputsChanged();
    // The loaded calendar already covers every date of the month, so a new date needs no load,
    // only a new row order.
    rebuild();
}

// Only a change of the token matters, not its value. The reload leaves the current rows in place
// until the new state arrives.
void ChapterReviewCalendarModel::setRefreshToken(int token) {
    if (token == m_refreshToken) {
        return;
    }
    m_refreshToken = token;
    Q_EMIT inputsChanged();
    reload();
}

void ChapterReviewCalendarModel::setRouteName(const QString& name) {
    if (name == m_routeName) {
        return;
    }
    m_routeName = name;
    appRouteObserver().followPage(this, name);
    Q_EMIT inputsChanged();
}

void ChapterReviewCalendarModel::didPushNext() {
    // Menus and the saving overlay sit above the card too; only pages count.
    if (!transitionIsDialogOrSheet()) {
        navigationChanged();
    }
}

void ChapterReviewCalendarModel::didPopNext() {
    // Back on top after a dictation it opened: show what was answered there.
    if (!transitionIsDialogOrSheet()) {
        // Does nothing while m_reloading is set, which is why navigationChanged clears that flag.
        reload();
    }
}

void ChapterReviewCalendarModel::navigationChanged() {
    // The reload after the return must run, whatever was in flight when the page left.
    m_reloading = false;
    if (m_saving) {
        m_saving = false;
        Q_EMIT changed();
    }
}

void ChapterReviewCalendarModel::setAvailableWidth(double width) {
    // qFuzzyCompare is unreliable when one side is 0, the width before layout; adding 1 to both
    // sides avoids that.
    if (qFuzzyCompare(width + 1, m_availableWidth + 1)) {
        return;
    }
    m_availableWidth = width;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void ChapterReviewCalendarModel::setPhone(bool phone) {
    if (phone == m_phone) {
        return;
    }
    m_phone = phone;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

// QML assigns the initial properties before this call. Until then reset() and reload() return at
// once, so several assignments lead to a single first load.
void ChapterReviewCalendarModel::componentComplete() {
    m_complete = true;
    reset();
}

// Discards all derived data and loads again. The caller's inputs, the pins and the selected date
// survive; the time sort does not.
void ChapterReviewCalendarModel::reset() {
    if (!m_complete) {
        return;
    }
    const QList<ReviewCalendarMonth> months = service().monthOptions();
    // The requested month is used if the service offers it, else the middle one: of three options,
    // index 3 / 2 = 1. With no options the requested key is kept as it is.
    m_shownMonth = months.isEmpty() ? m_monthKey : months[months.size() / 2].key;
    for (const ReviewCalendarMonth& month : months) {
        if (month.key == m_monthKey) {
            m_shownMonth = month.key;
            break;
        }
    }
    // With no state left, load() reports loading, and the view does not show rows of the former
    // month meanwhile.
    m_state.reset();
    m_calendar = {};
    m_ordered = {};
    m_orderedFor.reset();
    m_timeSort = 0;
    m_reloading = false;
    // Raising the generation makes a load still in flight drop its result, so a slow answer for
    // the former inputs cannot overwrite the new ones.
    startDetached(load(++m_generation, false));
}

// Requests made during a reload are merged into it. m_state is kept, so rows already on screen
// stay there without a loading state.
void ChapterReviewCalendarModel::reload() {
    if (!m_complete || m_reloading) {
        return;
    }
    m_reloading = true;
    startDetached(load(++m_generation, true));
}

QCoro::Task<> ChapterReviewCalendarModel::load(int generation, bool reload) {
    // The object may be destroyed while the task is suspended; after the co_await, members are
    // reached through self only, once it is checked.
    QPointer<ChapterReviewCalendarModel> self(this);
    // True only when there is nothing to show yet; a reload over an existing state stays quiet.
    m_loading = !m_state;
    Q_EMIT changed();
    try {
        QCoro::Task<ReviewPlanState> reading = service().loadOnly(true);
        ReviewPlanState state = co_await std::move(reading);
        if (!self || self->m_generation != generation) {
            co_return;
        }
        self->m_loadFailed = false;
        self->m_loading = false;
        self->applyState(state);
    } catch (...) {
        // A failed reload keeps the former state and rows and only raises the failure flag. A
        // failure of a superseded load is ignored.
        if (self && self->m_generation == generation) {
            self->m_loading = false;
            self->m_loadFailed = true;
            Q_EMIT self->changed();
        }
    }
    // Runs after success and failure alike, or no later reload could start. A superseded load must
    // not clear the flag, since it may belong to its successor by now.
    if (self && reload && self->m_generation == generation) {
        self->m_reloading = false;
    }
}

void ChapterReviewCalendarModel::applyState(const ReviewPlanState& state) {
    m_state = state;
    // Forces rebuild() to order the rows again although the date is the same, because the calendar
    // beneath has changed.
    m_orderedFor.reset();
    try {
        m_calendar = service().buildCalendar(state, m_shownMonth, m_corpusId);
    } catch (const std::exception&) {
        // A state that cannot be turned into a calendar gives an empty one; it does not count as a
        // failed load.
        m_calendar = {};
    }
    // Passes the state on, so the page can show it without loading it a second time.
    if (m_pageController) {
        m_pageController->showPreparedState(state);
    }
    rebuild();
}

// Chooses the selected date if the shown month has it, else today, else the first day. With March
// shown, a selected "20240415" and today "20240310", the result is "20240310". It is empty only
// when the calendar has no dates.
QString ChapterReviewCalendarModel::effectiveDate() const {
    const QStringList& keys = m_calendar.dateKeys;
    if (keys.isEmpty()) {
        return QString();
    }
    if (keys.contains(m_selectedDate)) {
        return m_selectedDate;
    }
    const QString today = m_clock().date().toString(QStringLiteral("yyyyMMdd"));
    return keys.contains(today) ? today : keys.first();
}

int ChapterReviewCalendarModel::highlightedColumn() const {
    const QString day = effectiveDate();
    // Two columns precede the days, so the third day, index 2, is column 4. -1 means that no
    // column is highlighted.
    return day.isEmpty() ? -1 : static_cast<int>(m_calendar.dateKeys.indexOf(day)) + 2;
}

void ChapterReviewCalendarModel::rebuild() {
    const QString day = effectiveDate();
    // Ordering is skipped when the rows already follow this day. A reset m_orderedFor equals no
    // day, not even the empty one, so the first call after new data always orders.
    if (m_orderedFor == day) {
        Q_EMIT changed();
        return;
    }
    m_orderedFor = day;
    m_ordered = m_calendar.orderedForDate(day.isEmpty() ? std::nullopt
                                                        : std::optional<QString>(day));
    Q_EMIT changed();
}

// Sorts a copy, so m_ordered and the positions based on it stay intact. The stored texts are
// compared, not the shown dates; rows without a time come first when ascending, and equal times
// keep their order.
QList<ReviewCalendarRow> ChapterReviewCalendarModel::displayedRows() const {
    QList<ReviewCalendarRow> rows = m_ordered.rows;
    if (m_timeSort != 0) {
        std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
            const QString left = recordText(a.record, "record_time");
            const QString right = recordText(b.record, "record_time");
            return m_timeSort > 0 ? left < right : right < left;
        });
    }
    return rows;
}

QVariantList ChapterReviewCalendarModel::rows() const {
    // The position stays that of the ordered rows, whatever the time sort.
    QHash<int, int> positions;
    for (int i = 0; i < m_ordered.rows.size(); ++i) {
        // Keyed by the row's own index, which identifies it after sorting. If the ordered rows
        // have indexes 7 and 3 and the sort puts 3 first, that row still has position 1 and the
        // label "2. ".
        positions.insert(m_ordered.rows[i].index, i);
    }
    QVariantList out;
    for (const ReviewCalendarRow& row : displayedRows()) {
        const int position = positions.value(row.index);
        QVariantMap cells;
        for (const ReviewCalendarCell& cell : row.cells) {
            // A missing key means not scheduled, while false means scheduled but still open; the
            // view can tell the two apart.
            if (cell.scheduled) {
                cells.insert(cell.dateKey, cell.practiced);
            }
        }
        out.append(QVariantMap{
            {QStringLiteral("position"), position},
            {QStringLiteral("index"), row.index},
            {QStringLiteral("section"), sectionText(position, row.record)},
            {QStringLiteral("source"), row.source()},
            {QStringLiteral("recordTime"), shownRecordTime(row.record)},
            {QStringLiteral("cells"), cells},
        });
    }
    return out;
}

// Measures the ordered rows, since their positions are part of the section texts. A width not
// reported yet, 0, is passed on as unlimited.
QVariantMap ChapterReviewCalendarModel::columnWidths() const {
    review_plan_view::CalendarColumnWidths widths = review_plan_view::shareSpareWidth(
        review_plan_view::measureCalendarColumns(m_ordered, m_phone),
        m_availableWidth > 0 ? m_availableWidth : std::numeric_limits<double>::infinity(),
        m_phone);
    QVariantList days;
    for (double day : widths.days) {
        days.append(day);
    }
    return {{QStringLiteral("section"), widths.section},
            {QStringLiteral("source"), widths.source},
            {QStringLiteral("days"), days},
            {QStringLiteral("time"), widths.time}};
}

void ChapterReviewCalendarModel::toggleSectionPin() {
    m_sectionFrozen = !m_sectionFrozen;
    Q_EMIT changed();
}

void ChapterReviewCalendarModel::toggleSourcePin() {
    m_sourceFrozen = !m_sourceFrozen;
    Q_EMIT changed();
}

void ChapterReviewCalendarModel::toggleTimePin() {
    m_timeFrozen = !m_timeFrozen;
    Q_EMIT changed();
}

// The first call sorts ascending, and later ones alternate between descending and ascending. Only
// reset() returns to the unsorted 0.
void ChapterReviewCalendarModel::toggleTimeSort() {
    m_timeSort = m_timeSort > 0 ? -1 : 1;
    Q_EMIT changed();
}

// Takes a position as given out by rows(). The view may hold one from before the rows changed, so
// a position out of range gives none. The row is returned as a copy.
std::optional<ReviewCalendarRow> ChapterReviewCalendarModel::rowAt(int position) const {
    if (position < 0 || position >= m_ordered.rows.size()) {
        return std::nullopt;
    }
    return m_ordered.rows[position];
}

void ChapterReviewCalendarModel::setPracticed(int position, const QString& dayKey,
                                              bool practiced) {
    if (const auto row = rowAt(position)) {
        // The task gets its own copy of the row, so reordering during the save cannot redirect it
        // to another one.
        startDetached(togglePracticed(*row, dayKey, practiced));
    }
}

QCoro::Task<> ChapterReviewCalendarModel::togglePracticed(ReviewCalendarRow row, QString dayKey,
                                                          bool practiced) {
    // One save at a time: a second toggle is ignored, not queued.
    if (m_saving) {
        co_return;
    }
    QPointer<ChapterReviewCalendarModel> self(this);
    m_saving = true;
    Q_EMIT changed();
    AppProcessingTaskPtr task;
    if (AppProcessingController* processing = AppProcessingController::instance()) {
        AppProcessingOptions options;
        options.dismissible = false;
        options.blocksInteraction = true;
        // The owner is what the destructor passes to cancelOwner().
        options.owner = this;
        task = processing->show(UiI18n::tr(QStringLiteral("personalVocabulary.data.saving")),
                                options);
        // Saving starts only once the overlay reports that it is shown. Without a processing
        // controller, task stays null and the save runs without an overlay.
        QCoro::Task<> shown = task->whenShown();
        co_await std::move(shown);
    }
    try {
        std::optional<ReviewPlanState> current = self ? self->m_state : std::nullopt;
        QCoro::Task<ReviewPlanState> saving =
            service().setCalendarPracticed(std::move(current), dayKey, practiced, row.index);
        ReviewPlanState state = co_await std::move(saving);
        // Closed before self is checked, because the overlay must go even if this model was
        // destroyed during the save.
        if (task) {
            task->close();
        }
        if (!self) {
            co_return;
        }
        self->m_saving = false;
        // The save returns the complete new state, so no reload follows. The changed() signal sent
        // from here also announces that m_saving is over.
        self->applyState(state);
        AppInfoMessage::showSuccess(
            UiI18n::tr(QStringLiteral("common.exercise.status.signCompleted")));
    } catch (const std::exception& error) {
        if (task) {
            task->close();
        }
        if (self) {
            self->m_saving = false;
            Q_EMIT self->changed();
            AppInfoMessage::showError(UserFacingErrorMessage::from(error));
        }
    }
}

void ChapterReviewCalendarModel::practice(int position, const QString& dayKey) {
    const auto row = rowAt(position);
    if (!row) {
        return;
    }
    if (m_pageController) {
        startDetached(m_pageController->startReviewSectionDictation(*row));
    }
    // Sent with or without a page controller. The record goes through its JSON text to become a
    // QVariantMap that QML can read.
    Q_EMIT practiceRequested(
        QJsonDocument::fromJson(QByteArray::fromStdString(row->record.dump())).toVariant().toMap(),
        row->index, dayKey);
}

// Does not touch m_selectedDate; that changes only through setSelectedDate().
void ChapterReviewCalendarModel::selectDate(const QString& dayKey) {
    if (m_pageController) {
        m_pageController->calendar()->selectDate(dayKey);
    }
    Q_EMIT dateSelected(dayKey);
}

// Exports the rows in the order shown, including the time sort, but writes the first-practice time
// as stored instead of in the interface's date style.
QByteArray ChapterReviewCalendarModel::csv() const {
    QList<review_plan_view::CalendarCsvRow> rows;
    for (const ReviewCalendarRow& row : displayedRows()) {
        review_plan_view::CalendarCsvRow line;
        line.name = recordText(row.record, "name");
        line.source = recordText(row.record, "corpus_label") + QLatin1Char('-') +
                      recordText(row.record, "chapter_name");
        for (const QString& key : m_ordered.dateKeys) {
            const auto cell = row.cellForDate(key);
            // Three cases per day: true for practiced, false for scheduled but open, none for not
            // scheduled. The marks follow the order of dateKeys, which is also passed on for the
            // header.
            line.marks.append(cell && cell->scheduled ? std::optional<bool>(cell->practiced)
                                                      : std::nullopt);
        }
        line.recordTime = recordText(row.record, "record_time");
        rows.append(line);
    }
    review_plan_view::CalendarCsvTexts texts;
    texts.header = UiI18n::tr(QStringLiteral("common.serial.number.sectionSource"));
    texts.timeHeader = UiI18n::tr(QStringLiteral("common.first.time.exercise"));
    texts.reviewed = UiI18n::tr(QStringLiteral("learning.words.reviewed"));
    texts.unreviewed = UiI18n::tr(QStringLiteral("common.unreviewed"));
    return review_plan_view::calendarCsv(m_ordered.dateKeys, rows, texts);
}

void ChapterReviewCalendarModel::exportCsv() { startDetached(exportCsvTask()); }

QCoro::Task<> ChapterReviewCalendarModel::exportCsvTask() {
    QPointer<ChapterReviewCalendarModel> self(this);
    const QString name =
        UiI18n::tr(QStringLiteral("reviewPlan.calendar.export.filename"), {m_shownMonth});
    try {
        // The bytes are complete before the task waits for the file, so later changes to the rows
        // do not affect the export.
        QByteArray bytes = csv();
        QCoro::Task<QString> saving = saveBinaryFile(name, std::move(bytes));
        const QString path = co_await std::move(saving);
        // An empty path gives no message at all: neither success nor error is reported.
        if (self && !path.isEmpty()) {
            AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("month.calendar.been.released")));
        }
    } catch (const std::exception& error) {
        if (self) {
            AppInfoMessage::showError(UserFacingErrorMessage::from(error));
        }
    }
}

}  // namespace corvanta
