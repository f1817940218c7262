// A picked section file's bytes through the importer's decoding: plain JSON, the export cipher or
// a practice payload. A file it cannot use is refused with the importer's own error.

#include "fuzz_input.h"
#include "services/dictation/dictation_section_service.h"

#include <qcoro/qcorotask.h>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static DictationSectionDataService service;
    try {
        const TestData section = QCoro::waitFor(service.decodeSectionFile(fuzz::inputBytes(data, size)));
        if (section.wordsData.isEmpty()) {
            fuzz::fail("a section without words was imported");
        }
    } catch (const DictationSectionDataException&) {
    }
    return 0;
}
