#include "services/utils/json_object_room.h"

#include "services/utils/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvanta {
namespace {

// A value is moved, not copied, when the storage it points at is still the same.
std::vector<const void*> storageOf(const Json& object) {
    std::vector<const void*> places;
    for (const auto& [key, value] : object.items()) {
        if (value.is_object()) {
            places.push_back(&value.get_ref<const Json::object_t&>());
        } else if (value.is_array()) {
            places.push_back(&value.get_ref<const Json::array_t&>());
        } else if (value.is_string()) {
            places.push_back(&value.get_ref<const std::string&>());
        }
    }
    return places;
}

Json givenBooks() {
    return Json::parse(R"({"b":{"w":[1,2,3]},"a":[{"x":1}],"t":"1700000000","n":2.0,"z":null})");
}

TEST(JsonObjectRoomTest, ReserveMovesTheValuesSoThatAddedKeysMoveNothing) {
    // GIVEN an object without spare room
    Json books = givenBooks();
    auto& object = books.get_ref<Json::object_t&>();
    shrinkJsonObject(object);
    const Json expected = books;
    const std::vector<const void*> before = storageOf(books);

    // WHEN room for two more keys is reserved
    reserveJsonObject(object, object.size() + 2);

    // THEN the keys, their order and values are kept, moved rather than copied
    EXPECT_GE(object.capacity(), expected.size() + 2);
    EXPECT_EQ(jsonDump(books), jsonDump(expected));
    EXPECT_EQ(storageOf(books), before);

    // AND adding the two keys moves none of the pairs
    const void* pairs = object.data();
    books["c"] = Json::array({4});
    books["d"] = "new";
    EXPECT_EQ(object.data(), pairs);
    EXPECT_EQ(
        jsonDump(books),
        R"({"b":{"w":[1,2,3]},"a":[{"x":1}],"t":"1700000000","n":2.0,"z":null,"c":[4],"d":"new"})");
}

TEST(JsonObjectRoomTest, ReserveWithinTheRoomAlreadyThereKeepsThePairsInPlace) {
    Json books = givenBooks();
    auto& object = books.get_ref<Json::object_t&>();
    reserveJsonObject(object, 16);
    const void* pairs = object.data();

    for (const std::size_t capacity : {std::size_t{0}, object.size(), std::size_t{16}}) {
        reserveJsonObject(object, capacity);
        EXPECT_EQ(object.data(), pairs) << capacity;
    }
}

TEST(JsonObjectRoomTest, ShrinkLeavesNoRoomAndKeepsEverything) {
    // GIVEN objects with spare room, one of them empty
    Json books = givenBooks();
    books.get_ref<Json::object_t&>().reserve(64);
    Json empty = Json::object();
    empty.get_ref<Json::object_t&>().reserve(8);
    const Json expected = books;
    const std::vector<const void*> before = storageOf(books);

    // WHEN they are shrunk
    shrinkJsonObject(books.get_ref<Json::object_t&>());
    shrinkJsonObject(empty.get_ref<Json::object_t&>());

    // THEN each holds exactly its keys, in order, with its values moved
    EXPECT_EQ(books.get_ref<Json::object_t&>().capacity(), expected.size());
    EXPECT_EQ(jsonDump(books), jsonDump(expected));
    EXPECT_EQ(storageOf(books), before);
    EXPECT_EQ(empty.get_ref<Json::object_t&>().capacity(), 0u);
    EXPECT_EQ(jsonDump(empty), "{}");
}

}  // namespace
}  // namespace corvanta
