/*
 * Exercises the services behind the login page that open a legal document and read the stored
 * WeChat binding choice. Opening pushes a secondary page on the router and returns a task that
 * finishes when the page leaves the stack, be it by a pop, a new location or the router's end. The
 * fixture makes the router before the call, leaves the task pending and has a continuation set a
 * flag; tests run the event loop before reading it.
 */
#include "login_profile_wiring.h"
#include "app_router.h"
#include "auth/login_profile_services.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "wechat_feature_access.h"

#include "qml_module_import.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Profile)

namespace corvanta {
namespace {

class LoginProfileWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any QML that imports a module from the resources.
        m_engine.addImportPath("qrc:/");
        m_context = testing::createQmlObjectFromSource(m_engine, "import QtQuick\nItem {}");
        ASSERT_TRUE(m_context);
    }

    // GIVEN the login page showing, and the legal page opened from it
    void givenLegalPageOpened(LegalDocumentType type) {
        // Not handed to the services, which find the router themselves; a test without one simply
        // skips this helper.
        m_router = std::make_unique<AppRouter>([] { return AppRouteSessionState{}; },
                                               QStringLiteral("/login"));
        ASSERT_EQ(m_router->location(), QStringLiteral("/login"));
        installLoginProfileServices();
        auto task = loginProfileServices().openLegalDocumentPage(
            qobject_cast<QQuickItem*>(m_context.get()), type,
            QStringLiteral("login-legal-document"));
        task.then([this] { m_closed = true; });
        // Held without waiting, so the test can act on the router while the call is still open.
        m_pending.emplace(std::move(task));
        QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last, after the item it created.
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<AppRouter> m_router;
    std::optional<QCoro::Task<>> m_pending;
    bool m_closed = false;
};

TEST_F(LoginProfileWiringTest, pushesTheLegalPageAndAnswersOnceItIsPopped) {
    givenLegalPageOpened(LegalDocumentType::privacyPolicy);

    // THEN the page is pushed under its id as a secondary page with a ready builder
    ASSERT_EQ(m_router->rootStack().size(), 2);
    // The id given to the call becomes the last segment, placed after the location it was opened
    // from.
    EXPECT_EQ(m_router->location(), QStringLiteral("/login/secondary/login-legal-document"));
    const QVariantMap shown = m_router->pageFor(m_router->rootStack().last().toVariant()).toMap();
    EXPECT_EQ(shown.value("kind"), QStringLiteral("secondary"));
    auto* builder = qobject_cast<QQmlComponent*>(shown.value("component").value<QObject*>());
    ASSERT_TRUE(builder);
    EXPECT_TRUE(builder->isReady());
    EXPECT_FALSE(m_closed);

    // WHEN another page is pushed above it and popped THEN the legal page is still open
    m_router->push(QStringLiteral("/login/secondary/other"));
    m_router->pop();
    // Gives a wrong early answer the chance to arrive; without it the check below would prove
    // little.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_closed);

    // WHEN the legal page is popped THEN the call answers and lets the builder go
    QPointer<QQmlComponent> held(builder);
    m_router->pop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_closed);
    // processEvents does not carry out deferred deletions here, so they are sent explicitly before
    // the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held);
}

TEST_F(LoginProfileWiringTest, answersWhenThePageLeavesTheStacksAnotherWay) {
    givenLegalPageOpened(LegalDocumentType::userAgreement);
    ASSERT_EQ(m_router->rootStack().size(), 2);

    // WHEN the location is replaced (a login that went home) THEN the call answers too
    m_router->go(QStringLiteral("/"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_closed);
}

TEST_F(LoginProfileWiringTest, answersWhenTheRouterGoes) {
    givenLegalPageOpened(LegalDocumentType::userAgreement);
    // Ends the router while the call is open; the task must finish, not wait for a pop that cannot
    // come.
    m_router.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_closed);
}

TEST_F(LoginProfileWiringTest, withoutARouterNothingIsPushedAndTheCallAnswers) {
    installLoginProfileServices();
    const auto outcome = test::awaitOutcome(loginProfileServices().openLegalDocumentPage(
        qobject_cast<QQuickItem*>(m_context.get()), LegalDocumentType::userAgreement,
        QStringLiteral("login-legal-document")));
    // An empty outcome counts as false, so a call that did not finish fails here.
    EXPECT_TRUE(outcome.value.value_or(false));
}

TEST_F(LoginProfileWiringTest, theSuppressionCheckReadsTheStoredChoice) {
    installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    installLoginProfileServices();
    const QString email = QStringLiteral("wiring@corvanta.test");
    // The default is the opposite of what is expected, here and below, so a missing answer cannot
    // pass.
    EXPECT_FALSE(test::awaitOutcome(loginProfileServices().isWechatBindingSuppressed(email))
                     .value.value_or(true));
    // Written through the preferences and read back through the service, which shows that both use
    // the installed store.
    test::awaitOutcome(WechatBindingPreferences().setSuppressed(email));
    EXPECT_TRUE(test::awaitOutcome(loginProfileServices().isWechatBindingSuppressed(email))
                    .value.value_or(false));
}

}  // namespace
}  // namespace corvanta
