// The module's entry, run in this process against the stand-in backend on the offscreen
// platform: from a fresh start to the login page, screenshots of both layouts, then a login by
// e-mail code through the page's own controls into the main shell.
#include "app_end_to_end.h"

namespace corvanta {
namespace {

using testing::findItem;

class LoginEndToEnd : public AppEndToEnd {
protected:
    // A fresh start, then the login as the login button opens it.
    void openLoginPage() {
        ASSERT_NO_FATAL_FAILURE(startApp());
        QMetaObject::invokeMethod(router(), "go", Q_ARG(QString, QStringLiteral("/login")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }));
        ASSERT_EQ(location(), QStringLiteral("/login"));
    }
};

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

    // A new account is offered the WeChat binding; the learner skips it.
    if (waitFor([&] { return shown(QStringLiteral("wechat-binding-skip")); }, 10000)) {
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
