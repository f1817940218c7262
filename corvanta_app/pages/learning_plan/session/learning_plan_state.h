#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

#include "pages/learning_plan/learning_plan_records.h"
#include "services/practice_data/learning_plan_practice_data.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/utils/json.h"
#include "services/utils/shared_json.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

// The plan's books, plans and derived facts as one value: restores build a new one and the
// controller swaps it in only while its mutation generation holds, so an aborted rebuild leaves
// the previous state whole.
struct LearningPlanState {
    QList<PlanBook> books;  // mirrors planBooks() once committed
    QList<SavedPlan> plans;
    QStringList bookOrder;
    QList<PlanBook> personalBooks;
    QList<PlanDictationEntry> priorityDictationEntries;
    // The store's revision it was built from, shared rather than copied.
    SharedJson corpusData;
    Json onlineCorpusData = Json::object();
    QHash<QString, QList<LearningPlanSectionPractice>> sectionPracticesByBook;
    QHash<QString, LearningPlanDictationAccuracy> accuracyByBook;
    std::map<QString, LearningPlanBookProgress> progressByBook;
    QSet<QString> deletedCorpusIds;
    PlanBook currentBook = learningPlanLoadingBook();
};

// The values of the plan under edit.
struct LearningPlanEditValues {
    double dailySections = 1;
    QDateTime startDate = clockNow();
    int completedSections = 0;
    QStringList sectionOrder;
    std::optional<QString> startSectionKey;
    QStringList filteredSectionKeys;  // each key once

    // The plan's values; the daily target and start date only with `targetAndStart`.
    void take(const SavedPlan& plan, bool targetAndStart) {
        if (targetAndStart) {
            dailySections = plan.dailySections();
            startDate = plan.startDate();
        }
        completedSections = plan.completedSections();
        sectionOrder = plan.sectionOrder();
        startSectionKey = plan.startSectionKey();
        filteredSectionKeys = plan.filteredSectionKeys();
    }
};

bool learningPlanFeatureIsSpecialCorpusId(const QString& id);
// Ids that are top-level fields of the practice data: a book under such a key would overwrite it.
bool learningPlanFeatureIsReservedCorpusId(const QString& id);

// Raw readers of stored chapters.
std::optional<Json> learningPlanFeatureRawList(const Json* value);
std::optional<Json> learningPlanFeatureRawMapAt(const Json* value, int index);
// The same without copies: the list in place, or the one decoded from older text into `decoded`.
const Json* learningPlanFeatureRawListRef(const Json* value, std::optional<Json>& decoded);
const Json* learningPlanFeatureRawMapRef(const Json* value, int index,
                                         std::optional<Json>& decoded);
QString learningPlanFeatureRawDisplayName(const Json* map, const QStringList& keys,
                                          const QString& fallback);
QString learningPlanFeatureWordAtRaw(const Json* words, int wordIndex);
QString learningPlanFeatureWordAtTest(const Json* section, int wordIndex);
bool learningPlanFeatureSamePlanDate(const QDateTime& a, const QDateTime& b);
const Json* learningPlanFeatureRawChapterList(const LearningPlanState& state,
                                              const QString& bookId);
std::optional<Json> learningPlanFeatureRawChapterAt(const LearningPlanState& state,
                                                    const QString& bookId, int chapterIndex);
std::optional<Json> learningPlanFeatureRawTestForIndices(const LearningPlanState& state,
                                                         const QString& bookId,
                                                         int chapterIndex, int sectionIndex);

// Schedule and book queries.
std::optional<PlanBook> learningPlanFeatureBookById(const LearningPlanState& state,
                                                    const QString& id);
QStringList learningPlanFeatureOrderedBookIds(const LearningPlanState& state);
LearningPlanTodaySummary learningPlanFeatureBuildPracticeSummaryForDate(
    const LearningPlanState& state, const QDateTime& date, bool includeIntervalSection);
SectionStatus learningPlanFeatureStatusFor(const LearningPlanState& state, int index);
// Same book, target, completed count, start day, start key and order, and the same filtered keys.
bool learningPlanFeatureSameSavedPlan(const SavedPlan& a, const SavedPlan& b);
bool learningPlanFeatureSameDate(const QDateTime& a, const QDateTime& b);

// Queries on the current book.
int learningPlanFeatureWordsForSection(const LearningPlanState& state, int index);
PlanSectionTarget learningPlanFeatureTargetForSection(const LearningPlanState& state, int index);
PlanSectionTarget learningPlanFeatureContinueTarget(const LearningPlanState& state);
std::optional<PlanPracticeLocation> learningPlanFeatureLastPracticeLocation(
    const LearningPlanState& state);
int learningPlanFeatureLearnedWords(const LearningPlanState& state);
double learningPlanFeatureProgress(const LearningPlanState& state);
std::optional<Json> learningPlanFeatureRawTestForSection(const LearningPlanState& state,
                                                         const LearningPlanTodaySection& section);
int learningPlanFeatureEstimatedDays(const PlanBook& book, const LearningPlanEditValues& values);
QDateTime learningPlanFeatureEstimatedFinish(const PlanBook& book,
                                             const LearningPlanEditValues& values);

// Storage: the five plan fields.
QList<SavedPlan> learningPlanFeaturePlansFromCorpusData(const Json& data);
QStringList learningPlanFeatureReadPersonalBookIdList(const Json& data);
void learningPlanFeatureRestoreBookOrder(LearningPlanState& state, const Json& data);
void learningPlanFeatureRestorePersonalBooks(LearningPlanState& state, const Json& data);
void learningPlanFeatureEnsureCurrentBookOrder(LearningPlanState& state);
void learningPlanFeatureSortListsByBookOrder(LearningPlanState& state);
QStringList learningPlanFeatureTrackedCorpusIds(const LearningPlanState& state);
// Steps 3 to 11 of a save on `data`; returns the section ids of the removed books.
QSet<QString> learningPlanFeatureApplySave(LearningPlanState& state, Json& data,
                                           const QStringList& removedCorpusIds);
// The stored plans merged with ours (ours win), keeping the books `kept` accepts.
QList<SavedPlan> learningPlanFeatureMergePlans(const LearningPlanState& state, const Json& data,
                                               const std::function<bool(const QString&)>& kept);
// The learner's unplanned book ids, stored ones first; adds the books `personalBooks` lacks.
QStringList learningPlanFeatureCollectPersonalBookIds(
    LearningPlanState& state, const Json& data, const std::function<bool(const QString&)>& kept);
void learningPlanFeatureWriteLearningPlans(const LearningPlanState& state, Json& data);
void learningPlanFeatureWritePersonalBookIds(Json& data, const QStringList& personalIds);
void learningPlanFeatureWriteVueCorpusConfiguration(const LearningPlanState& state, Json& data,
                                                    const QSet<QString>& excludedCorpusIds);
bool learningPlanFeatureIsArticleLikeBook(const PlanBook& book);

// Books of the practice data.
void learningPlanFeatureAppendCorpusBooksFromData(QList<PlanBook>& books, const Json& data);
QList<PlanDictationEntry> learningPlanFeaturePriorityDictationEntries(const Json& data);
int learningPlanFeatureNonEmptyWordCount(const Json* words);

}  // namespace corvanta
