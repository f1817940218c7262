#pragma once

#include "models/personal_corpus.h"
#include "models/vocabulary_language.h"

#include <QString>

#include <functional>
#include <optional>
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

// Which field of a line holds what, as a row of column names ("word,phonetic,meaning",
// "单词\t释义") gave it; -1 for a column the rows do not have.
struct BatchVocabularyColumns {
    int word = 0;
    int phonetic = -1;
    int meaning = -1;
};

// Splits one word line. Beyond the comma form, it reads what ordinary files hold: a tab
// separates instead of commas when the line has one; a field in double quotes keeps its commas
// (a doubled quote is one quote); a line of a Markdown table ("| a | b |") separates at its
// bars; a Markdown list marker ("- ", "1. ", "- [ ] ") is dropped, and a list item without a
// comma or tab separates word and meaning at " - ", " – ", " — ", ": ", "：" or " = ".
// `columns` maps the fields when a row of column names came first.
BatchVocabularyLine parseBatchVocabularyLine(const QString& line,
                                             const BatchVocabularyColumns* columns = nullptr);
// The columns a row of column names gives, or none when the line is not one: two fields or
// more, each a known name, the word's among them.
std::optional<BatchVocabularyColumns> batchVocabularyColumnNames(const QString& line);

// How the parser reads one line of the text, for the preview the learner sees before the
// words are made.
struct BatchVocabularyLinePreview {
    enum class Kind { Word, Chapter, Section, ColumnNames, Sentence, Translation, Skipped };
    int lineNumber = 0;  // 1-based
    Kind kind = Kind::Word;
    QString word;  // the title of a chapter or section line
    QString phonetic;
    QString meaning;
};

struct BatchVocabularyTextPreview {
    std::vector<BatchVocabularyLinePreview> lines;
    // Lines with text after the last one shown.
    qsizetype moreLines = 0;
};

// The first `maxLines` lines that hold text, read exactly as `parse` reads them; blank lines and
// speaker labels are left out. Only the lines shown and the rest's count are looked at.
BatchVocabularyTextPreview previewBatchVocabularyText(const QString& text, bool sentenceMode,
                                                      int maxLines);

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
