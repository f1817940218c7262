import QtQuick
import Corvanta.Startup

// "/404", going to the login through the router once the session is abandoned.
NetworkUnavailablePage {
    property var router: null
    property var routeState: null
    goToLogin: function(location) { if (router) router.go(location) }
}
