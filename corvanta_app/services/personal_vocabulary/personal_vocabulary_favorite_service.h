#pragma once

#include "models/personal_corpus.h"
#include "models/personal_corpus_repository.h"
#include "models/word_data.h"
#include "services/utils/app_exception.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvanta {

// A favourite that could not be added; its text is an interface text.
class PersonalVocabularyFavoriteException : public AppException {
public:
    using AppException::AppException;
};

// What one add did. The keys are in the order they first came.
struct PersonalVocabularyFavoriteResult {
    int addedCount = 0;
    int skippedCount = 0;
    QStringList addedWordKeys;
    QStringList skippedWordKeys;
};

// The one road by which words of the rest of the application reach the personal vocabulary.
class PersonalVocabularyFavoriteService {
public:
    // Over the practice-data store when no repository is given.
    explicit PersonalVocabularyFavoriteService(
        std::shared_ptr<PersonalCorpusRepository> repository = {},
        std::function<qint64()> nowMicroseconds = {});

    // A personal word of a word-book word: only its text, translation, phonetic, audio, image
    // and splits go over, and its id becomes `input_box_id`.
    static PersonalWord fromWordData(const WordData& word);
    // Trimmed and lower-cased; empty for a blank word.
    static QString normalizeWord(const QString& text);

    QCoro::Task<std::vector<PersonalChapter>> readChapters();

    // Appends the words that the section does not hold yet to the named section of the named
    // chapter, making either when missing. Throws PersonalVocabularyFavoriteException when a
    // name is blank or the store refused the write.
    QCoro::Task<PersonalVocabularyFavoriteResult> addWords(QString chapterName, QString sectionName,
                                                           std::vector<PersonalWord> words);

private:
    std::shared_ptr<PersonalCorpusRepository> m_repository;
    std::function<qint64()> m_nowMicroseconds;
};

}  // namespace corvanta
