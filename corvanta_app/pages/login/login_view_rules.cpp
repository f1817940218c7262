/*
 * Computes what the login view shows and enables, in two steps. LoginViewInputs::of() copies the
 * controller's flags into a plain struct, and LoginViewState::from() derives the whole table from
 * that struct alone, so the rules can be exercised without a controller. Mutual locking runs
 * through the table: QR activity disables the e-mail side, and the controller's own flag locks the
 * scan side.
 */
#include "login_view_rules.h"

namespace corvanta {

namespace {

using MobileView = LoginController::MobileLoginView;

bool isQrScreen(MobileView view) {
    return view == MobileView::wechat || view == MobileView::device;
}

// The footer's busy flag: the saved-record login, else on a compact QR screen the QR fetch,
// else the e-mail work.
bool footerBusyOf(const LoginViewInputs& in) {
    if (in.tokenLoginBusy) {
        return true;
    }
    // On these screens e-mail work is left out: with sendingCode true and scanBusy false the
    // footer is not busy.
    if (in.compact && isQrScreen(in.mobileView)) {
        return in.scanBusy;
    }
    return in.submitInProgress || in.emailLoginBusy || in.sendingCode;
}

}  // namespace

// Takes a snapshot: later changes in the controller show only after another call.
LoginViewInputs LoginViewInputs::of(const LoginController& c, bool compact) {
    LoginViewInputs in;
    in.compact = compact;
    in.mobileView = c.mobileView();
    in.hasLoginRecord = c.hasLoginRecord();
    in.submitInProgress = c.submitInProgress();
    in.emailLoginBusy = c.emailLoginBusy();
    in.sendingCode = c.sendingCode();
    in.tokenLoginBusy = c.tokenLoginBusy();
    in.codeCountdownActive = c.codeCountdownActive();
    in.helpLoading = c.helpLoading();
    in.scanBusy = c.scanBusy();
    in.hasActiveQrSession = c.hasActiveQrSession();
    in.scanTabsLocked = c.scanTabsLocked();
    in.scanPanelLockedByEmail = c.scanPanelLockedByEmail();
    in.tokenLoginRetryAvailable = c.tokenLoginRetryAvailable();
    // Only the presence of a URL or request is recorded, so replacing one code by another does not
    // alter the inputs by itself.
    in.hasWechatQrUrl = !c.wechatQrCodeUrl().isEmpty();
    in.wechatQrCounting = c.wechatQrCounting();
    in.wechatQrExpired = c.wechatQrExpired();
    in.hasDeviceQrRequest = c.deviceQrRequest().has_value();
    in.deviceQrCounting = c.deviceQrCounting();
    in.deviceQrExpired = c.deviceQrExpired();
    return in;
}

LoginViewState LoginViewState::from(const LoginViewInputs& in) {
    LoginViewState s;
    // The session counts as well as the fetch, so the e-mail side stays locked after scanBusy
    // falls while a session is still active.
    const bool qrLocksEmail = in.scanBusy || in.hasActiveQrSession;

    s.emailFieldEnabled = !(in.hasLoginRecord || in.submitInProgress || in.emailLoginBusy ||
                            in.sendingCode || qrLocksEmail);
    s.codeFieldEnabled = s.emailFieldEnabled;
    s.getCodeEnabled =
        !(in.emailLoginBusy || in.sendingCode || in.codeCountdownActive || qrLocksEmail);
    s.getCodeCountingDown = in.codeCountdownActive;
    // A running resend countdown is no obstacle here: it blocks asking for another code, not
    // submitting the one received.
    s.submitEnabled = !(in.submitInProgress || in.emailLoginBusy || in.sendingCode || qrLocksEmail);
    s.submitLoading = in.emailLoginBusy;

    const bool footerBusy = footerBusyOf(in);
    // An active QR session blocks the auto-login toggle but not clearing the record, which depends
    // on the busy flag alone.
    s.autoLoginEnabled = !(footerBusy || in.hasActiveQrSession);
    s.clearRecordEnabled = !footerBusy;
    s.helpEnabled = !in.helpLoading;

    // Leaving a QR screen waits only for running work; an active session does not hold the user
    // there.
    if (isQrScreen(in.mobileView)) {
        s.backEnabled = !(in.tokenLoginBusy || in.scanBusy);
    } else {
        s.backEnabled =
            !(in.tokenLoginBusy || in.submitInProgress || in.emailLoginBusy || in.sendingCode);
    }
    s.scanTabsEnabled = !in.scanTabsLocked;

    s.showCodeInput = !in.hasLoginRecord;
    s.showSubmit = !in.hasLoginRecord;
    s.showAutoLoginToggle = !in.hasLoginRecord;
    // The wide layout's footer sits under the e-mail form; the compact one follows the screen.
    const bool footerEmailContext = !in.compact || in.mobileView == MobileView::email;
    // Exactly one of the help and clear buttons shows. In the wide layout without a record it is
    // help; with a record it is clear.
    s.showHelpButton = footerEmailContext && !in.hasLoginRecord;
    s.showClearRecordButton = !s.showHelpButton;
    // A saved-record login that failed for another reason than an expired token can be tried
    // again, so that an offline start is never a dead end.
    s.showTokenRetryButton = in.hasLoginRecord && in.tokenLoginRetryAvailable;
    s.tokenRetryEnabled = !in.tokenLoginBusy;

    s.scanPaneLocked = in.scanPanelLockedByEmail;
    s.emailPaneLocked = qrLocksEmail;
    s.scanTabsLocked = in.scanTabsLocked;

    s.showBrandHeader = !in.compact || in.mobileView == MobileView::choice;
    s.onChoiceScreen = in.mobileView == MobileView::choice;
    s.onEmailScreen = in.mobileView == MobileView::email;
    s.onWechatScreen = in.mobileView == MobileView::wechat;
    s.onDeviceScreen = in.mobileView == MobileView::device;
    // Refreshing and the countdown exclude each other: with a URL that has not expired,
    // refreshable is false and the countdown follows the counting flag; without a URL or once
    // expired, only refresh is offered. The device code below follows the same rule.
    s.wechatRefreshable = !in.hasWechatQrUrl || in.wechatQrExpired;
    s.wechatShowCountdown = in.wechatQrCounting && in.hasWechatQrUrl && !in.wechatQrExpired;
    s.deviceRefreshable = !in.hasDeviceQrRequest || in.deviceQrExpired;
    s.deviceShowCountdown = in.deviceQrCounting && in.hasDeviceQrRequest && !in.deviceQrExpired;

    // The choice screen has no method title, so its key stays empty.
    switch (in.mobileView) {
        case MobileView::email:
            s.methodTitleKey = QStringLiteral("common.email.login.registration");
            break;
        case MobileView::device:
            s.methodTitleKey = QStringLiteral("common.equipment.scanning.login");
            break;
        case MobileView::wechat:
            s.methodTitleKey = QStringLiteral("common.microscope.registration");
            break;
        case MobileView::choice:
            break;
    }
    return s;
}

}  // namespace corvanta
