/*
 * Reads loosely written dates and out-of-range calendar fields into Qt dates and epoch seconds,
 * and writes the local day and month keys. One anchored pattern does the reading; the two
 * epoch-second functions only rewrite white space before handing it the text, and pass on its
 * empty result. The parser and localMidnightRolledOver share one method: count months from year 0,
 * take the first of the month that gives, then add days.
 */
#include "services/utils/lenient_date_time.h"

#include <QRegularExpression>

#include "services/utils/text_semantics.h"

#include <cstdlib>

namespace corvanta {

std::optional<QDateTime> parseLenientDateTime(const QString& text) {
    // Groups 1 to 7 are year, month, day, hour, minute, second and fraction; 8 is the whole zone,
    // 9 to 11 its sign, hours and minutes. The zone sits inside the time group, so a date alone
    // cannot carry one. In "20240102" the greedy year first takes six digits, then backs off to
    // four so that month and day still match.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // A group that took no part in the match reads as 0, so a missing time means midnight.
    const auto number = [&](int group) {
        return match.capturedView(group).isEmpty() ? 0 : match.capturedView(group).toLongLong();
    };
    qint64 microseconds = 0;
    const QStringView fraction = match.capturedView(7);
    // Pads or cuts the fraction to six digits: "5" gives 500000, "1234567" gives 123456.
    for (int i = 0; i < 6; ++i) {
        microseconds = microseconds * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
    }
    qint64 minute = number(5);
    const bool utc = !match.capturedView(8).isEmpty();
    // The offset is taken off the minutes, which may turn negative: 03:04 +01:00 leaves hour 3 and
    // minute -56, which is 02:04 UTC.
    if (!match.capturedView(9).isEmpty()) {
        const int sign = match.capturedView(9) == u"-" ? -1 : 1;
        minute -= sign * (number(10) * 60 + number(11));
    }
    // Month and day roll over like the other fields: the first of the month, then days added.
    const qint64 months = number(1) * 12 + number(2) - 1;
    // Division rounded down, so the month left over stays within 0 to 11. 2024-13 gives 24300
    // months, so year 2025 and month 1.
    const qint64 year = months >= 0 ? months / 12 : (months - 11) / 12;
    const QDate firstOfMonth(static_cast<int>(year), static_cast<int>(months - year * 12) + 1, 1);
    if (!firstOfMonth.isValid()) {
        return std::nullopt;
    }
    // Wall-clock fields: a time past midnight moves the date, never the zone's offset.
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const qint64 timeMs = ((number(4) * 60 + minute) * 60 + number(6)) * 1000 + microseconds / 1000;
    // Rounded down as well, which keeps the time of day from being negative:
    // 2024-01-01T00:30+01:00 is -1,800,000 ms, so day -1 and 23:30 on 31 December 2023.
    const qint64 days = (timeMs >= 0 ? timeMs / kDayMs : (timeMs - kDayMs + 1) / kDayMs);
    const QDate date = firstOfMonth.addDays(number(3) - 1 + days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(timeMs - days * kDayMs));
    const QDateTime result(date, time, utc ? Qt::UTC : Qt::LocalTime);
    // The other clients' time range: 100,000,000 days either side of the epoch.
    constexpr qint64 kLimitMs = 8'640'000'000'000'000;
    if (!result.isValid() || std::abs(result.toMSecsSinceEpoch()) > kLimitMs) {
        return std::nullopt;
    }
    return result;
}

std::optional<qint64> parseLenientEpochSecond(const QString& text) {
    QString replaced = text;
    qsizetype start = 0;
    // Only the first run is replaced; a blank before the zone stays, which the pattern accepts. A
    // run at the start or end also becomes "T", and the text is then refused.
    while (start < replaced.size() && !isJsWhiteSpace(replaced.at(start).unicode())) {
        ++start;
    }
    if (start < replaced.size()) {
        qsizetype end = start;
        while (end < replaced.size() && isJsWhiteSpace(replaced.at(end).unicode())) {
            ++end;
        }
        replaced.replace(start, end - start, QStringLiteral("T"));
    }
    const std::optional<QDateTime> parsed = parseLenientDateTime(replaced);
    if (!parsed) {
        return std::nullopt;
    }
    // Whole seconds with the fraction cut towards zero, as the other clients divide.
    return parsed->toMSecsSinceEpoch() / 1000;
}

std::optional<qint64> parseLenientEpochSecondAfterBlanks(const QString& text) {
    const std::optional<QDateTime> parsed =
        parseLenientDateTime(jsReplaceWhiteSpaceRuns(text, QLatin1Char(' ')));
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->toMSecsSinceEpoch() / 1000;
}

QString localDayKey(qint64 epochSecond) {
    const QDate date = QDateTime::fromSecsSinceEpoch(epochSecond).date();
    return localMonthKey(date) + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString localMonthKey(const QDate& date) {
    return QString::number(date.year()) +
           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

std::optional<qint64> localMidnightRolledOver(qint64 year, qint64 month, qint64 day) {
    // QDate refuses month 13 or day 32: start from the first of the rolled-over month and add.
    constexpr qint64 kYearLimit = 1'000'000;
    // Checked before the arithmetic below: within these limits the rolled year stays near two
    // million at most and fits the int that QDate takes.
    if (std::abs(year) > kYearLimit || std::abs(month) > kYearLimit * 12 ||
        std::abs(day) > kYearLimit * 366) {
        return std::nullopt;
    }
    const qint64 months = year * 12 + month - 1;
    const qint64 rolledYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const QDate first(static_cast<int>(rolledYear), static_cast<int>(months - rolledYear * 12) + 1, 1);
    if (!first.isValid()) {
        return std::nullopt;
    }
    const QDate date = first.addDays(day - 1);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // Where a clock change skips midnight, startOfDay gives the first moment of that day that
    // exists.
    return date.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

}  // namespace corvanta
