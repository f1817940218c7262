#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <QVariant>

namespace tessera {

// Root of PSelectButton.qml: the options, the selection rule and each option's look.
class PSelectButtonBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariantList options MEMBER m_options NOTIFY optionsChanged)
    Q_PROPERTY(QJSValue optionLabel READ optionLabel WRITE setOptionLabel NOTIFY optionsChanged)
    // A number or {left, top, right, bottom, horizontal, vertical}; none: 14 × 6.
    Q_PROPERTY(QVariant padding READ padding WRITE setPadding NOTIFY lookChanged)
    Q_PROPERTY(QColor selectedColor MEMBER m_selectedColor NOTIFY lookChanged)
    // {pixelSize, weight, …}: merged under the option's colour and weight.
    Q_PROPERTY(QVariantMap textStyle MEMBER m_textStyle NOTIFY lookChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY lookChanged)
    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY lookChanged)
    Q_PROPERTY(QColor boxBorderColor READ boxBorderColor NOTIFY lookChanged)
    Q_PROPERTY(double paddingLeft READ paddingLeft NOTIFY lookChanged)
    Q_PROPERTY(double paddingTop READ paddingTop NOTIFY lookChanged)
    Q_PROPERTY(double paddingRight READ paddingRight NOTIFY lookChanged)
    Q_PROPERTY(double paddingBottom READ paddingBottom NOTIFY lookChanged)

public:
    explicit PSelectButtonBase(QQuickItem* parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    QJSValue optionLabel() const { return m_optionLabel; }
    void setOptionLabel(const QJSValue& label);
    QVariant padding() const { return m_padding; }
    void setPadding(const QVariant& padding);
    bool dark() const;
    QColor boxColor() const;
    QColor boxBorderColor() const;
    double paddingLeft() const { return m_box.left(); }
    double paddingTop() const { return m_box.top(); }
    double paddingRight() const { return m_box.right(); }
    double paddingBottom() const { return m_box.bottom(); }

    Q_INVOKABLE bool isSelected(const QVariant& option) const;
    Q_INVOKABLE QString labelFor(const QVariant& option, const QJSValue& label) const;
    // Reports option unless it is the selected one.
    Q_INVOKABLE void choose(const QVariant& option);
    // {background, borderColor, borderWidth, textColor, pixelSize, weight, shadows: [{color, x,
    // y, blur}]} of an option; selectedColor may be invalid.
    Q_INVOKABLE static QVariantMap optionLookFor(bool dark, bool selected,
                                                 const QColor& selectedColor,
                                                 const QVariantMap& textStyle);

Q_SIGNALS:
    void changed(const QVariant& value);
    void valueChanged();
    void optionsChanged();
    void lookChanged();

private:
    QVariant m_value;
    QVariantList m_options;
    QJSValue m_optionLabel;
    QVariant m_padding;
    QMarginsF m_box{14, 6, 14, 6};
    QColor m_selectedColor;
    QVariantMap m_textStyle;
};

}  // namespace tessera
