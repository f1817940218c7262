// A picked section file's bytes through the importer's decoding: plain JSON, the export cipher or
// a practice payload. A file it cannot use is refused with the importer's own error.

#include "fuzz_input.h"
#include "services/backend/backend_api.h"
#include "services/dictation/dictation_section_service.h"

#include "task_outcome.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static DictationSectionDataService service;
    const auto outcome =
        test::awaitOutcome(service.decodeSectionFile(fuzz::inputBytes(data, size)));
    if (outcome.value && outcome.value->wordsData.isEmpty()) {
        fuzz::fail("a section without words was imported");
    }
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const DictationSectionDataException&) {
        }
    }
    return 0;
}
