#pragma once

#include "models/personal_corpus.h"
#include "services/utils/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace corvanta {

struct BatchVocabularyImportSection;

// One section an import will save: a name and the editor rows it holds. Only the name changes
// after construction (the import list's title field renames in place).
struct BatchImportSectionDraft {
    QString name;
    std::vector<int> wordIndexes;
    // "<rows before the import>:<header number>" of the parsed section the rows came from; none
    // when they did not come from a parse. Pieces with one key belong together.
    std::optional<QString> sourceSectionKey;

    Json toJson() const;
    static BatchImportSectionDraft fromJson(const Json& object);
    bool operator==(const BatchImportSectionDraft&) const = default;
};

// The saved state of an unfinished editor import: a new chapter, or new sections for an existing
// chapter. A value: it shares no list with the editor that wrote it.
struct PersonalVocabularyImportDraft {
    static constexpr int kDefaultSectionSize = 100;

    QString id;
    // As the account gave it, trimmed; "" while no account was known.
    QString accountIdentity;
    bool isChapterImport = false;
    QString chapterName;
    QString sectionName;
    QString targetChapterName;
    std::optional<int> targetChapterIndex;
    int sectionSize = kDefaultSectionSize;
    // A speech-language id such as "english", not a language tag.
    QString languageCode;
    QStringList speakerNames;
    // Every editor row in order, blank ones included.
    std::vector<PersonalWord> words;
    std::vector<BatchImportSectionDraft> sections;
    QDateTime updatedAt;

    bool isChapterDraft() const { return isChapterImport; }
    // The words whose trimmed text is not empty.
    int wordCount() const;
    PersonalVocabularyImportDraft copyWith(QString accountIdentity) const;

    // The 13 keys in their stored order.
    Json toJson() const;
    // Lenient: a missing or mistyped key reads as its default, never as an error.
    static PersonalVocabularyImportDraft fromJson(const Json& object);
};

// The section drafts of rows appended from a batch-import parse that start at row `startIndex`;
// none when no parsed section carried a title (the rows then join the last section).
std::optional<std::vector<BatchImportSectionDraft>> buildImportSectionDraftsFromParsedSections(
    int startIndex, const std::vector<BatchVocabularyImportSection>& parsedSections);

// The sections re-divided so that none holds more than `sectionSize` rows: pieces of one parsed
// section join again first, blank or vanished rows drop out, rows no section holds join the
// last. `validWordIndexes` are the rows with text, ascending. Throws std::invalid_argument for a
// size below 1.
std::vector<BatchImportSectionDraft> splitImportSectionsByOriginalBoundary(
    const QString& fallbackName, bool isChapterImport,
    const std::vector<BatchImportSectionDraft>& sections, int sectionSize,
    const std::vector<int>& validWordIndexes);

}  // namespace corvanta
