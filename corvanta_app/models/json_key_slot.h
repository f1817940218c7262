#pragma once

#include "models/json_value_utils.h"
#include "services/utils/json.h"

#include <cstddef>
#include <string_view>

namespace corvanta {

// One key read from many maps of one shape (the words of a section, the answers of a word): it
// is tried first where the previous map held it, since an ordered map is searched key by key.
// A map's keys are unique, so the value found is jsonValueAt's.
class JsonKeySlot {
public:
    explicit constexpr JsonKeySlot(std::string_view key) : m_key(key) {}

    // The value under the key, or jsonNull() when the map lacks it or is no map.
    const Json& in(const Json& map) {
        if (!map.is_object()) {
            return jsonNull();
        }
        const Json::object_t& object = map.get_ref<const Json::object_t&>();
        const auto members = object.begin();
        if (m_slot < object.size() && members[m_slot].first == m_key) {
            return members[m_slot].second;
        }
        for (std::size_t i = 0; i < object.size(); ++i) {
            if (members[i].first == m_key) {
                m_slot = i;
                return members[i].second;
            }
        }
        return jsonNull();
    }

private:
    std::string_view m_key;
    std::size_t m_slot = 0;
};

}  // namespace corvanta
