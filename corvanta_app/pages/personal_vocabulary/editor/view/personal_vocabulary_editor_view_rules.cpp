/*
 * Turns the editor's counts, flags and widths into what its body shows, through plain functions
 * that keep no state. The main content and the table header are decided from the same input
 * struct, so their shared conditions have to change together. The section list is flattened into
 * one run of entries, each carrying its section's index.
 */
#include "personal_vocabulary_editor_view_rules.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

PersonalVocabularyEditorMainContent personalVocabularyEditorMainContent(
    const PersonalVocabularyEditorBodyInput& input) {
    const bool chapterImportWithoutSections = input.chapterImportMode && !input.hasImportSections;
    // Tested before the search, so an editor with no rows shows the empty state even while a
    // search is typed.
    if (input.rowCount == 0 || chapterImportWithoutSections) {
        return PersonalVocabularyEditorMainContent::emptyState;
    }
    if (input.searching && input.visibleCount == 0) {
        return PersonalVocabularyEditorMainContent::noResults;
    }
    if (!input.hasImportSections || input.searching) {
        return PersonalVocabularyEditorMainContent::flatList;
    }
    return PersonalVocabularyEditorMainContent::sectionList;
}

bool personalVocabularyEditorShowsTableHeader(const PersonalVocabularyEditorBodyInput& input) {
    const bool chapterImportWithoutSections = input.chapterImportMode && !input.hasImportSections;
    return input.rowCount > 0 && !chapterImportWithoutSections && input.wideWindow &&
           (!input.hasImportSections || input.searching);
}

bool personalVocabularyEditorUsesFixedRows(double listWidth, bool wideWindow) {
    const double margins = wideWindow ? 2 * 27 : 2 * 20;
    // On a wide window 654 px leaves exactly 600 and passes, while 653 leaves 599 and fails.
    return wideWindow && listWidth - margins >= 600;
}

int personalVocabularyEditorAudioPercent(qint64 completed, qint64 total) {
    if (total < 1) {
        return 0;
    }
    // Multiplying before dividing keeps the fraction in integers: 2 of 3 gives 200 / 3 = 66, where
    // 2 / 3 first would give 0.
    return static_cast<int>(std::clamp<qint64>(completed, 0, total) * 100 / total);
}

qint64 personalVocabularyEditorProgressDone(qint64 completed, qint64 total) {
    // The upper bound is raised to 0 first, since std::clamp needs it not to lie below the lower
    // one.
    return std::clamp<qint64>(completed, 0, std::max<qint64>(total, 0));
}

std::vector<PersonalVocabularyImportSectionEntry> buildPersonalVocabularyImportSectionEntries(
    const std::vector<BatchImportSectionDraft>& sections, int wordCount,
    const std::set<int>& expandedSections, bool compact) {
    using Entry = PersonalVocabularyImportSectionEntry;
    std::vector<Entry> entries;
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        entries.push_back({Entry::Kind::header, i});
        if (expandedSections.count(i) > 0) {
            std::vector<int> shown;
            for (int row : sections[static_cast<size_t>(i)].wordIndexes) {
                // Filtering comes before numbering, so position and isLast describe the rows
                // shown: indexes 4, 9, 2 with five words give rows 4 and 2 at positions 0 and 1.
                if (row >= 0 && row < wordCount) {
                    shown.push_back(row);
                }
            }
            if (!compact && !shown.empty()) {
                entries.push_back({Entry::Kind::tableHeader, i});
            }
            for (int j = 0; j < static_cast<int>(shown.size()); ++j) {
                entries.push_back({Entry::Kind::wordRow, i, shown[static_cast<size_t>(j)], j,
                                   j == static_cast<int>(shown.size()) - 1});
            }
        }
        entries.push_back({Entry::Kind::spacing, i});
    }
    return entries;
}

std::set<int> renumberExpandedSectionsAfterDelete(const std::set<int>& expanded, int deleted) {
    std::set<int> renumbered;
    for (int index : expanded) {
        if (index < deleted) {
            renumbered.insert(index);
        } else if (index > deleted) {
            // With {0, 2, 5} and section 2 deleted the result is {0, 4}.
            renumbered.insert(index - 1);
        }
    }
    return renumbered;
}

int personalVocabularyImportSectionAudioPercent(int totalWords, int wordsWithAudio) {
    if (totalWords <= 0) {
        return 0;
    }
    return static_cast<int>(std::round(100.0 * wordsWithAudio / totalWords));
}

}  // namespace corvanta
