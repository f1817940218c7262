import QtQuick
import Corvanta.Shell
import Corvanta.Router
import Corvanta.DataBackup
import Corvanta.Profile

// One destination of the hub, built for the wide or the narrow layout; the login-required view
// in place of a destination that needs an account while nobody is signed in.
Item {
    id: root
    objectName: "profile-destination-" + root.destinationId

    property var hub: null
    property string destinationId: ""
    property bool narrow: false
    // Wide layout: clears the hub's selection.
    property var backAction: null

    readonly property var views: ({
        "account.label": account,
        "wechat-binding": wechatBinding,
        "data-backup": dataBackup,
        "cache": cache,
        "devices": devicesPage,
        "language.label": language,
        "configuration": configuration,
        "software-update": softwareUpdate,
        "client-download": clientDownload,
        "help": helpCentre,
        "notification-management": notificationManagement,
        "about-agreements": aboutAgreements
    })

    Loader {
        anchors.fill: parent
        sourceComponent: root.hub && root.hub.needsLogin(root.destinationId)
                         ? loginRequired : (root.views[root.destinationId] || null)
    }

    Component {
        id: loginRequired
        ProfileLoginRequiredView { onLoginRequested: root.hub.requestLogin() }
    }
    Component {
        id: account
        MyAccountContent {
            user: root.hub.user
            onAvatarChosen: index => root.hub.adoptAvatar(index)
        }
    }
    Component {
        id: wechatBinding
        WechatBindingPage {
            user: root.hub.user
            onUserUpdated: user => root.hub.adoptUser(user)
        }
    }
    Component {
        id: dataBackup
        DataBackupPage {
            router: AppNavigation.router
            backAction: root.backAction
        }
    }
    Component {
        id: cache
        CacheManagementPage {}
    }
    Component {
        id: devicesPage
        DeviceManagementPage {
            user: root.hub.user
            session: AppNavigation.router ? AppNavigation.router.authSession : null
            onReloginRequested: root.hub.requestLogin()
        }
    }
    Component {
        id: language
        LanguageSettingsPage {
            router: AppNavigation.router
            embedded: !root.narrow
        }
    }
    Component {
        id: configuration
        ProfileConfigurationView { narrow: root.narrow }
    }
    Component {
        id: softwareUpdate
        SoftwareUpdatePage {
            router: AppNavigation.router
            embedded: true
        }
    }
    Component {
        id: helpCentre
        HelpCenterContent {}
    }
    Component {
        id: notificationManagement
        NotificationManagementPage {}
    }
    Component {
        id: aboutAgreements
        AboutAgreementsContent {}
    }
    Component {
        id: clientDownload
        ClientDownloadPage {
            router: AppNavigation.router
            embedded: !root.narrow
        }
    }
}
