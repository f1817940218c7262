/*
 * Checks JSON patches in two ways: against exact expected operations, and by applying them to the
 * source and comparing the result with the target. The applier is written out here, so a patch is
 * judged by its effect as well as by its text. Hand-written cases fix operation order and path
 * escaping, and random document pairs look for combinations those cases miss. Other tests cover
 * number comparison, the filter that limits which shards are compared, the asynchronous build and
 * large maps.
 */
#include "models/json_value_utils.h"
#include "services/utils/json_patch_compare.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <random>
#include <stdexcept>

namespace corvanta {
namespace {

// A minimal RFC 6902 applier for add, remove and replace, to check that patches reproduce
// their target.
std::string unescapeToken(const std::string& token) {
    // Decoding takes one pass from left to right, so a decoded character is never read again:
    // "~01" becomes "~1", not "/". A "~" at the very end has nothing after it and is copied as it
    // stands.
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            out += token[i + 1] == '0' ? '~' : '/';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

// Splits on "/" before decoding each token, so an escaped slash stays inside its key: "/a~1b~0c"
// gives the single token "a/b~c".
std::vector<std::string> splitPointer(const std::string& path) {
    std::vector<std::string> tokens;
    std::size_t start = 1;
    // Starting at 1 skips the leading slash. The "<=" keeps a last empty token, so "/" names the
    // member with the empty key, while an empty path gives no tokens.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        tokens.push_back(unescapeToken(path.substr(start, end - start)));
        start = end + 1;
    }
    return tokens;
}

// Applies the operations in order, each to the document the earlier ones left, so list indexes
// refer to the already changed list. The ASSERT macros need a void function and leave just this
// function, so a caller that must stop has to ask HasFatalFailure itself.
void applyPatch(Json& document, const Json& patch) {
    for (const Json& operation : patch) {
        const std::string op = operation.at("op");
        const std::string path = operation.at("path");
        // An empty path means the whole document, as when 5 becomes "5". It is handled first
        // because it yields no tokens, and tokens.back() below needs at least one.
        if (path.empty()) {
            ASSERT_EQ(op, "replace");
            document = operation.at("value");
            continue;
        }
        const std::vector<std::string> tokens = splitPointer(path);
        Json* parent = &document;
        // Walks down to the container that holds the last token. List tokens are parsed as
        // indexes, and at() throws if a step does not exist, so a wrong path cannot create members
        // on the way.
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
            parent =
                parent->is_array() ? &parent->at(std::stoul(tokens[i])) : &parent->at(tokens[i]);
        }
        const std::string& last = tokens.back();
        if (parent->is_array()) {
            const std::size_t index = std::stoul(last);
            if (op == "remove") {
                ASSERT_LT(index, parent->size());
                parent->erase(index);
            } else if (op == "add") {
                // An index equal to the size is allowed and appends, which is how a list grows:
                // adding at /l/1 and then /l/2 turns [1] into [1,2,3].
                ASSERT_LE(index, parent->size());
                parent->insert(parent->begin() + static_cast<std::ptrdiff_t>(index),
                               operation.at("value"));
            } else {
                parent->at(index) = operation.at("value");
            }
        } else {
            if (op == "remove") {
                ASSERT_EQ(parent->erase(last), 1u) << path;
            } else if (op == "add") {
                // Stricter than RFC 6902, which lets an add overwrite an existing member. Here a
                // changed member must arrive as a replace.
                ASSERT_FALSE(parent->contains(last)) << path;
                (*parent)[last] = operation.at("value");
            } else {
                // at() throws for an absent key, so a replace cannot pass for an add.
                parent->at(last) = operation.at("value");
            }
        }
    }
}

// One row of the table: two documents and the patch between them, as JSON text. The name becomes
// part of the test's name, so it must be unique and hold just letters, digits and underscores.
struct PatchCase {
    const char* name;
    const char* source;
    const char* target;
    const char* patch;
};

class JsonPatchCaseTest : public ::testing::TestWithParam<PatchCase> {};

TEST_P(JsonPatchCaseTest, BuildsTheExpectedOperations) {
    // GIVEN two documents
    const PatchCase& c = GetParam();
    const Json source = Json::parse(c.source);
    const Json target = Json::parse(c.target);

    // WHEN the patch is built THEN it holds exactly these operations, keys in op/path/value order
    const Json patch = buildJsonPatch(source, target);
    // Comparing the written text also fixes the order of the operations, which matters for lists.
    EXPECT_EQ(jsonDump(patch), c.patch);

    // AND applied to the source it gives the target's content
    Json applied = source;
    applyPatch(applied, patch);
    // Compares content because some differences are left unpatched on purpose: with key_order_only
    // the result still has x before y, and with integer_equals_real it still holds 1 where the
    // target has 1.0.
    EXPECT_TRUE(jsonContentEqual(applied, target)) << jsonDump(applied);
}

// Lists are compared place by place, so a value inserted at the front of [1,2] shows as two
// replaces and an add. Surplus items are removed from the end, so no removal shifts an index still
// to be used: in shorter_list, [1,2,3,4] becomes [1,9,3,4], then [1,9,3], then [1,9].
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonPatchCaseTest,
    ::testing::Values(
        PatchCase{"equal", R"({"a":[1,{"b":2}]})", R"({"a":[1,{"b":2}]})", "[]"},
        PatchCase{"maps", R"({"a":1,"b":2})", R"({"b":3,"c":4})",
                  R"([{"op":"remove","path":"/a"},{"op":"replace","path":"/b","value":3},)"
                  R"({"op":"add","path":"/c","value":4}])"},
        PatchCase{"shorter_list", R"({"l":[1,2,3,4]})", R"({"l":[1,9]})",
                  R"([{"op":"replace","path":"/l/1","value":9},{"op":"remove","path":"/l/3"},)"
                  R"({"op":"remove","path":"/l/2"}])"},
        PatchCase{"longer_list", R"({"l":[1]})", R"({"l":[1,2,3]})",
                  R"([{"op":"add","path":"/l/1","value":2},{"op":"add","path":"/l/2","value":3}])"},
        PatchCase{"escaped_key", R"({"a/b~c":1})", R"({"a/b~c":2})",
                  R"([{"op":"replace","path":"/a~1b~0c","value":2}])"},
        PatchCase{"list_to_map", R"({"x":[1,2]})", R"({"x":{"k":[3]}})",
                  R"([{"op":"replace","path":"/x","value":{"k":[3]}}])"},
        PatchCase{"number_to_text", "5", R"("5")", R"([{"op":"replace","path":"","value":"5"}])"},
        PatchCase{"null_to_map", R"({"a":null})", R"({"a":{}})",
                  R"([{"op":"replace","path":"/a","value":{}}])"},
        PatchCase{"integer_equals_real", R"({"a":1,"b":[2]})", R"({"a":1.0,"b":[2.0]})", "[]"},
        PatchCase{"unsigned_max_against_minus_one", R"({"n":18446744073709551615})",
                  R"({"n":-1})", R"([{"op":"replace","path":"/n","value":-1}])"},
        PatchCase{"minus_one_against_unsigned_max_in_a_list", R"({"l":[-1]})",
                  R"({"l":[18446744073709551615]})",
                  R"([{"op":"replace","path":"/l/0","value":18446744073709551615}])"},
        PatchCase{"key_order_only", R"({"m":{"x":1,"y":2}})", R"({"m":{"y":2,"x":1}})", "[]"},
        PatchCase{
            "front_insert", R"([1,2])", R"([0,1,2])",
            R"([{"op":"replace","path":"/0","value":0},{"op":"replace","path":"/1","value":1},)"
            R"({"op":"add","path":"/2","value":2}])"}),
    [](const ::testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

TEST(JsonPatchTest, IntegersOfBothKindsCompareByValue) {
    // Parsed non-negative integers are unsigned; values built in code are signed.
    const Json builtFive = std::int64_t{5};
    const Json parsedFive = Json::parse("5");
    ASSERT_TRUE(parsedFive.is_number_unsigned());
    EXPECT_TRUE(jsonPatchValuesEqual(builtFive, parsedFive));
    EXPECT_TRUE(jsonPatchValuesEqual(Json::array({builtFive}), Json::parse("[5]")));

    // Converted to a signed 64-bit integer this value becomes -1, so comparing after such a
    // conversion would call the two equal and lose a change. Both argument orders and nested
    // values are checked.
    const Json unsignedMax = Json::parse("18446744073709551615");
    const Json minusOne = std::int64_t{-1};
    EXPECT_FALSE(jsonPatchValuesEqual(unsignedMax, minusOne));
    EXPECT_FALSE(jsonPatchValuesEqual(minusOne, unsignedMax));
    EXPECT_FALSE(jsonPatchValuesEqual(Json::array({unsignedMax}), Json::array({minusOne})));
    EXPECT_FALSE(jsonContentEqual(Json{{"n", unsignedMax}}, Json{{"n", minusOne}}));
}

TEST(JsonPatchTest, ShardFilterLimitsTheTwoTopLevels) {
    // GIVEN practice data where review data, metadata, a book and deep values changed
    const Json source = Json::parse(R"({
        "timestamp": 1, "review_data": {"n": 1}, "corpus_info": {"a": 1},
        "corpus_data": {"book1": {"w": 1}, "book2": {"w": 1}, "version": 1}
    })");
    // Eight things differ from the source. The filter drops two, review_data and book1, while
    // corpus_info and version are reported without being named.
    const Json target = Json::parse(R"({
        "timestamp": 2, "review_data": {"n": 2}, "corpus_info": {"a": 2},
        "corpus_data": {"book1": {"w": 2}, "book2": {"w": 2}, "book3": {"w": 3}, "version": 2},
        "new_key": true
    })");

    // WHEN only "timestamp" and "book2" are named as changed
    const Json patch = buildJsonPatch(source, target, ShardKeySet{"timestamp", "book2"});

    // THEN unnamed shards present on both sides are skipped; metadata, named shards and new keys
    // are reported
    EXPECT_EQ(jsonDump(patch), R"([{"op":"replace","path":"/timestamp","value":2},)"
                               R"({"op":"replace","path":"/corpus_info/a","value":2},)"
                               R"({"op":"replace","path":"/corpus_data/book2/w","value":2},)"
                               R"({"op":"add","path":"/corpus_data/book3","value":{"w":3}},)"
                               R"({"op":"replace","path":"/corpus_data/version","value":2},)"
                               R"({"op":"add","path":"/new_key","value":true}])");

    // AND without a filter every change is reported
    EXPECT_EQ(buildJsonPatch(source, target).size(), 8u);
}

// "timestamp" sits on the second level here and is entered although the filter does not name it.
// "deep" and "x" lie below the filtered levels, so their names are not held against the filter.
TEST(JsonPatchTest, ShardFilterSkipsNothingBelowTheTwoLevels) {
    // GIVEN a change three levels down whose key is not named
    const Json source = Json::parse(R"({"corpus_data":{"timestamp":{"deep":{"x":1}}}})");
    const Json target = Json::parse(R"({"corpus_data":{"timestamp":{"deep":{"x":2}}}})");

    // WHEN filtered by an unrelated key THEN the deep change still shows
    EXPECT_EQ(jsonDump(buildJsonPatch(source, target, ShardKeySet{"other"})),
              R"([{"op":"replace","path":"/corpus_data/timestamp/deep/x","value":2}])");
}

Json randomValue(std::mt19937& random, int depth) {
    // Below depth 3 just the four scalar kinds remain, which ends the recursion after at most four
    // nested containers. Kinds 4 and 5 both make objects, so these come up twice as often as
    // lists.
    const int kind = static_cast<int>(random() % (depth > 3 ? 4 : 7));
    switch (kind) {
        case 0:
            return static_cast<int>(random() % 4);
        case 1:
            // Gives 0.0, 0.5, 1.0 or 1.5, which overlaps the integers 0 to 3, so pairs such as 1
            // and 1.0 turn up.
            return (random() % 4) / 2.0;
        case 2:
            return std::string(1, static_cast<char>('a' + random() % 3));
        case 3:
            return nullptr;
        case 4:
        case 5: {
            Json object = Json::object();
            const int size = static_cast<int>(random() % 5);
            for (int i = 0; i < size; ++i) {
                // Keys that need escaping. "e~1" is written as "e~01" in a path and comes back
                // right just when decoding takes a single pass. A key drawn twice overwrites its
                // first value, so an object can have fewer than size members.
                static const char* keys[] = {"a", "b/c", "~d", "e~1", "f"};
                object[keys[random() % 5]] = randomValue(random, depth + 1);
            }
            return object;
        }
        default: {
            Json array = Json::array();
            const int size = static_cast<int>(random() % 5);
            for (int i = 0; i < size; ++i) {
                array.push_back(randomValue(random, depth + 1));
            }
            return array;
        }
    }
}

TEST(JsonPatchTest, AnyPatchReproducesItsTarget) {
    // GIVEN many random document pairs with escaped keys, mixed numbers and type changes
    std::mt19937 random(20240607);
    for (int round = 0; round < 2000; ++round) {
        const Json source = randomValue(random, 0);
        const Json target = randomValue(random, 0);

        // WHEN a patch is built and applied to the source
        const Json patch = buildJsonPatch(source, target);
        Json applied = source;
        applyPatch(applied, patch);
        // A failed assertion inside applyPatch does not end this test by itself; this stops it and
        // prints the pair that caused it.
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << jsonDump(source) << " -> " << jsonDump(target);
        }

        // THEN the result has the target's content, and nothing is left to patch
        EXPECT_TRUE(jsonContentEqual(applied, target))
            << jsonDump(source) << " -> " << jsonDump(target);
        // Comparing the patched result with the target again shows that the builder and
        // jsonContentEqual agree on what counts as equal.
        EXPECT_TRUE(buildJsonPatch(applied, target).empty());
    }
}

TEST(JsonPatchTest, AsyncBuildMatchesTheDirectBuild) {
    // GIVEN documents and a shard filter
    const Json source = Json::parse(R"({"review_data":[1],"corpus_data":{"b":1},"timestamp":1})");
    const Json target = Json::parse(R"({"review_data":[2],"corpus_data":{"b":2},"timestamp":2})");

    // WHEN built on the worker THEN the result is the same as built in place
    const auto shared = [](const Json& value) { return std::make_shared<const Json>(value); };
    const Json patch = QCoro::waitFor(
        buildJsonPatchAsync(shared(source), shared(target), std::vector<std::string>{"b"}));
    EXPECT_EQ(jsonDump(patch), jsonDump(buildJsonPatch(source, target, ShardKeySet{"b"})));
    // With "b" named, the timestamp and corpus_data/b are reported and review_data is skipped.
    // Without a filter, all three changes show.
    EXPECT_EQ(patch.size(), 2u);
    EXPECT_EQ(QCoro::waitFor(buildJsonPatchAsync(shared(source), shared(target))).size(), 3u);
}

TEST(JsonPatchTest, LargeMapsAreComparedByKeyNotPosition) {
    // GIVEN a map big enough to be indexed, with one key removed and one added
    Json source = Json::object();
    for (int i = 0; i < 200; ++i) {
        source["k" + std::to_string(i)] = i;
    }
    // Erasing k7 moves k8 to k199 one place forward, and k999 goes to the end, so both maps hold
    // 200 keys. Equal sizes hide the edits, and a comparison by place would report nearly every
    // later key.
    Json target = source;
    target.erase("k7");
    target["k999"] = 1;
    target["k150"] = -1;

    // WHEN compared THEN exactly the three changes show
    EXPECT_EQ(jsonDump(buildJsonPatch(source, target)),
              R"([{"op":"remove","path":"/k7"},{"op":"replace","path":"/k150","value":-1},)"
              R"({"op":"add","path":"/k999","value":1}])");
}

}  // namespace
}  // namespace corvanta
