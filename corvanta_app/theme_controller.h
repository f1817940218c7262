#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

#include "app_design_theme.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

class PreferenceStore;

// A named pair of design themes.
class AppThemeFamily {
    Q_GADGET
    QML_VALUE_TYPE(appThemeFamily)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(corvanta::AppDesignTheme light MEMBER light CONSTANT)
    Q_PROPERTY(corvanta::AppDesignTheme dark MEMBER dark CONSTANT)

public:
    static AppThemeFamily purple();

    bool operator==(const AppThemeFamily& other) const = default;

    QString name;
    AppDesignTheme light;
    AppDesignTheme dark;
};

// The theme choices: light mode, the accent 0xFF6366F1 and the text scale 1.0 until the learner
// picks others. The shared instance keeps the picks in the preferences once the start-up has
// restored them, so that they hold over a restart as the interface language does.
class ThemeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeMode themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(corvanta::AppThemeFamily themeFamily READ themeFamily NOTIFY themeFamilyChanged)
    Q_PROPERTY(
        QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    // The platform's brightness, consulted in the system mode only.
    Q_PROPERTY(bool platformDark READ platformDark WRITE setPlatformDark NOTIFY platformDarkChanged)
    // The design theme shown now, with the accent laid in, and whether it is the dark one.
    Q_PROPERTY(corvanta::AppDesignTheme design READ design NOTIFY designChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY designChanged)

public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    static constexpr double kMinScale = 12.0 / 14.0;
    static constexpr double kMaxScale = 17.0 / 14.0;
    static constexpr quint32 kDefaultPrimary = 0xFF6366F1;

    // A fresh controller; the application uses the shared instance(). Not default-constructible,
    // so that QML takes its singleton from create().
    explicit ThemeController(QObject* parent);

    static ThemeController* instance();
    static ThemeController* create(QQmlEngine*, QJSEngine*);

    ThemeMode themeMode() const { return m_themeMode; }
    AppThemeFamily themeFamily() const { return m_themeFamily; }
    QColor primaryColor() const { return m_primaryColor; }
    double scale() const { return m_scale; }
    bool platformDark() const { return m_platformDark; }

    Q_INVOKABLE void setThemeMode(ThemeMode mode);
    // Notifies only when the 32-bit ARGB value changes.
    Q_INVOKABLE void setPrimaryColor(const QColor& color);
    // Clamps to 12/14 ... 17/14; moves of less than 0.0001 are ignored.
    Q_INVOKABLE void setScale(double value);
    void setPlatformDark(bool dark);

    // Takes the choices stored in `store` (a stored value that does not read is skipped) and
    // writes every later change there. The store outlives the controller.
    void restoreChoicesFrom(PreferenceStore& store);

    static constexpr const char* kModeKey = "corvanta_theme_mode";
    static constexpr const char* kPrimaryColorKey = "corvanta_theme_primary_color";
    static constexpr const char* kScaleKey = "corvanta_theme_scale";

    // The "purple" family with the accent laid into both forms.
    Q_INVOKABLE corvanta::AppThemeFamily configuredThemeFamily(const QColor& primaryColor) const;

    // Whether the mode, with the platform's brightness, chooses the dark design.
    static bool choosesDark(ThemeMode mode, bool platformDark);
    AppDesignTheme design() const { return m_design; }
    bool isDark() const { return m_design.isDark; }

Q_SIGNALS:
    void themeModeChanged();
    void themeFamilyChanged();
    void primaryColorChanged();
    void scaleChanged();
    void platformDarkChanged();
    void designChanged();

private:
    void updateDesign();

    ThemeMode m_themeMode = ThemeMode::Light;
    AppThemeFamily m_themeFamily = AppThemeFamily::purple();
    QColor m_primaryColor = QColor::fromRgba(kDefaultPrimary);
    double m_scale = 1.0;
    bool m_platformDark = false;
    AppDesignTheme m_design;
    PreferenceStore* m_store = nullptr;
};

}  // namespace corvanta
