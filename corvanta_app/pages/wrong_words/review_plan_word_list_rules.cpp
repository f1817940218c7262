/*
 * Stateless helpers for a word list: they filter the word maps, give each row a key, and recognise
 * and label the action.
 */
#include "pages/wrong_words/review_plan_word_list_rules.h"

#include <QVariantMap>

#include "l10n/uii18n.h"

namespace corvanta {

// The constructor is private, so QML obtains its singleton here; the engine owns the returned
// object.
ReviewPlanWordListRules* ReviewPlanWordListRules::create(QQmlEngine*, QJSEngine*) {
    return new ReviewPlanWordListRules;
}

QVariantList ReviewPlanWordListRules::matching(const QVariantList& words, const QString& search) {
    const QString wanted = search.trimmed().toLower();
    if (wanted.isEmpty()) {
        return words;
    }
    QVariantList kept;
    for (const QVariant& entry : words) {
        const QVariantMap word = entry.toMap();
        // Joining lets a search run across fields: "Run" and "to move" give "run to move", which "
        // RUN TO " finds.
        const QString joined = word.value(QStringLiteral("word")).toString() + QLatin1Char(' ') +
                               word.value(QStringLiteral("trans_str")).toString() +
                               QLatin1Char(' ') +
                               word.value(QStringLiteral("phonetic")).toString();
        if (joined.toLower().contains(wanted)) {
            kept.append(entry);
        }
    }
    return kept;
}

QString ReviewPlanWordListRules::rowKey(const QVariantMap& word) {
    const QString id = word.value(QStringLiteral("id")).toString().trimmed();
    // The prefixes keep id 12 ("id:12") apart from the word "12" ("word:12").
    return id.isEmpty() ? QStringLiteral("word:") + word.value(QStringLiteral("word")).toString()
                        : QStringLiteral("id:") + id;
}

bool ReviewPlanWordListRules::isRestoreLabel(const QString& label) {
    const QString restore = UiI18n::tr(QStringLiteral("common.restore.action"));
    // Every string contains the empty string, so without the first check an empty translation
    // would match every label.
    return !restore.isEmpty() && label.contains(restore, Qt::CaseInsensitive);
}

QString ReviewPlanWordListRules::actionText(const QString& label, int tickedCount) {
    return label + QLatin1Char(' ') + QString::number(tickedCount);
}

}  // namespace corvanta
