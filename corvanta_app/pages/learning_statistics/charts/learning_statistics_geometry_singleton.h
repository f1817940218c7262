#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

namespace corvanta {

// The day charts' measures and the bar chart's legend, for the chart views.
class LearningStatisticsGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LearningStatisticsGeometry(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static double dayWidth(int count, double width);
    Q_INVOKABLE static double naturalContentWidth(int count);
    // {color, label} of all, new and reviewed words, labels translated.
    Q_INVOKABLE static QVariantList barLegend();
};

}  // namespace corvanta
