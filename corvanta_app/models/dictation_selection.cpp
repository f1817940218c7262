/*
 * Builds selections in which the chapter's section list and the chosen test agree. The test is put
 * into a copy of the chapter, and a change of test goes through create again with the other fields
 * kept.
 */
#include "models/dictation_selection.h"

#include "models/dictation_catalog.h"

namespace corvanta {

namespace {

ChapterData chapterHolding(const ChapterData& chapter, int testIndex, const TestData& test) {
    // An index outside the list, such as 3 with three sections, leaves the chapter as given.
    if (testIndex < 0 || testIndex >= chapter.chapterData.size()) {
        return chapter;
    }
    QList<TestData> sections = chapter.chapterData;
    sections[testIndex] = test;
    return chapter.copyWith({.chapterData = sections});
}

}  // namespace

DictationSelection DictationSelection::create(const QString& corpusName, const QString& corpusLabel,
                                              bool isArticle, int chapterIndex, int testIndex,
                                              const ChapterData& chapter, const TestData& test) {
    return DictationSelection{
        corpusName, specialCorpusLabel(corpusName, corpusLabel), isArticle, chapterIndex,
        testIndex,  chapterHolding(chapter, testIndex, test),    test};
}

DictationSelection DictationSelection::withTest(const TestData& newTest) const {
    return create(corpusName, corpusLabel, isArticle, chapterIndex, testIndex, chapter, newTest);
}

}  // namespace corvanta
