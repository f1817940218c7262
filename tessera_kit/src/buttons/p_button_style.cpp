/*
 * Converts the loosely typed values that QML assigns to a PButtonStyle into the typed optionals of
 * PButtonStyleValues. resolve picks the colours for the given states and sends the QVariant
 * members through the static parsers, which first unwrap script values and return nullopt for
 * input they can't use. Parsing happens anew on each resolve call and nothing is cached, so a
 * changed property takes effect the next time a caller resolves.
 */
#include "p_button_style.h"

#include <QJSValue>

#include <limits>

namespace tessera {

namespace {

// A default-constructed QColor is invalid, which is how a colour property that was never assigned
// is recognised as unset.
std::optional<QColor> colorIf(const QColor& c) {
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

QVariant plain(const QVariant& value) {
    // canConvert may also accept types that merely convert to QJSValue; the exact type check
    // restricts unwrapping to real script values, whose toVariant turns objects into maps the
    // parsers can read.
    if (value.canConvert<QJSValue>() && value.metaType() == QMetaType::fromType<QJSValue>()) {
        return value.value<QJSValue>().toVariant();
    }
    return value;
}

}  // namespace

std::optional<double> PButtonStyle::numberFrom(const QVariant& raw) {
    const QVariant value = plain(raw);
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QMarginsF> PButtonStyle::marginsFrom(const QVariant& raw) {
    const QVariant value = plain(raw);
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = value.toMap();
        // Each side falls back to its axis, and each axis to "all". For {all: 4, horizontal: 10,
        // top: 2} the left and right are 10, the top 2 and the bottom 4. An empty map gives zero
        // margins, which still count as set.
        const double all = m.value("all", 0).toDouble();
        const double h = m.value("horizontal", all).toDouble();
        const double v = m.value("vertical", all).toDouble();
        return QMarginsF(m.value("left", h).toDouble(), m.value("top", v).toDouble(),
                         m.value("right", h).toDouble(), m.value("bottom", v).toDouble());
    }
    if (value.metaType() == QMetaType::fromType<QMarginsF>()) {
        return value.value<QMarginsF>();
    }
    if (const auto d = numberFrom(value)) {
        return QMarginsF(*d, *d, *d, *d);
    }
    return std::nullopt;
}

std::optional<QSizeF> PButtonStyle::sizeFrom(const QVariant& raw) {
    const QVariant value = plain(raw);
    if (value.typeId() == QMetaType::QSizeF || value.typeId() == QMetaType::QSize) {
        return value.toSizeF();
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = value.toMap();
        const double inf = std::numeric_limits<double>::infinity();
        // A missing side becomes infinite, and PButtonLogic::resolveConstraints skips it as unset.
        // Defaulting to 0 instead would make {width: 120} as a maximum limit the height to 0.
        return QSizeF(m.value("width", inf).toDouble(), m.value("height", inf).toDouble());
    }
    return std::nullopt;
}

std::optional<PButtonLogic::BorderSide> PButtonStyle::sideFrom(const QVariant& raw) {
    const QVariant value = plain(raw);
    if (value.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap m = value.toMap();
    // A map without a color still yields a side, with an invalid QColor and the given width, or 1
    // when that is missing too.
    return PButtonLogic::BorderSide{m.value("color").value<QColor>(),
                                    m.value("width", 1.0).toDouble()};
}

PButtonStyle* PButtonStyle::styleFrom(const QVariantMap& values, QObject* parent) {
    auto* style = new PButtonStyle(parent);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Assignment goes through the meta-object, so keys must match property names exactly.
        // QObject stores an unknown key as a dynamic property, which resolve never reads. With a
        // null parent, the returned style has no QObject owner.
        style->setProperty(it.key().toUtf8().constData(), it.value());
    }
    return style;
}

PButtonStyleValues PButtonStyle::resolve(const ButtonStates& states) const {
    PButtonStyleValues v;
    // The filled-button style: colours switch to their disabled counterparts, unset there.
    v.backgroundColor = colorIf(states.disabled ? m_disabledBackgroundColor : m_backgroundColor);
    v.foregroundColor = colorIf(states.disabled ? m_disabledForegroundColor : m_foregroundColor);
    // A disabled icon follows the disabled text colour, so m_iconColor has no effect then, even if
    // no disabled colour is set.
    v.iconColor = states.disabled ? colorIf(m_disabledForegroundColor) : colorIf(m_iconColor);
    v.shadowColor = colorIf(m_shadowColor);
    v.overlayColor = colorIf(m_overlayColor);
    switch (m_shape) {
        case RoundedRectangle:
            v.shape = PButtonLogic::ShapeKind::RoundedRectangle;
            break;
        case Stadium:
            v.shape = PButtonLogic::ShapeKind::Stadium;
            break;
        case Circle:
            v.shape = PButtonLogic::ShapeKind::Circle;
            break;
        case NoShape:
            break;
    }
    v.shapeRadius = m_shapeRadius;
    v.shapeSide = sideFrom(m_shapeSide);
    v.side = sideFrom(m_side);
    v.padding = marginsFrom(m_padding);
    v.minimumSize = sizeFrom(m_minimumSize);
    v.fixedSize = sizeFrom(m_fixedSize);
    v.maximumSize = sizeFrom(m_maximumSize);
    if (const auto a = numberFrom(m_alignment)) {
        // The casts to int drop the fraction, so 200.9 would become 200.
        v.alignment = static_cast<int>(*a);
    }
    v.textStyle = m_textStyle;
    v.iconSize = numberFrom(m_iconSize);
    v.elevation = numberFrom(m_elevation);
    if (const auto c = numberFrom(m_mouseCursor)) {
        v.mouseCursor = static_cast<int>(*c);
    }
    if (const auto d = numberFrom(m_animationDuration)) {
        v.animationDuration = static_cast<int>(*d);
    }
    // The QPointer becomes null when the component is destroyed, so the flag then goes back to
    // false on its own.
    v.hasBackgroundBuilder = !m_backgroundBuilder.isNull();
    return v;
}

}  // namespace tessera
