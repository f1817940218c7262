#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "profile_avatar_catalog.h"
#include "profile_page_state.h"
#include "services/backend/corvanta_authorization.h"
#include "services/storage/app_preferences.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

LoginUser userWith(const QString& email, const QString& cookie, bool guest = false) {
    LoginUser user;
    user.email = email;
    user.cookie = cookie;
    user.isGuest = guest;
    return user;
}

// The layout switches at exactly 700.
TEST(ProfileHubRules, theWideLayoutStartsAtSevenHundred) {
    EXPECT_TRUE(ProfilePageState::isWide(700));
    EXPECT_FALSE(ProfilePageState::isWide(699.9));
    EXPECT_TRUE(ProfilePageState::isWide(1280));
}

// GIVEN the menu THEN it holds the eleven destinations in order, in four cards with the login row
// last, and the account centre has no entry of its own.
TEST(ProfileHubRules, theMenuListsTheDestinationsInOrder) {
    QStringList ids;
    for (const ProfileMenuEntry& entry : ProfilePageState::menuEntries()) {
        ids << entry.id;
    }
    EXPECT_EQ(ids, QStringList({"wechat-binding", "data-backup", "cache", "devices",
                                "language.label", "configuration", "notification-management",
                                "software-update", "client-download", "help",
                                "about-agreements"}));
    ProfilePageState state;
    const QVariantList cards = state.menuCards();
    ASSERT_EQ(cards.size(), 3);
    const auto entriesOf = [&](int card) {
        return cards.at(card).toMap().value(QStringLiteral("entries")).toList().size();
    };
    EXPECT_EQ(entriesOf(0), 1);
    EXPECT_EQ(entriesOf(1), 6);
    EXPECT_EQ(entriesOf(2), 4);
}

// The destination table: which need an account, the narrow bar's title (none for the views
// with their own bar) and the wide frame's title (none for the unframed data backup).
TEST(ProfileHubRules, eachDestinationHasItsTitlesAndAccountNeed) {
    const struct {
        const char* id;
        bool needsUser;
        const char* narrowTitle;
        const char* wideTitle;
        bool framed;
    } rows[] = {
        {"account.label", true, "menu.my.account", "menu.my.account", true},
        {"wechat-binding", true, "login.wechat", "login.wechat", true},
        {"data-backup", false, "", "", false},
        {"cache", false, "cache.management", "cache.management", true},
        {"devices", true, "common.equipment.management", "common.equipment.management", true},
        {"language.label", false, "", "language.label", true},
        {"configuration", false, "common.colour.configuration", "common.colour.configuration",
         true},
        {"software-update", false, "common.check.updates", "common.software.update", true},
        {"client-download", false, "", "common.download.app", true},
        {"help", false, "common.help.center", "common.help.center", true},
        {"about-agreements", false, "common.about.and.agreements",
         "common.about.and.agreements", true},
        {"notification-management", false, "notification.management",
         "notification.management", true},
        {"no-such-destination", false, "", "", true},
    };
    ProfilePageState state;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const QString id = QString::fromLatin1(row.id);
        EXPECT_EQ(ProfilePageState::destinationNeedsUser(id), row.needsUser);
        EXPECT_EQ(ProfilePageState::narrowTitleFor(id), QString::fromLatin1(row.narrowTitle));
        EXPECT_EQ(ProfilePageState::wideTitleFor(id), QString::fromLatin1(row.wideTitle));
        EXPECT_EQ(state.framedInWide(id), row.framed);
        // Without a session every destination that needs an account asks to log in.
        EXPECT_EQ(state.needsLogin(id), row.needsUser);
    }
}

TEST(ProfileHubRules, aPushedPageFindsItsDestinationInItsLocation) {
    EXPECT_EQ(ProfilePageState::destinationIdForLocation("/profile/secondary/profile-cache"),
              "cache");
    EXPECT_EQ(ProfilePageState::destinationIdForLocation(
                  "/profile/secondary/profile-language.label"),
              "language.label");
    EXPECT_EQ(ProfilePageState::destinationIdForLocation("/profile/secondary/settings.label"), "");
    EXPECT_EQ(ProfilePageState::destinationIdForLocation("/profile"), "");
}

TEST(ProfileHubRules, theNameLineShowsTheGuestNameTheEmailOrTheLoginHint) {
    const QString hint = UiI18n::tr(QStringLiteral("common.check.account.informationLogging"));
    EXPECT_EQ(ProfilePageState::nameLineFor(std::nullopt), hint);
    EXPECT_EQ(ProfilePageState::nameLineFor(userWith(QStringLiteral("  "), QString())), hint);
    EXPECT_EQ(ProfilePageState::nameLineFor(userWith(QStringLiteral("a@b.test"), QString())),
              QStringLiteral("a@b.test"));
    const LoginUser guest = userWith(QStringLiteral("guest_1@guest.test"), QString(), true);
    EXPECT_EQ(ProfilePageState::nameLineFor(guest), guest.guestDisplayName());
}

// An index outside 0-9 draws index 0's picture; every option names its own asset.
TEST(ProfileHubRules, theAvatarCatalogueHasTenPicturesAndFallsBackToTheFirst) {
    ASSERT_EQ(ProfileAvatarCatalog::options().size(), 10);
    EXPECT_EQ(ProfileAvatarCatalog::options().first().assetPath,
              "assets/app_images/account_center/avatars/I_question_blue.webp");
    EXPECT_EQ(ProfileAvatarCatalog::options().last().assetPath,
              "assets/app_images/account_center/avatars/l_star_purple.webp");
    for (const int outside : {-1, 10, 12}) {
        EXPECT_EQ(ProfileAvatarCatalog::optionFor(outside).index, 0);
    }
    for (const ProfileAvatarOption& option : ProfileAvatarCatalog::options()) {
        EXPECT_FALSE(QImage(QLatin1Char(':') + option.assetPath).isNull()) << option.index;
    }
}

class ProfileHubStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        clearCorvantaAuthorization();
        writeCorvantaAuthorization(QString());
    }
    void TearDown() override { clearCorvantaAuthorization(); }
};

// GIVEN a hub WHEN a destination reports users THEN each non-empty credential becomes the
// runtime authorization, an empty one keeps the last, and once a logout cleared it no held
// user brings it back.
TEST_F(ProfileHubStateTest, adoptedUsersWriteTheAuthorizationUntilALogoutClearsIt) {
    ProfilePageState hub;
    hub.adoptUser(QVariant::fromValue(userWith("a@b.test", " a@b.test#token ")));
    EXPECT_EQ(readCorvantaAuthorization(), "a@b.test#token");
    EXPECT_TRUE(hub.hasUser());
    EXPECT_EQ(hub.nameLine(), "a@b.test");

    hub.adoptUser(QVariant::fromValue(userWith("a@b.test", "  ")));
    EXPECT_EQ(readCorvantaAuthorization(), "a@b.test#token");

    clearCorvantaAuthorization();
    hub.adoptUser(QVariant::fromValue(userWith("a@b.test", "a@b.test#old")));
    EXPECT_EQ(readCorvantaAuthorization(), QString());
    EXPECT_TRUE(isCorvantaAuthorizationCleared());
}

TEST_F(ProfileHubStateTest, anAvatarIndexOutsideTheCatalogueOrUnchangedIsIgnored) {
    ProfilePageState hub;
    QSignalSpy changes(&hub, &ProfilePageState::changed);
    for (const int ignored : {10, -1, 0}) {
        hub.adoptAvatar(ignored);
    }
    EXPECT_EQ(changes.count(), 0);
    hub.adoptAvatar(7);
    EXPECT_EQ(hub.avatarIndex(), 7);
    EXPECT_EQ(hub.avatarUrl(), ProfileAvatarCatalog::imageUrlFor(7));
    EXPECT_EQ(changes.count(), 1);
}

// Wide: a selection shows beside the menu and its back clears it; narrow pushes instead.
TEST_F(ProfileHubStateTest, theWideLayoutSelectsAndClears) {
    ProfilePageState hub;
    hub.setWidth(900);
    hub.selectEntry(QStringLiteral("cache"));
    EXPECT_EQ(hub.selectedId(), "cache");
    hub.clearSelection();
    EXPECT_EQ(hub.selectedId(), "");
    // Without anyone signed in the account centre is not opened.
    hub.openAccountCentre();
    EXPECT_EQ(hub.selectedId(), "");
}

}  // namespace
}  // namespace corvanta
