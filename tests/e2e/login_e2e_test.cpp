// The module's entry, run in this process against the stand-in backend on the offscreen
// platform: from a fresh start to the login page, screenshots of both layouts, then a login by
// e-mail code through the page's own controls into the main shell; the WeChat QR codes the page
// and the binding offer draw; the stand-in's messages in the interface language.
#include "app_end_to_end.h"

#include <QRegularExpression>
#include "qr_pattern.h"
#include "theme_controller.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

using testing::findItem;

class LoginEndToEnd : public AppEndToEnd {
protected:
    void openLoginPage() {
        ASSERT_NO_FATAL_FAILURE(AppEndToEnd::openLoginPage());
        ASSERT_EQ(location(), QStringLiteral("/login"));
    }

    // Until a network QR picture has loaded and been drawn.
    bool waitForQrPicture() {
        const bool loaded = waitFor([&] {
            QQuickItem* picture = item(QStringLiteral("wechat-qr-image-picture"));
            return picture && picture->property("status").toInt() == 1;  // Image.Ready
        });
        return loaded && testing::waitForFrame(*window);
    }

    // The terms, then the offer of automatic login (declined), as a first login step asks.
    void passLoginPrompts() {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }));
        click(QStringLiteral("agreement-continue-button"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
        click(QStringLiteral("app-confirm-cancel"));
    }
};

// GIVEN the login page on its WeChat tab WHEN the learner taps the card THEN the stand-in's
// code is drawn there as a QR code, counting down.
TEST_F(LoginEndToEnd, theWechatTabDrawsTheCodeItFetched) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wechat-login-qr-prompt")); }));
    // Before the tap the card holds the placeholder, its dummy code drawn.
    ASSERT_TRUE(item(QStringLiteral("invalid-qr-placeholder")));
    EXPECT_TRUE(item(QStringLiteral("invalid-qr-placeholder"))->isVisible());
    screenshot(QStringLiteral("login_e2e_wechat_placeholder.png"));

    const qsizetype seen = server.outputLines().size();
    click(QStringLiteral("wechat-login-qr-prompt"));
    ASSERT_NO_FATAL_FAILURE(passLoginPrompts());

    ASSERT_TRUE(waitForQrPicture())
        << server.outputLines().mid(seen).join('\n').toStdString();
    EXPECT_TRUE(server.outputLines().mid(seen).join('\n').contains(
        QStringLiteral("wechat login code issued")));
    EXPECT_FALSE(item(QStringLiteral("wechat-qr-load-error")));
    EXPECT_TRUE(
        testing::showsQrCode(testing::grabItem(item(QStringLiteral("wechat-login-qr-prompt")))));
    EXPECT_TRUE(item(QStringLiteral("p-qr-scan-panel-countdown"))->opacity() > 0);
    screenshot(QStringLiteral("login_e2e_wechat_code.png"));

    // In English the countdown is wholly English: "Expires in 58 s", never "过期 in 58 s".
    ASSERT_NO_FATAL_FAILURE(switchLanguage(AppLocale{QStringLiteral("en"), {}, {}}));
    const QRegularExpression english(QStringLiteral("^Expires in \\d+ s$"));
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* countdown = item(QStringLiteral("p-qr-scan-panel-countdown"));
        return countdown && english.match(countdown->property("text").toString()).hasMatch();
    })) << item(QStringLiteral("p-qr-scan-panel-countdown"))->property("text").toString().toStdString();
    screenshot(QStringLiteral("login_e2e_wechat_code_english.png"));
}

// GIVEN the login page WHEN the learner picks the device tab and taps its card THEN the login
// ticket is drawn there as a QR code.
TEST_F(LoginEndToEnd, theDeviceTabDrawsItsTicketsCode) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("desktop-device-login-tab")); }));
    click(QStringLiteral("desktop-device-login-tab"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("device-login-qr-prompt")); }));
    click(QStringLiteral("device-login-qr-prompt"));
    ASSERT_NO_FATAL_FAILURE(passLoginPrompts());

    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("device-login-qr-image")); }));
    ASSERT_TRUE(testing::waitForFrame(*window));
    EXPECT_TRUE(
        testing::showsQrCode(testing::grabItem(item(QStringLiteral("device-login-qr-prompt")))));
    screenshot(QStringLiteral("login_e2e_device_code.png"));
}

// GIVEN the login page WHEN the theme switches to dark (as the theme page's switch does) THEN the
// page shows the dark canvas in place of its light picture, with the dark palette's texts.
TEST_F(LoginEndToEnd, theLoginPageFollowsTheDarkTheme) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-email-panel-title")); }));

    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    const AppDesignTheme design = ThemeController::instance()->design();
    ASSERT_TRUE(design.isDark);

    ASSERT_TRUE(waitFor([&] {
        QQuickItem* title = item(QStringLiteral("login-email-panel-title"));
        return title && title->property("color").value<QColor>() == design.textPrimary;
    }));
    EXPECT_FALSE(shown(QStringLiteral("login-background")));
    EXPECT_TRUE(shown(QStringLiteral("login-background-fallback")));
    screenshot(QStringLiteral("login_e2e_dark.png"));
    // What the learner sees is dark.
    EXPECT_LT(testing::meanLightness(window->grabWindow()), 0.35);
}

// GIVEN the interface in English WHEN the learner asks for a login code THEN the stand-in's
// reply, shown as the success message, is in English too.
TEST_F(LoginEndToEnd, theStandInsMessagesFollowTheInterfaceLanguage) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());
    const AppLocale english{QStringLiteral("en"), {}, {}};
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->changeLocale(english)).error);
    QCoreApplication::processEvents();
    testing::clearToasts();

    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-email-field")); }));
    type(QStringLiteral("login-email-field"), QStringLiteral("e2e.english@example.com"));
    click(QStringLiteral("login-get-code-button"));
    ASSERT_NO_FATAL_FAILURE(passLoginPrompts());

    ASSERT_TRUE(waitFor([&] {
        return testing::toastTexts().contains(QStringLiteral("Verification code sent"));
    })) << testing::toastTexts().toStdString();
    EXPECT_FALSE(testing::toastTexts().contains(QStringLiteral("验证码已发送")));
    screenshot(QStringLiteral("login_e2e_english_code_sent.png"));
}

// GIVEN a fresh installation WHEN the learner goes to the login (as the login button does) and
// signs in with the code the stand-in sends THEN the main shell opens as that account.
TEST_F(LoginEndToEnd, freshStartToTheMainShellByEmailCode) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());

    // Both layouts, as the learner sees them.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("desktop-email-panel")); }));
    screenshot(QStringLiteral("login_e2e_wide.png"));
    window->resize(600, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("mobile-email-login")); }));
    screenshot(QStringLiteral("login_e2e_compact.png"));
    window->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-email-field")); }));

    const QString email = QStringLiteral("e2e.login@example.com");
    type(QStringLiteral("login-email-field"), email);
    const qsizetype seen = server.outputLines().size();
    const QString getCodeLabel =
        item(QStringLiteral("login-get-code-button"))->property("label").toString();
    click(QStringLiteral("login-get-code-button"));
    // The terms first, then the offer of automatic login.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }));
    click(QStringLiteral("agreement-continue-button"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    click(QStringLiteral("app-confirm-cancel"));

    // The resend countdown starts once the stand-in has sent the code.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* button = item(QStringLiteral("login-get-code-button"));
        return button && button->property("label").toString() != getCodeLabel;
    }));
    const QString code = server.lastLoginCode(email, seen);
    ASSERT_FALSE(code.isEmpty()) << server.outputLines().mid(seen).join('\n').toStdString();
    screenshot(QStringLiteral("login_e2e_code_sent.png"));
    type(QStringLiteral("login-code-field"), code);
    click(QStringLiteral("login-submit-button"));
    // Declining automatic login once does not stop the login, but it is offered again.
    if (waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 3000)) {
        click(QStringLiteral("app-confirm-cancel"));
    }

    // A new account is offered the WeChat binding, its code drawn; the learner skips it.
    if (waitFor([&] { return shown(QStringLiteral("wechat-binding-skip")); }, 10000)) {
        EXPECT_TRUE(waitForQrPicture());
        EXPECT_TRUE(testing::showsQrCode(
            testing::grabItem(item(QStringLiteral("wechat-binding-qr-card")))));
        screenshot(QStringLiteral("login_e2e_wechat_binding.png"));
        click(QStringLiteral("wechat-binding-skip"));
    }
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/login"); }, 60000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance() &&
               AuthSessionController::instance()->isAuthenticated();
    }));
    EXPECT_EQ(AuthSessionController::instance()->currentEmail(), email);
    EXPECT_EQ(location(), QStringLiteral("/"));
    screenshot(QStringLiteral("login_e2e_signed_in.png"));
}

// GIVEN an address typed into the login page WHEN the interface language changes as the
// language picker changes it (its texts loaded first, then the locale set) THEN the page, the
// field and the typed address stay, and the page's labels show the new language: texts bound in
// QML, the page state's code-button label and the kit's button labels.
TEST_F(LoginEndToEnd, aLanguageChangeKeepsThePageAndWhatWasTyped) {
    ASSERT_NO_FATAL_FAILURE(openLoginPage());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-email-field")); }));
    const QString email = QStringLiteral("e2e.language@example.com");
    type(QStringLiteral("login-email-field"), email);
    QQuickItem* field = findItem(item(QStringLiteral("login-email-field")),
                                 QStringLiteral("p-input-text-field"));
    ASSERT_TRUE(field);
    ASSERT_EQ(field->property("text").toString(), email);
    const QPointer<QQuickItem> page = item(QStringLiteral("login-page"));
    const QPointer<QQuickItem> fieldBefore = field;
    const auto labels = [&] {
        return QStringList{
            item(QStringLiteral("login-brand-subtitle"))->property("text").toString(),
            item(QStringLiteral("login-get-code-button"))->property("label").toString(),
            item(QStringLiteral("login-user-agreement"))->property("translatedLabel").toString()};
    };
    const QStringList before = labels();
    screenshot(QStringLiteral("login_e2e_language_before.png"));

    const std::optional<AppLocale> start = LocaleController::instance()->locale();
    const AppLocale target = start && start->languageCode == QStringLiteral("zh")
                                 ? AppLocale{QStringLiteral("en"), {}, {}}
                                 : AppLocale{QStringLiteral("zh"), QStringLiteral("Hans"), {}};
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(target)).error);
    ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->changeLocale(target)).error);
    QCoreApplication::processEvents();

    EXPECT_EQ(page.data(), item(QStringLiteral("login-page")));
    EXPECT_EQ(fieldBefore.data(), findItem(item(QStringLiteral("login-email-field")),
                                           QStringLiteral("p-input-text-field")));
    ASSERT_TRUE(fieldBefore);
    EXPECT_EQ(fieldBefore->property("text").toString(), email);
    EXPECT_EQ(location(), QStringLiteral("/login"));
    const QStringList after = labels();
    EXPECT_EQ(after, (QStringList{UiI18n::tr(QStringLiteral("app.title")),
                                  UiI18n::tr(QStringLiteral("common.get.verification.code")),
                                  UiI18n::tr(QStringLiteral("user.agreement"))}));
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_NE(after[i], before[i]) << after[i].toStdString();
    }
    screenshot(QStringLiteral("login_e2e_language_after.png"));
}

}  // namespace
}  // namespace corvanta
