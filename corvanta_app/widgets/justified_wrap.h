#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace corvanta {

// How fixed-width items spread over a row: items per row and the widened horizontal spacing.
struct JustifiedWrapLayout {
    int perRow = 1;
    double spacing = 0;

    static JustifiedWrapLayout forWidth(double availableWidth, double itemWidth, double spacing,
                                        int childCount);
};

// A wrap of equal-width items whose spacing widens so that a full row spans the width. Its
// visible child items are laid out left to right, rows `runSpacing` apart.
class JustifiedWrap : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double itemWidth READ itemWidth WRITE setItemWidth NOTIFY settingsChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY settingsChanged)
    Q_PROPERTY(double runSpacing READ runSpacing WRITE setRunSpacing NOTIFY settingsChanged)
    Q_PROPERTY(double effectiveSpacing READ effectiveSpacing NOTIFY laidOut)

public:
    explicit JustifiedWrap(QQuickItem* parent = nullptr);

    double itemWidth() const { return m_itemWidth; }
    void setItemWidth(double width);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double runSpacing() const { return m_runSpacing; }
    void setRunSpacing(double spacing);
    double effectiveSpacing() const { return m_effectiveSpacing; }

Q_SIGNALS:
    void settingsChanged();
    void laidOut();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QList<QQuickItem*> laidOutChildren() const;
    void watch(QQuickItem* child);

    double m_itemWidth = 0;
    double m_spacing = 0;
    double m_runSpacing = 0;
    double m_effectiveSpacing = 0;
};

}  // namespace corvanta
