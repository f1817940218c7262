#pragma once

#include "models/word_data.h"

#include <QList>
#include <QString>

namespace corvanta {

// One section shown as word cards: built by the callers that open a section (the study panel,
// the learning plan, the personal vocabulary) and by the list controller when it replaces the
// words. Shared read-only once made.
struct WrongWordsSectionContext {
    QString corpusName;
    QString corpusLabel;
    int chapterIndex = 0;
    QString chapterName;
    int testIndex = 0;
    QString sectionName;
    QList<WordData> words;

    WrongWordsSectionContext withWords(QList<WordData> replacement) const;
    // The section button's text: book, chapter and section joined by " · ".
    QString buttonText() const;
    // The section's name, else the chapter's.
    QString title() const;
};

}  // namespace corvanta
