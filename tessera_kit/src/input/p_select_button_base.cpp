/*
 * Tracks the selected value among a set of options, finds each option's label and works out its
 * look. A pick is reported through changed, and the stored value stays as it is until setValue
 * writes it. The box colours depend on the current theme, so the constructor relays theme changes
 * as lookChanged. The look of an option is computed by a static method from its arguments alone.
 */
#include "p_select_button_base.h"

#include <QQmlEngine>

#include "p_button_style.h"
#include "p_choice_rules.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace tessera {

namespace {

QVariantMap shadow(QRgb rgba, double y, double blur) {
    return {{"color", QColor::fromRgba(rgba)}, {"x", 0.0}, {"y", y}, {"blur", blur}};
}

}  // namespace

PSelectButtonBase::PSelectButtonBase(QQuickItem* parent) : QQuickItem(parent) {
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PSelectButtonBase::lookChanged);
}

void PSelectButtonBase::setValue(const QVariant& value) {
    // Matching by sameValue is not enough to skip the write: an equal value of another type is
    // still stored, so value() returns it with the type last written.
    if (PChoiceRules::sameValue(value, m_value) && value.typeId() == m_value.typeId())
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

void PSelectButtonBase::setOptionLabel(const QJSValue& label) {
    if (label.strictlyEquals(m_optionLabel))
        return;
    m_optionLabel = label;
    Q_EMIT optionsChanged();
}

void PSelectButtonBase::setPadding(const QVariant& padding) {
    m_padding = padding;
    // The fallback equals the initial m_box, so clearing the padding restores the default.
    m_box = PButtonStyle::marginsFrom(padding).value_or(QMarginsF(14, 6, 14, 6));
    Q_EMIT lookChanged();
}

bool PSelectButtonBase::dark() const {
    return TesseraThemeProvider::instance()->isDark();
}

QColor PSelectButtonBase::boxColor() const {
    return QColor::fromRgba(dark() ? 0xFF151C2C : 0xFFF1F5F9);
}

QColor PSelectButtonBase::boxBorderColor() const {
    return dark() ? QColor::fromRgba(0x24FFFFFF) : QColor(Qt::transparent);
}

bool PSelectButtonBase::isSelected(const QVariant& option) const {
    return PChoiceRules::sameValue(option, m_value);
}

QString PSelectButtonBase::labelFor(const QVariant& option, const QJSValue& label) const {
    return PChoiceRules::labelOf(label, option, qjsEngine(this));
}

void PSelectButtonBase::choose(const QVariant& option) {
    // Picking the current option again emits nothing, so a selection cannot be cleared this way.
    if (isSelected(option))
        return;
    Q_EMIT changed(option);
}

QVariantMap PSelectButtonBase::optionLookFor(bool dark, bool selected, const QColor& selectedColor,
                                             const QVariantMap& textStyle) {
    QColor background =
        selectedColor.isValid() ? selectedColor : QColor::fromRgba(dark ? 0xFF334155 : 0xFFFFFFFF);
    QVariantList shadows;
    if (selected) {
        if (dark)
            shadows = {shadow(0x66000000, 1.5, 5)};
        else
            shadows = {shadow(0x0F000000, 1.5, 4), shadow(0x06000000, 0.5, 1)};
    } else {
        // Only the alpha is dropped; red, green and blue stay those of the selected look. The
        // shadow list stays empty.
        background.setAlpha(0);
    }
    QColor border = Qt::transparent;
    if (dark && selected)
        border = QColor::fromRgba(0x38FFFFFF);
    const QColor text = selected ? (dark ? QColor(Qt::white) : QColor::fromRgba(0xFF1E293B))
                                 : QColor::fromRgba(dark ? 0xFF94A3B8 : 0xFF64748B);
    QVariantMap look = textStyle;
    // Defaults fill only what the text style leaves open: {weight: 500} keeps 500 and gains a
    // pixelSize of 14. The keys inserted after these two overwrite any entry of the same name, so
    // the style cannot change the text colour.
    if (!look.contains("pixelSize"))
        look.insert("pixelSize", 14);
    if (!look.contains("weight"))
        look.insert("weight", selected ? 600 : 400);
    look.insert("textColor", text);
    look.insert("background", background);
    look.insert("borderColor", border);
    // The dark look keeps a transparent 0.8 px border when unselected, so nothing shifts.
    look.insert("borderWidth", dark ? 0.8 : 0.0);
    look.insert("shadows", shadows);
    return look;
}

}  // namespace tessera
