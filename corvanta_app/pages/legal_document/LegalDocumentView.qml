import QtQuick
import Corvanta.Shell
import Corvanta.Profile

// The embedded document view: a web view loading `address` when this platform has one, else a
// grey notice; its reports reach the page through the three signals, and never without one.
Item {
    id: root

    // Read once: a later change does not reload this view (the page builds a new one).
    property url address

    signal loadStart()
    signal loadStop()
    signal error(string text)

    LegalDocumentViewState {
        id: viewState
        onLoadStart: root.loadStart()
        onLoadStop: root.loadStop()
        onError: text => root.error(text)
    }

    // QtWebEngine is imported only by the loaded file, so without a web view it is never loaded.
    Loader {
        id: webView
        anchors.fill: parent
        Component.onCompleted: {
            if (viewState.webViewAvailable) {
                webView.setSource(Qt.resolvedUrl("LegalDocumentWebView.qml"),
                                  { viewState: viewState, address: root.address })
            }
        }
    }

    Text {
        objectName: "legal-document-webview-unavailable"
        visible: !viewState.webViewAvailable
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "#64748B"
        font.pixelSize: AppFontSizes.s14
        text: UiTexts.tr("client.list.load.failed")
    }
}
