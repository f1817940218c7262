/*
 * Checks the kit's look from plain values up to live items: colour tables, severity palettes and
 * theme data are compared directly, then the provider, the text hook, icons and text scaling, and
 * finally QML items that must follow a change. The provider is a single shared instance and the
 * text hook is static, so both carry state from one test to the next. Tests that change the
 * provider therefore reset it before they check anything, and tests that set the hook clear it
 * with nullptr at the end.
 */
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

#include "missing_dependency.h"
#include "qml_test_helpers.h"
#include "tessera_colors.h"
#include "tessera_icons.h"
#include "tessera_localization.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace {

using namespace tessera;

TEST(TesseraColors, LookUpByLowerCasedNameWithAliases) {
    struct Case {
        const char* name;
        quint32 color, dark, soft;
    };
    // Mixed case in the first rows shows that case is ignored. "accent" and "primary" are two
    // names for the same three colours.
    const Case cases[] = {
        {"WARN", 0xFFF97316, 0xFFFFB83E, 0xFFFFFBEB},
        {"Error", 0xFFEF4444, 0xFFFF6B70, 0xFFFEF2F2},
        {"success", 0xFF22C55E, 0xFF43D39E, 0xFFF0FDF4},
        {"contrast", 0xFF1F2937, 0xFFE2E8F0, 0xFFF1F5F9},
        {"accent", 0xFF6366F1, 0xFF818CF8, 0xFFEEF2FF},
        {"primary", 0xFF6366F1, 0xFF818CF8, 0xFFEEF2FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TesseraColors::severityColor(c.name), argb(c.color)) << c.name;
        EXPECT_EQ(TesseraColors::severityDarkColor(c.name), argb(c.dark)) << c.name;
        EXPECT_EQ(TesseraColors::severitySoftColor(c.name), argb(c.soft)) << c.name;
    }
    const QColor soft = TesseraColors::severityDarkSoftColor("success");
    // rgb() leaves out the alpha, so this compares only red, green and blue: the dark soft colour
    // is the normal success colour made translucent. The tolerance below leaves room for 8-bit
    // alpha, where 0.18 becomes 46/255, about 0.1804.
    EXPECT_EQ(soft.rgb(), argb(0xFF22C55E).rgb());
    EXPECT_NEAR(soft.alphaF(), 0.18, 0.005);
}

TEST(TesseraSeverityTheme, LerpSwitchesBrightnessAtHalfAndTakesTheOthersGradient) {
    const TesseraSeverityTheme light = TesseraSeverityTheme::light();
    const TesseraSeverityTheme dark = TesseraSeverityTheme::dark();

    EXPECT_FALSE(light.lerp(&dark, 0.49).isDark());
    EXPECT_TRUE(light.lerp(&dark, 0.5).isDark());
    // Comparisons with NaN are false, so a test of the form t < 0.5 falls through to the other
    // theme. Turning it round to t >= 0.5 would give light here and break this check.
    EXPECT_TRUE(light.lerp(&dark, std::nan("")).isDark());
    // Without another theme there is nothing to blend with, so the result equals the theme itself
    // whatever the position.
    EXPECT_EQ(light.lerp(nullptr, 0.7), light);

    // Even at position 0, where the colour is still entirely light's, the gradient already comes
    // from dark. Gradients are taken over whole and not blended.
    const TesseraSeverityTheme start = light.lerp(&dark, 0.0);
    EXPECT_EQ(start.primary.color, light.primary.color);
    EXPECT_EQ(start.primary.gradientTop, dark.primary.gradientTop);
    EXPECT_EQ(start.primary.gradientBottom, dark.primary.gradientBottom);
    // The width is blended, unlike the brightness: light has 3.2, and halfway to a dark width of
    // 1.0 is (3.2 + 1.0) / 2 = 2.1.
    EXPECT_DOUBLE_EQ(light.lerp(&dark, 0.5).focusRingWidth, 2.1);

    // A second palette without gradient gives none, whatever the first had.
    EXPECT_FALSE(SeverityPalette::lerp(light.primary, light.secondary, 0.0).hasGradient);
}

TEST(TesseraSeverityTheme, PresetsHoldTheirButtonValuesAndPalettesBySeverity) {
    const TesseraSeverityTheme light = TesseraSeverityTheme::light();
    EXPECT_EQ(light.surfaceColor, argb(0xFFFFFFFF));
    EXPECT_DOUBLE_EQ(light.focusRingWidth, 3.2);
    EXPECT_EQ(light.palette(PSeverity::Danger).color, argb(0xFFFB7185));
    EXPECT_FALSE(light.palette(PSeverity::Contrast).hasGradient);
    const TesseraSeverityTheme dark = TesseraSeverityTheme::dark();
    EXPECT_EQ(dark.surfaceColor, argb(0xFF1E1E1E));
    EXPECT_EQ(dark.paletteOf(PSeverity::Info).contrastColor, argb(0xFF172554));

    SeverityPalette accent = light.primary;
    accent.color = argb(0xFF0B7CF2);
    // Passing Dark changes the brightness but does not bring in the dark preset: palettes that are
    // not passed, such as danger, stay those of the light theme.
    const TesseraSeverityTheme copied =
        light.copyWith(TesseraSeverityTheme::Brightness::Dark, accent);
    EXPECT_TRUE(copied.isDark());
    EXPECT_EQ(copied.primary.color, argb(0xFF0B7CF2));
    EXPECT_EQ(copied.danger, light.danger);
}

TEST(TesseraThemeData, CopyWithReplacesOnlyWhatIsGivenAndKeepsTheTextColours) {
    const TesseraThemeData light = TesseraThemeData::light();
    EXPECT_EQ(light.copyWith({}), light);
    // A field left unset in Changes means "keep the current value", which is why an empty set
    // gives back an equal theme.
    TesseraThemeData::Changes changes;
    changes.primaryColor = argb(0xFF10B981);
    changes.surfaceBorder = argb(0xFF000000);
    const TesseraThemeData copy = light.copyWith(changes);
    EXPECT_EQ(copy.primaryColor, argb(0xFF10B981));
    EXPECT_EQ(copy.surfaceBorder, argb(0xFF000000));
    EXPECT_EQ(copy.textColor, light.textColor);
    EXPECT_EQ(copy.surface900, light.surface900);
}

TEST(TesseraThemeProvider, FallsBackToTheAmbientPresetAndNotifiesOnlyOnChange) {
    TesseraThemeProvider& provider = *TesseraThemeProvider::instance();
    provider.reset();
    EXPECT_EQ(provider.data().primaryColor, argb(0xFF6366F1));
    // Nothing is installed after the reset, so the ambient brightness alone decides which preset
    // is handed out.
    provider.setAmbientDark(true);
    EXPECT_EQ(provider.data().primaryColor, argb(0xFF818CF8));
    EXPECT_TRUE(provider.severity().isDark());

    // A spy, not a connection to a local: the provider outlives the test.
    QSignalSpy changes(&provider, &TesseraThemeProvider::changed);
    provider.install(TesseraThemeData::light(), TesseraThemeProvider::ThemeMode::Light);
    provider.install(TesseraThemeData::light(), TesseraThemeProvider::ThemeMode::Light);
    // The spy was created after the ambient change, so it sees only the installs. The first one
    // counts; the second brings equal data and the same mode and must stay silent.
    EXPECT_EQ(changes.count(), 1);
    // The ambient setting is still dark here, so an installed light mode has to win over it.
    EXPECT_FALSE(provider.isDark());
    EXPECT_FALSE(provider.severity().isDark());
}

TEST(TesseraLocalization, ResolvesThroughTheHookOnlyWhenEnabledAndAnswered) {
    EXPECT_EQ(TesseraLocalization::resolveText("common.ok"), "common.ok");
    TesseraLocalization::setTextResolver([](const QString& text) -> std::optional<QString> {
        if (text == QLatin1String("common.ok")) {
            return QStringLiteral("确定");
        }
        // An empty answer means the hook does not know the text, and the caller then gets its own
        // text back, as "Plain text" does below.
        return std::nullopt;
    });
    EXPECT_EQ(TesseraLocalization::resolveText("common.ok"), QStringLiteral("确定"));
    // The second argument switches the lookup off for this call, even though the hook has an
    // answer.
    EXPECT_EQ(TesseraLocalization::resolveText("common.ok", false), "common.ok");
    EXPECT_EQ(TesseraLocalization::resolveText("Plain text"), "Plain text");
    TesseraLocalization::setTextResolver(nullptr);
}

TEST(TesseraLocalization, GivesAFontWithoutFallbacksTheCjkList) {
    QFont plain;
    // Clearing the list makes sure that the font counts as one without families of its own.
    plain.setFamilies({});
    const QFont resolved = TesseraLocalization::resolveFont(plain);
    // Stops the test if the size is wrong, since at(5) below needs an index inside the list.
    ASSERT_EQ(resolved.families().size(), 10);
    EXPECT_EQ(resolved.families().at(5), QStringLiteral("Noto Sans CJK SC"));

    QFont own;
    own.setFamilies({"Inter", "Arial"});
    // A font that names its own families keeps exactly those; the CJK list is not appended.
    EXPECT_EQ(TesseraLocalization::resolveFont(own).families(), (QStringList{"Inter", "Arial"}));
}

TEST(KitQml, TextAndIconLoadWithoutWarningsAndFollowTheHook) {
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    auto object = corvanta::testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Tessera
        Column {
            PText { objectName: "plain"; text: "Hello" }
            PText { objectName: "hooked"; sourceText: "common.ok"; translate: true }
            PIcon { objectName: "material"; glyph: "home" }
            PIcon { objectName: "lucide"; codePoint: 0xe585 }
        }
    )");
    ASSERT_TRUE(object);
    auto* root = qobject_cast<QQuickItem*>(object.get());
    auto* hooked = corvanta::testing::findItem(root, "hooked");
    ASSERT_NE(hooked, nullptr);
    EXPECT_EQ(hooked->property("text").toString(), "common.ok");
    TesseraLocalization::setTextResolver(
        [](const QString& text) -> std::optional<QString> { return text + "!"; });
    // Nobody assigned the text again, so setting the hook must itself make bound texts update. The
    // plain item did not ask for translation and keeps "Hello".
    EXPECT_EQ(hooked->property("text").toString(), "common.ok!");
    EXPECT_EQ(corvanta::testing::findItem(root, "plain")->property("text").toString(), "Hello");
    TesseraLocalization::setTextResolver(nullptr);
}

}  // namespace

namespace {

TEST(TesseraIcons, NamedCodePointsAreDrawnWithTheShippedFontsGlyph) {
    using tessera::TesseraIcons;
    const int menu = TesseraIcons::lucideCodePoint("menu");
    if (menu == 0) {
        CORVANTA_MISSING_DEPENDENCY("the Lucide font is not in this build (scripts/setup fetches it)");
    }
    // The screens name the menu icon by the code point of another font build.
    EXPECT_EQ(TesseraIcons::lucide(0xF3ED), TesseraIcons::lucide(menu));
    // Guards against the number being passed straight through, which would draw whatever this font
    // holds at that position.
    EXPECT_NE(TesseraIcons::lucide(0xF3ED), QString(QChar(0xF3ED)));
    // A code point nobody named is drawn as given.
    EXPECT_EQ(TesseraIcons::lucide(0xE000), QString(QChar(0xE000)));
}

}  // namespace

namespace {

using namespace tessera;

TEST(TesseraTextScaler, ScalesLinearlyAndRoundsHalvesAwayFromZero) {
    // Worked rows: 15 x 1.1 = 16.5 gives 17, 13 x 1.1 = 14.3 gives 14, and 15 x 0.9 = 13.5 gives
    // 14. A positive size never drops below 1, so 0.3 gives 1, while zero and negative sizes give
    // 0. A factor of NaN or 0 is treated as 1, which leaves 14 at 14.
    const struct {
        double size, factor;
        int px;
    } cases[] = {
        {14, 1.0, 14},          {14, 17.0 / 14, 17}, {14, 12.0 / 14, 12}, {15, 1.1, 17},
        {13, 1.1, 14},          {15, 0.9, 14},       {20, 17.0 / 14, 24}, {11, 12.0 / 14, 9},
        {0.3, 1.0, 1},          {0, 1.2, 0},         {-4, 1.0, 0},        {14, std::nan(""), 14},
        {14, 0, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TesseraTextScaler::scaledSize(c.size, c.factor), c.px)
            << c.size << " x " << c.factor;
    }
}

TEST(TesseraThemeProvider, TextScaleHasItsOwnSignalAndResetsToOne) {
    TesseraThemeProvider* provider = TesseraThemeProvider::instance();
    provider->reset();
    QSignalSpy scaler(provider, &TesseraThemeProvider::textScalerChanged);
    QSignalSpy theme(provider, &TesseraThemeProvider::changed);
    provider->setTextScaleFactor(17.0 / 14);
    provider->setTextScaleFactor(17.0 / 14);
    // A negative factor is ignored and does not fall back to 1: there is no second signal, and
    // px(14) below still gives 17.
    provider->setTextScaleFactor(-1);
    EXPECT_EQ(scaler.count(), 1);
    // Scaling text must not announce a theme change, so listeners to the theme alone are left
    // undisturbed.
    EXPECT_EQ(theme.count(), 0);
    EXPECT_EQ(provider->textScaler().px(14), 17);
    provider->reset();
    EXPECT_DOUBLE_EQ(provider->textScaler().factor, 1.0);
}

// GIVEN no component theme installed THEN the kit keeps its own looks; WHEN one is installed
// THEN the provider hands it out and its button looks are found by state.
TEST(TesseraComponentTheme, FallbackFollowsTheKitDataUntilOneIsInstalled) {
    TesseraThemeProvider* provider = TesseraThemeProvider::instance();
    provider->reset();
    EXPECT_EQ(provider->components().selectionColor, TesseraThemeData::light().primaryColor);
    EXPECT_TRUE(provider->components().filledButton.isEmpty());
    provider->install(TesseraThemeData::dark(), TesseraThemeProvider::ThemeMode::Dark);
    // Only theme data was installed, no component theme, so the fallback must be derived from the
    // data now in force and not from the light data seen above.
    EXPECT_EQ(provider->components().dataTableBorder, TesseraThemeData::dark().surfaceBorder);

    TesseraComponentTheme installed = TesseraComponentTheme::fallback(TesseraThemeData::light());
    // The list needs one slot for each state before it can be indexed. Slots left untouched hold a
    // default look.
    installed.filledButton.looks.resize(TesseraButtonTheme::kStateCount);
    TesseraButtonLook hovered;
    hovered.background = argb(0xFF112233);
    installed.filledButton.looks[TesseraButtonTheme::stateIndex(false, true, true, false)] =
        hovered;
    provider->installComponentTheme(installed);
    EXPECT_EQ(provider->components().filledButton.look(false, true, true, false).background,
              argb(0xFF112233));
    // Differs from the filled slot only in the third flag. It must return the default look with an
    // invalid colour, not borrow the look of a neighbouring state.
    EXPECT_FALSE(provider->components().filledButton.look(false, true, false, false)
                     .background.isValid());
    provider->reset();
}

// GIVEN kit texts bound to the text scaler WHEN the factor moves up and back THEN their sizes
// follow in place: the same items, no rebuild.
TEST(KitQml, TextSizesFollowTheTextScalerInPlace) {
    TesseraThemeProvider::instance()->reset();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto object = corvanta::testing::createQmlObjectFromSource(engine, R"(
import QtQuick
import Tessera
Column {
    PText { objectName: "plain"; text: "Hello" }
    PButton { objectName: "button"; label: "Go" }
}
)");
    ASSERT_TRUE(object);
    auto* root = qobject_cast<QQuickItem*>(object.get());
    QQuickItem* plain = corvanta::testing::findItem(root, "plain");
    ASSERT_NE(plain, nullptr);
    // A QPointer becomes null when its object is destroyed, so the comparison at the end fails if
    // the text item was deleted and made anew.
    const QPointer<QQuickItem> same(plain);
    EXPECT_EQ(plain->property("font").value<QFont>().pixelSize(), 14);
    auto* button = corvanta::testing::findItem(root, "button");
    ASSERT_NE(button, nullptr);
    // Read while the factor is 1 and used below as the unscaled base of the label size.
    const double buttonFont = button->property("fontSize").toDouble();

    TesseraThemeProvider::instance()->setTextScaleFactor(17.0 / 14);
    EXPECT_EQ(plain->property("font").value<QFont>().pixelSize(), 17);
    // Searches again on each call, so it reads the current size. Children without a text property
    // yield an empty string and are passed over; if no label is found, the 0 makes the comparison
    // fail.
    const auto labelSize = [&] {
        for (QQuickItem* child : button->findChildren<QQuickItem*>()) {
            if (child->property("text").toString() == QLatin1String("Go")) {
                return child->property("font").value<QFont>().pixelSize();
            }
        }
        return 0;
    };
    EXPECT_EQ(labelSize(), TesseraTextScaler::scaledSize(buttonFont, 17.0 / 14));

    // Sizes must be worked out from the base each time. Scaling the last result instead would
    // leave 17 x 1.0 = 17 here, not 14.
    TesseraThemeProvider::instance()->setTextScaleFactor(1.0);
    EXPECT_EQ(plain->property("font").value<QFont>().pixelSize(), 14);
    EXPECT_EQ(labelSize(), qRound(buttonFont));
    EXPECT_EQ(same.data(), plain);
}

}  // namespace
