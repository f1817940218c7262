/*
 * Runs the plan settings' delete, clear and date operations as coroutines that ask first, then
 * act, then report. Delete and clear share one path: confirm, run the work through
 * runUnderScreenScope, and show a message if the screen is still there. That helper ties the
 * processing overlay to a PlanProcessingScope, which cancels it when the screen is destroyed or
 * the run ends. Screen and plan are held in QPointers and checked after waits, because either can
 * disappear while a dialog or the work is pending.
 */
#include "plan_settings_controller.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/settings/plan_start_date_picker_state.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

#include <algorithm>
#include <memory>

namespace corvanta {

PlanProcessingScope::PlanProcessingScope(AppProcessingController* processing)
    : m_processing(processing) {}

PlanProcessingScope::~PlanProcessingScope() {
    dispose();
}

// The scope's own address is the owner under which its overlay is cancelled, and the lambda
// captures it too, so the scope must stay in place while attached. A null context leaves it
// unattached, and dispose still works.
void PlanProcessingScope::attach(QObject* context) {
    if (!context) {
        return;
    }
    m_contextGone = QObject::connect(context, &QObject::destroyed, [this] {
        if (m_processing) {
            m_processing->cancelOwner(this);
        }
    });
}

// Disconnecting first ensures the lambda can't run later with a dangling scope. Calling it twice
// is expected: runUnderScreenScope does so explicitly and the destructor does so again.
void PlanProcessingScope::dispose() {
    QObject::disconnect(m_contextGone);
    if (m_processing) {
        m_processing->cancelOwner(this);
    }
}

namespace {

// Runs `work` under an overlay owned by a scope tied to the screen; a failure is shown while the
// screen is still there and answered as none.
template <typename T, typename Work>
QCoro::Task<std::optional<T>> runUnderScreenScope(AppProcessingController* processing,
                                                  QQuickItem* context, QString message,
                                                  AppProcessingOptions options, Work work) {
    const QPointer<QQuickItem> view(context);
    // The scope lives on the heap, giving the owner pointer a fixed address for the whole run.
    auto scope = std::make_unique<PlanProcessingScope>(processing);
    scope->attach(context);
    options.owner = scope.get();
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<T> run = processing->run(std::move(message), std::move(work), options);
        result = co_await std::move(run);
    } catch (...) {
        // The exception is kept rather than handled here, so that the overlay is cancelled on
        // success and failure alike before any error message appears.
        failure = std::current_exception();
    }
    scope->dispose();
    if (failure && view) {
        AppInfoMessage::showError(
            UiI18n::tr(QStringLiteral("common.short.part.failedValue"), {failure}));
    }
    co_return result;
}

}  // namespace

QDate PlanSettingsController::startDatePickerInitialDate(const QDateTime& startDate) {
    // The date is taken in local time, as the learner sees it, then limited. A start of 1999-12-31
    // opens the picker at 2000-01-01, and one in 2150 opens it at 2100-12-31.
    return std::clamp(startDate.toLocalTime().date(), firstPickableDate(), lastPickableDate());
}

bool PlanSettingsController::isProtectedBook(const QString& id) {
    return id == QStringLiteral("personal_corpus") || id == QStringLiteral("review_corpus");
}

AppProcessingController* PlanSettingsController::processing() const {
    // A controller that was set but has since been destroyed reads as null here, so the shared
    // instance takes over.
    return m_processing ? m_processing.data() : AppProcessingController::instance();
}

QCoro::Task<bool> PlanSettingsController::confirm(QQuickItem* context, AppDialogText title,
                                                  AppDialogText message,
                                                  QString confirmLabel) const {
    QCoro::Task<bool> ask = learningPlanConfirm(m_confirm, context, std::move(title),
                                                std::move(message), std::move(confirmLabel));
    co_return co_await std::move(ask);
}

// Answers true when the book was deleted, even if the screen closed meanwhile. A dismissed dialog,
// a vanished screen or plan before the work, a cancelled run and a failure all answer false.
QCoro::Task<bool> PlanSettingsController::confirmDeleteBook(QQuickItem* context,
                                                            LearningPlanController* plan,
                                                            PlanBook book,
                                                            bool returnToHub) const {
    const QPointer<QQuickItem> view(context);
    QPointer<LearningPlanController> controller(plan);
    const QString title = localizedSpecialCorpusLabel(book.id, book.label);
    QCoro::Task<bool> ask = confirm(
        context, QStringLiteral("common.remove.dictionary"),
        AppDialogText(QStringLiteral("common.delete.backup.confirmation"), {title}),
        QStringLiteral("common.delete"));
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !view || !controller) {
        co_return false;
    }
    AppProcessingOptions options;
    options.progress = 0.0;
    options.dismissible = false;
    options.blocksInteraction = true;
    options.crossesRoutes = false;
    const QString id = book.id;
    auto work = [controller, id, returnToHub](AppProcessingTaskPtr task) -> QCoro::Task<bool> {
        // Checked inside the work as well, since the run may be cancelled or the plan destroyed
        // between the confirmation and this point.
        if ((task && task->isCancelled()) || !controller) {
            co_return false;
        }
        co_return co_await controller->deletePersonalBookAndPracticeData(id, returnToHub);
    };
    QCoro::Task<std::optional<bool>> run = runUnderScreenScope<bool>(
        processing(), context, UiI18n::tr(QStringLiteral("common.deleting.book.andPracticeData")),
        options, std::move(work));
    const std::optional<bool> outcome = co_await std::move(run);
    // None means the work threw, and runUnderScreenScope has already dealt with the message, so a
    // second one would be wrong.
    if (!outcome) {
        co_return false;
    }
    const bool deleted = *outcome;
    if (!view) {
        co_return deleted;
    }
    // The work finished without throwing but deleted nothing, which gets its own message.
    if (!deleted) {
        AppInfoMessage::showError(UiI18n::tr(QStringLiteral("book.state.changed.cannotDelete")));
        co_return false;
    }
    AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("common.vocabulary.deleted.badge")));
    co_return true;
}

// Answers true once the records are cleared. The afterClear callback runs just when the screen is
// still there, so a caller can't rely on it for anything beyond the screen.
QCoro::Task<bool> PlanSettingsController::confirmClearPracticeRecords(
    QQuickItem* context, LearningPlanController* plan, std::function<void()> afterClear) const {
    const QPointer<QQuickItem> view(context);
    QPointer<LearningPlanController> controller(plan);
    QCoro::Task<bool> ask = confirm(context, QStringLiteral("common.clear.records"),
                                    QStringLiteral("common.clear.all.recordsConfirmation"),
                                    QStringLiteral("common.determine.emptiness"));
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !view || !controller) {
        co_return false;
    }
    AppProcessingOptions options;
    options.dismissible = false;
    options.blocksInteraction = true;
    options.crossesRoutes = true;
    // A run cancelled before its work began clears nothing and must not read as cleared.
    auto work = [controller](AppProcessingTaskPtr task) -> QCoro::Task<std::optional<int>> {
        if ((task && task->isCancelled()) || !controller) {
            co_return std::nullopt;
        }
        co_return co_await controller->clearCurrentBookPracticeRecords();
    };
    QCoro::Task<std::optional<std::optional<int>>> run = runUnderScreenScope<std::optional<int>>(
        processing(), context, UiI18n::tr(QStringLiteral("common.processing")), options,
        std::move(work));
    const std::optional<std::optional<int>> outcome = co_await std::move(run);
    // The outer optional is empty when the work threw, the inner one when it never began; both
    // become none. A count of 0 is still a value, so clearing a book without records reads as
    // success.
    const std::optional<int> cleared = outcome.value_or(std::nullopt);
    if (!cleared) {
        co_return false;
    }
    if (view) {
        AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("common.all.records.empty")));
        if (afterClear) {
            afterClear();
        }
    }
    co_return true;
}

// Dismissing the picker leaves the date unchanged. The picked day is stored as its first moment in
// local time, matching the local date that startDatePickerInitialDate reads back.
QCoro::Task<> PlanSettingsController::pickStartDate(QQuickItem* context,
                                                    LearningPlanController* plan) const {
    QPointer<LearningPlanController> controller(plan);
    if (!controller) {
        co_return;
    }
    const QDate initial = startDatePickerInitialDate(controller->editValues().startDate);
    QCoro::Task<std::optional<QDate>> pick =
        m_pickDate ? m_pickDate(context, initial, firstPickableDate(), lastPickableDate())
                   : showPlanStartDatePicker(context, initial, firstPickableDate(),
                                             lastPickableDate());
    const std::optional<QDate> picked = co_await std::move(pick);
    if (picked && controller) {
        controller->setStartDate(picked->startOfDay());
    }
}

}  // namespace corvanta
