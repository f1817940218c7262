#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "pages/learning_plan/learning_plan_records.h"
#include "pages/learning_plan/page/learning_plan_section_actions.h"

namespace corvanta {

class LearningPlanController;

// One line of a day's list: a planned section or a review due that day.
struct ActivePlanTodayPlanEntry {
    LearningPlanTodaySection section;
    bool isReview = false;
};

// Where the active plan reads the review state; the review plan service unless replaced.
struct ActivePlanReviewSource {
    std::function<QCoro::Task<ReviewPlanState>()> loadOnly;
    std::function<QCoro::Task<ReviewPlanState>()> loadAndRefresh;
    std::function<QList<ReviewCalendarRow>(const ReviewPlanState&, const QString& monthKey,
                                           const QString& corpusId)>
        buildCalendar;

    static ActivePlanReviewSource service();
};

// The active plan home's model: the review state it loads in the background, the picked day,
// and a day's list of planned sections and due reviews.
class ActivePlanController : public QObject {
    Q_OBJECT

public:
    explicit ActivePlanController(QObject* parent = nullptr,
                                  ActivePlanReviewSource source = ActivePlanReviewSource::service());
    ~ActivePlanController() override;

    // The latest review state read, none until the first read ends or after it failed.
    const std::optional<ReviewPlanState>& reviewState() const { return m_reviewState; }
    bool reviewStateLoading() const { return m_reviewStateLoading; }
    const std::optional<QDate>& selectedDate() const { return m_selectedDate; }
    bool disposed() const { return m_disposed; }

    void reloadReviewState();
    void selectDate(const QDate& date);
    void dispose();

    QList<ActivePlanTodayPlanEntry> buildTodayPlanEntries(
        const LearningPlanController& plan, const std::optional<ReviewPlanState>& state,
        const std::optional<QDate>& date) const;
    QList<ActivePlanTodayPlanEntry> buildTodayReviewEntries(const LearningPlanController& plan,
                                                            const QDate& date,
                                                            const ReviewPlanState& state) const;
    static std::optional<LearningPlanTodaySection> sectionForReviewRow(
        const ReviewCalendarCell& cell, const LearningPlanController& plan,
        const ReviewCalendarRow& row);
    static QString todayPlanProgressText(const ActivePlanTodayPlanEntry& entry);
    // True when the practice data carries a timestamp above 0 that the review data's
    // "corpus_timestamp" (else "timestamp") does not reach, or the review data has neither.
    static bool reviewIndexMayBeStale(const ReviewPlanState& state);

    // The actions reach the plan page controller of the context's plan scope; none, nothing.
    static void handleStart(QObject* context);
    static void handleSettings(QObject* context);
    static void handleViewBook(QObject* context, const PlanBook& book);
    static void handlePracticeReviewRow(QObject* context, const ReviewCalendarRow& row);

Q_SIGNALS:
    void changed();

private:
    void startReviewStateLoad(bool refreshDerivedIndex);
    QCoro::Task<> runReviewStateLoad(quint64 generation, bool refreshDerivedIndex);
    QCoro::Task<> runRefresh(quint64 generation);

    ActivePlanReviewSource m_source;
    std::optional<ReviewPlanState> m_reviewState;
    bool m_reviewStateLoading = false;
    std::optional<QDate> m_selectedDate;
    quint64 m_loadGeneration = 0;
    bool m_disposed = false;
};

}  // namespace corvanta
