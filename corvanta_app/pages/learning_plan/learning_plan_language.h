#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "pages/learning_plan/learning_plan_records.h"
#include "services/dictation/learning_plan_language_code.h"

namespace corvanta {

// Canonical name → label in the interface language, in table order; built on every call.
QList<QPair<QString, QString>> learningPlanBookLanguageLabels();
QString learningPlanBookLanguageLabel(const QString& code);
// An empty language counts as English.
QString learningPlanBookLanguageCode(const PlanBook& book);
QString learningPlanBookLanguageFilterLabel(const QString& code);

}  // namespace corvanta
