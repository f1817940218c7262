/*
 * Turns one asynchronous statistics load into a status, an error text and two chart day lists for
 * a QML page. refresh() starts a detached runLoad() under a new generation number, and runLoad()
 * writes its outcome back only while that number is current and the controller still exists.
 * tiles() is computed from the stored state each time it is read. dispose() outdates a load still
 * running and ends the route following, after which refresh() and setRouteName() do nothing.
 */
#include "learning_statistics_page_controller.h"

#include <QColor>
#include <QPointer>

#include "l10n/uii18n.h"
#include "services/utils/app_exception.h"
#include "services/utils/detached_task.h"

namespace corvanta {
namespace {

QVariantMap tile(const char* icon, const char* titleKey, const QString& value,
                 const QString& caption, const QColor& accent) {
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("title"), UiI18n::tr(QString::fromLatin1(titleKey))},
            {QStringLiteral("value"), value},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("accent"), accent}};
}

QString words(qint64 count) {
    return UiI18n::tr(QStringLiteral("common.value.words.text"), {QString::number(count)});
}

QString total(qint64 count) {
    return UiI18n::tr(QStringLiteral("common.total.value.wordCounts"), {QString::number(count)});
}

}  // namespace

LearningStatisticsPageController::LearningStatisticsPageController(QObject* parent)
    : LearningStatisticsPageController(Load{}, parent) {}

LearningStatisticsPageController::LearningStatisticsPageController(Load load, QObject* parent)
    : QObject(parent),
      m_load(std::move(load)),
      m_daysAroundToday(new LearningStatisticsChartDays(this)),
      m_lastSevenDays(new LearningStatisticsChartDays(this)) {
    // An empty function, such as the Load{} passed by the delegating constructor, selects the
    // default loader. The lambda's shared_ptr keeps the service alive for as long as m_load holds
    // it.
    if (!m_load) {
        // Every book, over fresh handles on the stores.
        auto service = std::make_shared<LearningStatisticsService>(
            PracticeDataStorage{}, LearningStatisticsStorage{}, false);
        m_load = [service] { return service->load(std::nullopt); };
    }
}

LearningStatisticsPageController::~LearningStatisticsPageController() {
    dispose();
}

void LearningStatisticsPageController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Advancing without starting a load makes a runLoad() still waiting find its generation
    // outdated, so it ends without writing members or emitting changed().
    m_generation.advance();
    appRouteObserver().unsubscribe(this);
}

void LearningStatisticsPageController::setRouteName(const QString& name) {
    if (name == m_routeName || m_disposed) {
        return;
    }
    m_routeName = name;
    appRouteObserver().followPage(this, name);
    Q_EMIT changed();
}

void LearningStatisticsPageController::refresh() {
    if (m_disposed) {
        return;
    }
    // Only the status changes here. m_state and the chart days keep the previous figures until a
    // load succeeds, so a failed refresh does not empty them.
    m_status = Status::Loading;
    Q_EMIT changed();
    startDetached(runLoad(m_generation.advance()));
}

QCoro::Task<> LearningStatisticsPageController::runLoad(GenerationCounter::Value generation) {
    // The task is detached and can outlive the controller, so after the co_await members are
    // reached through this pointer and never through a bare this.
    QPointer<LearningStatisticsPageController> self(this);
    std::optional<LearningStatisticsState> state;
    QString error;
    try {
        state = co_await m_load();
    } catch (const std::exception& failure) {
        // what() is the fallback text, replaced by the user message of an AppException. Anything
        // not derived from std::exception leaves the text empty; the missing state alone then
        // marks the failure.
        error = QString::fromUtf8(failure.what());
        if (const auto* app = dynamic_cast<const AppException*>(&failure)) {
            error = app->userMessage();
        }
    } catch (...) {
    }
    // A replaced load is not cancelled; the page follows the newest one only.
    if (!self || !self->m_generation.isCurrent(generation)) {
        co_return;
    }
    if (!state) {
        self->m_status = Status::Failed;
        self->m_errorText = error;
        Q_EMIT self->changed();
        co_return;
    }
    self->m_state = std::move(state);
    // State, charts and status are all updated before changed(), so a handler that reads several
    // properties sees figures from one load.
    self->m_daysAroundToday->setDays(self->m_state->daysAroundToday);
    self->m_lastSevenDays->setDays(self->m_state->lastSevenDays);
    self->m_status = Status::Ready;
    self->m_errorText.clear();
    Q_EMIT self->changed();
}

QVariantList LearningStatisticsPageController::tiles() const {
    if (!m_state) {
        return {};
    }
    // A state without an entry for today still yields four tiles, built from a default-constructed
    // day beside the real totals.
    const LearningStatisticsDay today = m_state->today().value_or(LearningStatisticsDay{});
    return {
        tile("menu_book", "common.today.s.learning", words(today.learnedWords),
             total(m_state->totalLearnedWords), QColor(0x3B, 0x82, 0xF6)),
        tile("replay", "common.today.s.review", words(today.reviewedWords),
             total(m_state->totalReviewedWords), QColor(0x22, 0xC5, 0x5E)),
        tile("event_note", "study.today", words(today.pendingReviewWords),
             UiI18n::tr(QStringLiteral("common.today.s.reviewPlan")), QColor(0xF9, 0x73, 0x16)),
        tile("timer", "common.today.s.dictationTime", durationLabel(today.practiceSeconds),
             UiI18n::tr(QStringLiteral("statistics.listening.teaching")), QColor(0x5B, 0x5C, 0xF6)),
    };
}

// Seconds are rounded down to whole minutes: 45 gives the less-than-a-minute label, 3599 gives 59
// minutes, 3600 gives 1 hour without a minutes part, and 5400 gives 90 minutes, shown as 1 hour 30
// minutes. Zero and negative input both show 0 minutes.
QString LearningStatisticsPageController::durationLabel(qint64 seconds) {
    if (seconds <= 0) {
        return UiI18n::tr(QStringLiteral("common.value.minutes"), {QStringLiteral("0")});
    }
    if (seconds < 60) {
        return UiI18n::tr(QStringLiteral("common.duration.lessThanMinute"));
    }
    const qint64 minutes = seconds / 60;
    if (minutes <= 59) {
        return UiI18n::tr(QStringLiteral("common.value.minutes"), {QString::number(minutes)});
    }
    const qint64 hours = seconds / 3600;
    if (minutes == hours * 60) {
        return UiI18n::tr(QStringLiteral("common.value.hours"), {QString::number(hours)});
    }
    return UiI18n::tr(QStringLiteral("common.value.hours.valueMinutes"),
                      {QString::number(hours), QString::number(minutes - hours * 60)});
}

}  // namespace corvanta
