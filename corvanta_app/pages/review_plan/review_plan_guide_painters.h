#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include "p_painted_item.h"

class QPainter;

namespace corvanta {

// The guide's forgetting-curve chart: retention without review against retention with the
// plan's reviews on days 1, 2, 4, 7, 15 and 30.
class ReviewPlanFeatureForgettingCurvePainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primary MEMBER m_primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface MEMBER m_surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor border MEMBER m_border NOTIFY colorsChanged)
    Q_PROPERTY(QColor strongBorder MEMBER m_strongBorder NOTIFY colorsChanged)
    Q_PROPERTY(QColor muted MEMBER m_muted NOTIFY colorsChanged)
    Q_PROPERTY(double sideOverhang READ sideOverhang CONSTANT)

public:
    // A chart text's font: `base` pixels through the app font scale.
    static QFont chartFont(int base, QFont::Weight weight);

    // The room below the chart's box that its day labels and axis caption take.
    static constexpr double kLabelOverhang = 56;
    // The room right of the box that the last day's label and value take.
    static constexpr double kSideOverhang = 16;
    double sideOverhang() const { return kSideOverhang; }

    explicit ReviewPlanFeatureForgettingCurvePainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    static const QList<double>& withoutReview();
    static const QList<double>& withReview();
    // The plot rectangle of a chart of `size`.
    static QRectF plotRect(const QSizeF& size);
    // Point 0 at the top-left corner, then evenly spaced points at their values' heights.
    static QList<QPointF> getOffsets(const QList<double>& values, const QRectF& plot);
    // Dashes 3 long with gaps of 4, from `from` towards `to`.
    static QList<QPair<QPointF, QPointF>> dashes(QPointF from, QPointF to);

Q_SIGNALS:
    void colorsChanged();

private:
    void drawLegend(QPainter* painter, const QRectF& plot, bool narrow) const;

    QColor m_primary;
    QColor m_surface;
    QColor m_border;
    QColor m_strongBorder;
    QColor m_muted;
};

// The dotted line the guide's three principles stand on.
class ReviewPlanFeatureVerticalDottedLinePainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorChanged)

public:
    explicit ReviewPlanFeatureVerticalDottedLinePainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color;
};

}  // namespace corvanta
