#include <gtest/gtest.h>

#include "dictation_settings_panel_rules.h"
#include "dictation_settings_tabs_model.h"
#include "eventually.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/settings/dictation_page_preferences.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "l10n/uii18n.h"
#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "session_environment.h"

namespace corvanta {
namespace {

// The tab controls over a real session and its page settings controller, as the panel drives
// them: what a control sets is what the session and the panel read back.
class SettingsTabsOnASession : public ::testing::Test {
protected:
    void SetUp() override { model.setSession(session.get()); }
    void TearDown() override { model.setSession(nullptr); }

    DictationPageSettingsController& settings() {
        return dynamic_cast<DictationPageSettingsController&>(session->settings());
    }
    QVariant value(const char* key) const { return model.values().value(QLatin1String(key)); }

    testing::FakeTimedSession real{{QStringLiteral("apple"), QStringLiteral("pear")}};
    std::unique_ptr<DictationSessionController>& session = real.session;
    DictationSettingsTabsModel model;
};

TEST_F(SettingsTabsOnASession, aSwitchReachesTheDisplaySettingsAndReadsBack) {
    for (const bool on : {false, true}) {
        model.setPreference(QStringLiteral("dictation_show_phonetic"), on);
        EXPECT_EQ(settings().display.showPhonetic, on);
        EXPECT_EQ(value("dictation_show_phonetic").toBool(), on);
    }
    model.setPreference(QStringLiteral("dictation_recitation_mode_enabled"), true);
    EXPECT_TRUE(session->state().modeState->recitationModeEnabled);
    EXPECT_TRUE(value("dictation_recitation_mode_enabled").toBool());
}

struct CountCase {
    const char* key;
    int typed;
    int stored;
};

// Every count field keeps to 1..100, the replay duration and loop interval included.
TEST_F(SettingsTabsOnASession, countFieldsKeepToOneThroughAHundred) {
    const CountCase cases[] = {
        {"dictation_audio_repeat_count", 150, 100},
        {"dictation_audio_repeat_count", 0, 1},
        {"dictation_practice_repeat_count", 7, 7},
        {"dictation_play_wrong_review_duration", 101, 100},
        {"dictation_play_wrong_loop_interval", -3, 1},
        {"dictation_wrong_word_correct_count", 250, 100},
    };
    for (const CountCase& c : cases) {
        model.setPreference(QString::fromLatin1(c.key), c.typed);
        EXPECT_EQ(value(c.key).toInt(), c.stored) << c.key << " typed " << c.typed;
    }
    EXPECT_EQ(session->state().audioRepeatCount, 1);
    EXPECT_EQ(session->state().reviewState.playWrongLoopInterval, 1);
}

TEST_F(SettingsTabsOnASession, aSpeedStopSetsThePlaybackSpeedAndAnUnknownStopDoesNothing) {
    const QVariantList stops = DictationSettingsPanelRules::speedStops();
    ASSERT_GE(stops.size(), 2);
    model.chooseSpeedStop(1);
    EXPECT_DOUBLE_EQ(session->state().playbackSpeed, stops.at(1).toDouble());
    EXPECT_DOUBLE_EQ(value("dictation_playback_speed").toDouble(), stops.at(1).toDouble());
    model.chooseSpeedStop(int(stops.size()));
    model.chooseSpeedStop(-1);
    EXPECT_DOUBLE_EQ(session->state().playbackSpeed, stops.at(1).toDouble());
}

TEST_F(SettingsTabsOnASession, theModeRowSwitchesBetweenListFocusAndListenOnly) {
    const DictationModeState& mode = *session->state().modeState;
    model.chooseMode(QStringLiteral("list"));
    ASSERT_EVENTUALLY(mode.activeMode == QLatin1String("list"), 5000);
    model.chooseMode(QStringLiteral("listen"));
    ASSERT_EVENTUALLY(mode.listenOnlyActive, 5000);
    model.chooseMode(QStringLiteral("focus"));
    ASSERT_EVENTUALLY(!mode.listenOnlyActive && mode.activeMode == QLatin1String("focus"), 5000);
}

// GIVEN a section being practised WHEN another accent is chosen THEN the session takes and saves
// it, the current word is read again, and the section's audio is checked afresh behind the
// blocking "preparing audio" overlay; choosing the accent already set does nothing.
TEST_F(SettingsTabsOnASession, anAccentChangeIsSavedAndPreparesTheSectionsAudioAgain) {
    DictationState& state = session->state();
    // Past the first load: the preparation shows in the overlay, not on the loading page.
    state.isLoading = false;
    ASSERT_NE(state.audioAccent, QStringLiteral("en-GB"));
    const int wordVersion = state.currentWordVersion;
    std::optional<QString> shownWhileBlocking;
    // Ends with the test body: the session's dispose still publishes to the overlay.
    QObject watcher;
    QObject::connect(real.overlay.get(), &AppProcessingController::stateChanged, &watcher, [&] {
        if (!shownWhileBlocking && real.overlay->isVisible() && real.overlay->showsBarrier()) {
            shownWhileBlocking = real.overlay->message();
        }
    });

    model.chooseAccent(QStringLiteral("en-GB"));
    ASSERT_EVENTUALLY(shownWhileBlocking.has_value(), 5000);
    EXPECT_TRUE(shownWhileBlocking->startsWith(
        UiI18n::tr(QStringLiteral("common.prepare.audio.exercise"))))
        << shownWhileBlocking->toStdString();
    EXPECT_EQ(state.audioAccent, QStringLiteral("en-GB"));
    EXPECT_EQ(state.currentWordVersion, wordVersion + 1);
    // Saved with the page settings of the learner (none signed in here).
    const auto stored = [] {
        return Json::parse(appPreferenceStore()
                               .getString(DictationPagePreferencesStore::storageKeyForAccount({}))
                               .value_or(QStringLiteral("{}"))
                               .toStdString(),
                           nullptr, false);
    };
    ASSERT_EVENTUALLY(stored().value("dictation_audio_accent", "") == "en-GB", 5000);

    model.chooseAccent(QStringLiteral("en-GB"));
    EXPECT_EQ(state.currentWordVersion, wordVersion + 1);
}

}  // namespace
}  // namespace corvanta
