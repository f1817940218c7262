import QtQuick
import QtWebEngine

// The web view of a legal document. It stays on the web app's origin, asks nothing of the
// learner's machine and has no bridge; its reports go to the view state.
WebEngineView {
    id: view
    objectName: "legal-document-webview"

    required property var viewState
    required property url address

    Component.onCompleted: view.url = view.address

    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.javascriptCanPaste: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.pluginsEnabled: false
    settings.screenCaptureEnabled: false
    settings.allowRunningInsecureContent: false
    settings.navigateOnDropEnabled: false

    onLoadingChanged: loadingInfo => view.viewState.reportLoading(
        loadingInfo.status, loadingInfo.errorDomain, loadingInfo.errorCode, loadingInfo.errorString)
    onLoadProgressChanged: view.viewState.reportProgress(view.loadProgress)
    onNavigationRequested: request => {
        if (!view.viewState.acceptNavigation(request.url, request.isMainFrame))
            request.reject()
    }
    onNewWindowRequested: request => {
        const target = view.viewState.newWindowTarget(request.requestedUrl)
        if (target.toString() !== "")
            view.url = target
    }
    onCertificateError: error => view.viewState.settleCertificateError(error)
    onFeaturePermissionRequested: (securityOrigin, feature) =>
        view.grantFeaturePermission(securityOrigin, feature, false)
    onRegisterProtocolHandlerRequested: request => request.reject()
    onQuotaRequested: request => request.reject()
}
