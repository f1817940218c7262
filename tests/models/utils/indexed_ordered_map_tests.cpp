#include "services/utils/json.h"
#include "services/utils/json_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace corvanta {
namespace {

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs pairsOf(const Json& object) {
    Pairs out;
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        out.emplace_back(key, value.get<int>());
    }
    return out;
}

// Every key of the model is found at its place, and keys it lacks are not found.
void expectSame(const Json& object, const Pairs& model, const std::string& step) {
    ASSERT_EQ(pairsOf(object), model) << step;
    const auto& map = object.get_ref<const Json::object_t&>();
    for (std::size_t i = 0; i < model.size(); ++i) {
        const auto found = map.find(model[i].first);
        ASSERT_NE(found, map.end()) << step << ": " << model[i].first;
        ASSERT_EQ(found - map.begin(), static_cast<std::ptrdiff_t>(i)) << step;
    }
    for (const char* absent : {"absent", "k-1", ""}) {
        ASSERT_EQ(object.count(absent), 0u) << step << ": " << absent;
    }
}

// The same random edits on the map and on a plain list of pairs, across the size where the
// index is built and dropped: inserts, look-ups, erases at the front, middle and end, ranges,
// pops, copies and moves.
TEST(IndexedOrderedMapTest, EditsKeepOrderAndEveryKeyFindable) {
    std::mt19937 random(11);
    Json object = Json::object();
    Pairs model;
    auto pick = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    for (int step = 0; step < 6000; ++step) {
        const std::string key = "k" + std::to_string(pick(90));
        const auto at = std::find_if(model.begin(), model.end(),
                                     [&](const auto& pair) { return pair.first == key; });
        auto& map = object.get_ref<Json::object_t&>();
        switch (pick(8)) {
            case 0:
            case 1:
            case 2:
                object[key] = step;
                if (at == model.end()) {
                    model.emplace_back(key, step);
                } else {
                    at->second = step;
                }
                break;
            case 3:
                EXPECT_EQ(object.erase(key), at == model.end() ? 0u : 1u);
                if (at != model.end()) {
                    model.erase(at);
                }
                break;
            case 4:
                if (!model.empty()) {
                    const std::size_t first = pick(model.size());
                    const std::size_t last = first + pick(std::min<std::size_t>(
                                                         5, model.size() - first + 1));
                    map.erase(map.begin() + static_cast<std::ptrdiff_t>(first),
                              map.begin() + static_cast<std::ptrdiff_t>(last));
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                                model.begin() + static_cast<std::ptrdiff_t>(last));
                }
                break;
            case 5:
                if (!model.empty()) {
                    map.pop_back();
                    model.pop_back();
                }
                break;
            case 6: {
                Json copy = object;
                object = std::move(copy);
                break;
            }
            default:
                if (at == model.end()) {
                    map.emplace_back(key, step);
                    model.emplace_back(key, step);
                }
                break;
        }
        expectSame(object, model, "step " + std::to_string(step));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(IndexedOrderedMapTest, ManyKeysReadWithRepeatsAtTheFirstPlace) {
    // GIVEN an object of 200 000 keys whose first key comes again at the end
    std::string text = "{";
    for (int i = 0; i < 200000; ++i) {
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    text += "\"key0\":-1}";

    // WHEN the reader and the library's parser read it
    const Json ours = jsonParse(text);
    const Json library = Json::parse(text);

    // THEN both keep 200 000 keys in order, the repeat's value at the first key's place
    ASSERT_EQ(ours.size(), 200000u);
    EXPECT_EQ(ours.begin().key(), "key0");
    EXPECT_EQ(ours["key0"], -1);
    EXPECT_EQ(ours.at("key199999"), 199999);
    EXPECT_EQ(ours, library);
    EXPECT_EQ(jsonDump(ours), jsonDump(library));
}

}  // namespace
}  // namespace corvanta
