#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft.h"

#include <set>
#include <vector>

namespace corvanta {

// What the editor's body shows below its toolbar.
enum class PersonalVocabularyEditorMainContent { emptyState, noResults, flatList, sectionList };

struct PersonalVocabularyEditorBodyInput {
    int rowCount = 0;
    bool chapterImportMode = false;
    bool hasImportSections = false;
    // The raw search text is not empty (blanks only count as a search).
    bool searching = false;
    int visibleCount = 0;
    bool wideWindow = false;
};

// The first rule that holds: no rows (or a new chapter not yet divided) is the empty state, a
// search that matches nothing the no-results state, no sections or a search the flat list, else
// the section list.
PersonalVocabularyEditorMainContent personalVocabularyEditorMainContent(
    const PersonalVocabularyEditorBodyInput& input);
// The column header above the flat list: rows shown as a wide table.
bool personalVocabularyEditorShowsTableHeader(const PersonalVocabularyEditorBodyInput& input);

// The flat list's rows are fixed 40 px table rows only when the list, less its margins
// (2 × 27 wide, 2 × 20 narrow), still has 600 px; that needs a wide window.
bool personalVocabularyEditorUsesFixedRows(double listWidth, bool wideWindow);
inline constexpr int kPersonalVocabularyEditorFixedRowsCacheBuffer = 80;
inline constexpr int kPersonalVocabularyEditorSizedRowsCacheBuffer = 280;

// The audio button's percentage, rounded down; 0 without a total.
int personalVocabularyEditorAudioPercent(qint64 completed, qint64 total);
// The progress row's count, held within 0 … total.
qint64 personalVocabularyEditorProgressDone(qint64 completed, qint64 total);

// The section list is compact below 760 px.
inline bool personalVocabularyImportSectionListIsCompact(double width) {
    return width < 760;
}

// One entry of the section list, in the order the list draws them.
struct PersonalVocabularyImportSectionEntry {
    enum class Kind { header, tableHeader, wordRow, spacing };
    Kind kind = Kind::header;
    int sectionIndex = -1;
    int wordIndex = -1;
    // 0-based among the section's shown rows.
    int position = -1;
    bool isLast = false;

    bool operator==(const PersonalVocabularyImportSectionEntry&) const = default;
};

// Per section a header; for an expanded one its rows in range (repeats kept), on the wide layout
// after a column header when it shows any; then a gap, collapsed sections too.
std::vector<PersonalVocabularyImportSectionEntry> buildPersonalVocabularyImportSectionEntries(
    const std::vector<BatchImportSectionDraft>& sections, int wordCount,
    const std::set<int>& expandedSections, bool compact);

// After section `deleted` went: those below stay, it goes, those above move down one.
std::set<int> renumberExpandedSectionsAfterDelete(const std::set<int>& expanded, int deleted);

// round(withAudio ÷ total × 100), halves away from zero; 0 without words.
int personalVocabularyImportSectionAudioPercent(int totalWords, int wordsWithAudio);

}  // namespace corvanta
