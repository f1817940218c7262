/*
 * Checks how schedule settings are saved and read back through the preference store, under a key
 * that depends on the current account. Reading goes from stored text to settings or to nothing,
 * and loading puts the defaults where reading finds nothing. The store, the bound account and the
 * revision counter are shared by the whole process, so each test starts with a fresh store and a
 * bound account.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "memory_preference_store.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

class LearningScheduleSettingsStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move, after which the local pointer is empty. The installed store owns
        // the object, so this pointer is only for looking in and for provoking failures.
        m_preferences = store.get();
        installAppPreferenceStore(std::move(store));
        PracticeDataAccountScope::bind(QStringLiteral("learner@example.com"));
    }

    std::optional<LearningScheduleSettings> read() {
        // Unwraps the task's value, so it suits calls that are expected to succeed; save() hands
        // back the outcome to let a test examine the error.
        return *test::awaitOutcome(m_storage.read()).value;
    }
    LearningScheduleSettings load() { return *test::awaitOutcome(m_storage.load()).value; }
    test::Outcome<bool> save(const LearningScheduleSettings& settings) {
        return test::awaitOutcome((m_storage.save(settings)));
    }
    QString scopedKey() const {
        // Worked out at each call, because the key changes with the bound account.
        return PracticeDataAccountScope::keyFor(
            QString::fromLatin1(LearningScheduleSettingsStorage::kStorageKey));
    }

    MemoryPreferenceStore* m_preferences = nullptr;
    LearningScheduleSettingsStorage m_storage;
};

TEST_F(LearningScheduleSettingsStorageTest, NothingStoredGivesTheDefaults) {
    EXPECT_FALSE(read().has_value());
    const LearningScheduleSettings settings = load();
    EXPECT_TRUE(settings.reminderEnabled);
    EXPECT_EQ(settings.reminderHour, 20);
    EXPECT_EQ(settings.reminderMinute, 0);
    EXPECT_TRUE(settings.wordCardPopupEnabled);
    EXPECT_EQ(settings.wordCardPopupHour, 20);
    EXPECT_FALSE(settings.desktopWordCardEnabled);
    EXPECT_EQ(settings.desktopWordCardIntervalSeconds, 30);
}

TEST_F(LearningScheduleSettingsStorageTest, UnreadableStoredValuesReadAsNothing) {
    // Valid JSON is not enough: a list and a bare string are refused just like broken or blank
    // text.
    for (const char* stored : {"[1,2]", "not json", "   ", "\"text\""}) {
        m_preferences->setString(scopedKey(), QString::fromLatin1(stored));
        EXPECT_FALSE(read().has_value()) << stored;
        EXPECT_EQ(load(), LearningScheduleSettings{}) << stored;
    }
}

TEST_F(LearningScheduleSettingsStorageTest, SavedSettingsComeBackForTheirAccountOnly) {
    // GIVEN settings saved for one account
    LearningScheduleSettings settings;
    settings.reminderHour = 7;
    settings.desktopWordCardEnabled = true;
    ASSERT_FALSE(save(settings).error);
    EXPECT_EQ(m_preferences->getString(scopedKey()),
              QString::fromStdString(jsonDump(settings.toJson())));
    EXPECT_EQ(read(), settings);
    // WHEN another account becomes current THEN it sees the defaults, and the first account
    // its own settings again
    PracticeDataAccountScope::bind(QStringLiteral("other@example.com"));
    EXPECT_EQ(load(), LearningScheduleSettings{});
    // Padding and letter case do not make a new account, so this finds the first one's settings.
    PracticeDataAccountScope::bind(QStringLiteral(" Learner@Example.com "));
    EXPECT_EQ(load(), settings);
}

TEST_F(LearningScheduleSettingsStorageTest, NobodySignedInStoresAndReadsNothing) {
    // Saved while signed in, so the empty read at the end cannot be explained by an empty store.
    ASSERT_FALSE(save(LearningScheduleSettings{}).error);
    PracticeDataAccountScope::bind(std::nullopt);
    QSignalSpy revisions(&LearningScheduleSettingsStorage::revision(),
                         &LearningScheduleSettingsRevision::valueChanged);
    // Drops the write made above, leaving the log to show only what happens while nobody is signed
    // in.
    m_preferences->clearWriteLog();
    ASSERT_FALSE(save(LearningScheduleSettings{}).error);
    EXPECT_TRUE(m_preferences->writeLog().isEmpty());
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_FALSE(read().has_value());
}

TEST_F(LearningScheduleSettingsStorageTest, EverySaveRaisesTheRevisionAndAFailedOneThrows) {
    QSignalSpy revisions(&LearningScheduleSettingsStorage::revision(),
                         &LearningScheduleSettingsRevision::valueChanged);
    // The counter outlives a single test, so the check is relative to its value here.
    const int before = LearningScheduleSettingsStorage::revision().value();
    ASSERT_FALSE(save(LearningScheduleSettings{}).error);
    // Saving equal settings again still counts as a change.
    ASSERT_FALSE(save(LearningScheduleSettings{}).error);
    EXPECT_EQ(revisions.count(), 2);
    EXPECT_EQ(LearningScheduleSettingsStorage::revision().value(), before + 2);

    m_preferences->setFailWrites(true);
    LearningScheduleSettings changed;
    changed.reminderEnabled = false;
    const auto failed = save(changed);
    EXPECT_TRUE(test::errorAs<LearningScheduleSettingsWriteError>(failed).has_value());
    EXPECT_EQ(revisions.count(), 2);
    m_preferences->setFailWrites(false);
    // The failed save left the earlier stored value in place, with the reminder still on.
    EXPECT_EQ(load(), LearningScheduleSettings{});
}

}  // namespace
}  // namespace corvanta
