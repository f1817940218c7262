/*
 * Runs the progress bar, sweep and spinner calculations through tables of inputs, with no QML or
 * window. Values come as QVariant because progress may be unknown: an invalid variant, or one
 * holding null, must yield an invalid fraction rather than 0. Fractions are clamped to 0..1 for
 * drawing, while the text keeps the real value, so 150 fills the bar yet reads "150%".
 */
#include <QColor>
#include <QVariant>

#include <gtest/gtest.h>

#include "p_progress_logic.h"

namespace {

using tessera::PProgressLogic;

TEST(PProgressLogic, BarFractionLabelAndLabelColour) {
    const QColor text(0x33, 0x33, 0x33);
    const QVariant none;
    struct Case {
        QVariant value;
        bool isFraction;
        QVariant fraction;
        const char* label;
        bool white;
    };
    // The flag tells whether the value is already a fraction: 0.51 with it and 51 without it mean
    // the same. The label turns white strictly above one half, so 0.5 keeps the text colour and
    // 0.51 does not.
    const Case cases[] = {
        {0.5, true, 0.5, "50%", false},  {0.51, true, 0.51, "51%", true},
        {150, false, 1.0, "150%", true}, {42.4, false, 0.424, "42%", false},
        {-5, false, 0.0, "-5%", false},  {1.2, true, 1.0, "120%", true},
        {none, false, none, "", false},  {QVariant::fromValue(nullptr), true, none, "", false},
    };
    for (const Case& c : cases) {
        const QVariant fraction = PProgressLogic::barFraction(c.value, c.isFraction);
        ASSERT_EQ(fraction.isValid(), c.fraction.isValid()) << c.label;
        if (c.fraction.isValid()) {
            EXPECT_NEAR(fraction.toDouble(), c.fraction.toDouble(), 1e-9) << c.label;
        }
        EXPECT_EQ(PProgressLogic::barLabel(c.value, c.isFraction), QString(c.label));
        EXPECT_EQ(PProgressLogic::barLabelColor(fraction, text), c.white ? QColor(Qt::white) : text)
            << c.label;
    }
    EXPECT_EQ(PProgressLogic::barLabelPixelSize(20), 12);
    // Half a pixel less height already costs a whole pixel of text.
    EXPECT_EQ(PProgressLogic::barLabelPixelSize(19.5), 11);
}

TEST(PProgressLogic, SweepBoxStaysInsideTheTrack) {
    // GIVEN a 200 wide track
    // THEN the 70 wide box starts at the left end, ends touching the right end, and between
    // the two never leaves the track
    EXPECT_DOUBLE_EQ(PProgressLogic::sweepWidth(200), 70);
    EXPECT_DOUBLE_EQ(PProgressLogic::sweepX(0, 200), 0);
    EXPECT_DOUBLE_EQ(PProgressLogic::sweepX(1, 200), 130);
    EXPECT_DOUBLE_EQ(PProgressLogic::sweepX(0.5, 200), 65);
    // Includes positions outside 0..1, which must be clamped: the box travels 200 - 70 = 130, so
    // 1.4 would otherwise put it at 182, ending at 252.
    for (double t : {-0.2, 0.3, 0.99, 1.4}) {
        const double x = PProgressLogic::sweepX(t, 200);
        EXPECT_GE(x, 0) << t;
        EXPECT_LE(x + PProgressLogic::sweepWidth(200), 200) << t;
    }
    // A negative track width must not give a negative position.
    EXPECT_DOUBLE_EQ(PProgressLogic::sweepX(0.5, -10), 0);
}

TEST(PProgressLogic, SpinnerValueAndAnnouncement) {
    const QVariant none;
    struct Case {
        QVariant value, semanticValue;
        QVariant fraction;
        const char* announced;
    };
    // Percentages are rounded, so 42.6 is announced as "43%". A semantic text replaces the
    // percentage and is announced even with no value, while the fraction still follows the value
    // alone.
    const Case cases[] = {
        {42.6, none, 0.426, "43%"}, {150, none, 1.0, "150%"},
        {-3, none, 0.0, "-3%"},     {50, QString("half"), 0.5, "half"},
        {none, none, none, ""},     {none, QString("3 of 9"), none, "3 of 9"},
    };
    for (const Case& c : cases) {
        const QVariant fraction = PProgressLogic::spinnerFraction(c.value);
        ASSERT_EQ(fraction.isValid(), c.fraction.isValid()) << c.announced;
        if (c.fraction.isValid()) {
            EXPECT_NEAR(fraction.toDouble(), c.fraction.toDouble(), 1e-9) << c.announced;
        }
        EXPECT_EQ(PProgressLogic::spinnerSemanticValue(c.value, c.semanticValue),
                  QString(c.announced));
    }
    EXPECT_EQ(PProgressLogic::spinnerLabelSource(none), "Loading");
    EXPECT_EQ(PProgressLogic::spinnerLabelSource(QString("processing")), "processing");
}

TEST(PProgressLogic, OptionalColourFallsBack) {
    const QColor fallback(Qt::blue);
    EXPECT_EQ(PProgressLogic::colorOr(QVariant(), fallback), fallback);
    EXPECT_EQ(PProgressLogic::colorOr(QColor(Qt::red), fallback), QColor(Qt::red));
    EXPECT_EQ(PProgressLogic::colorOr(QString("#00ff00"), fallback), QColor(0, 255, 0));
    // Text that does not parse as a colour counts as no colour.
    EXPECT_EQ(PProgressLogic::colorOr(QString("not a colour"), fallback), fallback);
}

}  // namespace
