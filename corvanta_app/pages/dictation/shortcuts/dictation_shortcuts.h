#pragma once

#include <QKeyEvent>

#include <functional>
#include <vector>

namespace corvanta {

class DictationSessionController;

// One trigger key with the exact state of Control, Shift, Alt and Meta: a modifier not named must
// be up. Num Lock (the keypad flag) is ignored and auto-repeats are accepted.
struct DictationKeyActivator {
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    bool accepts(int pressedKey, Qt::KeyboardModifiers pressed) const;
    bool accepts(const QKeyEvent& event) const;
};

struct DictationShortcut {
    DictationKeyActivator activator;
    std::function<void()> callback;
};

using DictationShortcutTable = std::vector<DictationShortcut>;

// The page's key chords for one session; callbacks reach the collaborators through `session`
// each time they run. Alt+Space is present only when the mode is not "list" at build time, so
// the key layer rebuilds the table on every build of the page.
DictationShortcutTable buildDictationShortcuts(DictationSessionController& session);

// Runs the one entry that accepts the event; false when none does and the event passes upward.
bool dispatchDictationShortcut(const DictationShortcutTable& table, const QKeyEvent& event);

}  // namespace corvanta
