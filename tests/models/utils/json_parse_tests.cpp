#include "services/utils/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanta {
namespace {

// Json's == takes 1u and 1 for equal; the kinds must match too.
::testing::AssertionResult sameTree(const Json& actual, const Json& expected) {
    if (actual.type() != expected.type()) {
        return ::testing::AssertionFailure()
               << actual.dump() << " is a " << actual.type_name() << ", expected "
               << expected.dump() << " as a " << expected.type_name();
    }
    if (actual.is_object()) {
        if (actual.size() != expected.size()) {
            return ::testing::AssertionFailure() << actual.dump() << " vs " << expected.dump();
        }
        auto a = actual.items().begin();
        for (const auto& [key, child] : expected.items()) {
            if (a.key() != key) {
                return ::testing::AssertionFailure() << "key " << a.key() << " where " << key;
            }
            if (auto same = sameTree(a.value(), child); !same) {
                return same;
            }
            ++a;
        }
        return ::testing::AssertionSuccess();
    }
    if (actual.is_array()) {
        if (actual.size() != expected.size()) {
            return ::testing::AssertionFailure() << actual.dump() << " vs " << expected.dump();
        }
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (auto same = sameTree(actual[i], expected[i]); !same) {
                return same;
            }
        }
        return ::testing::AssertionSuccess();
    }
    if (actual.is_discarded() || actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.dump() << " vs " << expected.dump();
}

TEST(JsonParseTest, ReadsEveryTextAsTheLibraryDoes) {
    // GIVEN texts at the edges of numbers, strings, structure and encoding, valid and not
    const std::string cases[] = {
        "0", "-1", "1.0", "-0.0", "1E2", "0.1e1", "1e-400", "4.9e-324", "2.2250738585072011e-308",
        "100000000000000000000000.0", "9223372036854775807", "9223372036854775808",
        "18446744073709551615", "-9223372036854775808",
        // past 64 bits: the library keeps them as reals
        "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890",
        R"("a\u0000b")", R"("\ud800\udc00")", "\"苹果 é\"", R"("tab\t\"q\"\\")",
        R"({"z":1,"a":{"m":[true,false,null]},"中":"文"})",
        // a repeated key keeps its first place and its last value
        R"({"a":1,"b":2,"a":3})", "\xEF\xBB\xBF{\"bom\":1}", " \t\r\n [ ] ",
        // refused by both
        "", "nul", "[1,]", "3 4", "01", "1.", ".5", "-", "1e400", R"("\ud800")", R"("\udc00")",
        "\"\xFF\"", "\"a\nb\"", "{\"a\" 1}", "\x0C[]", "[1]x"};
    for (const std::string& text : cases) {
        // WHEN read THEN the tree, its kinds and key order, and its written text match the
        // library's
        const Json expected = Json::parse(text, nullptr, false);
        const Json actual = jsonParse(text);
        EXPECT_EQ(actual.is_discarded(), expected.is_discarded()) << text;
        EXPECT_TRUE(sameTree(actual, expected)) << text;
        if (!expected.is_discarded()) {
            EXPECT_EQ(jsonDump(actual), jsonDump(expected)) << text;
        }
    }
}

TEST(JsonParseTest, NestingPastTheFastPathsLimitStillReads) {
    // GIVEN arrays nested deeper than simdjson goes, and the same left open
    constexpr int kDepth = 1100;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    const std::string open = std::string(kDepth, '[') + std::string(kDepth - 1, ']');

    // WHEN read THEN the library's answer comes back for both (walked without recursion)
    const Json parsed = jsonParse(deep);
    int depth = 0;
    for (const Json* level = &parsed; level->is_array(); ++depth) {
        if (level->empty()) {
            ++depth;
            break;
        }
        level = &level->front();
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_TRUE(jsonParse(open).is_discarded());
}

TEST(JsonParseTest, PracticeShapedDocumentReadsBackToTheSameText) {
    // GIVEN a document shaped like stored practice data, with many objects and arrays
    Json words = Json::array();
    for (int i = 0; i < 300; ++i) {
        words.push_back(Json{{"word", "w" + std::to_string(i)},
                             {"translation", "词"},
                             {"r", i % 2 == 0},
                             {"correct_rate", i / 7.0},
                             {"wrong_times", i % 5},
                             {"input_history", Json::array({Json{{"t", 1717000000 + i}}})}});
    }
    const Json document = {{"version", 3},
                           {"corpus_data", {{"book_b", {{"words", words}}}, {"book_a", {}}}}};
    const std::string text = jsonDump(document);

    // WHEN read THEN writing it again gives every byte back, and the tree is the library's
    const Json parsed = jsonParse(text);
    EXPECT_EQ(jsonDump(parsed), text);
    EXPECT_TRUE(sameTree(parsed, Json::parse(text)));
}

}  // namespace
}  // namespace corvanta
