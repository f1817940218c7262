/*
 * Checks the review plan's reader functions with one table of cases: each row calls a reader on a
 * small input, turns the result into text and compares it with the expected text. A single
 * parameterized test runs the whole table, so a new case is a new row and needs no new test body.
 * The readers under test cover integers, lists, correct flags, timestamps, text in UTF-8, day
 * keys, review days and record order. Many expected values depend on the local zone, so the zone
 * is fixed first, while the file's globals are initialized from top to bottom.
 */
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "case_names.h"
#include "services/review_plan/review_plan_readers.h"
#include "services/utils/lenient_date_time.h"

namespace corvanta {
namespace {

using namespace review_plan;

// Day keys are local dates: a zone with daylight saving, set before Qt reads the zone.
const bool kBerlinTime = [] {
    // This initializer must stay above k2020, whose value is computed through local() in the same
    // top-to-bottom initialization. In another zone the cases around the March and October clock
    // changes would give other keys.
    qputenv("TZ", "Europe/Berlin");
    // Setting the variable changes only the environment; this call makes the C library take the
    // zone from it. Functions such as localtime_r are not required to do so themselves.
    tzset();
    // The value itself carries nothing: a variable needs an initializer, and that is what gets the
    // two calls above run before main.
    return true;
}();

// Seconds since the epoch of a wall-clock time in Berlin. Noon on 10 March 2024 is 11:00 UTC, so
// local(2024, 3, 10, 12) gives 1710068400, one hour less than the 1710072000 expected for the text
// ending in Z.
qint64 local(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toSecsSinceEpoch();
}

// Also used for readers that return a flag or an order: true becomes "1", false "0", and a
// comparison shows as "-1", "0" or "1".
QString number(qint64 value) {
    return QString::number(value);
}

// Compares JSON as its dumped text, so the order of the keys and the written form of numbers count
// as well as the values.
QString text(const Json& value) {
    return QString::fromStdString(jsonDump(value));
}

// One row of the table. The call is wrapped in a function so that the reader runs inside its own
// test, while the expected text is already computed when the table is built.
struct ReaderCase {
    const char* name;
    // Takes nothing and captures nothing: the lambdas can use kLabel because it is a global.
    std::function<QString()> actual;
    QString expected;
};

class ReviewPlanReadersTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReviewPlanReadersTest, ReadsAsTheOtherClientsDo) {
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

// Handed to parseRecordSecond as the label that means no practice yet; the row record_label passes
// it as the time too and expects 0.
const QString kLabel = QStringLiteral("未练习");
// What an unreadable record time is expected to give. One o'clock in Berlin in winter is midnight
// UTC, so this is 1577836800.
const qint64 k2020 = local(2020, 1, 1, 1);

// Gtest wants case names that are unique and made of ASCII letters, digits and underscores, so new
// rows must keep to that. In the row timestamp_number_ms the fraction matters: 999.6 ms rounds up
// to a full second, giving 1710072001 where cutting it off would give 1710072000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewPlanReadersTest,
    ::testing::Values(
        // Integer of a value: integers kept, reals rounded half away from zero, texts parsed.
        ReaderCase{"int_real_rounded", [] { return number(jsonInt(Json(2.5))); }, "3"},
        ReaderCase{"int_negative_real", [] { return number(jsonInt(Json(-2.5))); }, "-3"},
        ReaderCase{"int_text", [] { return number(jsonInt(Json(" 42 "))); }, "42"},
        ReaderCase{"int_bad_text", [] { return number(jsonInt(Json("4x"))); }, "0"},
        ReaderCase{"int_bool", [] { return number(jsonInt(Json(true))); }, "0"},
        // Lists of maps and maps.
        ReaderCase{"list_keeps_maps_only",
                   [] { return text(listOfMaps(Json::parse(R"([{"a":1},2,"x",{"b":[]},null])"))); },
                   R"([{"a":1},{"b":[]}])"},
        ReaderCase{"list_of_map_is_empty",
                   [] { return text(listOfMaps(Json::parse(R"({"a":1})"))); }, "[]"},
        ReaderCase{"map_of_list_is_empty", [] { return text(mapOf(Json::array())); }, "{}"},
        // Correct values: booleans, or "true"/"1" trimmed in any case; nothing else.
        ReaderCase{"correct_bool", [] { return number(isCorrectValue(Json(true))); }, "1"},
        ReaderCase{"correct_text_true", [] { return number(isCorrectValue(Json(" TRUE "))); }, "1"},
        ReaderCase{"correct_number_one", [] { return number(isCorrectValue(Json(1))); }, "1"},
        ReaderCase{"correct_yes_is_not", [] { return number(isCorrectValue(Json("yes"))); }, "0"},
        ReaderCase{"correct_real_one_is_not", [] { return number(isCorrectValue(Json(1.0))); }, "0"},
        // Milliseconds become seconds from 12 digits on.
        ReaderCase{"timestamp_13_digits",
                   [] { return number(normalizeTimestamp(1710072000123)); }, "1710072000"},
        ReaderCase{"timestamp_11_digits_kept",
                   [] { return number(normalizeTimestamp(99999999999)); }, "99999999999"},
        ReaderCase{"timestamp_number_ms",
                   [] { return number(parseTimestampSecond(Json(1710072000999.6))); }, "1710072001"},
        ReaderCase{"timestamp_integer_text",
                   [] { return number(parseTimestampSecond(Json(" 1710072000123 "))); }, "1710072000"},
        ReaderCase{"timestamp_date_text",
                   [] { return number(parseTimestampSecond(Json("2024-03-10  12:00:00"))); },
                   number(local(2024, 3, 10, 12))},
        ReaderCase{"timestamp_zoned_text",
                   [] { return number(parseTimestampSecond(Json("2024-03-10T12:00:00Z"))); },
                   "1710072000"},
        ReaderCase{"timestamp_blank", [] { return number(parseTimestampSecond(Json("  "))); }, "0"},
        ReaderCase{"timestamp_garbage", [] { return number(parseTimestampSecond(Json("soon"))); }, "0"},
        ReaderCase{"timestamp_bool", [] { return number(parseTimestampSecond(Json(true))); }, "0"},
        // Record times: empty and the not-practised label give 0, unreadable ones 2020.
        ReaderCase{"record_empty", [] { return number(parseRecordSecond("", kLabel)); }, "0"},
        ReaderCase{"record_label", [] { return number(parseRecordSecond(kLabel, kLabel)); }, "0"},
        ReaderCase{"record_local",
                   [] { return number(parseRecordSecond("2024-03-10 08:30:00", kLabel)); },
                   number(local(2024, 3, 10, 8, 30))},
        ReaderCase{"record_unreadable",
                   [] { return number(parseRecordSecond("yesterday", kLabel)); }, number(k2020)},
        ReaderCase{"record_leading_space_unreadable",
                   [] { return number(parseRecordSecond(" 2024-03-10", kLabel)); }, number(k2020)},
        // Texts as jsonString gives them, in UTF-8: broken UTF-8 as QString reads it, so that
        // two broken texts that read alike are one text.
        ReaderCase{"text_of_real", [] { return QString::fromStdString(jsonText(Json(3.0))); }, "3.0"},
        ReaderCase{"text_of_null", [] { return QString::fromStdString(jsonText(Json())); }, ""},
        ReaderCase{"text_of_bool", [] { return QString::fromStdString(jsonText(Json(true))); }, "true"},
        ReaderCase{"text_beyond_ascii_kept",
                   [] { return QString::fromStdString(jsonText(Json("Éclair 词语"))); },
                   QStringLiteral("Éclair 词语")},
        ReaderCase{"text_broken_utf8_read_alike",
                   [] {
                       // Neither 0xFF nor 0xFE can occur in valid UTF-8, so each is read as
                       // U+FFFD. The second comparison pins that result; the first alone would
                       // also hold if both bytes were simply dropped.
                       return number(qStringText("a\xff") == qStringText("a\xfe") &&
                                     qStringText("a\xff") == QStringLiteral("a\uFFFD").toStdString());
                   },
                   "1"},
        // Kept without a trip through QString only where the trip keeps it: a leading byte
        // order mark is dropped, overlong forms, surrogates, cut sequences and code points past
        // U+10FFFF are replaced.
        ReaderCase{"text_as_qstring_reads_it",
                   [] {
                       // Collects the samples that fail instead of stopping at the first, so one
                       // run shows them all.
                       QStringList differing;
                       // The sample with a zero byte needs its explicit length, as a plain literal
                       // would end at that byte. Two others place their first non-ASCII byte right
                       // after 8 and 16 ASCII bytes. A hex escape takes in every hex digit that
                       // follows, so the letter after one must not be a digit or a to f.
                       const std::vector<std::string> samples = {
                           "\xEF\xBB\xBFword", "a\xEF\xBB\xBF",        "\xC0\xAF",
                           "\xED\xA0\x80",    "\xE4\xB8",             "\xF4\x90\x80\x80",
                           "\xEF\xBF\xBF",    "\xF0\x9F\x98\x80",     "trans \xE8\xAF\x8D",
                           std::string("a\0b", 3), "eight by\xE8\xAF\x8Dtes", "sixteen ascii by\xff",
                           "plain ascii past eight bytes"};
                       for (const std::string& sample : samples) {
                           // Declared outside the condition, and the temporary Json lives until
                           // the condition ends, so a view into either is still valid when it is
                           // compared.
                           std::string scratch;
                           // Three agreements are checked: qStringText equals the real trip
                           // through QString, readsBackThroughQString is true exactly when that
                           // text equals the sample, and the view equals jsonText. For the cut
                           // sequence E4 B8 the text changes, so readsBackThroughQString must be
                           // false; for plain ASCII it must be true.
                           if (qStringText(sample) != QString::fromStdString(sample).toStdString() ||
                               readsBackThroughQString(sample) != (qStringText(sample) == sample) ||
                               jsonTextView(Json(sample), scratch) != jsonText(Json(sample))) {
                               // Hex keeps broken bytes readable in the failure message: the cut
                               // sequence shows as e4b8.
                               differing.append(
                                   QString::fromLatin1(QByteArray::fromStdString(sample).toHex()));
                           }
                       }
                       // Empty when every sample agreed, which is the expected text.
                       return differing.join(',');
                   },
                   ""},
        // Day and month keys: local dates, the year unpadded.
        ReaderCase{"day_key_before_midnight",
                   [] { return localDayKey(local(2024, 3, 30, 23, 59, 59)); }, "20240330"},
        ReaderCase{"day_key_utc_midnight_is_local_morning",
                   [] { return localDayKey(1711843200); }, "20240331"},
        ReaderCase{"month_key_padded", [] { return localMonthKey(QDate(2024, 3, 1)); }, "202403"},
        ReaderCase{"month_key_short_year", [] { return localMonthKey(QDate(999, 12, 1)); }, "99912"},
        // Day-key seconds: local midnight, out-of-range fields rolled over by hand.
        ReaderCase{"date_key_second", [] { return number(dateKeySecond("20240331")); },
                   number(local(2024, 3, 31))},
        ReaderCase{"date_key_month_13", [] { return number(dateKeySecond("20241301")); },
                   number(local(2025, 1, 1))},
        ReaderCase{"date_key_day_32", [] { return number(dateKeySecond("20240132")); },
                   number(local(2024, 2, 1))},
        ReaderCase{"date_key_day_00", [] { return number(dateKeySecond("20240300")); },
                   number(local(2024, 2, 29))},
        ReaderCase{"date_key_seven_chars", [] { return number(dateKeySecond("2024033")); }, "0"},
        ReaderCase{"date_key_letters", [] { return number(dateKeySecond("2024ab31")); }, "0"},
        // Review days: exact seconds, keyed by the local day of each; over the March change of
        // clocks a start at 23:30 lands past midnight; after the autumn change days 1 and 2 share a
        // key, the later second kept.
        ReaderCase{"review_days_over_dst",
                   [] { return text(createReviewDays(local(2024, 3, 30, 23, 30))); },
                   QStringLiteral(R"({"20240401":%1,"20240402":%2,"20240404":%3,"20240407":%4,)"
                                  R"("20240415":%5,"20240430":%6})")
                       .arg(local(2024, 3, 30, 23, 30) + 86400)
                       .arg(local(2024, 3, 30, 23, 30) + 2 * 86400)
                       .arg(local(2024, 3, 30, 23, 30) + 4 * 86400)
                       .arg(local(2024, 3, 30, 23, 30) + 7 * 86400)
                       .arg(local(2024, 3, 30, 23, 30) + 15 * 86400)
                       .arg(local(2024, 3, 30, 23, 30) + 30 * 86400)},
        ReaderCase{"review_days_autumn_change",
                   [] {
                       QStringList keys;
                       // Summer time still holds at the start. One day later is 27 October 00:30,
                       // but two days later is 23:30 on that same date, since the day has 25
                       // hours. Offsets of 1, 2, 4, 7, 15 and 30 days therefore leave five keys.
                       const Json days = createReviewDays(local(2024, 10, 26, 0, 30));
                       // The keys are taken in the order the object yields them, so the expected
                       // text fixes that order too.
                       for (auto it = days.begin(); it != days.end(); ++it) {
                           keys.append(QString::fromStdString(it.key()));
                       }
                       return keys.join(',');
                   },
                   "20241027,20241029,20241101,20241109,20241124"},
        // Record-time order: readable by time, readable before unreadable, else text order.
        ReaderCase{"compare_by_time",
                   [] { return number(compareReviewRecordTime("2024-03-10 09:00:00", "2024-03-09 23:00:00")); },
                   "1"},
        ReaderCase{"compare_readable_first",
                   [] { return number(compareReviewRecordTime("2024-03-10 09:00:00", "later")); }, "-1"},
        ReaderCase{"compare_unreadable_by_text",
                   [] { return number(compareReviewRecordTime("b", "a")); }, "1"},
        ReaderCase{"compare_equal", [] { return number(compareReviewRecordTime("x", "x")); }, "0"}),
    testing::NameOfCase());

}  // namespace
}  // namespace corvanta
