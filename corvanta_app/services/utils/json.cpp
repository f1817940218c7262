#include "services/utils/json.h"

namespace corvanta {

std::string jsonDump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace corvanta
