#pragma once

#include <QSizeF>

class QObject;
class QQuickItem;

namespace corvanta {

// The listen-only view of a session, laid out at `logicalSize` under `parent` for a recording
// to read back; it shows whatever word the session's state holds. Null when it cannot be built.
QQuickItem* createOffscreenListeningView(QObject* session, QQuickItem* parent, QSizeF logicalSize);

}  // namespace corvanta
