/*
 * Translates the plan controller's state into texts and values for the settings screen, and turns
 * the screen's actions into plan operations. Getters compute their answer on each call and give a
 * neutral default when there is no plan controller. The main button is driven by primaryState,
 * whose string selects both the label and the action. Actions start coroutines through
 * runDetached, so they return to the screen before the work is done, and standard exceptions are
 * logged there.
 */
#include "plan_settings_page_model.h"

#include "l10n/special_corpus_localization.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"

#include <QDebug>
#include <QVariantMap>

#include <cmath>

#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"

namespace corvanta {
namespace {

// Nobody awaits the screen's actions; their failures end here.
template <typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task) {
    // The task is a by-value parameter, so it stays alive in this coroutine's frame although
    // callers drop what runDetached returns.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning() << "plan settings:" << error.what();
    }
}

}  // namespace

DailyTargetTexts dailyTargetTexts(double target) {
    if (target < 1) {
        return {UiI18n::tr(QStringLiteral("common.finish.every.nDays"),
                           {static_cast<int>(std::lround(1 / target))}),
                UiI18n::tr(QStringLiteral("common.one.section"))};
    }
    // A whole number takes its plural form; a fraction reads as many.
    const double whole = std::round(target);
    return {UiI18n::tr(QStringLiteral("common.complete.daily")),
            UiI18n::trPlural(QStringLiteral("section.value"),
                             whole == target ? static_cast<qint64>(whole) : 2,
                             {LearningPlanDailyTargets::labelFor(target)})};
}

PlanSettingsPageModel::PlanSettingsPageModel(QObject* parent) : LearningPlanPageModel(parent) {}

bool PlanSettingsPageModel::isNewPlan() const {
    const LearningPlanController* controller = plan();
    if (!controller) {
        return true;
    }
    return !learningPlanHasPlanFor(*controller, controller->currentBook().id);
}

// An existing plan can be saved whatever its index is doing, so that case comes first. Loading is
// tested before the error, so a fetch in progress hides an error that is still set. The strings
// are matched in primaryLabel and primaryAction and must change together with them.
QString PlanSettingsPageModel::primaryState() const {
    const LearningPlanController* controller = plan();
    if (!isNewPlan()) {
        return QStringLiteral("save");
    }
    if (controller && controller->bookIndexLoading()) {
        return QStringLiteral("loading");
    }
    if (controller && controller->bookIndexError()) {
        return QStringLiteral("retry");
    }
    return QStringLiteral("create");
}

QString PlanSettingsPageModel::primaryLabel() const {
    const QString state = primaryState();
    const char* key = state == QStringLiteral("save")      ? "common.save.settings"
                      : state == QStringLiteral("loading") ? "loading.page.data"
                      : state == QStringLiteral("retry")   ? "common.read.chapter.index"
                                                           : "common.confirmation.plan";
    return UiI18n::tr(QString::fromLatin1(key));
}

double PlanSettingsPageModel::dailySections() const {
    return plan() ? plan()->editValues().dailySections : 1;
}

QString PlanSettingsPageModel::dailySectionsLabel() const {
    return plan() ? plan()->dailySectionsLabel() : QString();
}

QString PlanSettingsPageModel::startDateText() const {
    return plan() ? UiDates::date(plan()->editValues().startDate.toLocalTime().date())
                  : QString();
}

QObject* PlanSettingsPageModel::planControllerObject() const {
    return plan();
}

QVariantList PlanSettingsPageModel::dailyTargetSteps() const {
    QVariantList steps;
    const double current = dailySections();
    for (const double value : LearningPlanDailyTargets::values()) {
        const QString label = LearningPlanDailyTargets::labelFor(value);
        steps.append(QVariantMap{
            {QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("key"), QStringLiteral("daily-target-step-") + label},
            {QStringLiteral("selected"), std::abs(value - current) < 0.001},
        });
    }
    return steps;
}

QString PlanSettingsPageModel::estimatedDaysText() const {
    return UiI18n::trPlural(QStringLiteral("common.value.days"), estimatedDays());
}

QString PlanSettingsPageModel::estimatedFinishText() const {
    return plan() ? UiDates::date(plan()->estimatedFinish().toLocalTime().date()) : QString();
}

QString PlanSettingsPageModel::dailyDurationText() const {
    const LearningPlanController* controller = plan();
    // Both the character count and the section count must be at least 1 for minutes to be shown;
    // otherwise the text says there is no estimate yet.
    if (!controller || controller->currentBook().charCount < 1 ||
        controller->currentBook().sectionCount < 1) {
        return UiI18n::tr(QStringLiteral("common.no.estimate.yet"));
    }
    return UiI18n::tr(QStringLiteral("common.value.minutes"), {controller->dailyMinutes()});
}

int PlanSettingsPageModel::estimatedDays() const {
    return plan() ? plan()->estimatedDays() : 0;
}

QString PlanSettingsPageModel::bookTitle() const {
    if (!plan()) {
        return QString();
    }
    const PlanBook& book = plan()->currentBook();
    return localizedSpecialCorpusLabel(book.id, book.displayTitle());
}

bool PlanSettingsPageModel::protectedBook() const {
    return plan() && PlanSettingsController::isProtectedBook(plan()->currentBook().id);
}

void PlanSettingsPageModel::setDailySections(double value) {
    if (plan()) {
        plan()->setDailySections(value);
    }
}

void PlanSettingsPageModel::primaryAction() {
    LearningPlanController* controller = plan();
    if (!controller) {
        return;
    }
    // The "loading" state matches no branch, so pressing the button during a fetch does nothing
    // and can't start a second one.
    const QString state = primaryState();
    if (state == QStringLiteral("save")) {
        runDetached(controller->saveCurrentPlanSettings());
    } else if (state == QStringLiteral("retry")) {
        runDetached(controller->prefetchBookIndex(controller->currentBook()));
    } else if (state == QStringLiteral("create")) {
        runDetached(controller->createPlan());
    }
}

void PlanSettingsPageModel::clearRecords(QQuickItem* context) {
    if (!page() || !page()->ensureAuthenticatedUser()) {
        return;
    }
    // The callback runs after the dialog and the clearing, by which time the page may be gone; the
    // QPointer lets it skip the move to the hub.
    QPointer<LearningPlanPageController> page = this->page();
    runDetached(m_operations.confirmClearPracticeRecords(context, plan(), [page] {
        if (page) {
            page->go(PlanStage::hub);
        }
    }));
}

void PlanSettingsPageModel::deleteBook(QQuickItem* context) {
    if (plan()) {
        // The book is passed by value, so the one deleted is the one that was current when the
        // learner asked, even if the selection changes while the dialog is open. The final
        // argument requests the return to the hub.
        runDetached(m_operations.confirmDeleteBook(context, plan(), plan()->currentBook(), true));
    }
}

void PlanSettingsPageModel::pickStartDate(QQuickItem* context) {
    // A missing plan needs no check here, as the operation returns before showing a picker.
    runDetached(m_operations.pickStartDate(context, plan()));
}

}  // namespace corvanta
