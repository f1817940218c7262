// The module's entry, run in this process against the stand-in backend on the offscreen
// platform: from a fresh start to the login page, screenshots of both layouts, then a login by
// e-mail code through the page's own controls into the main shell.
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "devserver_fixture.h"
#include "engine.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "memory_preference_store.h"
#include "memory_secure_store.h"
#include "qml_test_helpers.h"
#include "services/auth/app_secure_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/corvanta_authorization.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

extern "C" int velo_module_main(velo::Engine* engine, int argc, const char* const* argv);

namespace corvanta {
namespace {

using testing::findItem;

class LoginEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        server.exportAppEnvironment();
        installAppSecureStore(std::make_unique<MemorySecureStore>());
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    }

    void TearDown() override {
        engine.reset();
        window.reset();
        clearCorvantaAuthorization();
    }

    QObject* router() const {
        auto* root = findItem(window->contentItem(), QStringLiteral("corvanta-root-view"));
        QObject* controller = root ? root->property("routerController").value<QObject*>() : nullptr;
        return controller ? controller->property("router").value<QObject*>() : nullptr;
    }

    QString location() const {
        QObject* current = router();
        return current ? current->property("location").toString() : QString();
    }

    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
        return QTest::qWaitFor(
            [&] {
                window->update();
                return condition();
            },
            timeoutMs);
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    bool shown(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0;
    }

    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        testing::clickCentre(window.get(), target);
        QCoreApplication::processEvents();
    }

    void type(const QString& fieldName, const QString& text) {
        QQuickItem* box = item(fieldName);
        ASSERT_TRUE(box) << fieldName.toStdString();
        QQuickItem* field = findItem(box, QStringLiteral("p-input-text-field"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    // A fresh start, then the login as the login button opens it.
    void openLoginPage() {
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 800);
        engine = std::make_unique<velo::Engine>(velo::Project(QDir::tempPath()), window.get());
        ASSERT_EQ(velo_module_main(engine.get(), 0, nullptr), 0);
        window->show();
        ASSERT_TRUE(waitFor([&] { return router() != nullptr; }));
        // A fresh start ends on the tools home, which guests may see.
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 60000))
            << location().toStdString();
        QMetaObject::invokeMethod(router(), "go", Q_ARG(QString, QStringLiteral("/login")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }));
        ASSERT_EQ(location(), QStringLiteral("/login"));
    }

    void screenshot(const QString& fileName) {
        for (int i = 0; i < 5; ++i) {
            testing::waitForFrame(*window, 100);
        }
        testing::saveScreenshot(*window, fileName, 300);
    }

    testing::DevServer server;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<velo::Engine> engine;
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
