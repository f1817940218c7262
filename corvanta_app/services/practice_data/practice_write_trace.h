#pragma once

#include <QString>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// The kill test's hooks, off unless CORVANTA_PRACTICE_DRILL is set when the process starts:
// "log" only traces durable writes, "type:<first answer>" also makes the application practise a
// demo section by itself, "report" prints what a demo section holds and quits.
struct PracticeDrillFlag {
    enum class Mode { Off, Log, Type, Report };
    Mode mode = Mode::Off;
    qint64 firstAnswer = 0;

    static PracticeDrillFlag parse(const QString& value);
    // Read once, on first use.
    static const PracticeDrillFlag& current();
};

// After a write of drafts has returned: one line per answer it holds,
// "journal <draft key> <word index> <typed value>", on standard output. Nothing when the flag is
// off.
void traceWrittenDrafts(const Json& drafts);

// The drill's answers are wrong words that carry their number ("zq" and the number in base 26,
// a..z), so a stored answer tells which typing it came from.
QString practiceDrillAnswerText(qint64 number);
std::optional<qint64> practiceDrillAnswerNumber(const QString& text);

}  // namespace corvanta
