/*
 * Describes a table column as a set of QML properties that share one change signal.
 * PDataTableModel listens to that signal and rebuilds its rows and column groups, reading the sort
 * key and the group from here.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QString>

namespace tessera {

// One column of a PDataTable. headerBuilder and cellBuilder are components; a cell's root may
// declare `property var record` to receive its row.
class PColumn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* headerBuilder MEMBER m_headerBuilder NOTIFY changed)
    Q_PROPERTY(QQmlComponent* cellBuilder MEMBER m_cellBuilder NOTIFY changed)
    Q_PROPERTY(QJSValue sortKey READ sortKey WRITE setSortKey NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    // Invalid: no fill.
    Q_PROPERTY(QColor backgroundColor MEMBER m_backgroundColor NOTIFY changed)
    Q_PROPERTY(int alignment MEMBER m_alignment NOTIFY changed)
    Q_PROPERTY(bool sortable MEMBER m_sortable NOTIFY changed)
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY changed)
    Q_PROPERTY(QString frozenSide READ frozenSide WRITE setFrozenSide NOTIFY changed)

public:
    // PDataTableModel passes these as ints when it collects the columns of a group.
    enum class Group { Left, Scrolling, Right };

    using QObject::QObject;

    QJSValue sortKey() const { return m_sortKey; }
    void setSortKey(const QJSValue& key);
    // False for the default undefined value, in which case the model leaves the rows in their
    // given order.
    bool hasSortKey() const { return m_sortKey.isCallable(); }
    double width() const { return m_width; }
    void setWidth(double width);
    bool frozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    QString frozenSide() const { return m_frozenSide; }
    void setFrozenSide(const QString& side);

    // Any side other than exactly "right", the empty default included, puts a frozen column on the
    // left.
    static Group groupOf(bool frozen, const QString& frozenSide);
    Group group() const { return groupOf(m_frozen, m_frozenSide); }

Q_SIGNALS:
    void changed();

private:
    // Held as plain pointers; the column doesn't delete them.
    QQmlComponent* m_headerBuilder = nullptr;
    QQmlComponent* m_cellBuilder = nullptr;
    QJSValue m_sortKey;
    double m_width = 100;
    QColor m_backgroundColor;
    int m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // PDataTableModel doesn't consult this flag when it sorts; it goes by the sort key alone.
    bool m_sortable = false;
    bool m_frozen = false;
    QString m_frozenSide;
};

}  // namespace tessera
