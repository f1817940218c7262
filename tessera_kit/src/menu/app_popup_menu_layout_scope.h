#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

namespace tessera {

class AppPopupMenuLayoutScope;

// What any item below a popup's scope reads: AppPopupMenuLayoutScope.fillWidth, and
// AppPopupMenuLayoutScope.choose(value) to close the popup with a value.
class AppPopupMenuLayoutScopeAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool fillWidth READ fillWidth NOTIFY changed)
    Q_PROPERTY(bool inScope READ inScope NOTIFY changed)

public:
    explicit AppPopupMenuLayoutScopeAttached(QObject* attachee);

    bool fillWidth() const;
    bool inScope() const { return m_scope != nullptr; }
    Q_INVOKABLE void choose(const QVariant& value);

Q_SIGNALS:
    void changed();

private:
    // Follows every ancestor, because any of them may be moved into or out of a scope.
    void resolve();

    // The scope while it is alive as one: during its destruction the cast gives nothing.
    AppPopupMenuLayoutScope* scope() const;

    QPointer<QQuickItem> m_item;
    // Held as an item: a typed pointer would be cast while the scope is half destroyed.
    QPointer<QQuickItem> m_scope;
    QList<QMetaObject::Connection> m_connections;
    bool m_lastFill = false;
};

// Tells the rows below it whether to fill the popup's width, and carries the choice of a row up
// to the popup that shows it.
class AppPopupMenuLayoutScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(tessera::AppPopupMenuLayoutScopeAttached)
    Q_PROPERTY(bool fillWidth READ fillWidth WRITE setFillWidth NOTIFY fillWidthChanged)

public:
    explicit AppPopupMenuLayoutScope(QQuickItem* parent = nullptr);

    bool fillWidth() const { return m_fillWidth; }
    void setFillWidth(bool fill);

    Q_INVOKABLE void choose(const QVariant& value) { Q_EMIT chosen(value); }

    // The nearest scope above item (item included), or none.
    static AppPopupMenuLayoutScope* of(const QQuickItem* item);
    // False when there is no scope.
    static bool fillWidthOf(const QQuickItem* item);
    static AppPopupMenuLayoutScopeAttached* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void fillWidthChanged();
    void chosen(const QVariant& value);

private:
    bool m_fillWidth = false;
};

}  // namespace tessera
