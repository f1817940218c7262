// The history's pure records: which answers count, the rows built from words, answer times, the
// audio and row keys, and the remembered picker choice with what the picker highlights. The tests
// run under TZ=Europe/Berlin.
#include <gtest/gtest.h>

#include "memory_preference_store.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/statistics/history/history_row.h"
#include "services/statistics/history/history_selection_memory.h"
#include "services/utils/json.h"
#include "services/utils/json_parse.h"
#include "task_outcome.h"

#include <QDateTime>

namespace corvanta {
namespace {

using test::awaitOutcome;

// By default this is a typed answer stored as wrong. A row that counts it as right must have got
// that from comparing the texts.
InputHistory answer(qint64 t, const char* value, const char* mode = "all_word",
                    bool result = false) {
    InputHistory entry;
    entry.timeSeconds = t;
    entry.value = QString::fromUtf8(value);
    entry.mode = QString::fromLatin1(mode);
    entry.result = result;
    return entry;
}

// No id is set, so row and audio keys fall back to the text. Practised is the default, which lets
// the word's own last answer stand in for an empty history; pass false to rule that out.
WordData word(const char* text, QList<InputHistory> history = {}, bool practiced = true) {
    WordData data;
    data.word = QString::fromUtf8(text);
    data.inputHistory = std::move(history);
    data.practiced = practiced;
    return data;
}

TEST(HistoryRows, onlyTimedTypedAnswersCount) {
    const struct {
        const char* name;
        WordData word;
        qsizetype counted;
    } cases[] = {
        {"typed and listened", word("apple", {answer(20, "apple"), answer(10, "", "listen_only")}),
         1},
        {"only listened, though practised", word("apple", {answer(10, "", "listen_only")}), 0},
        {"untimed answers", word("apple", {answer(0, "apple"), answer(0, "apple", "")}, false), 0},
        // Nothing timed: a practised word's own last answer stands in.
        {"untimed answers of a practised word", word("apple", {answer(0, "apple")}), 1},
        {"untimed listening blocks the word's own answer",
         word("apple", {answer(0, "", "listen_only")}), 0},
        {"never practised", word("apple", {}, false), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(effectiveHistory(c.word).size(), c.counted) << c.name;
    }
}

TEST(HistoryRows, aPractisedWordWithoutAnswersCountsItsOwnLastAnswer) {
    // GIVEN a practised word whose answer lives only on the word itself
    WordData apple = word("apple");
    // Outer blanks and capitals do not matter in the comparison with the word, so this answer is
    // right.
    apple.inputValue = QStringLiteral("  Apple ");
    apple.time = QStringLiteral("2025-03-07 09:05:00");

    // WHEN its row is built
    const HistoryRow row = HistoryRow::fromWord(apple, 1, 1);

    // THEN that answer counts once, right, at the word's time
    ASSERT_EQ(row.practiceCount, 1);
    EXPECT_DOUBLE_EQ(row.correctRate, 100);
    EXPECT_TRUE(row.history.first().result);
    EXPECT_EQ(row.history.first().mode, QString());
    // The stored text is read and printed in the same local zone, so the round trip gives it back
    // unchanged.
    EXPECT_EQ(formatHistoryTimestamp(row.history.first().timeSeconds),
              QStringLiteral("2025-03-07 09:05:00"));
}

TEST(HistoryRows, theRateComparesTypedTextsAndIgnoresStoredResults) {
    // Each stored result is the opposite of what the text says. Two of the three texts match the
    // word, which gives 66.7, whereas the stored results would give 33.3.
    const WordData apple = word("apple", {answer(3, "Apple", "all_word", false),
                                          answer(2, "aple", "all_word", true),
                                          answer(1, " apple ", "all_word", false)});
    const HistoryRow row = HistoryRow::fromWord(apple, 4, 5);

    EXPECT_EQ(row.practiceCount, 3);
    EXPECT_NEAR(row.correctRate, 200.0 / 3, 1e-9);
    // Three answers are filled up to five columns, so indexes 3 and 4 are blanks with time 0. The
    // practice count stays at 3, and the blanks do not lower the rate.
    ASSERT_EQ(row.history.size(), 5);
    EXPECT_EQ(row.history[0].value, QStringLiteral("Apple"));
    EXPECT_EQ(row.history[3].timeSeconds, 0);
    EXPECT_EQ(row.latestInput(), QStringLiteral("Apple"));
}

TEST(HistoryRows, rowsAreFilledToTheColumnCountButNeverCut) {
    WordData unpractised = word("pear", {}, false);
    unpractised.inputValue = QStringLiteral("per");
    const HistoryRow blank = HistoryRow::fromWord(unpractised, 1, 3);
    EXPECT_EQ(blank.practiceCount, 0);
    EXPECT_EQ(blank.correctRate, 0);
    ASSERT_EQ(blank.history.size(), 3);
    // Blank entries from the filling hide the word's own text.
    EXPECT_EQ(blank.latestInput(), QString());
    // With zero columns no blank is added, so the history stays empty and the word's own text
    // shows through.
    EXPECT_EQ(HistoryRow::fromWord(unpractised, 1, 0).latestInput(), QStringLiteral("per"));

    // One column does not shorten three answers, so code that walks the history must go by its
    // size and not by the column count.
    const WordData busy = word("fig", {answer(3, "fig"), answer(2, "fig"), answer(1, "fg")});
    EXPECT_EQ(HistoryRow::fromWord(busy, 1, 1).history.size(), 3);
}

TEST(HistoryRows, keysTellEqualWordsApartAndAudioKeysTrim) {
    // Without an id the key is the text, a # and the order number, which keeps two rows of the
    // same word distinct.
    const HistoryRow second = HistoryRow::fromWord(word("apple"), 2, 0);
    const HistoryRow fifth = HistoryRow::fromWord(word("apple"), 5, 0);
    EXPECT_EQ(second.key(), QStringLiteral("apple#2"));
    EXPECT_EQ(fifth.key(), QStringLiteral("apple#5"));

    WordData blankId = word(" apple ");
    // An id of a single blank shows how the two keys differ. The row key takes it as it stands,
    // while the audio key trims it, finds nothing left and uses the trimmed word. The prefixes
    // keep an id apart from a word with the same letters.
    blankId.id = QStringLiteral(" ");
    EXPECT_EQ(HistoryRow::fromWord(blankId, 3, 0).key(), QStringLiteral(" "));
    EXPECT_EQ(historyWordAudioKey(blankId), QStringLiteral("word:apple"));
    blankId.id = QStringLiteral(" w7 ");
    EXPECT_EQ(historyWordAudioKey(blankId), QStringLiteral("id:w7"));
}

TEST(HistoryRows, aWordBecomesAPersonalWordWithoutItsPracticeState) {
    WordData apple = word("apple");
    apple.transStr = QStringLiteral("苹果");
    apple.phonetic = QStringLiteral("ˈæpl");
    apple.audioSrc = QStringLiteral("a.mp3");
    apple.setImageSrc(QStringLiteral("a.png"));
    apple.setImageSources({QStringLiteral("b.png")});
    apple.setWordSplit({QStringLiteral("ap"), QStringLiteral("ple")});
    // The index is carried over and the correct mark is not. Both are set to telling values here,
    // so the checks below can distinguish a copied field from a reset one.
    apple.originalIndex = 7;
    apple.correct = true;

    PersonalWord personal = toPersonalWord(apple);
    EXPECT_EQ(personal.word, apple.word);
    EXPECT_EQ(personal.trans, apple.transStr);
    EXPECT_EQ(personal.phonetic, apple.phonetic);
    EXPECT_EQ(personal.audioSrc, apple.audioSrc);
    EXPECT_EQ(personal.imageSrc, apple.imageSrc());
    // The single picture goes along, but the list of pictures and the split do not, although both
    // were filled above.
    EXPECT_TRUE(personal.imageSources.isEmpty());
    EXPECT_TRUE(personal.wordSplit.isEmpty());
    EXPECT_EQ(personal.index, 7);
    EXPECT_EQ(personal.correct, false);
    // Without an id this stays unset and does not become an empty text.
    EXPECT_EQ(personal.inputBoxId, std::nullopt);

    apple.id = QStringLiteral("w1");
    EXPECT_EQ(toPersonalWord(apple).inputBoxId, QStringLiteral("w1"));
}

TEST(HistoryTimestamps, storedTextsParseAsSeconds) {
    // In Berlin 09:05 on this winter date is 08:05 UTC, or 1741334700. The plain number, the row
    // with Z and the local texts therefore name the same moment; in another zone the Z row would
    // no longer match.
    const qint64 local = QDateTime(QDate(2025, 3, 7), QTime(9, 5)).toSecsSinceEpoch();
    // Zero stands for no usable time: empty text, blanks including the wide U+3000, a word, or a
    // date with extra text behind it. A run of blanks or a T may separate date and time. The
    // fraction is cut and not rounded, so .999 stays within its second.
    const struct {
        const char* text;
        qint64 seconds;
    } cases[] = {
        {"", 0},
        {" \u3000", 0},
        {"1741334700", 1741334700},
        {"-5", -5},
        // Large numbers stay seconds, never milliseconds.
        {"1741334700000", 1741334700000},
        {"2025-03-07 09:05:00", local},
        {"2025-03-07  \t09:05:00", local},
        {" 2025-03-07T09:05:00.999 ", local},
        {"2025-03-07T08:05:00Z", local},
        {"yesterday", 0},
        {"2025-03-07 09:05:00 nonsense", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseHistoryTimestamp(QString::fromUtf8(c.text)), c.seconds) << c.text;
    }
}

TEST(HistoryTimestamps, secondsPrintAsLocalTimeOrNothing) {
    const qint64 local = QDateTime(QDate(2025, 3, 7), QTime(9, 5)).toSecsSinceEpoch();
    EXPECT_EQ(formatHistoryTimestamp(local), QStringLiteral("2025-03-07 09:05:00"));
    // Zero marks a missing time and prints as nothing. A negative value does too, although parsing
    // lets -5 through.
    EXPECT_EQ(formatHistoryTimestamp(0), QString());
    EXPECT_EQ(formatHistoryTimestamp(-1), QString());
    // Never read as milliseconds: the year runs past four digits.
    EXPECT_TRUE(formatHistoryTimestamp(1741334700000).startsWith(QStringLiteral("57150-09-13 ")));
    // This is one day more than a hundred million days after the epoch; it prints as the bare
    // number instead of a date. The product is about 8.64e12, so it needs 64-bit arithmetic.
    const qint64 tooFar = 100'000'001LL * 86'400LL;
    EXPECT_EQ(formatHistoryTimestamp(tooFar), QString::number(tooFar));
}

// A book "book" with chapters 3 and 8; chapter 3 holds the sections s0, s1, s2.
HistoryCorpus book(const char* name) {
    HistoryCorpus corpus{QString::fromLatin1(name), QString::fromLatin1(name), {}};
    HistoryChapter three{3, QStringLiteral("three"), {}};
    for (const char* id : {"s0", "s1", "s2"}) {
        TestData test;
        test.id = QString::fromLatin1(id);
        test.name = QString::fromLatin1(id);
        three.tests.append(test);
    }
    // A chapter's index is not its place in the list: 8 stands at position 1. Its one section
    // starts as a copy of s0 and then gets its own id, so e0 exists here and not in chapter 3.
    HistoryChapter eight{8, QStringLiteral("eight"), {three.tests.first()}};
    eight.tests.first().id = QStringLiteral("e0");
    corpus.chapters = {three, eight};
    return corpus;
}

// Holds just what names a highlight. The fields are compared one by one, so a failure shows
// whether book, chapter or section is wrong.
struct Highlight {
    QString corpus;
    qint64 chapter = 0;
    QString test;
};

// An empty selection stays empty, which lets the cases tell no highlight from a default one.
std::optional<Highlight> highlightOf(const std::optional<HistorySelection>& selection) {
    if (!selection) {
        return std::nullopt;
    }
    return Highlight{selection->corpus.name, selection->chapter.index, selection->test.id};
}

TEST(HistorySelectionMemory, resolvesWhatThePickerHighlights) {
    // The review and personal books stand before the regular ones, so simply taking the first of
    // the list would fail the last case, which expects cet4.
    const QList<HistoryCorpus> corpora = {book("review_corpus"), book("personal_corpus"),
                                          book("cet4"), book("cet6")};
    const QList<HistoryCorpus> noReview = {book("personal_corpus"), book("cet6")};
    // This is chapter 8 of cet6 with section e0. No case with a record expects it, so a result
    // wrongly taken from the current choice would show.
    HistorySelection current{corpora[3], corpora[3].chapters[1], corpora[3].chapters[1].tests[0],
                             0};
    const auto remembered = [](const char* corpus, qint64 chapter, qint64 index, const char* id) {
        return HistorySelectionMemoryRecord{QString::fromLatin1(corpus), chapter, index,
                                            QString::fromLatin1(id)};
    };
    // The record goes first, then the current choice, then the first regular book. A section is
    // sought by id, then by position, and otherwise the first is taken. If the chapter is gone,
    // the position still applies in the first chapter: 5 with position 1 gives s1. If the book is
    // gone, the rest of the record is dropped, so chapter 8 with e0 becomes chapter 3 with s0, and
    // the current choice is not consulted.
    const struct {
        const char* name;
        QList<HistoryCorpus> corpora;
        std::optional<HistorySelection> current;
        std::optional<HistorySelectionMemoryRecord> record;
        std::optional<Highlight> expected;
    } cases[] = {
        {"nothing listed", {}, current, remembered("cet4", 3, 1, "s1"), std::nullopt},
        {"remembered", corpora, current, remembered("cet4", 3, 1, "s1"),
         Highlight{"cet4", 3, "s1"}},
        {"remembered id wins over its position", corpora, std::nullopt,
         remembered("cet4", 3, 0, "s2"), Highlight{"cet4", 3, "s2"}},
        {"id gone: the position", corpora, std::nullopt, remembered("cet4", 3, 2, "gone"),
         Highlight{"cet4", 3, "s2"}},
        {"id gone, position beyond: the first", corpora, std::nullopt,
         remembered("cet4", 3, 9, "gone"), Highlight{"cet4", 3, "s0"}},
        {"chapter gone: the first chapter", corpora, std::nullopt, remembered("cet4", 5, 1, ""),
         Highlight{"cet4", 3, "s1"}},
        {"book gone: the review book", corpora, current, remembered("gone", 8, 0, "e0"),
         Highlight{"review_corpus", 3, "s0"}},
        {"book gone, no review book: the first", noReview, std::nullopt,
         remembered("gone", 8, 0, "e0"), Highlight{"personal_corpus", 3, "s0"}},
        {"nothing remembered: the current one", corpora, current, std::nullopt,
         Highlight{"cet6", 8, "e0"}},
        {"nothing at all: the first regular book", corpora, std::nullopt, std::nullopt,
         Highlight{"cet4", 3, "s0"}},
    };
    for (const auto& c : cases) {
        const std::optional<Highlight> got =
            highlightOf(HistorySelectionMemory::resolve(c.corpora, c.current, c.record));
        // Fatal on purpose: the comparisons below follow both optionals, which is valid just when
        // both hold a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->corpus, c.expected->corpus) << c.name;
            EXPECT_EQ(got->chapter, c.expected->chapter) << c.name;
            EXPECT_EQ(got->test, c.expected->test) << c.name;
        }
    }
}

TEST(HistorySelectionMemory, theRecordWritesItsKeysInOrderAndReadsLeniently) {
    // The comparison is on the text itself, so the order of the keys counts. The id is written
    // with its leading blank; trimming happens on reading, as the first decoding row shows.
    const HistorySelectionMemoryRecord record{QStringLiteral("cet4"), 3, 1, QStringLiteral(" s1")};
    EXPECT_EQ(record.encode(),
              QStringLiteral(
                  R"({"corpus_name":"cet4","chapter_index":3,"test_index":1,"test_id":" s1"})"));

    // The book name is the one required field, and a number there is taken as text. A numeric text
    // works as an index, while x, the fraction 2.5 and a missing index become 0. A missing or
    // blank name, an array, cut-off JSON and blank text give no record.
    const struct {
        const char* text;
        std::optional<HistorySelectionMemoryRecord> expected;
    } cases[] = {
        {R"({"corpus_name":" cet4 ","chapter_index":"3","test_index":"x","test_id":" s1 "})",
         HistorySelectionMemoryRecord{"cet4", 3, 0, "s1"}},
        {R"({"corpus_name":"cet4"})", HistorySelectionMemoryRecord{"cet4", 0, 0, ""}},
        {R"({"corpus_name":7,"chapter_index":2.5,"test_index":4})",
         HistorySelectionMemoryRecord{"7", 0, 4, ""}},
        {R"({"chapter_index":3})", std::nullopt},
        {R"({"corpus_name":"  "})", std::nullopt},
        {R"(["cet4"])", std::nullopt},
        {R"({"corpus_name":)", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistorySelectionMemoryRecord::decode(QString::fromUtf8(c.text)), c.expected)
            << c.text;
    }
}

TEST(HistorySelectionMemory, remembersPerAccountAndNeverForAGuest) {
    MemoryPreferenceStore store;
    const HistoryCorpus cet4 = book("cet4");
    HistorySelection choice{cet4, cet4.chapters[0], cet4.chapters[0].tests[2], 2};

    // GIVEN a signed-in account WHEN it saves a choice THEN it reads back under its own key
    PracticeDataAccountScope::bind(QStringLiteral("learner@example.com"));
    awaitOutcome(HistorySelectionMemory(store).save(choice));
    // A second object over the same store does the reading, so the choice must have gone through
    // the store and not stayed in the first object.
    const auto remembered = awaitOutcome(HistorySelectionMemory(store).read()).value;
    // There are two layers: the outer value says that the read succeeded, the inner one that a
    // choice was found.
    ASSERT_TRUE(remembered && *remembered);
    EXPECT_EQ(**remembered, (HistorySelectionMemoryRecord{"cet4", 3, 2, "s2"}));
    // The bare key must stay unused, otherwise accounts would share one choice.
    EXPECT_FALSE(store.contains(QString::fromLatin1(HistorySelectionMemory::kStorageKey)));

    // GIVEN a guest WHEN it saves THEN nothing is stored and nothing is read
    PracticeDataAccountScope::bind(std::nullopt);
    // The account's choice is still stored at this point, so the guest check compares key counts
    // instead of expecting an empty store.
    const qsizetype keysBefore = store.keys().size();
    awaitOutcome(HistorySelectionMemory(store).save(choice));
    EXPECT_EQ(store.keys().size(), keysBefore);
    const auto guest = awaitOutcome(HistorySelectionMemory(store).read()).value;
    // For a guest the read itself succeeds and just holds no record, even though the account's
    // choice is still there.
    ASSERT_TRUE(guest);
    EXPECT_FALSE(guest->has_value());
}

TEST(HistorySelectionMemory, aSectionFoundElsewhereIsRememberedByItsId) {
    const HistoryCorpus cet4 = book("cet4");
    TestData loaded = cet4.chapters[0].tests[1];
    loaded.name = QStringLiteral("loaded copy");
    // With no position given, it is looked up by id in the chapter: s1 stands at 1. The changed
    // name shows that whole sections are not compared.
    EXPECT_EQ(HistorySelectionMemory::recordOf({cet4, cet4.chapters[0], loaded, std::nullopt}),
              (HistorySelectionMemoryRecord{"cet4", 3, 1, "s1"}));
    // An id that the chapter does not hold gives position 0 and no failure.
    loaded.id = QStringLiteral("unknown");
    EXPECT_EQ(HistorySelectionMemory::recordOf({cet4, cet4.chapters[0], loaded, std::nullopt})
                  .testIndex,
              0);
}

}  // namespace
}  // namespace corvanta
