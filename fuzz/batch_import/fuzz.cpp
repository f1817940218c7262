// Pasted batch-import text through the parser; the first byte picks word or sentence mode. It
// never fails on a chapter name given, and every word it counts sits in exactly one section.

#include "fuzz_input.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"
#include "services/utils/text_semantics.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool sentenceMode = (data[0] & 1) != 0;
    const QString text = fuzz::inputText(data + 1, size - 1);
    static const VocabularyLanguage language = *vocabularyLanguageForIdentifier("english");
    const BatchVocabularyImportResult result =
        BatchVocabularyImportParser([] {
            return qint64(0);
        }).parse(QStringLiteral("Fuzz"), text, language, sentenceMode);
    size_t inSections = 0;
    for (const BatchVocabularyImportSection& section : result.sections) {
        if (section.words.empty()) {
            fuzz::fail("an empty section was made");
        }
        inSections += section.words.size();
    }
    size_t inChapters = 0;
    for (const PersonalChapter& chapter : result.chapters) {
        if (chapter.chapterData.empty() || jsIsBlank(chapter.chapterName)) {
            fuzz::fail("a chapter without sections or name was kept");
        }
        for (const PersonalTest& test : chapter.chapterData) {
            inChapters += test.wordsData.size();
        }
    }
    if (inSections != size_t(result.wordCount) || inChapters != size_t(result.wordCount)) {
        fuzz::fail("the word count differs from the words made");
    }
    return 0;
}
