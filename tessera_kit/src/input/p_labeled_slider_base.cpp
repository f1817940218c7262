/*
 * Resolves two inputs of a labelled slider: the badge padding, which falls back to zero margins,
 * and the indicator text, which falls back to the value text.
 */
#include "p_labeled_slider_base.h"

#include "p_button_style.h"

namespace tessera {

void PLabeledSliderBase::setValueTextPadding(const QVariant& padding) {
    m_valueTextPadding = padding;
    m_valueBox = PButtonStyle::marginsFrom(padding).value_or(QMarginsF());
    Q_EMIT textsChanged();
}

QString PLabeledSliderBase::indicatorLabel() const {
    // An empty text still counts as given and leaves the indicator blank.
    const bool given = m_sliderLabel.isValid() && !m_sliderLabel.isNull();
    return given ? m_sliderLabel.toString() : m_valueText;
}

}  // namespace tessera
