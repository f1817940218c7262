#include "qml_object_creation.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtDebug>

namespace corvanta {

std::unique_ptr<QObject> createQmlObjectFor(QQuickItem* context, const QUrl& url,
                                            const QVariantMap& properties) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        return nullptr;
    }
    QQmlComponent component(engine, url);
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

}  // namespace corvanta
