#include "../session/session_fixtures.h"

#include "app_font_sizes.h"
#include "app_info_message.h"
#include "app_theme_builder.h"
#include "auth/auth_session_scope.h"
#include "case_names.h"
#include "chinese_texts.h"
#include "config/app_qml_network_access.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "login_help_dialog_state.h"
#include "login_input_filter.h"
#include "login_layout_metrics.h"
#include "login_page_state.h"
#include "login_palette.h"
#include "login_view_rules.h"
#include "qml_test_helpers.h"
#include "qr_pattern.h"
#include "tessera_text_scaler.h"
#include "theme_controller.h"
#include "wechat_qr_image_source.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanta {
namespace {

using testing::findItem;
using MobileView = LoginController::MobileLoginView;

// --- layout metrics ---

struct MetricsCase {
    double width;
    LoginLayoutMetrics::WidthClass widthClass;
};

class LoginLayoutMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

// GIVEN a window width WHEN the metrics are picked THEN the width class follows the table's
// bounds, and a width that is not a number counts as wide.
TEST_P(LoginLayoutMetricsTest, widthPicksTheClass) {
    const MetricsCase c = GetParam();
    const LoginLayoutMetrics metrics = LoginLayoutMetrics::fromWidth(c.width);
    EXPECT_EQ(metrics.widthClass, c.widthClass) << c.width;
    EXPECT_EQ(metrics.compact, c.widthClass == LoginLayoutMetrics::WidthClass::compact);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LoginLayoutMetricsTest,
    ::testing::Values(MetricsCase{0, LoginLayoutMetrics::WidthClass::compact},
                      MetricsCase{899, LoginLayoutMetrics::WidthClass::compact},
                      MetricsCase{899.9, LoginLayoutMetrics::WidthClass::compact},
                      MetricsCase{900, LoginLayoutMetrics::WidthClass::medium},
                      MetricsCase{1199, LoginLayoutMetrics::WidthClass::medium},
                      MetricsCase{1200, LoginLayoutMetrics::WidthClass::wide},
                      MetricsCase{4000, LoginLayoutMetrics::WidthClass::wide},
                      MetricsCase{std::numeric_limits<double>::infinity(),
                                  LoginLayoutMetrics::WidthClass::wide},
                      MetricsCase{std::nan(""), LoginLayoutMetrics::WidthClass::wide}));

// GIVEN each width class at the default font scale THEN every field has the table's value.
TEST(LoginLayoutMetricsValues, eachClassHoldsTheTable) {
    using W = LoginLayoutMetrics::WidthClass;
    struct Row {
        W widthClass;
        double maxContent;
        int logo, title, cardTitle, panelTitle;
        double action, section, choice, titleGap, field, footer, padV;
        double cardL, cardT, cardR, cardB;
    };
    const Row rows[] = {
        {W::compact, 320, 38, 26, 16, 20, 44, 14, 14, 16, 11, 10, 30, 20, 20, 20, 18},
        {W::medium, 700, 42, 27, 16, 20, 45, 16, 12, 12, 14, 9, 40, 22, 22, 22, 20},
        {W::wide, 700, 50, 48, 16, 22, 45, 16, 12, 16, 14, 9, 40, 22, 22, 22, 20},
    };
    ASSERT_DOUBLE_EQ(AppFontSizes::scale(), 1.0);
    for (const Row& r : rows) {
        const LoginLayoutMetrics m = LoginLayoutMetrics::forClass(r.widthClass);
        SCOPED_TRACE(static_cast<int>(r.widthClass));
        EXPECT_EQ(m.maxContentWidth, r.maxContent);
        EXPECT_EQ(m.logoFontSize, r.logo);
        EXPECT_EQ(m.titleFontSize, r.title);
        EXPECT_EQ(m.cardTitleFontSize, r.cardTitle);
        EXPECT_EQ(m.panelTitleFontSize, r.panelTitle);
        EXPECT_EQ(m.actionHeight, r.action);
        EXPECT_EQ(m.sectionGap, r.section);
        EXPECT_EQ(m.choiceGap, r.choice);
        EXPECT_EQ(m.titleGap, r.titleGap);
        EXPECT_EQ(m.fieldGap, r.field);
        EXPECT_EQ(m.footerGap, r.footer);
        EXPECT_EQ(m.pagePaddingHorizontal, 20);
        EXPECT_EQ(m.pagePaddingVertical, r.padV);
        EXPECT_EQ(m.cardPaddingLeft, r.cardL);
        EXPECT_EQ(m.cardPaddingTop, r.cardT);
        EXPECT_EQ(m.cardPaddingRight, r.cardR);
        EXPECT_EQ(m.cardPaddingBottom, r.cardB);
    }
}

// GIVEN a larger app font scale THEN the font sizes scale and round, and the gaps do not.
TEST(LoginLayoutMetricsValues, fontSizesFollowTheAppFontScale) {
    AppFontSizes::updateScale(1.2);
    const LoginLayoutMetrics m = LoginLayoutMetrics::forClass(LoginLayoutMetrics::WidthClass::wide);
    AppFontSizes::updateScale(1.0);
    EXPECT_EQ(m.logoFontSize, 60);
    EXPECT_EQ(m.titleFontSize, AppFontSizes::scaled(48 * 1.2));
    EXPECT_EQ(m.panelTitleFontSize, 26);
    EXPECT_EQ(m.sectionGap, 16);
}

// --- the enable table ---

struct EnableCase {
    const char* name;
    LoginViewInputs in;
    // Expected: fields, get-code, submit, auto-login, clear-record, help, back, tabs.
    bool fields, getCode, submit, autoLogin, clearRecord, help, back, tabs;
};

LoginViewInputs inputs(std::function<void(LoginViewInputs&)> edit) {
    LoginViewInputs in;
    edit(in);
    return in;
}

class LoginEnableTableTest : public ::testing::TestWithParam<EnableCase> {};

// GIVEN the controller's flags WHEN the view derives its table THEN each control acts exactly
// unless one of its listed flags is set.
TEST_P(LoginEnableTableTest, controlsActUnlessTheirFlagsAreSet) {
    const EnableCase c = GetParam();
    const LoginViewState s = LoginViewState::from(c.in);
    EXPECT_EQ(s.emailFieldEnabled, c.fields) << c.name;
    EXPECT_EQ(s.codeFieldEnabled, c.fields) << c.name;
    EXPECT_EQ(s.getCodeEnabled, c.getCode) << c.name;
    EXPECT_EQ(s.submitEnabled, c.submit) << c.name;
    EXPECT_EQ(s.autoLoginEnabled, c.autoLogin) << c.name;
    EXPECT_EQ(s.clearRecordEnabled, c.clearRecord) << c.name;
    EXPECT_EQ(s.helpEnabled, c.help) << c.name;
    EXPECT_EQ(s.backEnabled, c.back) << c.name;
    EXPECT_EQ(s.scanTabsEnabled, c.tabs) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LoginEnableTableTest,
    ::testing::Values(EnableCase{"idle", {}, true, true, true, true, true, true, true, true},
                      EnableCase{"saved record", inputs([](auto& i) { i.hasLoginRecord = true; }),
                                 false, true, true, true, true, true, true, true},
                      EnableCase{"submit preparing",
                                 inputs([](auto& i) { i.submitInProgress = true; }), false, true,
                                 false, false, false, true, false, true},
                      EnableCase{"e-mail login running",
                                 inputs([](auto& i) { i.emailLoginBusy = true; }), false, false,
                                 false, false, false, true, false, true},
                      EnableCase{"sending code", inputs([](auto& i) { i.sendingCode = true; }),
                                 false, false, false, false, false, true, false, true},
                      EnableCase{"countdown", inputs([](auto& i) { i.codeCountdownActive = true; }),
                                 true, false, true, true, true, true, true, true},
                      EnableCase{"token login", inputs([](auto& i) { i.tokenLoginBusy = true; }),
                                 true, true, true, false, false, true, false, true},
                      EnableCase{"help loading", inputs([](auto& i) { i.helpLoading = true; }),
                                 true, true, true, true, true, false, true, true},
                      EnableCase{"qr fetching (wide)", inputs([](auto& i) {
                                     i.scanBusy = true;
                                     i.scanTabsLocked = true;
                                 }),
                                 false, false, false, true, true, true, true, false},
                      EnableCase{"live qr code", inputs([](auto& i) {
                                     i.hasActiveQrSession = true;
                                     i.scanTabsLocked = true;
                                 }),
                                 false, false, false, false, true, true, true, false},
                      EnableCase{"compact wechat screen fetching", inputs([](auto& i) {
                                     i.compact = true;
                                     i.mobileView = MobileView::wechat;
                                     i.scanBusy = true;
                                     i.scanTabsLocked = true;
                                 }),
                                 false, false, false, false, false, true, false, false},
                      EnableCase{"compact device screen while sending code", inputs([](auto& i) {
                                     i.compact = true;
                                     i.mobileView = MobileView::device;
                                     i.sendingCode = true;
                                 }),
                                 false, false, false, true, true, true, true, true},
                      EnableCase{"compact e-mail screen while qr fetching", inputs([](auto& i) {
                                     i.compact = true;
                                     i.mobileView = MobileView::email;
                                     i.scanBusy = true;
                                 }),
                                 false, false, false, true, true, true, true, true}),
    testing::NameOfCase());

// GIVEN a saved record THEN the code input, the submit button and the auto-login toggle are gone
// and the footer holds only the clear-record button, with the retry when the last try failed.
TEST(LoginViewRules, savedRecordLeavesOnlyTheRecordActions) {
    for (const bool compact : {false, true}) {
        LoginViewInputs in;
        in.compact = compact;
        in.mobileView = compact ? MobileView::email : MobileView::choice;
        in.hasLoginRecord = true;
        LoginViewState s = LoginViewState::from(in);
        EXPECT_FALSE(s.showCodeInput);
        EXPECT_FALSE(s.showSubmit);
        EXPECT_FALSE(s.showAutoLoginToggle);
        EXPECT_FALSE(s.showHelpButton);
        EXPECT_TRUE(s.showClearRecordButton);
        EXPECT_FALSE(s.showTokenRetryButton);

        in.tokenLoginRetryAvailable = true;
        s = LoginViewState::from(in);
        EXPECT_TRUE(s.showTokenRetryButton);
        EXPECT_TRUE(s.tokenRetryEnabled);
        in.tokenLoginBusy = true;
        EXPECT_FALSE(LoginViewState::from(in).tokenRetryEnabled);
    }
    // Without a record the retry never shows, whatever the flag says.
    LoginViewInputs in;
    in.tokenLoginRetryAvailable = true;
    EXPECT_FALSE(LoginViewState::from(in).showTokenRetryButton);
}

// GIVEN the compact layout THEN the footer on a QR screen holds the toggle and the clear-record
// button, on the e-mail screen the toggle and the help button; the brand shows on the choice.
TEST(LoginViewRules, compactFooterAndBrandFollowTheScreen) {
    struct Row {
        MobileView view;
        bool help, clear, brand;
        const char* titleKey;
    };
    const Row rows[] = {
        {MobileView::choice, false, true, true, ""},
        {MobileView::email, true, false, false, "common.email.login.registration"},
        {MobileView::wechat, false, true, false, "common.microscope.registration"},
        {MobileView::device, false, true, false, "common.equipment.scanning.login"},
    };
    for (const Row& r : rows) {
        LoginViewInputs in;
        in.compact = true;
        in.mobileView = r.view;
        const LoginViewState s = LoginViewState::from(in);
        EXPECT_TRUE(s.showAutoLoginToggle);
        EXPECT_EQ(s.showHelpButton, r.help) << static_cast<int>(r.view);
        EXPECT_EQ(s.showClearRecordButton, r.clear) << static_cast<int>(r.view);
        EXPECT_EQ(s.showBrandHeader, r.brand) << static_cast<int>(r.view);
        EXPECT_EQ(s.methodTitleKey, QString::fromLatin1(r.titleKey));
    }
    // The wide layout always shows the brand and the e-mail footer.
    const LoginViewState wide = LoginViewState::from(LoginViewInputs{});
    EXPECT_TRUE(wide.showBrandHeader);
    EXPECT_TRUE(wide.showHelpButton);
}

// GIVEN the QR flows' states THEN the panels refresh on a tap only without a live code and count
// only while a live code exists; the panes lock as the Part lists.
TEST(LoginViewRules, qrPanelsAndLocks) {
    struct Row {
        bool has, counting, expired;
        bool refreshable, countdown;
    };
    const Row rows[] = {
        {false, false, false, true, false}, {false, true, false, true, false},
        {true, true, false, false, true},   {true, false, false, false, false},
        {true, true, true, true, false},
    };
    for (const Row& r : rows) {
        LoginViewInputs in;
        in.hasWechatQrUrl = in.hasDeviceQrRequest = r.has;
        in.wechatQrCounting = in.deviceQrCounting = r.counting;
        in.wechatQrExpired = in.deviceQrExpired = r.expired;
        const LoginViewState s = LoginViewState::from(in);
        EXPECT_EQ(s.wechatRefreshable, r.refreshable);
        EXPECT_EQ(s.deviceRefreshable, r.refreshable);
        EXPECT_EQ(s.wechatShowCountdown, r.countdown);
        EXPECT_EQ(s.deviceShowCountdown, r.countdown);
    }
    LoginViewInputs in;
    in.scanPanelLockedByEmail = true;
    EXPECT_TRUE(LoginViewState::from(in).scanPaneLocked);
    EXPECT_FALSE(LoginViewState::from(in).emailPaneLocked);
    in = {};
    in.hasActiveQrSession = true;
    EXPECT_TRUE(LoginViewState::from(in).emailPaneLocked);
    EXPECT_FALSE(LoginViewState::from(in).scanPaneLocked);
}

// --- field filters ---

// GIVEN an edit of a field WHEN it is filtered THEN the e-mail keeps no white space of any kind
// and the code keeps at most six digits; the caret stays after the kept text it followed.
TEST(LoginInputFilter, filtersEditsAsTheFieldsNeed) {
    using Mode = LoginInputFilter::Mode;
    struct Row {
        Mode mode;
        QString input;
        int cursor;
        QString kept;
        int keptCursor;
    };
    const Row rows[] = {
        {Mode::NoWhiteSpace, QStringLiteral("a b@c.d"), 3, QStringLiteral("ab@c.d"), 2},
        {Mode::NoWhiteSpace, QStringLiteral("\ta@b\n"), 5, QStringLiteral("a@b"), 3},
        {Mode::NoWhiteSpace, QString::fromUtf16(u"x\u3000y\u00A0z\uFEFF"), 6, QStringLiteral("xyz"),
         3},
        {Mode::VerificationCode, QStringLiteral("12a3"), 4, QStringLiteral("123"), 3},
        {Mode::VerificationCode, QStringLiteral("1234567"), 7, QStringLiteral("123456"), 6},
        {Mode::VerificationCode, QString::fromUtf16(u"１２3"), 3, QStringLiteral("3"), 1},
        {Mode::VerificationCode, QStringLiteral(" 12 34 "), 3, QStringLiteral("1234"), 2},
    };
    for (const Row& r : rows) {
        int cursor = r.cursor;
        EXPECT_EQ(LoginInputFilter::filtered(r.mode, r.input, &cursor), r.kept)
            << r.input.toStdString();
        EXPECT_EQ(cursor, r.keptCursor) << r.input.toStdString();
    }
    LoginInputFilter filter;
    filter.setMode(Mode::VerificationCode);
    QString text = QStringLiteral("98 76 54 32");
    int pos = text.size();
    EXPECT_EQ(filter.validate(text, pos), QValidator::Acceptable);
    EXPECT_EQ(text, QStringLiteral("987654"));
}

// --- picture sources ---

// GIVEN a picture source WHEN it is resolved THEN packaged assets and http(s) addresses are
// shown, and every other form is refused (the load-error box shows).
TEST(WechatQrImageSource, acceptsAssetsAndHttpAddressesOnly) {
    using Kind = WechatQrImageSource::Kind;
    struct Row {
        QString source;
        Kind kind;
        QString url;
    };
    const Row rows[] = {
        {"assets/app_images/help_center/wechat_group.webp", Kind::Asset,
         "qrc:/assets/app_images/help_center/wechat_group.webp"},
        {"https://img.example.com/qr.png?x=1", Kind::Network, "https://img.example.com/qr.png?x=1"},
        {"http://127.0.0.1:8080/qr.png", Kind::Network, "http://127.0.0.1:8080/qr.png"},
        {"HTTPS://IMG.EXAMPLE.COM/a.png", Kind::Network, "https://img.example.com/a.png"},
        {"file:///etc/passwd", Kind::Refused, ""},
        {"qrc:/assets/app_images/images/login_background.webp", Kind::Refused, ""},
        {"data:image/png;base64,iVBORw0KGgo=", Kind::Refused, ""},
        {"images/qr.png", Kind::Refused, ""},
        {"/media/qr.png", Kind::Refused, ""},
        {"assets/../secret.png", Kind::Refused, ""},
        {"ftp://example.com/qr.png", Kind::Refused, ""},
        {"https:///no-host.png", Kind::Refused, ""},
        {"javascript:alert(1)", Kind::Refused, ""},
        {"", Kind::Refused, ""},
    };
    for (const Row& r : rows) {
        const auto resolved = WechatQrImageSource::resolve(r.source);
        EXPECT_EQ(resolved.kind, r.kind) << r.source.toStdString();
        EXPECT_EQ(resolved.url.toString(), r.url) << r.source.toStdString();
    }
}

// GIVEN a network picture loading THEN the spinner shows a value only once the total is known.
TEST(WechatQrImageSource, spinnerValueNeedsAKnownTotal) {
    EXPECT_FALSE(WechatQrImageSource::progressValue(10, 0).isValid());
    EXPECT_FALSE(WechatQrImageSource::progressValue(10, -1).isValid());
    EXPECT_FALSE(WechatQrImageSource::progressValue(0, 0.5).isValid());
    EXPECT_DOUBLE_EQ(WechatQrImageSource::progressValue(0, 1).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(WechatQrImageSource::progressValue(25, 200).toDouble(), 12.5);
    EXPECT_FALSE(WechatQrImageSource::imageProgressValue(false, 0.4).isValid());
    EXPECT_DOUBLE_EQ(WechatQrImageSource::imageProgressValue(true, 0.4).toDouble(), 40.0);
}

// --- help dialog state ---

// GIVEN the help dialog WHEN its toggle is used twice THEN it is back on the group picture, and
// the frame's height follows the picture shown.
TEST(LoginHelpDialogState, toggleTwiceReturnsToTheGroupPicture) {
    LoginHelpDialogState state;
    const QString group = QStringLiteral("https://img.example.com/group.png");
    const QString personal = QStringLiteral("assets/app_images/help_center/wechat_personal.webp");
    EXPECT_EQ(state.pictureSource(group, personal), group);
    EXPECT_EQ(state.toggleLabelKey(), QStringLiteral("common.two.dimensional.codeEnds"));
    EXPECT_DOUBLE_EQ(state.pictureHeight(155), 241);
    state.toggle();
    EXPECT_EQ(state.pictureSource(group, personal), personal);
    EXPECT_EQ(state.toggleLabelKey(), QStringLiteral("common.return.qrCode"));
    EXPECT_DOUBLE_EQ(state.pictureHeight(358), 485);
    state.toggle();
    EXPECT_EQ(state.pictureSource(group, personal), group);
    EXPECT_DOUBLE_EQ(LoginHelpDialogState::pictureWidth(400), 260);
    EXPECT_DOUBLE_EQ(LoginHelpDialogState::pictureWidth(-5), 0);
    EXPECT_DOUBLE_EQ(LoginHelpDialogState::pictureWidth(200), 200);
}

// --- colours ---

// GIVEN the light and the dark design WHEN the login colours are picked THEN the light ones are
// the screen's fixed colours over its picture, and the dark ones come from the dark design with
// no picture.
TEST(LoginColors, lightKeepsTheScreensColoursAndDarkTakesTheDesigns) {
    const LoginColors light = LoginColors::forDesign(AppDesignTheme::light());
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(light.showBackgroundPicture);
    EXPECT_EQ(light.backgroundStart.rgba(), 0xFFFFF7EDu);
    EXPECT_EQ(light.backgroundEnd.rgba(), 0xFFE0F2FEu);
    EXPECT_EQ(light.title.rgba(), 0xFF172033u);
    EXPECT_EQ(light.muted.rgba(), 0xFF64748Bu);
    EXPECT_EQ(light.glassFillStart, QColor::fromRgbF(1, 1, 1, 0.52f));
    EXPECT_EQ(light.surface, QColor(Qt::white));

    const AppDesignTheme design = AppDesignTheme::dark();
    const LoginColors dark = LoginColors::forDesign(design);
    EXPECT_TRUE(dark.dark);
    EXPECT_FALSE(dark.showBackgroundPicture);
    EXPECT_EQ(dark.backgroundEnd, design.canvas);
    EXPECT_EQ(dark.title, design.textPrimary);
    EXPECT_EQ(dark.muted, design.textMuted);
    EXPECT_EQ(dark.surface, design.surfaceElevated);
    EXPECT_EQ(dark.glassFillStart.rgb(), design.surfaceElevated.rgb());
    EXPECT_LT(dark.glassFillStart.lightnessF(), 0.3);
    EXPECT_LT(dark.inputFill.lightnessF(), 0.3);
}

// --- the page in a window ---

const QByteArray kHost = R"(
import QtQuick
import Corvanta.Shell
Window {
    visible: true
    color: "white"
    AppInfoMessageHost {
        objectName: "message-host"
        anchors.fill: parent
        content: Item {
            objectName: "host"
            anchors.fill: parent
        }
    }
}
)";

// The login page in a window over a session on the stand-in; every QML warning fails the test.
class LoginPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        session.open();
        AppThemeBuilder::attach(ThemeController::instance());
        ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The QR pictures come from the stand-in, as the app's engine fetches them.
        engine.setNetworkAccessManagerFactory(&networkAccess);
        warnings = std::make_unique<testing::QmlWarningCollector>(&engine);
    }

    void TearDown() override {
        delete page.data();
        window = nullptr;
        object.reset();
        EXPECT_TRUE(warnings->warnings().isEmpty())
            << warnings->warnings().join('\n').toStdString();
        warnings.reset();
    }

    void openPage(int width, int height = 760) {
        object = testing::createQmlObjectFromSource(engine, kHost);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        window->resize(width, height);
        QQuickItem* host = findItem(window->contentItem(), QStringLiteral("host"));
        ASSERT_TRUE(host);
        AuthSessionScope::provide(host, session.controller.get());
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Corvanta/Login/LoginPage.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QObject* created = component.beginCreate(engine.rootContext());
        page = qobject_cast<LoginPageState*>(created);
        ASSERT_TRUE(page);
        page->setParentItem(host);
        page->setSize(host->size());
        QObject::connect(host, &QQuickItem::widthChanged, page,
                         [this, host] { page->setSize(host->size()); });
        component.completeCreate();
        ASSERT_TRUE(testing::waitForFrame(*window));
        QTest::qWait(50);
    }

    LoginController& controller() { return *page->controller(); }
    QQuickItem* item(const QString& name) { return findItem(window->contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0;
    }

    void click(QQuickItem* target) {
        testing::clickCentre(window, target);
        QCoreApplication::processEvents();
    }

    void typeText(const QString& text) {
        for (const QChar ch : text) {
            QTest::keyClick(window, ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    void screenshot(const QString& fileName) { testing::saveScreenshot(*window, fileName, 300); }

    // The messages shown so far with this text, repeats included.
    int messagesWith(const QString& text) {
        int count = 0;
        for (const tessera::PToastItem& message : AppInfoMessage::controller()->messages()) {
            if (message.detail().value_or(QString()) == text) {
                count += message.repeatCount();
            }
        }
        return count;
    }

    testing::DevServer server;
    test::SessionHarness session{server};
    AppQmlNetworkAccessFactory networkAccess{QSslCertificate::fromPath(server.caFile())};
    QQmlEngine engine;
    std::unique_ptr<testing::QmlWarningCollector> warnings;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
    QPointer<LoginPageState> page;
};

// GIVEN windows around the layout bounds WHEN the page opens THEN it loads without a warning,
// picks its layout by width, shows no QR code before one is asked for, and a screenshot of each
// is kept.
TEST_F(LoginPageTest, loadsInBothLayoutsWithoutWarnings) {
    struct Row {
        int width;
        bool compact;
        const char* file;
    };
    const Row rows[] = {{899, true, "login_page_899.png"},
                        {900, false, "login_page_900.png"},
                        {1280, false, "login_page_1280.png"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        openPage(r.width);
        EXPECT_EQ(page->metrics().compact, r.compact);
        EXPECT_TRUE(page->controller()->isAttached());
        if (r.compact) {
            EXPECT_TRUE(shown(QStringLiteral("mobile-email-login")));
            EXPECT_TRUE(shown(QStringLiteral("mobile-wechat-login")));
            EXPECT_TRUE(shown(QStringLiteral("mobile-device-login")));
            EXPECT_TRUE(shown(QStringLiteral("login-brand-logo")));
            EXPECT_FALSE(item(QStringLiteral("desktop-email-panel")));
        } else {
            EXPECT_TRUE(shown(QStringLiteral("desktop-email-panel")));
            EXPECT_TRUE(shown(QStringLiteral("desktop-wechat-login-tab")));
            EXPECT_TRUE(shown(QStringLiteral("desktop-device-login-tab")));
            EXPECT_TRUE(shown(QStringLiteral("login-email-field")));
            EXPECT_TRUE(shown(QStringLiteral("login-code-field")));
            EXPECT_TRUE(shown(QStringLiteral("login-get-code-button")));
            EXPECT_TRUE(shown(QStringLiteral("login-submit-button")));
            EXPECT_TRUE(shown(QStringLiteral("login-auto-login-checkbox")));
            EXPECT_TRUE(shown(QStringLiteral("desktop-email-bottom-actions")));
            EXPECT_TRUE(shown(QStringLiteral("wechat-login-qr-prompt")));
            // Opening the page fetches no QR code: the card holds the placeholder.
            EXPECT_TRUE(item(QStringLiteral("invalid-qr-placeholder")));
            EXPECT_FALSE(item(QStringLiteral("wechat-login-qr-image")));
        }
        EXPECT_TRUE(shown(QStringLiteral("login-agreement-checkbox")));
        EXPECT_TRUE(shown(QStringLiteral("login-user-agreement")));
        EXPECT_TRUE(shown(QStringLiteral("login-privacy-policy")));
        screenshot(QString::fromLatin1(r.file));
        delete page.data();
        object.reset();
        window = nullptr;
    }
}

// GIVEN the compact chooser WHEN the device QR card is opened and then left THEN the brand shows
// only on the chooser and the method card has its title and back button.
TEST_F(LoginPageTest, compactShowsTheBrandOnlyOnTheChooser) {
    openPage(600);
    ASSERT_TRUE(shown(QStringLiteral("login-brand-logo")));
    page->openMobileDevice();
    // The card opens once the terms are accepted in the prompt.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }));
    click(item(QStringLiteral("agreement-continue-button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("mobile-login-back")); }));
    EXPECT_FALSE(shown(QStringLiteral("login-brand-logo")));
    EXPECT_TRUE(shown(QStringLiteral("device-login-qr-prompt")));
    EXPECT_TRUE(shown(QStringLiteral("login-clear-record-button")));
    EXPECT_FALSE(shown(QStringLiteral("login-help-button")));
    screenshot(QStringLiteral("login_page_compact_device.png"));
    click(item(QStringLiteral("mobile-login-back")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("login-brand-logo")); }));
}

// GIVEN a stored login record shown THEN the e-mail is filled and disabled, the code input, the
// submit button and the auto-login toggle are gone, and the footer holds the clear-record button.
TEST_F(LoginPageTest, savedRecordShowsOnlyTheClearRecordAction) {
    openPage(1280);
    LoginAutoRecord record;
    record.authorization = QStringLiteral("saved@corvanta.test#token");
    controller().setLoginRecord(record);
    controller().setEmailText(QStringLiteral("saved@corvanta.test"));
    controller().safeNotify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("login-code-field")); }));
    EXPECT_EQ(page->emailController()->text(), QStringLiteral("saved@corvanta.test"));
    QQuickItem* email = item(QStringLiteral("login-email-field"));
    ASSERT_TRUE(email);
    EXPECT_TRUE(email->property("disabled").toBool());
    EXPECT_FALSE(item(QStringLiteral("login-submit-button")));
    EXPECT_FALSE(shown(QStringLiteral("login-auto-login-toggle")));
    EXPECT_FALSE(shown(QStringLiteral("login-help-button")));
    EXPECT_TRUE(shown(QStringLiteral("login-clear-record-button")));
    // No retry until a saved-record login failed.
    EXPECT_FALSE(shown(QStringLiteral("login-token-retry-button")));
    screenshot(QStringLiteral("login_page_saved_record.png"));
}

// GIVEN a running code countdown (wide) WHEN the dimmed scan pane is pressed repeatedly THEN the
// message shows once, and again only once 800 ms have passed since it showed.
TEST_F(LoginPageTest, lockedScanPaneReportsOnceThenAgainAfterTheThrottle) {
    openPage(1280);
    controller().setCodeCountdownActive(true);
    controller().setCodeCountdownSeconds(20);
    controller().safeNotify();
    QQuickItem* pane = item(QStringLiteral("desktop-scan-panel"));
    ASSERT_TRUE(pane);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qFuzzyCompare(pane->childItems().first()->opacity(), 0.52); }));
    QQuickItem* getCode = item(QStringLiteral("login-get-code-button"));
    ASSERT_TRUE(getCode);
    EXPECT_TRUE(getCode->property("disabled").toBool());
    EXPECT_EQ(getCode->property("label").toString(), UiI18n::tr("login.code.resend", {20}));

    const QString text = UiI18n::tr(QStringLiteral("common.verification.code.sentBackScan"));
    const int before = messagesWith(text);
    QElapsedTimer clock;
    clock.start();
    click(pane);
    EXPECT_EQ(messagesWith(text), before + 1);
    click(pane);
    EXPECT_EQ(messagesWith(text), before + 1);
    // Pressing on until it shows again: that takes the throttle's 800 ms, no less.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            click(pane);
            return messagesWith(text) == before + 2;
        },
        5000));
    EXPECT_GE(clock.elapsed(), 800);
}

// GIVEN the help dialog open WHEN its toggle is pressed twice THEN the group picture is shown
// again, and closing it ends the wait.
TEST_F(LoginPageTest, helpDialogToggleReturnsToTheGroupPicture) {
    openPage(1280);
    LoginHelpDialogRequest request;
    request.title = QStringLiteral("login.help.title");
    request.description = QStringLiteral("login.help.description");
    request.groupImageUrl = QStringLiteral("assets/app_images/help_center/wechat_group.webp");
    request.personalImageAsset =
        QStringLiteral("assets/app_images/help_center/wechat_personal.webp");
    bool closed = false;
    auto show = [&]() -> QCoro::Task<> {
        co_await page->presentHelpDialog(request);
        closed = true;
    };
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("login-help-qr-image")); }));
    QQuickItem* picture = item(QStringLiteral("login-help-qr-image"));
    const QString group = picture->property("source").toString();
    EXPECT_EQ(group, request.groupImageUrl);
    const double groupHeight = item(QStringLiteral("login-help-qr-frame"))->height();
    click(item(QStringLiteral("login-help-toggle-qr")));
    EXPECT_EQ(picture->property("source").toString(), request.personalImageAsset);
    EXPECT_NE(item(QStringLiteral("login-help-qr-frame"))->height(), groupHeight);
    screenshot(QStringLiteral("login_help_dialog_personal.png"));
    click(item(QStringLiteral("login-help-toggle-qr")));
    EXPECT_EQ(picture->property("source").toString(), group);
    click(item(QStringLiteral("login-help-close-circle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

// GIVEN the agreement prompt WHEN a document link is chosen THEN the prompt closes without
// consent and the document opens; WHEN continue is chosen THEN it answers true.
TEST_F(LoginPageTest, agreementPromptLinksCloseWithoutConsent) {
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact);
        openPage(compact ? 600 : 1280);
        std::optional<bool> answer;
        std::optional<LegalDocumentType> opened;
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await page->askAgreement(compact,
                                                 [&](LegalDocumentType type) { opened = type; });
        };
        ask();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }));
        if (compact) {
            screenshot(QStringLiteral("login_agreement_sheet.png"));
        } else {
            screenshot(QStringLiteral("login_agreement_dialog.png"));
        }
        QQuickItem* prompt = item(QStringLiteral("login-agreement-prompt"));
        ASSERT_TRUE(prompt);
        QQuickItem* privacy = nullptr;
        for (QQuickItem* child : prompt->findChildren<QQuickItem*>()) {
            if (child->property("label").toString() == QStringLiteral("privacy.policy")) {
                privacy = child;
            }
        }
        click(privacy);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_FALSE(*answer);
        EXPECT_EQ(opened, LegalDocumentType::privacyPolicy);

        answer.reset();
        opened.reset();
        ask();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }));
        click(item(QStringLiteral("agreement-continue-button")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_TRUE(*answer);
        EXPECT_FALSE(opened.has_value());
        delete page.data();
        object.reset();
        window = nullptr;
    }
}

// GIVEN the e-mail and code fields WHEN text with spaces and letters is typed THEN the e-mail
// keeps no space and the code keeps six digits, and both reach the controller.
TEST_F(LoginPageTest, typedTextIsFilteredAndReachesTheController) {
    openPage(1280);
    QQuickItem* emailBox = item(QStringLiteral("login-email-field"));
    ASSERT_TRUE(emailBox);
    QQuickItem* emailField = findItem(emailBox, QStringLiteral("p-input-text-field"));
    ASSERT_TRUE(emailField);
    emailField->forceActiveFocus();
    typeText(QStringLiteral("a b@c.d"));
    EXPECT_EQ(controller().emailText(), QStringLiteral("ab@c.d"));

    QQuickItem* codeBox = item(QStringLiteral("login-code-field"));
    ASSERT_TRUE(codeBox);
    QQuickItem* codeField = findItem(codeBox, QStringLiteral("p-input-text-field"));
    ASSERT_TRUE(codeField);
    codeField->forceActiveFocus();
    typeText(QStringLiteral("12x34 5678"));
    EXPECT_EQ(controller().codeText(), QStringLiteral("123456"));

    // A press outside both inputs takes the focus away; one on the other input keeps it.
    click(emailField);
    EXPECT_TRUE(emailField->hasActiveFocus());
    click(item(QStringLiteral("login-brand-subtitle")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !emailField->hasActiveFocus() && !codeField->hasActiveFocus(); }));
}

// GIVEN a WeChat code on show, kept in the secure store WHEN the page goes THEN leaving the page
// deletes the stored code, while quitting the application keeps it for the next start.
TEST_F(LoginPageTest, aWechatCodeOnShowOutlivesQuittingButNotLeavingThePage) {
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "leaving");
        openPage(1280);
        ASSERT_TRUE(controller().wechatFlow());
        // A code the stand-in issued: its polls answer "waiting" however slow the run, where an
        // unknown one would fail the code at the first poll and clear it.
        ASSERT_FALSE(test::awaitOutcome(controller().wechatFlow()->loadQrCode()).error);
        ASSERT_TRUE(controller().wechatFlow()->state().waiting);
        const auto stored = [this] {
            const auto read =
                test::awaitOutcome(session.controller->loginStorage().readPendingWechatQrSession());
            return read.value && read.value->has_value();
        };
        ASSERT_TRUE(QTest::qWaitFor(stored));

        if (quitting) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
        }
        delete page.data();
        if (quitting) {
            QTest::qWait(200);
            EXPECT_TRUE(stored());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !stored(); }));
        }
        object.reset();
        window = nullptr;
        const auto cleared =
            test::awaitOutcome(session.controller->loginStorage().clearPendingWechatQrSession());
        ASSERT_FALSE(cleared.error);
    }
}

// GIVEN the wide page on its WeChat tab WHEN a code arrives from the stand-in THEN the card draws
// it as a QR code: finder squares, quiet zone and data modules, not the placeholder or a label.
TEST_F(LoginPageTest, aWechatCodeIsDrawnAsAQrCode) {
    openPage(1280);
    ASSERT_TRUE(controller().wechatFlow());
    ASSERT_FALSE(test::awaitOutcome(controller().wechatFlow()->loadQrCode()).error);

    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* picture = item(QStringLiteral("wechat-qr-image-picture"));
        return picture && picture->property("status").toInt() == 1;  // Image.Ready
    }, 10000));
    ASSERT_TRUE(testing::waitForFrame(*window));
    EXPECT_FALSE(item(QStringLiteral("wechat-qr-load-error")));
    EXPECT_TRUE(testing::showsQrCode(testing::grabItem(item(QStringLiteral("wechat-login-qr-prompt")))));
    screenshot(QStringLiteral("login_page_wechat_code.png"));
    controller().wechatFlow()->cancel();
}

// GIVEN the dark theme WHEN the page opens THEN the light picture gives way to the dark canvas,
// the card, the texts and the fields take the dark palette, and what shows is dark.
TEST_F(LoginPageTest, darkThemeGivesThePageTheDarkPalette) {
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    const AppDesignTheme design = ThemeController::instance()->design();
    ASSERT_TRUE(design.isDark);
    for (const int width : {1280, 600}) {
        SCOPED_TRACE(width);
        openPage(width);

        EXPECT_FALSE(shown(QStringLiteral("login-background")));
        QQuickItem* fallback = item(QStringLiteral("login-background-fallback"));
        ASSERT_TRUE(fallback);
        EXPECT_TRUE(fallback->isVisible());
        EXPECT_EQ(fallback->property("endColor").value<QColor>(), design.canvas);
        EXPECT_EQ(item(QStringLiteral("login-agreement-text"))->property("color").value<QColor>(),
                  design.textMuted);
        if (width > 900) {
            EXPECT_EQ(item(QStringLiteral("login-email-panel-title"))->property("color").value<QColor>(),
                      design.textPrimary);
        }
        // What the learner sees is dark.
        EXPECT_LT(testing::meanLightness(window->grabWindow()), 0.35);
        screenshot(width > 900 ? QStringLiteral("login_page_dark_1280.png")
                               : QStringLiteral("login_page_dark_600.png"));
        delete page.data();
        object.reset();
        window = nullptr;
    }
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
}

// The largest font among the texts at and under an item: a button's label, a text itself. Icon
// glyphs are not text and do not scale, so they are left out.
int textPixelSize(QQuickItem* item) {
    int size = 0;
    const QFont font = item->property("font").value<QFont>();
    const bool glyph = font.family().contains(QLatin1String("Material"), Qt::CaseInsensitive) ||
                       font.family().contains(QLatin1String("lucide"), Qt::CaseInsensitive);
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() && !glyph) {
        size = item->property("font").value<QFont>().pixelSize();
    }
    for (QQuickItem* child : item->childItems()) {
        size = std::max(size, textPixelSize(child));
    }
    return size;
}

// GIVEN the login page WHEN the interface text scale goes to 17/14 and back THEN a kit text, a
// token-sized text and a text sized by the layout metrics grow and shrink back in place: the page
// and its items are the same objects, and a screenshot is kept at 12/14 and 17/14.
TEST_F(LoginPageTest, textsFollowTheInterfaceTextScaleInPlace) {
    openPage(1280);
    ThemeController* theme = ThemeController::instance();
    const QPointer<LoginPageState> samePage(page);
    const QStringList names{QStringLiteral("login-user-agreement"),
                            QStringLiteral("login-agreement-text"),
                            QStringLiteral("login-email-panel-title")};
    QList<QPointer<QQuickItem>> items;
    QList<int> base;
    for (const QString& name : names) {
        QQuickItem* found = item(name);
        ASSERT_TRUE(found) << name.toStdString();
        items.append(found);
        base.append(textPixelSize(found));
        ASSERT_GT(base.constLast(), 0) << name.toStdString();
    }
    EXPECT_EQ(base.at(2), page->metrics().panelTitleFontSize);

    for (const double scale : {17.0 / 14, 12.0 / 14}) {
        SCOPED_TRACE(scale);
        theme->setScale(scale);
        for (int i = 0; i < items.size(); ++i) {
            ASSERT_TRUE(items.at(i)) << names.at(i).toStdString();
            EXPECT_EQ(textPixelSize(items.at(i)),
                      tessera::TesseraTextScaler::scaledSize(base.at(i), scale))
                << names.at(i).toStdString();
        }
        screenshot(scale > 1 ? QStringLiteral("login_page_text_scale_17.png")
                             : QStringLiteral("login_page_text_scale_12.png"));
    }

    theme->setScale(1.0);
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(items.at(i));
        EXPECT_EQ(textPixelSize(items.at(i)), base.at(i)) << names.at(i).toStdString();
    }
    EXPECT_EQ(samePage.data(), page.data());
    EXPECT_EQ(item(names.at(0)), items.at(0).data());
}

}  // namespace
}  // namespace corvanta
