/*
 * Checks the note text helpers and LearningNote's JSON reading by comparing whole results with
 * literal strings. HTML goes in and plain text, a character count, or rewritten HTML comes out,
 * while LearningNote::fromJson turns loosely typed members into fixed fields. The two tables feed
 * one parameterised test each; the single tests cover size limits, escaping, tag renaming and
 * clipboard content. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "services/learning_notes/learning_note.h"
#include "services/learning_notes/learning_note_text.h"

namespace corvanta {
namespace {

struct TextCase {
    // Becomes the test's suffix through the lambda at the end of the table, so it must be unique
    // and hold only letters, digits or underscores.
    const char* name;
    const char* html;
    const char* plain;
};

class LearningNotePlainText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LearningNotePlainText, givesTheVisibleText) {
    EXPECT_EQ(learningNotePlainText(QString::fromUtf8(GetParam().html)),
              QString::fromUtf8(GetParam().plain));
}

// Block ends and breaks turn into newlines, but a run shrinks: four breaks between a and b leave
// two newlines, one blank line. Blanks at the ends go, the no-break space included, so paragraphs
// holding just a space or a break give an empty text. A CR LF pair counts as one newline, not two.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNotePlainText,
    ::testing::Values(
        TextCase{"twoParagraphs", "<p>one</p><p>two</p>", "one\ntwo"},
        TextCase{"fourBreaks", "a<br><br><br><br>b", "a\n\nb"},
        TextCase{"scriptSkipped", "<p>x<script>alert(1)</script>y</p><style>p{}</style>", "xy"},
        TextCase{"leadingNoBreakSpace", "&nbsp;word", "word"},
        TextCase{"entitiesDecoded", "<p>a &lt;b&gt; &amp; c</p>", "a <b> & c"},
        TextCase{"carriageReturns", "a\r\nb\rc", "a\nb\nc"},
        TextCase{"nestedListItems", "<ul><li>x</li><li><b>y</b></li></ul>", "x\ny"},
        TextCase{"commentAndTemplate", "<!-- hidden --><template>t</template>ok", "ok"},
        TextCase{"blankParagraph", "<p> </p><p><br></p>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LearningNotePlainTextLimits, deeplyNestedMarkupIsReadWithoutTheParser) {
    // GIVEN far more nested tags than a note holds
    QString html;
    for (int i = 0; i < 60000; ++i) {
        html += QStringLiteral("<div>");
    }
    html += QStringLiteral("deep");
    // WHEN its text is taken THEN it comes back at once, tags left out
    EXPECT_EQ(learningNotePlainText(html), QStringLiteral("deep"));
    // The count is taken from the visible text, so the 60000 unclosed tags add nothing to the 4
    // letters.
    EXPECT_EQ(learningNoteCharacterCount(html), 4);
}

TEST(LearningNoteCharacterCount, countsGraphemeClusters) {
    // A family emoji is one character; an empty note counts none.
    EXPECT_EQ(learningNoteCharacterCount(QString::fromUtf8("<p>a👨‍👩‍👧é</p>")), 3);
    EXPECT_EQ(learningNoteCharacterCount(QStringLiteral("<p></p>")), 0);
}

TEST(LearningNoteHtmlFromText, makesEscapedParagraphsWithEmptyOnesForBlankLines) {
    // Each newline ends a paragraph, so the two in a row leave an empty line between them, written
    // as a paragraph with a break. The two spaces before e survive.
    EXPECT_EQ(learningNoteHtmlFromText(QStringLiteral("a<b> & \"c\" 'd'\n\n  e")),
              QStringLiteral("<p>a&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;</p><p><br></p><p>  e</p>"));
}

TEST(NormalizeLearningNoteHtml, renamesBoldAndItalicKeepingAttributesAndLeavesOtherTags) {
    // Tag names match whatever their case and as whole names: br and big begin with b but stay.
    // Outer blanks are trimmed, and so is the space inside the closing tag.
    EXPECT_EQ(normalizeLearningNoteHtml(
                  QStringLiteral("  <B class=\"x\">a</B ><br><i>b</i><big>c</big><em>d</em> ")),
              QStringLiteral("<strong class=\"x\">a</strong><br><em>b</em><big>c</big><em>d</em>"));
    EXPECT_EQ(normalizeLearningNoteHtml(QStringLiteral("   ")), QString());
}

TEST(LearningNoteHtmlFromClipboard, keepsOnlyTheBodysContentWithoutScriptsOrStyles) {
    // GIVEN clipboard HTML with a style block and meta tags in the head, and a script in the body
    const QString clipboard = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>p{color:red}</style>"
        "<link rel=\"stylesheet\" href=\"x.css\"></head>"
        "<body><p class=\"a&amp;b\">1 &lt; 2</p><script>alert(1)</script><b>bold</b><br></body>"
        "</html>");
    // WHEN it is cleaned THEN only the body's content stays, serialised and normalised
    EXPECT_EQ(learningNoteHtmlFromClipboard(clipboard),
              QStringLiteral("<p class=\"a&amp;b\">1 &lt; 2</p><strong>bold</strong><br>"));
}

struct ReadCase {
    const char* json;
    bool thumbed;
    qint64 thumbs;
};

class LearningNoteReaders : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LearningNoteReaders, readsFlagsAndCountsTolerantly) {
    const LearningNote note = LearningNote::fromJson(Json::parse(GetParam().json));
    // The text "true" counts as set, but "TRUE" and "yes" do not.
    EXPECT_EQ(note.thumbed, GetParam().thumbed) << GetParam().json;
    // Fractions are cut towards zero, so -2.5 gives -2, where rounding down would give -3. Text is
    // trimmed before it is read, and unreadable, null or absent counts become 0.
    EXPECT_EQ(note.thumbsCount, GetParam().thumbs) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNoteReaders,
    ::testing::Values(ReadCase{R"({"thumbed": true, "thumbs_number": 3})", true, 3},
                      ReadCase{R"({"thumbed": 1, "thumbs_number": " 12 "})", true, 12},
                      ReadCase{R"({"thumbed": "1", "thumbs_number": 4.9})", true, 4},
                      ReadCase{R"({"thumbed": "true", "thumbs_number": -2.5})", true, -2},
                      ReadCase{R"({"thumbed": "TRUE", "thumbs_number": "many"})", false, 0},
                      ReadCase{R"({"thumbed": "yes", "thumbs_number": null})", false, 0},
                      ReadCase{R"({"thumbed": 0})", false, 0}, ReadCase{R"({})", false, 0}));

TEST(LearningNoteRecord, readsTextFieldsAsTheirTextFormAndCopiesWithChanges) {
    const LearningNote note = LearningNote::fromJson(Json::parse(
        R"({"id": 42, "word": "apple", "note": "<p>x</p>", "updated_time": null, "user_email": "a@b.c"})"));
    EXPECT_EQ(note.id, QStringLiteral("42"));
    // QString() equals any empty string here, so this shows that null does not become the word
    // "null", not that the field is a null string.
    EXPECT_EQ(note.updatedTime, QString());
    // The nullopt argument leaves its field as it was; the other two replace the flag and the
    // count in the copy.
    const LearningNote liked = note.copyWith(std::nullopt, true, 7);
    EXPECT_TRUE(liked.thumbed);
    EXPECT_EQ(liked.thumbsCount, 7);
    EXPECT_EQ(liked.id, note.id);
    EXPECT_EQ(liked.html, note.html);
}

}  // namespace
}  // namespace corvanta
