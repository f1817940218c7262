// The dictation tokenizer on a text and a server segmentation ("text\0word\nword..."): never
// empty, and every token's start inside the text.

#include "fuzz_input.h"
#include "services/dictation/dictation_text_tokenizer.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [first, second] = fuzz::splitInTwo(data, size);
    const QString text = QString::fromUtf8(first);
    const QStringList wordSplit =
        second.isEmpty() ? QStringList() : QString::fromUtf8(second).split(QLatin1Char('\n'));
    const QList<LongSentenceToken> tokens = DictationTextTokenizer::tokenize(text, wordSplit);
    if (tokens.isEmpty()) {
        fuzz::fail("no tokens");
    }
    for (const LongSentenceToken& token : tokens) {
        if (!(token.relativeStart >= 0 && token.relativeStart < 1)) {
            fuzz::fail("a token starts outside the text");
        }
    }
    DictationTextTokenizer::hasLongCjkRun(text);
    DictationTextTokenizer::containsCjkLikeText(text);
    DictationTextTokenizer::containsKoreanText(text);
    return 0;
}
