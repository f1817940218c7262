// The stored dictation request: read strictly, and a request that was read writes back to one
// that reads the same.

#include "fuzz_input.h"
#include "router/dictation_route_request.h"
#include "services/utils/json_parse.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json value = jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value.is_discarded()) {
        return 0;
    }
    const std::optional<DictationRouteRequest> request = DictationRouteRequest::fromJson(value);
    if (request) {
        const std::optional<DictationRouteRequest> again =
            DictationRouteRequest::fromJson(request->toJson());
        if (!again || !(*again == *request)) {
            fuzz::fail("a written request does not read back the same");
        }
        qHash(*request);
    }
    return 0;
}
