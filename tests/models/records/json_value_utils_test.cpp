#include <gtest/gtest.h>

#include <limits>

#include "models/json_value_utils.h"
#include "records_test_support.h"

namespace corvanta {
namespace {

using test::parse;

struct ReaderCase {
    const char* json;  // the value, as JSON text
    const char* text;
    qint64 integer;
    bool boolean;
    qint64 timestamp;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.json;
}

class LenientReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LenientReaderTest, ReadsValueAsTextIntegerBooleanAndTimestamp) {
    // GIVEN a stored value of any type
    const ReaderCase& c = GetParam();
    const Json value = parse(c.json);
    // WHEN each lenient reader reads it
    // THEN it falls back instead of failing
    EXPECT_EQ(jsonString(value), QString::fromUtf8(c.text));
    EXPECT_EQ(jsonInt(value), c.integer);
    EXPECT_EQ(jsonBool(value), c.boolean);
    EXPECT_EQ(jsonTimestamp(value), c.timestamp);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LenientReaderTest,
    ::testing::Values(
        ReaderCase{"null", "", 0, false, 0}, ReaderCase{"3", "3", 3, true, 3},
        ReaderCase{"0", "0", 0, false, 0}, ReaderCase{"3.0", "3.0", 3, true, 3},
        ReaderCase{"2.5", "2.5", 3, true, 3}, ReaderCase{"-2.5", "-2.5", -3, true, -3},
        ReaderCase{"0.0", "0.0", 0, false, 0}, ReaderCase{"true", "true", 0, true, 0},
        ReaderCase{"false", "false", 0, false, 0}, ReaderCase{R"(" 42 ")", " 42 ", 42, false, 42},
        ReaderCase{R"("-7")", "-7", -7, false, -7}, ReaderCase{R"("1")", "1", 1, true, 1},
        ReaderCase{R"("  YeS ")", "  YeS ", 0, true, 0},
        ReaderCase{R"("TRUE")", "TRUE", 0, true, 0}, ReaderCase{R"("on")", "on", 0, false, 0},
        ReaderCase{R"("y")", "y", 0, false, 0}, ReaderCase{R"("1.5")", "1.5", 0, false, 0},
        ReaderCase{R"("\u3000yes\u00a0")", "\u3000yes\u00a0", 0, true, 0},
        ReaderCase{"1700000000000", "1700000000000", 1700000000000, true, 1700000000000},
        ReaderCase{"[1]", "[1]", 0, false, 0}));

TEST(JsonIntOrNullTest, GivesNullWhereNothingParses) {
    // GIVEN values of every kind WHEN read as an optional integer THEN only numbers and
    // integer texts give a value
    EXPECT_EQ(jsonIntOrNull(parse("null")), std::nullopt);
    EXPECT_EQ(jsonIntOrNull(parse(R"("abc")")), std::nullopt);
    EXPECT_EQ(jsonIntOrNull(parse("true")), std::nullopt);
    EXPECT_EQ(jsonIntOrNull(parse("{}")), std::nullopt);
    EXPECT_EQ(jsonIntOrNull(parse("4.5")), 5);
    EXPECT_EQ(jsonIntOrNull(parse(R"(" 12 ")")), 12);
}

TEST(JsonRoundedIntOrNullTest, NumbersPastTheSignedRangeStayPositive) {
    // An unsigned number beyond the signed maximum must not wrap to a negative value.
    EXPECT_EQ(jsonRoundedIntOrNull(Json(std::numeric_limits<std::uint64_t>::max())),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(jsonRoundedIntOrNull(Json(std::uint64_t{42})), 42);
    EXPECT_EQ(jsonRoundedIntOrNull(Json(2.5)), 3);
    EXPECT_EQ(jsonRoundedIntOrNull(Json(-2.5)), -3);
    EXPECT_EQ(jsonRoundedIntOrNull(Json(nullptr)), std::nullopt);
}

TEST(CloneJsonTest, MapOfNonObjectIsEmptyAndCopiesAreIndependent) {
    // GIVEN a nested object
    Json original = parse(R"({"b":{"x":[1,2]},"a":1})");
    // WHEN it is cloned and the original changed afterwards
    const Json copy = cloneJsonMap(original);
    original["b"]["x"].push_back(3);
    // THEN the copy keeps its content and key order, and non-objects give an empty object
    EXPECT_EQ(jsonDump(copy), R"({"b":{"x":[1,2]},"a":1})");
    EXPECT_EQ(jsonDump(cloneJsonMap(parse("[1]"))), "{}");
    EXPECT_EQ(jsonDump(cloneJsonMap(Json())), "{}");
    EXPECT_EQ(jsonDump(cloneJsonValue(parse("[1,{\"a\":2}]"))), R"([1,{"a":2}])");
}

TEST(JsonListTest, AcceptsListsAndListTexts) {
    EXPECT_EQ(jsonDump(jsonList(parse("[1,2]"))), "[1,2]");
    EXPECT_EQ(jsonDump(jsonList(parse(R"(" [1] ")"))), "[1]");
    EXPECT_EQ(jsonDump(jsonList(parse(R"("{\"a\":1}")"))), "[]");
    EXPECT_EQ(jsonDump(jsonList(parse(R"("[broken")"))), "[]");
    EXPECT_EQ(jsonDump(jsonList(parse("7"))), "[]");
}

}  // namespace
}  // namespace corvanta
