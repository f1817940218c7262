import QtQuick
import Corvanta.Shell
import Corvanta.Startup

// "/loading": the start-up splash. Once the account data cannot be synchronised it shows the
// retry text instead of the processing overlay's, and a tap anywhere abandons the session for
// the login, as does the banner's button while the start-up hangs.
AppStartupLoadingPage {
    id: page
    property var router: null
    property var routeState: null

    color: AppDesignTheme.surface
    message: session.accountDataMessage
    followProcessingOverlay: !session.accountDataSyncFailed
    showBrandName: true
    signInAgainAction: function() { session.returnToLogin() }
    tapAction: function() {
        if (session.accountDataSyncFailed)
            session.returnToLogin()
    }

    AppSessionActions {
        id: session
        item: page
    }
}
