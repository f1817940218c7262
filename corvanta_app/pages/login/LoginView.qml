import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The login view: below 900 a one-card flow (the method chooser, then one method at a time),
// from 900 on the wide card with the QR login beside the e-mail login. It decides nothing; it
// shows the page state's enable table and calls its operations.
Item {
    id: root
    objectName: "login-view"

    required property LoginPageState pageState
    // The item behind the glass cards, blurred inside them.
    property Item backdrop: null

    readonly property var controller: root.pageState.controller
    readonly property var metrics: root.pageState.metrics
    readonly property var view: root.pageState.view
    readonly property color dividerColor: LoginPalette.divider
    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software

    function tr(key) { return UiTexts.tr(key) }

    implicitHeight: layout.item ? layout.item.implicitHeight : 0

    Loader {
        id: layout
        width: root.width
        sourceComponent: root.metrics.compact ? compactLayout : wideLayout
    }

    // --- parts shared by both layouts ---

    Component {
        id: submitButton
        PButton {
            objectName: "login-submit-button"
            expand: true
            label: "common.registration.registration"
            icon: 0xF564
            severity: PSeverity.Primary
            size: PSize.Normal
            constraints: ({ minHeight: root.metrics.actionHeight })
            loading: root.view.submitLoading
            disabled: !root.view.submitEnabled
            onPressed: root.pageState.emailLoginSubmit()
        }
    }

    Component {
        id: wechatPanel
        WechatLoginQrPanel {
            compact: root.metrics.compact
            imageUrl: root.controller.wechatQrCodeUrl
            seconds: root.controller.wechatQrSeconds
            loading: root.controller.wechatQrLoading
            expired: root.controller.wechatQrExpired
            refreshable: root.view.wechatRefreshable
            showCountdown: root.view.wechatShowCountdown
            caption: root.tr("common.microsoft.scan.registration")
            onRefresh: root.pageState.getWechatQrCode()
        }
    }

    Component {
        id: devicePanel
        LoginDeviceQrPanel {
            compact: root.metrics.compact
            payload: root.controller.deviceQrPayload
            hasRequest: root.controller.deviceQrPayload !== ""
            loading: root.controller.deviceQrLoading
            expired: root.controller.deviceQrExpired
            refreshable: root.view.deviceRefreshable
            showCountdown: root.view.deviceShowCountdown
            countdownSeconds: root.controller.deviceQrSeconds
            caption: root.tr("common.confirm.logging.loggedDevice")
            onRefresh: root.pageState.getDeviceQrCode()
        }
    }

    Component {
        id: agreementRow
        LoginAgreement {
            metrics: root.metrics
            accepted: root.controller.agreementAccepted
            onChanged: accepted => root.pageState.handleAgreementChanged(accepted)
            onOpenDocument: type => root.pageState.openLegalDocument(type)
        }
    }

    // The WeChat mark, white on the green chooser button.
    Component {
        id: wechatMark
        Item {
            implicitWidth: 19
            implicitHeight: 17
            Image {
                id: markImage
                anchors.fill: parent
                source: AppAssetPaths.assetUrl("assets/app_images/account_center/wechat.svg")
                sourceSize: Qt.size(38, 34)
                fillMode: Image.PreserveAspectFit
                smooth: true
                visible: root.softwareScene
            }
            ColorOverlay {
                anchors.fill: markImage
                source: markImage
                color: "white"
                visible: !root.softwareScene
            }
        }
    }

    // --- wide layout ---

    Component {
        id: wideLayout
        Column {
            width: layout.width
            spacing: 0

            LoginBrandHeader {
                width: parent.width
                metrics: root.metrics
            }
            Item { width: 1; height: root.metrics.sectionGap }
            LoginGlassCard {
                width: parent.width
                height: implicitHeight
                backdrop: root.backdrop
                padLeft: root.metrics.cardPaddingLeft
                padTop: root.metrics.cardPaddingTop
                padRight: root.metrics.cardPaddingRight
                padBottom: root.metrics.cardPaddingBottom

                Column {
                    id: splitForm
                    width: parent.width
                    spacing: 0

                    Item {
                        id: panes
                        readonly property real dividerWidth: 2 * root.metrics.sectionGap
                        readonly property real paneWidth: Math.max(0, (width - dividerWidth) / 2)
                        width: parent.width
                        height: Math.max(scanPane.implicitHeight, emailPane.implicitHeight)

                        LoginLockedPane {
                            id: scanPane
                            objectName: "desktop-scan-panel"
                            width: panes.paneWidth
                            height: panes.height
                            locked: root.view.scanPaneLocked
                            message: root.tr("common.verification.code.sentBackScan")
                            onLockedPressed: text => root.pageState.showPanelLockedMessage(text)

                            Column {
                                width: scanPane.width
                                spacing: 0
                                LoginLockedPane {
                                    width: parent.width
                                    locked: root.view.scanTabsLocked
                                    message: root.tr("current.two.dimensional.codeForceCode")
                                    onLockedPressed: text => root.pageState.showPanelLockedMessage(text)
                                    LoginScanModeTabBar {
                                        objectName: "desktop-scan-tabs"
                                        width: parent.width
                                        deviceSelected: root.controller.deviceScanMode
                                        locked: root.view.scanTabsLocked
                                        onChanged: device => root.pageState.selectScanMode(device)
                                    }
                                }
                                Item { width: 1; height: 10 }
                                Loader {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    sourceComponent: root.controller.deviceScanMode ? devicePanel : wechatPanel
                                }
                            }
                        }

                        Item {
                            x: panes.paneWidth
                            width: panes.dividerWidth
                            height: panes.height
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 1
                                height: parent.height
                                color: root.dividerColor
                            }
                        }

                        Item {
                            id: emailPane
                            objectName: "desktop-email-panel"
                            x: panes.paneWidth + panes.dividerWidth
                            width: panes.paneWidth
                            height: panes.height
                            implicitHeight: emailTop.implicitHeight + emailBottom.implicitHeight

                            LoginLockedPane {
                                id: emailTop
                                x: 10
                                width: parent.width - 20
                                locked: root.view.emailPaneLocked
                                message: root.tr("common.two.dimensional.loggingOngoingOperate")
                                onLockedPressed: text => root.pageState.showPanelLockedMessage(text)

                                Column {
                                    width: emailTop.width
                                    spacing: 0
                                    Row {
                                        spacing: 0
                                        Item { width: 8; height: 1 }
                                        Text {
                                            id: headingText
                                            objectName: "login-email-panel-title"
                                            textFormat: Text.PlainText
                                            text: root.tr("common.email.login.registration")
                                            color: LoginPalette.title
                                            font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics.panelTitleFontSize)
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                    Item { width: 1; height: root.metrics.titleGap }
                                    LoginEmailForm {
                                        width: parent.width
                                        pageState: root.pageState
                                    }
                                }
                            }

                            Column {
                                id: emailBottom
                                objectName: "desktop-email-bottom-actions"
                                x: 10
                                width: parent.width - 20
                                anchors.bottom: parent.bottom
                                spacing: 0
                                Item { width: 1; height: root.metrics.fieldGap; visible: root.view.showSubmit }
                                Loader {
                                    width: parent.width
                                    active: root.view.showSubmit
                                    visible: active
                                    sourceComponent: submitButton
                                }
                                Item { width: 1; height: root.metrics.footerGap }
                                LoginFooterActions {
                                    width: parent.width
                                    pageState: root.pageState
                                }
                            }
                        }
                    }

                    Item { width: 1; height: 10 }
                    Item {
                        width: parent.width
                        height: 18
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: root.dividerColor
                        }
                    }
                    Item { width: 1; height: 14 }
                    Loader {
                        width: parent.width
                        sourceComponent: agreementRow
                    }
                }
            }
        }
    }

    // --- compact layout ---

    Component {
        id: compactLayout
        Column {
            width: layout.width
            spacing: 0

            LoginBrandHeader {
                width: parent.width
                visible: root.view.showBrandHeader
                metrics: root.metrics
            }
            Item { width: 1; height: root.metrics.sectionGap; visible: root.view.showBrandHeader }
            Loader {
                width: parent.width
                sourceComponent: root.view.onChoiceScreen ? chooserCard : methodCard
            }
        }
    }

    Component {
        id: chooserCard
        LoginGlassCard {
            width: parent ? parent.width : 0
            height: implicitHeight
            backdrop: root.backdrop
            padLeft: root.metrics.cardPaddingLeft
            padTop: root.metrics.cardPaddingTop
            padRight: root.metrics.cardPaddingRight
            padBottom: root.metrics.cardPaddingBottom

            Column {
                width: parent.width
                spacing: 0
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.tr("select.login.method")
                    color: LoginPalette.title
                    font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics.titleFontSize)
                    font.weight: Font.Bold
                }
                Item { width: 1; height: root.metrics.titleGap }
                PButton {
                    objectName: "mobile-email-login"
                    width: parent.width
                    expand: true
                    label: "common.email.login.registration"
                    icon: 0xF3B4
                    severity: PSeverity.Primary
                    size: PSize.Normal
                    constraints: ({ minHeight: root.metrics.actionHeight })
                    onPressed: root.pageState.openMobileEmail()
                }
                Item { width: 1; height: root.metrics.choiceGap }
                PButton {
                    objectName: "mobile-wechat-login"
                    width: parent.width
                    expand: true
                    label: "common.microscope.registration"
                    icon: wechatMark
                    severity: PSeverity.Success
                    size: PSize.Normal
                    constraints: ({ minHeight: root.metrics.actionHeight })
                    onPressed: root.pageState.openMobileWechat()
                }
                Item { width: 1; height: root.metrics.choiceGap }
                PButton {
                    objectName: "mobile-device-login"
                    width: parent.width
                    expand: true
                    label: "common.equipment.scanning.login"
                    icon: 0xF4DD
                    severity: PSeverity.Contrast
                    size: PSize.Normal
                    constraints: ({ minHeight: root.metrics.actionHeight })
                    onPressed: root.pageState.openMobileDevice()
                }
                Item { width: 1; height: 18 }
                Loader {
                    width: parent.width
                    sourceComponent: agreementRow
                }
            }
        }
    }

    Component {
        id: methodCard
        LoginGlassCard {
            width: parent ? parent.width : 0
            height: implicitHeight
            backdrop: root.backdrop
            padLeft: root.metrics.cardPaddingLeft
            padTop: root.metrics.cardPaddingTop
            padRight: root.metrics.cardPaddingRight
            padBottom: root.metrics.cardPaddingBottom

            Column {
                width: parent.width
                spacing: 0
                Item {
                    width: parent.width
                    height: 50
                    AppTopIconButton {
                        objectName: "mobile-login-back"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        tooltip: "common.back.to.loginMethods"
                        actionable: root.view.backEnabled
                        onPressed: root.pageState.showMobileChoice()
                    }
                    Text {
                        objectName: "mobile-login-title"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.view.methodTitleKey !== "" ? root.tr(root.view.methodTitleKey) : ""
                        color: LoginPalette.title
                        font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics.cardTitleFontSize)
                        font.weight: Font.Bold
                    }
                }
                Item { width: 1; height: root.metrics.titleGap }
                Loader {
                    width: parent.width
                    active: root.view.onEmailScreen
                    visible: active
                    sourceComponent: Column {
                        width: parent ? parent.width : 0
                        spacing: 0
                        LoginEmailForm {
                            width: parent.width
                            pageState: root.pageState
                        }
                        Item { width: 1; height: root.metrics.fieldGap; visible: root.view.showSubmit }
                        Loader {
                            width: parent.width
                            active: root.view.showSubmit
                            visible: active
                            sourceComponent: submitButton
                        }
                    }
                }
                Loader {
                    anchors.horizontalCenter: parent.horizontalCenter
                    active: root.view.onWechatScreen || root.view.onDeviceScreen
                    visible: active
                    sourceComponent: root.view.onDeviceScreen ? devicePanel : wechatPanel
                }
                Item { width: 1; height: root.metrics.footerGap }
                LoginFooterActions {
                    width: parent.width
                    pageState: root.pageState
                }
                Item { width: 1; height: root.metrics.footerGap }
            }
        }
    }
}
