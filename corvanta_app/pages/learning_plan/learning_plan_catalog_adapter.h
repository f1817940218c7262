#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string_view>

#include "pages/learning_plan/learning_plan_records.h"
#include "services/utils/json.h"

namespace corvanta {

// Rows of online book data (the catalogue, a book's section index, summaries of the metadata
// cache) turned into plan books. Stateless.
class LearningPlanCatalogAdapter {
public:
    using Keys = std::initializer_list<std::string_view>;

    // Active rows of a vocabulary kind grouped by id, one book per id, sorted by category then
    // title (UTF-16 code units).
    static QList<PlanBook> buildBooks(const Json& rows);
    // Appends the value's tags that `seen` (lower-case) lacks; lists are walked element-wise.
    static void addTags(QStringList& tags, QSet<QString>& seen, const Json* value);
    static QStringList mergeTags(const QStringList& first, const QStringList& second);
    // The first value of the keys (present, not a blank text) of the first row that has one.
    static std::optional<Json> firstValueFromItems(const QList<Json>& rows, Keys keys);
    static bool isActive(const Json* status);
    static bool isArticleType(const QString& type);
    static int intValue(const Json* value, int fallback = 0);
    static int countValue(const Json* value);
    static int sectionCountFromItem(const Json& row);
    // The palette colour of the book built at `position`.
    static ColorSeed colorAt(qsizetype position);
};

}  // namespace corvanta
