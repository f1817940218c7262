#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQuickItem;

namespace corvanta {

// Builds the QML object at `url` with `properties` in the QML context of `context` (the
// engine's root context when the item has none), owned by the caller. Null, with the
// component's errors logged, when `context` has no engine or the object cannot be built.
std::unique_ptr<QObject> createQmlObjectFor(QQuickItem* context, const QUrl& url,
                                            const QVariantMap& properties);

// For callers without a view of their own: the root view of the largest shown window, so that a
// popup or tooltip window is never taken; null when no window shows one.
QQuickItem* applicationWindowItem();

}  // namespace corvanta
