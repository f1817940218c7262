#pragma once

#include "models/personal_corpus.h"
#include "models/test_data.h"
#include "models/word_data.h"

#include <QList>
#include <QString>

namespace corvanta {

// One chapter of a word book as the history page lists it; `index` is the catalogue's chapter
// index, not the position in the book's list.
struct HistoryChapter {
    qint64 index = 0;
    QString name;
    QList<TestData> tests;
};

// One word book as the history page lists it: only chapters that hold a section.
struct HistoryCorpus {
    QString name;
    QString label;
    QList<HistoryChapter> chapters;
};

// One row of the history table.
struct HistoryRow {
    qint64 index = 0;
    WordData word;
    // Counted answers newest first, then blank entries up to the list's column count.
    QList<InputHistory> history;
    qint64 practiceCount = 0;
    double correctRate = 0;

    static HistoryRow fromWord(const WordData& word, qint64 index, qint64 columnCount);

    // The word's id as stored, else "word#index", so equal words without id stay apart.
    QString key() const;
    QString latestInput() const;
};

// The answers the history counts: timed ones that were typed, else one made from the word's
// own last answer when it was practised and never only listened to.
QList<InputHistory> effectiveHistory(const WordData& word);

// Whole epoch seconds of a stored time text (an integer, or a local ISO date-time); 0 for none.
qint64 parseHistoryTimestamp(const QString& text);
// "2025-03-07 09:05:00" in local time; empty for 0 or less. The value is always seconds.
QString formatHistoryTimestamp(qint64 seconds);

QString historyWordAudioKey(const WordData& word);

PersonalWord toPersonalWord(const WordData& word);

}  // namespace corvanta
