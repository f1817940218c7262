/*
 * Serves a fixed table of five rule cards to QML through the rules property. The table holds
 * message keys, so rules() looks the texts up afresh on each call and ruleMaps() repacks the
 * result as maps. A change of the interface texts emits rulesChanged, and QML bindings then read
 * the list again.
 */
#include "pages/review_plan/review_plan_guide_controller.h"

#include <QVariantMap>

#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"

namespace corvanta {

ReviewPlanGuideController::ReviewPlanGuideController(QObject* parent) : QObject(parent) {
    UiI18nState::onTextsChanged(this, [this] { emit rulesChanged(); });
}

QList<ReviewPlanGuideRule> ReviewPlanGuideController::rules() {
    struct Row {
        const char* icon;
        QRgb color;
        const char* title;
        const char* description;
    };
    // Colours are 0xAARRGGBB, so 0xFF3B82F6 is opaque with a red of 0x3B, and fromRgba() keeps the
    // alpha byte.
    static const Row rows[] = {
        {"menu_book", 0xFF3B82F6, "common.vocabulary.source",
         "common.unrecurring.errors.collectedWithinHistory"},
        {"event", 0xFF10B981, "date.examination", "common.each.error.wordGenerateNd"},
        {"delete_outline", 0xFFEF4444, "common.deletion.rules",
         "common.future.plans.generatedAgainOther"},
        {"autorenew", 0xFF10B981, "common.new.cycle", "common.value.n30.daysLaterAdded"},
        {"calendar_month", 0xFF3B82F6, "reviewPlan.calendar.label", "common.value.n1.reviewDays"},
    };
    QList<ReviewPlanGuideRule> list;
    for (const Row& row : rows) {
        list.append({QString::fromLatin1(row.icon), QColor::fromRgba(row.color),
                     UiI18n::tr(QString::fromLatin1(row.title)),
                     UiI18n::tr(QString::fromLatin1(row.description))});
    }
    return list;
}

// QML sees a card through these four map keys, so renaming one here also changes what its
// delegates have to read.
QVariantList ReviewPlanGuideController::ruleMaps() const {
    QVariantList list;
    for (const ReviewPlanGuideRule& rule : rules()) {
        list.append(QVariantMap{{QStringLiteral("icon"), rule.icon},
                                {QStringLiteral("color"), rule.color},
                                {QStringLiteral("title"), rule.title},
                                {QStringLiteral("description"), rule.description}});
    }
    return list;
}

}  // namespace corvanta
