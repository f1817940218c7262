/*
 * Answers two display questions from the configuration: which image a token gets and which
 * phonetic line is shown.
 */
#include "article_input_config.h"

#include "models/word_data.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

std::optional<QString> ArticleInputConfig::imageSourceForToken(int index, int wordCount) const {
    // Once the per-token list has an entry it decides alone: an index outside it or a blank source
    // gives no image.
    if (!tokenImageSources.isEmpty()) {
        if (index < 0 || index >= tokenImageSources.size() ||
            jsIsBlank(tokenImageSources.at(index))) {
            return std::nullopt;
        }
        return jsTrim(tokenImageSources.at(index));
    }
    if (wordCount != 1 || jsIsBlank(imageSource)) {
        return std::nullopt;
    }
    return jsTrim(imageSource);
}

QString ArticleInputConfig::phoneticDisplayText() const {
    return composePhoneticDisplay(phonetic, showPhonetic, showSyllables, syllables);
}

}  // namespace corvanta
