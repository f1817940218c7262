/*
 * Checks an index built from a list of word rows. It is asked for the last position and the count
 * of a key, for the languages with their counts, and whether a given list is the one it was built
 * from. The rows come from a small builder, so a test spells out just the parts that form the key
 * or the audio path.
 */
#include "pages/wrong_words/wrong_words_list_index.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

WordData row(const QString& id, qint64 index, const QString& text, const QString& audio = {}) {
    WordData word;
    word.id = id;
    word.originalIndex = index;
    word.word = text;
    word.audioSrc = audio;
    return word;
}

// The index finds rows by the key's text, so rows whose parts differ but whose keys read the
// same are one row, as the selection has always treated them.
TEST(WrongWordsListIndex, findsRowsByTheirKeyText) {
    // Rows 0 and 3 both read a|0|x, so the last position is 3 and the count 2. Rows 1 and 2 split
    // their parts differently, yet both join to b|0|1|y.
    const QList<WordData> words = {
        row(QStringLiteral("a"), 0, QStringLiteral("x")),
        row(QStringLiteral("b|0"), 1, QStringLiteral("y")),
        row(QStringLiteral("b"), 0, QStringLiteral("1|y")),
        row(QStringLiteral("a"), 0, QStringLiteral("x")),
        row(QString(), -7, QStringLiteral("词")),
    };
    const WrongWordsListIndex index(words);
    EXPECT_TRUE(index.describes(words));
    struct Case {
        QString key;
        qsizetype last;
        int count;
    };
    const QList<Case> cases = {
        {QStringLiteral("a|0|x"), 3, 2},
        {QStringLiteral("b|0|1|y"), 2, 2},
        {QStringLiteral("|-7|词"), 4, 1},
        {QStringLiteral("a|1|x"), -1, 0},
        {QString(), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(index.lastPosition(c.key), c.last);
        EXPECT_EQ(index.count(c.key), c.count);
    }
}

TEST(WrongWordsListIndex, countsLanguagesInFirstSeenOrderAndDescribesOnlyItsList) {
    const QList<WordData> words = {
        row(QStringLiteral("1"), 0, QStringLiteral("der"), QStringLiteral("/audio/german/der.mp3")),
        row(QStringLiteral("2"), 1, QStringLiteral("cat"),
            QStringLiteral("/audio/english/cat.mp3")),
        row(QStringLiteral("3"), 2, QStringLiteral("das"), QStringLiteral("/audio/german/das.mp3")),
    };
    const WrongWordsListIndex index(words);
    ASSERT_EQ(index.languages().size(), 2u);
    EXPECT_EQ(index.languages()[0].code, QStringLiteral("german"));
    EXPECT_EQ(index.languages()[0].count, 2);
    EXPECT_EQ(index.languages()[1].code, QStringLiteral("english"));
    EXPECT_EQ(index.languages()[1].count, 1);

    // The copy shares its storage with the original until the write below detaches it.
    QList<WordData> changed = words;
    EXPECT_TRUE(index.describes(changed));
    changed[0].word = QStringLiteral("die");
    EXPECT_FALSE(index.describes(changed));
    // Equal rows in newly built storage are refused too, so equal content is not enough for a
    // match.
    EXPECT_FALSE(index.describes(QList<WordData>(words.begin(), words.end())));
}

}  // namespace
}  // namespace corvanta
