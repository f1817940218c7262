/*
 * Tests the splash screen's calculations as plain static functions: the animated bar, text sizes,
 * the status line, message rotation and logo scaling. Time is passed in as a fraction of one
 * period, so no timer or window is needed. The message tests share one rule, that blank text
 * counts as no message.
 */
#include <QJSValue>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

#include "p_splash_logic.h"

namespace {

using tessera::PSplashLogic;
using tessera::SplashSizes;

// The bar rests until 0.2, rises until 0.4, holds until 0.6, falls until 0.8 and rests again. The
// fall mirrors the rise: 0.25 and 0.75 are both a quarter of a phase from rest, so both give
// 0.1292.
TEST(PSplashLogic, StretchCurveRestsRisesHoldsAndFalls) {
    struct Case {
        double t, stretch;
    };
    // 0.1292 is the ease-in-out Bezier at a quarter (the CSS ease-in-out value).
    const Case cases[] = {
        {0.0, 0},       {0.2, 0},   {0.25, 0.1292}, {0.3, 0.5}, {0.4, 1}, {0.5, 1},       {0.6, 1},
        {0.75, 0.1292}, {0.7, 0.5}, {0.8, 0},       {0.95, 0},  {1.0, 0}, {0.22, 0.0197},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PSplashLogic::stretchProgress(c.t), c.stretch, 1e-3) << "t=" << c.t;
        // The width runs from 18 to 36. An error of 0.001 in the stretch becomes 0.018 here, hence
        // the wider tolerance.
        EXPECT_NEAR(PSplashLogic::segmentWidth(c.t), 18 + 18 * c.stretch, 0.02) << "t=" << c.t;
    }
}

TEST(PSplashLogic, StretchCurveIsContinuousAndWithinRange) {
    // GIVEN the curve sampled finely over one period
    // THEN it never leaves 0..1 and never jumps, so the bar never flickers
    double previous = PSplashLogic::stretchProgress(0);
    for (int i = 1; i <= 3000; ++i) {
        const double s = PSplashLogic::stretchProgress(i / 3000.0);
        ASSERT_GE(s, 0.0);
        ASSERT_LE(s, 1.0);
        // The rise covers 600 samples, about 0.0017 each on average. The limit of 0.01 leaves room
        // for the steeper middle but still catches a jump.
        ASSERT_LT(std::abs(s - previous), 0.01) << "at " << i / 3000.0;
        previous = s;
    }
}

TEST(PSplashLogic, SizesFollowWindowWidthAndDomainRule) {
    struct Case {
        double width;
        const char* first;
        const char* second;
        SplashSizes animated, still;
    };
    // From 800 up, the logo takes 5% of the width and the subtitle 4%, capped at 48 and 40: 900
    // gives 45 and 36. Below 800 the sizes are fixed, so 799 drops to 36 and 20. A domain name in
    // either text, capitals included, selects smaller sizes: at 820 the animated logo stops at 40
    // instead of 41, and the still pair is 30.
    const Case cases[] = {
        {1280, "Corv", "Anta", {48, 40}, {48, 40}},
        {799, "Corv", "Anta", {36, 20}, {36, 20}},
        {800, "Corv", "Anta", {40, 32}, {40, 32}},
        {900, "Corv", "Anta", {45, 36}, {45, 36}},
        {1000, "Corv", "Anta", {48, 40}, {48, 40}},
        {1000, "corvanta", "Example.COM", {40, 40}, {30, 30}},
        {700, "www.corvanta.com", "", {25, 25}, {25, 25}},
        {820, "a.com", "b", {40, 32.8}, {30, 30}},
    };
    for (const Case& c : cases) {
        const SplashSizes animated = PSplashLogic::animatedSizes(c.width, c.first, c.second);
        const SplashSizes still = PSplashLogic::staticSizes(c.width, c.first, c.second);
        EXPECT_NEAR(animated.logo, c.animated.logo, 1e-9) << c.width << " " << c.first;
        EXPECT_NEAR(animated.subtitle, c.animated.subtitle, 1e-9) << c.width << " " << c.first;
        EXPECT_NEAR(still.logo, c.still.logo, 1e-9) << c.width << " " << c.first;
        EXPECT_NEAR(still.subtitle, c.still.subtitle, 1e-9) << c.width << " " << c.first;
    }
}

TEST(PSplashLogic, StatusLineJoinsMessageAndWholePercentage) {
    const QVariant none;
    struct Case {
        QStringList messages;
        int index;
        QVariant progress;
        bool showProgress;
        const char* line;
    };
    // The percentage is cut, not rounded, so 0.999 shows 99%. Yet 0.29 must show 29% although 0.29
    // * 100 falls just below 29 in floating point, so plain truncation would fail. U+FEFF counts
    // as blank here, though QString::trimmed() keeps it. An index past the list gives no message.
    const Case cases[] = {
        {{"  Loading books "}, 0, 0.999, true, "Loading books 99%"},
        {{"Loading"}, 0, 0.5, false, "Loading"},
        {{}, 0, 0.29, true, "29%"},
        {{}, 0, 0.0, true, "0%"},
        {{"   "}, 0, none, true, ""},
        {{"\u3000\uFEFF"}, 0, none, false, ""},
        {{"a", "b", "c"}, 2, 1.0, true, "c 100%"},
        {{"a"}, 3, none, false, ""},
        {{}, 0, QVariant::fromValue(nullptr), true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PSplashLogic::statusLine(c.messages, c.index, c.progress, c.showProgress),
                  QString::fromUtf8(c.line))
            << c.line;
    }
}

TEST(PSplashLogic, StaticSplashShowsFirstMessageOrProductName) {
    struct Case {
        QVariant messages;
        bool showSubtitle;
        const char* message;
        bool subtitle;
    };
    // Only the first message counts: with a blank first entry, "later" is ignored and the subtitle
    // may show. An undefined value from QML arrives as a valid QVariant holding a QJSValue, and
    // must act like no list.
    const Case cases[] = {
        {QStringList{" Ready ", "later"}, true, "Ready", false},
        {QStringList{"  ", "later"}, true, "", true},
        {QStringList{"  "}, false, "", false},
        {QVariant(), true, "", true},
        {QVariant::fromValue(QJSValue(QJSValue::UndefinedValue)), true, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PSplashLogic::staticMessage(c.messages), QString::fromUtf8(c.message));
        EXPECT_EQ(PSplashLogic::staticSubtitleVisible(c.showSubtitle, c.messages), c.subtitle);
    }
}

TEST(PSplashLogic, MessageIndexWrapsAndStaysInsideAShorterList) {
    EXPECT_EQ(PSplashLogic::nextMessageIndex(0, 1), 0);
    EXPECT_EQ(PSplashLogic::nextMessageIndex(1, 3), 2);
    EXPECT_EQ(PSplashLogic::nextMessageIndex(2, 3), 0);
    // An empty list must give 0 rather than divide by zero in the wrap-around.
    EXPECT_EQ(PSplashLogic::nextMessageIndex(2, 0), 0);
    EXPECT_EQ(PSplashLogic::keptMessageIndex(2, 3), 2);
    EXPECT_EQ(PSplashLogic::keptMessageIndex(2, 2), 0);
    // An index beyond a shortened list wraps by remainder: 4 in a list of 3 becomes 1.
    EXPECT_EQ(PSplashLogic::keptMessageIndex(4, 3), 1);
    EXPECT_EQ(PSplashLogic::keptMessageIndex(4, 0), 0);
}

TEST(PSplashLogic, LogoScalesDownButNeverUp) {
    // The available width comes first, the natural width second.
    EXPECT_DOUBLE_EQ(PSplashLogic::fitScale(100, 200), 0.5);
    EXPECT_DOUBLE_EQ(PSplashLogic::fitScale(300, 200), 1.0);
    // An item not laid out yet keeps the natural size.
    EXPECT_DOUBLE_EQ(PSplashLogic::fitScale(0, 200), 1.0);
}

}  // namespace
