#include "settings_feature_settings_page_state.h"
#include "settings_language_table.h"
#include "task_outcome.h"
#include "tessera_configuration_sidebar.h"
#include "theme_controller.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

TEST(SettingsRules, theReminderTimeIsTwoDigitsEach) {
    const struct {
        int hour;
        int minute;
        const char* text;
    } rows[] = {{7, 5, "07:05"}, {0, 0, "00:00"}, {20, 0, "20:00"}, {23, 59, "23:59"}};
    for (const auto& row : rows) {
        EXPECT_EQ(SettingsFeatureSettingsPageState::settingsFeatureFormatTime(row.hour, row.minute),
                  QString::fromLatin1(row.text));
    }
}

// The language table's rules for any locale, and the name the settings row shows.
TEST(SettingsRules, theLanguageTableMatchesByLanguageAndChineseScript) {
    const struct {
        const char* tag;
        const char* abbreviation;
        const char* nameKey;
        const char* nativeName;
    } rows[] = {
        {"zh", "简", "common.simplified.chinese", "简体中文"},
        {"zh-Hans-CN", "简", "common.simplified.chinese", "简体中文"},
        {"zh-Hant-TW", "繁", "common.traditional.chinese", "繁體中文"},
        {"en-GB", "EN", "pageStyle.transcribe.language.english", "English"},
        {"no", "NO", "common.norwegian", "Norsk"},
        {"fi", "FI", "common.finnish.text", "Suomi"},
        {"he", "HE", "", "简体中文"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const AppLocale locale = *AppLocale::parse(QString::fromLatin1(row.tag));
        EXPECT_EQ(settingsFeatureLanguageAbbreviation(locale), QString::fromUtf8(row.abbreviation));
        EXPECT_EQ(settingsFeatureLanguageNameKey(locale), QString::fromLatin1(row.nameKey));
        EXPECT_EQ(settingsFeatureLanguageName(locale), QString::fromUtf8(row.nativeName));
    }
    EXPECT_TRUE(settingsFeatureLocalesMatch(*AppLocale::parse("zh"), *AppLocale::parse("zh-Hans")));
    EXPECT_FALSE(settingsFeatureLocalesMatch(*AppLocale::parse("zh"), *AppLocale::parse("zh-Hant")));
    EXPECT_TRUE(settingsFeatureLocalesMatch(*AppLocale::parse("pt-BR"), *AppLocale::parse("pt")));
}

TEST(SettingsRules, thePickerGridHasOneTwoOrThreeColumns) {
    const std::pair<double, int> rows[] = {{499, 1}, {500, 2}, {799, 2}, {800, 3}};
    for (const auto& [width, columns] : rows) {
        EXPECT_EQ(settingsFeatureLanguageColumns(width), columns) << width;
    }
}

// The nearest step, a tie going to the lower one, and the controller's clamp behind it.
TEST(ThemeConfigurationRules, theScaleMarksItsNearestStep) {
    const std::pair<double, int> rows[] = {
        {1.0, 2}, {12.0 / 14.0, 0}, {17.0 / 14.0, 5}, {0.5, 0}, {2.0, 5},
        {15.6 / 14.0, 4},
    };
    for (const auto& [scale, step] : rows) {
        EXPECT_EQ(TesseraConfigurationRules::nearestScaleIndex(scale), step) << scale;
    }
}

TEST(ThemeConfigurationRules, theDrawerIsEightyPercentWideAtMostThreeHundredFifty) {
    EXPECT_DOUBLE_EQ(TesseraConfigurationSidebar::drawerWidthFor(600), 350);
    EXPECT_DOUBLE_EQ(TesseraConfigurationSidebar::drawerWidthFor(1280), 350);
    EXPECT_DOUBLE_EQ(TesseraConfigurationSidebar::drawerWidthFor(400), 320);
}

// GIVEN the theme controller WHEN the page's controls choose THEN the scale, mode and colour
// change through it; off sets light even from the system mode.
TEST(ThemeConfigurationRules, choicesGoToTheThemeController) {
    ThemeController* theme = ThemeController::instance();
    TesseraConfigurationRules::chooseScaleStep(5);
    EXPECT_DOUBLE_EQ(theme->scale(), 17.0 / 14.0);
    TesseraConfigurationRules::choosePrimaryColor(0);
    EXPECT_EQ(theme->primaryColor().rgba(), 0xFF10B981u);
    theme->setThemeMode(ThemeController::ThemeMode::System);
    TesseraConfigurationRules::setDark(false);
    EXPECT_EQ(theme->themeMode(), ThemeController::ThemeMode::Light);
    TesseraConfigurationRules::setDark(true);
    EXPECT_TRUE(TesseraConfigurationRules::isDark(static_cast<int>(theme->themeMode()), false));
    EXPECT_TRUE(TesseraConfigurationRules::isDark(
        static_cast<int>(ThemeController::ThemeMode::System), true));
    // Back to the defaults for the other cases.
    TesseraConfigurationRules::chooseScaleStep(2);
    TesseraConfigurationRules::choosePrimaryColor(2);
    TesseraConfigurationRules::setDark(false);
}

// A settings page over a recording storage whose saves are held until released.
class SettingsPageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state.setStorage(
            [this]() -> QCoro::Task<LearningScheduleSettings> {
                if (m_loadFails) {
                    throw std::runtime_error("unreadable");
                }
                co_return m_stored;
            },
            [this](LearningScheduleSettings settings) -> QCoro::Task<> {
                if (m_saveFails) {
                    throw std::runtime_error("refused");
                }
                m_saved.append(settings);
                m_stored = settings;
                co_return;
            });
    }

    void load() {
        ASSERT_FALSE(awaitOutcome(m_state.settingsFeatureLoadLearningSettings()).error);
    }

    SettingsFeatureSettingsPageState m_state;
    LearningScheduleSettings m_stored;
    QList<LearningScheduleSettings> m_saved;
    bool m_loadFails = false;
    bool m_saveFails = false;
};

TEST_F(SettingsPageStateTest, aPickedTimeSavesTheWholeRecordWithTheWordCardUnchanged) {
    // GIVEN stored settings whose word-card half differs from the defaults
    m_stored.wordCardPopupHour = 9;
    m_stored.desktopWordCardEnabled = true;
    load();
    EXPECT_FALSE(m_state.loading());

    // WHEN 7:05 is picked THEN it shows as 07:05 and the save keeps the word-card fields
    m_state.applyPickedTime(m_state.settings(), QVariantMap{{"hour", 7}, {"minute", 5}});
    EXPECT_EQ(m_state.reminderTimeText(), "07:05");
    ASSERT_FALSE(awaitOutcome(m_state.whenSaved()).error);
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first().reminderHour, 7);
    EXPECT_EQ(m_saved.first().reminderMinute, 5);
    EXPECT_EQ(m_saved.first().wordCardPopupHour, 9);
    EXPECT_TRUE(m_saved.first().desktopWordCardEnabled);

    // WHEN the picker is cancelled THEN nothing changes and nothing is saved
    m_state.applyPickedTime(m_state.settings(), QVariant());
    ASSERT_FALSE(awaitOutcome(m_state.whenSaved()).error);
    EXPECT_EQ(m_saved.size(), 1);
}

TEST_F(SettingsPageStateTest, quickTogglesSaveInOrderAndTheLastWins) {
    load();
    m_state.setReminderEnabled(false);
    m_state.setReminderEnabled(true);
    m_state.setReminderEnabled(false);
    EXPECT_FALSE(m_state.reminderEnabled());
    ASSERT_FALSE(awaitOutcome(m_state.whenSaved()).error);
    ASSERT_EQ(m_saved.size(), 3);
    EXPECT_FALSE(m_saved.at(0).reminderEnabled);
    EXPECT_TRUE(m_saved.at(1).reminderEnabled);
    EXPECT_FALSE(m_stored.reminderEnabled);
    // Turned on again, the kept time shows.
    m_state.setReminderEnabled(true);
    EXPECT_EQ(m_state.reminderTimeText(), "20:00");
}

// A failed load leaves the defaults on show; a failed save is silent and later saves still run.
TEST_F(SettingsPageStateTest, failuresKeepTheDefaultsAndTheChain) {
    m_loadFails = true;
    load();
    EXPECT_FALSE(m_state.loading());
    EXPECT_EQ(m_state.settings(), LearningScheduleSettings());
    m_saveFails = true;
    m_state.setReminderEnabled(false);
    ASSERT_FALSE(awaitOutcome(m_state.whenSaved()).error);
    EXPECT_FALSE(m_state.reminderEnabled());
    m_saveFails = false;
    m_state.setReminderEnabled(true);
    ASSERT_FALSE(awaitOutcome(m_state.whenSaved()).error);
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_TRUE(m_saved.first().reminderEnabled);
}

}  // namespace
}  // namespace corvanta
