/*
 * Keeps one process-wide set of replaceable functions, filled with the real services on first use.
 * current() hands out a reference to that set, so a later install() shows through a reference
 * already held.
 */
#include "services/dictation/corpus_word_services.h"

#include "services/dictation/corpus_metadata_localization.h"
#include "services/dictation/dictation_text_tokenizer.h"
#include "services/dictation/word_image_link_service.h"

namespace corvanta {

namespace {

CorpusWordServices& installed() {
    static CorpusWordServices services{
        &DictationTextTokenizer::containsCjkLikeText,
        [](const QList<WordData>& words) { return WordImageLinkService().attachToWords(words); },
        [](const Json& row, const QString& defaultChapter) {
            // The locale argument is left out, so each call uses the interface locale of that
            // moment.
            return localizedCorpusRow(row, defaultChapter);
        },
    };
    return services;
}

}  // namespace

const CorpusWordServices& CorpusWordServices::current() {
    return installed();
}

void CorpusWordServices::install(CorpusWordServices services) {
    CorpusWordServices& target = installed();
    if (services.containsCjkLikeText) {
        target.containsCjkLikeText = std::move(services.containsCjkLikeText);
    }
    if (services.attachToWords) {
        target.attachToWords = std::move(services.attachToWords);
    }
    if (services.localizedCorpusRow) {
        target.localizedCorpusRow = std::move(services.localizedCorpusRow);
    }
}

}  // namespace corvanta
