#pragma once

#include <QString>

namespace corvanta {

// The display label of the built-in corpora "personal_corpus" and "review_corpus"; any other
// name gives `fallback` untouched.
QString localizedSpecialCorpusLabel(const QString& corpusName, const QString& fallback = QString());

}  // namespace corvanta
