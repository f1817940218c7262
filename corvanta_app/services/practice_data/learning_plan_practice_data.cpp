/*
 * Reads a book's stored progress out of the practice-data JSON and turns it into section
 * statistics, plan records, the latest position and a count of practised words. The readers of a
 * whole book go through bookChapters, chapterSections and testWords in turn and skip entries that
 * are not objects. Those helpers return references or pointers into the caller's JSON or into a
 * `decoded` optional, so both must outlive their use. What counts as practised or completed is
 * decided in one place, by wordHasPractice, testHasPractice and testIsCompleted. Nothing here
 * changes the data.
 */
#include "services/practice_data/learning_plan_practice_data.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

#include "models/json_value_utils.h"
#include "services/backend/backend_interface_text.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Limits a 64-bit number to the range of int, so a huge stored value becomes INT_MAX and does not
// wrap to a negative one.
int intValue(const Json& value) {
    return static_cast<int>(std::clamp<qint64>(jsonInt(value), INT_MIN, INT_MAX));
}


// The readers below look at lists where they are; only a list stored as text (older data) is
// decoded, into the caller's `decoded`. Copying every book's chapters on each read cost more
// than parsing the whole practice data.
const Json& emptyList() {
    // Static, because listOrEmpty hands out a reference to it that outlives the call.
    static const Json list = Json::array();
    return list;
}

// The result may refer into `value` or into `decoded`, so the caller has to keep both for as long
// as it reads the list.
const Json& listOrEmpty(const Json& value, std::optional<Json>& decoded) {
    const Json* list = jsonListRefIfAny(value, decoded);
    return list ? *list : emptyList();
}

// Gives null, not an empty list, when the book has no readable chapters, so callers can stop
// early.
const Json* bookChapters(const Json& practiceData, const QString& corpusName,
                         std::optional<Json>& decoded) {
    return jsonListRefIfAny(jsonValueAt(practiceData, corpusName.toStdString()), decoded);
}

const Json& chapterSections(const Json& chapter, std::optional<Json>& decoded) {
    // The sections may be stored under any of these keys; testWords does the same for words.
    return listOrEmpty(jsonFirstPresentOrNull(chapter, {"chapter_data", "chapterData", "chapters"}),
                       decoded);
}

const Json& testWords(const Json& section, std::optional<Json>& decoded) {
    return listOrEmpty(
        jsonFirstPresentOrNull(section, {"words_data", "wordsData", "word_data", "words"}), decoded);
}

int storedWordNumber(const Json& section) {
    return intValue(jsonFirstPresentOrNull(section, {"words_number", "word_number"}));
}

// The real list decides the count; the stored number is used only for a section that holds no
// words.
int testWordCount(const Json& section, const Json& words) {
    return words.empty() ? storedWordNumber(section) : static_cast<int>(words.size());
}

bool wordHasPractice(const Json& word) {
    if (!word.is_object()) {
        return false;
    }
    // One walk over the word's few keys in place of a look-up for each: this runs several
    // times for every word of every planned book on each load.
    const Json* practiced = nullptr;
    const Json* isPracticed = nullptr;
    const Json* inputHistory = nullptr;
    for (auto it = word.begin(); it != word.end(); ++it) {
        const std::string& key = it.key();
        if (key == "practiced") {
            practiced = &*it;
        } else if (key == "is_practiced") {
            isPracticed = &*it;
        } else if (key == "input_history") {
            inputHistory = &*it;
        }
    }
    if ((practiced && LearningPlanPracticeData::asBool(*practiced)) ||
        (isPracticed && LearningPlanPracticeData::asBool(*isPracticed))) {
        return true;
    }
    if (!inputHistory) {
        return false;
    }
    // Flags that are missing or false do not settle the matter: a word with at least one entry in
    // its input history still counts as practised.
    std::optional<Json> decoded;
    const Json* history = jsonListRefIfAny(*inputHistory, decoded);
    return history && !history->empty();
}

// The text a section shows as its time before its first practice.
QString practicePlaceholder() {
    return BackendInterfaceText::tr(QStringLiteral("practice.label"));
}

// The ISO 8601 forms stored times come in: date with or without dashes, optional time with
// optional seconds and fraction ("." or ","), optional zone ("Z", "+hh", "+hhmm", "+hh:mm").
std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    // Groups 1 to 3 are the date, 4 to 7 the time down to the fraction, 8 is "Z", and 9 to 11 are
    // the sign, hours and minutes of an offset. A zone is accepted only after a time. Groups that
    // took no part read as empty and become 0 below, so a time of "T09" means 09:00:00.000 and a
    // bare date means midnight.
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
                       "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
                       " ?(?:([zZ])|([+-])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    int milliseconds = 0;
    if (const QString fraction = match.captured(7); !fraction.isEmpty()) {
        // Pads or cuts the fraction to three digits: "5" gives 500, "12" gives 120 and "123456"
        // gives 123, with no rounding.
        milliseconds = (fraction + QStringLiteral("00")).left(3).toInt();
    }
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), milliseconds);
    // The pattern checks only the number of digits, so a month 13 or an hour 25 is turned away
    // here.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    if (!match.captured(8).isEmpty()) {
        return QDateTime(date, time, Qt::UTC);
    }
    if (!match.captured(9).isEmpty()) {
        const int sign = match.captured(9) == QLatin1String("-") ? -1 : 1;
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds.
        const int offset =
            sign * (match.captured(10).toInt() * 3600 + match.captured(11).toInt() * 60);
        return QDateTime(date, time, Qt::OffsetFromUTC, offset);
    }
    // A time without a zone is read as local time on this device.
    return QDateTime(date, time, Qt::LocalTime);
}

// Turns a stored time into a date and time, or none when it is null, blank, the placeholder or not
// in a known form. Callers treat none as "no time known", not as an error.
std::optional<QDateTime> parsePracticeTime(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    QString text = jsTrim(jsonString(value));
    // White-space runs become one space (the ECMAScript set, as everywhere in stored text).
    QString collapsed;
    collapsed.reserve(text.size());
    bool inSpace = false;
    for (const QChar ch : text) {
        if (isJsWhiteSpace(ch.unicode())) {
            if (!inSpace) {
                collapsed.append(QLatin1Char(' '));
            }
            inSpace = true;
        } else {
            collapsed.append(ch);
            inSpace = false;
        }
    }
    if (collapsed.isEmpty() || collapsed == practicePlaceholder()) {
        return std::nullopt;
    }
    // Only the first space, the one between date and time, becomes "T". A later one before the
    // zone stays, and the pattern allows it: "09:30 Z" is still read as UTC.
    const qsizetype space = collapsed.indexOf(QLatin1Char(' '));
    if (space >= 0) {
        collapsed[space] = QLatin1Char('T');
    }
    return parseIsoDateTime(collapsed);
}

std::optional<double> storedPercentOf(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    bool ok = false;
    double number = jsTrim(jsonString(value)).toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    // Stored rates are percents, or fractions when at most 1 (the synced format has both).
    if (number <= 1) {
        // 0.85 becomes 85 and 1 becomes 100, while 1.5 stays 1.5; the clamp below then cuts 250 to
        // 100 and a negative number to 0.
        number *= 100;
    }
    return std::clamp(number, 0.0, 100.0);
}

// Any single sign of practice is enough. The section's own fields are tried first, so the walk
// over its words happens only when they say nothing.
bool testHasPractice(const Json& section, const Json& words) {
    if (LearningPlanPracticeData::asBool(jsonValueAt(section, "practice")) ||
        intValue(jsonValueAt(section, "practiced_number")) > 0) {
        return true;
    }
    const QString recordTime = jsTrim(jsonString(jsonValueAt(section, "record_time")));
    // Any text other than the placeholder counts, even one that parsePracticeTime could not read.
    if (!recordTime.isEmpty() && recordTime != practicePlaceholder()) {
        return true;
    }
    return std::any_of(words.begin(), words.end(), wordHasPractice);
}

// The order of the checks is the order of precedence: the explicit override, the recorded
// completion dates, the section's flag, and then how far the practice got.
bool testIsCompleted(const Json& section, const Json& words, const QString& sectionKey,
                     const QHash<QString, QDateTime>& completedSectionDates) {
    const Json& override = jsonValueAt(section, "learning_plan_completion_override");
    // The override works both ways: a false one makes the section incomplete even if it has a
    // completion date. Null, a list or an object is no override.
    if (override.is_boolean() || override.is_number() || override.is_string()) {
        return LearningPlanPracticeData::asBool(override);
    }
    if (completedSectionDates.contains(sectionKey)) {
        return true;
    }
    if (LearningPlanPracticeData::asBool(jsonValueAt(section, "practice"))) {
        return true;
    }
    if (!words.empty()) {
        // Where words are present, only the last one decides; gaps before it do not matter, and
        // practiced_index is not consulted.
        return wordHasPractice(words.back());
    }
    const int wordCount = storedWordNumber(section);
    const Json* practicedIndex = jsonFirstPresent(section, {"practiced_index"});
    // The index counts from 0, so a section of 20 words is complete at 19 and not at 18. A word
    // count of 0 never counts as complete.
    return wordCount > 0 && practicedIndex != nullptr && intValue(*practicedIndex) >= wordCount - 1;
}

// Prefers the time of the last word, the one that completes a section, and falls back to the
// section's record time. The result can be none for a completed section.
std::optional<QDateTime> testCompletionTime(const Json& section, const Json& words) {
    if (!words.empty() && words.back().is_object()) {
        if (auto time = parsePracticeTime(jsonValueAt(words.back(), "time"))) {
            return time;
        }
    }
    return parsePracticeTime(jsonValueAt(section, "record_time"));
}

// The first chapter's third section is "0:2". The keys of completedSectionDates and
// enteredSectionKeys must have this same form to be found.
QString sectionKeyOf(std::size_t chapter, std::size_t section) {
    return QString::number(chapter) + QLatin1Char(':') + QString::number(section);
}

}  // namespace

// A stored rate wins over the counts. Otherwise 3 correct of 4 practised gives 75, and the check
// for zero keeps the division from producing a value that is not a number.
double LearningPlanSectionStats::percent() const {
    if (storedPercent) {
        return *storedPercent;
    }
    if (practicedCount == 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(correctCount) / practicedCount * 100.0, 0.0, 100.0);
}

bool LearningPlanPracticeData::asBool(const Json& value) {
    return jsonBool(value);
}

LearningPlanSectionStats LearningPlanPracticeData::sectionStats(const Json& section) {
    LearningPlanSectionStats stats;
    std::optional<Json> decodedWords;
    const Json& words = testWords(section, decodedWords);
    std::optional<QDateTime> latest = parsePracticeTime(jsonValueAt(section, "record_time"));
    for (const Json& word : words) {
        if (!word.is_object()) {
            continue;
        }
        const std::optional<QDateTime> time = parsePracticeTime(jsonValueAt(word, "time"));
        // The latest time wins, whether it comes from the section or from a word; words need no
        // practice mark to take part.
        if (time && (!latest || *time > *latest)) {
            latest = time;
        }
    }
    stats.lastPracticedAt = latest;
    stats.storedPercent = storedPercentOf(jsonValueAt(section, "correct_rate"));
    // Without words there is nothing to count, so only the stored word number, the time and the
    // stored rate are filled in.
    if (words.empty()) {
        stats.wordCount = storedWordNumber(section);
        return stats;
    }
    stats.wordCount = static_cast<int>(words.size());
    for (const Json& word : words) {
        if (!wordHasPractice(word)) {
            continue;
        }
        ++stats.practicedCount;
        // Correct words are counted only among practised ones, so correctCount cannot exceed
        // practicedCount.
        if (asBool(jsonValueAt(word, "correct")) || asBool(jsonValueAt(word, "is_correct"))) {
            ++stats.correctCount;
        }
    }
    return stats;
}

QList<LearningPlanSectionPractice> LearningPlanPracticeData::sectionPractices(
    const Json& practiceData, const QString& corpusName,
    const QHash<QString, QDateTime>& completedSectionDates,
    const QSet<QString>& enteredSectionKeys) {
    QList<LearningPlanSectionPractice> practices;
    std::optional<Json> decodedChapters;
    const Json* chapters = bookChapters(practiceData, corpusName, decodedChapters);
    if (!chapters) {
        return practices;
    }
    // Chapters and sections are numbered by their place in the stored lists. Skipped entries still
    // use up a number, so the keys and indexes keep pointing at the right section.
    for (std::size_t c = 0; c < chapters->size(); ++c) {
        const Json& chapter = (*chapters)[c];
        if (!chapter.is_object()) {
            continue;
        }
        std::optional<Json> decodedSections;
        const Json& sections = chapterSections(chapter, decodedSections);
        for (std::size_t t = 0; t < sections.size(); ++t) {
            const Json& section = sections[t];
            if (!section.is_object()) {
                continue;
            }
            const QString key = sectionKeyOf(c, t);
            std::optional<Json> decodedWords;
            const Json& words = testWords(section, decodedWords);
            LearningPlanSectionPractice practice;
            practice.chapterIndex = static_cast<int>(c);
            practice.sectionIndex = static_cast<int>(t);
            practice.completed = testIsCompleted(section, words, key, completedSectionDates);
            practice.wordCount = testWordCount(section, words);
            // A completed section always counts as being studied, and so does one that was merely
            // entered.
            practice.studying = practice.completed || enteredSectionKeys.contains(key) ||
                                testHasPractice(section, words);
            // A recorded completion date comes before the times in the practice data. A section
            // reopened by its override gets no date, even if one is recorded.
            if (practice.completed) {
                practice.completedAt = completedSectionDates.contains(key)
                                           ? std::optional(completedSectionDates.value(key))
                                           : testCompletionTime(section, words);
            }
            practices.append(practice);
        }
    }
    return practices;
}

std::optional<LearningPlanPracticePosition> LearningPlanPracticeData::mostRecentPosition(
    const Json& practiceData, const QString& corpusName) {
    std::optional<Json> decodedChapters;
    const Json* chapters = bookChapters(practiceData, corpusName, decodedChapters);
    if (!chapters) {
        return std::nullopt;
    }
    std::optional<LearningPlanPracticePosition> best;
    for (std::size_t c = 0; c < chapters->size(); ++c) {
        const Json& chapter = (*chapters)[c];
        if (!chapter.is_object()) {
            continue;
        }
        std::optional<Json> decodedSections;
        const Json& sections = chapterSections(chapter, decodedSections);
        for (std::size_t t = 0; t < sections.size(); ++t) {
            const Json& section = sections[t];
            if (!section.is_object()) {
                continue;
            }
            std::optional<Json> decodedWords;
            const Json& words = testWords(section, decodedWords);
            if (!testHasPractice(section, words)) {
                continue;
            }
            const Json* practicedIndex = jsonFind(section, "practiced_index");
            // Starts from the stored index if there is one. Otherwise -1 lets the loop below raise
            // the position to the furthest practised word.
            int position = practicedIndex ? intValue(*practicedIndex) : -1;
            std::optional<QDateTime> time = parsePracticeTime(jsonValueAt(section, "record_time"));
            for (std::size_t k = 0; k < words.size(); ++k) {
                const Json& word = words[k];
                if (!wordHasPractice(word)) {
                    continue;
                }
                if (practicedIndex == nullptr) {
                    position = std::max(position, static_cast<int>(k));
                }
                const std::optional<QDateTime> wordTime =
                    parsePracticeTime(jsonValueAt(word, "time"));
                // A word practised later than the time held so far moves the position to itself:
                // with index 4, a record time of 10:00 and word 2 practised at 10:05, the position
                // becomes 2.
                if (wordTime && (!time || *wordTime > *time)) {
                    time = wordTime;
                    position = static_cast<int>(k);
                }
            }
            // Without a readable time the section cannot be compared with others, so it is left
            // out even though it has practice.
            if (!time) {
                continue;
            }
            const int lastIndex = std::max(0, testWordCount(section, words) - 1);
            // Keeps the position inside the section: in one of 20 words, 25 becomes 19 and -1
            // becomes 0.
            position = std::clamp(position, 0, lastIndex);
            // The comparison is strict, so of two sections with the same time the earlier one in
            // the book stays.
            if (!best || *time > best->practicedAt) {
                best = LearningPlanPracticePosition{static_cast<int>(c), static_cast<int>(t),
                                                    position, *time};
            }
        }
    }
    return best;
}

LearningPlanDictationAccuracy LearningPlanPracticeData::dictationAccuracy(
    const Json& practiceData, const QString& corpusName) {
    LearningPlanDictationAccuracy accuracy;
    std::optional<Json> decodedChapters;
    const Json* chapters = bookChapters(practiceData, corpusName, decodedChapters);
    if (!chapters) {
        return accuracy;
    }
    for (const Json& chapter : *chapters) {
        if (!chapter.is_object()) {
            continue;
        }
        // Declared outside the loop header because the list being walked may live in it.
        std::optional<Json> decodedSections;
        for (const Json& section : chapterSections(chapter, decodedSections)) {
            if (!section.is_object()) {
                continue;
            }
            std::optional<Json> decodedWords;
            const Json& words = testWords(section, decodedWords);
            // Counts from the words alone, so a section without a word list adds nothing, whatever
            // its stored numbers say.
            accuracy.practicedCount +=
                static_cast<int>(std::count_if(words.begin(), words.end(), wordHasPractice));
        }
    }
    return accuracy;
}

}  // namespace corvanta
