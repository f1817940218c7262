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

std::string nestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Objects and arrays in turn, depth levels in all.
std::string nestedMixed(int depth) {
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        open += level % 2 == 0 ? "{\"k\":" : "[";
        close.insert(0, level % 2 == 0 ? "}" : "]");
    }
    return open + "1" + close;
}

TEST(JsonParseTest, NestingPastTheLimitIsRefusedLikeMalformedText) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    const Case cases[] = {
        {"arrays at the limit", nestedArrays(kJsonMaxDepth), true},
        {"mixed at the limit", nestedMixed(kJsonMaxDepth), true},
        {"arrays one past", nestedArrays(kJsonMaxDepth + 1), false},
        {"mixed one past", nestedMixed(kJsonMaxDepth + 1), false},
        {"past simdjson's own limit", nestedArrays(1100), false},
        {"two hundred thousand deep", nestedArrays(200000), false},
        {"left open far past", std::string(200000, '['), false},
        {"in a catalogue reply", "{\"code\":200,\"data\":" + nestedArrays(200000) + "}", false},
        // brackets inside strings, escaped quotes included, are text
        {"brackets in strings", "[\"" + std::string(2000, '[') + "\\\"{{\"]", true},
        {"siblings never add up",
         "[" +
             [] {
                 std::string many;
                 for (int i = 0; i < 1000; ++i) {
                     many += (i ? "," : "") + nestedArrays(10);
                 }
                 return many;
             }() +
             "]",
         true},
    };
    for (const Case& c : cases) {
        // WHEN read THEN text within the limit reads as the library reads it; past it, nothing
        EXPECT_EQ(jsonNestingExceeds(c.text), !c.reads) << c.name;
        const Json parsed = jsonParse(c.text);
        EXPECT_EQ(parsed.is_discarded(), !c.reads) << c.name;
        if (c.reads) {
            EXPECT_EQ(jsonDump(parsed), jsonDump(Json::parse(c.text))) << c.name;
        }
    }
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
