#pragma once

#include "services/utils/json.h"

#include <memory>
#include <utility>

namespace corvanta {

// A JSON value that several holders share and that never changes under any of them: `edit`
// copies it first unless this holder made it and is its only one. The practice data is held
// this way, since copying a heavy learner's data costs more than parsing it.
class SharedJson {
public:
    SharedJson() : m_value(emptyObject()) {}
    SharedJson(Json value) { adopt(std::make_shared<Json>(std::move(value))); }
    // Nothing held reads as an empty object.
    explicit SharedJson(std::shared_ptr<const Json> value)
        : m_value(value ? std::move(value) : emptyObject()) {}

    const Json& operator*() const { return *m_value; }
    const Json* operator->() const { return m_value.get(); }
    operator const Json&() const { return *m_value; }
    const std::shared_ptr<const Json>& shared() const { return m_value; }
    // Gives the value up: this holder reads as an empty object after.
    std::shared_ptr<const Json> take() {
        m_own = nullptr;
        return std::exchange(m_value, emptyObject());
    }

    // Whether a holder made the value (so that it is no const object and may be taken apart
    // once nothing else holds it).
    bool madeByAHolder() const { return m_own != nullptr && m_own == m_value.get(); }

    Json& edit() {
        if (!m_own || m_value.use_count() != 1) {
            adopt(std::make_shared<Json>(*m_value));
        }
        return *m_own;
    }

private:
    static const std::shared_ptr<const Json>& emptyObject() {
        static const std::shared_ptr<const Json> empty = std::make_shared<const Json>(Json::object());
        return empty;
    }

    void adopt(std::shared_ptr<Json> value) {
        m_own = value.get();
        m_value = std::move(value);
    }

    std::shared_ptr<const Json> m_value;
    // The value when this holder made it, so that changing it in place is allowed.
    Json* m_own = nullptr;
};

}  // namespace corvanta
