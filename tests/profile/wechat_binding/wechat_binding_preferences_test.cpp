#include "memory_preference_store.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_binding_support.h"
#include "wechat_feature_access.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

bool suppressed(WechatBindingPreferences& preferences, const QString& email) {
    return awaitOutcome(preferences.isSuppressed(email)).value.value_or(false);
}

TEST(WechatBindingPreferencesTest, storesTheTrimmedLowerCaseKeyAndAnswersForBothForms) {
    // GIVEN an e-mail written with capitals and a trailing blank
    MemoryPreferenceStore store;
    WechatBindingPreferences preferences(store);
    const QString written = QStringLiteral("Binding.Learner@Corvanta.TEST ");

    // WHEN the learner chooses not to be asked again
    ASSERT_TRUE(awaitOutcome(preferences.setSuppressed(written)).value);

    // THEN one entry under the trimmed, lower-cased e-mail holds true
    EXPECT_EQ(
        store.keys(),
        QStringList{QStringLiteral("wechat_binding_suppressed_binding.learner@corvanta.test")});
    EXPECT_EQ(store.getBool(store.keys().first()), std::optional<bool>(true));
    EXPECT_TRUE(suppressed(preferences, written));
    EXPECT_TRUE(suppressed(preferences, QStringLiteral("binding.learner@corvanta.test")));
    EXPECT_FALSE(suppressed(preferences, QStringLiteral("other@corvanta.test")));
}

TEST(WechatBindingPreferencesTest, blankEmailsAndStorageErrorsGiveFalse) {
    MemoryPreferenceStore store;
    WechatBindingPreferences preferences(store);
    // A blank e-mail is neither stored nor found.
    ASSERT_TRUE(awaitOutcome(preferences.setSuppressed(QStringLiteral(" \u3000"))).value);
    EXPECT_TRUE(store.writeLog().isEmpty());
    EXPECT_FALSE(suppressed(preferences, QString()));
    EXPECT_TRUE(WechatBindingPreferences::keyFor(QStringLiteral("  ")).isEmpty());

    // A write that fails is swallowed; the learner is asked again.
    store.setFailWrites(true);
    EXPECT_FALSE(awaitOutcome(preferences.setSuppressed(QStringLiteral("a@b.test"))).error);
    EXPECT_FALSE(suppressed(preferences, QStringLiteral("a@b.test")));

    // A value of another type is no suppression.
    store.setFailWrites(false);
    store.setString(WechatBindingPreferences::keyFor(QStringLiteral("a@b.test")), "true");
    EXPECT_FALSE(suppressed(preferences, QStringLiteral("a@b.test")));
}

TEST(WechatBindingPreferencesTest, neverShowAgainStoresTheChoiceThenAsksToClose) {
    // GIVEN the application's store and a binding state for the learner
    auto owned = std::make_unique<MemoryPreferenceStore>();
    MemoryPreferenceStore* store = owned.get();
    installAppPreferenceStore(std::move(owned));
    WechatBindingDependencies dependencies;
    auto log = std::make_shared<test::BindingLog>();
    dependencies.createBackend = [log] { return std::make_unique<test::FakeBindingBackend>(log); };
    WechatBindingDialogState state(dependencies);
    state.setUser(test::learner());
    QSignalSpy close(&state, &WechatBindingDialogState::closeRequested);

    // WHEN the learner chooses not to be asked again
    state.neverShowAgain();

    // THEN the entry is stored before the dialog is asked to close, and the entry point sees it
    ASSERT_TRUE(test::spinUntil([&] { return close.count() == 1; }));
    EXPECT_EQ(store->getBool(WechatBindingPreferences::keyFor(test::learner().email)),
              std::optional<bool>(true));
    EXPECT_TRUE(
        awaitOutcome(isWechatBindingSuppressed(QStringLiteral(" BINDING.learner@corvanta.test")))
            .value.value_or(false));
    EXPECT_FALSE(awaitOutcome(isWechatBindingSuppressed(QString())).value.value_or(true));
}

}  // namespace
}  // namespace corvanta
