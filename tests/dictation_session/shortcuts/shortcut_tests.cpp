/*
 * Sends key chords through the table that buildDictationShortcuts makes from a real session
 * controller and checks which collaborator call each one ends in. The collaborators are fakes made
 * by a factory, and all of them write a short text to one shared log. The fixture's press() builds
 * a table, empties that log, dispatches a synthetic key event and returns the joined texts, which
 * the parameter table compares with the expected call. What the log gathers while the session
 * starts up is cleared first, so an assertion sees just the calls of the press.
 */
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

#include "../session/session_fakes.h"
#include "fake_timers.h"
#include "session_environment.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/shortcuts/dictation_shortcuts.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

using testing::SessionLog;

// The collaborators the table reaches, each noting the call it received.
template <typename Base>
class Noting : public Base {
public:
    // The log is a shared pointer, so each fake appends to the same list that the fixture reads
    // after a dispatch.
    explicit Noting(SessionLog log) : m_log(std::move(log)) {}

protected:
    void note(const QString& call) const { m_log->append(call); }
    SessionLog m_log;
};

class NotingInput final : public Noting<PracticeInputApi> {
public:
    using Noting::Noting;
    void nextWordFromKeyboard() override { note(QStringLiteral("enter")); }
    void previousSubmitFromKeyboard() override { note(QStringLiteral("shiftEnter")); }
    // The flag becomes part of the text: true gives "clear:1", so the Z rows also fail if the
    // shortcut passes false.
    void clearInputForNewWord(bool clearList) override {
        note(QStringLiteral("clear:%1").arg(clearList));
    }
};

class NotingListMode final : public Noting<PracticeListModeApi> {
public:
    using Noting::Noting;
    void nextListModeEditorFromKeyboard() override { note(QStringLiteral("down")); }
    void previousListModeEditorFromKeyboard() override { note(QStringLiteral("up")); }
};

class NotingSettings final : public Noting<DictationPageSettingsControllerApi> {
public:
    using Noting::Noting;
    // A QCoro task runs at once up to its first suspension, so the text is in the log when the
    // call returns and press() needs no event loop turn to see it.
    QCoro::Task<> toggleShowOriginal() override {
        note(QStringLiteral("original"));
        co_return;
    }
    QCoro::Task<> toggleLongSentenceFirstLetterHint() override {
        note(QStringLiteral("firstLetter"));
        co_return;
    }
};

class NotingPlayback final : public Noting<DictationPlaybackControllerApi> {
public:
    using Noting::Noting;
    void togglePlay() override { note(QStringLiteral("togglePlay")); }
    void togglePracticeAudio() override { note(QStringLiteral("togglePracticeAudio")); }
    void playPracticeAudio() override { note(QStringLiteral("playPractice")); }
};

class NotingVoiceInput final : public Noting<DictationVoiceInputPresenterApi> {
public:
    using Noting::Noting;
    void openRecordingPanel() override { note(QStringLiteral("voice")); }
};

// Overrides the creation of the five collaborators whose calls the tests expect; other parts come
// from the base factory. The two logs stay apart: the first goes to the base class, the second to
// the fakes, so the compared text holds nothing from the base factory's log.
class ShortcutFactory final : public testing::RecordingFactory {
public:
    ShortcutFactory(SessionLog build, SessionLog keys)
        : RecordingFactory(std::move(build)), m_keys(std::move(keys)) {}
    std::unique_ptr<DictationPageSettingsControllerApi> settings(Root&) override {
        return std::make_unique<NotingSettings>(m_keys);
    }
    std::unique_ptr<DictationPlaybackControllerApi> playback(Root&) override {
        return std::make_unique<NotingPlayback>(m_keys);
    }
    std::unique_ptr<PracticeInputApi> practiceInput(Root&) override {
        return std::make_unique<NotingInput>(m_keys);
    }
    std::unique_ptr<PracticeListModeApi> practiceListMode(Root&) override {
        return std::make_unique<NotingListMode>(m_keys);
    }
    std::unique_ptr<DictationVoiceInputPresenterApi> voiceInput(Root&) override {
        return std::make_unique<NotingVoiceInput>(m_keys);
    }

private:
    SessionLog m_keys;
};

// Owns the session and the things it is built on. The session gets raw pointers to the overlay and
// to ownerToken, so both have to outlive it; it is declared last and also released first in
// TearDown.
class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_shared<testing::FakeFrames>();
        // The overlay has to exist before the environment is made, because the environment takes
        // its raw pointer.
        overlay = std::make_unique<AppProcessingController>(frames, timers.timers());
        const DictationSessionEnvironment environment = testing::fakeSessionEnvironment(
            std::make_shared<ShortcutFactory>(buildLog, keys), overlay.get(), frames, timers);
        configuration.processingOwner = &ownerToken;
        session = std::make_unique<DictationSessionController>([] { return true; }, configuration,
                                                               nullptr, environment);
        session->initialize();
    }
    void TearDown() override {
        // The session goes first, then pending events run while the overlay, frames and timers are
        // still alive. In the opposite order, events posted during the session's destruction would
        // be left over for the next test.
        session.reset();
        QCoreApplication::processEvents();
    }

    // Presses one chord on the table built now; the call it made, or "none".
    QString press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
        // The table is built anew for each press, so a mode set beforehand with inListMode()
        // already counts while the table is built.
        const DictationShortcutTable table = buildDictationShortcuts(*session);
        // Cleared after the build, right before the dispatch, so earlier texts cannot leak into
        // the result.
        keys->clear();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        // A chord the table does not take gives "none", while one it takes without reaching a fake
        // gives an empty string, so the two outcomes stay distinct.
        if (!dispatchDictationShortcut(table, event)) {
            return QStringLiteral("none");
        }
        return keys->join(u',');
    }
    void inListMode() { session->state().modeState->activeMode = QStringLiteral("list"); }

    testing::FakeTimers timers;
    std::shared_ptr<testing::FakeFrames> frames;
    std::unique_ptr<AppProcessingController> overlay;
    SessionLog buildLog = std::make_shared<QStringList>();
    SessionLog keys = std::make_shared<QStringList>();
    DictationPageConfiguration configuration;
    int ownerToken = 0;
    std::unique_ptr<DictationSessionController> session;
};

// One row of the table: the chord, whether list mode is on before the table is built, and the
// expected log text. Several calls are joined by commas in the order they came, as in
// "clear:1,playPractice".
struct ChordCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool listMode;
    const char* call;
};

class ShortcutChords : public Shortcuts, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(ShortcutChords, mapsTheChordToItsAction) {
    const ChordCase c = GetParam();
    if (c.listMode) {
        inListMode();
    }
    EXPECT_EQ(press(c.key, c.modifiers), QString::fromLatin1(c.call));
}

// Default construction of the flags gives zero, meaning no modifier is held.
const Qt::KeyboardModifiers kNone;

// Space depends on the mode: with Alt it opens voice input in focus mode and matches nothing in
// list mode, and with Control or Meta it switches between practice audio and plain playback. The
// name of a row becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutChords,
    ::testing::Values(
        ChordCase{"arrowDown", Qt::Key_Down, kNone, false, "down"},
        ChordCase{"arrowUp", Qt::Key_Up, kNone, false, "up"},
        ChordCase{"enter", Qt::Key_Return, kNone, false, "enter"},
        ChordCase{"keypadEnterIgnoresNumLock", Qt::Key_Enter, Qt::KeypadModifier, false, "enter"},
        ChordCase{"shiftEnter", Qt::Key_Return, Qt::ShiftModifier, false, "shiftEnter"},
        ChordCase{"altO", Qt::Key_O, Qt::AltModifier, false, "original"},
        ChordCase{"altF", Qt::Key_F, Qt::AltModifier, false, "firstLetter"},
        ChordCase{"altShiftOMatchesNothing", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier,
                  false, "none"},
        ChordCase{"plainOMatchesNothing", Qt::Key_O, kNone, false, "none"},
        ChordCase{"altSpaceInFocusMode", Qt::Key_Space, Qt::AltModifier, false, "voice"},
        ChordCase{"altSpaceAbsentInListMode", Qt::Key_Space, Qt::AltModifier, true, "none"},
        ChordCase{"controlSpaceInFocusMode", Qt::Key_Space, Qt::ControlModifier, false,
                  "togglePracticeAudio"},
        ChordCase{"metaSpaceInListMode", Qt::Key_Space, Qt::MetaModifier, true, "togglePlay"},
        ChordCase{"controlZ", Qt::Key_Z, Qt::ControlModifier, false, "clear:1,playPractice"},
        ChordCase{"metaZ", Qt::Key_Z, Qt::MetaModifier, false, "clear:1,playPractice"},
        ChordCase{"controlShiftZMatchesNothing", Qt::Key_Z,
                  Qt::ControlModifier | Qt::ShiftModifier, false, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shortcuts, autoRepeatsRepeatTheToggle) {
    EXPECT_EQ(press(Qt::Key_O, Qt::AltModifier, true), QStringLiteral("original"));
}

TEST_F(Shortcuts, playOrPauseReadsTheModeWhenPressed) {
    // GIVEN a table built in focus mode WHEN the mode turns to list before the press
    const DictationShortcutTable table = buildDictationShortcuts(*session);
    // press() would not do here, since it builds its table after the mode change; the older table
    // shows that the action looks up the mode at dispatch time.
    inListMode();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
    keys->clear();
    ASSERT_TRUE(dispatchDictationShortcut(table, event));
    EXPECT_EQ(keys->join(u','), QStringLiteral("togglePlay"));
}

}  // namespace
}  // namespace corvanta
