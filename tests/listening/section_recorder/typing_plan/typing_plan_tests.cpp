/*
 * Checks the typing errors that are planned for a list of words. The accuracy fixes how many words
 * go wrong, long words are taken before short ones, and each wrong word gets a text from the typo
 * generator. The random source is handed in by the caller, so fixed seeds make the results
 * repeatable. typosOf() collects what many seeds give for one text, and the tests compare that set
 * with known typos or bound its members by edit distance.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include "services/section_recorder/auto_typing_typo_generator.h"

namespace corvanta {
namespace {

using Typos = AutoTypingTypoGenerator;

QList<WordData> givenWords(const QStringList& texts) {
    QList<WordData> words;
    for (const QString& text : texts) {
        WordData word;
        word.word = text;
        words.append(word);
    }
    return words;
}

QList<WordData> givenWordCount(int n) {
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts.append(QStringLiteral("word%1").arg(i));
    return givenWords(texts);
}

// Every distinct result of a text over many seeded generators.
QSet<QString> typosOf(const QString& text, int seeds = 400) {
    QSet<QString> results;
    for (int seed = 1; seed <= seeds; ++seed) {
        // A fresh generator for each seed makes the samples the same in each run and independent
        // of their order. Checks that a certain typo is in the set rely on enough seeds to hit it.
        QRandomGenerator random(static_cast<quint32>(seed));
        results.insert(Typos::generateTypo(text, random));
    }
    return results;
}

int typoCount(const QList<TypingPlanWord>& plan) {
    return static_cast<int>(std::count_if(plan.begin(), plan.end(),
                                          [](const TypingPlanWord& w) { return !w.isCorrect; }));
}

struct CountCase {
    int words;
    double accuracy;
    int typos;
};

// The count is words × (1 − accuracy), with the accuracy held to 0 to 1: -0.4 makes 10 of 10 words
// wrong, not 14. Ten words at 0.8 come to just under 2 in double, which cutting off instead of
// rounding would turn into 1.
TEST(TypingPlan, TypoCountIsRoundedHalfAwayFromZeroInDouble) {
    const CountCase cases[] = {
        {10, 0.8, 2},                  // 1.9999999999999996
        {10, 0.85, 2},                 // 1.5 rounds up
        {3, 0.9, 0},   {10, 0.75, 3},  // 2.5 rounds up
        {10, 1.0, 0},  {10, 1.5, 0},  {10, 0.0, 10}, {10, -0.4, 10}, {0, 0.5, 0},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(Typos::plannedTypoCount(c.words, c.accuracy), c.typos)
            << c.words << " at " << c.accuracy;
        QRandomGenerator random(7);
        const QList<TypingPlanWord> plan =
            Typos::planSectionTyping(givenWordCount(c.words), c.accuracy, random);
        EXPECT_EQ(plan.size(), c.words);
        EXPECT_EQ(typoCount(plan), c.typos) << c.words << " at " << c.accuracy;
    }
    // NaN slips through range checks, as comparing it with a limit is false either way, so its
    // result is pinned here: no typos.
    EXPECT_EQ(Typos::plannedTypoCount(10, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TypingPlan, LongWordsTakeTheTyposBeforeShortOnesAndTheOrderIsKept) {
    // GIVEN five long and five short words, interleaved
    const QStringList texts{"apple", "to",    "banana", "go",    "cherry",
                            "at",    "melon", "in",     "grape", "up"};
    for (quint32 seed = 1; seed <= 50; ++seed) {
        QRandomGenerator random(seed);
        // WHEN the plan asks for 30 % accuracy (7 typos)
        const QList<TypingPlanWord> plan = Typos::planSectionTyping(givenWords(texts), 0.3, random);
        // THEN every long word and exactly two short ones are typos, in the words' order
        ASSERT_EQ(plan.size(), texts.size());
        int shortTypos = 0;
        for (qsizetype i = 0; i < plan.size(); ++i) {
            const TypingPlanWord& entry = plan.at(i);
            EXPECT_EQ(entry.word.word, texts.at(i));
            // Four letters make a long word. Of the 10 × 0.7 = 7 typos the long words take five,
            // which leaves two for the short ones whatever the seed.
            if (texts.at(i).size() >= 4)
                EXPECT_FALSE(entry.isCorrect) << texts.at(i).toStdString();
            else if (!entry.isCorrect)
                ++shortTypos;
            if (entry.isCorrect)
                EXPECT_EQ(entry.textToType, entry.word.word);
            else
                EXPECT_NE(entry.textToType.toLower(), entry.word.word.toLower());
        }
        EXPECT_EQ(shortTypos, 2) << "seed " << seed;
    }
}

TEST(TypingPlan, SameSeedGivesTheSamePlan) {
    const QList<WordData> words = givenWordCount(20);
    QRandomGenerator first(42);
    QRandomGenerator second(42);
    const QList<TypingPlanWord> a = Typos::planSectionTyping(words, 0.5, first);
    const QList<TypingPlanWord> b = Typos::planSectionTyping(words, 0.5, second);
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.at(i).isCorrect, b.at(i).isCorrect);
        EXPECT_EQ(a.at(i).textToType, b.at(i).textToType);
    }
    // The generator may be left out, and an empty list gives an empty plan.
    EXPECT_TRUE(Typos::planSectionTyping({}, 0.5).isEmpty());
}

struct FixedTypoCase {
    QString text;
    QSet<QString> allowed;
};

TEST(TypoGenerator, FixedCases) {
    const FixedTypoCase cases[] = {
        {"", {"a"}},
        {"   ", {"a"}},
        {"x", {"z", "c", "s", "d"}},
        {"X", {"z", "c", "s", "d"}},  // a capital becomes a lower-case neighbour
        {"5", {"5s"}},
        {"go", {"goo"}},
        {"  go ", {"goo"}},
        {"123", {"12e", "13", "12", "1223", "1233"}},
    };
    for (const FixedTypoCase& c : cases) {
        // Whatever remains after the subtraction was not allowed. An allowed typo that never turns
        // up does not fail here, so the exact set is checked for "x" further down.
        QSet<QString> unexpected = typosOf(c.text);
        unexpected.subtract(c.allowed);
        EXPECT_TRUE(unexpected.isEmpty())
            << c.text.toStdString() << " gave "
            << QStringList(unexpected.values()).join(", ").toStdString();
    }
    // Replace falls back to the last-letter rule only when nothing has neighbours.
    EXPECT_TRUE(typosOf("123").contains("12e"));
    EXPECT_EQ(typosOf("x"), (QSet<QString>{"z", "c", "s", "d"}));
}

TEST(TypoGenerator, APhraseChangesOnlyItsLongestPart) {
    for (const QString& typo : typosOf("take off")) {
        ASSERT_TRUE(typo.endsWith(" off")) << typo.toStdString();
        EXPECT_NE(typo, "take off");
        // Chopping the 4 characters of " off" leaves the changed part alone. It has four letters,
        // so two edits would be half of it, and one is what the error limit lets through.
        EXPECT_EQ(Typos::levenshteinDistance("take", typo.chopped(4)), 1) << typo.toStdString();
    }
    // On a tie the first part changes.
    for (const QString& typo : typosOf("walk talk"))
        EXPECT_TRUE(typo.endsWith(" talk")) << typo.toStdString();
}

TEST(TypoGenerator, TyposStayCloseAndKeepTheFirstLetter) {
    const QStringList words{"cat",       "word",    "apple", "banana",     "example",
                            "dictation", "Strasse", "QUEUE", "bookkeeper", "Mississippi"};
    for (const QString& word : words) {
        for (const QString& typo : typosOf(word, 200)) {
            EXPECT_NE(typo.toLower(), word.toLower()) << word.toStdString();
            EXPECT_EQ(typo.front(), word.front())
                << word.toStdString() << " -> " << typo.toStdString();
            // Three letters are exempt: one edit in "cat" is already 1/3, above the limit. Four
            // letters allow one edit, at 1/4.
            if (word.size() >= 4) {
                EXPECT_LE(Typos::calculateErrorRatio(word, typo), Typos::kMaxErrorRatio)
                    << word.toStdString() << " -> " << typo.toStdString();
            }
        }
    }
    // Below 7 letters only one edit fits; from 7 on a swap (two edits) may appear.
    bool swapped = false;
    // Swapping neighbours costs two edits, as in "exmaple", and 2/7 still fits the limit.
    for (const QString& typo : typosOf("example"))
        swapped |= Typos::levenshteinDistance("example", typo) == 2;
    EXPECT_TRUE(swapped);
}

TEST(TypoGenerator, AccentsAreSimplifiedOneLetterAtATime) {
    const QSet<QString> cafe = typosOf("café");
    EXPECT_TRUE(cafe.contains("cafe"));
    for (const QString& typo : cafe)
        EXPECT_EQ(Typos::levenshteinDistance("café", typo), 1) << typo.toStdString();
    // An upper-case accented letter after the first keeps its case.
    EXPECT_TRUE(typosOf("CAFÉ").contains("CAFE"));
    // Only the first letter of the accent table after the first changes, in the phrase's longest
    // part: û is not in the table, so brûlée loses the accent of its é.
    EXPECT_TRUE(typosOf("élève").contains("éleve"));
    // "brûlée" has six letters against five, so it is the part that changes and "crème" keeps its
    // accent.
    const QSet<QString> phrase = typosOf("crème brûlée");
    EXPECT_TRUE(phrase.contains("crème brûlee"));
    EXPECT_FALSE(phrase.contains("crème brulée"));
    for (const QString& typo : phrase)
        EXPECT_TRUE(typo.startsWith("crème ")) << typo.toStdString();
}

// Eight letters would have room for a swap, at 2/8. The letters after the first differ at most in
// case, though, so swapping them gives the same word again when case is ignored, and the first
// letter stays in place.
TEST(TypoGenerator, AWordOfOneRepeatedLetterIsNeverTransposed) {
    // "baaaaaaa": every change is a single edit, never a swap, and never the word itself.
    for (const QString& typo : typosOf("bAaaaaaa")) {
        EXPECT_NE(typo.toLower(), "baaaaaaa");
        EXPECT_EQ(Typos::levenshteinDistance("baaaaaaa", typo.toLower()), 1) << typo.toStdString();
    }
}

struct DistanceCase {
    QString a;
    QString b;
    qint64 distance;
};

TEST(TypoGenerator, LevenshteinDistanceAndErrorRatio) {
    const DistanceCase cases[] = {
        {"", "", 0},         {"", "abc", 3},    {"abc", "", 3},      {"kitten", "sitting", 3},
        {"flaw", "lawn", 2}, {"abc", "ABC", 3}, {"café", "cafe", 1}, {"same", "same", 0},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(Typos::levenshteinDistance(c.a, c.b), c.distance)
            << c.a.toStdString() << "/" << c.b.toStdString();
        EXPECT_EQ(Typos::levenshteinDistance(c.b, c.a), c.distance);
    }
    // The distance is divided by the length of the first text, and an empty one gives 0 instead of
    // a division by zero.
    EXPECT_DOUBLE_EQ(Typos::calculateErrorRatio("", "abc"), 0.0);
    // With case counted the distance would be 3 and the ratio 0.75.
    EXPECT_DOUBLE_EQ(Typos::calculateErrorRatio("Word", "wrod"), 0.5);  // case is ignored
    EXPECT_DOUBLE_EQ(Typos::calculateErrorRatio("example", "exmaple"), 2.0 / 7.0);
    // These two checks place the limit between 2/7 and 1/3, so a swap fits from seven letters on.
    EXPECT_LE(2.0 / 7.0, Typos::kMaxErrorRatio);
    EXPECT_GT(2.0 / 6.0, Typos::kMaxErrorRatio);
}

}  // namespace
}  // namespace corvanta
