/*
 * Adds a title, a value text and their styling to the inherited slider, which keeps handling the
 * value, range and stops. QML writes the texts, styles and spacing straight into the fields; only
 * the badge padding goes through a setter, because it has to be parsed into margins. One signal
 * covers all of them, so a new value text also refreshes bindings on the indicator text.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMarginsF>

#include "p_slider_base.h"

namespace tessera {

// Root of PLabeledSlider.qml: a title and a value badge over a slider of the standard geometry.
class PLabeledSliderBase : public PSliderBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY textsChanged)
    Q_PROPERTY(QVariantMap titleStyle MEMBER m_titleStyle NOTIFY textsChanged)
    Q_PROPERTY(QString valueText MEMBER m_valueText NOTIFY textsChanged)
    Q_PROPERTY(QVariantMap valueTextStyle MEMBER m_valueTextStyle NOTIFY textsChanged)
    Q_PROPERTY(QVariant valueTextPadding READ valueTextPadding WRITE setValueTextPadding NOTIFY
                   textsChanged)
    // {color, radius, borderColor, borderWidth}; none draws no box.
    Q_PROPERTY(QVariantMap valueTextDecoration MEMBER m_valueTextDecoration NOTIFY textsChanged)
    Q_PROPERTY(double spacing MEMBER m_spacing NOTIFY textsChanged)
    // Undefined: the value text is the indicator's text.
    Q_PROPERTY(QVariant sliderLabel MEMBER m_sliderLabel NOTIFY textsChanged)
    Q_PROPERTY(QString indicatorLabel READ indicatorLabel NOTIFY textsChanged)
    Q_PROPERTY(double valuePaddingLeft READ valuePaddingLeft NOTIFY textsChanged)
    Q_PROPERTY(double valuePaddingTop READ valuePaddingTop NOTIFY textsChanged)
    Q_PROPERTY(double valuePaddingRight READ valuePaddingRight NOTIFY textsChanged)
    Q_PROPERTY(double valuePaddingBottom READ valuePaddingBottom NOTIFY textsChanged)

public:
    using PSliderBase::PSliderBase;

    QVariant valueTextPadding() const { return m_valueTextPadding; }
    void setValueTextPadding(const QVariant& padding);
    QString indicatorLabel() const;
    // The four sides come from the parsed margins and not from the raw variant, so they read as 0
    // when no padding was given.
    double valuePaddingLeft() const { return m_valueBox.left(); }
    double valuePaddingTop() const { return m_valueBox.top(); }
    double valuePaddingRight() const { return m_valueBox.right(); }
    double valuePaddingBottom() const { return m_valueBox.bottom(); }

Q_SIGNALS:
    void textsChanged();

private:
    QString m_title;
    QVariantMap m_titleStyle;
    QString m_valueText;
    QVariantMap m_valueTextStyle;
    QVariant m_valueTextPadding;
    // Parsed form of m_valueTextPadding, written only by its setter.
    QMarginsF m_valueBox;
    QVariantMap m_valueTextDecoration;
    double m_spacing = 8;
    // Stays invalid until set, which lets indicatorLabel tell a missing label from an empty one.
    QVariant m_sliderLabel;
};

}  // namespace tessera
