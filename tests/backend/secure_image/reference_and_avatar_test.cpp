/*
 * Checks how an image id is read from a source string, and how a chosen avatar index is kept per
 * account. The parsing tests run a table of sources and also parse a built source back. The avatar
 * tests install an in-memory preference store before each test and keep a pointer to it, so they
 * can plant odd values, make writes fail and read the write log behind the preference functions.
 */
#include "memory_preference_store.h"
#include "services/secure_image/profile_avatar_preferences.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/storage/app_preferences.h"

#include <QCoroTask>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include "secure_image_test_support.h"

namespace corvanta {
namespace {

struct ParseCase {
    const char* name;
    QString source;
    // Empty when the source must be rejected.
    std::optional<QString> imageId;
};

class SecureImageReferenceTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SecureImageReferenceTest, tryParse) {
    const auto parsed = SecureImageReference::tryParse(GetParam().source);
    // Stops here on a mismatch, so the id below is dereferenced only when both sides hold one.
    ASSERT_EQ(parsed.has_value(), GetParam().imageId.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->imageId, *GetParam().imageId);
    }
}

// Trimming covers Unicode blanks such as U+3000 but only at the ends, so "a b" keeps its blank.
// The prefix is case-sensitive, and ids that could act as a path step or contain a separator are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Sources, SecureImageReferenceTest,
    ::testing::Values(
        ParseCase{"blanksAround", QStringLiteral(" \t\u3000secure-image:cover-7 \n"),
                  QStringLiteral("cover-7")},
        ParseCase{"innerBlankKept", QStringLiteral("secure-image:a b"), QStringLiteral("a b")},
        ParseCase{"prefixAlone", QStringLiteral("secure-image:"), std::nullopt},
        ParseCase{"dot", QStringLiteral("secure-image:."), std::nullopt},
        ParseCase{"dotDot", QStringLiteral("secure-image:.."), std::nullopt},
        ParseCase{"slash", QStringLiteral("secure-image:a/b"), std::nullopt},
        ParseCase{"backslash", QStringLiteral("secure-image:a\\b"), std::nullopt},
        ParseCase{"noPrefix", QStringLiteral("https://example.test/a.png"), std::nullopt},
        ParseCase{"prefixCase", QStringLiteral("Secure-Image:a"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecureImageReferenceRoundTrip, builtSourceParsesBack) {
    // A dot inside an id is fine; just "." and ".." as the whole id are refused.
    const QString id = QStringLiteral("词-42.png");
    EXPECT_EQ(SecureImageReference::tryParse(secureImageSourceForImageId(id))->imageId, id);
}

class ProfileAvatarPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move, because ownership goes to the installed preferences on the next
        // line.
        store = owned.get();
        installAppPreferenceStore(std::move(owned));
    }
    int load(const QString& account) {
        // A load without a value gives -1, which cannot be confused with 0, the answer for a
        // missing or unusable setting.
        return test::awaitOutcome(ProfileAvatarPreferences::load(account)).value.value_or(-1);
    }
    void save(const QString& account, int index) {
        test::awaitOutcome(ProfileAvatarPreferences::save(account, index));
    }
    MemoryPreferenceStore* store = nullptr;
};

TEST_F(ProfileAvatarPreferencesTest, keyIsTheHashOfTheTrimmedLowerCasedAccount) {
    const QString expected =
        QStringLiteral("corvanta_profile_avatar_v1_") +
        QString::fromLatin1(
            QCryptographicHash::hash("learner@corvanta.test", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(ProfileAvatarPreferences::storageKeyForAccount(" Learner@Corvanta.TEST "), expected);
    // A blank account shares the key of "anonymous", so an index saved for "" is loaded under that
    // name below.
    EXPECT_EQ(ProfileAvatarPreferences::storageKeyForAccount("  "),
              ProfileAvatarPreferences::storageKeyForAccount("anonymous"));

    save(" Learner@Corvanta.TEST ", 7);
    EXPECT_EQ(load("learner@corvanta.test"), 7);
    save("", 3);
    EXPECT_EQ(load("anonymous"), 3);
}

TEST_F(ProfileAvatarPreferencesTest, outOfRangeAndNonIntegerValuesAreIgnored) {
    save("a@corvanta.test", 10);
    save("a@corvanta.test", -1);
    // The log shows that 10 and -1 were dropped before reaching the store, not merely ignored when
    // loading.
    EXPECT_TRUE(store->writeLog().isEmpty());
    const QString key = ProfileAvatarPreferences::storageKeyForAccount("a@corvanta.test");
    store->setInt(key, 12);
    EXPECT_EQ(load("a@corvanta.test"), 0);
    // Text is not converted, even when it spells a valid index.
    store->setString(key, QStringLiteral("4"));
    EXPECT_EQ(load("a@corvanta.test"), 0);
    store->setFailWrites(true);
    save("a@corvanta.test", 2);
    EXPECT_EQ(load("a@corvanta.test"), 0);
}

TEST_F(ProfileAvatarPreferencesTest, deleteForAccountsRemovesEachKeyOnceAndNothingElse) {
    save("a@corvanta.test", 1);
    save("other@corvanta.test", 2);
    // Leaves out the writes of the two saves, so the log below holds the deletion alone.
    store->clearWriteLog();
    test::awaitOutcome(ProfileAvatarPreferences::deleteForAccounts(
        {QStringLiteral(" "), QStringLiteral("a@corvanta.test"), QStringLiteral("A@CORVANTA.TEST")}));
    // Both spellings of the account give one key, removed once. The blank entry is skipped and
    // does not remove the "anonymous" key.
    EXPECT_EQ(store->writeLog(),
              QStringList{QStringLiteral("remove:") +
                          ProfileAvatarPreferences::storageKeyForAccount("a@corvanta.test")});
    EXPECT_EQ(load("other@corvanta.test"), 2);
}

}  // namespace
}  // namespace corvanta
