#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "pages/learning_plan/page/learning_plan_section_actions.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

class AppProcessingController;

// Owns the overlay of one delete or clear run for a screen: the overlay is cancelled when the
// screen goes away and when the run ends.
class PlanProcessingScope {
public:
    explicit PlanProcessingScope(AppProcessingController* processing);
    ~PlanProcessingScope();
    PlanProcessingScope(const PlanProcessingScope&) = delete;
    PlanProcessingScope& operator=(const PlanProcessingScope&) = delete;

    void attach(QObject* context);
    void dispose();

private:
    QPointer<AppProcessingController> m_processing;
    QMetaObject::Connection m_contextGone;
};

// The plan settings' operations with their confirmations and overlays; no state of its own.
class PlanSettingsController {
public:
    // Asks the learner; true when confirmed. `showAppConfirm` unless set.
    using Confirm = LearningPlanConfirm;
    // Picks a date between the bounds starting at the initial one; none when dismissed.
    using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(
        QQuickItem* context, QDate initial, QDate first, QDate last)>;

    PlanSettingsController() = default;

    QCoro::Task<bool> confirmDeleteBook(QQuickItem* context, LearningPlanController* plan,
                                        PlanBook book, bool returnToHub = false) const;
    QCoro::Task<bool> confirmClearPracticeRecords(QQuickItem* context,
                                                  LearningPlanController* plan,
                                                  std::function<void()> afterClear) const;
    QCoro::Task<> pickStartDate(QQuickItem* context, LearningPlanController* plan) const;

    // The picker's first view: the plan's start date moved into 2000-01-01 .. 2100-12-31.
    static QDate startDatePickerInitialDate(const QDateTime& startDate);
    static QDate firstPickableDate() { return QDate(2000, 1, 1); }
    static QDate lastPickableDate() { return QDate(2100, 12, 31); }
    static bool isProtectedBook(const QString& id);

    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setDatePicker(DatePicker picker) { m_pickDate = std::move(picker); }
    void setProcessingController(AppProcessingController* processing) { m_processing = processing; }

private:
    QCoro::Task<bool> confirm(QQuickItem* context, AppDialogText title, AppDialogText message,
                              QString confirmLabel) const;
    AppProcessingController* processing() const;

    Confirm m_confirm;
    DatePicker m_pickDate;
    QPointer<AppProcessingController> m_processing;
};

}  // namespace corvanta
