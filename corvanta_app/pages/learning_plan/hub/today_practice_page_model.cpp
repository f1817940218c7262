/*
 * Shows today's sections as rows and passes row actions on to the page controller. Nothing is
 * cached: reading the rows and running an action each build the summary anew, so an index refers
 * to the summary's order at the moment of the call. The chosen section is handed to a page task
 * that is started detached, and its outcome is not reported here. Without a plan there are no
 * rows, and actions do nothing.
 */
#include "pages/learning_plan/hub/today_practice_page_model.h"

#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/detached_task.h"

namespace corvanta {

TodayPracticePageModel::TodayPracticePageModel(QObject* parent) : LearningPlanPageModel(parent) {}

QVariantList TodayPracticePageModel::sections() const {
    QVariantList result;
    if (!plan()) {
        return result;
    }
    // Counts from 1, while the actions take an index from 0: the row with ordinal 3 is started
    // with index 2.
    int ordinal = 1;
    for (const LearningPlanTodaySection& section : plan()->buildTodayPracticeSummary().sections) {
        result << QVariantMap{{"key", section.key()},
                              {"title", section.displayTitle()},
                              {"subtitle", section.statsText()},
                              {"completedOnDate", section.completedOnDate},
                              {"ordinal", ordinal++}};
    }
    return result;
}

namespace {

// Returns a copy because the list is local to this call. A null plan, a negative index or one past
// the end gives nullopt.
std::optional<LearningPlanTodaySection> sectionAt(const LearningPlanController* plan, int index) {
    if (!plan) {
        return std::nullopt;
    }
    const auto sections = plan->buildTodayPracticeSummary().sections;
    if (index < 0 || index >= sections.size()) {
        return std::nullopt;
    }
    return sections[index];
}

}  // namespace

void TodayPracticePageModel::start(int index, QObject* context) {
    // Both the section and the page must exist before either is dereferenced.
    if (const auto section = sectionAt(plan(), index); section && page()) {
        startDetached(page()->startTodaySection(context, *section));
    }
}

void TodayPracticePageModel::listen(int index, QObject* context) {
    if (const auto section = sectionAt(plan(), index); section && page()) {
        startDetached(page()->listenToTodaySection(context, *section));
    }
}

void TodayPracticePageModel::edit(int index, QObject* context) {
    if (const auto section = sectionAt(plan(), index); section && page()) {
        startDetached(page()->openTodaySectionEditor(context, *section));
    }
}

}  // namespace corvanta
