#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <optional>

class QQuickItem;
class QQmlEngine;
class QJSEngine;

namespace tessera {

// Hands the modal popup's finished(value, hasValue) to a C++ callback.
class PopupFinishedBridge : public QObject {
    Q_OBJECT

public:
    PopupFinishedBridge(QObject* parent, std::function<void(const QVariant&, bool)> onFinished)
        : QObject(parent), m_onFinished(std::move(onFinished)) {}

public Q_SLOTS:
    void onFinished(const QVariant& value, bool hasValue) {
        if (m_onFinished) {
            auto call = std::move(m_onFinished);
            m_onFinished = nullptr;
            call(value, hasValue);
        }
    }

private:
    std::function<void(const QVariant&, bool)> m_onFinished;
};

// The anchored popup without an anchor view: AppAnchoredPopupMenus.showAt(item, rect, ...).
class AppAnchoredPopupMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Done = std::function<void(std::optional<QVariant>)>;

    explicit AppAnchoredPopupMenus(QObject* parent = nullptr);

    // Shows `items` against rect (window coordinates) in item's window with the fixed settings:
    // arrow at the anchor, gap 6, no spacing, no margin, no width matching, 120 ms. `done`
    // receives the chosen value, or none when the popup is dismissed or cannot show. Returns the
    // popup, or null.
    static QObject* showAt(QQuickItem* item, const QRectF& rect, const QString& label,
                           const QVariant& items, qreal maxHeight, std::optional<qreal> width,
                           Done done);

    // onDone(value, hasValue).
    Q_INVOKABLE QObject* showAt(QQuickItem* item, const QRectF& rect, const QString& label,
                                const QVariant& items, qreal maxHeight, const QVariant& width,
                                const QJSValue& onDone);
};

}  // namespace tessera
