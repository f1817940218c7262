/*
 * Keeps a dropdown's value, its label text and its themed colours. The trigger label is computed
 * on each read by calling the label function, while the editable text is a stored copy that is
 * refreshed when the value or label function changes, and on a choice. A choice is only announced
 * through changed; the stored value moves through setValue alone. Colours come from the theme on
 * read and share lookChanged.
 */
#include "p_dropdown_state.h"

#include <QQmlEngine>

#include "kit_qml_helpers.h"
#include "p_choice_rules.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace tessera {

PDropdownState::PDropdownState(QQuickItem* parent)
    : QQuickItem(parent), m_controller(new AppAnchoredPopupMenuController(this)) {
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PDropdownState::lookChanged);
    // The label has no storage of its own, so a change of either of its two sources has to
    // announce it.
    connect(this, &PDropdownState::valueChanged, this, &PDropdownState::triggerLabelChanged);
    connect(this, &PDropdownState::optionsChanged, this, &PDropdownState::triggerLabelChanged);
}

void PDropdownState::componentComplete() {
    QQuickItem::componentComplete();
    // The setters skip this before completion, when value and label function may not both be set;
    // this one call catches up.
    syncEditableText();
}

void PDropdownState::setValue(const QVariant& value) {
    // Uses the option rule, so 1 followed by 1.0 is no change and emits nothing.
    if (PChoiceRules::sameValue(value, m_value))
        return;
    m_value = value;
    Q_EMIT valueChanged();
    if (isComponentComplete())
        syncEditableText();
}

void PDropdownState::setOptionLabel(const QJSValue& label) {
    // Strict equality on functions is identity, so a new function object with the same body counts
    // as a change.
    if (label.strictlyEquals(m_optionLabel))
        return;
    m_optionLabel = label;
    Q_EMIT optionsChanged();
    if (isComponentComplete())
        syncEditableText();
}

void PDropdownState::setDisabled(bool disabled) {
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    Q_EMIT lookChanged();
}

void PDropdownState::setIcon(const QVariant& icon) {
    m_icon = icon;
    Q_EMIT lookChanged();
}

QString PDropdownState::triggerLabel() const {
    // Without a QML engine for this object the label is empty.
    return PChoiceRules::labelOf(m_optionLabel, m_value, qjsEngine(this));
}

QString PDropdownState::iconGlyph() const {
    // A string icon is a glyph and a numeric one a code point; at most one of the two getters
    // yields something, the other giving "" or 0.
    return m_icon.typeId() == QMetaType::QString ? m_icon.toString() : QString();
}

int PDropdownState::iconCodePoint() const {
    const int type = m_icon.typeId();
    // Script numbers may arrive as int or double, so both are accepted.
    const bool number = type == QMetaType::Int || type == QMetaType::Double ||
                        type == QMetaType::UInt || type == QMetaType::LongLong;
    return number ? m_icon.toInt() : 0;
}

QColor PDropdownState::backgroundColor() const {
    return kitTheme().surface0;
}

QColor PDropdownState::foregroundColor() const {
    // Disabled changes the base colour as well as the opacity here, whereas the border and arrow
    // only fade.
    return m_disabled ? withAlpha(kitTheme().textSecondaryColor, 0.45) : kitTheme().textColor;
}

QColor PDropdownState::borderColor() const {
    const QColor border = kitTheme().surfaceBorder;
    return m_disabled ? withAlpha(border, 0.45) : border;
}

QColor PDropdownState::iconColor() const {
    return m_disabled ? withAlpha(kitTheme().textSecondaryColor, 0.45) : kitTheme().primaryColor;
}

QColor PDropdownState::arrowColor() const {
    const QColor secondary = kitTheme().textSecondaryColor;
    return m_disabled ? withAlpha(secondary, 0.45) : secondary;
}

void PDropdownState::syncEditableText() {
    setEditableText(triggerLabel());
}

void PDropdownState::choose(const QVariant& value) {
    // Takes the label of the value just chosen, because m_value still holds the previous one.
    setEditableText(PChoiceRules::labelOf(m_optionLabel, value, qjsEngine(this)));
    Q_EMIT changed(value);
}

void PDropdownState::setEditableText(const QString& text) {
    if (text == m_editableText)
        return;
    m_editableText = text;
    // Set before the signal, so a handler that reads the caret finds it at the end of the new
    // text. Unchanged text returns earlier and leaves the caret where it was.
    m_cursorPosition = int(text.size());
    Q_EMIT editableTextChanged();
}

}  // namespace tessera
