/*
 * Resolves a tag's loosely typed style values into a severity name, colours and radii. Setters
 * store the raw variants and emit styleChanged; the getters resolve them again on each read, so a
 * change of theme accent needs no more than the same signal. Whether the tag is tappable is
 * tracked apart from style, from connections to the tap signal.
 */
#include "p_tag_item.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"
#include "tessera_colors.h"
#include "tessera_enums.h"
#include "tessera_theme_provider.h"

namespace tessera {

PTagItem::PTagItem(QQuickItem* parent) : QQuickItem(parent) {
    // The primary severity's colours are the theme's accent.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PTagItem::styleChanged);
}

// Enum values and the int or double that a QML number becomes are looked up by value; anything
// else is read as text. An unset severity gives an empty name, which TesseraColors answers with
// the primary colours.
QString PTagItem::severityNameOf(const QVariant& severity) {
    const QMetaType type = severity.metaType();
    const bool numeric = (type.flags() & QMetaType::IsEnumeration) ||
                         type == QMetaType::fromType<int>() ||
                         type == QMetaType::fromType<double>();
    if (numeric)
        return tessera::severityName(static_cast<PSeverity::Value>(severity.toInt()));
    const QString text = severity.toString();
    // Keeps what follows the last dot: "ui.error" gives "error". Without a dot lastIndexOf returns
    // -1, so mid starts at 0 and keeps the whole text.
    return text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
}

QColor PTagItem::optionalColor(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    // Text that names no colour gives an invalid QColor, so callers treat it like an absent value.
    return QColor::fromString(value.toString());
}

// Fill and content fall back separately, so overriding one leaves the other at its severity
// colour. For a dark "success" tag with only a background given, the content is still 0xFF43D39E.
PTagColors PTagItem::colorsFor(const QString& name, bool dark, const QVariant& backgroundColor,
                               const QVariant& foregroundColor) {
    QColor fill = optionalColor(backgroundColor);
    QColor content = optionalColor(foregroundColor);
    if (!fill.isValid())
        fill = dark ? TesseraColors::severityDarkSoftColor(name)
                    : TesseraColors::severitySoftColor(name);
    if (!content.isValid())
        content =
            dark ? TesseraColors::severityDarkColor(name) : TesseraColors::severityColor(name);
    return {fill, content};
}

// Only an absent value gives the default; an explicit 0 is kept and makes square corners.
double PTagItem::chipRadiusFor(const QVariant& borderRadius) {
    if (!borderRadius.isValid() || borderRadius.isNull())
        return 4;
    return borderRadius.toDouble();
}

// An explicit radius wins over rounded, which matters only while none is set.
double PTagItem::highlightRadiusFor(const QVariant& borderRadius, bool rounded) {
    if (borderRadius.isValid() && !borderRadius.isNull())
        return borderRadius.toDouble();
    return rounded ? 999 : 6;
}

void PTagItem::setIfChanged(QVariant& field, const QVariant& value) {
    // Variants of different numeric types can compare equal, such as 4 and 4.0, so the type is
    // checked too: the resolving functions branch on it.
    if (field == value && field.metaType() == value.metaType())
        return;
    field = value;
    Q_EMIT styleChanged();
}

void PTagItem::setSeverity(const QVariant& value) {
    setIfChanged(m_severity, value);
}

void PTagItem::setBackgroundColor(const QVariant& value) {
    setIfChanged(m_backgroundColor, value);
}

void PTagItem::setForegroundColor(const QVariant& value) {
    setIfChanged(m_foregroundColor, value);
}

void PTagItem::setBorderColor(const QVariant& value) {
    setIfChanged(m_borderColor, value);
}

void PTagItem::setBorderRadius(const QVariant& value) {
    setIfChanged(m_borderRadius, value);
}

void PTagItem::setRounded(bool rounded) {
    if (rounded == m_rounded)
        return;
    m_rounded = rounded;
    Q_EMIT styleChanged();
}

void PTagItem::setDark(bool dark) {
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT styleChanged();
}

QColor PTagItem::fillColor() const {
    return colorsFor(severityName(), m_dark, m_backgroundColor, m_foregroundColor).fill;
}

QColor PTagItem::contentColor() const {
    return colorsFor(severityName(), m_dark, m_backgroundColor, m_foregroundColor).content;
}

void PTagItem::componentComplete() {
    QQuickItem::componentComplete();
    updateTappable();
}

void PTagItem::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    // This hook runs for connections to any signal, so bindings that listen to styleChanged must
    // be filtered out here.
    if (signal == QMetaMethod::fromSignal(&PTagItem::tap))
        updateTappable();
}

void PTagItem::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PTagItem::tap))
        updateTappable();
}

void PTagItem::updateTappable() {
    syncHandlerFlag(this, &PTagItem::tap, m_tappable, &PTagItem::tappableChanged);
}

}  // namespace tessera
