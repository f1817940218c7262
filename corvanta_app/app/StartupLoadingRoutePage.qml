import QtQuick
import Corvanta.Startup

// "/loading": the start-up splash. While the start-up hangs, its banner's button (and a tap
// once the account data cannot be synchronised) abandons the session for the login.
AppStartupLoadingPage {
    id: page
    property var router: null
    property var routeState: null

    followProcessingOverlay: true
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
