#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "app_design_theme.h"
#include "p_navigation_records.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// One destination of a soft 3D navigation bar: its icon (Material glyph name or Lucide code
// point) and its translated label, which is also the rail's tooltip. The kit's bottom-bar entry
// under the name the soft 3D bars use.
class Soft3DNavigationItem : public tessera::PBottomNavigationItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit Soft3DNavigationItem(QObject* parent = nullptr) : PBottomNavigationItem(parent) {}
};

// `limit` when the width is unbounded or not a number, else the width clamped to 0..limit.
double soft3DFitWidth(double width, double limit);

struct Soft3DRailWidths {
    bool drawn = false;  // below 70 of width the rail draws nothing, not even its footer
    double expanded = 0;
    double collapsed = 0;

    static Soft3DRailWidths forAvailable(double available);
};

// How a soft 3D card draws for a theme and its options.
struct Soft3DCardLook {
    enum class Shadow { None, Default, Given };

    bool fillVisible = true;  // false when a gradient replaces the fill
    QColor fill;
    bool borderVisible = false;
    QColor borderColor;
    Shadow shadow = Shadow::None;
    bool frosted = false;

    static inline const QColor kDefaultColor = QColor::fromRgba(0xBFFFFFFF);
    static inline const QColor kShadowColor = QColor(40, 52, 100, qRound(0.12 * 255));

    static Soft3DCardLook resolve(const AppDesignTheme& theme, const QColor& color,
                                  bool hasGradient, bool hasShadows, bool flat);
};

// The QML face of the rules: Soft3DRules.railWidths(w), Soft3DRules.cardLook(...).
class Soft3DRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor defaultCardColor READ defaultCardColor CONSTANT)
    Q_PROPERTY(QColor cardShadowColor READ cardShadowColor CONSTANT)

public:
    static Soft3DRules* create(QQmlEngine*, QJSEngine*);

    QColor defaultCardColor() const { return Soft3DCardLook::kDefaultColor; }
    QColor cardShadowColor() const { return Soft3DCardLook::kShadowColor; }

    // {drawn, expanded, collapsed}
    Q_INVOKABLE QVariantMap railWidths(double available) const;
    // {fillVisible, fill, borderVisible, borderColor, shadow ("none", "default", "given"), frosted}
    Q_INVOKABLE QVariantMap cardLook(const corvanta::AppDesignTheme& theme, const QColor& color,
                                     bool hasGradient, bool hasShadows, bool flat) const;

private:
    Soft3DRules() = default;
};

}  // namespace corvanta
