// A picked chapter or section file's text through the import's decoding and classification; the
// first byte picks the kind expected. A file it cannot use is refused with the service's own
// error (or a record reader's), and an accepted one gives chapters.

#include "fuzz_input.h"
#include "services/backend/backend_api.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"

#include "task_outcome.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzz::ensureApplication();
    static BackendApi api;
    const PersonalVocabularyJsonType expected = (data[0] & 1) != 0
                                                    ? PersonalVocabularyJsonType::section
                                                    : PersonalVocabularyJsonType::chapter;
    const auto outcome = test::awaitOutcome(
        decodePersonalChapterContent(api, fuzz::inputText(data + 1, size - 1), expected));
    if (outcome.value && outcome.value->empty()) {
        fuzz::fail("a file without chapters was accepted");
    }
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const AppException&) {
        }
    }
    return 0;
}
