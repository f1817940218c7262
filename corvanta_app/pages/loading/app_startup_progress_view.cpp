/*
 * Publishes the start-up progress, the brand texts and a readiness call to QML as three
 * singletons, one object of each per process. The progress view stores no progress itself: its
 * getters ask the tracker at the moment of the read, and the tracker's change signal is passed on
 * as changed so that bindings read again. The brand texts work likewise, from the catalogue and
 * its text-change notice. The readiness call goes the other way, out to a sender that C++ must
 * install beforehand.
 */
#include "app_startup_progress_view.h"

#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "services/auth/app_startup_progress.h"

#include <QQmlEngine>

#include <functional>

namespace corvanta {

namespace {

// A function-local static is built at first use, so setSender may run before a NativeStartup
// exists.
std::function<void()>& readySender() {
    static std::function<void()> sender;
    return sender;
}

// The catalogue's text for `key`, or `fallback` while it has none.
QString catalogueText(const QString& key, const QString& fallback) {
    const QString text = UiI18n::tr(key);
    // An answer equal to the key counts as missing, so a raw key does not reach the splash.
    return text.isEmpty() || text == key ? fallback : text;
}

// Cuts the fraction off instead of rounding: 1,999,999 microseconds give 1.
qint64 wholeSeconds(std::chrono::microseconds elapsed) {
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
}

}  // namespace

AppStartupProgressView::AppStartupProgressView(StartupProgressTracker* tracker, QObject* parent)
    : QObject(parent), m_tracker(tracker) {
    if (tracker) {
        connect(tracker, &StartupProgressTracker::changed, this, &AppStartupProgressView::changed);
    }
}

AppStartupProgressView* AppStartupProgressView::create(QQmlEngine*, QJSEngine*) {
    static AppStartupProgressView* view = new AppStartupProgressView(StartupProgressTracker::shared());
    // The static pointer outlives an engine, so the engine must not delete the object; a later
    // create call hands out the same one.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    return view;
}

bool AppStartupProgressView::isActive() const {
    return m_tracker && m_tracker->isTracking();
}

QString AppStartupProgressView::stageKey() const {
    return m_tracker ? m_tracker->stageKey() : QString();
}

QString AppStartupProgressView::message() const {
    return m_tracker ? m_tracker->message() : QString();
}

QString AppStartupProgressView::diagnosticText() const {
    return m_tracker ? m_tracker->diagnostic() : QString();
}

QVariant AppStartupProgressView::progress() const {
    // An invalid QVariant reads as undefined in QML, which keeps an unknown progress apart from 0.
    if (!m_tracker || !m_tracker->progress()) {
        return {};
    }
    return *m_tracker->progress();
}

bool AppStartupProgressView::shouldShowDiagnostics() const {
    return m_tracker && m_tracker->shouldShowDiagnostics();
}

QString AppStartupProgressView::stageElapsedText() const {
    return formatDuration(m_tracker ? wholeSeconds(m_tracker->currentStageElapsed()) : 0);
}

QString AppStartupProgressView::totalElapsedText() const {
    return formatDuration(m_tracker ? wholeSeconds(m_tracker->totalElapsed()) : 0);
}

QString AppStartupProgressView::formatDuration(qint64 seconds) {
    if (seconds < 60) {
        return QStringLiteral("%1s").arg(seconds);
    }
    // Minutes are not carried into hours: 3725 gives "62m 5s".
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

AppStartupBrand* AppStartupBrand::create(QQmlEngine*, QJSEngine*) {
    static AppStartupBrand* brand = [] {
        auto* created = new AppStartupBrand();
        UiI18nState::onTextsChanged(created, [created] { Q_EMIT created->changed(); });
        return created;
    }();
    QQmlEngine::setObjectOwnership(brand, QQmlEngine::CppOwnership);
    return brand;
}

QString AppStartupBrand::name() const {
    return catalogueText(QStringLiteral("app.brand.chineseName"), QString());
}

QString AppStartupBrand::logoFirst() const {
    return catalogueText(QStringLiteral("app.brand.corv"), QStringLiteral("Corv"));
}

QString AppStartupBrand::logoSecond() const {
    return catalogueText(QStringLiteral("app.brand.anta"), QStringLiteral("anta"));
}

NativeStartup* NativeStartup::instance() {
    static NativeStartup* startup = new NativeStartup();
    return startup;
}

NativeStartup* NativeStartup::create(QQmlEngine*, QJSEngine*) {
    NativeStartup* startup = instance();
    QQmlEngine::setObjectOwnership(startup, QQmlEngine::CppOwnership);
    return startup;
}

void NativeStartup::setSender(std::function<void()> sender) {
    readySender() = std::move(sender);
}

void NativeStartup::notifyReady() {
    // Counted before the sender runs, so the count also grows when there is none or it throws.
    ++m_calls;
    Q_EMIT readyCallCountChanged();
    try {
        if (readySender()) {
            readySender()();
        }
    } catch (...) {
        // The host need not answer; nothing depends on the call.
    }
}

}  // namespace corvanta
