#pragma once

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include "pages/learning_plan/shared/learning_plan_page_model.h"

namespace corvanta {

// Today's practice: every section scheduled today, in the summary's order, with its actions.
class TodayPracticePageModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    explicit TodayPracticePageModel(QObject* parent = nullptr);

    // Each: key, title, subtitle, completedOnDate, ordinal (from 1).
    QVariantList sections() const;

    Q_INVOKABLE void start(int index, QObject* context);
    Q_INVOKABLE void listen(int index, QObject* context);
    Q_INVOKABLE void edit(int index, QObject* context);
};

}  // namespace corvanta
