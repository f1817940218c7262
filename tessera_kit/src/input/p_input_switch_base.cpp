/*
 * Stores the inputs of a switch or tile and resolves them into colours, margins, radii and
 * shadows. Setters parse loose padding, margin and radius input at once into typed fields, while
 * the colour getters work on each call from the current value and theme. Theme and value changes
 * both end in lookChanged, which makes QML read those getters again. A toggle is only a request:
 * the shown value waits for setValue.
 */
#include "p_input_switch_base.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"
#include "p_button_style.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace tessera {

PInputSwitchBase::PInputSwitchBase(QQuickItem* parent) : QQuickItem(parent) {
    // No theme colour is stored in this class, so relaying the theme's signal is enough to refresh
    // them. Without it, old colours would stay on screen after a theme change.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PInputSwitchBase::lookChanged);
    // Track, title and tile colours depend on m_value but notify through lookChanged, so a new
    // value has to raise that signal too.
    connect(this, &PInputSwitchBase::valueChanged, this, &PInputSwitchBase::lookChanged);
}

void PInputSwitchBase::setValue(bool value) {
    // An owner may write back the value already held without starting another round of
    // notifications.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

void PInputSwitchBase::setDisabled(bool disabled) {
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    Q_EMIT stateChanged();
}

void PInputSwitchBase::setTitle(const QVariant& title) {
    m_title = title;
    Q_EMIT contentChanged();
}

void PInputSwitchBase::setDescription(const QVariant& description) {
    m_description = description;
    Q_EMIT contentChanged();
}

bool PInputSwitchBase::isGiven(const QVariant& view) {
    // Undefined and null count as absent, and so does an empty text. Anything else must hold a
    // QObject, such as a Component: the number 5 is neither text nor object and gives false.
    if (!view.isValid() || view.isNull())
        return false;
    if (view.typeId() == QMetaType::QString)
        return !view.toString().isEmpty();
    return view.value<QObject*>() != nullptr;
}

void PInputSwitchBase::setLeading(QQmlComponent* leading) {
    if (leading == m_leading)
        return;
    m_leading = leading;
    Q_EMIT contentChanged();
}

void PInputSwitchBase::setPadding(const QVariant& padding) {
    m_padding = padding;
    // Input that yields no margins falls back to 16 at the sides and 14 above and below. This
    // equals the field's initial value, so clearing the padding restores the default.
    m_paddingBox = PButtonStyle::marginsFrom(padding).value_or(QMarginsF(16, 14, 16, 14));
    Q_EMIT lookChanged();
}

void PInputSwitchBase::setMargin(const QVariant& margin) {
    m_margin = margin;
    m_marginBox = PButtonStyle::marginsFrom(margin).value_or(QMarginsF(0, 0, 0, 10));
    Q_EMIT lookChanged();
}

void PInputSwitchBase::setBorderRadius(const QVariant& radius) {
    m_borderRadius = radius;
    const QVariantMap given = radius.toMap();
    // A plain number converts to an empty map and serves each corner, so 12 gives 12 four times.
    // In a map, "all" is the base and named corners override it: {all: 10, topLeft: 4} gives 4,
    // 10, 10, 10. An undefined radius gives 18.
    const double all =
        given.isEmpty() && radius.isValid() ? radius.toDouble() : given.value("all", 18).toDouble();
    m_radii.clear();
    for (const char* corner : {"topLeft", "topRight", "bottomRight", "bottomLeft"})
        m_radii.insert(corner, given.value(corner, all).toDouble());
    Q_EMIT lookChanged();
}

QVariantMap PInputSwitchBase::mapOf(const QMarginsF& box) {
    return {
        {"left", box.left()}, {"top", box.top()}, {"right", box.right()}, {"bottom", box.bottom()}};
}

bool PInputSwitchBase::dark() const {
    return TesseraThemeProvider::instance()->isDark();
}

QColor PInputSwitchBase::thumbColor() const {
    return kitTheme().primaryColorText;
}

QColor PInputSwitchBase::trackColor() const {
    return m_value ? kitTheme().primaryColor : kitTheme().surface200;
}

QColor PInputSwitchBase::trackOutlineColor() const {
    return m_value ? withAlpha(kitTheme().primaryColor, 0.18) : kitTheme().surfaceBorder;
}

QColor PInputSwitchBase::pressedOverlayColor() const {
    return withAlpha(kitTheme().primaryColor, 0.1);
}

QColor PInputSwitchBase::tileBackground() const {
    // Each override belongs to one state: an active colour has no effect while the value is false,
    // and the inactive one none while it is true.
    if (m_value)
        return m_activeBackgroundColor.isValid() ? m_activeBackgroundColor
                                                 : kitTheme().surfaceHover;
    return m_inactiveBackgroundColor.isValid() ? m_inactiveBackgroundColor : kitTheme().surface0;
}

QColor PInputSwitchBase::tileBorderColor() const {
    if (m_value)
        return m_activeBorderColor.isValid() ? m_activeBorderColor
                                             : withAlpha(kitTheme().primaryColor, 0.48);
    return m_inactiveBorderColor.isValid() ? m_inactiveBorderColor : kitTheme().surfaceBorder;
}

QVariantList PInputSwitchBase::tileShadows() const {
    // A given list wins in both themes, and an empty one removes the shadow. Otherwise the dark
    // theme has none and the light theme gets black at alpha 20 of 255, moved down by 8.
    if (m_shadows.isValid() && !m_shadows.isNull())
        return m_shadows.toList();
    if (dark())
        return {};
    return {QVariantMap{
        {"color", QColor::fromRgba(0x14000000)}, {"x", 0.0}, {"y", 8.0}, {"blur", 18.0}}};
}

QColor PInputSwitchBase::titleColor() const {
    return m_value ? kitTheme().primaryColor : kitTheme().textColor;
}

QColor PInputSwitchBase::descriptionColor() const {
    return kitTheme().textSecondaryColor;
}

QColor PInputSwitchBase::hoverTint() const {
    return withAlpha(kitTheme().primaryColor, dark() ? 0.1 : 0.055);
}

QColor PInputSwitchBase::pressTint() const {
    return withAlpha(kitTheme().primaryColor, 0.04);
}

QColor PInputSwitchBase::splashTint() const {
    return withAlpha(kitTheme().primaryColor, 0.06);
}

void PInputSwitchBase::toggle() {
    if (!interactive())
        return;
    Q_EMIT changed(!m_value);
}

void PInputSwitchBase::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    // Connections to other signals do not affect whether the switch can be used, so they are
    // ignored.
    if (signal == QMetaMethod::fromSignal(&PInputSwitchBase::changed))
        updateHandler();
}

void PInputSwitchBase::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PInputSwitchBase::changed))
        updateHandler();
}

void PInputSwitchBase::updateHandler() {
    // The flag is passed along with stateChanged because interactive, which reads it, notifies
    // through that signal.
    syncHandlerFlag(this, &PInputSwitchBase::changed, m_hasHandler,
                    &PInputSwitchBase::stateChanged);
}

}  // namespace tessera
