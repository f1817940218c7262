#pragma once

#include "services/utils/json.h"

#include <cstddef>
#include <utility>

namespace corvanta {

namespace json_object_room_detail {

// A new vector of the given room with the values moved across: only the keys are copied.
inline void relocate(Json::object_t& object, std::size_t capacity) {
    Json::object_t moved;
    moved.reserve(capacity);
    for (auto& [key, child] : object) {
        moved.emplace_back(key, std::move(child));
    }
    object = std::move(moved);
}

}  // namespace json_object_room_detail

// nlohmann's objects are vectors of pairs with const keys. A pair with a const key cannot be
// moved without a throwing copy of the key, so the vector's own growth (and `reserve`,
// `shrink_to_fit`) copies every value below it, level after level. A map of books grown by
// one key on the UI thread would copy all the books.

// Room for at least `capacity` keys, so that adding up to that many moves nothing.
inline void reserveJsonObject(Json::object_t& object, std::size_t capacity) {
    if (object.capacity() < capacity) {
        json_object_room_detail::relocate(object, capacity);
    }
}

// No room beyond the keys it holds.
inline void shrinkJsonObject(Json::object_t& object) {
    if (object.capacity() > object.size()) {
        json_object_room_detail::relocate(object, object.size());
    }
}

}  // namespace corvanta
