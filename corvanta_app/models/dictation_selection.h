#pragma once

#include <QString>

#include "models/chapter_data.h"
#include "models/test_data.h"

namespace corvanta {

// The one chosen section. While testIndex lies inside chapter.chapterData, the section there
// is test.
struct DictationSelection {
    QString corpusName;
    QString corpusLabel;
    bool isArticle = false;
    int chapterIndex = 0;
    int testIndex = 0;
    ChapterData chapter;
    TestData test;

    // Builds a selection with its label resolved again and the chapter holding test.
    static DictationSelection create(const QString& corpusName, const QString& corpusLabel,
                                     bool isArticle, int chapterIndex, int testIndex,
                                     const ChapterData& chapter, const TestData& test);
    // A new selection whose chapter holds newTest at testIndex.
    DictationSelection withTest(const TestData& newTest) const;
};

}  // namespace corvanta
