#pragma once

#include <QString>

#include "models/word_data.h"

namespace corvanta {

// A stored `time` in seconds: an integer text as it is (seconds or milliseconds), else an
// ISO date with an optional time and zone (local time without one); 0 when it does not parse.
qint64 parseSectionEditTimestamp(const QString& text);
// YYYY-MM-DD HH:MM in local time; magnitudes from 1e11 are milliseconds, below that seconds.
QString formatSectionEditTimestamp(qint64 value);
// The row's "last practice" tooltip: the newest of the word's `time` and its answers' times.
QString sectionEditPracticeTimeTooltip(const WordData& word);

}  // namespace corvanta
