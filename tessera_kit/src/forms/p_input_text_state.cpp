/*
 * Turns a text field's flags into drawn values and keeps its own controller in step with the value
 * property. The static metricsFor and colorsFor choose the values, and the instance methods pass
 * them the current members, so nothing derived is stored. Until componentComplete the setters only
 * store and signal; after it, controller changes go through the slot and a new value is written
 * into the owned controller.
 */
#include "p_input_text_state.h"

#include "kit_qml_helpers.h"
#include "tessera_theme_provider.h"

namespace tessera {

PInputTextState::PInputTextState(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
    // Colours are looked up on each read, so a theme change needs only this signal to refresh the
    // bindings.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PInputTextState::appearanceChanged);
}

InputTextMetrics PInputTextState::metricsFor(PSize::Value size) {
    switch (size) {
        case PSize::Small:
            return {32, 12, 6, 12};
        case PSize::Large:
            return {48, 16, 12, 16};
        case PSize::Normal:
        case PSize::Medium:
            break;
    }
    return {40, 12, 8, 14};
}

InputTextColors PInputTextState::colorsFor(bool disabled, bool focused, bool inGroup,
                                           const QColor& fillColor) {
    const TesseraThemeData theme = kitTheme();
    InputTextColors colors;
    // A valid fill wins over the disabled look: a disabled field with a red fill stays red, and
    // its text colour and missing shadow show the state.
    colors.background = fillColor.isValid() ? fillColor
                        : disabled          ? theme.surface50
                                            : theme.surface0;
    colors.text = disabled ? theme.textSecondaryColor : theme.textColor;
    colors.border = focused ? theme.primaryColor : theme.surface200;
    colors.shadow = !disabled && !inGroup;
    return colors;
}

InputTextMetrics PInputTextState::metrics() const {
    return metricsFor(static_cast<PSize::Value>(m_size));
}

InputTextColors PInputTextState::colors() const {
    return colorsFor(m_disabled, m_focused, m_inGroup, m_fillColor.value<QColor>());
}

QColor PInputTextState::hintColor() const {
    return kitTheme().textSecondaryColor;
}

QString PInputTextState::valueText() const {
    return m_value.isValid() && !m_value.isNull() ? m_value.toString() : QString();
}

void PInputTextState::componentComplete() {
    QQuickItem::componentComplete();
    m_started = true;
    // Waiting until now lets QML set controller and value in either order; the value becomes the
    // text only if the slot has to create a controller.
    if (m_slot.setExternal(m_external, valueText())) {
        emit effectiveControllerChanged();
    }
}

void PInputTextState::setController(PTextController* controller) {
    if (m_external == controller) {
        return;
    }
    m_external = controller;
    emit controllerChanged();
    if (m_started && m_slot.setExternal(controller, valueText())) {
        emit effectiveControllerChanged();
    }
}

void PInputTextState::setValue(const QVariant& value) {
    const QVariant previous = m_value;
    if (previous == value && previous.isValid() == value.isValid()) {
        return;
    }
    m_value = value;
    emit valueChanged();
    // Null when the page supplied the controller, so value never overwrites the page's text.
    PTextController* own = m_slot.ownsController() ? m_slot.effective() : nullptr;
    // Rewriting equal text would still end a composition and move the caret to the end, so a value
    // that merely echoes the typed text stops here.
    if (m_started && own && valueText() != own->text()) {
        own->replaceText(valueText());
    }
}

void PInputTextState::setDisabled(bool disabled) {
    if (m_disabled == disabled) {
        return;
    }
    m_disabled = disabled;
    emit disabledChanged();
    emit appearanceChanged();
}

void PInputTextState::setSize(int size) {
    if (m_size == size) {
        return;
    }
    m_size = size;
    emit sizeChanged();
}

void PInputTextState::setVariant(int variant) {
    if (m_variant == variant) {
        return;
    }
    m_variant = variant;
    emit variantChanged();
}

void PInputTextState::setFillColor(const QVariant& color) {
    if (m_fillColor == color) {
        return;
    }
    m_fillColor = color;
    emit fillColorChanged();
    emit appearanceChanged();
}

void PInputTextState::setInGroup(bool inGroup) {
    if (m_inGroup == inGroup) {
        return;
    }
    m_inGroup = inGroup;
    emit inGroupChanged();
    emit appearanceChanged();
}

void PInputTextState::setFieldFocus(bool focused) {
    if (m_disabled || m_focused == focused) {
        return;
    }
    m_focused = focused;
    emit focusedChanged();
    emit appearanceChanged();
}

}  // namespace tessera
