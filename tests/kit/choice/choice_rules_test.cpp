/*
 * Checks the rules behind the choice controls on plain C++ objects and static functions, without
 * loading QML or opening a window. Pure rules run through tables of cases, where each row holds
 * the input and the expected result. Tests with state build a control, set it up through its
 * setters and gather what its changed signal carries into a local list. The select button, scale
 * selector and switch only report a choice: their value stays what setValue last gave them, so
 * several actions can be tried from one starting state.
 */
#include <QJSEngine>

#include <gtest/gtest.h>

#include "p_choice_rules.h"
#include "p_dropdown_state.h"
#include "p_input_switch_base.h"
#include "p_scale_selector_base.h"
#include "p_select_button_base.h"
#include "p_slider_logic.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace {

using namespace tessera;

// Index and value differ by one here, so a result that mixes up the two shows at once.
const QList<double> kOneTwoThree{1, 2, 3};
// Unevenly spaced stops. For 2.26 the distance to 2.0 is 0.26 and to 2.5 is 0.24, so index 7 wins;
// 1.05 lies nearer to 1.0 than to 1.2 and gives index 2.
const QList<double> kSpeeds{0.5, 0.8, 1.0, 1.2, 1.4, 1.6, 2.0, 2.5, 3.0};

TEST(PSliderLogic, NearestStopKeepsTheEarlierStopOnATie) {
    struct Case {
        QList<double> stops;
        double value;
        int index;
    };
    // The halves used for ties are exact in binary, so both distances really are equal. In 3, 2, 1
    // the value 2.5 is 0.5 away from both index 0 and index 1, and the lower index wins. An empty
    // list yields −1, which callers must not use as an index.
    const Case cases[] = {
        {kOneTwoThree, 1.5, 0},  // exactly between 1 and 2
        {kOneTwoThree, 1.6, 1},
        {kOneTwoThree, 2.5, 1},  // exactly between 2 and 3
        {kOneTwoThree, -10, 0},
        {kOneTwoThree, 99, 2},
        {kSpeeds, 1.05, 2},
        {kSpeeds, 2.26, 7},
        {{5, 5, 1}, 5, 0},    // duplicate stops: the first one
        {{3, 2, 1}, 2.5, 0},  // the order of the list, not of the values, breaks the tie
        {{}, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PSliderLogic::nearestStopIndex(c.stops, c.value), c.index) << c.value;
}

// The same input is read in two ways. With stops, position takes it as a value and returns the
// nearest index, while valueAt takes it as an index and returns the stop there: input 2 gives
// position 1, but valueAt gives 3, the stop at index 2.
TEST(PSliderLogic, PositionAndValueInBothModes) {
    struct Case {
        QList<double> stops;
        double min, max, input;
        double position, valueAt;
    };
    // The stop rows pass 0 for both min and max. Clamping to that range would turn every input
    // into 0, so these rows also prove that the range is ignored as soon as there are stops.
    const Case cases[] = {
        // continuous: the value and the reported value clamp to min..max
        {{}, 0, 10, 4.25, 4.25, 4.25},
        {{}, 0, 10, 12, 10, 10},
        {{}, 0, 10, -3, 0, 0},
        // stops: position is the nearest index; a position rounds halves away from zero
        {kOneTwoThree, 0, 0, 1.5, 0, 3},  // valueAt(1.5) rounds to index 2
        {kOneTwoThree, 0, 0, 0.49, 0, 1},
        {kOneTwoThree, 0, 0, 2, 1, 3},
        {kOneTwoThree, 0, 0, -0.5, 0, 1},  // rounds to −1, clamped to the first stop
        {kOneTwoThree, 0, 0, 7, 2, 3},
    };
    for (const Case& c : cases) {
        // The functions take the input before the range, unlike the order of the fields in Case.
        EXPECT_DOUBLE_EQ(PSliderLogic::position(c.stops, c.input, c.min, c.max), c.position)
            << c.input;
        EXPECT_DOUBLE_EQ(PSliderLogic::valueAt(c.stops, c.input, c.min, c.max), c.valueAt)
            << c.input;
    }
    // A reversed range is defined: min wins rather than undefined behaviour.
    EXPECT_DOUBLE_EQ(PSliderLogic::clampTo(5, 10, 0), 10);
}

// Five stops leave four gaps of 400 ÷ 4 = 100. An inner label is shifted left by half its width,
// so index 1 starts at 10 + 100 − 10 = 100. The last one is shifted by its whole width and starts
// at 390, ending flush with the track at 410.
TEST(PSliderLogic, StopLabelsPinTheEndsAndCentreTheRest) {
    // GIVEN five stops over a track from 10 to 410 (400 wide), labels 20 wide
    struct Case {
        int index;
        double x;
    };
    const Case cases[] = {{0, 10}, {1, 10 + 100 - 10}, {2, 10 + 200 - 10}, {4, 410 - 20}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PSliderLogic::stopLabelX(c.index, 5, 10, 400, 20), c.x) << c.index;
    // A single label stays at the left edge instead of dividing by zero.
    EXPECT_DOUBLE_EQ(PSliderLogic::stopLabelX(0, 1, 10, 400, 20), 10);
    // Selection allows a small difference, so a value that picked up a rounding error still marks
    // its stop: 0.0005 off counts as selected, 0.002 does not.
    EXPECT_TRUE(PSliderLogic::isStopSelected(1.0005, 1));
    EXPECT_FALSE(PSliderLogic::isStopSelected(1.002, 1));
}

// Numbers match across int and double, but text never matches a number here, and an absent value
// differs from an empty string. A comparison by text would merge "1" with 1.
TEST(PChoiceRules, SameValueAndOptionMatching) {
    EXPECT_TRUE(PChoiceRules::sameValue(1, 1.0));
    EXPECT_TRUE(PChoiceRules::sameValue(QString("a"), QString("a")));
    EXPECT_FALSE(PChoiceRules::sameValue(QString("1"), 1));
    EXPECT_FALSE(PChoiceRules::sameValue(QVariant(), QString()));
    EXPECT_TRUE(PChoiceRules::sameValue(QVariant(), QVariant()));
    // The repeated "wrong" shows that the first match is returned, and the int 2 is found when
    // looked up as 2.0.
    const QVariantList options{QString("all"), QString("wrong"), 2, QString("wrong")};
    EXPECT_EQ(PChoiceRules::indexOfOption(options, QString("wrong")), 1);
    EXPECT_EQ(PChoiceRules::indexOfOption(options, 2.0), 2);
    EXPECT_EQ(PChoiceRules::indexOfOption(options, QString("none")), -1);
}

// The second argument is the auto-repeat flag of the key event. Rejecting repeats makes a held
// Space choose once rather than on every repeat.
TEST(PChoiceRules, OnlyAFreshEnterOrSpaceChooses) {
    struct Case {
        int key;
        bool repeat;
        bool chooses;
    };
    // Qt has separate codes for the main Return key and the keypad's Enter, so both need a row.
    const Case cases[] = {{Qt::Key_Return, false, true}, {Qt::Key_Enter, false, true},
                          {Qt::Key_Space, false, true},  {Qt::Key_Space, true, false},
                          {Qt::Key_Tab, false, false},   {Qt::Key_A, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PChoiceRules::isActivationKey(c.key, c.repeat), c.chooses) << c.key;
}

TEST(PChoiceRules, LabelOfAnAbsentValueIsEmptyWithoutCallingTheFunction) {
    QJSEngine engine;
    // Calling this function with an absent value would raise a JavaScript error, as undefined has
    // no toUpperCase.
    const QJSValue label = engine.evaluate("(function(v) { return v.toUpperCase() })");
    EXPECT_EQ(PChoiceRules::labelOf(label, QString("ab"), &engine), "AB");
    EXPECT_EQ(PChoiceRules::labelOf(label, QVariant(), &engine), "");
    // A default QJSValue is undefined and cannot be called; the label is then empty too.
    EXPECT_EQ(PChoiceRules::labelOf(QJSValue(), QString("ab"), &engine), "");
}

TEST(PSelectButton, ChoosingReportsOnlyAnUnselectedOption) {
    PSelectButtonBase button;
    QVariantList reported;
    QObject::connect(&button, &PSelectButtonBase::changed,
                     [&](const QVariant& v) { reported.append(v); });
    button.setValue(QString("table"));
    // WHEN the selected option is chosen THEN nothing is reported
    button.choose(QString("table"));
    EXPECT_TRUE(reported.isEmpty());
    // WHEN another one is chosen THEN it is reported, and the control keeps no selection
    button.choose(QString("cards"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].toString(), "cards");
    // The owner has to write the new value back with setValue; until then "table" remains the
    // selected option.
    EXPECT_EQ(button.value().toString(), "table");
}

// Colours are written as 0xAARRGGBB. An unselected background keeps the red, green and blue of the
// selected one with alpha 0, so a blend between the two states changes alpha alone and passes
// through no foreign colour.
TEST(PSelectButton, OptionLookPerSchemeAndSelection) {
    struct Case {
        bool dark, selected;
        QRgb background, border, text;
        double borderWidth;
        int weight, shadows;
    };
    const Case cases[] = {
        {false, true, 0xFFFFFFFF, 0x00000000, 0xFF1E293B, 0, 600, 2},
        {false, false, 0x00FFFFFF, 0x00000000, 0xFF64748B, 0, 400, 0},
        {true, true, 0xFF334155, 0x38FFFFFF, 0xFFFFFFFF, 0.8, 600, 1},
        // unselected in the dark look keeps a transparent 0.8 px border
        {true, false, 0x00334155, 0x00000000, 0xFF94A3B8, 0.8, 400, 0},
    };
    for (const Case& c : cases) {
        // Both overrides are left empty here, so the rows show the defaults: 14 px text, weight
        // 600 when selected and 400 otherwise.
        const QVariantMap look = PSelectButtonBase::optionLookFor(c.dark, c.selected, {}, {});
        const auto msg = ::testing::Message() << c.dark << c.selected;
        EXPECT_EQ(look["background"].value<QColor>().rgba(), c.background) << msg;
        // Only the alpha of the border is compared: 0x38 for the selected dark option, 0 for the
        // others.
        EXPECT_EQ(look["borderColor"].value<QColor>().alpha(), qAlpha(c.border)) << msg;
        EXPECT_EQ(look["textColor"].value<QColor>().rgba(), c.text) << msg;
        EXPECT_DOUBLE_EQ(look["borderWidth"].toDouble(), c.borderWidth) << msg;
        EXPECT_EQ(look["weight"].toInt(), c.weight) << msg;
        EXPECT_EQ(look["pixelSize"].toInt(), 14) << msg;
        EXPECT_EQ(look["shadows"].toList().size(), c.shadows) << msg;
    }
    // A caller's selected colour and its text style's own weight win.
    const QVariantMap look = PSelectButtonBase::optionLookFor(false, true, QColor(Qt::red),
                                                              {{"pixelSize", 12}, {"weight", 800}});
    EXPECT_EQ(look["background"].value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(look["weight"].toInt(), 800);
    EXPECT_EQ(look["pixelSize"].toInt(), 12);
}

// Diameters rise evenly from 6 to 12, so six dots step by 6 ÷ 5 = 1.2. The selected dot gets 2
// more: index 2 measures 6 + 2.4 + 2 = 10.4.
TEST(PScaleSelector, DotsGrowAndTheEndsStop) {
    PScaleSelectorBase selector;
    selector.setCount(6);
    selector.setValue(2);
    const double expected[] = {6, 7.2, 8.4 + 2, 9.6, 10.8, 12};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(PScaleSelectorBase::dotDiameterFor(i, 6, 2), expected[i], 1e-9) << i;
    EXPECT_EQ(PScaleSelectorBase::dotColorFor(2, 2), QColor::fromRgba(0xFF686BF2));
    EXPECT_EQ(PScaleSelectorBase::dotColorFor(3, 2), QColor::fromRgba(0xFFE2E8F0));

    QList<int> reported;
    QObject::connect(&selector, &PScaleSelectorBase::changed, [&](int v) { reported.append(v); });
    struct Case {
        int value;
        bool canDecrease, canIncrease;
    };
    // The first, an inner and the last index of a scale of six. An end blocks one direction and
    // leaves the other open.
    for (const Case& c : {Case{0, false, true}, Case{3, true, true}, Case{5, true, false}}) {
        selector.setValue(c.value);
        EXPECT_EQ(selector.canDecrease(), c.canDecrease) << c.value;
        EXPECT_EQ(selector.canIncrease(), c.canIncrease) << c.value;
        // The list is shared by all rows and has to be emptied before each one acts.
        reported.clear();
        selector.decrease();
        // Runs straight after decrease without setting the value again. From 3 the reports are 2
        // and 4, not 2 and 3, because both steps start from the unchanged value.
        selector.increase();
        QList<int> want;
        if (c.canDecrease)
            want.append(c.value - 1);
        if (c.canIncrease)
            want.append(c.value + 1);
        EXPECT_EQ(reported, want) << c.value;
    }
    // Evenly spaced: equal gaps of (200 − 3 × 24) ÷ 4 = 32 around three 24 px areas.
    EXPECT_DOUBLE_EQ(PScaleSelectorBase::dotX(0, 3, 200), 32);
    // The third area starts after three gaps and two areas, at 96 + 48 = 144. It ends at 168,
    // which leaves the same gap of 32 before 200.
    EXPECT_DOUBLE_EQ(PScaleSelectorBase::dotX(2, 3, 200), 3 * 32 + 2 * 24);
}

TEST(PInputSwitch, TileRuleColoursAndToggleNeedAHandler) {
    // Expected colours come from the current theme rather than from literals, so a change of
    // palette does not break the test.
    const TesseraThemeData theme = TesseraThemeProvider::instance()->data();
    PInputSwitchBase input;
    EXPECT_FALSE(input.isTile());
    input.setDescription(QString("Only a description"));
    EXPECT_TRUE(input.isTile());

    input.setValue(true);
    EXPECT_EQ(input.trackColor(), theme.primaryColor);
    EXPECT_EQ(input.tileBorderColor().rgb(), theme.primaryColor.rgb());
    // The border is the primary colour made translucent. Colour and alpha are checked apart
    // because alpha is stored in integer steps and 0.48 need not come back exactly.
    EXPECT_NEAR(input.tileBorderColor().alphaF(), 0.48, 0.005);
    EXPECT_EQ(input.tileBackground(), theme.surfaceHover);
    input.setValue(false);
    EXPECT_EQ(input.trackColor(), theme.surface200);
    EXPECT_EQ(input.tileBorderColor(), theme.surfaceBorder);
    EXPECT_EQ(input.tileBackground(), theme.surface0);
    EXPECT_EQ(input.titleColor(), theme.textColor);

    // GIVEN no handler WHEN toggled THEN nothing is reported and the switch is not interactive
    EXPECT_FALSE(input.interactive());
    QList<bool> reported;
    input.toggle();
    // Connecting to changed is what makes the switch interactive; no separate property is set.
    QObject::connect(&input, &PInputSwitchBase::changed, [&](bool v) { reported.append(v); });
    EXPECT_TRUE(input.interactive());
    input.toggle();
    // The value was set to false above, so its opposite is reported. This also shows that the
    // earlier toggle without a handler did not flip the value.
    EXPECT_EQ(reported, QList<bool>{true});
    input.setDisabled(true);
    input.toggle();
    // The handler is still connected, but a disabled switch adds no second report.
    EXPECT_EQ(reported, QList<bool>{true});
}

TEST(PDropdown, TriggerLookAndLabelText) {
    QJSEngine engine;
    PDropdownState dropdown;
    EXPECT_EQ(dropdown.menuLabel(), "Open options");
    EXPECT_DOUBLE_EQ(dropdown.paddingLeft(), 12);
    // An icon may be a number, read back through iconCodePoint, or a string, read back through
    // iconGlyph. Having one narrows the left padding from 12 to 11.
    dropdown.setIcon(61878);
    EXPECT_TRUE(dropdown.hasIcon());
    EXPECT_EQ(dropdown.iconCodePoint(), 61878);
    EXPECT_DOUBLE_EQ(dropdown.paddingLeft(), 11);
    dropdown.setIcon(QString("book"));
    EXPECT_EQ(dropdown.iconGlyph(), "book");
    EXPECT_EQ(dropdown.contentOpacity(), 1.0);

    dropdown.setDisabled(true);
    EXPECT_EQ(dropdown.menuLabel(), "Disabled");
    EXPECT_EQ(dropdown.contentOpacity(), 0.6);
    // Disabling fades two things by different amounts: the content to 0.6, the foreground and
    // border colours to 0.45.
    EXPECT_NEAR(dropdown.foregroundColor().alphaF(), 0.45, 0.005);
    EXPECT_NEAR(dropdown.borderColor().alphaF(), 0.45, 0.005);
    EXPECT_NE(dropdown.controller(), nullptr);
}

}  // namespace
