/*
 * Defines the two value types between the login controller and the view. The controller's state is
 * copied into LoginViewInputs, and LoginViewState::from() turns that into the table QML reads.
 * Neither type holds a pointer back to the controller, so a stored state is a snapshot that must
 * be rebuilt when the controller or the layout changes.
 */
#pragma once

#include "auth/login_controller.h"
#include "services/auth/auth_session_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace corvanta {

// What the login view reads of the controller, plus the layout it is drawn in.
struct LoginViewInputs {
    // Not part of the controller's state; the caller of of() passes it in.
    bool compact = false;
    // Filled in the wide layout too. The footer and brand header rules combine it with compact, so
    // that the wide layout shows them whatever the screen.
    LoginController::MobileLoginView mobileView = LoginController::MobileLoginView::choice;
    bool hasLoginRecord = false;
    // Kept apart from emailLoginBusy: both disable the submit button, but only emailLoginBusy
    // makes it show as loading.
    bool submitInProgress = false;
    bool emailLoginBusy = false;
    bool sendingCode = false;
    bool tokenLoginBusy = false;
    bool codeCountdownActive = false;
    bool helpLoading = false;
    bool scanBusy = false;
    bool hasActiveQrSession = false;
    bool scanTabsLocked = false;
    // Passed through as the scan pane's lock; the e-mail pane's lock is derived from scanBusy and
    // hasActiveQrSession instead.
    bool scanPanelLockedByEmail = false;
    bool tokenLoginRetryAvailable = false;
    bool hasWechatQrUrl = false;
    bool wechatQrCounting = false;
    bool wechatQrExpired = false;
    // Tells only that a request exists; the request itself stays with the controller.
    bool hasDeviceQrRequest = false;
    bool deviceQrCounting = false;
    bool deviceQrExpired = false;

    // Reads the controller once and keeps no reference to it.
    static LoginViewInputs of(const LoginController& controller, bool compact);
};

// Which controls act, which parts show and the QR panels' flags, derived from the controller's
// state on every notification. A control that does not act is drawn disabled.
class LoginViewState {
    // A gadget has no signals, hence the CONSTANT properties: QML sees new values only when the
    // object that holds the state announces a whole new one.
    Q_GADGET
    QML_VALUE_TYPE(loginViewState)
    Q_PROPERTY(bool emailFieldEnabled MEMBER emailFieldEnabled CONSTANT)
    Q_PROPERTY(bool codeFieldEnabled MEMBER codeFieldEnabled CONSTANT)
    Q_PROPERTY(bool getCodeEnabled MEMBER getCodeEnabled CONSTANT)
    Q_PROPERTY(bool getCodeCountingDown MEMBER getCodeCountingDown CONSTANT)
    Q_PROPERTY(bool submitEnabled MEMBER submitEnabled CONSTANT)
    Q_PROPERTY(bool submitLoading MEMBER submitLoading CONSTANT)
    Q_PROPERTY(bool autoLoginEnabled MEMBER autoLoginEnabled CONSTANT)
    Q_PROPERTY(bool clearRecordEnabled MEMBER clearRecordEnabled CONSTANT)
    Q_PROPERTY(bool helpEnabled MEMBER helpEnabled CONSTANT)
    Q_PROPERTY(bool backEnabled MEMBER backEnabled CONSTANT)
    Q_PROPERTY(bool scanTabsEnabled MEMBER scanTabsEnabled CONSTANT)
    Q_PROPERTY(bool showCodeInput MEMBER showCodeInput CONSTANT)
    Q_PROPERTY(bool showSubmit MEMBER showSubmit CONSTANT)
    Q_PROPERTY(bool showAutoLoginToggle MEMBER showAutoLoginToggle CONSTANT)
    Q_PROPERTY(bool showHelpButton MEMBER showHelpButton CONSTANT)
    Q_PROPERTY(bool showClearRecordButton MEMBER showClearRecordButton CONSTANT)
    Q_PROPERTY(bool showTokenRetryButton MEMBER showTokenRetryButton CONSTANT)
    Q_PROPERTY(bool tokenRetryEnabled MEMBER tokenRetryEnabled CONSTANT)
    Q_PROPERTY(bool scanPaneLocked MEMBER scanPaneLocked CONSTANT)
    Q_PROPERTY(bool emailPaneLocked MEMBER emailPaneLocked CONSTANT)
    Q_PROPERTY(bool scanTabsLocked MEMBER scanTabsLocked CONSTANT)
    Q_PROPERTY(bool showBrandHeader MEMBER showBrandHeader CONSTANT)
    Q_PROPERTY(bool onChoiceScreen MEMBER onChoiceScreen CONSTANT)
    Q_PROPERTY(bool onEmailScreen MEMBER onEmailScreen CONSTANT)
    Q_PROPERTY(bool onWechatScreen MEMBER onWechatScreen CONSTANT)
    Q_PROPERTY(bool onDeviceScreen MEMBER onDeviceScreen CONSTANT)
    Q_PROPERTY(bool wechatRefreshable MEMBER wechatRefreshable CONSTANT)
    Q_PROPERTY(bool wechatShowCountdown MEMBER wechatShowCountdown CONSTANT)
    Q_PROPERTY(bool deviceRefreshable MEMBER deviceRefreshable CONSTANT)
    Q_PROPERTY(bool deviceShowCountdown MEMBER deviceShowCountdown CONSTANT)
    Q_PROPERTY(QString methodTitleKey MEMBER methodTitleKey CONSTANT)

public:
    // The result depends on nothing but the inputs: equal inputs give equal states.
    static LoginViewState from(const LoginViewInputs& in);

    // Compares every member, including ones added later, so a holder can tell whether a rebuilt
    // state differs at all.
    bool operator==(const LoginViewState&) const = default;

    // The defaults equal what from() yields for default inputs: idle, wide, no record, choice
    // screen. A view drawn before the first update thus looks like one with an idle controller.
    // When a rule in from() changes, check that the default here still matches.
    bool emailFieldEnabled = true;
    bool codeFieldEnabled = true;
    bool getCodeEnabled = true;
    bool getCodeCountingDown = false;
    bool submitEnabled = true;
    bool submitLoading = false;
    bool autoLoginEnabled = true;
    bool clearRecordEnabled = true;
    bool helpEnabled = true;
    bool backEnabled = true;
    bool scanTabsEnabled = true;
    bool showCodeInput = true;
    bool showSubmit = true;
    bool showAutoLoginToggle = true;
    bool showHelpButton = true;
    // The opposite of showHelpButton in each derived state, and in these defaults too.
    bool showClearRecordButton = false;
    bool showTokenRetryButton = false;
    bool tokenRetryEnabled = true;
    bool scanPaneLocked = false;
    bool emailPaneLocked = false;
    bool scanTabsLocked = false;
    bool showBrandHeader = true;
    // The compact layout's current screen.
    bool onChoiceScreen = true;
    // from() sets exactly one of the four screen flags, as each compares the same value with a
    // different screen.
    bool onEmailScreen = false;
    bool onWechatScreen = false;
    bool onDeviceScreen = false;
    // True at first because without a code there is nothing to count down, only something to
    // fetch.
    bool wechatRefreshable = true;
    bool wechatShowCountdown = false;
    bool deviceRefreshable = true;
    bool deviceShowCountdown = false;
    // A translation key, not display text; the choice screen leaves it empty.
    QString methodTitleKey;
};

}  // namespace corvanta
