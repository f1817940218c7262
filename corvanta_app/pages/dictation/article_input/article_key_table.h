#pragma once

namespace corvanta {

enum class ArticleKeyPhase { Down, Repeat, Up };

// A key as a token's key handler sees it; `key` is a Qt::Key value or a key code.
struct ArticleKeyInput {
    int key = 0;
    ArticleKeyPhase phase = ArticleKeyPhase::Down;
    bool controlOrMeta = false;
    bool alt = false;
    bool shift = false;
    // The selection is a caret at offset 0 / at the end of the field text.
    bool caretAtStart = false;
    bool caretAtEnd = false;
    // The token Backspace acts on has a non-empty logical input.
    bool backspaceTargetHasInput = false;
};

enum class ArticleKeyAction {
    LetThrough,
    Consume,
    ToggleAudio,
    SpaceAdvance,
    ClearSentence,
    FillOrClear,
    ToggleOriginal,
    Previous,
    Submit,
    FocusPrevious,
    FocusNext,
    BackspaceToPrevious,
};

// The key table of the tokenized input for key-down and key-repeat events. Everything but the
// action is consumed, except LetThrough.
ArticleKeyAction articleKeyAction(const ArticleKeyInput& input);

bool isArticleModifierKey(int key);
bool isArticleSpaceKey(int key);

}  // namespace corvanta
