/*
 * Stateless rules that turn loosely typed QML values into layout numbers and colours. dialogInsets
 * is the one place where an inset value is read, so the map given to QML and the dialog width
 * agree on the defaults.
 */
#include "p_panel_layout.h"

#include <QQuickItem>
#include <QVariantMap>

#include <algorithm>

namespace tessera {

QString PPanelLayout::headerKind(const QVariant& header) {
    if (header.typeId() == QMetaType::QString) {
        return QStringLiteral("text");
    }
    // A value that holds no object yields a null pointer here, and qobject_cast passes null
    // through, so it ends as "none".
    if (qobject_cast<QQuickItem*>(header.value<QObject*>())) {
        return QStringLiteral("item");
    }
    return QStringLiteral("none");
}

DialogInsets PPanelLayout::dialogInsets(const QVariant& insets) {
    if (insets.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    const QVariantMap map = insets.toMap();
    return {map.value("left").toDouble(), map.value("top").toDouble(),
            map.value("right").toDouble(), map.value("bottom").toDouble()};
}

QVariantMap PPanelLayout::dialogInsetMap(const QVariant& insets) {
    const DialogInsets resolved = dialogInsets(insets);
    return {{"left", resolved.left},
            {"top", resolved.top},
            {"right", resolved.right},
            {"bottom", resolved.bottom}};
}

double PPanelLayout::dialogWidth(double availableWidth, const QVariant& insets) {
    const DialogInsets resolved = dialogInsets(insets);
    // With the default insets a window of 700 leaves 620 and is capped at 500, one of 400 gives
    // 320, and one of 60 gives 0 rather than a negative width.
    return std::clamp(availableWidth - resolved.left - resolved.right, 0.0, kDialogMaxWidth);
}

double PPanelLayout::dialogContentBottomPadding(bool hasFooter) {
    return hasFooter ? 26 : 24;
}

QColor PPanelLayout::cardBackground(const QVariant& color, const QColor& surfaceCard) {
    if (color.isValid() && !color.isNull()) {
        const QColor own = color.value<QColor>();
        // A value that does not convert to a colour falls through to the card surface.
        if (own.isValid()) {
            return own;
        }
    }
    return surfaceCard;
}

double PPanelLayout::cardTitleGap(bool hasTitle) {
    return hasTitle ? 8 : 0;
}

}  // namespace tessera
