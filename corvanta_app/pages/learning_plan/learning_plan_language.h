#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "pages/learning_plan/learning_plan_records.h"

namespace corvanta {

// Canonical book languages: lower-case ASCII names such as "english"; "" means none given.
QString learningPlanNormalizeLanguage(const QString& value);
// Canonical name → label in the interface language, in table order; built on every call.
QList<QPair<QString, QString>> learningPlanBookLanguageLabels();
QString learningPlanBookLanguageLabel(const QString& code);
// An empty language counts as English.
QString learningPlanBookLanguageCode(const PlanBook& book);
QString learningPlanBookLanguageFilterLabel(const QString& code);

// Puts this table behind normalizeLearningPlanLanguageCode for the word books below the plan.
void installLearningPlanLanguageTable();

}  // namespace corvanta
