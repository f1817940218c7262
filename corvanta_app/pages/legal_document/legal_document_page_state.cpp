/*
 * Keeps what the legal document page displays while its embedded view loads. The view's start,
 * stop and error reports move the loading and error flags, and a fallback timer takes the bar down
 * if neither a stop nor an error comes. After dispose() the reports and reload() leave the display
 * alone, because each checks the mounted flag. The address and the names are worked out on each
 * read, so a change of type or locale only has to emit documentChanged().
 */
#include "legal_document_page_state.h"

#include "legal_document_links.h"
#include "locale_controller.h"
#include "url_launcher.h"

#include <QQmlEngine>

namespace corvanta {

namespace {

// One factory shared by the whole process, created on first use. A page reads it once, in its
// constructor, so a factory set later affects only pages made afterwards.
TimerFactory& timerFactory() {
    static TimerFactory factory;
    return factory;
}

AppLocale interfaceLocale() {
    return LocaleController::instance()->locale().value_or(
        AppLocale::fromParts(QStringLiteral("en")));
}

}  // namespace

void setLegalDocumentTimerFactory(TimerFactory factory) {
    timerFactory() = std::move(factory);
}

LegalDocumentPageState::LegalDocumentPageState(QObject* parent) : QObject(parent) {
    const TimerFactory& factory = timerFactory();
    m_fallbackTimer = factory ? factory() : qtTimerFactory()();
    connect(LocaleController::instance(), &LocaleController::localeChanged, this,
            &LegalDocumentPageState::documentChanged);
    // The page starts loading before the view has said anything.
    startFallbackTimer();
}

LegalDocumentPageState::~LegalDocumentPageState() {
    dispose();
}

void LegalDocumentPageState::setDocumentType(int type) {
    // Normalised before the comparison: 7 becomes 0, the user agreement, so setting 7 on a page
    // already at 0 emits nothing.
    const int normalised = static_cast<int>(legalDocumentTypeFromInt(type));
    if (normalised == m_documentType) {
        return;
    }
    m_documentType = normalised;
    emit documentChanged();
}

QString LegalDocumentPageState::typeName() const {
    return legalDocumentTypeName(legalDocumentTypeFromInt(m_documentType));
}

QString LegalDocumentPageState::pageKey() const {
    return QStringLiteral("legal-document-page-") + typeName();
}

QUrl LegalDocumentPageState::address() const {
    return legalDocumentUri(legalDocumentTypeFromInt(m_documentType), interfaceLocale());
}

QString LegalDocumentPageState::viewKey() const {
    return QStringLiteral("legal-doc-view-%1").arg(m_reloadCount);
}

bool LegalDocumentPageState::fallbackPending() const {
    return m_fallbackTimer && m_fallbackTimer->isActive();
}

void LegalDocumentPageState::startFallbackTimer() {
    if (!m_fallbackTimer) {
        return;
    }
    // A load that starts while the timer runs gets the full 7000 ms again: after a restart at 5 s
    // the bar may stay until 12 s.
    m_fallbackTimer->stop();
    m_fallbackTimer->start(kFallbackMs, false, [this] {
        // The bar goes; the page stays as far as it got and any error stays.
        if (m_mounted && m_loading) {
            m_loading = false;
            emit displayChanged();
        }
    });
}

void LegalDocumentPageState::cancelFallbackTimer() {
    if (m_fallbackTimer) {
        m_fallbackTimer->stop();
    }
}

void LegalDocumentPageState::showLoading() {
    m_loading = true;
    m_hasError = false;
    m_errorText.clear();
    emit displayChanged();
    startFallbackTimer();
}

void LegalDocumentPageState::onLoadStart() {
    if (m_mounted) {
        showLoading();
    }
}

void LegalDocumentPageState::onLoadStop() {
    cancelFallbackTimer();
    // A stop also clears an earlier error. Repeated stops find both flags down and emit nothing,
    // which matters because the view state can send several for one load.
    if (m_mounted && (m_loading || m_hasError)) {
        m_loading = false;
        m_hasError = false;
        m_errorText.clear();
        emit displayChanged();
    }
}

void LegalDocumentPageState::onError(const QString& text) {
    cancelFallbackTimer();
    if (!m_mounted) {
        return;
    }
    m_loading = false;
    m_hasError = true;
    m_errorText = text;
    emit displayChanged();
}

void LegalDocumentPageState::reload() {
    if (m_mounted) {
        // The new count names a new view, which loads the address afresh.
        ++m_reloadCount;
        // The bar returns at once, without waiting for the new view's own start report; that
        // report then restarts the fallback.
        showLoading();
    }
}

void LegalDocumentPageState::openInExternalBrowser() {
    launchUrl(address(), UrlLaunchMode::externalApplication, qmlEngine(this));
}

void LegalDocumentPageState::dispose() {
    cancelFallbackTimer();
    m_mounted = false;
}

}  // namespace corvanta
