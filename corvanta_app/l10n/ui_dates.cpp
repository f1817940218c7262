/*
 * Writes dates through the current language's pattern, or as year-month-day while no pattern is
 * found. dateTime adds the time to what date makes, and both give an empty text for an invalid
 * value.
 */
#include "ui_dates.h"

#include "uii18n.h"

namespace corvanta {

namespace {

QString digits(int value, int width) {
    // Pads with zeros on the left: 7 at width 2 gives "07".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

QString UiDates::trWithDate(const QString& key, const QDate& date) {
    return UiI18n::tr(key, {digits(date.year(), 4), digits(date.month(), 2), digits(date.day(), 2)});
}

QString UiDates::date(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    const QString key = QStringLiteral("common.date.format");
    const QString shown = trWithDate(key, date);
    // Before any catalogue is read the lookup gives its key back.
    if (shown != key) {
        return shown;
    }
    return digits(date.year(), 4) + QLatin1Char('-') + digits(date.month(), 2) + QLatin1Char('-') +
           digits(date.day(), 2);
}

QString UiDates::dateTime(const QDateTime& moment, bool withSeconds) {
    if (!moment.isValid()) {
        return {};
    }
    // Converted before the date is taken, since a UTC evening can already be the next day locally.
    const QDateTime local = moment.toLocalTime();
    return date(local.date()) + QLatin1Char(' ') +
           local.time().toString(withSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

}  // namespace corvanta
