#include <gtest/gtest.h>

#include "p_qr_matrix.h"
#include "p_qr_panel_rules.h"

namespace {

using namespace tessera;

// The 7 x 7 finder pattern: dark ring, light ring, dark 3 x 3 centre.
bool finderDark(int r, int c) {
    const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
    return ring != 2;
}

TEST(PQrMatrix, EncodesThePlaceholderTextAsAVersion2Code) {
    // GIVEN the placeholder text (28 bytes, error correction L: version 2, 25 modules)
    const PQrMatrix m = PQrMatrix::encode("INVALID_LOGIN_QR_PLACEHOLDER");

    // THEN the three finder patterns, the timing lines and the dark module sit where a QR
    // reader looks for them
    ASSERT_EQ(m.size(), 25);
    const int origins[][2] = {{0, 0}, {0, 18}, {18, 0}};
    for (const auto& o : origins) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                ASSERT_EQ(m.isDark(o[0] + r, o[1] + c), finderDark(r, c))
                    << o[0] + r << "," << o[1] + c;
    }
    for (int i = 8; i < 17; ++i) {
        EXPECT_EQ(m.isDark(6, i), i % 2 == 0) << i;
        EXPECT_EQ(m.isDark(i, 6), i % 2 == 0) << i;
    }
    EXPECT_TRUE(m.isDark(4 * 2 + 9, 8));
    // The alignment pattern of version 2 is centred at (18, 18).
    EXPECT_TRUE(m.isDark(18, 18));
    EXPECT_FALSE(m.isDark(17, 18));
    EXPECT_FALSE(m.isDark(-1, 0));
}

TEST(PQrMatrix, FinderModulesAreTheThreeCornerSquares) {
    struct Case {
        int row, column;
        bool finder;
    };
    const Case cases[] = {
        {0, 0, true},  {6, 6, true},  {7, 7, false},   {0, 18, true},   {6, 24, true},
        {18, 0, true}, {24, 6, true}, {18, 18, false}, {24, 24, false}, {25, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PQrMatrix::isFinderModule(25, c.row, c.column), c.finder)
            << c.row << "," << c.column;
}

TEST(PQrPanelRules, CountdownTextAndTapRules) {
    EXPECT_EQ(PQrPanelRules::countdownText(57), QString::fromUtf8("57 秒后过期"));
    EXPECT_EQ(PQrPanelRules::countdownText(0), QString::fromUtf8("0 秒后过期"));
    EXPECT_EQ(PQrPanelRules::countdownText(-3), QString::fromUtf8("-3 秒后过期"));

    struct Case {
        bool show, expired, visible;
    };
    for (const Case& c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}})
        EXPECT_EQ(PQrPanelRules::countdownVisible(c.show, c.expired), c.visible);

    EXPECT_TRUE(PQrPanelRules::tapEnabled(false, true));
    EXPECT_FALSE(PQrPanelRules::tapEnabled(true, true));
    EXPECT_FALSE(PQrPanelRules::tapEnabled(false, false));
}

}  // namespace
