/*
 * Creates QML objects from C++ on behalf of an item, and finds a root item to stand in as that
 * context for callers without one. Both depend on the item belonging to a QML engine.
 */
#include "qml_object_creation.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

namespace corvanta {

std::unique_ptr<QObject> createQmlObjectFor(QQuickItem* context, const QUrl& url,
                                            const QVariantMap& properties) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        return nullptr;
    }
    QQmlComponent component(engine, url);
    // Nothing here waits for loading, so the component has to be ready right after construction; a
    // URL that loads asynchronously, such as a network one, ends here as well.
    if (!component.isReady()) {
        qWarning() << component.errors();
        return nullptr;
    }
    QQmlContext* creationContext = qmlContext(context);
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        properties, creationContext ? creationContext : engine->rootContext()));
    if (!object) {
        qWarning() << component.errors();
        return nullptr;
    }
    // The caller's pointer owns it; the JS garbage collector must not.
    QQmlEngine::setObjectOwnership(object.get(), QQmlEngine::CppOwnership);
    return object;
}

QQuickItem* applicationWindowItem() {
    QQuickItem* best = nullptr;
    // Starting below zero lets a window of zero area still be picked when it is the only
    // candidate.
    qint64 bestArea = -1;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible() || quick->type() == Qt::Popup ||
            quick->type() == Qt::ToolTip) {
            continue;
        }
        // One factor is widened first so that the product is computed in 64 bits.
        const qint64 area = qint64(quick->width()) * quick->height();
        // The root view: the content item itself belongs to no QML engine.
        for (QQuickItem* item : quick->contentItem()->childItems()) {
            // The comparison is strict, so among windows of equal area the first one found stays.
            if (qmlEngine(item) && area > bestArea) {
                best = item;
                bestArea = area;
                break;
            }
        }
    }
    return best;
}

}  // namespace corvanta
