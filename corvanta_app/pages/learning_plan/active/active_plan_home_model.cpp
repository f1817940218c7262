/*
 * Turns the plan and the review controller's state into the texts and rows the home shows. The
 * getters compute their value from the current plan on each call, and most give an empty value
 * when there is none. A change in the review controller is passed on as this model's own change,
 * while a new data revision in the plan makes the review controller reload. Actions on a row take
 * its index and look it up in a freshly built list.
 */
#include "pages/learning_plan/active/active_plan_home_model.h"

#include <QColor>
#include <QJsonDocument>

#include <algorithm>

#include "l10n/special_corpus_localization.h"
#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/json_parse.h"

namespace corvanta {

QString activePlanPositionText(const std::optional<PlanPracticeLocation>& location) {
    if (!location) {
        return UiI18n::tr(QStringLiteral("common.yet.started.write"));
    }
    // Indexes count from 0 and the labels from 1. Without titles, chapter index 1, section index 0
    // and word index 4 read as chapter 2, section 1, word 5. The word itself is added only when it
    // is not blank.
    QString chapter = location->chapterTitle.trimmed();
    if (chapter.isEmpty()) {
        chapter = UiI18n::tr(QStringLiteral("chapter.label"), {location->chapterIndex + 1});
    }
    QString section = location->sectionTitle.trimmed();
    if (section.isEmpty()) {
        section = UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"),
                             {location->sectionIndex + 1});
    }
    QStringList parts{chapter, section,
                      UiI18n::tr(QStringLiteral("word.ordinal"), {location->wordIndex + 1})};
    if (!location->word.trimmed().isEmpty()) {
        parts << location->word.trimmed();
    }
    return parts.join(QStringLiteral(" · "));
}

QString activePlanPercentText(double progress) {
    // Two decimals are always written: 0.4567 gives "45.67%", and 1.3 is held at "100.00%".
    return QString::number(std::clamp(progress, 0.0, 1.0) * 100, 'f', 2) + QLatin1Char('%');
}

ActivePlanHomeModel::ActivePlanHomeModel(QObject* parent) : LearningPlanPageModel(parent) {
    connect(&m_active, &ActivePlanController::changed, this, &ActivePlanHomeModel::changed);
    // Changed practice data may leave the review index stale: test it again on a new revision.
    connect(this, &LearningPlanPageModel::changed, this, &ActivePlanHomeModel::followPlanRevision);
}

void ActivePlanHomeModel::pageControllerReplaced() {
    // The present revision counts as already seen, so followPlanRevision() reloads only once the
    // number differs from this one.
    m_seenRevision = plan() ? plan()->planDataRevision() : 0;
}

void ActivePlanHomeModel::followPlanRevision() {
    const LearningPlanController* controller = plan();
    if (controller && controller->planDataRevision() != m_seenRevision) {
        // Must be stored before the reload. reloadReviewState() emits changed() at once, which the
        // constructor's connections can lead back here; with the old number still stored, that
        // would start another reload each time.
        m_seenRevision = controller->planDataRevision();
        m_active.reloadReviewState();
    }
}

QString ActivePlanHomeModel::bookId() const {
    return plan() ? plan()->currentBook().id : QString();
}

QString ActivePlanHomeModel::title() const {
    if (!plan()) {
        return {};
    }
    const PlanBook& book = plan()->currentBook();
    return localizedSpecialCorpusLabel(book.id, book.title());
}

QString ActivePlanHomeModel::tagsLine() const {
    if (!plan()) {
        return {};
    }
    QStringList tags;
    for (const QString& tag : planBookRawTags(plan()->currentBook())) {
        // Blank tags are dropped so that the joined line has no doubled separators.
        if (!tag.trimmed().isEmpty()) {
            tags << tag.trimmed();
        }
    }
    return tags.join(QStringLiteral("  "));
}

double ActivePlanHomeModel::progress() const {
    return plan() ? std::clamp(plan()->progress(), 0.0, 1.0) : 0;
}

QString ActivePlanHomeModel::learnedText() const {
    if (!plan()) {
        return {};
    }
    return UiI18n::tr(QStringLiteral("learningPlan.active.learnedWords"),
                      {plan()->learnedWords(), plan()->currentBook().wordCount});
}

QString ActivePlanHomeModel::positionText() const {
    return plan() ? activePlanPositionText(plan()->lastPracticeLocation()) : QString();
}

QString ActivePlanHomeModel::todayTitle() const {
    const std::optional<QDate>& date = m_active.selectedDate();
    // Once a day has been picked the title shows its date, even if that day is today.
    if (!date) {
        return UiI18n::tr(QStringLiteral("common.today.s.plan"));
    }
    return UiDates::trWithDate(QStringLiteral("plan.date.title"), *date);
}

QList<ActivePlanTodayPlanEntry> ActivePlanHomeModel::entries() const {
    if (!plan()) {
        return {};
    }
    // The shown rows, startEntry() and listenEntry() all get their list here, so an index means
    // the same position in each as long as the plan, review state and picked day are unchanged.
    return m_active.buildTodayPlanEntries(*plan(), m_active.reviewState(), m_active.selectedDate());
}

QVariantList ActivePlanHomeModel::todayEntries() const {
    QVariantList result;
    for (const ActivePlanTodayPlanEntry& entry : entries()) {
        const QString section = entry.section.sectionName.trimmed();
        const QString chapter = entry.section.chapterName.trimmed();
        QString title = !section.isEmpty() ? section : chapter;
        if (title.isEmpty()) {
            title = UiI18n::tr(QStringLiteral("common.unnamed.section"));
        }
        QString progressText = ActivePlanController::todayPlanProgressText(entry);
        // The chapter goes in front of the count only when the section name is the title;
        // otherwise it would appear twice. "Test 1" in "Unit 2" shows "Unit 2 · 5/20", while a row
        // without a section name is titled "Unit 2" and shows "5/20".
        if (!section.isEmpty() && !chapter.isEmpty()) {
            progressText = chapter + QStringLiteral(" · ") + progressText;
        }
        // Label and colour depend on isReview alone, so a row already practised keeps them. The
        // colours are written as 0xAARRGGBB, both fully opaque.
        result << QVariantMap{
            {"key", entry.section.key()},
            {"title", title},
            {"progressText", progressText},
            {"isReview", entry.isReview},
            {"statusLabel", UiI18n::tr(entry.isReview ? QStringLiteral("common.pending.review")
                                                      : QStringLiteral("common.new.small"))},
            {"statusColor", QColor::fromRgba(entry.isReview ? 0xFF3B82F6 : 0xFF10B981)}};
    }
    return result;
}

void ActivePlanHomeModel::viewBook(QObject* context) {
    if (plan()) {
        ActivePlanController::handleViewBook(context, plan()->currentBook());
    }
}

namespace {
QUrl& statisticsPanelUrl() {
    // One value for the whole process, created on first use and empty until set. Setting it
    // affects every model and emits nothing.
    static QUrl url;
    return url;
}
}  // namespace

QUrl ActivePlanHomeModel::statisticsPanelSource() {
    return statisticsPanelUrl();
}

void ActivePlanHomeModel::setStatisticsPanelSource(const QUrl& source) {
    statisticsPanelUrl() = source;
}

void ActivePlanHomeModel::startReview(QObject* context, const QVariantMap& record, int index) {
    ReviewCalendarRow row;
    row.index = index;
    // The record arrives as a variant map and goes through compact JSON text to become the Json
    // type the row holds. Only the index and the record are filled in; the row's cells stay as
    // constructed.
    row.record =
        jsonParse(QJsonDocument::fromVariant(record).toJson(QJsonDocument::Compact).toStdString());
    ActivePlanController::handlePracticeReviewRow(context, row);
}

void ActivePlanHomeModel::startEntry(int index, QObject* context) {
    const auto list = entries();
    // The list may have become shorter since the row was drawn, so the index is checked against
    // the new one. An index out of range, or no page controller, does nothing.
    if (page() && index >= 0 && index < list.size()) {
        startDetached(page()->startTodaySection(context, list[index].section));
    }
}

void ActivePlanHomeModel::listenEntry(int index, QObject* context) {
    const auto list = entries();
    if (page() && index >= 0 && index < list.size()) {
        startDetached(page()->listenToTodaySection(context, list[index].section));
    }
}

}  // namespace corvanta
