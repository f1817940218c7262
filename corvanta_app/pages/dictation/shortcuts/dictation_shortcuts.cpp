/*
 * Binds the dictation page's key chords to session actions and finds the one that answers a key
 * press. buildDictationShortcuts fills a flat table of activators and callbacks, and
 * dispatchDictationShortcut scans it from the front and runs the first match. The callbacks hold a
 * plain pointer to the session, so the session must outlive the table and its copies.
 */
#include "dictation_shortcuts.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/detached_task.h"

namespace corvanta {

namespace {

// The modifiers that take part in matching. Qt flags keypad keys with KeypadModifier, so without
// this mask the keypad's Enter would arrive as "Enter plus keypad" and never equal an entry
// registered with no modifiers.
constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

using Toggle = QCoro::Task<> (DictationPageSettingsControllerApi::*)();

}  // namespace

bool DictationKeyActivator::accepts(int pressedKey, Qt::KeyboardModifiers pressed) const {
    // Equality, not a subset test: Ctrl+Shift+Z masks to Control|Shift, which differs from
    // Control, so it does not trigger the Ctrl+Z entry. This also keeps Return and Shift+Return
    // apart whatever their order in the table.
    return pressedKey == key && (pressed & kChordModifiers) == modifiers;
}

bool DictationKeyActivator::accepts(const QKeyEvent& event) const {
    // Key releases are refused, otherwise one stroke would run its callback twice.
    return event.type() == QEvent::KeyPress && accepts(event.key(), event.modifiers());
}

DictationShortcutTable buildDictationShortcuts(DictationSessionController& session) {
    DictationSessionController* s = &session;
    DictationShortcutTable table;
    auto add = [&table](int key, Qt::KeyboardModifiers modifiers, std::function<void()> callback) {
        table.push_back({{key, modifiers}, std::move(callback)});
    };
    const Qt::KeyboardModifiers none;

    add(Qt::Key_Down, none, [s] { s->listMode().nextListModeEditorFromKeyboard(); });
    add(Qt::Key_Up, none, [s] { s->listMode().previousListModeEditorFromKeyboard(); });
    // Return is the main keyboard's Enter, Enter the keypad's.
    for (int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        add(enter, Qt::ShiftModifier, [s] { s->input().previousSubmitFromKeyboard(); });
        add(enter, none, [s] { s->input().nextWordFromKeyboard(); });
    }

    const std::pair<int, Toggle> toggles[] = {
        {Qt::Key_O, &DictationPageSettingsControllerApi::toggleShowOriginal},
        {Qt::Key_T, &DictationPageSettingsControllerApi::toggleShowTranslation},
        {Qt::Key_R, &DictationPageSettingsControllerApi::toggleShowErrorCompare},
        {Qt::Key_G, &DictationPageSettingsControllerApi::toggleShowWordImage},
        {Qt::Key_P, &DictationPageSettingsControllerApi::toggleShowPhonetic},
        {Qt::Key_S, &DictationPageSettingsControllerApi::toggleShowSyllables},
        {Qt::Key_E, &DictationPageSettingsControllerApi::toggleShowOriginalOnJump},
        {Qt::Key_I, &DictationPageSettingsControllerApi::toggleShowInputBox},
        {Qt::Key_N, &DictationPageSettingsControllerApi::toggleShowCharHint},
        {Qt::Key_L, &DictationPageSettingsControllerApi::toggleLongSentenceDictation},
        {Qt::Key_F, &DictationPageSettingsControllerApi::toggleLongSentenceFirstLetterHint},
    };
    for (const auto& [key, toggle] : toggles) {
        // The member pointer is copied into the callback because the toggles array is gone once
        // the build returns. The settings controller is looked up at each press, and the toggle's
        // coroutine is started without waiting for it.
        add(key, Qt::AltModifier, [s, toggle] { startDetached((s->settings().*toggle)()); });
    }

    // The mode is read once here, while playOrPause below reads it at each press.
    if (!session.state().modeState->isListMode()) {
        add(Qt::Key_Space, Qt::AltModifier, [s] { s->voiceInput().openRecordingPanel(); });
    }
    auto playOrPause = [s] {
        if (s->state().modeState->isListMode()) {
            s->playback().togglePlay();
        } else {
            s->playback().togglePracticeAudio();
        }
    };
    auto clearAndReplay = [s] {
        s->input().clearInputForNewWord(true);
        s->playback().playPracticeAudio();
    };
    // Either key works as the command key, which covers macOS, where Qt reports Command as Control
    // and the Control key as Meta. Holding both matches neither entry, since the match is exact.
    for (Qt::KeyboardModifier command : {Qt::ControlModifier, Qt::MetaModifier}) {
        add(Qt::Key_Space, command, playOrPause);
        add(Qt::Key_Z, command, clearAndReplay);
    }
    return table;
}

// The first match ends the scan, so a second entry with the same chord would never run.
bool dispatchDictationShortcut(const DictationShortcutTable& table, const QKeyEvent& event) {
    for (const DictationShortcut& shortcut : table) {
        if (shortcut.activator.accepts(event)) {
            shortcut.callback();
            return true;
        }
    }
    return false;
}

}  // namespace corvanta
