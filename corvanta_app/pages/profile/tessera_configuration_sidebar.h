#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QVariantList>

#include <qcoro/qcorotask.h>

namespace corvanta {

// The theme configuration's rules: six text-scale steps, dark or light, eight primary colours,
// each change applied at once through the theme controller and never stored.
class TesseraConfigurationRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList scaleSteps READ scaleSteps CONSTANT)
    Q_PROPERTY(QVariantList colors READ colors CONSTANT)

public:
    using QObject::QObject;

    static const QList<double>& scales();
    static const QList<quint32>& primaryColors();
    QVariantList scaleSteps() const;
    QVariantList colors() const;

    // The step nearest to a scale; a scale halfway between two steps marks the lower one.
    Q_INVOKABLE static int nearestScaleIndex(double scale);
    // Dark mode, or system mode over a dark design.
    Q_INVOKABLE static bool isDark(int themeMode, bool ambientDark);
    Q_INVOKABLE static bool isSelectedColor(const QColor& swatch, const QColor& primary) {
        return swatch.rgba() == primary.rgba();
    }
    Q_INVOKABLE static void chooseScaleStep(int index);
    // On sets dark, off sets light (never the system mode).
    Q_INVOKABLE static void setDark(bool dark);
    Q_INVOKABLE static void choosePrimaryColor(int index);
};

// Opens the configuration over the current page: a drawer from the right from 600 wide, else a
// bottom sheet.
class TesseraConfigurationSidebar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double kDrawerMinWindowWidth = 600;
    // 80 % of the window, at most 350.
    Q_INVOKABLE static double drawerWidthFor(double windowWidth);

    Q_INVOKABLE static void show(QQuickItem* context);
    static QCoro::Task<> showTask(QQuickItem* context);
};

}  // namespace corvanta
