#include "services/utils/lenient_date_time.h"

#include <QRegularExpression>

#include <cstdlib>

namespace corvanta {

std::optional<QDateTime> parseLenientDateTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto number = [&](int group) {
        return match.capturedView(group).isEmpty() ? 0 : match.capturedView(group).toLongLong();
    };
    qint64 microseconds = 0;
    const QStringView fraction = match.capturedView(7);
    for (int i = 0; i < 6; ++i) {
        microseconds = microseconds * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
    }
    qint64 minute = number(5);
    const bool utc = !match.capturedView(8).isEmpty();
    if (!match.capturedView(9).isEmpty()) {
        const int sign = match.capturedView(9) == u"-" ? -1 : 1;
        minute -= sign * (number(10) * 60 + number(11));
    }
    // Month and day roll over like the other fields: the first of the month, then days added.
    const qint64 months = number(1) * 12 + number(2) - 1;
    const qint64 year = months >= 0 ? months / 12 : (months - 11) / 12;
    const QDate firstOfMonth(static_cast<int>(year), static_cast<int>(months - year * 12) + 1, 1);
    if (!firstOfMonth.isValid()) {
        return std::nullopt;
    }
    // Wall-clock fields: a time past midnight moves the date, never the zone's offset.
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const qint64 timeMs = ((number(4) * 60 + minute) * 60 + number(6)) * 1000 + microseconds / 1000;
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

}  // namespace corvanta
