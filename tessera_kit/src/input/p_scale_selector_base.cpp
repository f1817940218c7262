/*
 * Computes the size, colour and place of a scale's dots and turns picks and steps into changed
 * signals. The stored value moves only through setValue, so the receiver has to write it back.
 */
#include "p_scale_selector_base.h"

#include <algorithm>

namespace tessera {

void PScaleSelectorBase::setValue(int value) {
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT settingsChanged();
}

void PScaleSelectorBase::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT settingsChanged();
}

double PScaleSelectorBase::dotDiameterFor(int index, int count, int value) {
    // A one-step scale would divide by zero; its single dot takes the smallest size.
    const double steps = std::max(1, count - 1);
    // With a count of 6, index 5 gives 6 + 5 × 6 / 5 = 12, or 14 when current.
    return 6 + index * 6.0 / steps + (index == value ? 2 : 0);
}

QColor PScaleSelectorBase::dotColorFor(int index, int value) {
    return QColor::fromRgba(index == value ? 0xFF686BF2 : 0xFFE2E8F0);
}

double PScaleSelectorBase::dotX(int index, int count, double width) {
    // Six areas of 24 in a width of 214 leave 70 for 7 gaps of 10, so area 2 starts at 30 + 48 =
    // 78. A width too small for the areas gives a gap of 0, not a negative one.
    const double gap = std::max(0.0, (width - count * kDotArea) / (count + 1));
    return gap * (index + 1) + index * kDotArea;
}

void PScaleSelectorBase::choose(int index) {
    Q_EMIT changed(index);
}

void PScaleSelectorBase::decrease() {
    if (canDecrease())
        Q_EMIT changed(m_value - 1);
}

void PScaleSelectorBase::increase() {
    if (canIncrease())
        Q_EMIT changed(m_value + 1);
}

}  // namespace tessera
