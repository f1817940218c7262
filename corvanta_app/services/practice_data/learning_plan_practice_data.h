#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

struct LearningPlanSectionStats {
    int wordCount = 0;
    int practicedCount = 0;
    int correctCount = 0;
    std::optional<QDateTime> lastPracticedAt;
    // The stored correct rate as a percent.
    std::optional<double> storedPercent;

    double percent() const;
};

struct LearningPlanPracticePosition {
    int chapterIndex = 0;
    int sectionIndex = 0;
    int wordIndex = 0;
    QDateTime practicedAt;

    bool operator==(const LearningPlanPracticePosition&) const = default;
};

struct LearningPlanDictationAccuracy {
    int practicedCount = 0;
};

// One section as the learning plan schedules it; the plan reads all six fields.
struct LearningPlanSectionPractice {
    int chapterIndex = 0;
    int sectionIndex = 0;
    int wordCount = 0;
    bool studying = false;
    bool completed = false;
    std::optional<QDateTime> completedAt;  // only when completed
};

// A word book's practice state derived from the practice-data map, and the removal of what a
// book left behind elsewhere in that map. Pure functions: nothing is read from or written to
// storage; the removal operations change the given map, and the caller saves it.
class LearningPlanPracticeData {
public:
    LearningPlanPracticeData() = delete;

    // Section keys are "<chapter position>:<section position>", counting every list element.
    static LearningPlanSectionStats sectionStats(const Json& section);
    static QList<LearningPlanSectionPractice> sectionPractices(
        const Json& practiceData, const QString& corpusName,
        const QHash<QString, QDateTime>& completedSectionDates = {},
        const QSet<QString>& enteredSectionKeys = {});
    static std::optional<LearningPlanPracticePosition> mostRecentPosition(
        const Json& practiceData, const QString& corpusName);
    static LearningPlanDictationAccuracy dictationAccuracy(const Json& practiceData,
                                                           const QString& corpusName);

    // The flag reader shared with the wrong words and the statistics: booleans, numbers other
    // than 0, and the texts "true", "1", "yes".
    static bool asBool(const Json& value);

    // Removes the book and its derived review data; returns the book's section ids.
    static QSet<QString> removeCorpusPracticeData(Json& practiceData, const QString& corpusName);
    // Removes what was derived from the book (trimmed name) and keeps the book.
    static void clearCorpusPracticeData(Json& practiceData, const QString& corpusName);
    // Filters the review plan's wrong words, practised sections and review book.
    static void deleteCorpusReviewData(Json& practiceData, const QString& corpusName,
                                       const QSet<QString>& sourceTestIds = {},
                                       const QSet<QString>& sourceWordIds = {},
                                       const QSet<QString>& sourceWordTexts = {});
    // Clears the book's section marks in the learning statistics (through the statistics
    // store installed with setCorpusCalendarDataWriter).
    static QCoro::Task<void> clearCorpusCalendarData(QString corpusId);
};

}  // namespace corvanta
