// The article answer aligned to its sentence ("sentence\0answer"): every answer word comes out
// once, in order.

#include "fuzz_input.h"
#include "pages/dictation/article_input/article_answer_alignment.h"

using namespace corvanta;

// Input without a NUL byte leaves the second half empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [first, second] = fuzz::splitInTwo(data, size);
    const QStringList sentence = articleAlignmentWords(QString::fromUtf8(first));
    const QStringList answer = articleAlignmentWords(QString::fromUtf8(second));
    const QList<AlignedAnswerWord> aligned = alignAnswerWords(sentence, answer);
    // Checked before the loop because fail() aborts, so answer[i] below stays in range for each
    // aligned word.
    if (aligned.size() != answer.size()) {
        fuzz::fail("answer words lost or added");
    }
    for (qsizetype i = 0; i < aligned.size(); ++i) {
        if (aligned[i].word != answer[i]) {
            fuzz::fail("answer words out of order");
        }
    }
    // The picker is fed the sentence's words in order and what it returns is dropped; this part
    // only has to run through without crashing.
    AlignedAnswerPicker picker(aligned);
    for (const QString& word : sentence) {
        picker.take(word);
    }
    return 0;
}
