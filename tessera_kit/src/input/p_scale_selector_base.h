#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>

namespace tessera {

// Root of PScaleSelector.qml: the dots' sizes and colours and the step rules.
class PScaleSelectorBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY settingsChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY settingsChanged)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY settingsChanged)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY settingsChanged)

public:
    using QQuickItem::QQuickItem;

    int value() const { return m_value; }
    void setValue(int value);
    int count() const { return m_count; }
    void setCount(int count);
    bool canDecrease() const { return m_value >= 1; }
    bool canIncrease() const { return m_value < m_count - 1; }

    static constexpr double kDotArea = 24;
    // 6 + i × 6 ÷ (count − 1), plus 2 for the current step.
    Q_INVOKABLE static double dotDiameterFor(int index, int count, int value);
    Q_INVOKABLE static QColor dotColorFor(int index, int value);
    // Left edge of dot area i when count areas share width with equal gaps around each.
    Q_INVOKABLE static double dotX(int index, int count, double width);
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void decrease();
    Q_INVOKABLE void increase();

Q_SIGNALS:
    void changed(int value);
    void settingsChanged();

private:
    int m_value = 0;
    int m_count = 6;
};

}  // namespace tessera
