#pragma once

#include <QString>
#include <QStringList>

namespace corvanta {

// The display label of the built-in corpora "personal_corpus" and "review_corpus"; any other
// name gives `fallback` untouched.
QString localizedSpecialCorpusLabel(const QString& corpusName, const QString& fallback = QString());

// The review book's own names. The plan stores the names it makes in the language current at
// its rebuild, so a switch of language, or data made on another computer, leaves them in another
// language; shown names follow the current one.
inline constexpr const char* kReviewDayNameKey = "common.value.value.valuePlan";
inline constexpr const char* kReviewChapterNameKey = "common.forgetting.curve.reviewPlan";
// The day key's year, month and day, as the day's name takes them.
QStringList reviewDayNameArgs(const QString& dayId);
// A day's stored name as shown: the name the plan made for that day, in any interface language,
// reads in the current one; any other name, and an empty one, as stored.
QString localizedReviewDayName(const QString& dayId, const QString& storedName);
// The same for the review chapter's name.
QString localizedReviewChapterName(const QString& storedName);

}  // namespace corvanta
