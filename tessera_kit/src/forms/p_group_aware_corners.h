/*
 * Offers QML the box shape a control takes for its place in a group. The item and the radius are
 * the inputs; refresh() resolves them into one position and one box, and the read-only properties
 * just read that pair. They share resolvedChanged, so corners, border and position update
 * together.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>

#include <optional>

#include "tessera_enums.h"

namespace tessera {

// How a control's box looks at its place in an input group.
struct GroupAwareBox {
    // Clockwise from the top left; groupAwareBox() fills the struct by position, so reordering the
    // fields would swap corners silently.
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    bool borderLeft = true;
    // Compares the radii exactly, which is how refresh() tells whether there is anything to
    // signal.
    bool operator==(const GroupAwareBox&) const = default;
};

GroupAwareBox groupAwareBox(std::optional<PButtonGroupPosition::Value> position, double radius);

// Watches where `item` sits (inside a PInputGroup or PButtonGroupScope, or alone) and gives the
// corners and the left border its box takes.
class PGroupAwareCorners : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool inGroup READ inGroup NOTIFY resolvedChanged)
    // -1 outside a group, else a PButtonGroupPosition.
    Q_PROPERTY(int position READ position NOTIFY resolvedChanged)
    Q_PROPERTY(double topLeft READ topLeft NOTIFY resolvedChanged)
    Q_PROPERTY(double topRight READ topRight NOTIFY resolvedChanged)
    Q_PROPERTY(double bottomRight READ bottomRight NOTIFY resolvedChanged)
    Q_PROPERTY(double bottomLeft READ bottomLeft NOTIFY resolvedChanged)
    Q_PROPERTY(bool borderLeft READ borderLeft NOTIFY resolvedChanged)

public:
    explicit PGroupAwareCorners(QObject* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    bool inGroup() const { return m_position.has_value(); }
    int position() const { return m_position ? static_cast<int>(*m_position) : -1; }
    double topLeft() const { return m_box.topLeft; }
    double topRight() const { return m_box.topRight; }
    double bottomRight() const { return m_box.bottomRight; }
    double bottomLeft() const { return m_box.bottomLeft; }
    bool borderLeft() const { return m_box.borderLeft; }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void itemChanged();
    void radiusChanged();
    void resolvedChanged();

private:
    QPointer<QQuickItem> m_item;
    // Remembers which object the connection below belongs to, so that refresh() can tell a new
    // source from the same one.
    QPointer<QObject> m_source;
    QMetaObject::Connection m_sourceConnection;
    double m_radius = 6;
    std::optional<PButtonGroupPosition::Value> m_position;
    // Built with the same 6 as m_radius, so reads before the first refresh() match a lone control;
    // change the two defaults together.
    GroupAwareBox m_box = groupAwareBox(std::nullopt, 6);
};

}  // namespace tessera
