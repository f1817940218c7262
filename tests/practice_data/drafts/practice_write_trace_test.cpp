/*
 * Checks two small parsers used for practice drills: one turns a flag's text into a mode with a
 * first answer number, the other maps numbers to answer texts and back.
 */
#include <gtest/gtest.h>

#include "services/practice_data/practice_write_trace.h"

namespace corvanta {
namespace {

using Mode = PracticeDrillFlag::Mode;

TEST(PracticeDrillFlag, IsOffUnlessItsValueNamesAMode) {
    struct Case {
        const char* value;
        Mode mode;
        qint64 first;
    };
    // Surrounding white space is ignored, as in " report\n", but case counts, so "LOG" is off. A
    // number needs digits up to the end: "type:12x" and "type:-3" give Off with 0, not a partial
    // value.
    for (const Case& c : {Case{"", Mode::Off, 0}, Case{"1", Mode::Off, 0},
                          Case{"log", Mode::Log, 0}, Case{" report\n", Mode::Report, 0},
                          Case{"type:0", Mode::Type, 0}, Case{"type:4711", Mode::Type, 4711},
                          Case{"type:", Mode::Off, 0}, Case{"type:-3", Mode::Off, 0},
                          Case{"type:12x", Mode::Off, 0}, Case{"LOG", Mode::Off, 0}}) {
        const PracticeDrillFlag flag = PracticeDrillFlag::parse(QString::fromLatin1(c.value));
        EXPECT_EQ(flag.mode, c.mode) << c.value;
        EXPECT_EQ(flag.firstAnswer, c.first) << c.value;
    }
}

TEST(PracticeDrillAnswer, EveryNumberReadsBackFromItsTextAndOtherTextsAreNone) {
    // The samples sit on both sides of 26 and of 26 x 26 = 676, where a text gains or carries a
    // letter.
    for (const qint64 number : {qint64(0), qint64(1), qint64(25), qint64(26), qint64(675),
                                qint64(676), qint64(123456789)}) {
        const QString text = practiceDrillAnswerText(number);
        EXPECT_TRUE(text.startsWith(QLatin1String("zq"))) << text.toStdString();
        EXPECT_EQ(practiceDrillAnswerNumber(text), number) << text.toStdString();
    }
    EXPECT_NE(practiceDrillAnswerText(1), practiceDrillAnswerText(26));
    for (const char* other : {"", "zq", "apple", "zqA", "zq1", "zqb c", "xzqb"}) {
        EXPECT_EQ(practiceDrillAnswerNumber(QString::fromLatin1(other)), std::nullopt) << other;
    }
}

}  // namespace
}  // namespace corvanta
