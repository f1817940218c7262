#pragma once

#include "models/personal_corpus.h"
#include "models/vocabulary_language.h"

#include <QString>

#include <functional>
#include <vector>

namespace corvanta {

// One word line of the batch-import text: "word", "word, meaning" or
// "word, phonetic, meaning, with further commas".
struct BatchVocabularyLine {
    QString word;
    QString phonetic;
    QString meaning;

    bool operator==(const BatchVocabularyLine&) const = default;
};

BatchVocabularyLine parseBatchVocabularyLine(const QString& line);

// One section the parser made, in the order it was finished. `words` are the same records as in
// the chapter's section.
struct BatchVocabularyImportSection {
    QString chapterName;
    QString sectionName;
    std::vector<PersonalWord> words;
    bool hasTitle = false;
    // The 1-based position of the "##" line in force over the whole text; 0 before the first.
    int headerIndex = 0;
};

struct BatchVocabularyImportResult {
    std::vector<PersonalChapter> chapters;
    std::vector<BatchVocabularyImportSection> sections;
    int wordCount = 0;
};

// Turns pasted or imported text into personal chapters: "#" lines start chapters, "##" lines
// sections (with an optional "number=N" size), every other line is a word, or in sentence mode a
// sentence followed by its translation. Stateless; writes nothing.
class BatchVocabularyImportParser {
public:
    static constexpr int kDefaultSectionSize = 100;

    // `nowMicros` gives the time in the sections' ids; the system clock unless set.
    explicit BatchVocabularyImportParser(std::function<qint64()> nowMicros = {});

    // Throws FormatException ("common.enter.chapter.name") when the chapter name is blank.
    BatchVocabularyImportResult parse(const QString& chapterName, const QString& text,
                                      const VocabularyLanguage& language, bool sentenceMode) const;

private:
    std::function<qint64()> m_nowMicros;
};

}  // namespace corvanta
