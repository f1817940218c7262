/*
 * Checks the rules behind the word book selector and the account name without showing a window.
 * wordBookDataMatching turns preselected values into positions, one level at a time inside the
 * parent already chosen. WordBookDataSelectorState works on labels and positions: picks move
 * through book, chapter and section, and confirm() fixes the choice once a section is chosen.
 * Tables of cases cover the matching, the resets and the display names.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "account_menu.h"
#include "models/login_user.h"
#include "word_book_data_selector.h"

namespace corvanta {
namespace {

using Choice = WordBookDataSelectorState::Choice;

struct Section {
    std::string id;
    bool operator==(const Section&) const = default;
};

// Two books that share chapter and section labels, a book without chapters and a chapter
// without sections.
std::vector<WordBookDataLabelBook> labelTree() {
    // Only Book B's first chapter has a third section, so section 2 is valid there and nowhere
    // else.
    return {
        {"Book A", {{"Unit 1", {"Test 1", "Test 2"}}, {"Unit 2", {"Test 1"}}}},
        {"Book B", {{"Unit 1", {"Test 1", "Test 2", "Test 3"}}, {"Empty unit", {}}}},
        {"Book C", {}},
    };
}

// Labels repeat across parents but the ids do not, so a match has to come from the value and not
// from the label.
std::vector<WordBookDataBook<int, int, Section>> valueTree() {
    return {
        {10,
         "Book A",
         {{11, "Unit 1", {{{"a11"}, "Test 1"}, {{"a12"}, "Test 2"}}},
          {12, "Unit 2", {{{"a21"}, "Test 1"}}}}},
        {20, "Book B", {{21, "Unit 1", {{{"b11"}, "Test 1"}, {{"b12"}, "Test 2"}}}}},
    };
}

// An empty optional means nothing was preselected at that level. name becomes the test's suffix,
// so it must be unique and made of letters, digits and underscores.
struct MatchCase {
    const char* name;
    std::optional<int> book;
    std::optional<int> chapter;
    std::optional<std::string> section;
    Choice expected;
};

class SelectorMatchingTest : public ::testing::TestWithParam<MatchCase> {};

// GIVEN a preselection WHEN each level is matched inside its chosen parent THEN a missing value
// falls back to that level's first node and the levels below follow the chosen parent.
TEST_P(SelectorMatchingTest, MatchesEachLevelInsideItsParent) {
    const MatchCase& c = GetParam();
    const auto books = valueTree();
    Choice got;
    // Each level is searched only among the children of the node found above, so the calls must go
    // from book to section. The result is a position or nothing, and an empty list ends the walk.
    if (const auto b = wordBookDataMatching(books, c.book)) {
        got.book = static_cast<int>(*b);
        const auto& chapters = books[*b].chapters;
        if (const auto ch = wordBookDataMatching(chapters, c.chapter)) {
            got.chapter = static_cast<int>(*ch);
            // The case holds a plain string and the tree holds Section, so the value is wrapped;
            // an absent one stays empty and asks for the first node.
            std::optional<Section> wanted;
            if (c.section) {
                wanted = Section{*c.section};
            }
            if (const auto s = wordBookDataMatching(chapters[*ch].sections, wanted)) {
                got.section = static_cast<int>(*s);
            }
        }
    }
    EXPECT_EQ(got.book, c.expected.book);
    EXPECT_EQ(got.chapter, c.expected.chapter);
    EXPECT_EQ(got.section, c.expected.section);
}

// In chapter_of_another_book, 20 is at position 1, chapter 12 is not in that book and falls back
// to 0, and a21 is not in chapter 21 either, giving {1, 0, 0}. In book_gone, 99 falls back to Book
// A, so 21 and b12 are looked for there, not found, and both become 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorMatchingTest,
    ::testing::Values(MatchCase{"nothing_preselected", {}, {}, {}, {0, 0, 0}},
                      MatchCase{"exact_triple", 10, 12, "a21", {0, 1, 0}},
                      MatchCase{"section_of_another_chapter", 10, 11, "a21", {0, 0, 0}},
                      MatchCase{"chapter_of_another_book", 20, 12, "a21", {1, 0, 0}},
                      MatchCase{"book_gone", 99, 21, "b12", {0, 0, 0}},
                      MatchCase{"second_book_second_section", 20, 21, "b12", {1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectorMatching, NoNodesGiveNothingAndPointersMatchByIdentity) {
    // With no nodes there is no first one to fall back to, so the result is empty even for a
    // wanted value.
    EXPECT_FALSE(wordBookDataMatching(std::vector<WordBookDataSection<int>>{}, std::optional(1)));
    // Two equal-looking objects: the caller's own object is found, not its look-alike.
    auto first = std::make_shared<Section>(Section{"x"});
    // Section compares by content, but == on shared_ptr compares addresses, so the two differ
    // here.
    auto twin = std::make_shared<Section>(Section{"x"});
    std::vector<WordBookDataSection<std::shared_ptr<Section>>> sections{{first, "1"}, {twin, "2"}};
    EXPECT_EQ(wordBookDataMatching(sections, std::optional(twin)), 1u);
}

// GIVEN a value tree WHEN the learner confirms a choice THEN the result is the caller's own
// values of the chosen nodes.
TEST(SelectorState, ConfirmedChoiceMapsBackToTheNodesValues) {
    WordBookDataSelectorState state(labelTree(), {0, 1, 0}, "t", false);
    // From {0, 1, 0} the new book resets the choice to {1, 0, 0}; section 2 is then the third
    // section of its first chapter.
    state.pickBook(1);
    state.pickSection(2);
    ASSERT_TRUE(state.confirm());
    EXPECT_EQ(state.confirmedChoice()->book, 1);
    EXPECT_EQ(state.confirmedChoice()->chapter, 0);
    EXPECT_EQ(state.confirmedChoice()->section, 2);
}

struct CascadeCase {
    const char* name;
    Choice start;
    std::function<void(WordBookDataSelectorState&)> act;
    Choice expected;
    bool canConfirm;
};

class SelectorCascadeTest : public ::testing::TestWithParam<CascadeCase> {};

// GIVEN a starting choice WHEN the learner picks at one level THEN the levels below reset to
// their first node (or none), and confirm is possible only with a section.
TEST_P(SelectorCascadeTest, PickResetsTheLevelsBelow) {
    const CascadeCase& c = GetParam();
    WordBookDataSelectorState state(labelTree(), c.start, "t", false);
    c.act(state);
    EXPECT_EQ(state.bookIndex(), c.expected.book);
    EXPECT_EQ(state.chapterIndex(), c.expected.chapter);
    EXPECT_EQ(state.sectionIndex(), c.expected.section);
    EXPECT_EQ(state.canConfirm(), c.canConfirm);
    EXPECT_EQ(state.confirm(), c.canConfirm);
}

// Picking the same book again still resets the levels below. -1 marks a level with nothing chosen.
// The last case starts at chapter 9 of two: the state does not fall back to the first chapter as
// matching does, so chapter and section are both -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorCascadeTest,
    ::testing::Values(
        CascadeCase{"other_book_with_same_labels_resets",
                    {0, 1, 0},
                    [](auto& s) { s.pickBook(1); },
                    {1, 0, 0},
                    true},
        CascadeCase{"same_book_again_resets_too",
                    {0, 1, 0},
                    [](auto& s) { s.pickBook(0); },
                    {0, 0, 0},
                    true},
        CascadeCase{
            "book_without_chapters", {0, 0, 1}, [](auto& s) { s.pickBook(2); }, {2, -1, -1}, false},
        CascadeCase{"chapter_without_sections",
                    {1, 0, 2},
                    [](auto& s) { s.pickChapter(1); },
                    {1, 1, -1},
                    false},
        CascadeCase{"chapter_resets_section",
                    {0, 0, 1},
                    [](auto& s) { s.pickChapter(1); },
                    {0, 1, 0},
                    true},
        CascadeCase{"section_only", {1, 0, 0}, [](auto& s) { s.pickSection(2); }, {1, 0, 2}, true},
        CascadeCase{"out_of_range_picks_ignored",
                    {0, 0, 1},
                    [](auto& s) {
                        // Book 7 of three, chapter -1 and section 5 of two: an ignored pick must
                        // not reset anything either, so section 1 survives.
                        s.pickBook(7);
                        s.pickChapter(-1);
                        s.pickSection(5);
                    },
                    {0, 0, 1},
                    true},
        CascadeCase{"bad_initial_positions_choose_nothing_below",
                    {0, 9, 0},
                    [](auto&) {},
                    {0, -1, -1},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectorState, EmptyTreeChoosesNothingAndCannotConfirm) {
    WordBookDataSelectorState state({}, {}, "t", true);
    EXPECT_TRUE(state.bookLabels().isEmpty());
    EXPECT_TRUE(state.chapterLabels().isEmpty());
    EXPECT_FALSE(state.canConfirm());
    EXPECT_FALSE(state.confirm());
    EXPECT_FALSE(state.confirmedChoice());
}

TEST(SelectorState, ANewBookGivesTheRowsBelowNewKeys) {
    // A row keyed by its parent starts afresh even when the positions below stay 0.
    WordBookDataSelectorState state(labelTree(), {0, 0, 0}, "t", false);
    QSignalSpy changed(&state, &WordBookDataSelectorState::selectionChanged);
    const int chapterKey = state.chapterRowKey();
    const int sectionKey = state.sectionRowKey();
    state.pickBook(1);
    EXPECT_NE(state.chapterRowKey(), chapterKey);
    EXPECT_NE(state.sectionRowKey(), sectionKey);
    EXPECT_EQ(state.chapterLabels(), QStringList({"Unit 1", "Empty unit"}));
    // One pick changes the book and both row keys but is announced once.
    EXPECT_EQ(changed.count(), 1);
}

TEST(SelectorLayout, BottomSheetUpTo768Wide) {
    EXPECT_TRUE(WordBookDataSelectorState::isCompactWidth(768));
    EXPECT_FALSE(WordBookDataSelectorState::isCompactWidth(769));
}

struct NameCase {
    const char* email;
    const char* name;
};
// gtest finds this through the parameter's namespace, so it must stay beside NameCase; otherwise a
// failure prints the struct as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.email << '"';
}

class AccountDisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccountDisplayNameTest, NamesTheAccountFromItsEmail) {
    LoginUser user;
    user.email = QString::fromUtf8(GetParam().email);
    EXPECT_EQ(accountDisplayName(user), QString::fromUtf8(GetParam().name));
}

// Dots, underscores and hyphens split the part before the @, and a run of them counts once. Each
// word gets a capital while its other letters stay as typed: jOHN.mcDonald gives JOHN McDonald.
// Text without an @ is used whole. If no word is left the trimmed e-mail is shown, and blank input
// gives a fixed name.
INSTANTIATE_TEST_SUITE_P(Cases, AccountDisplayNameTest,
                         ::testing::Values(NameCase{"mary.jane_doe@example.com", "Mary Jane Doe"},
                                           NameCase{"a--b@example.com", "A B"},
                                           NameCase{"  @example.com ", "@example.com"},
                                           // Only separators: the e-mail, never a blank button.
                                           NameCase{"._-@example.com", "._-@example.com"},
                                           NameCase{"   ", "Corvanta"}, NameCase{"", "Corvanta"},
                                           NameCase{"ÉLODIE.x@example.fr", "ÉLODIE X"},
                                           NameCase{"élodie@example.fr", "Élodie"},
                                           NameCase{" no-at-sign ", "No At Sign"},
                                           NameCase{"jOHN.mcDonald@x.io", "JOHN McDonald"}));

}  // namespace
}  // namespace corvanta
