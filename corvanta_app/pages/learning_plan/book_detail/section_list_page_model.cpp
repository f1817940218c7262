/*
 * Turns the current plan book's section count into one display row per section, and starts a
 * section when its row is opened. The rows are rebuilt from the plan controller's statuses and
 * word counts on each read, so no copy is held here that could go stale. The index stored in a row
 * is the one open() takes back: it counts from zero, while the title shows it plus one, so index 0
 * reads as section 1.
 */
#include "pages/learning_plan/book_detail/section_list_page_model.h"

#include <QColor>

#include "l10n/uii18n.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/detached_task.h"

namespace corvanta {

SectionListPageModel::SectionListPageModel(QObject* parent) : LearningPlanPageModel(parent) {}

QVariantList SectionListPageModel::sections() const {
    QVariantList result;
    const LearningPlanController* controller = plan();
    if (!controller) {
        // Without a plan controller the list is empty, which looks the same to QML as a book with
        // no sections.
        return result;
    }
    for (int i = 0; i < controller->currentBook().sectionCount; ++i) {
        const SectionStatus status = controller->statusFor(i);
        // These defaults serve any status other than completed and studying. Completed keeps the
        // white background, and only studying replaces it.
        QString name = QStringLiteral("notStarted");
        QString label = QStringLiteral("practice.label");
        QString icon = QStringLiteral("menu_book");
        QColor color = QColor::fromRgb(0xB3BDCF);
        QColor background = Qt::white;
        if (status == SectionStatus::completed) {
            name = QStringLiteral("completed");
            label = QStringLiteral("common.completed");
            icon = QStringLiteral("check_circle");
            color = QColor::fromRgb(0x38BE83);
        } else if (status == SectionStatus::studying) {
            name = QStringLiteral("studying");
            label = QStringLiteral("common.incomplete");
            icon = QStringLiteral("play_circle");
            color = QColor::fromRgb(0x5B6CFF);
            background = QColor::fromRgb(0xF1F4FF);
        }
        result << QVariantMap{
            {"index", i},
            {"title", UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {i + 1})},
            {"subtitle", UiI18n::tr(QStringLiteral("common.value.words"),
                                    {controller->wordsForSection(i)})},
            {"status", name},
            {"statusLabel", UiI18n::tr(label)},
            {"icon", icon},
            {"color", color},
            {"background", background}};
    }
    return result;
}

void SectionListPageModel::open(int index, QObject* context) {
    if (page()) {
        startDetached(page()->start(context, index));
    }
}

}  // namespace corvanta
