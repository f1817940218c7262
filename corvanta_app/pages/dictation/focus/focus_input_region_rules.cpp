/*
 * Decides what surrounds the focus input: the header, the countdown action and the example
 * sentence. The free functions are stateless, while FocusExampleChoice remembers a word key and
 * its sentence between calls.
 */
#include "focus_input_region_rules.h"

#include <QRandomGenerator>

namespace corvanta {

std::optional<int> focusCharacterCount(bool showCharHint, bool reviewing, const QString& word,
                                       const QString& typed) {
    // Sizes are in UTF-16 units: for "apple", four typed units still give 5, and the fifth ends
    // the hint.
    if (!showCharHint || reviewing || word.isEmpty() || typed.size() >= word.size()) {
        return std::nullopt;
    }
    return static_cast<int>(word.size());
}

QString reviewCountdownActionKey(bool reviewedAnswerCorrect, bool wrongLoopEnabled) {
    return reviewedAnswerCorrect || !wrongLoopEnabled ? QStringLiteral("common.next.word")
                                                      : QStringLiteral("common.repeated.text");
}

FocusInputHeader focusInputHeader(bool reviewing, bool hideReviewHint,
                                  std::optional<int> characterCount) {
    // A count from focusCharacterCount is absent during a review, so it does not displace the
    // countdown.
    if (characterCount) {
        return FocusInputHeader::characterCount;
    }
    if (reviewing && !hideReviewHint) {
        return FocusInputHeader::reviewCountdown;
    }
    return FocusInputHeader::empty;
}

FocusExampleChoice::FocusExampleChoice(Random random) : m_random(std::move(random)) {
    if (!m_random) {
        m_random = [](int size) { return static_cast<int>(QRandomGenerator::global()->bounded(size)); };
    }
}

std::optional<QString> FocusExampleChoice::choose(const QString& wordKey,
                                                  const QStringList& sentences) {
    // The key is checked first, so a new word gets a fresh draw even if it offers the same
    // sentence.
    if (wordKey != m_wordKey) {
        m_wordKey = wordKey;
        m_chosen.reset();
    }
    if (m_chosen && sentences.contains(*m_chosen)) {
        return m_chosen;
    }
    m_chosen.reset();
    // at() needs a valid index, so an empty list returns nullopt without a draw.
    if (!sentences.isEmpty()) {
        m_chosen = sentences.at(m_random(static_cast<int>(sentences.size())));
    }
    return m_chosen;
}

}  // namespace corvanta
