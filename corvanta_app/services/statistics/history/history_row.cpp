/*
 * Turns a word with its stored answers into a row of the history table. The answers are first
 * filtered, or replaced by one built from the word itself, then counted and scored, and last of
 * all padded to the table's width, so blanks enter neither the count nor the rate. The other
 * functions convert stored times and derive audio keys and personal-corpus words from the same
 * word data.
 */
#include "services/statistics/history/history_row.h"

#include "l10n/ui_dates.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

#include <QDateTime>

namespace corvanta {

namespace {

constexpr auto kListenOnlyMode = "listen_only";

// More than 100,000,000 days from the epoch is outside the representable dates.
constexpr qint64 kMaxRepresentableSeconds = 100'000'000LL * 86'400LL;

QString normalizedAnswer(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

}  // namespace

// A practised word whose entries all have time 0 gets one answer built from its own fields. If one
// of those entries was listen-only, the result stays empty instead.
QList<InputHistory> effectiveHistory(const WordData& word) {
    QList<InputHistory> counted;
    bool anyListenOnly = false;
    for (const InputHistory& entry : word.inputHistory) {
        const bool listenOnly = entry.mode == QLatin1String(kListenOnlyMode);
        anyListenOnly = anyListenOnly || listenOnly;
        if (entry.timeSeconds != 0 && !listenOnly) {
            counted.append(entry);
        }
    }
    if (!counted.isEmpty() || anyListenOnly || !word.practiced) {
        return counted;
    }
    InputHistory fromWord;
    fromWord.timeSeconds = parseHistoryTimestamp(word.time);
    fromWord.value = word.inputValue;
    // Both sides are trimmed and lowercased, so " Cat" counts as "cat".
    fromWord.result = normalizedAnswer(word.inputValue) == normalizedAnswer(word.word);
    counted.append(fromWord);
    return counted;
}

HistoryRow HistoryRow::fromWord(const WordData& word, qint64 index, qint64 columnCount) {
    HistoryRow row;
    row.index = index;
    row.word = word;
    row.history = effectiveHistory(word);
    row.practiceCount = row.history.size();
    // The typed text decides; a stored result plays no part.
    const QString expected = normalizedAnswer(word.word);
    qint64 right = 0;
    for (const InputHistory& entry : row.history) {
        if (normalizedAnswer(entry.value) == expected) {
            ++right;
        }
    }
    // Three matches among four answers give 75. The guard avoids dividing by zero for a word with
    // no counted answer.
    row.correctRate = row.practiceCount > 0
                          ? static_cast<double>(right) / static_cast<double>(row.practiceCount) * 100
                          : 0;
    // This pads but never cuts: two answers in four columns gain two blanks, while five answers
    // stay five.
    while (row.history.size() < columnCount) {
        row.history.append(InputHistory{});
    }
    return row;
}

QString HistoryRow::key() const {
    if (!word.id.isEmpty()) {
        return word.id;
    }
    return word.word + QLatin1Char('#') + QString::number(index);
}

QString HistoryRow::latestInput() const {
    return history.isEmpty() ? word.inputValue : history.first().value;
}

qint64 parseHistoryTimestamp(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return 0;
    }
    // Integers are tried first, so "1700000000" is taken as seconds and never reaches the date
    // parser.
    if (const std::optional<qint64> number = parseIntegerText(trimmed)) {
        return *number;
    }
    return parseLenientEpochSecondAfterBlanks(trimmed).value_or(0);
}

QString formatHistoryTimestamp(qint64 seconds) {
    if (seconds <= 0) {
        return {};
    }
    // Past 8,640,000,000,000 seconds the bare number is shown in place of a date.
    if (seconds > kMaxRepresentableSeconds) {
        return QString::number(seconds);
    }
    return UiDates::dateTime(QDateTime::fromSecsSinceEpoch(seconds), true);
}

QString historyWordAudioKey(const WordData& word) {
    const QString id = jsTrim(word.id);
    if (!id.isEmpty()) {
        // The prefixes keep an id "cat" and a word "cat" from sharing one key.
        return QStringLiteral("id:") + id;
    }
    return QStringLiteral("word:") + jsTrim(word.word);
}

PersonalWord toPersonalWord(const WordData& word) {
    PersonalWord personal(word.word);
    personal.trans = word.transStr;
    personal.phonetic = word.phonetic;
    personal.audioSrc = word.audioSrc;
    personal.imageSrc = word.imageSrc();
    personal.index = static_cast<int>(word.originalIndex);
    // The new entry starts as unpractised, whatever the source word's own state.
    personal.practiced = false;
    personal.correct = false;
    if (!word.id.isEmpty()) {
        personal.inputBoxId = word.id;
    }
    return personal;
}

}  // namespace corvanta
