#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvanta {

// The character-count hint under the answer: the word's length while the learner has typed
// fewer units than it has, only when the switch is on and no review runs.
std::optional<int> focusCharacterCount(bool showCharHint, bool reviewing, const QString& word,
                                       const QString& typed);

// The review countdown's action: the next word after a right answer or without the wrong-word
// loop, else the repeat.
QString reviewCountdownActionKey(bool reviewedAnswerCorrect, bool wrongLoopEnabled);

// What the header slot under the input shows.
enum class FocusInputHeader { empty, characterCount, reviewCountdown };
FocusInputHeader focusInputHeader(bool reviewing, bool hideReviewHint,
                                  std::optional<int> characterCount);

// One example sentence per word, chosen at random and kept while the learner stays on the
// word and the sentence is still offered.
class FocusExampleChoice {
public:
    // Returns an index below `size`.
    using Random = std::function<int(int size)>;

    explicit FocusExampleChoice(Random random = {});
    std::optional<QString> choose(const QString& wordKey, const QStringList& sentences);

private:
    Random m_random;
    QString m_wordKey;
    std::optional<QString> m_chosen;
};

}  // namespace corvanta
