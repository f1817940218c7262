/*
 * Holds the values of the learning plan and the rules for reading, storing and showing them. A
 * daily target is snapped to a fixed table wherever it enters, and schedule, label and storage
 * code all depend on that. Saved plans are read leniently and cleaned in the constructor, so bad
 * fields become defaults. Days are counted on the local calendar, not in elapsed hours. Section
 * titles build on one another, each step leaving out a name already shown.
 */
#include "learning_plan_records.h"

#include "learning_plan_json.h"

#include <QSet>

#include <cmath>
#include <limits>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Must match LearningPlanDailyTargets::values() in order and length, since labelFor uses an index
// from one in the other.
const QStringList& targetLabels() {
    static const QStringList labels{"1/5", "1/4", "1/3", "1/2", "1", "2", "3", "4", "5"};
    return labels;
}

// The whole text must be a number, so "2x" gives nullopt, not 2.
std::optional<double> parseReal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || text.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

// Trims and drops blank keys, keeping the order. With `unique` only the first of equal keys stays;
// the comparison respects case.
QStringList cleanedKeys(const QStringList& keys, bool unique) {
    QStringList result;
    QSet<QString> seen;
    for (const QString& key : keys) {
        const QString trimmed = jsTrim(key);
        if (trimmed.isEmpty() || (unique && seen.contains(trimmed))) {
            continue;
        }
        seen.insert(trimmed);
        result.append(trimmed);
    }
    return result;
}

// Anything but a list gives no texts. A null element becomes an empty text, which cleanedKeys
// later removes.
QStringList textsOfList(const Json* value) {
    QStringList texts;
    if (value && value->is_array()) {
        for (const Json& element : *value) {
            texts.append(learningPlanFeatureText(&element));
        }
    }
    return texts;
}

// Calendar days since the start, and the target as sections a day or as a cycle of days; none
// before the start.
struct PlanDay {
    qint64 days = 0;
    // Exactly one of `perDay` and `cycle` is above zero, so test `perDay` before dividing by
    // `cycle`.
    int perDay = 0;
    int cycle = 0;
};

std::optional<PlanDay> planDay(const QDateTime& date, const QDateTime& startDate, double target) {
    // Compares dates, not times: a start at 23:00 and a moment at 01:00 the next morning are one
    // day apart.
    const qint64 days =
        LearningPlanDailyTargets::dateOnly(startDate).daysTo(LearningPlanDailyTargets::dateOnly(date));
    if (days < 0) {
        return std::nullopt;
    }
    const double normalized = LearningPlanDailyTargets::normalize(target);
    if (normalized >= 1) {
        return PlanDay{days, static_cast<int>(std::round(normalized)), 0};
    }
    // Rounding absorbs floating-point error in the reciprocal: 1/3 gives a cycle of 3 days and 0.2
    // one of 5.
    return PlanDay{days, 0, static_cast<int>(std::round(1 / normalized))};
}

}  // namespace

const QList<double>& LearningPlanDailyTargets::values() {
    static const QList<double> table{0.2, 0.25, 1.0 / 3.0, 0.5, 1, 2, 3, 4, 5};
    return table;
}

// Picks the nearest table entry, so 0 or a negative number becomes 0.2 and 9 becomes 5. The strict
// comparison settles a tie on the smaller target: 1.5 gives 1. NaN and infinity give 1.
double LearningPlanDailyTargets::normalize(double value) {
    if (!std::isfinite(value)) {
        return 1;
    }
    double best = values().first();
    double bestDifference = std::abs(value - best);
    for (const double candidate : values()) {
        const double difference = std::abs(value - candidate);
        if (difference < bestDifference) {
            best = candidate;
            bestDifference = difference;
        }
    }
    return best;
}

// Accepts a number, a fraction or a numeric text: "2/4" gives 0.5. A zero divisor such as "1/0"
// drops to the plain reading, which fails on the slash and gives 1.
double LearningPlanDailyTargets::parse(const Json& value) {
    if (value.is_number()) {
        return normalize(value.get<double>());
    }
    const QString text = jsTrim(learningPlanFeatureText(&value));
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() == 2) {
        const std::optional<double> first = parseReal(jsTrim(parts[0]));
        const std::optional<double> second = parseReal(jsTrim(parts[1]));
        if (first && second && *second != 0) {
            return normalize(*first / *second);
        }
    }
    const std::optional<double> whole = parseReal(text);
    return whole ? normalize(*whole) : 1;
}

// Whole targets are written as integers and fractions as doubles; parse snaps a fraction back to
// its table entry when it is read.
Json LearningPlanDailyTargets::storageValue(double target) {
    const double normalized = normalize(target);
    if (normalized >= 1) {
        return static_cast<int>(normalized);
    }
    return normalized;
}

// Exact comparison of doubles works here because normalize returns one of the table's own values,
// so the index is never -1.
int LearningPlanDailyTargets::indexOf(double target) {
    return static_cast<int>(values().indexOf(normalize(target)));
}

QString LearningPlanDailyTargets::labelFor(double target) {
    return targetLabels().at(indexOf(target));
}

// Average characters per section times the target, over 100: 12000 characters in 40 sections at 2
// a day give 6 minutes. Zero is kept for missing counts; a real but tiny load still shows 1.
int LearningPlanDailyTargets::dailyMinutes(int charCount, int sectionCount, double target) {
    if (charCount < 1 || sectionCount < 1) {
        return 0;
    }
    const double minutes =
        static_cast<double>(charCount) / sectionCount * normalize(target) / 100.0;
    return std::clamp(static_cast<int>(std::round(minutes)), 1, 999);
}

int LearningPlanDailyTargets::sectionsForDate(const QDateTime& date, const QDateTime& startDate,
                                              double target) {
    const std::optional<PlanDay> day = planDay(date, startDate, target);
    if (!day) {
        return 0;
    }
    // For a target of 1/3, days 0, 3 and 6 get one section and the days between get none.
    return day->perDay > 0 ? day->perDay : (day->days % day->cycle == 0 ? 1 : 0);
}

int LearningPlanDailyTargets::scheduledSectionOffsetForDate(const QDateTime& date,
                                                            const QDateTime& startDate,
                                                            double target) {
    const std::optional<PlanDay> day = planDay(date, startDate, target);
    if (!day) {
        return 0;
    }
    // How far into the section order the date falls. At 2 a day, day 3 starts at offset 6; with a
    // 3-day cycle, days 6 to 8 all give 2. Zero also stands for a date before the start, which
    // sectionsForDate tells apart by returning no sections.
    return day->perDay > 0 ? day->days * day->perDay : day->days / day->cycle;
}

// Converts to local time first, so a UTC timestamp near midnight counts for the user's own day.
QDate LearningPlanDailyTargets::dateOnly(const QDateTime& dateTime) {
    return dateTime.toLocalTime().date();
}

QString learningPlanFeatureText(const Json* value) {
    if (!value || value->is_null()) {
        return QString();
    }
    return practice_layout::jsonTextForm(*value);
}

int learningPlanFeatureReadInt(const Json& value) {
    // Out-of-range numbers saturate: a cast would turn 1e20 into INT_MIN, which the next save
    // writes back.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto saturated = [](qint64 number) {
        return static_cast<int>(std::clamp<qint64>(number, kMin, kMax));
    };
    // Must come before the signed test, which is also true for unsigned values in this JSON
    // library; reading a huge one as qint64 could turn it negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number > static_cast<quint64>(kMax) ? kMax : static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        return saturated(value.get<qint64>());
    }
    if (value.is_number()) {
        const double number = std::round(value.get<double>());
        if (!std::isfinite(number)) {
            return 0;
        }
        // The limits are compared before the cast, because converting an out-of-range double to
        // int is undefined.
        return number >= kMax ? kMax : number <= kMin ? kMin : static_cast<int>(number);
    }
    if (value.is_null()) {
        return 0;
    }
    // Other types go through their text form, so " 12 " reads as 12 and text that does not parse
    // as 0.
    const std::optional<qint64> parsed = parseIntegerText(jsTrim(practice_layout::jsonTextForm(value)));
    return parsed ? saturated(*parsed) : 0;
}

QString learningPlanFeatureDateString(const QDateTime& date) {
    const QDate day = date.toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// Plans are cleaned here whichever way they are made: the target is snapped to the table and the
// keys are trimmed. Repeats stay in the section order but are removed from the filtered keys.
SavedPlan::SavedPlan(QString bookId, double dailySections, int completedSections,
                     QDateTime startDate, QStringList sectionOrder,
                     std::optional<QString> startSectionKey, QStringList filteredSectionKeys)
    : m_bookId(std::move(bookId)),
      m_dailySections(LearningPlanDailyTargets::normalize(dailySections)),
      m_completedSections(completedSections),
      m_startDate(std::move(startDate)),
      m_sectionOrder(cleanedKeys(sectionOrder, false)),
      m_startSectionKey(std::move(startSectionKey)),
      m_filteredSectionKeys(cleanedKeys(filteredSectionKeys, true)) {}

SavedPlan SavedPlan::withCompletedSections(int count) const {
    SavedPlan copy = *this;
    copy.m_completedSections = count;
    return copy;
}

// Only a value that is no object or a blank book id rejects the plan; each other field has a
// default.
std::optional<SavedPlan> SavedPlan::fromJson(const Json& map) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const QString bookId = jsTrim(learningPlanFeatureText(learningPlanMember(&map, "book_id")));
    if (bookId.isEmpty()) {
        return std::nullopt;
    }
    const QString startText = jsTrim(learningPlanFeatureText(learningPlanMember(&map, "start_date")));
    // Tries a full timestamp, then a bare date taken as the start of that local day. If neither
    // parses, the plan starts now, so the schedule begins again at day 0.
    QDateTime startDate = QDateTime::fromString(startText, Qt::ISODateWithMs);
    if (!startDate.isValid()) {
        const QDate day = QDate::fromString(startText, Qt::ISODate);
        startDate = day.isValid() ? day.startOfDay() : QDateTime();
    }
    if (!startDate.isValid()) {
        startDate = clockNow();
    }
    const Json* daily = learningPlanMember(&map, "daily_sections");
    const Json* completed = learningPlanMember(&map, "completed_sections");
    const Json* startKey = learningPlanMember(&map, "start_section_key");
    std::optional<QString> startSectionKey;
    // Null and blank text both mean that no start section was chosen.
    if (startKey && !startKey->is_null() && !jsIsBlank(learningPlanFeatureText(startKey))) {
        startSectionKey = learningPlanFeatureText(startKey);
    }
    return SavedPlan(bookId, daily ? LearningPlanDailyTargets::parse(*daily) : 1,
                     completed ? learningPlanFeatureReadInt(*completed) : 0, startDate,
                     textsOfList(learningPlanMember(&map, "section_order")), startSectionKey,
                     textsOfList(learningPlanMember(&map, "filtered_section_keys")));
}

Json SavedPlan::toJson() const {
    Json order = Json::array();
    for (const QString& key : m_sectionOrder) {
        order.push_back(key.toStdString());
    }
    Json filtered = Json::array();
    for (const QString& key : m_filteredSectionKeys) {
        filtered.push_back(key.toStdString());
    }
    Json json = Json::object();
    json["book_id"] = m_bookId.toStdString();
    json["daily_sections"] = LearningPlanDailyTargets::storageValue(m_dailySections);
    json["completed_sections"] = m_completedSections;
    // Only the local date is stored, so the time of day is lost on a save and reload. The schedule
    // works in whole days and does not need it.
    json["start_date"] = learningPlanFeatureDateString(m_startDate).toStdString();
    json["section_order"] = std::move(order);
    // An unset key is written as an explicit null, which fromJson reads back as unset.
    json["start_section_key"] =
        m_startSectionKey ? Json(m_startSectionKey->toStdString()) : Json(nullptr);
    json["filtered_section_keys"] = std::move(filtered);
    return json;
}

QString PlanBook::title() const {
    return localizedSpecialCorpusLabel(id, label);
}

QString PlanBook::displayTitle() const {
    const QString trimmed = jsTrim(title());
    return trimmed.isEmpty() ? jsTrim(id) : trimmed;
}

PlanBook PlanBook::withDisplayTitle() const {
    const QString shown = displayTitle();
    // Copies with a new label only when trimming or the fallback to the id changed the title.
    if (shown.isEmpty() || shown == title()) {
        return *this;
    }
    PlanBook copy = *this;
    copy.label = shown;
    return copy;
}

// Tags differing only in case are one tag, and the first spelling wins: " Core", "core", "Exam"
// give "Core" and "Exam".
QStringList planBookRawTags(const PlanBook& book) {
    QStringList tags;
    QSet<QString> seen;
    for (const QString& tag : book.tags) {
        const QString trimmed = jsTrim(tag);
        const QString folded = jsToLowerCase(trimmed);
        if (trimmed.isEmpty() || seen.contains(folded)) {
            continue;
        }
        seen.insert(folded);
        tags.append(trimmed);
    }
    return tags;
}

// A placeholder to show while data loads; it sets no id, so it must not be looked up as a real
// book.
PlanBook learningPlanLoadingBook() {
    PlanBook book;
    book.label = UiI18n::tr(QStringLiteral("loading.page.data"));
    book.category = UiI18n::tr(QStringLiteral("common.popular"));
    return book;
}

// One list shared by the whole process, empty until filled. Callers get a reference, so a change
// through it is seen by every other user.
QList<PlanBook>& planBooks() {
    static QList<PlanBook> books;
    return books;
}

// Built from positions, so the key of a section changes if its chapter or section index does.
QString LearningPlanTodaySection::key() const {
    return QStringLiteral("%1:%2:%3").arg(book.id).arg(chapterIndex).arg(sectionIndex);
}

QString LearningPlanTodaySection::sectionTitle() const {
    const QString section = jsTrim(sectionName);
    const QString chapter = jsTrim(chapterName);
    const QString bookName = jsTrim(book.title());
    QStringList parts;
    if (!section.isEmpty()) {
        parts.append(section);
    }
    // A chapter that repeats the section or the book adds nothing and is left out. Section "Test
    // 1" in chapter "Unit 2" gives "Test 1 · Unit 2".
    if (!chapter.isEmpty() && chapter != section && chapter != bookName) {
        parts.append(chapter);
    }
    return parts.isEmpty() ? bookName : parts.join(QStringLiteral(" · "));
}

QString LearningPlanTodaySection::bookTitle() const {
    const QString bookName = jsTrim(book.title());
    // Empty when sectionTitle already fell back to the book's name, so displayTitle does not print
    // it twice.
    return bookName == sectionTitle() ? QString() : bookName;
}

QString LearningPlanTodaySection::displayTitle() const {
    const QString section = sectionTitle();
    const QString bookName = bookTitle();
    if (section.isEmpty()) {
        return bookName;
    }
    return bookName.isEmpty() ? section : section + QStringLiteral(" · ") + bookName;
}

QString learningPlanFeatureFormatPlanTime(const QDateTime& time) {
    const QTime local = time.toLocalTime().time();
    // The hour is not padded but the minute is, as in 9:05.
    return QStringLiteral("%1:%2").arg(local.hour()).arg(local.minute(), 2, 10, QLatin1Char('0'));
}

QString LearningPlanTodaySection::practiceTimeText() const {
    // A section not practised yet shows a label where the time would be.
    if (!lastPracticeAt) {
        return UiI18n::tr(QStringLiteral("practice.label"));
    }
    return learningPlanFeatureFormatPlanTime(*lastPracticeAt);
}

QString LearningPlanTodaySection::statsText() const {
    const int words = std::max(wordCount, 0);
    // The word count is raised to at least 0 first, because clamp needs its upper bound not to lie
    // below the lower one. Practising 12 times in a section of 10 words shows 10/10.
    const int practiced = std::clamp(practicedCount, 0, words);
    return UiI18n::tr(QStringLiteral("common.value.word.correctRate"),
                      {QStringLiteral("%1/%2").arg(practiced).arg(words),
                       QString::number(accuracy, 'f', 2), practiceTimeText()});
}

int LearningPlanTodaySummary::completedSections() const {
    int count = 0;
    for (const LearningPlanTodaySection& section : sections) {
        // A section without words never counts as completed, although 0 of 0 would pass the second
        // test.
        if (section.wordCount >= 1 && section.practicedCount >= section.wordCount) {
            ++count;
        }
    }
    return count;
}

}  // namespace corvanta
