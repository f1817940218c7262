#pragma once

#include <QUrl>
#include <QVariantMap>

class QObject;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace corvanta {

// The start's first frame (AppStartupFirstFrame.qml): the "/loading" page's splash as it shows
// before the start-up's first step, from a document that imports Qt Quick alone. The root view's
// documents (the kit's and the shell's types with them) then load off the first frame's path,
// and the root view, made right after that frame, takes its place.
class AppStartupFirstFrame {
public:
    static QUrl documentUrl();
    // The document's values in a window that wide: the loading page's texts, sizes and colours.
    static QVariantMap properties(double windowWidth);
    // The frame's item over the window's content; null when its document fails.
    static QQuickItem* show(QQmlEngine* engine, QQuickWindow* window);
    // The root view is in place: the frame goes in the same turn when the root already shows the
    // loading page, else once that page reports its first frame or the router moves on.
    static void handOver(QQuickItem* frame, QQuickItem* root, QObject* router);
};

}  // namespace corvanta
