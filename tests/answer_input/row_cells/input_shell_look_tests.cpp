/*
 * Feeds six combinations of three flags into a fresh DictationInputShellLook each and compares the
 * fill, border and shadow it derives with a table. The flags go in by property name, while the
 * results are read through the C++ getters.
 */
#include <QVariant>

#include <gtest/gtest.h>

#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_input_shell_look.h"

namespace corvanta {
namespace {

using Fill = DictationInputShellLook::Fill;

// Rows are filled by position, so moving a member changes what each row means.
struct LookCase {
    bool readOnly, emphasised, dark;
    Fill fill;
    qreal fillOpacity, borderWidth;
    bool themeBorder, shadow;
    qreal shadowOpacity, shadowBlur;
};

TEST(DictationInputShellLook, readOnlyWinsAndOnlyTheLightThemeHasAShadow) {
    // With both read-only and emphasised set, the border stays 1 wide instead of 1.5.
    const LookCase cases[] = {
        {true, true, false, Fill::MutedSurface, 0.4, 1, true, false, 0, 10},
        {true, false, true, Fill::MutedSurface, 0.5, 1, true, false, 0, 6},
        {false, true, false, Fill::White, 0.78, 1.5, false, true, 0.12, 10},
        {false, true, true, Fill::Surface, 0.85, 1.5, false, false, 0, 10},
        {false, false, false, Fill::White, 0.48, 1, false, true, 0.035, 6},
        {false, false, true, Fill::Surface, 0.6, 1, false, false, 0, 6},
    };
    for (const LookCase& c : cases) {
        DictationInputShellLook look;
        look.setProperty("readOnly", QVariant(c.readOnly));
        look.setProperty("emphasised", QVariant(c.emphasised));
        look.setProperty("dark", QVariant(c.dark));
        // Names the failing row by its flags, the first one as "truetruefalse".
        SCOPED_TRACE(::testing::Message() << c.readOnly << c.emphasised << c.dark);
        EXPECT_EQ(look.fill(), c.fill);
        EXPECT_DOUBLE_EQ(look.fillOpacity(), c.fillOpacity);
        EXPECT_DOUBLE_EQ(look.borderWidth(), c.borderWidth);
        EXPECT_EQ(look.themeBorder(), c.themeBorder);
        EXPECT_EQ(look.shadowVisible(), c.shadow);
        EXPECT_DOUBLE_EQ(look.shadowOpacity(), c.shadowOpacity);
        // Blur counts only where a shadow is drawn.
        if (c.shadow) {
            EXPECT_DOUBLE_EQ(look.shadowBlur(), c.shadowBlur);
        }
    }
}

}  // namespace
}  // namespace corvanta
