/*
 * Opens a modal popup at a rectangle in an item's window, for C++ callers and for QML. The QML
 * overload wraps its JavaScript callback in a C++ one and hands over to the static overload, which
 * builds the popup from its QML component, connects its finished signal and then opens it. An
 * outcome travels back from that signal through the bridge to `done`.
 */
#include "app_anchored_popup_menus.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

#include "anchored_popup_page_state.h"

namespace tessera {

AppAnchoredPopupMenus::AppAnchoredPopupMenus(QObject* parent) : QObject(parent) {}

QObject* AppAnchoredPopupMenus::showAt(QQuickItem* item, const QRectF& rect, const QString& label,
                                       const QVariant& items, qreal maxHeight,
                                       std::optional<qreal> width, Done done) {
    QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
    QQuickWindow* window = item ? item->window() : nullptr;
    // Without an engine or a window nothing can be created, so `done` reports "no value" before
    // the call returns null.
    if (!engine || !window) {
        if (done) {
            done(std::nullopt);
        }
        return nullptr;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Tessera/AnchoredPopupModal.qml")));
    // The visual parent is the window's content item, since rect is in window coordinates. An
    // absent width is passed as an invalid QVariant, which QML sees as undefined.
    QVariantMap initial{
        {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())},
        {QStringLiteral("anchorRect"), rect},
        {QStringLiteral("entries"), items},
        {QStringLiteral("label"), label},
        {QStringLiteral("maxHeight"), maxHeight},
        {QStringLiteral("popupWidth"), width ? QVariant(*width) : QVariant()},
    };
    QObject* popup = component.createWithInitialProperties(initial, qmlContext(item));
    if (!popup) {
        qWarning().noquote() << component.errorString();
        if (done) {
            done(std::nullopt);
        }
        return nullptr;
    }
    // The QObject parent is the item, so destroying the item also destroys a popup that is still
    // open.
    popup->setParent(item);
    QObject::connect(popup, SIGNAL(finished(QVariant, bool)), popup, SLOT(deleteLater()));
    auto shared = std::make_shared<Done>(std::move(done));
    auto* bridge = new PopupFinishedBridge(popup, [shared](const QVariant& v, bool has) {
        if (*shared) {
            (*shared)(has ? std::optional<QVariant>(v) : std::nullopt);
        }
    });
    // This slot runs although deleteLater was connected first, because deleteLater only queues the
    // deletion. The bridge is a child of the popup and dies with it.
    QObject::connect(popup, SIGNAL(finished(QVariant, bool)), bridge,
                     SLOT(onFinished(QVariant, bool)));
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

QObject* AppAnchoredPopupMenus::showAt(QQuickItem* item, const QRectF& rect, const QString& label,
                                       const QVariant& items, qreal maxHeight,
                                       const QVariant& width, const QJSValue& onDone) {
    QJSValue callback = onDone;
    QPointer<AppAnchoredPopupMenus> self(this);
    return showAt(item, rect, label, items, maxHeight, positiveNumberOf(width),
                  [callback, self](std::optional<QVariant> value) mutable {
                      // The popup can outlive this object, and the engine is looked up through it,
                      // hence the guarded pointer.
                      if (!self || !callback.isCallable()) {
                          return;
                      }
                      QJSEngine* engine = qjsEngine(self);
                      const QJSValue v =
                          value && engine ? engine->toScriptValue(*value) : QJSValue();
                      // The second argument tells a chosen value that is itself undefined from a
                      // dismissal.
                      callback.call({v, QJSValue(value.has_value())});
                  });
}

}  // namespace tessera
