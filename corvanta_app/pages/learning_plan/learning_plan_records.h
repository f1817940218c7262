#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "services/utils/json.h"
#include "theme/app_tone.h"

namespace corvanta {

// The nine daily targets: 1 or more is sections a day, below 1 is one section every n days.
class LearningPlanDailyTargets {
public:
    LearningPlanDailyTargets() = delete;

    static const QList<double>& values();
    static double normalize(double value);
    static double parse(const Json& value);
    // A whole target as a JSON integer, a fraction as a real.
    static Json storageValue(double target);
    static int indexOf(double target);
    static QString labelFor(double target);
    static int dailyMinutes(int charCount, int sectionCount, double target);
    // Calendar days between local dates, so a daylight-saving day counts as one day.
    static int sectionsForDate(const QDateTime& date, const QDateTime& startDate, double target);
    static int scheduledSectionOffsetForDate(const QDateTime& date, const QDateTime& startDate,
                                             double target);
    static QDate dateOnly(const QDateTime& dateTime);
};

// A number rounded half away from zero, else the value's integer text, else 0.
int learningPlanFeatureReadInt(const Json& value);
QString learningPlanFeatureDateString(const QDateTime& date);
// A string as itself, a missing value or null as "", anything else as its JSON text.
QString learningPlanFeatureText(const Json* value);

class SavedPlan {
public:
    SavedPlan(QString bookId, double dailySections, int completedSections, QDateTime startDate,
              QStringList sectionOrder, std::optional<QString> startSectionKey,
              QStringList filteredSectionKeys);

    const QString& bookId() const { return m_bookId; }
    double dailySections() const { return m_dailySections; }
    int completedSections() const { return m_completedSections; }
    const QDateTime& startDate() const { return m_startDate; }
    const QStringList& sectionOrder() const { return m_sectionOrder; }
    const std::optional<QString>& startSectionKey() const { return m_startSectionKey; }
    const QStringList& filteredSectionKeys() const { return m_filteredSectionKeys; }

    SavedPlan withCompletedSections(int count) const;

    // None without a book id; a start date that does not read is taken as now.
    static std::optional<SavedPlan> fromJson(const Json& map);
    Json toJson() const;

private:
    QString m_bookId;
    double m_dailySections = 1;
    int m_completedSections = 0;
    QDateTime m_startDate;
    QStringList m_sectionOrder;
    std::optional<QString> m_startSectionKey;
    QStringList m_filteredSectionKeys;
};

struct PlanBook {
    QString id;
    QString label;
    QString category;
    int sectionCount = 0;
    int wordCount = 0;
    ColorSeed colorSeed = ColorSeed::blue;
    QString kind = QStringLiteral("vocabulary");
    QString language;
    int charCount = 0;
    QStringList tags;
    QString abstract;

    QString title() const;
    QString displayTitle() const;
    PlanBook withDisplayTitle() const;
    bool operator==(const PlanBook&) const = default;
};

QStringList planBookRawTags(const PlanBook& book);
PlanBook learningPlanLoadingBook();

// The books the plan knows from the practice data: one list for the process, on the UI thread.
QList<PlanBook>& planBooks();

struct LearningPlanTodaySection {
    PlanBook book;
    int chapterIndex = 0;
    int sectionIndex = 0;
    QString chapterName;
    QString sectionName;
    int wordCount = 0;
    int practicedCount = 0;
    double accuracy = 0;
    std::optional<QDateTime> lastPracticeAt;
    bool completed = false;
    bool completedOnDate = false;

    QString key() const;
    QString sectionTitle() const;
    QString bookTitle() const;
    QString displayTitle() const;
    QString practiceTimeText() const;
    QString statsText() const;
};

QString learningPlanFeatureFormatPlanTime(const QDateTime& time);

struct LearningPlanTodaySummary {
    QList<LearningPlanTodaySection> sections;
    // Sections practised to their word count; the completed flag is not read.
    int completedSections() const;
};

enum class SectionStatus { notStarted, studying, completed };

struct PlanSectionTarget {
    int chapterIndex = 0;
    int sectionIndex = 0;
    int wordIndex = 0;
    bool operator==(const PlanSectionTarget&) const = default;
};

struct PlanPracticeLocation {
    int chapterIndex = 0;
    int sectionIndex = 0;
    int wordIndex = 0;
    QString chapterTitle;
    QString sectionTitle;
    QString word;
};

struct PlanDictationEntry {
    PlanBook book;
    int chapterIndex = 0;
    int sectionIndex = 0;
};

}  // namespace corvanta
