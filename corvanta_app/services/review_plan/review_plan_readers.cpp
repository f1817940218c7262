/*
 * Turns loosely typed stored JSON values and texts into lists, maps, epoch seconds and comparable
 * UTF-8 text, giving an empty container, 0 or a fixed default where a value does not fit. The
 * functions share no state and can be called in any order. Time readers try an integer first and a
 * date-time text second, both ending in seconds. Text readers take a short cut for bytes that
 * QString would return unchanged and make a QString for the rest.
 */
#include "services/review_plan/review_plan_readers.h"

#include <QByteArrayView>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta::review_plan {

Json listOfMaps(const Json& value) {
    Json list = Json::array();
    if (!value.is_array()) {
        return list;
    }
    for (const Json& element : value) {
        if (element.is_object()) {
            list.push_back(element);
        }
    }
    return list;
}

Json mapOf(const Json& value) {
    return value.is_object() ? value : Json::object();
}

// " TRUE " counts as true and "yes" as false.
bool isCorrectValue(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    const QString text = jsToLowerCase(jsTrim(jsonString(value)));
    return text == QLatin1String("true") || text == QLatin1String("1");
}

qint64 normalizeTimestamp(qint64 value) {
    constexpr qint64 kMillisecondsFrom = 100000000000;
    // 1700000000000 becomes 1700000000, while 1700000000 stays as it is. The bounds are tested on
    // both sides, so times before 1970 are treated alike.
    return (value > -kMillisecondsFrom && value < kMillisecondsFrom) ? value : value / 1000;
}

qint64 parseTimestampSecond(const Json& value) {
    if (value.is_number()) {
        return normalizeTimestamp(jsonInt(value));
    }
    if (!value.is_string()) {
        return 0;
    }
    const QString text = jsTrim(jsonString(value));
    if (text.isEmpty()) {
        return 0;
    }
    // Integers go first, so a text of digits is a timestamp even when it looks like a date:
    // "20240105" is read as that many seconds.
    if (const std::optional<qint64> integer = parseIntegerText(text)) {
        return normalizeTimestamp(*integer);
    }
    return parseLenientEpochSecond(text).value_or(0);
}

qint64 parseRecordSecond(const QString& text, const QString& notPracticedLabel) {
    if (text.isEmpty() || text == notPracticedLabel) {
        return 0;
    }
    if (const std::optional<qint64> second = parseLenientEpochSecond(text)) {
        return *second;
    }
    // A positive second, unlike the 0 above, lets callers tell a practice at an unknown time from
    // no practice.
    return QDateTime(QDate(2020, 1, 1), QTime(1, 0), Qt::LocalTime).toSecsSinceEpoch();
}

qint64 dateKeySecond(const QString& key) {
    if (key.size() != 8) {
        return 0;
    }
    const std::optional<qint64> year = parseIntegerText(key.mid(0, 4));
    const std::optional<qint64> month = parseIntegerText(key.mid(4, 2));
    const std::optional<qint64> day = parseIntegerText(key.mid(6, 2));
    if (!year || !month || !day) {
        return 0;
    }
    // "20240230" gives midnight of 1 March 2024.
    return localMidnightRolledOver(*year, *month, *day).value_or(0);
}

bool isAsciiText(std::string_view text) {
    // Eight bytes at a time: a refresh checks every text of every stored word.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t block;
        // Copied because the text may start at any address; reading it through a wider pointer
        // could be misaligned.
        std::memcpy(&block, text.data() + i, sizeof block);
        if (block & kHighBits) {
            return false;
        }
    }
    // The last bytes that fill no block: a text of 11 bytes has one block and three bytes here.
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool readsBackThroughQString(std::string_view text) {
    if (isAsciiText(text)) {
        return true;
    }
    // QString drops a leading byte order mark and replaces what is no UTF-8; anything else reads
    // back as it is, so the translations of a heavy learner's words need no QString each.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    return !text.starts_with(kByteOrderMark) &&
           QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

std::string qStringText(const std::string& text) {
    return readsBackThroughQString(text) ? text : QString::fromStdString(text).toStdString();
}

std::string jsonText(const Json& value) {
    return value.is_string() ? qStringText(value.get_ref<const std::string&>())
                             : jsonString(value).toStdString();
}

// The view points into `value` or into `scratch`, so both must outlive it unchanged. A second call
// with the same scratch may overwrite the text of the first.
std::string_view jsonTextView(const Json& value, std::string& scratch) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (readsBackThroughQString(text)) {
            return text;
        }
        scratch = QString::fromStdString(text).toStdString();
        return scratch;
    }
    scratch = jsonString(value).toStdString();
    return scratch;
}

qint64 intOfText(const QString& text) {
    return parseIntegerText(text).value_or(0);
}

Json createReviewDays(qint64 startSecond) {
    Json days = Json::object();
    for (const int offset : kReviewDayOffsets) {
        // Adds whole days of 86400 seconds. A start on 10 March at noon gives 11, 12, 14, 17 and
        // 25 March and 9 April; across a clock change the local hour shifts, and close to midnight
        // the day key can shift too.
        const qint64 second = startSecond + offset * kDaySeconds;
        days[localDayKey(second).toStdString()] = second;
    }
    return days;
}

int compareReviewRecordTime(const QString& a, const QString& b) {
    const std::optional<qint64> left = parseLenientEpochSecond(a);
    const std::optional<qint64> right = parseLenientEpochSecond(b);
    if (left && right) {
        return *left < *right ? -1 : (*left > *right ? 1 : 0);
    }
    if (left) {
        return -1;
    }
    if (right) {
        return 1;
    }
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString localRecordTime(qint64 epochSecond) {
    return QDateTime::fromSecsSinceEpoch(epochSecond).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace corvanta::review_plan
