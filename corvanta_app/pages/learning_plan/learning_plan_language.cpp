/*
 * Maps book language codes to canonical names and translated labels, normalizing each code before
 * looking it up in the shared language table.
 */
#include "learning_plan_language.h"

#include "l10n/uii18n.h"
#include "services/dictation/learning_plan_language_code.h"

namespace corvanta {

QList<QPair<QString, QString>> learningPlanBookLanguageLabels() {
    QList<QPair<QString, QString>> labels;
    for (const LearningPlanLanguageRow& row : learningPlanLanguageRows()) {
        labels.append({QString::fromLatin1(row.name),
                       UiI18n::tr(QString::fromLatin1(row.labelKey))});
    }
    return labels;
}

QString learningPlanBookLanguageLabel(const QString& code) {
    const QString name = normalizeLearningPlanLanguageCode(code);
    for (const LearningPlanLanguageRow& row : learningPlanLanguageRows()) {
        if (name == QLatin1String(row.name)) {
            return UiI18n::tr(QString::fromLatin1(row.labelKey));
        }
    }
    // Falls back to the code as given, not its normalized form, so an unmatched "xy" is shown as
    // "XY".
    return code.toUpper();
}

QString learningPlanBookLanguageCode(const PlanBook& book) {
    const QString code = normalizeLearningPlanLanguageCode(book.language);
    // The default applies to the normalized code, so a language that normalizes to nothing also
    // counts as English.
    return code.isEmpty() ? QStringLiteral("english") : code;
}

QString learningPlanBookLanguageFilterLabel(const QString& code) {
    const QString name = normalizeLearningPlanLanguageCode(code);
    // These two names take their own filter labels and must be tested before the general lookup,
    // which would otherwise answer first if the table has them.
    if (name == QLatin1String("cantonese")) {
        return UiI18n::tr(QStringLiteral("common.language.cantonese"));
    }
    if (name == QLatin1String("taiwan_chinese")) {
        return UiI18n::tr(QStringLiteral("common.language.taiwanChinese"));
    }
    return learningPlanBookLanguageLabel(code);
}

}  // namespace corvanta
