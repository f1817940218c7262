/*
 * Pins down the pure rules behind the listening page: slider position, drag index, wrong answers,
 * section tags and the example sentence shown for a word. The first rules are checked by plain
 * calls with literal inputs, often from tables whose rows are streamed into the failure message.
 * The example choice is the one stateful subject, so its calls form a sequence in which each
 * result depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "pages/dictation/listening/listening_rules.h"

namespace corvanta {
namespace {

struct SliderCase {
    int n;
    int current;
    // Empty means no drag is under way, so the position comes from `current` alone.
    std::optional<double> drag;
    double value;
    int number;
    bool enabled;
};

// Without a drag the value is current / (n - 1), so word 2 of 5 gives 2 / 4 = 0.5 and number 3. A
// drag sets the value directly, and the number is the nearest word plus one: 0.6 * 4 = 2.4 gives
// 3, 0.63 * 4 = 2.52 gives 4. With one word or none the slider is disabled and stays at 0, even
// during a drag.
TEST(ListeningSlider, MapsWordPositionsAndDrags) {
    const SliderCase cases[] = {
        {0, 0, std::nullopt, 0.0, 0, false},
        {1, 0, std::nullopt, 0.0, 1, false},
        {1, 0, 0.7, 0.0, 1, false},
        {5, 2, std::nullopt, 0.5, 3, true},
        {5, 4, std::nullopt, 1.0, 5, true},
        {5, 0, 0.6, 0.6, 3, true},
        {5, 0, 0.63, 0.63, 4, true},
        {3, 1, 1.2, 1.0, 3, true},  // A value past the end clamps.
    };
    for (const SliderCase& c : cases) {
        const ListeningSliderPosition p = listeningSliderPosition(c.n, c.current, c.drag);
        EXPECT_DOUBLE_EQ(p.value, c.value) << c.n << " " << c.current;
        EXPECT_EQ(p.number, c.number) << c.n << " " << c.current;
        EXPECT_EQ(p.enabled, c.enabled) << c.n;
    }
}

TEST(ListeningSlider, DragIndexAndEffectiveIndex) {
    EXPECT_EQ(listeningIndexForProgress(5, 0.6), 2);
    EXPECT_EQ(listeningIndexForProgress(5, 0.63), 3);
    EXPECT_EQ(listeningIndexForProgress(5, -1.0), 0);
    EXPECT_EQ(listeningIndexForProgress(5, 2.0), 4);
    EXPECT_EQ(listeningIndexForProgress(0, 0.5), 0);

    // Arguments are the word count, the current index and the dragged index. An empty list gives
    // 0, and a current index past the end falls back to the last word, so 7 of 4 gives 3.
    EXPECT_EQ(listeningEffectiveIndex(0, 3, 1), 0);
    EXPECT_EQ(listeningEffectiveIndex(4, 1, 3), 3);
    EXPECT_EQ(listeningEffectiveIndex(4, 1, 9), 1);  // A drag outside the list is ignored.
    EXPECT_EQ(listeningEffectiveIndex(4, 7, std::nullopt), 3);
}

WordData wordWithHistory(const QString& text, const QStringList& answers) {
    WordData word;
    word.word = text;
    for (const QString& answer : answers) {
        InputHistory entry;
        entry.value = answer;
        word.inputHistory.append(entry);
    }
    return word;
}

// Answers are trimmed, blanks dropped, and matches with the word ignored whatever their case.
// Duplicates are compared with case, so "Aple" and "aple" both stay, while " aple  " merges into
// the earlier "aple".
TEST(ListeningWrongInputs, ListsEachDistinctWrongAnswerInHistoryOrder) {
    struct Case {
        const char* word;
        QStringList answers;
        QStringList wrong;
    };
    const Case cases[] = {
        {"apple", {}, {}},
        {"apple", {"aple", " aple  ", "appel"}, {"aple", "appel"}},
        {"Apple", {"APPLE", "apple ", "  "}, {}},
        {"apple", {"Aple", "aple"}, {"Aple", "aple"}},
        {"apple", {"appel", "aple", "appel"}, {"appel", "aple"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listeningWrongInputs(wordWithHistory(QString::fromLatin1(c.word), c.answers)),
                  c.wrong)
            << c.word << " " << c.answers.join(u'|').toStdString();
    }
}

TEST(ListeningSectionTags, FourTagsOrTwoInAnArticleSection) {
    const QList<ListeningSectionTag> all = listeningSectionTags(false);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].labelKey, QStringLiteral("phonetic.label"));
    EXPECT_EQ(all[1].labelKey, QStringLiteral("common.definition"));
    EXPECT_EQ(all[2].labelKey, QStringLiteral("example.sentence.label"));
    EXPECT_EQ(all[3].labelKey, QStringLiteral("common.wrong.writing"));
    EXPECT_EQ(all[0].elementKey, QStringLiteral("dictation-listening-section-_ListeningSection.phonetic"));

    const QList<ListeningSectionTag> article = listeningSectionTags(true);
    ASSERT_EQ(article.size(), 2);
    EXPECT_EQ(article[0].elementKey,
              QStringLiteral("dictation-listening-section-_ListeningSection.meaning"));
    EXPECT_EQ(article[1].elementKey,
              QStringLiteral("dictation-listening-section-_ListeningSection.wrong"));
}

TEST(ListeningExample, StaysForTheWordUntilTheWordOrTheListChanges) {
    int picks = 0;
    int next = 0;
    // The picker reads `next` by reference, so each assignment below steers the following pick,
    // and `picks` shows whether one happened. An empty list must be answered without calling it,
    // because `next % 0` is undefined.
    ListeningExampleChoice choice([&](int count) {
        ++picks;
        return next % count;
    });
    const QStringList examples{"one", "two", "three"};
    next = 1;
    EXPECT_EQ(choice.exampleFor(QStringLiteral("w1"), examples), QStringLiteral("two"));
    // Would select "three" if a pick were made; the unchanged "two" shows the choice is
    // remembered.
    next = 2;
    EXPECT_EQ(choice.exampleFor(QStringLiteral("w1"), examples), QStringLiteral("two"));
    EXPECT_EQ(picks, 1);
    // The list lost it: a new pick for the same word.
    EXPECT_EQ(choice.exampleFor(QStringLiteral("w1"), {"one", "three"}), QStringLiteral("one"));
    // Another word: a new pick.
    next = 2;
    EXPECT_EQ(choice.exampleFor(QStringLiteral("w2"), examples), QStringLiteral("three"));
    EXPECT_EQ(choice.exampleFor(QStringLiteral("w2"), {}), std::nullopt);
}

TEST(ListeningExample, WordKeyJoinsIdIndexAndLowerCasedWord) {
    WordData word;
    word.id = QStringLiteral("w9");
    word.originalIndex = 4;
    word.word = QStringLiteral("Apple Pie");
    EXPECT_EQ(listeningExampleWordKey(word), QStringLiteral("w9:4:apple pie"));
}

}  // namespace
}  // namespace corvanta
