#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "models/word_data.h"
#include "services/review_plan/review_plan_exclusive.h"
#include "services/review_plan/review_plan_state.h"
#include "services/review_plan/review_plan_storage.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"

namespace corvanta {

// An interface text by key with its arguments; UiI18n unless replaced.
using ReviewPlanText = std::function<QString(const QString& key, const QStringList& args)>;

// Corpus names with their display labels, in the order they were first set.
class ReviewCorpusLabels {
public:
    void set(const QString& name, const QString& label);
    std::optional<QString> find(const QString& name) const;
    const QStringList& names() const { return m_names; }
    bool isEmpty() const { return m_names.isEmpty(); }

private:
    QStringList m_names;
    QHash<QString, QString> m_labels;
};

// The review engine over the practice data's "review_data" and "review_corpus". It keeps no
// state: every operation reads the store and ends, when it changed something, with one save.
// All operations of all service objects that read and then save run one at a time, so that none
// saves over another's change.
class ReviewPlanService {
public:
    explicit ReviewPlanService(std::shared_ptr<ReviewPlanStorage> storage = nullptr,
                               Clock clock = {}, ReviewPlanText text = {});

    // The state with labels refreshed, reviewed days marked (when `autoMark`) and records of
    // deleted books pruned; saved without cloud notice when any of that changed.
    QCoro::Task<ReviewPlanState> loadOnly(bool autoMark);
    // The full refresh: word plans and review days rebuilt from every stored answer.
    QCoro::Task<ReviewPlanState> loadAndRefresh(bool notifyCloudSync = true);
    QCoro::Task<ReviewPlanState> removeWordsFromPlan(QStringList words);
    QCoro::Task<ReviewPlanState> restoreRemovedWords(QStringList words);
    QCoro::Task<ReviewPlanState> addWordsToPlan(QList<WordData> words);
    QCoro::Task<ReviewPlanState> deletePlans(QStringList ids);
    QCoro::Task<std::optional<ReviewPreparedPlan>> preparePlanForDictation(QString dayId);

    // Stamps the current month and second on a section record unless its cycle of this month
    // has started; true when it stamped.
    bool recordPracticeCycleStart(Json& section) const;
    // 14 months back to 8 ahead of the current month.
    QList<ReviewCalendarMonth> monthOptions() const;
    // Raises std::invalid_argument unless the key starts with six digits.
    ReviewCalendarData buildCalendar(const ReviewPlanState& state, const QString& monthKey,
                                     const QString& corpusId = QString()) const;
    static QStringList datesOfMonth(const QString& monthKey);
    // Sets a review day of the record at `index` of `state` (of a fresh read when none). The
    // record is looked up again by its cycle key in the state read for the change, which is the
    // state returned.
    QCoro::Task<ReviewPlanState> setCalendarPracticed(std::optional<ReviewPlanState> state,
                                                      QString dayKey, bool practiced, int index);

    // Whether two states save the same review fields, apart from key order and the two
    // timestamps of the review data.
    static bool sameReviewState(const ReviewPlanState& a, const ReviewPlanState& b);
    // The same, for a state against the review fields of the map it was read from.
    static bool unchangedSinceRead(const ReviewPlanState& state);
    // "<corpus_name>:<id>", or "<corpus_name>:<chapter_index>:<test_index>" without an id.
    static QString practiceCycleKey(const Json& record);
    static std::optional<Json> sourceTestForPracticedTest(const ReviewPlanState& state,
                                                          const Json& record);
    static bool corpusAvailableForTest(const ReviewPlanState& state, const Json& record);
    // Names and labels of a "corpus_info"-shaped list in the interface locale.
    static ReviewCorpusLabels labelsFromCorpusInfo(const Json& list);
    static bool isUsableCorpusLabel(const QString& name, const QString& label);

private:
    struct PracticeScan;

    QCoro::Task<ReviewPlanState> readState() const;
    QCoro::Task<> saveState(ReviewPlanState& state, bool notifyCloudSync) const;
    QCoro::Task<ReviewCorpusLabels> currentCorpusLabels(const Json& corpusMap) const;
    static bool refreshReviewCorpusLabels(ReviewPlanState& state, const ReviewCorpusLabels& labels);
    static bool pruneDeletedCorpusReviewDays(ReviewPlanState& state);
    static bool autoMarkReviewedDays(ReviewPlanState& state);

    // Runs `body` on a copy of this service in the process-wide review-plan turn.
    template <typename T, typename... Args>
    QCoro::Task<T> exclusively(QCoro::Task<T> (ReviewPlanService::*body)(Args...) const,
                               Args... args) const {
        return runReviewPlanExclusive<T>(
            [self = *this, body, args...] { return (self.*body)(args...); });
    }
    QCoro::Task<ReviewPlanState> loadOnlyExclusive(bool autoMark) const;
    QCoro::Task<ReviewPlanState> loadAndRefreshExclusive(bool notifyCloudSync) const;
    QCoro::Task<ReviewPlanState> removeExclusive(QStringList words) const;
    QCoro::Task<ReviewPlanState> restoreExclusive(QStringList words) const;
    QCoro::Task<ReviewPlanState> addExclusive(QList<WordData> words) const;
    QCoro::Task<ReviewPlanState> deleteExclusive(QStringList ids) const;
    QCoro::Task<std::optional<ReviewPreparedPlan>> prepareExclusive(QString dayId) const;
    QCoro::Task<ReviewPlanState> setPracticedExclusive(std::optional<Json> addressed, QString dayKey,
                                                       bool practiced, int index) const;

    void refreshReviewData(ReviewPlanState& state, const ReviewCorpusLabels& labels) const;
    PracticeScan scanPracticeData(const Json& corpus, const ReviewCorpusLabels& labels,
                                  const QSet<QString>& removed,
                                  const QHash<QString, Json>& records, Json& reviewData) const;
    struct ScanKeys;
    struct RecordSeconds;
    // `text` is the word's text as QString reads it.
    Json inputHistory(const Json& word, const std::string& text, ScanKeys& keys,
                      RecordSeconds& recordSeconds) const;
    Json historyFromLastCorrect(const Json& word, const std::string& text, ScanKeys& keys,
                                RecordSeconds& recordSeconds) const;
    void recordPracticedTest(const Json& section, int chapterIndex, const QString& chapterName,
                             const QString& label, const QString& corpusName, bool isArticle,
                             const QHash<QString, Json>& records, Json& out, int testIndex) const;
    Json buildFixedPlanWrongWords(PracticeScan& scan, const QSet<QString>& planned,
                                  const QSet<QString>& removed) const;
    void createReviewPlans(ReviewPlanState& state) const;
    // Stores the plan and removed words, rebuilds the day sections and saves.
    QCoro::Task<> savePlanWords(ReviewPlanState& state, Json planWords, Json removedEntries) const;
    Json createReviewTestData(const QString& day) const;
    Json wrongWordToPracticeWord(const Json& word) const;

    qint64 nowSecond() const;
    QString todayKey() const;
    QString tr(const char* key, const QStringList& args = {}) const;
    QString notPracticedLabel() const;

    std::shared_ptr<ReviewPlanStorage> m_storage;
    Clock m_clock;
    ReviewPlanText m_text;
};

}  // namespace corvanta
