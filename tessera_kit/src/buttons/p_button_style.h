#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QSizeF>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "p_button_logic.h"

namespace tessera {

// The style values of one interaction state; every value is optional and wins over the button's.
struct PButtonStyleValues {
    std::optional<QColor> backgroundColor, foregroundColor, iconColor, shadowColor, overlayColor;
    PButtonLogic::ShapeKind shape = PButtonLogic::ShapeKind::None;
    double shapeRadius = 0;
    std::optional<PButtonLogic::BorderSide> shapeSide, side;
    std::optional<QMarginsF> padding;
    std::optional<QSizeF> minimumSize, fixedSize, maximumSize;
    std::optional<int> alignment;
    QVariantMap textStyle;
    std::optional<double> iconSize, elevation;
    std::optional<int> mouseCursor, animationDuration;
    bool hasBackgroundBuilder = false;
};

// Per-state overrides of a PButton, the kit's counterpart of a filled-button style. In QML:
//   style: PButtonStyle { backgroundColor: "#fff"; elevation: 0; shape: PButtonStyle.Stadium }
// Sizes take Qt.size(w, h) (Infinity for an open side), padding a number or
// {left, top, right, bottom}, sides {color, width}, text styles {pixelSize, weight, color,
// letterSpacing, italic}.
class PButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor backgroundColor MEMBER m_backgroundColor NOTIFY changed)
    Q_PROPERTY(QColor disabledBackgroundColor MEMBER m_disabledBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor foregroundColor MEMBER m_foregroundColor NOTIFY changed)
    Q_PROPERTY(QColor disabledForegroundColor MEMBER m_disabledForegroundColor NOTIFY changed)
    Q_PROPERTY(QColor iconColor MEMBER m_iconColor NOTIFY changed)
    Q_PROPERTY(QColor overlayColor MEMBER m_overlayColor NOTIFY changed)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor NOTIFY changed)
    Q_PROPERTY(QVariant elevation MEMBER m_elevation NOTIFY changed)
    Q_PROPERTY(QVariant fixedSize MEMBER m_fixedSize NOTIFY changed)
    Q_PROPERTY(QVariant minimumSize MEMBER m_minimumSize NOTIFY changed)
    Q_PROPERTY(QVariant maximumSize MEMBER m_maximumSize NOTIFY changed)
    Q_PROPERTY(QVariant padding MEMBER m_padding NOTIFY changed)
    Q_PROPERTY(Shape shape MEMBER m_shape NOTIFY changed)
    Q_PROPERTY(double shapeRadius MEMBER m_shapeRadius NOTIFY changed)
    Q_PROPERTY(QVariant shapeSide MEMBER m_shapeSide NOTIFY changed)
    Q_PROPERTY(QVariant side MEMBER m_side NOTIFY changed)
    Q_PROPERTY(QVariant alignment MEMBER m_alignment NOTIFY changed)
    Q_PROPERTY(QVariantMap textStyle MEMBER m_textStyle NOTIFY changed)
    Q_PROPERTY(QVariant iconSize MEMBER m_iconSize NOTIFY changed)
    Q_PROPERTY(QVariant mouseCursor MEMBER m_mouseCursor NOTIFY changed)
    Q_PROPERTY(QVariant animationDuration MEMBER m_animationDuration NOTIFY changed)
    Q_PROPERTY(QQmlComponent* backgroundBuilder MEMBER m_backgroundBuilder NOTIFY changed)
    // Kept for callers that pass them; a desktop pointer needs no larger tap target or density.
    Q_PROPERTY(QVariant tapTargetSize MEMBER m_tapTargetSize NOTIFY changed)
    Q_PROPERTY(QVariant visualDensity MEMBER m_visualDensity NOTIFY changed)

public:
    enum Shape { NoShape, RoundedRectangle, Stadium, Circle };
    Q_ENUM(Shape)

    using QObject::QObject;

    // Builds a style from named plain values, the keys being the property names above.
    static PButtonStyle* styleFrom(const QVariantMap& values, QObject* parent = nullptr);

    // The values that hold in the given interaction state.
    PButtonStyleValues resolve(const ButtonStates& states) const;

    // Parsers shared with the button's own `padding` and `constraints`.
    static std::optional<QMarginsF> marginsFrom(const QVariant& value);
    static std::optional<QSizeF> sizeFrom(const QVariant& value);
    static std::optional<PButtonLogic::BorderSide> sideFrom(const QVariant& value);
    static std::optional<double> numberFrom(const QVariant& value);

Q_SIGNALS:
    void changed();

private:
    QColor m_backgroundColor, m_disabledBackgroundColor, m_foregroundColor,
        m_disabledForegroundColor, m_iconColor, m_overlayColor, m_shadowColor;
    QVariant m_elevation, m_fixedSize, m_minimumSize, m_maximumSize, m_padding;
    Shape m_shape = NoShape;
    double m_shapeRadius = 0;
    QVariant m_shapeSide, m_side, m_alignment;
    QVariantMap m_textStyle;
    QVariant m_iconSize, m_mouseCursor, m_animationDuration;
    QPointer<QQmlComponent> m_backgroundBuilder;
    QVariant m_tapTargetSize, m_visualDensity;
};

}  // namespace tessera
