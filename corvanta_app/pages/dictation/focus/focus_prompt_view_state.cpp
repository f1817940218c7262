/*
 * Flattens the focus view state and the typed input into a record of texts, visibility flags and
 * feedback colour. fromState fills it, the other members read only the record, and operator==
 * tells whether two records stand for the same card.
 */
#include "focus_prompt_view_state.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

FocusPromptViewState FocusPromptViewState::fromState(const FocusViewState& view,
                                                     const QString& input,
                                                     const FocusFeedbackColours& colours) {
    FocusPromptViewState record;
    record.wordData = view.inputTargetWordData();
    // Without a target word the texts keep their initial values, though the flags below are still
    // read from the view.
    if (record.wordData) {
        record.word = record.wordData->word;
        record.phonetic = record.wordData->phonetic;
        record.syllables = record.wordData->syllables();
        record.translation = record.wordData->transStr;
    }
    record.hasWordValue = view.hasWordValue();
    record.showImage = view.shouldShowImage();
    record.showWord = view.shouldShowWord(input);
    record.showPhonetic = view.shouldShowPhonetic(input);
    record.showSyllables = view.shouldShowSyllables(input);
    record.showTranslation = view.shouldShowTranslation(input);
    // feedbackColour is set only while feedback is due. Trimming and lower-casing make " Apple "
    // right for "apple".
    if (view.shouldShowAnswerFeedback(input)) {
        const bool right = jsToLowerCase(jsTrim(input)) == jsToLowerCase(record.word);
        record.feedbackColour = right ? colours.correct() : colours.wrong();
    }
    return record;
}

// A flag counts only with a non-blank text behind it. showImage is not consulted, so a card with
// just a picture returns false.
bool FocusPromptViewState::hasPromptTextContent() const {
    return (showWord && !jsTrim(word).isEmpty()) || (showPhonetic && !jsTrim(phonetic).isEmpty()) ||
           (showSyllables && !jsTrim(syllables).isEmpty()) ||
           (showTranslation && !jsTrim(translation).isEmpty());
}

QString FocusPromptViewState::phoneticDisplay() const {
    return composePhoneticDisplay(phonetic, showPhonetic, showSyllables, syllables);
}

bool FocusPromptViewState::operator==(const FocusPromptViewState& other) const {
    // Records are values here: the same record is the same word with the same pictures, so a
    // replaced record with a new picture is a new card even when its texts are equal.
    const auto sameWord = [](const WordData& a, const WordData& b) {
        // Only these fields of the word record are compared. A further field that changes the card
        // has to be added here or copied into the record.
        return a.originalIndex == b.originalIndex && a.id == b.id && a.word == b.word &&
               a.imageSrc() == b.imageSrc() && a.imageSources() == b.imageSources();
    };
    // Once both sides agree on has_value, testing one is enough before dereferencing both.
    const bool sameRecord = wordData.has_value() == other.wordData.has_value() &&
                            (!wordData || sameWord(*wordData, *other.wordData));
    return word == other.word && phonetic == other.phonetic && syllables == other.syllables &&
           translation == other.translation && hasWordValue == other.hasWordValue &&
           showImage == other.showImage && showWord == other.showWord &&
           showPhonetic == other.showPhonetic && showSyllables == other.showSyllables &&
           showTranslation == other.showTranslation && feedbackColour == other.feedbackColour &&
           sameRecord;
}

QString focusWordFavoriteKey(const WordData& word) {
    // A non-blank id wins; with a blank id, the word " Apple " gives the key "apple".
    const QString id = jsTrim(word.id);
    return id.isEmpty() ? jsToLowerCase(jsTrim(word.word)) : id;
}

QString mobileHeroPhoneticText(const QString& display) {
    QString text = jsTrim(display);
    // The full-width colon U+FF1A and the ASCII one each become one space, so "a:b" turns into "a
    // b".
    text.replace(QChar(0xFF1A), QLatin1Char(' '));
    text.replace(QLatin1Char(':'), QLatin1Char(' '));
    return text;
}

}  // namespace corvanta
