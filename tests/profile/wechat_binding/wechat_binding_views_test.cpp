#include "app_dialogs.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "qml_test_helpers.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_binding_support.h"
#include "wechat_feature_access.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::learner;
using test::qrCode;
using test::spinUntil;
using test::wechatPollAnswer;
using testing::findItem;

const QByteArray kWindow = R"(
import QtQuick
Window {
    width: 900
    height: 700
    visible: true
    Item {
        objectName: "page"
        anchors.fill: parent
    }
}
)";

// A packaged picture: the views load it without the network.
WechatQrCodeResult localQr(const QString& uuid) {
    WechatQrCodeResult result = qrCode(uuid, std::nullopt);
    result.url = QStringLiteral("assets/app_images/account_center/wechat.svg");
    return result;
}

class WechatBindingViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setWechatBindingDependencies(test::fakeBindingDependencies(m_log, m_timers));
        setAppDialogTimerFactory(m_timers.factory());
        m_engine.addImportPath("qrc:/");
        m_warnings = std::make_unique<testing::QmlWarningCollector>(&m_engine);
        m_object = testing::createQmlObjectFromSource(m_engine, kWindow);
        ASSERT_TRUE(m_object);
        m_window = qobject_cast<QQuickWindow*>(m_object.get());
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(testing::waitForFrame(*m_window));
    }
    void TearDown() override {
        m_pageView.reset();
        m_object.reset();
        EXPECT_TRUE(m_warnings->warnings().isEmpty())
            << m_warnings->warnings().join('\n').toStdString();
        m_warnings.reset();
        setWechatBindingDependencies({});
        setAppDialogTimerFactory(nullptr);
    }

    QQuickItem* item(const char* name) { return findItem(m_window->contentItem(), name); }
    QQuickItem* page() { return item("page"); }

    void settle() {
        QCoreApplication::processEvents();
        testing::waitForFrame(*m_window, 1000);
        QCoreApplication::processEvents();
    }

    void click(QQuickItem* target) {
        testing::clickCentre(m_window, target);
        QCoreApplication::processEvents();
    }

    // The dialog's settle wait after it closed.
    void passDismissal() {
        m_timers.advance(240);
        QCoreApplication::processEvents();
        m_timers.advance(80);
        QCoreApplication::processEvents();
    }

    bool disabled(const char* name) {
        return item(name) && item(name)->property("disabled").toBool();
    }

    std::shared_ptr<test::BindingLog> m_log = std::make_shared<test::BindingLog>();
    testing::FakeTimers m_timers;
    QQmlEngine m_engine;
    std::unique_ptr<testing::QmlWarningCollector> m_warnings;
    std::unique_ptr<QObject> m_object;
    QQuickWindow* m_window = nullptr;
    std::unique_ptr<QQuickItem> m_pageView;
};

TEST_F(WechatBindingViewsTest, dialogLocksItsButtonsWhileLoadingAndIgnoresTapsOutside) {
    // GIVEN the dialog opened for a learner without WeChat
    std::optional<std::optional<LoginUser>> result;
    auto pending = openWechatBindingDialogIfEnabled(page(), learner());
    pending.then([&](std::optional<LoginUser> user) { result = std::move(user); });
    ASSERT_TRUE(spinUntil([&] { return !m_log->qr.empty(); }));
    settle();

    // THEN while the first code loads both buttons are disabled
    ASSERT_TRUE(item("wechat-binding-qr"));
    EXPECT_TRUE(disabled("wechat-binding-suppress"));
    EXPECT_TRUE(disabled("wechat-binding-skip"));
    EXPECT_EQ(item("wechat-binding-title")->property("text").toString(),
              UiI18n::tr(QStringLiteral("common.connecting.microsoft")));

    // WHEN the learner taps outside THEN the dialog stays
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    passDismissal();
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(item("wechat-binding-skip"));

    // WHEN the code arrives THEN the buttons work, and "skip" closes with no user
    m_log->qr[0]->answerWith(localQr(QStringLiteral("t1")));
    settle();
    EXPECT_FALSE(disabled("wechat-binding-skip"));
    EXPECT_FALSE(disabled("wechat-binding-suppress"));
    ASSERT_TRUE(item("wechat-binding-qr-image"));
    click(item("wechat-binding-skip"));
    passDismissal();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

TEST_F(WechatBindingViewsTest, dialogFinishesWithTheBoundUser) {
    // GIVEN the dialog with a shown code
    std::optional<std::optional<LoginUser>> result;
    auto pending = openWechatBindingDialogIfEnabled(page(), learner());
    pending.then([&](std::optional<LoginUser> user) { result = std::move(user); });
    ASSERT_TRUE(spinUntil([&] { return !m_log->qr.empty(); }));
    m_log->qr[0]->answerWith(localQr(QStringLiteral("t1")));

    // WHEN the first poll reports the binding
    m_timers.advance(1000);
    ASSERT_EQ(m_log->polls.size(), 1u);
    const LoginUser merged = learner(QStringLiteral("wx_9"));
    m_log->polls[0]->answerWith(wechatPollAnswer(WechatAuthPollState::succeeded, {}, merged));
    settle();

    // THEN the success view offers "finish", which closes with the updated user
    EXPECT_EQ(item("wechat-binding-title")->property("text").toString(),
              UiI18n::tr(QStringLiteral("wechat.success")));
    ASSERT_TRUE(item("wechat-binding-success"));
    EXPECT_FALSE(item("wechat-binding-skip")->isVisible());
    click(item("wechat-binding-complete"));
    passDismissal();
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, merged);
}

TEST_F(WechatBindingViewsTest, pageForABoundUserShowsTheBoundStateAndRequestsNothing) {
    // GIVEN a user who already has a WeChat id WHEN the hub shows the page
    m_pageView = buildWechatBindingPageIfEnabled(page(), learner(QStringLiteral("wx_1")), {});
    ASSERT_TRUE(m_pageView);
    m_pageView->setParentItem(page());
    m_pageView->setSize(page()->size());
    settle();
    settle();

    // THEN it says so and asks for no code
    QQuickItem* bound = item("wechat-binding-bound");
    ASSERT_TRUE(bound);
    EXPECT_TRUE(bound->isVisible());
    EXPECT_EQ(bound->property("text").toString(),
              UiI18n::tr(QStringLiteral("common.wechat.bound")));
    EXPECT_TRUE(m_log->qr.empty());
    EXPECT_FALSE(item("wechat-binding-qr"));
    // The embedded form has no buttons, and the column stays within 760.
    EXPECT_FALSE(item("wechat-binding-skip") && item("wechat-binding-skip")->isVisible());
    QQuickItem* content = item("wechat-binding-page-content");
    ASSERT_TRUE(content);
    EXPECT_LE(content->width(), 760);
    // The header's mark, recoloured for the tile, is a picture that loads.
    QQuickItem* tile = item("settings-page-header-tile");
    ASSERT_TRUE(tile);
    ASSERT_FALSE(tile->childItems().isEmpty());
    QQuickItem* mark = tile->childItems().first();
    EXPECT_TRUE(mark->property("source").toUrl().toString().startsWith("data:image/svg+xml"));
    EXPECT_TRUE(spinUntil([&] { return mark->property("status").toInt() == 1; }, 3000));
}

TEST_F(WechatBindingViewsTest, pageHandsTheBoundUserToTheHub) {
    // GIVEN the page for a learner without WeChat
    std::optional<LoginUser> adopted;
    m_pageView = buildWechatBindingPageIfEnabled(page(), learner(),
                                                 [&](const LoginUser& user) { adopted = user; });
    ASSERT_TRUE(m_pageView);
    m_pageView->setParentItem(page());
    m_pageView->setSize(page()->size());
    ASSERT_TRUE(spinUntil([&] { return !m_log->qr.empty(); }));

    // WHEN the code is scanned and bound
    m_log->qr[0]->answerWith(localQr(QStringLiteral("t1")));
    m_timers.advance(1000);
    ASSERT_EQ(m_log->polls.size(), 1u);
    const LoginUser merged = learner(QStringLiteral("wx_2"));
    m_log->polls[0]->answerWith(wechatPollAnswer(WechatAuthPollState::succeeded, {}, merged));
    settle();

    // THEN the hub receives the new user and the page shows the bound state
    ASSERT_TRUE(adopted);
    EXPECT_EQ(*adopted, merged);
    ASSERT_TRUE(item("wechat-binding-bound"));
}

}  // namespace
}  // namespace corvanta
