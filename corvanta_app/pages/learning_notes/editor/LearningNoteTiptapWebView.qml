import QtQuick
import QtWebChannel
import QtWebEngine

// The rich-text editor's page. The only file that imports QtWebEngine: it loads the document
// the view state builds, carries scripts to the page and back, and gives the page one object
// over the web channel. Navigation away from the document and new windows are refused.
WebEngineView {
    id: view
    objectName: "learning-note-tiptap-webview"

    required property var viewState

    backgroundColor: "transparent"
    webChannel: channel
    settings.javascriptCanAccessClipboard: true
    settings.javascriptCanPaste: true
    settings.javascriptCanOpenWindows: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.pluginsEnabled: false
    settings.screenCaptureEnabled: false
    settings.navigateOnDropEnabled: false
    settings.focusOnNavigationEnabled: true

    WebChannel { id: channel }

    Component.onCompleted: {
        channel.registerObject("learningNoteHost", view.viewState.bridge)
        view.viewState.viewCreated(view)
        view.loadHtml(view.viewState.document, "qrc:/assets/learning_notes/")
    }

    Connections {
        target: view.viewState
        function onDocumentChanged() {
            view.viewState.viewCreated(view)
            view.loadHtml(view.viewState.document, "qrc:/assets/learning_notes/")
        }
        function onEvaluateRequested(id, script) {
            view.runJavaScript(script, result => view.viewState.scriptFinished(id, result))
        }
    }

    onLoadingChanged: loadingInfo => {
        if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
            view.viewState.loadFinished()
    }
    // Only the document itself loads: links in a note never take the editor elsewhere.
    onNavigationRequested: request => {
        const address = request.url.toString()
        if (!address.startsWith("data:") && address !== "about:blank")
            request.reject()
    }
    onNewWindowRequested: request => {}
    onCertificateError: error => view.viewState.settleCertificateError(error)
    onFeaturePermissionRequested: (securityOrigin, feature) =>
        view.grantFeaturePermission(securityOrigin, feature, false)
    onRegisterProtocolHandlerRequested: request => request.reject()
    onQuotaRequested: request => request.reject()
}
