// The one JSON reader against the library's own parser: the same value (key order and repeated
// keys included) or both discarded, except that text nested past the depth limit is always
// refused. "-0" reads as an unsigned zero, so values are compared by their written text.

#include "fuzz_input.h"
#include "services/utils/json_parse.h"

#include <string_view>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json ours = jsonParse(text);
    if (jsonNestingExceeds(text)) {
        if (!ours.is_discarded()) {
            fuzz::fail("jsonParse read text nested past the depth limit");
        }
        return 0;
    }
    const Json library = Json::parse(text, nullptr, false);
    if (ours.is_discarded() != library.is_discarded()) {
        fuzz::fail(ours.is_discarded() ? "jsonParse refused what the library reads"
                                       : "jsonParse read what the library refuses");
    }
    if (!ours.is_discarded() && jsonDump(ours) != jsonDump(library)) {
        fuzz::fail("jsonParse read another value than the library");
    }
    return 0;
}
