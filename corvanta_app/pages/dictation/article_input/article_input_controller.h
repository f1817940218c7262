#pragma once

#include "article_input_config.h"
#include "article_input_state.h"
#include "article_key_table.h"

#include <QSet>

#include <functional>

namespace corvanta {

// The view around the tokenized input, as the controller needs it.
class ArticleInputHost {
public:
    virtual ~ArticleInputHost() = default;
    virtual void requestRebuild() {}
    // The focused token changed (the view moves its image popup).
    virtual void onFocusChanged() {}
    // Moves the focus to the token's field; the view reports it through
    // handleTokenFocusChanged. `showKeyboard` also asks for the keyboard.
    virtual void requestFocus(int index, bool showKeyboard) {
        Q_UNUSED(index);
        Q_UNUSED(showKeyboard);
    }
    virtual void releaseFocus(int index) { Q_UNUSED(index); }
    virtual void centerToken(int index) { Q_UNUSED(index); }
    virtual void resetSingleLineScroll() {}
    // The keys the hardware keyboard reports held.
    virtual QList<int> pressedHardwareKeys() const { return {}; }
    virtual bool controlOrMetaHeld() const { return false; }
    virtual void afterFrame(std::function<void()> step) = 0;
    virtual void afterEvent(std::function<void()> step) = 0;
};

// Drives the tokenized input of one sentence: marking, focus moves, the session's answer text
// and the show-words snapshot.
class ArticleInputController {
public:
    ArticleInputController(ArticleInputState& state, ArticleInputHost& host,
                           ArticleInputConfig config);

    void initialize();
    void updateConfig(ArticleInputConfig config);
    const ArticleInputConfig& config() const { return m_config; }

    // The view has put the field's new text (and composing range) into the token's field.
    void onTokenChanged(int index, const QString& text);
    // True when the key is consumed.
    bool handleKeyEvent(const ArticleKeyInput& event, int index);
    // True when the press is cancelled (it moved the focus between tokens).
    bool focusTokenFromPointerDown(int index);
    void handleTokenTap(int index);
    void handleTokenFocusChanged(int index, bool hasFocus);
    void unfocusAllTokenInputs();
    void submit();
    void toggleTokenOriginal(int index);
    void fillOrClearToken(int index);
    void clearSentence();
    void focusToken(int index, int step);
    void applyCombinedValue(const QString& text);
    void resetForFreshAttempt();

    bool shouldShowAnswer(int index) const;
    bool shouldShowTranslation() const;
    QString combinedText() const;
    QList<Json> snapshot() const;
    Json snapshotToken(int index) const;
    bool isTokenComposing(int index) const;
    bool isValidIndex(int index) const;
    std::optional<int> findEditableTokenIndex(int start, int step) const;
    // Bumped whenever the tokens are built anew (a new sentence or word split).
    int sentenceGeneration() const { return m_sentenceGeneration; }

    void dispose();

private:
    void resetSentenceState(std::shared_ptr<ArticleTokenField> preservedController);
    void rememberConfig();
    void notifyChanged(std::optional<int> changedTokenIndex = std::nullopt);
    void updateShowAnswerAfterFill();
    void setWordTokenValue(int index, const QString& text);
    // Field, logical input and value at once; the field gets no composing range.
    void setTokenField(int index, const QString& text, const QString& tokenClass, bool correct,
                       int caret = -1);
    void toggleAudioFromToken(int index);

    // After the frame: one press arriving as key and text. On the next key: any other key,
    // a typed letter or a pointer press clears it.
    enum class SpaceGuardLapse { AfterFrame, OnNextKey };
    void armSpaceAdvanceGuard(std::optional<int> target,
                              SpaceGuardLapse lapse = SpaceGuardLapse::AfterFrame);
    void clearSpaceAdvanceGuard();
    bool isDuplicateSpaceAdvance(int index, std::optional<int> target);
    bool consumeLeakedEmptySpace(int index, const QString& input);

    void trackKeyboardSequence(const ArticleKeyInput& event);
    bool shouldPlayForStandaloneModifierRelease(int key);
    void seedModifierCandidateFromFocusedInput();
    void resetModifierAudioTracking();
    bool anyTokenHasFocus() const;
    // Deferred steps are dropped once the controller is gone.
    void later(bool afterFrame, std::function<void()> step);

    ArticleInputState& m_state;
    ArticleInputHost& m_host;
    ArticleInputConfig m_config;
    QSet<int> m_pressedKeys;
    bool m_rebuildingSentence = false;
    bool m_modifierCandidate = false;
    bool m_modifierSeededFromFocus = false;
    int m_scrollGeneration = 0;
    std::optional<int> m_spaceAdvanceTarget;
    SpaceGuardLapse m_spaceGuardLapse = SpaceGuardLapse::AfterFrame;
    int m_spaceAdvanceGeneration = 0;
    std::optional<int> m_pointerFocusIndex;
    bool m_pointerFocused = false;
    bool m_focusAfterSubmit = false;
    // Bumped by every sentence build, so that deferred steps of an older one drop out.
    int m_sentenceGeneration = 0;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace corvanta
