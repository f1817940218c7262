#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

namespace tessera {

// Insets of a dialog from the window edges.
struct DialogInsets {
    double left = 40;
    double top = 24;
    double right = 40;
    double bottom = 24;
};

// Layout rules of the dialog body and the card.
class PPanelLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kDialogMaxWidth = 500;

    using QObject::QObject;

    // "text", "item" or "none": what a dialog header value is drawn as.
    Q_INVOKABLE static QString headerKind(const QVariant& header);
    // An object with left/top/right/bottom (missing sides 0); anything else gives
    // the default dialog inset of 40 across and 24 down.
    static DialogInsets dialogInsets(const QVariant& insets);
    Q_INVOKABLE static QVariantMap dialogInsetMap(const QVariant& insets);
    // The surface is at most 500 wide and shrinks with a narrower window.
    Q_INVOKABLE static double dialogWidth(double availableWidth, const QVariant& insets);
    Q_INVOKABLE static double dialogContentBottomPadding(bool hasFooter);

    // The card's fill: its own colour when given, else the theme's card surface.
    Q_INVOKABLE static QColor cardBackground(const QVariant& color, const QColor& surfaceCard);
    Q_INVOKABLE static double cardTitleGap(bool hasTitle);
};

}  // namespace tessera
