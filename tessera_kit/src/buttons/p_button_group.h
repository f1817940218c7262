#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

#include <optional>

#include "tessera_enums.h"

namespace tessera {

// Tells the controls below it their place in a group of joined controls.
class PButtonGroupScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::PButtonGroupPosition::Value position READ position WRITE setPosition NOTIFY
                   positionChanged)

public:
    explicit PButtonGroupScope(QQuickItem* parent = nullptr);

    PButtonGroupPosition::Value position() const { return m_position; }
    void setPosition(PButtonGroupPosition::Value position);

    // The position of the nearest scope above item (a PButtonGroupScope or a PButtonGroupRow's
    // slot), or none. source, when given, receives the object whose `positionChanged` signal
    // tells of a change.
    static std::optional<PButtonGroupPosition::Value> maybeOf(const QQuickItem* item,
                                                              QObject** source = nullptr);

Q_SIGNALS:
    void positionChanged();

private:
    PButtonGroupPosition::Value m_position = PButtonGroupPosition::Only;
};

// The row under PButtonGroup: lays its children side by side at their implicit widths,
// stretched to the tallest one's implicit height, and gives each its group position.
class PButtonGroupRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double outerRadius READ outerRadius NOTIFY positionChanged)

public:
    explicit PButtonGroupRow(QQuickItem* parent = nullptr);

    static PButtonGroupPosition::Value positionFor(int index, int count);
    static double outerRadiusFor(bool firstIsRoundedButton);

    double outerRadius() const;
    PButtonGroupPosition::Value positionOf(const QQuickItem* child) const;

Q_SIGNALS:
    // Any child's position may have changed.
    void positionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void watch(QQuickItem* child);
};

}  // namespace tessera
