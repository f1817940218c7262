/*
 * Runs the tokenized answer input, with one field per token, punctuation filled in and word tokens
 * left to the learner. Key, pointer, focus and text events change parallel lists in the shared
 * state, and the results go out to the host (focus, scrolling, rebuilds) and to the session
 * (answer text, show words, audio, submit). initialize() builds the lists, and updateConfig()
 * compares each later configuration with the remembered one. Work that must wait for a frame or
 * event goes through later(). Flags and a generation counter keep echoed values, late steps and
 * repeated spaces from acting twice.
 */
#include "article_input_controller.h"

#include "article_answer_alignment.h"
#include "article_show_words.h"
#include "services/utils/text_semantics.h"
#include "viewmodels/text_input.h"

#include <QStringView>

namespace corvanta {

namespace {

constexpr QChar kInvisibleSeparator(0x2063);

bool endsInWhiteSpace(const QString& text) {
    return !text.isEmpty() && isJsWhiteSpace(text.back().unicode());
}

QString cutTrailingWhiteSpace(QString text) {
    while (endsInWhiteSpace(text)) {
        text.chop(1);
    }
    return text;
}

// The first user-perceived character of a word token's answer is typed for the learner when
// it is a currency sign.
QString freshAttemptPrefill(const QString& expected) {
    static const QString kCurrencySigns = QStringLiteral("$€£¥");
    if (!expected.isEmpty() && kCurrencySigns.contains(expected.front())) {
        return QString(expected.front());
    }
    return {};
}

}  // namespace

ArticleInputController::ArticleInputController(ArticleInputState& state, ArticleInputHost& host,
                                               ArticleInputConfig config)
    : m_state(state), m_host(host), m_config(std::move(config)) {}

void ArticleInputController::later(bool afterFrame, std::function<void()> step) {
    // The step reaches back into the controller, so it first checks a weak pointer to the lifetime
    // token. Once dispose() has replaced that token, the pointer is expired and the step is
    // skipped.
    std::weak_ptr<int> alive = m_lifetime;
    auto guarded = [alive, step = std::move(step)]() {
        if (!alive.expired()) {
            step();
        }
    };
    if (afterFrame) {
        m_host.afterFrame(std::move(guarded));
    } else {
        m_host.afterEvent(std::move(guarded));
    }
}

bool ArticleInputController::isValidIndex(int index) const {
    // The four lists run in parallel, but a late event can carry an index from an earlier, longer
    // sentence, and during a rebuild the lists differ in length. Hence the index is checked
    // against all four.
    return index >= 0 && index < m_state.tokens.size() && index < m_state.tokenValues.size() &&
           index < m_state.controllers.size() && index < m_state.inputs.size();
}

std::optional<int> ArticleInputController::findEditableTokenIndex(int start, int step) const {
    // The step is also the direction. With the tokens word, comma, word, a search from 1 gives 2
    // with step 1 and 0 with step -1. A start outside the list finds nothing.
    for (int index = start; index >= 0 && index < m_state.tokens.size(); index += step) {
        if (!m_state.tokens.at(index).isPunctuation) {
            return index;
        }
    }
    return std::nullopt;
}

bool ArticleInputController::isTokenComposing(int index) const {
    return isValidIndex(index) && m_state.controllers.at(index)->composing.isActive();
}

bool ArticleInputController::anyTokenHasFocus() const {
    for (const auto& field : m_state.controllers) {
        if (field->hasFocus) {
            return true;
        }
    }
    return false;
}

// updateConfig() compares the next configuration with these copies, so they are taken after its
// comparisons. Taken earlier, they would hide the change of sentence or value.
void ArticleInputController::rememberConfig() {
    m_state.sentence = m_config.sentence;
    m_state.wordSplit = m_config.wordSplit;
    m_state.showOriginal = m_config.showOriginal;
    m_state.singleLineInput = m_config.singleLineInput;
    m_state.value = m_config.value;
}

void ArticleInputController::initialize() {
    resetSentenceState(nullptr);
    rememberConfig();
    // Captured by value, so that the step can tell whether another sentence was loaded before it
    // ran. In that case updateConfig() has queued a step of its own.
    const QString sentence = m_state.sentence;
    later(true, [this, sentence]() {
        if (m_state.sentence != sentence) {
            return;
        }
        m_host.resetSingleLineScroll();
        m_config.session->onShowWordsChanged(snapshot());
    });
}

// Rebuilds the lists from the configuration, not from the remembered state, and then fills them
// from the saved show words or, if none could be restored, from the answer text. A preserved field
// becomes the field of the first word token.
void ArticleInputController::resetSentenceState(
    std::shared_ptr<ArticleTokenField> preservedController) {
    ++m_scrollGeneration;
    ++m_sentenceGeneration;
    clearSpaceAdvanceGuard();
    m_pointerFocusIndex.reset();
    resetModifierAudioTracking();
    m_host.resetSingleLineScroll();

    m_state.tokens = DictationTextTokenizer::tokenize(m_config.sentence, m_config.wordSplit);
    const qsizetype count = m_state.tokens.size();
    m_state.tokenRevisions = QList<int>(count, 0);
    m_state.tokenValues.clear();
    m_state.controllers.clear();
    m_state.inputs.clear();
    const std::optional<int> first = findEditableTokenIndex(0, 1);
    for (qsizetype index = 0; index < count; ++index) {
        const LongSentenceToken& token = m_state.tokens.at(index);
        ArticleTokenValue value;
        std::shared_ptr<ArticleTokenField> field;
        if (token.isPunctuation) {
            value.tokenClass = ArticleTokenClass::punctuation;
            value.inputLetter = token.text;
            value.correct = true;
        }
        if (first == index && preservedController) {
            field = preservedController;
            // The field still holds the old sentence's typing and is emptied. The object stays the
            // same, so its focus flag carries over to focusedIndex below.
            field->setValue(QString(), 0);
        } else {
            field = std::make_shared<ArticleTokenField>();
            field->setValue(token.isPunctuation ? token.text : QString());
        }
        m_state.tokenValues.append(value);
        m_state.controllers.append(field);
        m_state.inputs.append(field->text);
    }
    m_state.showAnswerAfterFill = false;
    m_state.revealAfterSubmit = false;
    m_state.focusedIndex.reset();
    if (first && m_state.controllers.at(*first)->hasFocus) {
        m_state.focusedIndex = first;
    }
    const QList<RestoredShowWord> restored =
        restoreShowWords(m_state.tokens, m_config.initialShowWords);
    // Saved show words carry the class and correctness of each token, so they come before the
    // plain text, which has to be aligned anew.
    for (const RestoredShowWord& word : restored) {
        setTokenField(word.index, word.input, word.tokenClass, word.correct);
    }
    if (restored.isEmpty()) {
        // This also releases the focus of a field handed over by updateConfig(), which asks for it
        // again after the frame.
        applyCombinedValue(m_config.value);
    }
    updateShowAnswerAfterFill();
}

// Acts on the differences from the remembered state. A new sentence or word split rebuilds the
// tokens, switching the original off drops the fill marks, entering single-line mode centres the
// focused token, and a changed value is either a fresh attempt or text to align.
void ArticleInputController::updateConfig(ArticleInputConfig config) {
    const bool wasSingleLine = m_state.singleLineInput;
    m_config = std::move(config);
    if (m_config.sentence != m_state.sentence || m_config.wordSplit != m_state.wordSplit) {
        // Hand the first word token's field over so that the input method stays connected.
        std::shared_ptr<ArticleTokenField> handoff;
        // This has to happen before the rebuild, because the field comes from the old lists. If
        // another token has the focus, focusToken(-1, 1) first moves it to the first word token.
        if (!m_config.suppressFocusOnSentenceChange && anyTokenHasFocus()) {
            if (const std::optional<int> first = findEditableTokenIndex(0, 1)) {
                handoff = m_state.controllers.at(*first);
                if (!handoff->hasFocus) {
                    focusToken(-1, 1);
                }
            }
        }
        // Text changes reported while the lists are half built are ignored by onTokenChanged() as
        // long as this is set.
        m_rebuildingSentence = true;
        resetSentenceState(handoff);
        m_rebuildingSentence = false;
        m_host.requestRebuild();
        const QString sentence = m_config.sentence;
        const QStringList wordSplit = m_config.wordSplit;
        const bool handoffSuppressed = m_config.suppressFocusOnSentenceChange;
        later(true, [this, sentence, wordSplit, handoff, handoffSuppressed]() {
            if (m_state.sentence != sentence || m_state.wordSplit != wordSplit) {
                return;
            }
            m_host.resetSingleLineScroll();
            // Either configuration can prevent the focus: the one that brought the sentence or the
            // one in force when the step runs.
            if (!handoffSuppressed && !m_config.suppressFocusOnSentenceChange) {
                const std::optional<int> first = findEditableTokenIndex(0, 1);
                if (first && handoff) {
                    m_host.requestFocus(*first, true);
                } else if (first) {
                    // Nothing was handed over, so the caret goes behind whatever text was
                    // restored. The flag passed to the host tells whether submit() led to this
                    // sentence.
                    auto& field = *m_state.controllers.at(*first);
                    field.caret = static_cast<int>(field.text.size());
                    field.selectionStart = field.caret;
                    m_host.requestFocus(*first, m_focusAfterSubmit);
                }
            }
            m_focusAfterSubmit = false;
            m_config.session->onShowWordsChanged(snapshot());
        });
    } else if (m_config.showOriginal != m_state.showOriginal && !m_config.showOriginal) {
        // Without this, shouldShowAnswer() would go on showing the filled tokens after the
        // original has been switched off.
        for (ArticleTokenValue& value : m_state.tokenValues) {
            value.filledFromAnswer = false;
        }
    }
    if (!wasSingleLine && m_config.singleLineInput) {
        // Needed just for the change into single-line mode; from then on handleTokenFocusChanged()
        // centres the token that gains the focus.
        for (int index = 0; index < m_state.controllers.size(); ++index) {
            if (m_state.controllers.at(index)->hasFocus) {
                m_host.centerToken(index);
            }
        }
    }
    // A value that goes from filled to empty starts a fresh attempt. Other text is applied if it
    // did not come from the tokens themselves: applyingValue stops an echo that arrives at once,
    // and the comparison with combinedText() stops one that arrives later.
    if (!m_state.value.isEmpty() && m_config.value.isEmpty()) {
        resetForFreshAttempt();
    } else if (!m_state.applyingValue && m_config.value != m_state.value &&
               !m_config.value.isEmpty() && m_config.value != combinedText()) {
        applyCombinedValue(m_config.value);
    }
    rememberConfig();
}

// Writes the text to the three places that hold it: the field, the input list and the token value.
// Class and correctness are the caller's decision, and the index must be valid because it is not
// checked here.
void ArticleInputController::setTokenField(int index, const QString& text,
                                           const QString& tokenClass, bool correct, int caret) {
    m_state.controllers.at(index)->setValue(text, caret);
    m_state.inputs[index] = text;
    ArticleTokenValue& value = m_state.tokenValues[index];
    value.inputLetter = text;
    value.tokenClass = tokenClass;
    value.correct = correct;
}

// Leaves the field alone, unlike setTokenField(), because the text came from it. Class and
// correctness follow from comparing the text with the expected word.
void ArticleInputController::setWordTokenValue(int index, const QString& text) {
    const QString& expected = m_state.tokens.at(index).text;
    ArticleTokenValue& value = m_state.tokenValues[index];
    m_state.inputs[index] = text;
    value.inputLetter = text;
    value.correct = equalsIgnoreCase(text, expected);
    value.tokenClass = classForInput(text, expected);
}

// Carries one edit from the field to the session. A trailing space is cut off and read as a wish
// to move on: "cat " is stored and published as "cat", and then the next word token gets the
// focus.
void ArticleInputController::onTokenChanged(int index, const QString& text) {
    if (m_rebuildingSentence || m_state.applyingValue || !isValidIndex(index) ||
        m_state.tokens.at(index).isPunctuation) {
        return;
    }
    const QString input = dictationLogicalInput(text);
    // Read before the list is overwritten. Its length is compared below, so that a report which
    // leaves the length unchanged does not advance the focus.
    const QString previous = m_state.inputs.at(index);
    if (isTokenComposing(index)) {
        // Nothing is marked, advanced or published while the input method composes.
        m_state.inputs[index] = input;
        m_state.notifyToken(index);
        return;
    }
    const bool trailingSpace = endsInWhiteSpace(input);
    std::optional<int> target;
    bool duplicate = false;
    bool leakedEmptySpace = false;
    if (trailingSpace) {
        target = findEditableTokenIndex(index + 1, 1);
        // The key event of the same space may have moved the focus already. The space is then
        // still cut off, but the focus stays where it is.
        duplicate = isDuplicateSpaceAdvance(index, target);
    } else {
        leakedEmptySpace = consumeLeakedEmptySpace(index, input);
    }
    QString cut = input;
    if (trailingSpace) {
        cut = cutTrailingWhiteSpace(input);
        m_state.controllers.at(index)->setValue(cut, static_cast<int>(cut.size()));
    }
    setWordTokenValue(index, cut);
    const bool wasShowingAfterFill = m_state.showAnswerAfterFill;
    updateShowAnswerAfterFill();
    m_state.notifyToken(index);
    // This flag affects the answers of the other word tokens too, so an edit in the last word can
    // change how the whole sentence is drawn.
    if (wasShowingAfterFill != m_state.showAnswerAfterFill) {
        m_state.notifyAllTokens();
        m_host.requestRebuild();
    }
    notifyChanged(index);
    // Real typing ends the guard, so the next space counts again.
    if (!trailingSpace && !leakedEmptySpace && !cut.isEmpty()) {
        clearSpaceAdvanceGuard();
    }
    // Behind the last word token the target is empty: the focus stays, and arming the guard merely
    // clears it.
    if (trailingSpace && !duplicate) {
        focusToken(index, 1);
        armSpaceAdvanceGuard(target);
    } else if (m_config.autoAdvanceOnCorrect && input.size() != previous.size() &&
               m_state.tokenValues.at(index).correct) {
        focusToken(index, 1);
        // The learner ends the word with a space as usual; the box has moved on already, so
        // that space must not move it a second time, however long after it comes.
        armSpaceAdvanceGuard(findEditableTokenIndex(index + 1, 1), SpaceGuardLapse::OnNextKey);
    }
}

// Remembers the token that the focus has just moved to, so that the next space can be recognised
// as a repeat. The raised generation keeps an expiry queued for an earlier guard from ending this
// one. With OnNextKey no expiry is queued at all.
void ArticleInputController::armSpaceAdvanceGuard(std::optional<int> target,
                                                  SpaceGuardLapse lapse) {
    if (!target) {
        clearSpaceAdvanceGuard();
        return;
    }
    const int generation = ++m_spaceAdvanceGeneration;
    m_spaceAdvanceTarget = target;
    m_spaceGuardLapse = lapse;
    if (lapse == SpaceGuardLapse::OnNextKey) {
        return;
    }
    later(true, [this, generation]() {
        if (m_spaceAdvanceGeneration == generation) {
            m_spaceAdvanceTarget.reset();
        }
    });
}

void ArticleInputController::clearSpaceAdvanceGuard() {
    ++m_spaceAdvanceGeneration;
    m_spaceAdvanceTarget.reset();
}

bool ArticleInputController::isDuplicateSpaceAdvance(int index, std::optional<int> target) {
    // A repeat comes either from the token moved to or from the token left behind. If a space in
    // token 0 moved the focus to token 2, a second report from 0 has target 2 and one from 2 has
    // index 2, so both are swallowed. Without the first test, an unarmed guard would equal the
    // empty target behind the last word.
    if (m_spaceAdvanceTarget && (*m_spaceAdvanceTarget == index || m_spaceAdvanceTarget == target)) {
        if (m_spaceGuardLapse == SpaceGuardLapse::OnNextKey) {
            // The same press may still come as text (or as the key) in this frame.
            armSpaceAdvanceGuard(m_spaceAdvanceTarget);
        } else {
            // One repeat is swallowed; the next space is a new one.
            clearSpaceAdvanceGuard();
        }
        return true;
    }
    return false;
}

bool ArticleInputController::consumeLeakedEmptySpace(int index, const QString& input) {
    // An empty text from the token just moved to is treated as a remainder of the space, not as
    // typing, and uses the guard up.
    if (m_spaceAdvanceTarget == index && input.isEmpty()) {
        clearSpaceAdvanceGuard();
        return true;
    }
    return false;
}

// Moves to the nearest word token in the direction of the step and does nothing when there is
// none. Index -1 with step 1 reaches the first word token.
void ArticleInputController::focusToken(int index, int step) {
    const std::optional<int> target = findEditableTokenIndex(index + step, step);
    if (!target || !isValidIndex(*target)) {
        return;
    }
    ArticleTokenField& field = *m_state.controllers.at(*target);
    const QString input = dictationLogicalInput(field.text);
    // A field that holds just the invisible separator gets its caret behind it, at 1; others get
    // it at the end of their logical text. Putting selectionStart at the same place drops any
    // selection.
    field.caret = field.text == QString(kInvisibleSeparator) ? 1 : static_cast<int>(input.size());
    field.selectionStart = field.caret;
    m_host.requestFocus(*target, false);
}

// Returns true when the key has been dealt with and false when it should go on to the field.
bool ArticleInputController::handleKeyEvent(const ArticleKeyInput& event, int index) {
    if (!isValidIndex(index)) {
        return false;
    }
    if (event.phase == ArticleKeyPhase::Up && isArticleModifierKey(event.key)) {
        // Asked before the release is tracked, because tracking takes the key out of the pressed
        // set that this check reads.
        if (shouldPlayForStandaloneModifierRelease(event.key)) {
            trackKeyboardSequence(event);
            toggleAudioFromToken(index);
            return true;
        }
    }
    trackKeyboardSequence(event);
    // During composition the keys are left to the input method. They were tracked above all the
    // same, so the pressed set stays right.
    if (event.phase == ArticleKeyPhase::Up || isTokenComposing(index)) {
        return false;
    }
    if (!isArticleSpaceKey(event.key)) {
        // This also ends the guard left by an automatic advance, which has no expiry of its own.
        clearSpaceAdvanceGuard();
    }
    const ArticleTokenField& field = *m_state.controllers.at(index);
    int backspaceIndex = index;
    // Backspace is judged by the token that holds the focus, if there is one, even when another
    // field reported the key.
    if (m_state.focusedIndex && isValidIndex(*m_state.focusedIndex) &&
        m_state.controllers.at(*m_state.focusedIndex)->hasFocus) {
        backspaceIndex = *m_state.focusedIndex;
    }
    ArticleKeyInput input = event;
    // With a selection or a negative caret neither edge flag is set. In an empty field with the
    // caret at 0 both are.
    const bool caret = field.caret >= 0 && field.selectionStart == field.caret;
    input.caretAtStart = caret && field.caret == 0;
    input.caretAtEnd = caret && field.caret == field.text.size();
    input.backspaceTargetHasInput =
        !dictationLogicalInput(m_state.controllers.at(backspaceIndex)->text).isEmpty();

    switch (articleKeyAction(input)) {
    case ArticleKeyAction::LetThrough:
        return false;
    case ArticleKeyAction::Consume:
        return true;
    case ArticleKeyAction::ToggleAudio:
        toggleAudioFromToken(index);
        return true;
    case ArticleKeyAction::SpaceAdvance: {
        // Shift reverses the direction. The key counts as handled even for a repeat or without a
        // target, so the space is not passed on to the field.
        const int step = event.shift ? -1 : 1;
        const std::optional<int> target = findEditableTokenIndex(index + step, step);
        if (!isDuplicateSpaceAdvance(index, target)) {
            focusToken(index, step);
            armSpaceAdvanceGuard(target);
        }
        return true;
    }
    case ArticleKeyAction::ClearSentence:
        clearSentence();
        return true;
    case ArticleKeyAction::FillOrClear:
        fillOrClearToken(index);
        return true;
    case ArticleKeyAction::ToggleOriginal:
        toggleTokenOriginal(index);
        return true;
    case ArticleKeyAction::Previous:
        m_config.session->onPrevious();
        return true;
    case ArticleKeyAction::Submit:
        submit();
        return true;
    case ArticleKeyAction::FocusPrevious:
        focusToken(index, -1);
        return true;
    case ArticleKeyAction::FocusNext:
        focusToken(index, 1);
        return true;
    case ArticleKeyAction::BackspaceToPrevious:
        focusToken(backspaceIndex, -1);
        return true;
    }
    return false;
}

// A modifier is a candidate for a tap on its own if it went down while no other key was pressed.
// With Ctrl and then C, the second press finds the set filled and drops the candidate. Phases
// other than Down and Up change nothing.
void ArticleInputController::trackKeyboardSequence(const ArticleKeyInput& event) {
    if (event.phase == ArticleKeyPhase::Down) {
        const bool wasEmpty = m_pressedKeys.isEmpty();
        m_pressedKeys.insert(event.key);
        m_modifierCandidate =
            isArticleModifierKey(event.key) && wasEmpty && m_pressedKeys.size() == 1;
        m_modifierSeededFromFocus = false;
    } else if (event.phase == ArticleKeyPhase::Up) {
        if (!isArticleModifierKey(event.key)) {
            m_modifierCandidate = false;
        }
        m_pressedKeys.remove(event.key);
    }
}

bool ArticleInputController::shouldPlayForStandaloneModifierRelease(int key) {
    // Either the press was seen and the modifier is the one key in the set, or it was held before
    // the focus came and the set is empty. The candidate is used up whatever the answer.
    const bool play =
        m_modifierCandidate &&
        ((m_pressedKeys.size() == 1 && m_pressedKeys.contains(key)) ||
         (m_pressedKeys.isEmpty() && m_modifierSeededFromFocus));
    m_modifierCandidate = false;
    m_modifierSeededFromFocus = false;
    return play;
}

void ArticleInputController::seedModifierCandidateFromFocusedInput() {
    if (!m_pressedKeys.isEmpty() || m_modifierCandidate || m_modifierSeededFromFocus) {
        return;
    }
    // A modifier held while the focus arrives was pressed without this controller seeing it.
    // Asking the host lets its release still count; with two or more keys held nothing is seeded.
    const QList<int> held = m_host.pressedHardwareKeys();
    if (held.size() == 1 && isArticleModifierKey(held.front())) {
        m_modifierCandidate = true;
        m_modifierSeededFromFocus = true;
    }
}

void ArticleInputController::resetModifierAudioTracking() {
    m_pressedKeys.clear();
    m_modifierCandidate = false;
    m_modifierSeededFromFocus = false;
}

void ArticleInputController::toggleAudioFromToken(int index) {
    if (isValidIndex(index)) {
        m_config.session->onToggleAudioFromToken(m_state.tokens.at(index));
    }
}

bool ArticleInputController::focusTokenFromPointerDown(int index) {
    m_pointerFocused = false;
    clearSpaceAdvanceGuard();
    if (!isValidIndex(index) || m_state.tokens.at(index).isPunctuation ||
        m_state.controllers.at(index)->hasFocus || !anyTokenHasFocus()) {
        return false;
    }
    // Tells handleTokenTap() that this tap served to move the focus, so it does not toggle the
    // audio as well.
    m_pointerFocused = true;
    // Marks the move as under way, so that the old field's loss of focus does not clear
    // focusedIndex before the new field has gained it.
    m_pointerFocusIndex = index;
    m_host.requestFocus(index, false);
    return true;
}

void ArticleInputController::handleTokenTap(int index) {
    // Reset even if the tap is then ignored for another reason, so that it cannot silence a later
    // tap.
    const bool pointerFocused = std::exchange(m_pointerFocused, false);
    if (m_host.controlOrMetaHeld() || pointerFocused || !isValidIndex(index)) {
        return;
    }
    const QString sentence = m_state.sentence;
    const LongSentenceToken token = m_state.tokens.at(index);
    const std::shared_ptr<ArticleTokenField> field = m_state.controllers.at(index);
    // After the frame the index may stand for something else, so sentence, token and field must
    // all still match. Holding the field keeps it alive, which rules out a new field at the same
    // address.
    later(true, [this, index, sentence, token, field]() {
        if (isValidIndex(index) && m_state.sentence == sentence &&
            m_state.tokens.at(index) == token && m_state.controllers.at(index) == field &&
            field->hasFocus) {
            toggleAudioFromToken(index);
        }
    });
}

void ArticleInputController::handleTokenFocusChanged(int index, bool hasFocus) {
    if (!isValidIndex(index)) {
        return;
    }
    m_state.controllers.at(index)->hasFocus = hasFocus;
    if (hasFocus) {
        if (m_pointerFocusIndex == index) {
            m_pointerFocusIndex.reset();
        }
        seedModifierCandidateFromFocusedInput();
        const std::optional<int> previous = m_state.focusedIndex;
        m_state.focusedIndex = index;
        m_host.onFocusChanged();
        // Both tokens are notified, the one left and the one entered. A repeated report for the
        // same token notifies neither.
        if (previous != index) {
            if (previous) {
                m_state.notifyToken(*previous);
            }
            m_state.notifyToken(index);
        }
        if (m_state.singleLineInput) {
            m_host.centerToken(index);
        }
        return;
    }
    // The index is kept while a pointer move is pending, when it already names another token, or
    // when a field still has the focus. If the new field reports its gain first, the old one's
    // loss therefore changes nothing.
    if (m_pointerFocusIndex || m_state.focusedIndex != index || anyTokenHasFocus()) {
        return;
    }
    m_state.focusedIndex.reset();
    m_host.onFocusChanged();
    m_state.notifyToken(index);
}

void ArticleInputController::unfocusAllTokenInputs() {
    for (int index = 0; index < m_state.controllers.size(); ++index) {
        if (m_state.controllers.at(index)->hasFocus) {
            m_host.releaseFocus(index);
        }
    }
}

// The order decides: the learner's own toggle comes before the settings, then the original being
// on or the token being filled, and last the reveal after the final word. Punctuation and a
// composing token give false whatever else is set.
bool ArticleInputController::shouldShowAnswer(int index) const {
    if (!isValidIndex(index) || m_state.tokens.at(index).isPunctuation ||
        isTokenComposing(index)) {
        return false;
    }
    const ArticleTokenValue& value = m_state.tokenValues.at(index);
    if (value.answerOverride) {
        return *value.answerOverride;
    }
    if (m_config.showOriginal || value.filledFromAnswer) {
        return true;
    }
    return m_config.showOriginalAfterFill && m_state.showAnswerAfterFill;
}

bool ArticleInputController::shouldShowTranslation() const {
    if (m_config.showTranslation) {
        return true;
    }
    if (!m_config.showOriginalAfterFill) {
        return false;
    }
    // The submit mark stays until the sentence is reset or a fresh attempt starts, whereas the
    // other flag follows the length of the last word.
    return m_state.revealAfterSubmit || m_state.showAnswerAfterFill;
}

void ArticleInputController::toggleTokenOriginal(int index) {
    if (!isValidIndex(index) || m_state.tokens.at(index).isPunctuation) {
        return;
    }
    // Stores the opposite of what shouldShowAnswer() gives now, whichever rule that came from.
    // From then on the override outranks that rule.
    m_state.tokenValues[index].answerOverride = !shouldShowAnswer(index);
    m_host.requestRebuild();
}

void ArticleInputController::updateShowAnswerAfterFill() {
    const std::optional<int> last = findEditableTokenIndex(int(m_state.tokens.size()) - 1, -1);
    bool show = false;
    if (last && isValidIndex(*last)) {
        const QString& expected = m_state.tokens.at(*last).text;
        // The length of the last word token decides, not its correctness or the earlier words. If
        // that word is "home", "hxme" reaches 4 of 4 characters and sets the flag, while "hom"
        // does not.
        show = !expected.isEmpty() && m_state.controllers.at(*last)->text.size() >= expected.size();
    }
    m_state.showAnswerAfterFill = show;
}

void ArticleInputController::fillOrClearToken(int index) {
    if (!isValidIndex(index) || m_state.tokens.at(index).isPunctuation) {
        return;
    }
    const QString& expected = m_state.tokens.at(index).text;
    ArticleTokenValue& value = m_state.tokenValues[index];
    // Read before setTokenField() overwrites it. A correct token is emptied and any other is
    // filled, so repeated use alternates between the two.
    const bool fill = !value.correct;
    const QString text = fill ? expected : QString();
    // A filled token counts as correct in the answer text.
    setTokenField(index, text, fill ? ArticleTokenClass::letter : classForInput(text, expected),
                  fill);
    // The mark makes shouldShowAnswer() show this token even with the original off. An earlier
    // override would outrank it and is dropped.
    value.filledFromAnswer = fill;
    value.answerOverride.reset();
    updateShowAnswerAfterFill();
    notifyChanged();
    m_host.requestRebuild();
}

void ArticleInputController::clearSentence() {
    for (int index = 0; index < m_state.tokens.size(); ++index) {
        if (m_state.tokens.at(index).isPunctuation || !isValidIndex(index)) {
            continue;
        }
        setTokenField(index, QString(), ArticleTokenClass::noLineLetter, false, 0);
        ArticleTokenValue& value = m_state.tokenValues[index];
        value.filledFromAnswer = false;
        value.answerOverride.reset();
    }
    m_state.showAnswerAfterFill = false;
    // Published once after the loop, so that the session does not receive a half-cleared sentence.
    notifyChanged();
    m_host.requestRebuild();
    focusToken(-1, 1);
}

// Without any input the answer is empty, and with all words correct it is the sentence itself,
// with its own case and spacing. Otherwise it is joined from the typed parts and the punctuation.
QString ArticleInputController::combinedText() const {
    bool hasInput = false;
    bool allCorrect = true;
    for (int index = 0; index < m_state.tokens.size(); ++index) {
        if (m_state.tokens.at(index).isPunctuation || !isValidIndex(index)) {
            continue;
        }
        if (!jsTrim(dictationLogicalInput(m_state.controllers.at(index)->text)).isEmpty()) {
            hasInput = true;
        }
        allCorrect = allCorrect && m_state.tokenValues.at(index).correct;
    }
    if (!hasInput) {
        return {};
    }
    if (allCorrect) {
        return jsTrim(m_state.sentence);
    }
    const bool korean = DictationTextTokenizer::containsKoreanText(m_state.sentence);
    const bool cjkLike = DictationTextTokenizer::containsCjkLikeText(m_state.sentence);
    QString text;
    for (int index = 0; index < m_state.tokens.size() && isValidIndex(index); ++index) {
        const LongSentenceToken& token = m_state.tokens.at(index);
        if (token.isPunctuation) {
            text += token.text;
            continue;
        }
        const QString part = jsTrim(dictationLogicalInput(m_state.controllers.at(index)->text));
        if (part.isEmpty()) {
            continue;
        }
        // Korean takes its spaces from the sentence, other CJK-like text gets none, and the rest
        // gets one before each typed word but the first. For the tokens I, am, comma, ok with "am"
        // left empty, the result is "I, ok".
        const bool spaced = korean ? token.precededBySpace : !cjkLike;
        if (!text.isEmpty() && spaced) {
            text += QLatin1Char(' ');
        }
        text += part;
    }
    return text;
}

Json ArticleInputController::snapshotToken(int index) const {
    if (!isValidIndex(index)) {
        return Json::object();
    }
    const ArticleTokenValue& value = m_state.tokenValues.at(index);
    return articleShowWordEntry(m_state.tokens.at(index).text, value.tokenClass, value.inputLetter,
                                value.correct);
}

QList<Json> ArticleInputController::snapshot() const {
    QList<Json> list;
    for (int index = 0; index < m_state.tokens.size() && isValidIndex(index); ++index) {
        list.append(snapshotToken(index));
    }
    return list;
}

// Sends the answer text first and then the show words: one entry if a single token was edited, or
// else the whole list.
void ArticleInputController::notifyChanged(std::optional<int> changedTokenIndex) {
    const QString text = combinedText();
    // Set before the calls, because the session may respond with a new value while onChanged() is
    // still running.
    m_state.applyingValue = true;
    m_config.session->onChanged(text);
    if (changedTokenIndex) {
        m_config.session->onTokenShowWordsChanged(*changedTokenIndex,
                                                  snapshotToken(*changedTokenIndex));
    } else {
        m_config.session->onShowWordsChanged(snapshot());
    }
    // The session's echo of the new answer text must not come back into the tokens.
    later(false, [this]() { m_state.applyingValue = false; });
}

void ArticleInputController::applyCombinedValue(const QString& text) {
    // Clears the flag on leaving the function, also by an exception. It need not wait for a later
    // event as in notifyChanged(), since the session is not called here.
    struct ApplyingScope {
        bool& flag;
        ~ApplyingScope() { flag = false; }
    } applying{m_state.applyingValue};
    m_state.applyingValue = true;
    const bool hasWords = !jsIsBlank(text);
    const QString& sentence = m_config.sentence;
    // The word split belongs to the sentence, so it is used for the answer just when both texts
    // are equal.
    const QStringList answerSplit = text == sentence ? m_config.wordSplit : QStringList();
    AlignedAnswerPicker picker(alignAnswerWords(articleAlignmentWords(sentence, m_config.wordSplit),
                                                articleAlignmentWords(text, answerSplit)));
    for (int index = 0; index < m_state.tokens.size() && isValidIndex(index); ++index) {
        const LongSentenceToken& token = m_state.tokens.at(index);
        if (token.isPunctuation) {
            setTokenField(index, token.text, ArticleTokenClass::punctuation, true);
            continue;
        }
        const AlignedAnswerWord* entry = picker.take(token.text);
        const bool matched = entry && entry->matched;
        setTokenField(index, entry ? entry->word : QString(),
                      matched    ? ArticleTokenClass::letter
                      : hasWords ? ArticleTokenClass::wrong
                                 : ArticleTokenClass::noLineLetter,
                      matched);
    }
    updateShowAnswerAfterFill();
    m_host.requestRebuild();
    unfocusAllTokenInputs();
}

// Does not notify the session, since updateConfig() calls this in response to the session's value
// having become empty.
void ArticleInputController::resetForFreshAttempt() {
    for (int index = 0; index < m_state.tokens.size() && isValidIndex(index); ++index) {
        const LongSentenceToken& token = m_state.tokens.at(index);
        ArticleTokenValue& value = m_state.tokenValues[index];
        value.filledFromAnswer = false;
        value.answerOverride.reset();
        if (token.isPunctuation) {
            setTokenField(index, token.text, ArticleTokenClass::punctuation, true);
            continue;
        }
        const QString prefill = freshAttemptPrefill(token.text);
        // Not correct even with a prefilled sign: a token "$5" starts as "$" and still has to be
        // completed.
        setTokenField(index, prefill, classForInput(prefill, token.text), false);
    }
    m_state.showAnswerAfterFill = false;
    m_state.revealAfterSubmit = false;
    m_host.requestRebuild();
}

void ArticleInputController::submit() {
    // Kept until the next sentence change, where updateConfig() passes it on if no field was
    // handed over, and then clears it.
    m_focusAfterSubmit = true;
    if (m_config.showOriginalAfterFill) {
        updateShowAnswerAfterFill();
        m_state.revealAfterSubmit = true;
        m_host.requestRebuild();
    }
    // If the configured value differs from what the tokens hold, the value wins. The tokens are
    // aligned with it and the show words are sent before onSubmitted(), so the session has the
    // matching ones when it handles the submit.
    if (!jsIsBlank(m_config.value) && m_config.value != combinedText()) {
        applyCombinedValue(m_config.value);
        m_config.session->onShowWordsChanged(snapshot());
    }
    m_config.session->onSubmitted();
}

void ArticleInputController::dispose() {
    ++m_scrollGeneration;
    clearSpaceAdvanceGuard();
    // Expires the steps queued so far, as their weak pointers watched the old token. A step queued
    // after this would watch the new one and run.
    m_lifetime = std::make_shared<int>(0);
}

}  // namespace corvanta
