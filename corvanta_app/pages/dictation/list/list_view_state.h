#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// The list settings the rows read.
struct ListSurfaceSettings {
    bool showOriginal = true;
    bool showTranslation = true;
    bool showErrorCompare = true;
    bool showOriginalOnJump = true;
    bool showPhonetic = true;
    bool showSyllables = false;
};

// The layout numbers of one pass of the list surface.
struct ListViewState {
    double screenWidth = 1280;
    // Unbounded when unset.
    std::optional<double> maxWidth;
    // The ambient text scale; the app's font scale stands in when there is none.
    std::optional<double> textScale;
    double appFontScale = 1.0;
    int wordCount = 0;
    int windowStart = 0;
    int windowCount = 0;

    bool compact() const;
    double rowWidth() const;
    double scale() const;
    int contentHeight() const;
    double cellFontSize() const;
    int firstVisibleIndex() const;
    int visibleCount() const;
};

// A row's judgement: correct, and final (the live row only once it is as long as the word or
// the field has lost focus).
struct ListRowStatus {
    bool correct = false;
    bool final = false;
};
ListRowStatus computeListRowStatus(const QString& word, const QString& answer, bool live,
                                   bool fieldFocused);
bool shouldShowListWrongAnswer(const ListSurfaceSettings& settings, ListRowStatus status);

// The status cell: the result marks once judged (or during the current word's review), else
// the audio icon.
enum class ListStatusIcon { audio, correctMark, wrongMark };
enum class ListStatusTone { neutral, correct, wrong, previewing };
struct ListStatusCell {
    ListStatusIcon icon = ListStatusIcon::audio;
    ListStatusTone tone = ListStatusTone::neutral;
    bool playing = false;
};
ListStatusCell listStatusCell(ListRowStatus status, bool listenOnly, bool isCurrentAndReviewing,
                              bool previewing);

// The badge floating over the active row; empty when there is nothing to show.
struct ListHintBadgeInput {
    QString word, phonetic, syllables, translation, answer;
    bool showWrongAnswer = false;
};
QString listHintBadgeText(const ListSurfaceSettings& settings, const ListHintBadgeInput& in);

// Widths the row layout gives, mirrored without laying a row out.
double estimatedListInputAreaWidth(const ListSurfaceSettings& settings, double rowWidth);

}  // namespace corvanta
