/*
 * Holds the user's theme choices and the design that follows from them. The setters ignore
 * unchanged values, write to the preference store if one is attached, and emit their signal; the
 * mode, accent and platform setters then call updateDesign, which announces a new design only when
 * it differs. The scale stays outside that path. restoreChoicesFrom runs saved values through the
 * same setters, then attaches the store.
 */
#include "theme_controller.h"

#include "preference_store.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvanta {

AppThemeFamily AppThemeFamily::purple() {
    return AppThemeFamily{QStringLiteral("purple"), AppDesignTheme::light(),
                          AppDesignTheme::dark()};
}

ThemeController::ThemeController(QObject* parent) : QObject(parent) {
    // Qt 6.4 reports no colour scheme; a dark window colour is the platform's dark mode.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Lightness runs from 0 to 255, so 128 splits it in the middle: a window colour of
        // lightness 50 counts as dark.
        m_platformDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }
    // Gives updateDesign a real design to compare with; it then switches to the dark form if that
    // is chosen.
    m_design = configuredThemeFamily(m_primaryColor).light;
    updateDesign();
}

namespace {

// These names are what gets stored, so renaming one would orphan choices already saved under it.
QString modeName(ThemeController::ThemeMode mode) {
    switch (mode) {
        case ThemeController::ThemeMode::System:
            return QStringLiteral("system");
        case ThemeController::ThemeMode::Dark:
            return QStringLiteral("dark");
        case ThemeController::ThemeMode::Light:
            break;
    }
    return QStringLiteral("light");
}

std::optional<ThemeController::ThemeMode> modeNamed(const QString& name) {
    for (const auto mode : {ThemeController::ThemeMode::System, ThemeController::ThemeMode::Light,
                            ThemeController::ThemeMode::Dark}) {
        // Comparing through modeName keeps reading and writing in step. An empty or unknown name
        // matches nothing and gives nullopt.
        if (modeName(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// "#AARRGGBB", opaque only: the colours offered are.
std::optional<QColor> storedColor(const QString& text) {
    // The form is checked first because QColor also parses names such as "red" and shorter hex
    // forms.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{8}$"));
    if (!form.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QColor color = QColor::fromString(text);
    // "#80FF0000" passes the form but has alpha 128, so it is refused.
    if (!color.isValid() || color.alpha() != 255) {
        return std::nullopt;
    }
    return color;
}

}  // namespace

ThemeController* ThemeController::instance() {
    static ThemeController* controller = new ThemeController(nullptr);
    return controller;
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
    ThemeController* controller = instance();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void ThemeController::setThemeMode(ThemeMode mode) {
    if (m_themeMode == mode) {
        return;
    }
    m_themeMode = mode;
    if (m_store) {
        m_store->setString(QString::fromLatin1(kModeKey), modeName(mode));
    }
    Q_EMIT themeModeChanged();
    updateDesign();
}

void ThemeController::setPrimaryColor(const QColor& color) {
    // Comparing the 8-bit values treats the same colour held in another colour spec as unchanged.
    if (color.rgba() == m_primaryColor.rgba()) {
        return;
    }
    m_primaryColor = QColor::fromRgba(color.rgba());
    if (m_store) {
        // HexArgb writes the eight-digit form that storedColor expects.
        m_store->setString(QString::fromLatin1(kPrimaryColorKey),
                           m_primaryColor.name(QColor::HexArgb));
    }
    Q_EMIT primaryColorChanged();
    updateDesign();
}

void ThemeController::setScale(double value) {
    // NaN would pass through the clamp and fail the comparison below, and so would be stored as
    // the scale.
    if (std::isnan(value)) {
        return;
    }
    // Clamping comes before the comparison, so asking for more than the maximum while already
    // there changes nothing.
    const double clamped = std::clamp(value, kMinScale, kMaxScale);
    if (std::abs(clamped - m_scale) < 0.0001) {
        return;
    }
    m_scale = clamped;
    if (m_store) {
        m_store->setDouble(QString::fromLatin1(kScaleKey), m_scale);
    }
    Q_EMIT scaleChanged();
}

void ThemeController::setPlatformDark(bool dark) {
    if (m_platformDark == dark) {
        return;
    }
    // Not written to the store, since this reflects the platform and is not a choice of the user.
    m_platformDark = dark;
    Q_EMIT platformDarkChanged();
    updateDesign();
}

void ThemeController::restoreChoicesFrom(PreferenceStore& store) {
    // Read before the store is kept, so that restoring writes nothing back.
    m_store = nullptr;
    if (const auto mode = modeNamed(store.getString(QString::fromLatin1(kModeKey)).value_or(
            QString()))) {
        setThemeMode(*mode);
    }
    if (const auto color = storedColor(
            store.getString(QString::fromLatin1(kPrimaryColorKey)).value_or(QString()))) {
        setPrimaryColor(*color);
    }
    if (const auto scale = store.getDouble(QString::fromLatin1(kScaleKey))) {
        setScale(*scale);
    }
    // Only the address is kept, so the store must outlive its use by the controller. From here on,
    // changes are saved.
    m_store = &store;
}

AppThemeFamily ThemeController::configuredThemeFamily(const QColor& primaryColor) const {
    // Starting from the stock family each time keeps earlier accents from carrying over into the
    // new one.
    AppThemeFamily family = AppThemeFamily::purple();
    family.light = AppDesignTheme::withPrimaryColor(family.light, primaryColor, false);
    family.dark = AppDesignTheme::withPrimaryColor(family.dark, primaryColor, true);
    return family;
}

bool ThemeController::choosesDark(ThemeMode mode, bool platformDark) {
    return mode == ThemeMode::Dark || (mode == ThemeMode::System && platformDark);
}

void ThemeController::updateDesign() {
    const AppThemeFamily family = configuredThemeFamily(m_primaryColor);
    const AppDesignTheme next =
        choosesDark(m_themeMode, m_platformDark) ? family.dark : family.light;
    // Going from System to Dark on a dark platform gives the same design, so listeners are spared
    // a rebuild.
    if (next == m_design) {
        return;
    }
    // Assigned before the signal, so that handlers already see the new design.
    m_design = next;
    Q_EMIT designChanged();
}

}  // namespace corvanta
