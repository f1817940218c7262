// The batch-import text format: word lines, chapter and section headers, sizes, sentence mode,
// and the records the parser makes.
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"

#include "l10n/uii18n.h"
#include "services/network/network_errors.h"
#include "services/utils/json.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <limits>

namespace corvanta {
namespace {

// The lookup result is dereferenced directly, so the identifier has to be one the lookup knows.
// The same identifier comes back in the records as dictionaryName.
VocabularyLanguage english() {
    return *vocabularyLanguageForIdentifier(QStringLiteral("english"));
}

// The default chapter name is what words get while no "#" header has named a chapter, and what a
// "#" line without a title falls back to.
BatchVocabularyImportResult parse(const QString& text, bool sentenceMode = false,
                                  const QString& chapter = QStringLiteral("Default")) {
    // The parser takes its clock as a function. A constant one makes the section ids predictable,
    // such as "1700000000123456-0" for the first section, and keeps them out of the way of the
    // digest in EveryFormReadsAsItAlwaysDid.
    const BatchVocabularyImportParser parser([] { return qint64(1700000000123456); });
    return parser.parse(chapter, text, english(), sentenceMode);
}

QStringList wordsOf(const std::vector<PersonalWord>& words) {
    QStringList out;
    for (const PersonalWord& word : words) {
        out.append(word.word);
    }
    return out;
}

// These are the generated names, "Test n" with "-title" behind it when the section has a title.
// The number runs on through the chapter and does not restart at a "##" header.
QStringList testNames(const PersonalChapter& chapter) {
    QStringList out;
    for (const PersonalTest& test : chapter.chapterData) {
        out.append(test.name);
    }
    return out;
}

QString numberedLines(int count) {
    QString text;
    for (int i = 1; i <= count; ++i) {
        text += QStringLiteral("w%1\n").arg(i);
    }
    return text;
}

// The name becomes part of the test's name, so it must be unique within the suite. expected is
// filled in the order word, phonetic, meaning.
struct LineCase {
    const char* name;
    QString line;
    BatchVocabularyLine expected;
};

class WordLineSplit : public ::testing::TestWithParam<LineCase> {};

TEST_P(WordLineSplit, SplitsIntoWordPhoneticAndMeaning) {
    EXPECT_EQ(parseBatchVocabularyLine(GetParam().line), GetParam().expected);
}

// With one separator the second field is the meaning; with two or more it is the phonetic and the
// rest stays joined, so "a, b, c, d" gives the meaning "c, d". A tab wins over commas, which then
// remain text. A spaced dash separates behind a list marker but not on a plain line: "- apple -
// 苹果" is split, "well - known" is not. A quote groups a field where it opens the field, so the one
// in 6" stays text. The full-width comma in "苹果，apple" does not separate.
INSTANTIATE_TEST_SUITE_P(
    Lines, WordLineSplit,
    ::testing::Values(
        LineCase{"NoComma", QStringLiteral("goat"), {QStringLiteral("goat"), {}, {}}},
        LineCase{"OneComma",
                 QStringLiteral("hen, a female chicken"),
                 {QStringLiteral("hen"), {}, QStringLiteral("a female chicken")}},
        LineCase{"TwoCommas",
                 QStringLiteral("cow, /kaʊ/, a female farm animal"),
                 {QStringLiteral("cow"), QStringLiteral("/kaʊ/"),
                  QStringLiteral("a female farm animal")}},
        LineCase{"EmptyPhonetic",
                 QStringLiteral("fox, , a wild animal"),
                 {QStringLiteral("fox"), {}, QStringLiteral("a wild animal")}},
        LineCase{"FourParts",
                 QStringLiteral("a, b, c, d"),
                 {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c, d")}},
        LineCase{"LeadingComma", QStringLiteral(", meaning"), {{}, {}, QStringLiteral("meaning")}},
        LineCase{"FullWidthComma",
                 QStringLiteral("苹果，apple"),
                 {QStringLiteral("苹果，apple"), {}, {}}},
        // What spreadsheets, editors and notes write.
        LineCase{"QuotedFieldsKeepTheirCommas",
                 QStringLiteral("\"hello, world\",\"a greeting, informal\""),
                 {QStringLiteral("hello, world"), {}, QStringLiteral("a greeting, informal")}},
        LineCase{"DoubledQuoteIsOneQuote",
                 QStringLiteral("\"say \"\"hi\"\"\", 打招呼"),
                 {QStringLiteral("say \"hi\""), {}, QStringLiteral("打招呼")}},
        LineCase{
            "QuotedMeaningAfterPhonetic",
            QStringLiteral("apple,/ˈæpəl/,\"苹果, 苹果树\""),
            {QStringLiteral("apple"), QStringLiteral("/ˈæpəl/"), QStringLiteral("苹果, 苹果树")}},
        LineCase{"AQuoteInsideAFieldIsText",
                 QStringLiteral("6\" ruler, 尺"),
                 {QStringLiteral("6\" ruler"), {}, QStringLiteral("尺")}},
        LineCase{"TabSeparates",
                 QStringLiteral("apple\t苹果"),
                 {QStringLiteral("apple"), {}, QStringLiteral("苹果")}},
        LineCase{"TabKeepsCommasInTheFields",
                 QStringLiteral("run, ran\t/rʌn/\t跑, 运行"),
                 {QStringLiteral("run, ran"), QStringLiteral("/rʌn/"), QStringLiteral("跑, 运行")}},
        LineCase{"ListItemWithDash",
                 QStringLiteral("- apple - 苹果"),
                 {QStringLiteral("apple"), {}, QStringLiteral("苹果")}},
        LineCase{"ListItemWithColon",
                 QStringLiteral("* banana: 香蕉"),
                 {QStringLiteral("banana"), {}, QStringLiteral("香蕉")}},
        LineCase{"NumberedItemWithComma",
                 QStringLiteral("12. cherry, 樱桃"),
                 {QStringLiteral("cherry"), {}, QStringLiteral("樱桃")}},
        LineCase{"TaskItemWithFullWidthColon",
                 QStringLiteral("- [x] pear：梨"),
                 {QStringLiteral("pear"), {}, QStringLiteral("梨")}},
        LineCase{"ListItemWordOnly", QStringLiteral("+ grape"), {QStringLiteral("grape"), {}, {}}},
        LineCase{"PlainLineKeepsItsDash",
                 QStringLiteral("well - known"),
                 {QStringLiteral("well - known"), {}, {}}},
        LineCase{"HyphenIsNoMarker",
                 QStringLiteral("-ing, suffix"),
                 {QStringLiteral("-ing"), {}, QStringLiteral("suffix")}},
        LineCase{"TableRow",
                 QStringLiteral("| apple | /ˈæpəl/ | 苹果 |"),
                 {QStringLiteral("apple"), QStringLiteral("/ˈæpəl/"), QStringLiteral("苹果")}},
        LineCase{"TableRuleAddsNothing", QStringLiteral("|---|:---:|"), {{}, {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchVocabularyImport, TheFormatsExampleGivesThreeSectionsOfOneChapter) {
    // GIVEN the format's example text
    const QString text = QStringLiteral(
        "# Animals\n"
        "## Farm number=2\n"
        "cow, /kaʊ/, a female farm animal\n"
        "hen, a female chicken\n"
        "goat\n"
        "## Wild\n"
        "fox, , a wild animal of the dog family\n");

    // Size 2 is reached at "hen", so "goat" opens the next section under the same title, and "##
    // Wild" ends that one after a single word. The sections hold 2, 1 and 1 words.
    const BatchVocabularyImportResult result = parse(text);

    // THEN one chapter "Animals" holds the sections cut by the size and the second header
    ASSERT_EQ(result.chapters.size(), 1u);
    const PersonalChapter& chapter = result.chapters[0];
    EXPECT_EQ(chapter.chapterName, "Animals");
    EXPECT_EQ(testNames(chapter), QStringList({"Test 1-Farm", "Test 2-Farm", "Test 3-Wild"}));
    EXPECT_EQ(wordsOf(chapter.chapterData[0].wordsData), QStringList({"cow", "hen"}));
    EXPECT_EQ(wordsOf(chapter.chapterData[1].wordsData), QStringList({"goat"}));
    const PersonalWord& fox = chapter.chapterData[2].wordsData[0];
    EXPECT_EQ(fox.word, "fox");
    EXPECT_TRUE(fox.phonetic.isEmpty());
    EXPECT_EQ(fox.trans, "a wild animal of the dog family");
    EXPECT_EQ(chapter.chapterData[0].wordsData[0].phonetic, "/kaʊ/");
    // The chapter's count adds up its sections, 2 + 1 + 1. The result's own count is the same
    // because the text has one chapter.
    EXPECT_EQ(chapter.chapterWordsNumber, 4);
    EXPECT_EQ(result.wordCount, 4);

    ASSERT_EQ(result.sections.size(), 3u);
    EXPECT_EQ(result.sections[0].sectionName, "Farm");
    // The size made this cut, not a new header, so the section keeps the number of the first "##"
    // header.
    EXPECT_EQ(result.sections[1].headerIndex, 1);
    EXPECT_EQ(result.sections[2].sectionName, "Wild");
    EXPECT_EQ(result.sections[2].headerIndex, 2);
    EXPECT_EQ(result.sections[2].chapterName, "Animals");
}

TEST(BatchVocabularyImport, RecordsCarryPositionsLanguageAndIds) {
    // The three numbered words fill the first section exactly and "y" spills over, which gives a
    // second record whose id can be compared.
    const BatchVocabularyImportResult result =
        parse(QStringLiteral("## A number=3\n") + numberedLines(3) + QStringLiteral("y\n"));

    const PersonalTest& first = result.chapters[0].chapterData[0];
    EXPECT_EQ(first.wordsNumber, 3);
    EXPECT_EQ(first.correctRate, 0);
    EXPECT_EQ(first.dictionaryName, "english");
    // The id is the clock's value, a dash and a counter that starts at 0 and goes up by one with
    // the next section.
    EXPECT_EQ(first.id, "1700000000123456-0");
    EXPECT_EQ(result.chapters[0].chapterData[1].id, "1700000000123456-1");
    for (int i = 0; i < 3; ++i) {
        const PersonalWord& word = first.wordsData[i];
        // Positions start at 1 within a section. The field can be empty, as value_or in dumpOf()
        // shows, and an empty one would fail here.
        EXPECT_EQ(word.index, i + 1);
        EXPECT_EQ(word.practiced, false);
        EXPECT_EQ(word.correct, false);
        EXPECT_TRUE(word.audioSrc.isEmpty());
        EXPECT_TRUE(word.imageSrc.isEmpty());
        EXPECT_TRUE(word.imageSources.isEmpty());
    }
    // The flat list holds the same words as the chapter's section.
    EXPECT_EQ(wordsOf(result.sections[0].words), wordsOf(first.wordsData));
}

TEST(BatchVocabularyImport, TwoHundredFiftyLinesWithoutHeaderMakeThreeUntitledSections) {
    const BatchVocabularyImportResult result = parse(numberedLines(250));

    ASSERT_EQ(result.chapters.size(), 1u);
    EXPECT_EQ(result.chapters[0].chapterName, "Default");
    EXPECT_EQ(testNames(result.chapters[0]), QStringList({"Test 1", "Test 2", "Test 3"}));
    ASSERT_EQ(result.sections.size(), 3u);
    // Without a size in the text a section ends at 100 words, so 250 lines leave 50 for the last
    // one. With no header read, the header number stays 0 and the section is called by its
    // numbered name.
    const std::vector<size_t> sizes{100, 100, 50};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.sections[i].words.size(), sizes[i]);
        EXPECT_FALSE(result.sections[i].hasTitle);
        EXPECT_EQ(result.sections[i].headerIndex, 0);
        EXPECT_EQ(result.sections[i].sectionName, QStringLiteral("Test %1").arg(i + 1));
    }
    EXPECT_EQ(result.wordCount, 250);
}

struct LayoutCase {
    const char* name;
    QString text;
    // "chapter: test names" per kept chapter.
    QStringList chapters;
    // One entry per section in text order, running on across chapters; headerIndex below is laid
    // out the same way.
    std::vector<bool> hasTitle;
    std::vector<int> headerIndex;
};

class SectionLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SectionLayout, HeadersAndSizesCutTheWordsIntoSections) {
    const LayoutCase& c = GetParam();
    const BatchVocabularyImportResult result = parse(c.text);

    QStringList chapters;
    for (const PersonalChapter& chapter : result.chapters) {
        chapters.append(chapter.chapterName + ": " + testNames(chapter).join(", "));
    }
    EXPECT_EQ(chapters, c.chapters);
    std::vector<bool> hasTitle;
    std::vector<int> headerIndex;
    for (const BatchVocabularyImportSection& section : result.sections) {
        hasTitle.push_back(section.hasTitle);
        headerIndex.push_back(section.headerIndex);
    }
    EXPECT_EQ(hasTitle, c.hasTitle);
    EXPECT_EQ(headerIndex, c.headerIndex);
}

// The header number counts "##" lines over the whole text: after "## A", x, "# B", y the second
// section has no title but still number 1. A "#" line ends the running section, while a "##" line
// takes over the untitled words before it, so x and y before "## A" share "Test 1-A" with z. Size
// 0 still puts one word in a section. "###Extra" is a section header whose title keeps the third
// sharp sign. A chapter that ends up without words is left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, SectionLayout,
    ::testing::Values(
        LayoutCase{"SizeZeroCutsAfterEveryWord",
                   "## A number=0\nx\ny\n",
                   {"Default: Test 1-A, Test 2-A"},
                   {true, true},
                   {1, 1}},
        LayoutCase{"WordsBeforeTheFirstHeaderJoinIt",
                   "x\ny\n## A\nz\n",
                   {"Default: Test 1-A"},
                   {true},
                   {1}},
        LayoutCase{"ChapterHeaderAfterTitledSection",
                   "## A\nx\n# B\ny\n",
                   {"Default: Test 1-A", "B: Test 1"},
                   {true, false},
                   {1, 1}},
        LayoutCase{"HeaderAfterChapterWordsTakesThem",
                   "# B\nx\ny\n## C\nz\n",
                   {"B: Test 1-C"},
                   {true},
                   {1}},
        LayoutCase{"FirstLineChapterHeaderNamesTheFirstChapter",
                   "# First\nx\n",
                   {"First: Test 1"},
                   {false},
                   {0}},
        // A sharp sign anywhere makes a header, even inside what looks like a word.
        LayoutCase{"SharpInAWordIsAChapterHeader",
                   "x\nC#, a language\ny\n",
                   {"Default: Test 1", "C, a language: Test 1"},
                   {false, false},
                   {0, 0}},
        LayoutCase{"SpeakerLabelsAndBlankLinesAreIgnored",
                   "MAN:\n\n  \nx\nWOMAN:\n",
                   {"Default: Test 1"},
                   {false},
                   {0}},
        LayoutCase{
            "HashesLeftInTheTitle", "###Extra\nx\n", {"Default: Test 1-#Extra"}, {true}, {1}},
        LayoutCase{"ChapterWithoutTitleTakesTheDefaultName",
                   "#\nx\n# B\ny\n",
                   {"Default: Test 1", "B: Test 1"},
                   {false, false},
                   {0, 0}},
        LayoutCase{"NoWordsNoChapters", "# A\n## B\n, only a meaning\n", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchVocabularyImport, SectionHeaderTakesTitleAndSizeAnywhereOnTheLine) {
    // The 3 in the title is not taken for the size, which is the number behind "number=". 21 words
    // against a size of 20 leave one for a second section, so chapterData[1] exists.
    const BatchVocabularyImportResult result =
        parse(QStringLiteral("## Unit 3 number=20\n") + numberedLines(21));

    ASSERT_EQ(result.sections.size(), 2u);
    EXPECT_EQ(result.sections[0].sectionName, "Unit 3");
    EXPECT_EQ(result.sections[0].words.size(), 20u);
    EXPECT_EQ(result.chapters[0].chapterData[1].name, "Test 2-Unit 3");
}

TEST(BatchVocabularyImport, AnOverlongSizeSaturatesInsteadOfFailing) {
    // GIVEN a size far beyond the int range
    const QString text =
        QStringLiteral("## Big number=99999999999999999999999\n") + numberedLines(150);

    // WHEN parsed THEN it neither throws nor cuts: all words stay in one section
    BatchVocabularyImportResult result;
    ASSERT_NO_THROW(result = parse(text));
    // 150 words exceed the 100 that fit in a section when the text gives no size, so a single
    // section shows that the huge size took effect and was not ignored or wrapped to something
    // small.
    ASSERT_EQ(result.sections.size(), 1u);
    EXPECT_EQ(result.sections[0].words.size(), 150u);
    EXPECT_EQ(result.sections[0].sectionName, "Big");
}

TEST(BatchVocabularyImport, SentenceModePairsSentencesWithTranslations) {
    // The speaker labels are skipped before pairing, or "WOMAN:" would become the translation of
    // "How are you?". The last sentence has no partner, and the count of 1 shows that it adds no
    // record.
    const BatchVocabularyImportResult result =
        parse(QStringLiteral("MAN:\nHow are you?\nWOMAN:\n你好吗？\nI am fine.\n"), true);

    ASSERT_EQ(result.wordCount, 1);
    const PersonalWord& word = result.chapters[0].chapterData[0].wordsData[0];
    EXPECT_EQ(word.word, "How are you?");
    EXPECT_EQ(word.trans, "你好吗？");
    EXPECT_TRUE(word.phonetic.isEmpty());
}

TEST(BatchVocabularyImport, ASizeCutKeepsTheSentenceWaitingForItsTranslation) {
    // GIVEN three pairs, then a header lowering the size below them, then one more pair
    const QString text = QStringLiteral(
        "s1\nt1\ns2\nt2\ns3\nt3\n"
        "## A number=2\n"
        "s4\nt4\n");

    // No header stands before the first six lines, so the size is still 100 and s1 to s3 gather in
    // one section. The header then joins them and lowers the size to 2, and the cut is made when
    // the next sentence arrives.
    const BatchVocabularyImportResult result = parse(text, true);

    // THEN the cut at "s4" does not drop it: "t4" is its translation, not a new sentence
    ASSERT_EQ(result.sections.size(), 2u);
    // Three words stay together although the new size is 2, since a lowered size does not split
    // what is already gathered.
    EXPECT_EQ(wordsOf(result.sections[0].words), QStringList({"s1", "s2", "s3"}));
    ASSERT_EQ(result.sections[1].words.size(), 1u);
    const PersonalWord& fourth = result.sections[1].words[0];
    EXPECT_EQ(fourth.word, "s4");
    EXPECT_EQ(fourth.trans, "t4");
    EXPECT_EQ(fourth.index, 1);
    EXPECT_EQ(result.wordCount, 4);
}

TEST(BatchVocabularyImport, WindowsLineEndsAndCurlyApostrophesReadAsPlainText) {
    const QString unix = QStringLiteral("# A\n## B number=1\nit's, es\nx\n");
    QString windows = QString(unix).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // U+2019 is the curly mark that editors put for an apostrophe. The word expected below has the
    // plain one, so the parser has to turn it back.
    windows.replace(QLatin1Char('\''), QChar(0x2019));

    const BatchVocabularyImportResult a = parse(unix);
    const BatchVocabularyImportResult b = parse(windows);

    ASSERT_EQ(b.chapters.size(), 1u);
    EXPECT_EQ(testNames(a.chapters[0]), testNames(b.chapters[0]));
    EXPECT_EQ(b.chapters[0].chapterData[0].wordsData[0].word, "it's");
    EXPECT_EQ(b.chapters[0].chapterData[0].wordsData[0].trans, "es");
}

struct FileCase {
    const char* name;
    QString text;
    QStringList words;  // "word|phonetic|meaning"
};

class OrdinaryFiles : public ::testing::TestWithParam<FileCase> {};

// GIVEN the text of a file as spreadsheets, editors and notes write it WHEN parsed THEN each
// word has its phonetic and meaning, and no marker, quote or column name is taken for a word.
TEST_P(OrdinaryFiles, GiveTheirWordsAndMeanings) {
    QStringList words;
    // The loop binds to a member of the temporary result, which keeps the whole temporary alive
    // until the loop ends. A helper that returned a reference into the result need not give that
    // guarantee.
    for (const BatchVocabularyImportSection& section : parse(GetParam().text).sections) {
        for (const PersonalWord& word : section.words) {
            words << word.word + u'|' + word.phonetic + u'|' + word.trans;
        }
    }
    EXPECT_EQ(words, GetParam().words);
}

// In the first file the column names put the meaning before the phonetic, so "apple,苹果,/ˈæpəl/"
// comes out with its last two fields exchanged, and the trailing comma of the next row gives an
// empty phonetic. In the joined files the heading "## b" ends the swapped order of the first part,
// so "pear, 梨" is read word first again. The row of dashes in the Markdown table yields no word.
INSTANTIATE_TEST_SUITE_P(
    Files, OrdinaryFiles,
    ::testing::Values(
        FileCase{
            "CsvWithColumnNamesInItsOwnOrder",
            QStringLiteral("word,meaning,phonetic\r\napple,苹果,/ˈæpəl/\r\n"
                           "\"hello, world\",\"你好，世界\",\r\n"),
            {QStringLiteral("apple|/ˈæpəl/|苹果"), QStringLiteral("hello, world||你好，世界")}},
        FileCase{"ChineseColumnNamesWithTabs",
                 QStringLiteral("单词\t音标\t释义\ncat\t/kæt/\t猫\n"),
                 {QStringLiteral("cat|/kæt/|猫")}},
        FileCase{"MarkdownTable",
                 QStringLiteral("| Word | Meaning |\n|------|---------|\n| dog | 狗 |\n"),
                 {QStringLiteral("dog||狗")}},
        FileCase{"MarkdownList",
                 QStringLiteral("# Fruit\n\n- apple - 苹果\n- banana: 香蕉\n1. pear\n"),
                 {QStringLiteral("apple||苹果"), QStringLiteral("banana||香蕉"),
                  QStringLiteral("pear||")}},
        // Only the first line under a heading can name columns, and a name given twice is a
        // word list that holds such words.
        FileCase{"ColumnNamesOnlyFirst",
                 QStringLiteral("apple, 苹果\nword, meaning\n"),
                 {QStringLiteral("apple||苹果"), QStringLiteral("word||meaning")}},
        FileCase{"RoleNamedTwiceIsAWord",
                 QStringLiteral("english, 英语\nfrench, 法语\n"),
                 {QStringLiteral("english||英语"), QStringLiteral("french||法语")}},
        // Joined files: each under its heading with its own column names.
        FileCase{"JoinedFilesEachWithTheirColumns",
                 QStringLiteral("## a\nmeaning,word\n苹果,apple\n\n## b\npear, 梨\n"),
                 {QStringLiteral("apple||苹果"), QStringLiteral("pear||梨")}}),
    [](const auto& info) { return std::string(info.param.name); });

// GIVEN text with headings, column names, words and a line without a word WHEN previewed
// THEN each line with text shows what it will be, numbered as in the text, and the lines past
// the limit are counted.
TEST(BatchVocabularyImport, ThePreviewShowsHowEachLineIsRead) {
    using Kind = BatchVocabularyLinePreview::Kind;
    const QString text = QStringLiteral(
        "# Fruit\n## Red\nword\tmeaning\n\napple\t苹果\n,没有单词\ncherry\t樱桃\nfig\n\ngrape\n");
    const BatchVocabularyTextPreview preview = previewBatchVocabularyText(text, false, 5);
    QStringList shown;
    for (const BatchVocabularyLinePreview& line : preview.lines) {
        // Word and meaning go in through one arg() call, so a percent sign with a digit in the
        // text is not taken for a place to fill.
        shown << QStringLiteral("%1 %2 %3|%4")
                     .arg(line.lineNumber)
                     .arg(int(line.kind))
                     .arg(line.word, line.meaning);
    }
    // The list stands in parentheses because the macro would otherwise split it at the commas
    // inside the braces. Column names and skipped lines are shown with their raw text in word and
    // an empty meaning.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1 %1 Fruit|").arg(int(Kind::Chapter)),
                                  QStringLiteral("2 %1 Red|").arg(int(Kind::Section)),
                                  QStringLiteral("3 %1 word\tmeaning|").arg(int(Kind::ColumnNames)),
                                  QStringLiteral("5 %1 apple|苹果").arg(int(Kind::Word)),
                                  QStringLiteral("6 %1 ,没有单词|").arg(int(Kind::Skipped))}));
    EXPECT_EQ(preview.moreLines, 3);

    // Sentence mode pairs the lines.
    const BatchVocabularyTextPreview pairs =
        previewBatchVocabularyText(QStringLiteral("- Hello.\n- 你好。\n"), true, 10);
    ASSERT_EQ(pairs.lines.size(), 2u);
    EXPECT_EQ(pairs.lines[0].kind, Kind::Sentence);
    EXPECT_EQ(pairs.lines[1].kind, Kind::Translation);
    // The translation's entry repeats the sentence it belongs to and has its own text in meaning.
    // The list dashes are stripped in sentence mode as well.
    EXPECT_EQ(pairs.lines[1].word, QStringLiteral("Hello."));
    EXPECT_EQ(pairs.lines[1].meaning, QStringLiteral("你好。"));
}

// Every form a file may take, in one text: its chapters, sections, previews and records, which
// the parser's faster reading must give byte for byte as it always did.
QString everyFormOnce() {
    // The digest in EveryFormReadsAsItAlwaysDid is taken over the results of this text, so
    // changing a line here can change it too. Among the odd forms are doubled quotes, a quote that
    // is not closed, ideographic spaces (U+3000) around fields and mixed line ends. The last
    // header sets a size beyond the int range for the words added next.
    QString text = QStringLiteral(
        "loose, before any heading\n"
        "# Fruit\n"
        "## Red number=3\n"
        "word,meaning,phonetic\n"
        "apple,苹果,/ˈæpəl/\n"
        "\"hello, world\",\"你好，世界\",\n"
        "\"say \"\"hi\"\"\",  \"打\"\"招呼\"\"\" , x\n"
        "\"open, unclosed,meaning\n"
        "cherry\t樱桃\n"
        "  \u3000spaced out \u3000, /ˈspeɪst/ , 空 , with, more, commas  \n"
        "\n"
        "MAN:\n"
        "WOMAN:\n"
        "## Tables\n"
        "| Word | Meaning |\n"
        "|:-----|------:|\n"
        "| dog | 狗 |\n"
        "|| \n"
        "## Lists\n"
        "- apple - 苹果\n"
        "* banana: 香蕉\n"
        "+ [x] kiwi \u2013 奇异果\n"
        "\u2022 lime\uFF1A青柠\n"
        "12) plum = 李子\n"
        "1. pear\n"
        "12345. not a list, 不是\n"
        ",没有单词\n"
        "it\u2019s, 它是\n"
        "# Second # chapter\n"
        "##\n"
        "one\r\n"
        "two, 二\r\n"
        "## number=99999999999999999999 Huge\n");
    for (int i = 0; i < 130; ++i) {
        // arg() puts the same number into each %1, so the first line is "w0, /p0/, m0". 130 words
        // are more than the 100 of a section without a given size, so the dump would change if the
        // huge size were ignored.
        text += QStringLiteral("w%1, /p%1/, m%1\n").arg(i);
    }
    text += QStringLiteral("#\n单词\t释义\ncat\t猫\n");
    return text;
}

QString dumpOf(const BatchVocabularyImportResult& result) {
    QString out = QString::number(result.wordCount) + u'\n';
    for (const PersonalChapter& chapter : result.chapters) {
        Json json = chapter.toJson();
        out += QString::fromStdString(jsonDump(json)) + u'\n';
    }
    for (const BatchVocabularyImportSection& section : result.sections) {
        out += section.chapterName + u'|' + section.sectionName + u'|' +
               QString::number(section.hasTitle) + u'|' + QString::number(section.headerIndex);
        for (const PersonalWord& word : section.words) {
            // A missing position is written as -1. Real ones start at 1, so the two cannot be
            // mixed up.
            out += u'|' + word.word + u'/' + word.phonetic + u'/' + word.trans + u'/' +
                   QString::number(word.index.value_or(-1));
        }
        out += u'\n';
    }
    return out;
}

TEST(BatchVocabularyImport, EveryFormReadsAsItAlwaysDid) {
    const QString text = everyFormOnce();
    QString dump = dumpOf(parse(text)) + dumpOf(parse(text, true));
    for (const bool sentences : {false, true}) {
        // The limit of 60 lies below the number of lines with text, as the 130 added words alone
        // exceed it, so the count of further lines enters the digest too.
        const BatchVocabularyTextPreview preview = previewBatchVocabularyText(text, sentences, 60);
        for (const BatchVocabularyLinePreview& line : preview.lines) {
            dump += QStringLiteral("%1 %2 %3|%4|%5\n")
                        .arg(line.lineNumber)
                        .arg(int(line.kind))
                        .arg(line.word, line.phonetic, line.meaning);
        }
        dump += QString::number(preview.moreLines) + u'\n';
    }
    const std::string digest =
        QCryptographicHash::hash(dump.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString();
    // The digest does not tell what changed, so a failure prints the complete dump, which can be
    // compared with one from an earlier state. A change to dumpOf() or to the preview format above
    // also calls for a new digest.
    EXPECT_EQ(digest, "86e95cebe09b9a68ff7713f980409584f539ba809b4c8b6c56fc987780b18a05")
        << dump.toStdString();
}

TEST(BatchVocabularyImport, ABlankChapterNameIsTheOnlyError) {
    try {
        // The name is a space and an ideographic space, so the check for a blank name has to cover
        // Unicode blanks and not just ASCII ones.
        parse(QStringLiteral("x\n"), false, QStringLiteral(" \u3000"));
        // Reached when nothing is thrown; FAIL() then ends the test. An exception of another type
        // passes the catch below and is reported by GoogleTest as a failure.
        FAIL() << "a blank chapter name was taken";
    } catch (const FormatException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr(QStringLiteral("common.enter.chapter.name")));
    }
}

}  // namespace
}  // namespace corvanta
