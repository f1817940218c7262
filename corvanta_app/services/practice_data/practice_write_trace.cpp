/*
 * Reads a drill setting from the environment and, unless the mode is Off, prints the answers
 * recorded in drafts to stdout. Two further functions turn a number into prefixed lower-case
 * letters and back.
 */
#include "services/practice_data/practice_write_trace.h"

#include <QByteArray>

#include <cstdio>
#include <string>

#include "models/json_value_utils.h"

namespace corvanta {

namespace {

constexpr QLatin1String kAnswerPrefix("zq");

}  // namespace

// Matching is case-sensitive after trimming. "type:40" gives Mode::Type with firstAnswer 40, while
// "type:-1", "type:x" and unknown text leave the flag at its defaults.
PracticeDrillFlag PracticeDrillFlag::parse(const QString& value) {
    PracticeDrillFlag flag;
    const QString text = value.trimmed();
    if (text == QLatin1String("log")) {
        flag.mode = Mode::Log;
    } else if (text == QLatin1String("report")) {
        flag.mode = Mode::Report;
    } else if (text.startsWith(QLatin1String("type:"))) {
        bool ok = false;
        const qint64 first = text.mid(5).toLongLong(&ok);
        if (ok && first >= 0) {
            flag.mode = Mode::Type;
            flag.firstAnswer = first;
        }
    }
    return flag;
}

const PracticeDrillFlag& PracticeDrillFlag::current() {
    // Parsed on first use and kept, so later changes to the variable have no effect in this
    // process.
    static const PracticeDrillFlag flag = parse(qEnvironmentVariable("CORVANTA_PRACTICE_DRILL"));
    return flag;
}

void traceWrittenDrafts(const Json& drafts) {
    if (PracticeDrillFlag::current().mode == PracticeDrillFlag::Mode::Off || !drafts.is_object()) {
        return;
    }
    std::string lines;
    for (const auto& [key, draft] : drafts.items()) {
        const Json* words = jsonFind(draft, "words");
        if (words == nullptr || !words->is_object()) {
            continue;
        }
        for (const auto& [index, word] : words->items()) {
            const Json* history = jsonFind(word, "input_history");
            if (history == nullptr || !history->is_array()) {
                continue;
            }
            for (const Json& entry : *history) {
                const Json* value = jsonFind(entry, "v");
                if (value != nullptr && value->is_string()) {
                    lines += "journal " + key + ' ' + index + ' ' + value->get<std::string>() + '\n';
                }
            }
        }
    }
    std::fputs(lines.c_str(), stdout);
    // Flushed at once because stdout may be buffered when it is a pipe or file.
    std::fflush(stdout);
}

QString practiceDrillAnswerText(qint64 number) {
    QString digits;
    // The loop body runs before the test so that 0 still yields a letter, "zqa". 28 gives 'c',
    // then 'b' in front: "zqbc". The number must not be negative, or the remainder falls below
    // 'a'.
    do {
        digits.prepend(QChar(u'a' + static_cast<char16_t>(number % 26)));
        number /= 26;
    } while (number > 0);
    return kAnswerPrefix + digits;
}

std::optional<qint64> practiceDrillAnswerNumber(const QString& text) {
    // Twelve letters stay below 26^12, about 9.5e16, so the sum below fits in qint64. Leading 'a's
    // count as zeros: "zqab" and "zqb" both read as 1.
    if (!text.startsWith(kAnswerPrefix) || text.size() == kAnswerPrefix.size() ||
        text.size() > kAnswerPrefix.size() + 12) {
        return std::nullopt;
    }
    qint64 number = 0;
    for (const QChar ch : text.mid(kAnswerPrefix.size())) {
        if (ch < u'a' || ch > u'z') {
            return std::nullopt;
        }
        number = number * 26 + (ch.unicode() - u'a');
    }
    return number;
}

}  // namespace corvanta
