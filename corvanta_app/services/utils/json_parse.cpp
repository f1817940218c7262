#include "services/utils/json_parse.h"

#include <simdjson.h>

#include <cstdint>
#include <string>

namespace corvanta {

namespace {

// simdjson's tree is validated and sized already, so the copy reserves each container once
// rather than growing it value by value as the library's own parser does. Recursion is bounded
// by the depth the parser is allocated with.
Json fromElement(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::OBJECT: {
            const simdjson::dom::object object = element.get_object().value_unsafe();
            Json out = Json::object();
            auto& map = out.get_ref<Json::object_t&>();
            map.reserve(object.size());
            for (const simdjson::dom::key_value_pair field : object) {
                auto [place, inserted] =
                    map.emplace(std::string(field.key), fromElement(field.value));
                if (!inserted) {
                    place->second = fromElement(field.value);
                }
            }
            return out;
        }
        case Type::ARRAY: {
            const simdjson::dom::array array = element.get_array().value_unsafe();
            Json out = Json::array();
            auto& items = out.get_ref<Json::array_t&>();
            items.reserve(array.size());
            for (const simdjson::dom::element child : array) {
                items.push_back(fromElement(child));
            }
            return out;
        }
        case Type::STRING:
            return Json(element.get_string().value_unsafe());
        case Type::INT64: {
            // The library keeps every integer written without a sign as unsigned.
            const std::int64_t value = element.get_int64().value_unsafe();
            return value >= 0 ? Json(static_cast<std::uint64_t>(value)) : Json(value);
        }
        case Type::UINT64:
            return Json(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return Json(element.get_double().value_unsafe());
        case Type::BOOL:
            return Json(element.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
    }
    return Json(nullptr);
}

}  // namespace

bool jsonNestingExceeds(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    return true;
                }
                break;
            case ']':
            case '}':
                depth = depth > 0 ? depth - 1 : 0;
                break;
            default:
                break;
        }
    }
    return false;
}

Json jsonParse(std::string_view text) {
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) {
        body.remove_prefix(3);
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(body.size(), kJsonMaxDepth) == simdjson::SUCCESS &&
        parser.parse(body.data(), body.size()).get(root) == simdjson::SUCCESS) {
        return fromElement(root);
    }
    // simdjson refuses a little that the library reads: integers past 64 bits (reals there) and
    // nesting at its depth limit. The library has the last word on every other refusal.
    if (jsonNestingExceeds(body)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text, nullptr, false);
}

}  // namespace corvanta
