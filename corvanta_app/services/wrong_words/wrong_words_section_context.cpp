/*
 * Derives display texts and word-swapped copies from a section, leaving the original unchanged.
 */
#include "services/wrong_words/wrong_words_section_context.h"

#include <QStringList>

namespace corvanta {

WrongWordsSectionContext WrongWordsSectionContext::withWords(QList<WordData> replacement) const {
    WrongWordsSectionContext copy = *this;
    // Corpus, chapter, test and section fields carry over.
    copy.words = std::move(replacement);
    return copy;
}

QString WrongWordsSectionContext::buttonText() const {
    // Empty parts keep their separators, so an empty section name leaves a trailing " · ".
    return QStringList{corpusLabel, chapterName, sectionName}.join(QStringLiteral(" · "));
}

QString WrongWordsSectionContext::title() const {
    return sectionName.isEmpty() ? chapterName : sectionName;
}

}  // namespace corvanta
