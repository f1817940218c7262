#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvanta {
namespace {

TEST(TextSemanticsTest, TrimRemovesTheWholeScriptWhiteSpaceSetOnly) {
    // GIVEN texts padded with white space the other clients strip, and with look-alikes they keep
    struct Case {
        QString input;
        QString trimmed;
    };
    const Case cases[] = {
        {QStringLiteral("  word\t\n"), QStringLiteral("word")},
        {QString(QChar(0xFEFF)) + "word" + QChar(0x3000), QStringLiteral("word")},
        {QString(QChar(0x00A0)) + "a b" + QChar(0x2028) + QChar(0x2003), QStringLiteral("a b")},
        {QString(QChar(0x0085)) + "x", QString(QChar(0x0085)) + "x"},
        {QString(QChar(0x200B)) + "x", QString(QChar(0x200B)) + "x"},
        {QStringLiteral(" \u3000 "), QString()},
    };
    for (const Case& c : cases) {
        // WHEN trimmed THEN only the set's characters go, and only at the ends
        EXPECT_EQ(jsTrim(c.input), c.trimmed) << c.input.toStdString();
        EXPECT_EQ(jsIsBlank(c.input), c.trimmed.isEmpty()) << c.input.toStdString();
    }
}

TEST(TextSemanticsTest, LowerCaseFollowsFullMappingAndFinalSigma) {
    // GIVEN Latin, German, Turkish dotted I and Greek words with a capital sigma
    struct Case {
        QString input;
        QString lowered;
    };
    const Case cases[] = {
        {QStringLiteral("Apple PIE"), QStringLiteral("apple pie")},
        {QStringLiteral("STRASSE ß"), QStringLiteral("strasse ß")},
        {QString(QChar(0x0130)), QStringLiteral("i\u0307")},
        {QStringLiteral("ΟΔΟΣ ΣΟΦΟΣ"), QStringLiteral("οδος σοφος")},
        {QStringLiteral("Σ"), QStringLiteral("σ")},
        {QStringLiteral("ΑΣ."), QStringLiteral("ας.")},
    };
    for (const Case& c : cases) {
        // WHEN lower-cased THEN the result matches the other clients
        EXPECT_EQ(jsToLowerCase(c.input), c.lowered) << c.input.toStdString();
    }
}

TEST(TextSemanticsTest, IntegerTextAcceptsSignAndDigitsOnly) {
    // GIVEN integer texts, padded, signed, malformed and out of range
    struct Case {
        QString input;
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {QStringLiteral("42"), 42},
        {QStringLiteral("  -7 "), -7},
        {QStringLiteral("+0012"), 12},
        {QStringLiteral("\u3000"
                        "5"),
         5},
        {QStringLiteral("9223372036854775807"), INT64_MAX},
        {QStringLiteral("-9223372036854775808"), INT64_MIN},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("1.0"), std::nullopt},
        {QStringLiteral("1 2"), std::nullopt},
        {QStringLiteral("0x10"), std::nullopt},
        {QStringLiteral("١٢"), std::nullopt},
    };
    for (const Case& c : cases) {
        // WHEN parsed THEN only an optional sign and ASCII digits give a value
        EXPECT_EQ(parseIntegerText(c.input), c.value) << c.input.toStdString();
    }
}

struct DateCase {
    const char* text;
    const char* expected;  // ISO text with milliseconds, "Z" for UTC; empty when nothing parses
};

TEST(TextSemanticsTest, LenientDateTimeReadsTheWiderIsoGrammar) {
    const DateCase cases[] = {
        {"2024-01-02", "2024-01-02T00:00:00.000"},
        {"20240102T0304", "2024-01-02T03:04:00.000"},
        {"2024-01-02 03:04:05,5", "2024-01-02T03:04:05.500"},
        {"2024-01-02T03:04:05.1239999", "2024-01-02T03:04:05.123"},
        {"2024-01-02T03:04:05Z", "2024-01-02T03:04:05.000Z"},
        {"2024-01-02T03:04:05 +01:30", "2024-01-02T01:34:05.000Z"},
        {"2024-01-02T00:10-0100", "2024-01-02T01:10:00.000Z"},
        {"+002024-01-02", "2024-01-02T00:00:00.000"},
        {"2024-13-01", "2025-01-01T00:00:00.000"},
        {"2024-02-30T24:00", "2024-03-02T00:00:00.000"},
        {"2024-01-02T03:04:05+01:00:00", ""},
        {" 2024-01-02", ""},
        {"2024-1-02", ""},
        // An epoch number reads as a six-digit year with month and day rolled back.
        {"1700000000", "169999-11-30T00:00:00.000"},
        {"9999990101", ""},
        {"", ""},
    };
    for (const DateCase& c : cases) {
        const std::optional<QDateTime> parsed = parseLenientDateTime(QString::fromUtf8(c.text));
        QString shown;
        if (parsed) {
            shown = parsed->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                    (parsed->timeSpec() == Qt::UTC ? QStringLiteral("Z") : QString());
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(TextSemanticsTest, RoundingTakesHalvesAwayFromZero) {
    // GIVEN values on and off the half-way mark
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {2.5, 0, 3.0},          {66.666, 2, 66.67},
        {12.0, 2, 12.0},  {0.5, 0, 1.0},      {1234.5678, 1, 1234.6},
    };
    for (const Case& c : cases) {
        // WHEN rounded THEN halves go away from zero
        EXPECT_DOUBLE_EQ(roundHalfUp(c.value, c.decimals), c.rounded) << c.value;
    }
    EXPECT_TRUE(std::isnan(roundHalfUp(std::nan(""), 2)));
    EXPECT_EQ(roundHalfUp(1e308, 2), 1e308);
}

}  // namespace
}  // namespace corvanta
