/*
 * Counts a chapter's words: the stored total for ordinary books, distinct words plus planned
 * numbers for the review book.
 */
#include "models/corpus_word_count.h"

#include <QSet>

#include "services/utils/text_semantics.h"

namespace corvanta {

qint64 corpusChapterWordCount(const QString& corpusName, const ChapterData& chapter) {
    if (corpusName != QLatin1String("review_corpus")) {
        return chapter.totalWordsCount();
    }
    QSet<QString> words;
    qint64 unfilled = 0;
    for (const TestData& day : chapter.chapterData) {
        if (day.wordsData.isEmpty()) {
            unfilled += day.wordsNumber;
        }
        for (const WordData& word : day.wordsData) {
            // Trimmed and lower-cased, so " Apple" on one day and "apple" on another count once.
            words.insert(jsToLowerCase(jsTrim(word.word)));
        }
    }
    return words.size() + unfilled;
}

}  // namespace corvanta
