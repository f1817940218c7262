#pragma once
// What a window draws while nothing moves: the frames it swaps over a still stretch, and the
// animations still running in it, which keep the render loop drawing whether or not what they
// animate shows.
#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <memory>

namespace corvanta::testing {

namespace detail {

inline void collectRunningAnimations(QObject* object, QSet<QObject*>& seen, QStringList& found) {
    if (object == nullptr || seen.contains(object)) {
        return;
    }
    seen.insert(object);
    bool running = false;
    if (auto* animation = qobject_cast<QAbstractAnimation*>(object)) {
        running = animation->state() == QAbstractAnimation::Running;
    } else if (object->inherits("QQuickAbstractAnimation")) {
        running = object->property("running").toBool() && !object->property("paused").toBool();
    }
    if (running) {
        QString where;
        if (const QQmlContext* context = qmlContext(object)) {
            where = context->baseUrl().toString();
        }
        QStringList owners;
        for (QObject* at = object->parent(); at && owners.size() < 4; at = at->parent()) {
            if (!at->objectName().isEmpty()) {
                owners << at->objectName();
            }
        }
        found << QStringLiteral("%1 in %2 (under %3)")
                     .arg(QString::fromLatin1(object->metaObject()->className()), where,
                          owners.join(QStringLiteral(" < ")));
    }
    for (QObject* child : object->children()) {
        collectRunningAnimations(child, seen, found);
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
            collectRunningAnimations(child, seen, found);
        }
    }
}

}  // namespace detail

// The animations running in the window's items and popups, each with its QML file.
inline QStringList runningAnimations(QQuickWindow& window) {
    QSet<QObject*> seen;
    QStringList found;
    detail::collectRunningAnimations(window.contentItem(), seen, found);
    for (QObject* child : window.children()) {
        detail::collectRunningAnimations(child, seen, found);
    }
    return found;
}

// Frames the window swaps over `ms` of the event loop with no input and no update asked for.
inline int framesSwappedOver(QQuickWindow& window, int ms) {
    // The render thread, when there is one, emits the signal.
    auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [frames] { ++*frames; },
        Qt::DirectConnection);
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < ms) {
        QTest::qWait(static_cast<int>(std::min<qint64>(50, ms - still.elapsed())));
    }
    QObject::disconnect(counting);
    return frames->load();
}

}  // namespace corvanta::testing
