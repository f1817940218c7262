/*
 * Stands between the web view and the legal document page. Raw loading reports are first put into
 * the engine-neutral form of readWebEngineLoading and then leave as loadStart, loadStop or error.
 * Navigations and new windows are judged against the configured web app origin, and those meant
 * for the browser are launched from here. Loading and progress reports are dropped until
 * componentComplete() has found a web view.
 */
#include "legal_document_view_state.h"

#include "legal_document_navigation.h"
#include "qt_web_engine_view_platform.h"
#include "services/backend/app_config.h"
#include "url_launcher.h"
#include "web_view_platform.h"

#include <QQmlEngine>

namespace corvanta {

LegalDocumentViewState::LegalDocumentViewState(QObject* parent) : QObject(parent) {}

void LegalDocumentViewState::componentComplete() {
    // Asked here rather than in the constructor, where the object is not yet tied to a QML engine
    // and qmlEngine(this) would give null.
    const bool available = isWebViewAvailable(qmlEngine(this));
    if (available != m_webViewAvailable) {
        m_webViewAvailable = available;
        emit webViewAvailableChanged();
    }
}

void LegalDocumentViewState::reportLoading(int status, int errorDomain, int errorCode,
                                           const QString& errorString) {
    if (!m_webViewAvailable) {
        return;
    }
    const WebEngineLoadReport report =
        readWebEngineLoading(status, errorDomain, errorCode, errorString);
    switch (report.kind) {
        case WebEngineLoadReport::Kind::started:
            emit loadStart();
            break;
        case WebEngineLoadReport::Kind::stopped:
            emit loadStop();
            break;
        case WebEngineLoadReport::Kind::failed:
            emit error(report.errorText);
            break;
        case WebEngineLoadReport::Kind::none:
            break;
    }
}

// Each report from 70 upwards emits loadStop again, so 70, 85 and 100 give three signals and the
// receiver has to tolerate repeats.
void LegalDocumentViewState::reportProgress(int progress) {
    // The bar goes once the page is mostly there, before the last resources arrive.
    if (m_webViewAvailable && progress >= kShownProgress) {
        emit loadStop();
    }
}

bool LegalDocumentViewState::acceptNavigation(const QUrl& address, bool isMainFrame) {
    const LegalDocumentNavigationAction action =
        legalDocumentNavigationFor(address, AppConfig::current().webAppOrigin,
                                   isMainFrame ? LegalDocumentNavigationKind::mainFrame
                                               : LegalDocumentNavigationKind::subFrame);
    // Only a main-frame navigation can get this far with openExternally, since a sub-frame outside
    // the origin is ignored. The launch does not change the answer: the view is still told false
    // and keeps its current page.
    if (action == LegalDocumentNavigationAction::openExternally) {
        launchUrl(address, UrlLaunchMode::externalApplication, qmlEngine(this));
    }
    return action == LegalDocumentNavigationAction::load;
}

QUrl LegalDocumentViewState::newWindowTarget(const QUrl& address) {
    const LegalDocumentNavigationAction action = legalDocumentNavigationFor(
        address, AppConfig::current().webAppOrigin, LegalDocumentNavigationKind::newWindow);
    if (action == LegalDocumentNavigationAction::openExternally) {
        launchUrl(address, UrlLaunchMode::externalApplication, qmlEngine(this));
    }
    return action == LegalDocumentNavigationAction::load ? address : QUrl();
}

void LegalDocumentViewState::settleCertificateError(const QVariant& error) {
    const AppConfig& config = AppConfig::current();
    // Copied so that the callback below holds its own string and does not depend on the config
    // reference or on this call still running.
    const QString origin = config.webAppOrigin;
    settleWebEngineCertificateError(
        error, config.trustedCaCertificates(),
        [origin](const QUrl& address) { return isWithinOrigin(address, origin); });
}

}  // namespace corvanta
