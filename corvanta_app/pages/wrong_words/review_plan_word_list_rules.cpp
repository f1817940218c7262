#include "pages/wrong_words/review_plan_word_list_rules.h"

#include <QVariantMap>

namespace corvanta {

ReviewPlanWordListRules* ReviewPlanWordListRules::create(QQmlEngine*, QJSEngine*) {
    return new ReviewPlanWordListRules;
}

QVariantList ReviewPlanWordListRules::matching(const QVariantList& words, const QString& search) {
    const QString wanted = search.toLower();
    if (wanted.isEmpty()) {
        return words;
    }
    QVariantList kept;
    for (const QVariant& entry : words) {
        const QVariantMap word = entry.toMap();
        for (const char* field : {"word", "trans_str", "phonetic"}) {
            if (word.value(QLatin1String(field)).toString().toLower().contains(wanted)) {
                kept.append(entry);
                break;
            }
        }
    }
    return kept;
}

QString ReviewPlanWordListRules::actionText(const QString& label, int tickedCount) {
    return label + QLatin1Char(' ') + QString::number(tickedCount);
}

}  // namespace corvanta
