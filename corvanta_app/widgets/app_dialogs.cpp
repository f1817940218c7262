/*
 * Opens QML popups and turns each into a coroutine that yields the popup's answer. The show
 * functions pack their options into a property map for openPopup(), which creates the popup
 * together with an AppDialogSession, opens it and waits for the session's finished signal;
 * awaitAppDialog() then takes over the pending task. The session ends once, by an answer, or by
 * the loss of the window, while a lost owner only makes it ask the popup to close. The owner guard
 * provider, route reporter and timer factory are shared by all dialogs and are set through the
 * functions below.
 */
#include "app_dialogs.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include <algorithm>
#include <cmath>

#include <QCoro/QCoroSignal>

#include "app_info_message_texts.h"
#include "l10n/uii18n.h"
#include "services/utils/first_of.h"

namespace corvanta {

namespace {

constexpr int kOwnerCheckMs = 100;
constexpr int kSettleMs = 240;
// Limits the wait for a frame, since a hidden window may draw none.
constexpr int kFrameFallbackMs = 80;

// Built on first use, so the setter works even during static initialisation elsewhere. It starts
// empty, which means dialogs get no owner guard.
AppPageOwnerGuardProvider& ownerProvider() {
    static AppPageOwnerGuardProvider provider;
    return provider;
}

AppDialogRouteReporter& routeReporter() {
    static AppDialogRouteReporter reporter;
    return reporter;
}

void reportDialogRoute(const AppDialogRouteEvent& event) {
    if (const AppDialogRouteReporter& reporter = routeReporter()) {
        reporter(event);
    }
}

TimerFactory& timerFactory() {
    static TimerFactory factory = qtTimerFactory();
    return factory;
}

// Failures answer with an invalid QVariant, just as a destroyed window does, so a caller cannot
// tell them from a dialog that ended without a result.
QCoro::Task<QVariant> openPopup(QQuickItem* context, const QString& file, QVariantMap properties) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!engine || !window) {
        qWarning() << "A dialog needs an item that is shown in a QML window";
        co_return QVariant();
    }
    const QUrl url(QStringLiteral("qrc:/Corvanta/Shell/") + file);
    QQmlComponent component(engine, url);
    // A qrc file loads synchronously, so a component that is not ready here has failed and is not
    // still loading.
    if (!component.isReady()) {
        qWarning() << component.errors();
        co_return QVariant();
    }
    AppPageOwnerGuard owner = ownerProvider() ? ownerProvider()(context) : AppPageOwnerGuard();
    // The session has no parent, so this coroutine must delete it: at once when the popup cannot
    // be created, otherwise after the answer.
    auto* session = new AppDialogSession(std::move(owner), timerFactory());
    QPointer<AppDialogSession> sessionGuard(session);
    // Passed as initial properties so that the popup's first bindings already see them.
    properties.insert(QStringLiteral("session"), QVariant::fromValue(session));
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(window->contentItem()));
    // In the engine's context, not the opener's: the opener's page may go first, and a popup
    // whose context is gone stops running its handlers, so it could never close.
    QObject* popup = component.createWithInitialProperties(properties, engine->rootContext());
    if (!popup) {
        qWarning() << component.errors();
        delete session;
        co_return QVariant();
    }
    // C++ ownership keeps the JavaScript garbage collector off the popup; as a child of the
    // session it is deleted with it.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setParent(session);
    // A window that goes away takes the dialog with it; the caller still gets its answer.
    QObject::connect(window, &QObject::destroyed, session,
                     [session] { session->finish(QVariant()); });
    static quint64 openedDialogs = 0;
    AppDialogRouteEvent route;
    route.kind = file == QLatin1String("AppModalBottomSheet.qml")
                     ? AppDialogRouteEvent::Kind::bottomSheet
                     : AppDialogRouteEvent::Kind::dialog;
    // The counter tells two openings of the same file apart, as in AppDialog.qml#1 and
    // AppDialog.qml#2. `file` must not be read after the co_await: it may refer to a caller's
    // temporary that is gone once this coroutine suspends.
    route.name = file + QLatin1Char('#') + QString::number(++openedDialogs);
    QMetaObject::invokeMethod(popup, "open");
    reportDialogRoute(route);
    QVariant result;
    // Opening may already have finished the session. Its signal would then be in the past, and
    // waiting for it would never end.
    if (!session->isFinished()) {
        result = co_await qCoro(session, &AppDialogSession::finished);
    }
    // The same route is reported again, so the name pairs the closing with its opening.
    route.opened = false;
    reportDialogRoute(route);
    if (sessionGuard) {
        // This may run inside the session's own finished signal, with a handler of the popup still
        // on the stack, so neither may be deleted on the spot.
        sessionGuard->deleteLater();
    }
    co_return result;
}

}  // namespace

void setAppPageOwnerGuardProvider(AppPageOwnerGuardProvider provider) {
    ownerProvider() = std::move(provider);
}

void setAppDialogRouteReporter(AppDialogRouteReporter reporter) {
    routeReporter() = std::move(reporter);
}

// An empty factory brings the Qt timers back, so the stored one can be called without a test.
void setAppDialogTimerFactory(TimerFactory factory) {
    timerFactory() = factory ? std::move(factory) : qtTimerFactory();
}

AppDialogSession::AppDialogSession(AppPageOwnerGuard owner, TimerFactory timers,
                                   QObject* parent)
    : QObject(parent), m_owner(std::move(owner)) {
    if (m_owner && timers) {
        m_guardTimer = timers();
        // The callback holds a QPointer, so a tick that arrives after the session is gone does
        // nothing.
        QPointer self(this);
        m_guardTimer->start(kOwnerCheckMs, true, [self] {
            if (self) {
                self->checkOwner();
            }
        });
    }
}

AppDialogSession::~AppDialogSession() {
    if (m_guardTimer) {
        m_guardTimer->stop();
    }
}

// A guard that returns true means the owner is still there. A lost owner does not finish the
// session: the popup is asked to close, and the answer still has to come through finish().
void AppDialogSession::checkOwner() {
    if (m_closing || m_finished || !m_owner || m_owner()) {
        return;
    }
    // One attempt only, as a dialog covered by another one must not be closed blindly later.
    m_closing = true;
    Q_EMIT closeRequested();
}

// The first answer wins, so a window destroyed after a button press changes nothing. The flag is
// set before the signal, which makes a call from within a handler return early and lets
// openPopup() see the end through isFinished().
void AppDialogSession::finish(const QVariant& result) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_guardTimer) {
        m_guardTimer->stop();
    }
    Q_EMIT finished(result);
}

double AppDialogLayout::contentMaxWidth(const QVariant& maxWidth) {
    bool ok = false;
    const double width = maxWidth.toDouble(&ok);
    // A typed null can convert to 0 with `ok` true, which would act as a limit of zero, so null is
    // tested as well. Anything that is not a number means no limit; 560 gives 512 and 30 gives 0.
    if (!maxWidth.isValid() || maxWidth.isNull() || !ok) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, width - 48.0);
}

double AppDialogLayout::dialogMaxWidth(const QVariant& maxWidth) {
    bool ok = false;
    const double width = maxWidth.toDouble(&ok);
    if (!maxWidth.isValid() || maxWidth.isNull() || !ok) {
        return std::numeric_limits<double>::infinity();
    }
    // The counterpart of contentMaxWidth() adds instead of subtracting: 560 gives 640.
    return width + 80.0;
}

double AppDialogLayout::bottomSheetHeightLimit(double windowHeight) {
    return std::max(0.0, windowHeight - 80.0);
}

// Only the heights are bounded; the widths pass through. A window of 900 has a limit of 820, so
// 300 to 1000 becomes 300 to 820. In a window of 200 the limit is 120 and both become 120, so the
// minimum does not pass the maximum.
AppSheetConstraints AppDialogLayout::bottomSheetConstraints(
    double windowHeight, const std::optional<AppSheetConstraints>& constraints) {
    const double limit = bottomSheetHeightLimit(windowHeight);
    AppSheetConstraints result;
    if (!constraints) {
        result.maxHeight = limit;
        return result;
    }
    result = *constraints;
    result.minHeight = std::min(constraints->minHeight, limit);
    result.maxHeight = std::min(constraints->maxHeight, limit);
    return result;
}

// Waits in two stages: a fixed 240 ms, then the next frame or 80 ms, whichever comes first. The
// window is held by a QPointer because it may be destroyed during the first stage; the timer alone
// then ends the second.
QCoro::Task<> waitForAppDialogDismissal(QQuickWindow* window) {
    QPointer<QQuickWindow> target(window);
    {
        auto settle = FirstOf<bool>::create();
        auto timer = timerFactory()();
        timer->start(kSettleMs, false, settle->settler(true));
        co_await settle->result();
    }
    auto frameOrTimer = FirstOf<bool>::create();
    auto timer = timerFactory()();
    timer->start(kFrameFallbackMs, false, frameOrTimer->settler(true));
    // The raw pointer is valid because the timer lives in this coroutine until the result has been
    // awaited.
    frameOrTimer->onDecided([fallback = timer.get()] { fallback->stop(); });
    QMetaObject::Connection frame;
    if (target) {
        // With the threaded render loop frameSwapped comes from the render thread; the queued
        // connection brings the call to the window's own thread.
        frame = QObject::connect(target.data(), &QQuickWindow::frameSwapped, target.data(),
                                 frameOrTimer->settler(true), Qt::QueuedConnection);
        // An idle window draws nothing by itself, so a frame has to be asked for.
        target->update();
    }
    co_await frameOrTimer->result();
    // The connection would otherwise fire on later frames too. If the window was already gone,
    // `frame` is empty and this does nothing.
    QObject::disconnect(frame);
}

QCoro::Task<QVariant> showAppDialog(QQuickItem* context, AppDialogOptions options) {
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), options.title);
    properties.insert(QStringLiteral("contentComponent"), QVariant::fromValue(options.content));
    properties.insert(QStringLiteral("actionsComponent"), QVariant::fromValue(options.actions));
    properties.insert(QStringLiteral("barrierDismissible"), options.barrierDismissible);
    // Left out when unset, so the dialog's own default stays in force.
    if (options.maxWidth) {
        properties.insert(QStringLiteral("maxWidth"), *options.maxWidth);
    }
    // A QCoro task starts running when it is called, so the popup is opened here and not at the
    // co_await.
    QCoro::Task<QVariant> pending = openPopup(context, QStringLiteral("AppDialog.qml"), properties);
    co_return co_await awaitAppDialog(std::move(pending), window.data());
}

QString AppDialogText::resolved() const {
    if (args.isEmpty()) {
        return UiI18n::trText(key);
    }
    QList<UiI18nArg> values;
    for (const QString& arg : args) {
        values.append(arg);
    }
    return UiI18n::tr(key, values);
}

QCoro::Task<bool> showAppConfirm(QQuickItem* context, AppDialogText title,
                                 AppDialogText message, QString confirmLabel,
                                 std::optional<QString> cancelLabel, QString icon) {
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    QVariantMap properties;
    // The dialog translates its texts itself, so that keys follow a change of language while
    // it is open.
    properties.insert(QStringLiteral("titleText"), title.key);
    properties.insert(QStringLiteral("titleArgs"), title.args);
    properties.insert(QStringLiteral("messageText"), message.key);
    properties.insert(QStringLiteral("messageArgs"), message.args);
    properties.insert(QStringLiteral("confirmLabel"), confirmLabel);
    // Only a missing label falls back to the common key; an empty string is passed on as it is.
    properties.insert(QStringLiteral("cancelLabel"),
                      cancelLabel ? *cancelLabel : QStringLiteral("common.cancel"));
    if (!icon.isEmpty()) {
        properties.insert(QStringLiteral("icon"), icon);
    }
    QCoro::Task<QVariant> pending =
        openPopup(context, QStringLiteral("AppConfirmDialog.qml"), properties);
    // A dialog that could not be opened gives an invalid QVariant here, which the type test below
    // turns into false.
    const QVariant result = co_await awaitAppDialog(std::move(pending), window.data());
    // Only the confirm button answers true; the barrier, the close button and the guard do not.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

QCoro::Task<QVariant> showAppTesseraDialog(QQuickItem* context, AppTesseraDialogOptions options) {
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    QVariantMap properties;
    properties.insert(QStringLiteral("header"), options.header);
    properties.insert(QStringLiteral("contentComponent"), QVariant::fromValue(options.content));
    properties.insert(QStringLiteral("footerComponent"), QVariant::fromValue(options.footer));
    properties.insert(QStringLiteral("closable"), options.closable);
    QCoro::Task<QVariant> pending =
        openPopup(context, QStringLiteral("AppTesseraDialog.qml"), properties);
    co_return co_await awaitAppDialog(std::move(pending), window.data());
}

QCoro::Task<QVariant> showAppCustomDialog(QQmlComponent* builder, QQuickItem* context,
                                          bool barrierDismissible) {
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    QVariantMap properties;
    properties.insert(QStringLiteral("bodyComponent"), QVariant::fromValue(builder));
    properties.insert(QStringLiteral("barrierDismissible"), barrierDismissible);
    QCoro::Task<QVariant> pending =
        openPopup(context, QStringLiteral("AppCustomDialog.qml"), properties);
    co_return co_await awaitAppDialog(std::move(pending), window.data());
}

// The context and the component are children of `state`, so they live exactly as long as it does.
// The caller keeps ownership of `state` and must keep it alive while the dialog is open.
QCoro::Task<QVariant> showAppCustomDialogWithState(QQuickItem* context, const QUrl& bodyUrl,
                                                   const QString& stateName, QObject* state,
                                                   bool barrierDismissible) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !state) {
        co_return QVariant();
    }
    auto* scope = new QQmlContext(engine->rootContext(), state);
    scope->setContextProperty(stateName, state);
    auto* component = new QQmlComponent(engine, bodyUrl, state);
    // QML creates a component's objects in the context the component belongs to; this is what lets
    // the body find `state` under `stateName`.
    QQmlEngine::setContextForObject(component, scope);
    co_return co_await showAppCustomDialog(component, context, barrierDismissible);
}

QCoro::Task<QVariant> showAppModalBottomSheet(QQuickItem* context, AppBottomSheetOptions options) {
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    // The height is read once, at opening, so the limits passed on do not follow a later resize.
    // Without a window it counts as 0, but openPopup() then shows no sheet anyway.
    const double windowHeight = window ? window->height() : 0.0;
    const AppSheetConstraints limits =
        AppDialogLayout::bottomSheetConstraints(windowHeight, options.constraints);
    QVariantMap properties;
    properties.insert(QStringLiteral("bodyComponent"), QVariant::fromValue(options.builder));
    properties.insert(QStringLiteral("backgroundColor"), options.backgroundColor);
    properties.insert(QStringLiteral("scrollControlled"), options.isScrollControlled);
    properties.insert(QStringLiteral("barrierDismissible"), options.isDismissible);
    properties.insert(QStringLiteral("showDragHandle"), options.showDragHandle);
    properties.insert(QStringLiteral("minSheetHeight"), limits.minHeight);
    properties.insert(QStringLiteral("maxSheetHeight"), limits.maxHeight);
    // An infinite width means no limit and is expressed by leaving the property out.
    if (std::isfinite(limits.maxWidth)) {
        properties.insert(QStringLiteral("maxSheetWidth"), limits.maxWidth);
    }
    if (options.barrierColor) {
        properties.insert(QStringLiteral("barrierColor"), *options.barrierColor);
    }
    if (options.elevation) {
        properties.insert(QStringLiteral("elevation"), *options.elevation);
    }
    QCoro::Task<QVariant> pending =
        openPopup(context, QStringLiteral("AppModalBottomSheet.qml"), properties);
    co_return co_await awaitAppDialog(std::move(pending), window.data());
}

}  // namespace corvanta

