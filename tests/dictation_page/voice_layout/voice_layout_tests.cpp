/*
 * Opens the voice recording panel of a session and checks whether it comes up in its compact form,
 * for a table of window and study panel widths. Each case hands the widths to the page scope and
 * the study panel's visibility to the session settings, then reads the outcome from the session's
 * audio state.
 */
#include <QCoreApplication>

#include "fake_timers.h"
#include "session_environment.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "widgets/app_processing_controller.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

struct LayoutCase {
    double width;
    bool studyShown;
    double studyWidth;
    bool compact;
};

// Alt+Space on a real session whose page scope reports the window and study panel widths.
class VoicePanelLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The scope is attached here and detached in TearDown, while the session still exists.
    void SetUp() override { scope.setSession(session.get()); }
    void TearDown() override { scope.setSession(nullptr); }

    // Declared first because session below is a reference into it.
    testing::FakeTimedSession real{{QStringLiteral("apple")}};
    std::unique_ptr<DictationSessionController>& session = real.session;
    DictationPageScope scope;
};

TEST_P(VoicePanelLayout, theRecordingPanelOpensCompactWhenThePageLeavesTooLittleRoom) {
    const LayoutCase c = GetParam();
    scope.setWindowWidth(c.width);
    scope.setStudyPanelWidth(c.studyWidth);
    dynamic_cast<DictationPageSettingsController&>(session->settings()).display.showStudyPanel =
        c.studyShown;
    // Checks that the setting reaches the scope before the panel opens; otherwise the case would
    // measure the wrong layout.
    ASSERT_EQ(scope.showStudyPanel(), c.studyShown);

    session->voiceInput().openRecordingPanel();

    const DictationAudioState& audio = *session->state().audioState;
    EXPECT_TRUE(audio.voicePanelOpen);
    // The 560 case expects compact even with the study panel hidden, so the width left beside that
    // panel is not the sole criterion.
    EXPECT_EQ(audio.mobileAudioPanelOpen, c.compact);
}

// 900 - 460 leaves 440, under the 500 the inline panel needs.
INSTANTIATE_TEST_SUITE_P(Widths, VoicePanelLayout,
                         ::testing::Values(LayoutCase{900, true, 460, true},
                                           LayoutCase{900, false, 460, false},
                                           LayoutCase{900, true, 300, false},
                                           LayoutCase{560, false, 0, true},
                                           LayoutCase{1280, true, 460, false}));

}  // namespace
}  // namespace corvanta
