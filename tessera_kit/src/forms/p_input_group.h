#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

#include <vector>

#include "p_button_group.h"

namespace tessera {

// The slot a child takes in a PInputGroup: `PInputGroup.flex: 2` expands it, and
// `PInputGroup.tight: false` lets it stay narrower than its share.
class PInputGroupSlot : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int flex READ flex WRITE setFlex NOTIFY slotChanged)
    Q_PROPERTY(bool tight READ tight WRITE setTight NOTIFY slotChanged)

public:
    explicit PInputGroupSlot(QObject* parent = nullptr);

    int flex() const { return m_flex; }
    void setFlex(int flex);
    bool tight() const { return m_tight; }
    void setTight(bool tight);

Q_SIGNALS:
    void slotChanged();

private:
    int m_flex = 0;
    bool m_tight = true;
};

struct InputGroupChild {
    double implicitWidth = 0;
    int flex = 0;
    bool tight = true;
};

// Joins inputs, addons and buttons into one row: every child learns its group position, fixed
// children take their implicit width and flexible ones share what is left.
class PInputGroup : public PButtonGroupRow {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(tessera::PInputGroupSlot)

public:
    explicit PInputGroup(QQuickItem* parent = nullptr);

    static PInputGroupSlot* qmlAttachedProperties(QObject* object);

    // The children's widths in a row of the given width; a negative width lays every child at
    // its implicit width.
    static std::vector<double> childWidths(const std::vector<InputGroupChild>& children,
                                           double rowWidth);

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

}  // namespace tessera
