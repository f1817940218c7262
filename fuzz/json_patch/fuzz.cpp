// The patch builder on two documents ("source\0target"): the patch applied to the source must give
// the target. Key order is not compared (an added key lands last).

#include "fuzz_input.h"
#include "services/utils/json_parse.h"
#include "services/utils/json_patch_compare.h"

#include <nlohmann/json.hpp>

using namespace corvanta;

namespace {

Json parsed(const QByteArray& bytes) {
    return jsonParse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [first, second] = fuzz::splitInTwo(data, size);
    const Json source = parsed(first);
    const Json target = parsed(second);
    if (source.is_discarded() || target.is_discarded()) {
        return 0;
    }
    const Json patch = buildJsonPatch(source, target);
    if (!patch.is_array()) {
        fuzz::fail("the patch is not a list");
    }
    Json patched;
    try {
        patched = source.patch(patch);
    } catch (const nlohmann::json::exception& error) {
        fuzz::fail(error.what());
    }
    const nlohmann::json want = nlohmann::json::parse(jsonDump(target));
    const nlohmann::json got = nlohmann::json::parse(jsonDump(patched));
    if (want != got) {
        fuzz::fail("the patched source is not the target");
    }
    return 0;
}
