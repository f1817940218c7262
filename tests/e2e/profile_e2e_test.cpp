// The module's entry against the stand-in backend on the offscreen platform: the account menu
// leads to the profile hub, whose wide layout shows its destinations beside the menu (the
// interface language, the colour configuration, the WeChat binding) and whose narrow layout
// pushes them as pages; the account menu's theme panel and settings page; the about rows open
// the privacy policy and the user agreement in the web view. Screenshots wide and narrow.
#include "app_end_to_end.h"

#include "chinese_texts.h"

#include "l10n/uii18n.h"
#include "qt_web_engine_view_platform.h"
#include "services/app_update/app_version.h"
#include "services/backend/app_config.h"
#include "services/auth/login_storage.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/secure_image/profile_avatar_preferences.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/word_card/desktop_word_card_floating_service.h"
#include "theme_controller.h"
#include "web_engine_setup.h"
#include "web_view_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Emits the control block of a shared bool in this program, which exports it ahead of the web
// engine's copy (see tests/e2e/CMakeLists.txt).
[[maybe_unused]] const std::shared_ptr<bool> kProgramsOwnControlBlock =
    std::make_shared<bool>(false);

namespace corvanta {
namespace {

// Set up as the host does, before the shared main makes the application object.
const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

class ProfileEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    void openProfileFromTheAccountMenu() {
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                           QStringLiteral("account-menu-profile")));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-profile")));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/profile"); }))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("profile-menu-pane")); }));
    }

    // The menu scrolls: an entry below the window is brought into it first.
    void openEntry(const QString& id, const QString& shownName) {
        const QString entry = QStringLiteral("profile-menu-") + id;
        ASSERT_TRUE(waitFor([&] { return shown(entry); })) << entry.toStdString();
        scrollIntoView(entry);
        ASSERT_NO_FATAL_FAILURE(tapUntilShown(entry, shownName));
    }

    // Read as the login does (a fresh handle: an older one ends silently after a logout).
    static bool autoLoginStored() {
        LoginStorage storage;
        return test::awaitOutcome(storage.readAutoLoginRecord()).value.value_or(std::nullopt).has_value();
    }

    QString shownText(const QString& name) const {
        QQuickItem* target = shownOne(name);
        return target ? target->property("text").toString() : QString();
    }

    static LearningScheduleSettings storedSchedule() {
        return test::awaitOutcome(LearningScheduleSettingsStorage().load())
            .value.value_or(LearningScheduleSettings{});
    }
};

TEST_F(ProfileEndToEnd, theAccountMenuOpensTheHubWhoseDestinationsShowWideAndNarrow) {
    // GIVEN a fresh start and the demo login WHEN the account menu's profile is chosen
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(openProfileFromTheAccountMenu());

    // THEN the hub shows the account, the placeholder beside the menu and the logout row
    EXPECT_EQ(shownText(QStringLiteral("profile-mobile-name")), QStringLiteral("demo@corvanta.test"));
    EXPECT_TRUE(shown(QStringLiteral("app-startup-static-placeholder")));
    EXPECT_EQ(shownText(QStringLiteral("profile-login-row-label")),
              UiI18n::tr(QStringLiteral("account.main.logout")));
    for (const char* id : {"wechat-binding", "data-backup", "cache", "devices", "language.label",
                           "configuration", "notification-management", "software-update",
                           "client-download", "help", "about-agreements"}) {
        EXPECT_TRUE(shown(QStringLiteral("profile-menu-") + QLatin1String(id))) << id;
    }
    screenshot(QStringLiteral("e2e_profile_hub_wide.png"));

    // WHEN the WeChat binding is chosen THEN the built binding page shows framed beside the menu
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("wechat-binding"),
                                      QStringLiteral("wechat-binding-page")));
    EXPECT_TRUE(shown(QStringLiteral("profile-secondary-page-frame")));
    screenshot(QStringLiteral("e2e_profile_wechat_binding_wide.png"));
    // Its description is said once, by the page's header card.
    EXPECT_EQ(testing::visibleTexts(*window).count(UiI18n::tr(QStringLiteral("wechat.description"))), 1)
        << testing::visibleTexts(*window).join(QStringLiteral(" | ")).toStdString();
    // Its back brings the placeholder back.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("profile-secondary-page-back")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-startup-static-placeholder")); }));

    // WHEN the devices are shown THEN this computer and the demo's browser are listed, and the
    // browser can be signed out
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("devices"),
                                      QStringLiteral("device-card-demo-web-browser")));
    EXPECT_EQ(testing::findItems(window->contentItem(), QStringLiteral("device-name")).size(), 2);
    // Both places in one language: "中国 · 上海" beside "China · Shanghai" read as two places.
    QStringList places;
    for (QQuickItem* place : testing::findItems(window->contentItem(), QStringLiteral("device-location"))) {
        places << place->property("text").toString();
    }
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places.first(), places.last()) << places.join(QStringLiteral(" | ")).toStdString();
    screenshot(QStringLiteral("e2e_profile_devices_wide.png"));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("device-revoke-demo-web-browser"),
                                     QStringLiteral("app-confirm-confirm")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("device-card-demo-web-browser")); }));
    EXPECT_TRUE(shown(QStringLiteral("device-name")));

    // WHEN the cache page empties the word-audio cache THEN it reads 0 B at once
    const QString audioCache =
        QDir(AppDirectories::applicationSupport()).filePath(QStringLiteral("corvanta_audio_cache_v4"));
    ASSERT_TRUE(QDir().mkpath(audioCache));
    QFile cached(QDir(audioCache).filePath(QStringLiteral("apple.mp3")));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write(QByteArray(1536, 'a'));
    cached.close();
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("cache"), QStringLiteral("audio-cache-size")));
    ASSERT_TRUE(waitFor([&] { return shownText(QStringLiteral("audio-cache-size")) == QStringLiteral("1.5 KB"); }))
        << shownText(QStringLiteral("audio-cache-size")).toStdString();
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("clear-audio-cache"),
                                     QStringLiteral("app-confirm-confirm")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] { return shownText(QStringLiteral("audio-cache-size")) == QStringLiteral("0 B"); }));
    EXPECT_FALSE(QFileInfo::exists(cached.fileName()));
    screenshot(QStringLiteral("e2e_profile_cache_wide.png"));

    // WHEN about is chosen THEN its rows show with the running version, and the licence row
    // opens the bundled components' licences
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("about-agreements"),
                                      QStringLiteral("about-row-version-info")));
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("about-row-version-info-trailing")) ==
               QStringLiteral("v") + currentAppPackageInfo().version;
    })) << shownText(QStringLiteral("about-row-version-info-trailing")).toStdString();
    for (const char* row : {"about-row-privacy-policy", "about-row-user-agreement",
                            "about-row-ip-statement", "about-row-open-source-licenses"}) {
        EXPECT_TRUE(shown(QLatin1String(row))) << row;
    }
    screenshot(QStringLiteral("e2e_profile_about_wide.png"));
    // The notice opens in its dialog, whose close control closes it
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("about-row-ip-statement"),
                                     QStringLiteral("about-ip-notice-text")));
    EXPECT_EQ(shownText(QStringLiteral("p-dialog-title")),
              UiI18n::tr(QStringLiteral("common.intellectual.property.statement")));
    // The notice is the interface language's, not a fixed Chinese text.
    EXPECT_EQ(shownText(QStringLiteral("about-ip-notice-text")),
              UiI18n::tr(QStringLiteral("about.ipNotice.body"), {AppConfig::current().supportEmail}));
    screenshot(QStringLiteral("e2e_profile_ip_notice_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("p-dialog-close")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("about-ip-notice-text")); }));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("about-row-open-source-licenses"),
                                     QStringLiteral("open-source-license-1")));
    screenshot(QStringLiteral("e2e_profile_open_source_licenses_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("open-source-licenses-back")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("about-row-version-info")); }));

    // WHEN English is chosen in the language destination THEN the whole interface reads English
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("language.label"),
                                      QStringLiteral("language-option-en")));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("language-option-en")));
    ASSERT_TRUE(waitFor([&] { return UiI18n::currentCatalogueName() == QStringLiteral("en"); }));
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("profile-login-row-label")) == QStringLiteral("Log out") ||
               shownText(QStringLiteral("profile-login-row-label")) ==
                   UiI18n::tr(QStringLiteral("account.main.logout"));
    }));
    EXPECT_NE(UiI18n::tr(QStringLiteral("account.main.logout")), QStringLiteral("退出登录"));
    EXPECT_TRUE(shown(QStringLiteral("language-selected-indicator")));

    // WHEN dark mode and the largest text scale are set in the colour configuration
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("configuration"),
                                      QStringLiteral("tessera-configuration-dark-mode-switch")));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-configuration-dark-mode-switch")));
    ASSERT_TRUE(waitFor([&] { return ThemeController::instance()->isDark(); }));
    for (int step = 0; step < 8 && ThemeController::instance()->scale() < 17.0 / 14.0 - 1e-6;
         ++step) {
        const double before = ThemeController::instance()->scale();
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("p-scale-selector-plus")));
        waitFor([&] { return ThemeController::instance()->scale() > before; }, 3000);
    }
    // THEN the theme follows at once
    EXPECT_DOUBLE_EQ(ThemeController::instance()->scale(), 17.0 / 14.0);
    screenshot(QStringLiteral("e2e_profile_configuration_wide.png"));

    // WHEN the window narrows THEN the menu shows alone and a destination is pushed as a page
    window->resize(600, 800);
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("profile-detail-pane")); }));
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("configuration"),
                                      QStringLiteral("profile-destination-page-configuration")));
    EXPECT_EQ(location(), QStringLiteral("/profile/secondary/profile-configuration"));
    screenshot(QStringLiteral("e2e_profile_configuration_narrow.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("profile-destination-back")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/profile"); }));
    screenshot(QStringLiteral("e2e_profile_hub_narrow.png"));

    window->resize(1280, 800);
    // The account menu's help centre: the stand-in's group picture (an https address) and the
    // Telegram one (a data URL).
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-help")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-help")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("help-center-page")); }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("help-qr-web-image")); }));
    screenshot(QStringLiteral("e2e_profile_help_centre_group_wide.png"));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("help-support-tab-telegram"),
                                     QStringLiteral("help-telegram-default-image")));
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* image = shownOne(QStringLiteral("help-telegram-default-image"));
        return image && image->property("source").toUrl().scheme() == QStringLiteral("data");
    }));
    screenshot(QStringLiteral("e2e_profile_help_centre_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("help-center-back")));

    // The account menu's theme panel opens as a drawer on a wide window.
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    ThemeController::instance()->setScale(1.0);
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-color-config")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-color-config")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tessera-configuration-drawer")); }));
    // At the right edge, 350 wide, once it has slid in.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* drawer = shownOne(QStringLiteral("tessera-configuration-drawer"));
        const QRectF area = drawer->mapRectToScene(QRectF(0, 0, drawer->width(), drawer->height()));
        return qFuzzyCompare(area.right(), qreal(window->width())) && qFuzzyCompare(area.width(), 350.0);
    }, 5000));
    screenshot(QStringLiteral("e2e_profile_theme_drawer_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-configuration-close")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("tessera-configuration-drawer")); }));
}

// GIVEN the demo signed in WHEN the account menu's settings entry is clicked THEN the settings
// page opens and its reminder switch is stored; WHEN the hub's notification entry is clicked,
// wide and narrow, THEN the word-card page shows, and a saved interval reaches the floating card.
TEST_F(ProfileEndToEnd, theSettingsAndTheWordCardPagesAreReachedByClicking) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());

    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-settings")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-settings")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("daily-task-reminder-toggle")); }));
    EXPECT_EQ(location(), QStringLiteral("/secondary/settings.label"));
    ASSERT_TRUE(storedSchedule().reminderEnabled);
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("daily-task-reminder-switch")));
    ASSERT_TRUE(waitFor([&] { return !storedSchedule().reminderEnabled; }));
    screenshot(QStringLiteral("e2e_profile_settings_page_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("settings-page-back")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));

    // The hub's entry, beside the menu.
    ASSERT_NO_FATAL_FAILURE(openProfileFromTheAccountMenu());
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("notification-management"),
                                      QStringLiteral("word-card-desktop-switch")));
    EXPECT_TRUE(shown(QStringLiteral("profile-secondary-page-frame")));
    EXPECT_TRUE(shown(QStringLiteral("tool-page-title-notification.management")));
    screenshot(QStringLiteral("e2e_profile_notification_management_wide.png"));
    // The desktop preview starts the floating card, which follows the stored settings from then;
    // a taller window shows the actions card whole.
    window->resize(1280, 1300);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* button = shownOne(QStringLiteral("word-card-notification-desktop-preview"));
        return button && button->mapToScene(QPointF(0, button->height())).y() < window->height();
    }));
    const auto previewShown = [] {
        return DesktopWordCardFloatingService::instance().snapshot().has_value();
    };
    // A tap while the taller layout settles is lost.
    for (int attempt = 0; attempt < 5 && !previewShown(); ++attempt) {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("word-card-notification-desktop-preview")));
        waitFor(previewShown, 3000);
    }
    screenshot(QStringLiteral("e2e_profile_notification_management_tall.png"));
    ASSERT_TRUE(previewShown());
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("word-card-desktop-switch")));
    ASSERT_TRUE(waitFor([&] { return storedSchedule().desktopWordCardEnabled; }));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("word-card-desktop-interval"),
                                          QStringLiteral("word-card-interval-60")));
    // Its title reads in the interface language.
    EXPECT_EQ(shownText(QStringLiteral("app-dialog-title")),
              UiI18n::tr(QStringLiteral("automatic.switching.desktop.cards")));
    screenshot(QStringLiteral("e2e_profile_notification_interval_choice.png"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("word-card-interval-60")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("word-card-interval-choice")); }));
    ASSERT_TRUE(waitFor([&] { return storedSchedule().desktopWordCardIntervalSeconds == 60; }));
    ASSERT_TRUE(waitFor(
        [&] { return DesktopWordCardFloatingService::instance().rotationIntervalMs() == 60000; }));
    // The daily reminder the settings page turned off stays off.
    EXPECT_FALSE(storedSchedule().reminderEnabled);

    // Narrow: the entry pushes the page under the hub's title bar.
    window->resize(600, 800);
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("profile-detail-pane")); }));
    ASSERT_NO_FATAL_FAILURE(openEntry(QStringLiteral("notification-management"),
                                      QStringLiteral("word-card-desktop-switch")));
    EXPECT_EQ(location(), QStringLiteral("/profile/secondary/profile-notification-management"));
    EXPECT_TRUE(shown(QStringLiteral("profile-destination-page-notification-management")));
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("word-card-desktop-interval-value")) ==
               UiI18n::tr(QStringLiteral("common.value.seconds")).replace(QStringLiteral("{0}"), QStringLiteral("60"));
    })) << shownText(QStringLiteral("word-card-desktop-interval-value")).toStdString();
    screenshot(QStringLiteral("e2e_profile_notification_management_narrow.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("profile-destination-back")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/profile"); }));
}

// GIVEN the demo signed in on the hub's about destination WHEN its privacy policy row and then
// its user agreement row are tapped THEN each opens its document from the web app in the web
// view, titled by the page the stand-in serves, and the back button returns to the about rows.
TEST_F(ProfileEndToEnd, theAboutRowsOpenThePrivacyPolicyAndTheUserAgreement) {
    ASSERT_TRUE(kWebEngineInitialised);
    installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(openProfileFromTheAccountMenu());
    ASSERT_NO_FATAL_FAILURE(
        openEntry(QStringLiteral("about-agreements"), QStringLiteral("about-row-privacy-policy")));

    const struct {
        const char* row;
        const char* page;
        const char* path;
        const char* title;
        const char* shot;
    } documents[] = {
        // A fresh start reads English here: the English policy.
        {"about-row-privacy-policy", "legal-document-page-privacyPolicy",
         "/privacy/privatepolicy_en.html", "Corvanta privacy policy (demo)",
         "e2e_profile_privacy_policy_wide.png"},
        {"about-row-user-agreement", "legal-document-page-userAgreement", "/privacy/terms.html",
         "Corvanta terms of use (demo)", "e2e_profile_user_agreement_wide.png"},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.row);
        ASSERT_NO_FATAL_FAILURE(
            tapUntilShown(QLatin1String(document.row), QLatin1String(document.page)));
        QQuickItem* page = shownOne(QLatin1String(document.page));
        ASSERT_TRUE(page);
        EXPECT_TRUE(testing::findItem(page, QStringLiteral("tool-page-title-online.agreement")));
        const auto webView = [&] {
            return testing::findItem(page, QStringLiteral("legal-document-webview"));
        };
        ASSERT_TRUE(waitFor(
            [&] {
                QQuickItem* view = webView();
                return view &&
                       view->property("title").toString() == QString::fromUtf8(document.title);
            },
            30000))
            << (webView() ? webView()->property("title").toString().toStdString() : "no web view");
        EXPECT_EQ(webView()->property("url").toUrl().path(), QLatin1String(document.path));
        EXPECT_FALSE(shown(QStringLiteral("legal-document-error-view")));
        ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("legal-document-loading-bar")); }));
        screenshot(QLatin1String(document.shot));
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("legal-document-back")));
        ASSERT_TRUE(waitFor([&] { return !shown(QLatin1String(document.page)); }));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("about-row-user-agreement")); }));
    }
    installWebViewPlatform(nullptr);
}

// GIVEN the demo signed in WHEN an avatar and German are picked THEN both show in the hub after a
// restart; WHEN the account is deleted with the stand-in's code THEN the learner
// is back at the login, and the auto-login record and the account's note drafts are gone while
// another account's stay.
TEST_F(ProfileEndToEnd,
       anAvatarAndTheLanguageStayAcrossARestartAndADeletedAccountLeavesNothingBehind) {
    const QString email = QStringLiteral("demo@corvanta.test");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(openProfileFromTheAccountMenu());

    // The account centre from the identity card; the picker; the fourth avatar.
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("profile-avatar-edit"),
                                     QStringLiteral("account-header-card")));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("account-avatar-button"),
                                     QStringLiteral("account-avatar-picker")));
    screenshot(QStringLiteral("e2e_profile_avatar_picker_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("account-avatar-option-3")));
    ASSERT_TRUE(waitFor([&] {
        return test::awaitOutcome(ProfileAvatarPreferences::load(email)).value.value_or(0) == 3;
    }));
    const auto showsAvatar = [&] {
        QQuickItem* avatar = shownOne(QStringLiteral("profile-mobile-avatar"));
        return avatar && avatar->property("source").toUrl().toString().contains(
                             QStringLiteral("l_exclamation_blue"));
    };
    ASSERT_TRUE(waitFor(showsAvatar));
    screenshot(QStringLiteral("e2e_profile_account_centre_wide.png"));

    // German from the hub's language destination.
    ASSERT_NO_FATAL_FAILURE(
        openEntry(QStringLiteral("language.label"), QStringLiteral("language-option-de")));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("language-option-de")));
    ASSERT_TRUE(waitFor([&] { return UiI18n::currentCatalogueName() == QStringLiteral("de"); }));
    // The process's language goes back in memory only: the restart must read the stored one.
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    ASSERT_NE(UiI18n::currentCatalogueName(), QStringLiteral("de"));

    // Quit and start again: the session, the avatar and the language stay.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance() && AuthSessionController::instance()->isAuthenticated();
    }, 30000));
    go(QStringLiteral("/profile"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("profile-menu-pane")); }));
    ASSERT_TRUE(waitFor(showsAvatar));
    ASSERT_TRUE(waitFor([&] { return UiI18n::currentCatalogueName() == QStringLiteral("de"); }));
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("profile-login-row-label")) == QStringLiteral("Abmelden");
    })) << shownText(QStringLiteral("profile-login-row-label")).toStdString();
    screenshot(QStringLiteral("e2e_profile_restarted_in_german_wide.png"));

    // Drafts of this account and of another one.
    LearningNoteLocalCache drafts;
    LoginUser demo;
    demo.email = email;
    LoginUser other;
    other.email = QStringLiteral("someone.else@corvanta.test");
    ASSERT_TRUE(drafts.saveNow(4, "<p>note</p>", std::nullopt, true, demo, "apple"));
    ASSERT_TRUE(drafts.saveNow(4, "<p>note</p>", std::nullopt, true, other, "apple"));
    // The login of this run declined the auto-login; the record is kept as an accepting one is.
    {
        LoginStorage storage;
        ASSERT_FALSE(test::awaitOutcome(storage.saveLogin(
                         true, QStringLiteral("email_login"),
                         *AuthSessionController::instance()->currentUser())).error);
    }
    ASSERT_TRUE(autoLoginStored());

    // WHEN the account is deleted with the code the stand-in sends
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("profile-avatar-edit"),
                                     QStringLiteral("settings-delete-account-entry")));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("settings-delete-account-entry")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("settings-delete-account-dialog")); }));
    const qsizetype seen = server.outputLines().size();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("settings-request-delete-account-code")));
    ASSERT_TRUE(waitFor([&] { return !server.lastLoginCode(email, seen).isEmpty(); }));
    type(QStringLiteral("settings-delete-account-verification-code"), server.lastLoginCode(email, seen));
    screenshot(QStringLiteral("e2e_profile_delete_account_dialog_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("settings-confirm-delete-account")));

    // THEN the learner is back at the login with nothing of the account left
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/login"); }, 30000))
        << location().toStdString();
    // The clean-up follows the logout.
    ASSERT_TRUE(waitFor([&] { return !drafts.readNow(demo, "apple"); }, 20000));
    EXPECT_FALSE(autoLoginStored());
    EXPECT_TRUE(drafts.readNow(other, "apple"));
    screenshot(QStringLiteral("e2e_profile_deleted_account_login.png"));
}

}  // namespace
}  // namespace corvanta
