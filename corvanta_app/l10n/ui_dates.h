#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace corvanta {

// Dates as the interface shows them, in the style of the current language ("2026-12-31",
// "31.12.2026", "2026年12月31日"): one pattern per catalogue, so that every page writes a day
// alike. Stored and exchanged dates keep their own fixed formats.
class UiDates {
public:
    static QString date(const QDate& date);
    // The local date and time, to the minute or to the second.
    static QString dateTime(const QDateTime& moment, bool withSeconds = false);
    // A text that names a day ("Plan for {0}-{1}-{2}"), given the year and the two-digit month
    // and day that the date pattern takes.
    static QString trWithDate(const QString& key, const QDate& date);
};

}  // namespace corvanta
