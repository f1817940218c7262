#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/login_user.h"
#include "models/word_data.h"

namespace corvanta {

// The two printed layouts, in this order.
enum class PdfWordBookLayout { dictationTable, wordCards };

enum class PdfWordBookWordRange { all, wrong };

// One section an opener hands to the word book: the corpus key, the chapter's `index` and the
// section's position within the chapter.
struct PdfWordBookSelection {
    QString corpusName;
    int chapterIndex = 0;
    int sectionIndex = 0;
    bool operator==(const PdfWordBookSelection&) const = default;
};

// A ready word list an opener hands over, printed as one book, chapter and section.
struct PdfWordBookInitialContent {
    QList<WordData> words;
    QString corpusTitle;
    QString chapterTitle;
    QString sectionTitle;
};

// How a word book page opens: what its opener hands over.
struct PdfWordBookOpening {
    std::optional<LoginUser> user = std::nullopt;
    std::optional<PdfWordBookSelection> initialSelection = std::nullopt;
    QList<PdfWordBookSelection> initialSelections = {};
    bool wrongOnly = false;
    std::optional<PdfWordBookInitialContent> initialContent = std::nullopt;
    // Used only with initial content.
    PdfWordBookLayout layout = PdfWordBookLayout::dictationTable;
};

// One card of the card layout; `index` is the word's position in the whole list.
struct PdfWordBookCardEntry {
    WordData word;
    int index = 0;
};

struct PdfWordBookCardPage {
    QList<PdfWordBookCardEntry> left;
    QList<PdfWordBookCardEntry> right;
};

}  // namespace corvanta
