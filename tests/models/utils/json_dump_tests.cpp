#include "services/utils/json.h"
#include "services/utils/json_dump_changed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvanta {
namespace {

TEST(JsonDumpTest, NumbersPrintAsTheOtherClientsPrintThem) {
    // GIVEN reals across the fixed and exponent ranges, and integers
    struct Case {
        Json value;
        const char* text;
    };
    const Case cases[] = {
        {3.0, "3.0"},
        {-2.0, "-2.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {66.67, "66.67"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {123456789012345680000.0, "123456789012345680000.0"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {42, "42"},
        {-42, "-42"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
    };
    for (const Case& c : cases) {
        // WHEN written THEN the text matches, and a real reads back as the same real
        EXPECT_EQ(jsonDump(c.value), c.text);
        if (c.value.is_number_float() && std::isfinite(c.value.get<double>())) {
            const Json back = Json::parse(jsonDump(c.value));
            EXPECT_TRUE(back.is_number_float()) << c.text;
            EXPECT_EQ(back.get<double>(), c.value.get<double>()) << c.text;
        }
    }
}

TEST(JsonDumpTest, DocumentIsCompactOrderedAndKeepsUnicodeRaw) {
    // GIVEN a document with keys out of alphabetical order, escapes and Chinese text
    const Json document = Json::parse(
        R"({"zeta":1,"alpha":[true,false,null,{"b":"a\"b\\c\n\t\u0001"}],"中文":"苹果 é","r":2.0})");

    // WHEN written THEN it is compact, in insertion order, with non-ASCII left raw
    EXPECT_EQ(jsonDump(document),
              "{\"zeta\":1,\"alpha\":[true,false,null,{\"b\":\"a\\\"b\\\\c\\n\\t\\u0001\"}],"
              "\"中文\":\"苹果 é\",\"r\":2.0}");
    EXPECT_EQ(jsonDump(Json::object()), "{}");
    EXPECT_EQ(jsonDump(Json::array()), "[]");
}

TEST(JsonDumpTest, InvalidUtf8IsReplacedNotThrown) {
    // GIVEN texts holding a stray continuation byte, a truncated sequence and an encoded surrogate
    const std::string broken[] = {"a\x80z", "ab\xE4\xB8", "\xED\xA0\x80"};
    for (const std::string& text : broken) {
        // WHEN written THEN the library's replacement text comes out instead of an exception
        const Json value = {{"k", text}};
        std::string written;
        ASSERT_NO_THROW(written = jsonDump(value));
        EXPECT_EQ(written, value.dump(-1, ' ', false, Json::error_handler_t::replace));
        EXPECT_NE(written.find("\xEF\xBF\xBD"), std::string::npos);
    }
}

TEST(JsonDumpTest, ChangedMembersDumpAsTheChangedCopyWould) {
    // GIVEN objects and member changes: replaced in place, added, erased, absent and erased
    const Json stamp = "200";
    const Json list = Json::array({1, 2});
    struct Case {
        const char* object;
        std::vector<JsonMemberChange> changes;
    };
    const Case cases[] = {
        {R"({"a":1,"timestamp":"100","b":[2],"cloud_file_name":"x.json"})",
         {{"timestamp", &stamp}, {"cloud_file_name", nullptr}}},
        {R"({"a":1,"b":{"c":null}})", {{"timestamp", &stamp}, {"cloud_file_name", nullptr}}},
        {R"({"cloud_file_name":"x"})", {{"cloud_file_name", nullptr}}},
        {R"({})", {{"k", &list}, {"gone", nullptr}}},
        {R"({"k":"\u4e2d\n"})", {{"k\"", &list}}},
    };
    for (const Case& c : cases) {
        const Json object = Json::parse(c.object);
        Json changed = object;
        for (const JsonMemberChange& change : c.changes) {
            if (change.value) {
                changed[change.key] = *change.value;
            } else {
                changed.erase(change.key);
            }
        }
        // WHEN dumped with the changes THEN the text is the changed copy's, key order included
        EXPECT_EQ(jsonDumpChanged(object, c.changes), jsonDump(changed)) << c.object;
    }
}

}  // namespace
}  // namespace corvanta
