/*
 * Decides which parts of a dictation word are visible and which input presentation takes the
 * answer. FocusViewState computes its results on demand from its stored inputs and the live
 * DictationState, caching nothing, so they follow the state as it changes. Listen-only mode,
 * review and the long-sentence rule are settled by small predicates that the input mode and the
 * shouldShow methods build on. The state pointer is dereferenced unchecked, so it must be set and
 * outlive the object.
 */
#include "focus_view_state.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/text_semantics.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::microseconds;

// Both bounds are strict: a 600 wide window with a 500 wide scope is not compact, while a 499 wide
// scope makes even a 1280 wide window compact.
bool isCompactFocusLayout(double windowWidth, std::optional<double> scopeWidth) {
    return windowWidth < 600 || (scopeWidth && *scopeWidth < 500);
}

// Long means at least five non-punctuation tokens, a long CJK run, or more than 50 characters
// after trimming, so a single 51-letter word qualifies too.
bool LongSentenceDictationLayout::shouldUse(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return false;
    }
    const QList<LongSentenceToken> tokens = DictationTextTokenizer::tokenize(trimmed);
    const auto words = std::count_if(tokens.begin(), tokens.end(),
                                     [](const LongSentenceToken& t) { return !t.isPunctuation; });
    if (words >= 5 || DictationTextTokenizer::hasLongCjkRun(trimmed)) {
        return true;
    }
    // toUcs4() counts code points, so a character outside the BMP counts once, not as two UTF-16
    // units.
    return trimmed.toUcs4().size() > 50;
}

QList<LongSentenceToken> LongSentenceDictationLayout::tokenize(const QString& text,
                                                               const QStringList& wordSplit) {
    return DictationTextTokenizer::tokenize(text, wordSplit);
}

// With a duration of 10 s and relativeStart 0.5 the estimate is 5,000,000 µs, less 2,000,000,
// giving 3,000,000; at 0.1 it would fall below zero, so the result is 0.
microseconds LongSentenceDictationLayout::audioStartForToken(microseconds duration,
                                                             const LongSentenceToken& token) {
    if (duration.count() <= 0) {
        return microseconds(0);
    }
    const double p = std::clamp(token.relativeStart, 0.0, 1.0);
    const qint64 start =
        static_cast<qint64>(std::llround(static_cast<double>(duration.count()) * p)) - 2000000;
    if (start <= 0) {
        return microseconds(0);
    }
    return start >= duration.count() ? duration : microseconds(start);
}

QStringList resolveDictationImageSources(
    const std::optional<WordData>& word, const DictationImageSourceResolver& resolveSource,
    const std::function<QStringList(const QString&)>& parseImageSources) {
    if (!word) {
        return {};
    }
    // A non-empty image list is final: if none of its entries resolves, the result is empty and
    // imageSrc() is not tried.
    if (!word->imageSources().isEmpty()) {
        QStringList sources;
        for (const QString& entry : word->imageSources()) {
            if (const std::optional<QString> source = resolveSource ? resolveSource(entry)
                                                                    : std::nullopt) {
                sources << *source;
            }
            // Counts resolved sources, so entries that fail to resolve do not use up the limit.
            if (sources.size() == WordData::kMaxImageSources) {
                break;
            }
        }
        return sources;
    }
    return parseImageSources ? parseImageSources(word->imageSrc()) : QStringList();
}

std::optional<QString> resolveDictationImageSource(
    const std::optional<WordData>& word, const DictationImageSourceResolver& resolveSource) {
    if (!word || !resolveSource) {
        return std::nullopt;
    }
    return resolveSource(word->imageSrc());
}

bool FocusViewState::isCompact() const {
    return isCompactFocusLayout(m_in.windowWidth, m_in.scopeWidth);
}

std::optional<WordData> FocusViewState::inputTargetWordData() const {
    return m_in.state->inputTargetWordData();
}

bool FocusViewState::hasWordValue() const {
    const std::optional<WordData> word = inputTargetWordData();
    return word && !jsTrim(word->word).isEmpty();
}

bool FocusViewState::listenOnlyMode() const {
    return m_in.state->modeState->listenOnlyMode;
}

bool FocusViewState::isReviewing() const {
    return m_in.state->reviewState.reviewActive;
}

bool FocusViewState::useLongSentenceInput() const {
    if (listenOnlyMode() || !m_in.settings.longSentenceEnabled) {
        return false;
    }
    const std::optional<WordData> word = inputTargetWordData();
    // Without a target word the empty text makes shouldUse() return false.
    return LongSentenceDictationLayout::shouldUse(word ? word->word : QString());
}

FocusInputPresentationMode FocusViewState::inputPresentationMode() const {
    if (listenOnlyMode()) {
        return FocusInputPresentationMode::none;
    }
    // During a review the input stays, whatever the switch says.
    if (!m_in.settings.showInputBox && !isReviewing()) {
        return FocusInputPresentationMode::none;
    }
    if (isCompact()) {
        return useLongSentenceInput() ? FocusInputPresentationMode::mobileSentenceFlow
                                      : FocusInputPresentationMode::mobileInlineWord;
    }
    // The desktop input serves long sentences too, so that rule is not asked here.
    return FocusInputPresentationMode::desktopHero;
}

bool FocusViewState::showMobileInlineInput() const {
    const FocusInputPresentationMode mode = inputPresentationMode();
    return mode == FocusInputPresentationMode::mobileInlineWord ||
           mode == FocusInputPresentationMode::mobileSentenceFlow;
}

bool FocusViewState::showDesktopInput() const {
    return inputPresentationMode() == FocusInputPresentationMode::desktopHero;
}

bool FocusViewState::shouldShowImage() const {
    if (useLongSentenceInput() || !m_in.state->reviewState.showWordImage) {
        return false;
    }
    const std::optional<WordData> word = inputTargetWordData();
    // Either route is enough: imageSrc() may fail to resolve while the image list yields
    // something.
    return resolveDictationImageSource(word, m_in.resolveImageSource).has_value() ||
           !resolveDictationImageSources(word, m_in.resolveImageSource, m_in.parseImageSources)
                .isEmpty();
}

// Judges length, not correctness: for "apple" the answer "appl" gives false, while "apply" and
// "apples" can give true. Sizes are UTF-16 units of the untrimmed texts.
bool FocusViewState::shouldShowAnswerFeedback(const QString& input) const {
    const std::optional<WordData> word = inputTargetWordData();
    return !listenOnlyMode() && !isReviewing() && m_in.settings.showOriginalOnJump && word &&
           !word->word.isEmpty() && input.size() >= word->word.size();
}

bool FocusViewState::shouldShowWord(const QString& input) const {
    return hasWordValue() && (listenOnlyMode() || m_in.settings.showOriginal || isReviewing() ||
                              shouldShowAnswerFeedback(input));
}

// With the setting off, a review reveals the phonetic only after a wrong answer.
bool FocusViewState::shouldShowPhonetic(const QString& input) const {
    const std::optional<WordData> word = inputTargetWordData();
    // hasWordValue() must come first, since it rules out an empty optional before word is
    // dereferenced.
    return hasWordValue() && !jsTrim(word->phonetic).isEmpty() &&
           (m_in.settings.showPhonetic ||
            (isReviewing() && !m_in.state->reviewState.reviewedAnswerCorrect) ||
            shouldShowAnswerFeedback(input));
}

// A review alone does not reveal syllables, unlike the word and the translation.
bool FocusViewState::shouldShowSyllables(const QString& input) const {
    const std::optional<WordData> word = inputTargetWordData();
    return hasWordValue() && !jsTrim(word->syllables()).isEmpty() &&
           (m_in.settings.showSyllables || shouldShowAnswerFeedback(input));
}

bool FocusViewState::shouldShowTranslation(const QString& input) const {
    const std::optional<WordData> word = inputTargetWordData();
    return hasWordValue() && !jsTrim(word->transStr).isEmpty() &&
           (m_in.settings.showTranslation || shouldShowAnswerFeedback(input) || isReviewing());
}

}  // namespace corvanta
