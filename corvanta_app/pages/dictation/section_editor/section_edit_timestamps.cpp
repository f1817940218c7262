/*
 * Converts between stored practice times and the text of the last-practice tooltip. Numeric input
 * keeps its own unit, seconds or milliseconds, so the tooltip brings values to seconds before
 * picking the newest, and formatting scales to milliseconds.
 */
#include "pages/dictation/section_editor/section_edit_timestamps.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

#include "l10n/uii18n.h"
#include "pages/dictation/section_editor/section_edit_controller.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr qint64 kMillisecondsFrom = 100'000'000'000;

// A time stamp from 1e11 counts milliseconds; comparing needs one unit.
qint64 inSeconds(qint64 value) {
    // For example, 1700000000000 becomes 1700000000, while 1700000000 stays as it is.
    return std::llabs(value) >= kMillisecondsFrom ? value / 1000 : value;
}

}  // namespace

// Zero stands for empty, unreadable or overflowing hex text alike; "0x10" gives 16.
qint64 parseSectionEditTimestamp(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return 0;
    }
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]+)$"));
    if (const auto match = hex.match(trimmed); match.hasMatch()) {
        bool ok = false;
        const qint64 value = match.captured(1).toLongLong(&ok, 16);
        return ok ? value : 0;
    }
    if (const auto integer = parseIntegerText(trimmed)) {
        return *integer;
    }
    // Reached only by text that is neither hex nor an integer; a parsed date is returned in
    // seconds.
    const auto parsed = parseLenientDateTime(jsReplaceWhiteSpaceRuns(trimmed, u' '));
    return parsed ? parsed->toSecsSinceEpoch() : 0;
}

QString formatSectionEditTimestamp(qint64 value) {
    const qint64 ms = std::llabs(value) < kMillisecondsFrom ? value * 1000 : value;
    return sectionEditPracticeTimeString(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime());
}

QString sectionEditPracticeTimeTooltip(const WordData& word) {
    qint64 newest = inSeconds(parseSectionEditTimestamp(word.time));
    for (const InputHistory& entry : word.inputHistory) {
        newest = std::max(newest, inSeconds(entry.timeSeconds));
    }
    // Without a positive time the raw text is shown, so an unparsable note stays visible; blank
    // text falls through to the no-records message.
    QString text = newest < 1 ? jsTrim(word.time) : formatSectionEditTimestamp(newest);
    if (text.isEmpty()) {
        text = UiI18n::tr(QStringLiteral("common.no.records.yet"));
    }
    return UiI18n::tr(QStringLiteral("common.last.practice.dateValue"), {text});
}

}  // namespace corvanta
