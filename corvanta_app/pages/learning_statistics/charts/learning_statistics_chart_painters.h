#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <array>
#include <functional>
#include "p_painted_item.h"

#include "learning_statistics_chart_days.h"
#include "theme/app_design_theme.h"

class QPainter;

namespace corvanta {

// The colours of the day charts in a design theme.
struct LearningStatisticsChartColors {
    QColor areaTop, areaBottom, todayHighlightTop, todayHighlightBottom, label, series;
    static LearningStatisticsChartColors of(const AppDesignTheme& theme);
};

// The text styles of the day charts; compact below 600 px.
struct LearningStatisticsChartTypography {
    static bool isCompact(double width) { return width < 600; }
    static QFont value(double width);
    static QFont xAxis(double width);
    static QFont axis(double width);
};

// What the three day painters share: the plot, the highlight column behind the selected day
// (or today), the five-line grid with its labels and one-line text. Each is drawn twice, in
// the scrolling canvas and in the fixed y-axis strip.
class LearningStatisticsChartPainter : public tessera::PPaintedItem {
    Q_OBJECT
    Q_PROPERTY(corvanta::LearningStatisticsChartDays* chartDays READ chartDays WRITE setChartDays
                   NOTIFY chartDaysChanged)
    Q_PROPERTY(corvanta::AppDesignTheme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(
        int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    explicit LearningStatisticsChartPainter(QQuickItem* parent = nullptr);

    LearningStatisticsChartDays* chartDays() const { return m_days; }
    void setChartDays(LearningStatisticsChartDays* days);
    AppDesignTheme theme() const { return m_theme; }
    void setTheme(const AppDesignTheme& theme);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    // The selected day, else the first day that is today; -1 for none.
    int highlightIndex() const;
    void paint(QPainter* painter) override;

    enum class Align { Left, Centre, Right };
    static void paintText(QPainter* painter, const QString& text, QPointF anchor, const QFont& font,
                          const QColor& color, Align align, double maxWidth, bool ellipsize = true);
    static void drawDashedLine(QPainter* painter, QPointF from, QPointF to, double dash,
                               double period);
    // A circle or shape blurred once per colour and size, kept for later frames.
    static QImage blurredDisc(const QColor& color, double radius, double sigma);
    static QImage blurredRect(const QColor& color, QSizeF size, double topRadius, double sigma);

signals:
    void chartDaysChanged();
    void themeChanged();
    void selectedIndexChanged();

protected:
    const QList<LearningStatisticsDay>& days() const;
    double dayWidth() const;
    virtual double dashLength() const { return 6; }
    // The label of grid line k (0 … 4) and where it stands.
    virtual void drawAxisLabel(QPainter* painter, int k, double y) = 0;
    virtual void drawSeries(QPainter* painter, const QRectF& plot) = 0;

    // The smoothed line with its area, markers, value labels and day labels.
    void drawLineSeries(QPainter* painter, const QRectF& plot, const QList<double>& values,
                        double axisMaximum, double glowAlpha,
                        const std::function<QString(double)>& valueText);

private:
    void drawHighlight(QPainter* painter, const QRectF& plot, int index);
    void drawGrid(QPainter* painter, const QRectF& plot);

    QPointer<LearningStatisticsChartDays> m_days;
    AppDesignTheme m_theme = AppDesignTheme::light();
    int m_selectedIndex = -1;
};

// Accuracy per day on a 0–100 % axis.
class LearningStatisticsAccuracyChartPainter : public LearningStatisticsChartPainter {
    Q_OBJECT
    QML_ELEMENT

public:
    using LearningStatisticsChartPainter::LearningStatisticsChartPainter;

protected:
    void drawAxisLabel(QPainter* painter, int k, double y) override;
    void drawSeries(QPainter* painter, const QRectF& plot) override;
};

// Practice minutes per day; the axis tops out at 50 or the next multiple of 25.
class LearningStatisticsDurationChartPainter : public LearningStatisticsChartPainter {
    Q_OBJECT
    QML_ELEMENT

public:
    using LearningStatisticsChartPainter::LearningStatisticsChartPainter;

protected:
    void drawAxisLabel(QPainter* painter, int k, double y) override;
    void drawSeries(QPainter* painter, const QRectF& plot) override;
};

// All, new and reviewed words as three bars per day.
class LearningStatisticsBarChartPainter : public LearningStatisticsChartPainter {
    Q_OBJECT
    QML_ELEMENT

public:
    using LearningStatisticsChartPainter::LearningStatisticsChartPainter;

    struct Series {
        QColor top, bottom, legend;
    };
    static const std::array<Series, 3>& series();
    int axisMaximum() const;

protected:
    double dashLength() const override { return 5; }
    void drawAxisLabel(QPainter* painter, int k, double y) override;
    void drawSeries(QPainter* painter, const QRectF& plot) override;
};

}  // namespace corvanta
