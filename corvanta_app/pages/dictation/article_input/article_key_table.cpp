/*
 * Turns one key event, with its modifier and caret flags, into a single action through a switch
 * that keeps no state, so the caller must have filled in the flags beforehand. Releases leave
 * early, and keys without a case pass through.
 */
#include "article_key_table.h"

#include <Qt>

namespace corvanta {

namespace {
// Keys also match by their lower-case key code.
constexpr int kLowerZ = 122;
constexpr int kLowerV = 118;
}  // namespace

bool isArticleModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Meta;
}

bool isArticleSpaceKey(int key) {
    return key == Qt::Key_Space;
}

ArticleKeyAction articleKeyAction(const ArticleKeyInput& in) {
    using A = ArticleKeyAction;
    if (in.phase == ArticleKeyPhase::Up) {
        return A::LetThrough;
    }
    const bool repeat = in.phase == ArticleKeyPhase::Repeat;
    switch (in.key) {
    case Qt::Key_Space:
        if (in.controlOrMeta) {
            return A::ToggleAudio;
        }
        if (in.alt) {
            return A::LetThrough;
        }
        // A held space advances once: the first press returns SpaceAdvance, and its repeats are
        // swallowed, so they neither advance again nor type spaces.
        return repeat ? A::Consume : A::SpaceAdvance;
    case Qt::Key_Z:
    case kLowerZ:
        return in.controlOrMeta ? A::ClearSentence : A::LetThrough;
    case Qt::Key_V:
    case kLowerV:
        return in.alt ? A::FillOrClear : A::LetThrough;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return A::ToggleOriginal;
    case Qt::Key_Return:
        return in.shift ? A::Previous : A::Submit;
    case Qt::Key_Left:
        // Focus moves only from the text's edge; with control, meta or shift, or a caret further
        // in, the field keeps the key for its own caret or selection.
        return in.controlOrMeta || in.shift || !in.caretAtStart ? A::LetThrough
                                                                 : A::FocusPrevious;
    case Qt::Key_Up:
        return A::FocusPrevious;
    case Qt::Key_Right:
        return in.controlOrMeta || in.shift || !in.caretAtEnd ? A::LetThrough : A::FocusNext;
    case Qt::Key_Down:
        return A::FocusNext;
    case Qt::Key_Backspace:
        return in.backspaceTargetHasInput ? A::LetThrough : A::BackspaceToPrevious;
    default:
        return A::LetThrough;
    }
}

}  // namespace corvanta
