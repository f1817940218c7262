// The editor view's rules: which main content the body shows, when the flat list draws fixed
// table rows, and the import section list's entries, renumbering and layout switch.
#include "pages/personal_vocabulary/editor/view/personal_vocabulary_editor_view_rules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace corvanta {
namespace {

using Content = PersonalVocabularyEditorMainContent;
using Entry = PersonalVocabularyImportSectionEntry;
using Kind = PersonalVocabularyImportSectionEntry::Kind;

struct MainContentCase {
    const char* name;
    PersonalVocabularyEditorBodyInput input;
    Content content;
    bool tableHeader;
};

class MainContentChoice : public ::testing::TestWithParam<MainContentCase> {};

TEST_P(MainContentChoice, FirstRuleThatHoldsWins) {
    const MainContentCase& c = GetParam();
    EXPECT_EQ(personalVocabularyEditorMainContent(c.input), c.content);
    EXPECT_EQ(personalVocabularyEditorShowsTableHeader(c.input), c.tableHeader);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainContentChoice,
    ::testing::Values(
        // A new section with no words.
        MainContentCase{"NoRows", {.rowCount = 0, .wideWindow = true}, Content::emptyState, false},
        // Rows added to a new chapter before any split still show the empty state.
        MainContentCase{
            "ChapterImportWithoutSections",
            {.rowCount = 3, .chapterImportMode = true, .visibleCount = 3, .wideWindow = true},
            Content::emptyState,
            false},
        MainContentCase{"SearchWithoutMatch",
                        {.rowCount = 3, .searching = true, .visibleCount = 0, .wideWindow = true},
                        Content::noResults,
                        true},
        MainContentCase{"PlainRows",
                        {.rowCount = 3, .visibleCount = 3, .wideWindow = true},
                        Content::flatList,
                        true},
        MainContentCase{
            "PlainRowsNarrow", {.rowCount = 3, .visibleCount = 3}, Content::flatList, false},
        MainContentCase{"Sections",
                        {.rowCount = 3,
                         .chapterImportMode = true,
                         .hasImportSections = true,
                         .visibleCount = 0,
                         .wideWindow = true},
                        Content::sectionList,
                        false},
        // A search of blanks matches every row and still replaces the section list.
        MainContentCase{"SectionsWhileSearching",
                        {.rowCount = 3,
                         .hasImportSections = true,
                         .searching = true,
                         .visibleCount = 3,
                         .wideWindow = true},
                        Content::flatList,
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlatListRows, FixedTableRowsNeedSixHundredAfterTheMargins) {
    // On a window exactly 600 wide the layout is wide, but the rows are fixed only at 654.
    EXPECT_FALSE(personalVocabularyEditorUsesFixedRows(653, true));
    EXPECT_TRUE(personalVocabularyEditorUsesFixedRows(654, true));
    // A narrow window never has them, however wide its list.
    EXPECT_FALSE(personalVocabularyEditorUsesFixedRows(1000, false));
}

TEST(ToolbarProgress, PercentRoundsDownAndCountStaysWithinTheTotal) {
    EXPECT_EQ(personalVocabularyEditorAudioPercent(1, 3), 33);
    EXPECT_EQ(personalVocabularyEditorAudioPercent(5, 3), 100);
    EXPECT_EQ(personalVocabularyEditorAudioPercent(2, 0), 0);
    EXPECT_EQ(personalVocabularyEditorProgressDone(5, 3), 3);
    EXPECT_EQ(personalVocabularyEditorProgressDone(-1, 3), 0);
}

BatchImportSectionDraft section(const char* name, std::vector<int> indexes) {
    return BatchImportSectionDraft{QString::fromUtf8(name), std::move(indexes), std::nullopt};
}

TEST(ImportSectionEntries, OnlyOpenSectionsListTheirRowsInRange) {
    // GIVEN three sections, the second holding a row that no longer exists and a repeat
    const std::vector<BatchImportSectionDraft> sections{section("A", {0, 1}),
                                                        section("B", {2, 9, 2}), section("C", {3})};
    // WHEN the list is new (only section 0 open) on the wide layout
    const auto wide = buildPersonalVocabularyImportSectionEntries(sections, 4, {0}, false);
    // THEN section 0 shows its column header and rows, the others a header and a gap each
    EXPECT_EQ(wide, (std::vector<Entry>{{Kind::header, 0},
                                        {Kind::tableHeader, 0},
                                        {Kind::wordRow, 0, 0, 0, false},
                                        {Kind::wordRow, 0, 1, 1, true},
                                        {Kind::spacing, 0},
                                        {Kind::header, 1},
                                        {Kind::spacing, 1},
                                        {Kind::header, 2},
                                        {Kind::spacing, 2}}));
    // AND an open section keeps its repeats, skips the missing row, and on the compact layout
    // shows no column header
    const auto compact = buildPersonalVocabularyImportSectionEntries(sections, 4, {1}, true);
    EXPECT_EQ(compact, (std::vector<Entry>{{Kind::header, 0},
                                           {Kind::spacing, 0},
                                           {Kind::header, 1},
                                           {Kind::wordRow, 1, 2, 0, false},
                                           {Kind::wordRow, 1, 2, 1, true},
                                           {Kind::spacing, 1},
                                           {Kind::header, 2},
                                           {Kind::spacing, 2}}));
}

TEST(ImportSectionEntries, AnOpenSectionWithNoRowInRangeShowsNoColumnHeader) {
    const auto entries =
        buildPersonalVocabularyImportSectionEntries({section("A", {5, 6})}, 2, {0}, false);
    EXPECT_EQ(entries, (std::vector<Entry>{{Kind::header, 0}, {Kind::spacing, 0}}));
}

TEST(ImportSectionEntries, DeletingASectionRenumbersTheOpenOnes) {
    // Sections 0–4 with 1 and 3 open: deleting 1 leaves the former 3, now 2, open.
    EXPECT_EQ(renumberExpandedSectionsAfterDelete({1, 3}, 1), (std::set<int>{2}));
    EXPECT_EQ(renumberExpandedSectionsAfterDelete({0, 2, 4}, 2), (std::set<int>{0, 3}));
}

TEST(ImportSectionEntries, TheListIsCompactBelowSevenHundredSixty) {
    EXPECT_TRUE(personalVocabularyImportSectionListIsCompact(759));
    EXPECT_FALSE(personalVocabularyImportSectionListIsCompact(760));
}

TEST(ImportSectionEntries, AudioShareRoundsHalvesAway) {
    EXPECT_EQ(personalVocabularyImportSectionAudioPercent(4, 1), 25);
    EXPECT_EQ(personalVocabularyImportSectionAudioPercent(8, 1), 13);
    EXPECT_EQ(personalVocabularyImportSectionAudioPercent(0, 0), 0);
}

}  // namespace
}  // namespace corvanta
