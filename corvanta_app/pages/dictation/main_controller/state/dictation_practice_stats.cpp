/*
 * Counts the total, correct and practiced words of a section or chapter and remembers the answers
 * of the current pass. The counts are taken word by word, or from stored figures when no words are
 * loaded, and then follow single answers through applyWordChange, which needs the old word as well
 * as the new one. The review session holds the answers of one section at a time and signals after
 * each reset or record.
 */
#include "dictation_practice_stats.h"

#include <cmath>

namespace corvanta {

// The index is compared first, so words with different indexes are told apart without building any
// JSON.
bool sameWordRecord(const WordData& a, const WordData& b) {
    return a.originalIndex == b.originalIndex && a.toJson() == b.toJson();
}

namespace {

struct Counts {
    int total = 0;
    int correct = 0;
    int practiced = 0;
};

Counts countWords(const QList<WordData>& words) {
    Counts counts;
    counts.total = static_cast<int>(words.size());
    for (const WordData& word : words) {
        counts.correct += word.correct ? 1 : 0;
        counts.practiced += word.practiced ? 1 : 0;
    }
    return counts;
}

// A section whose words are not loaded counts from its stored figures.
Counts countStored(const TestData& test) {
    Counts counts;
    counts.total = static_cast<int>(test.wordsNumber);
    // Truncated, not rounded: 7 words at a normalised rate of 50 percent give 3.5 and so 3
    // correct.
    counts.correct = static_cast<int>(std::trunc(
        static_cast<double>(test.wordsNumber) *
        TestData::normalizeCorrectRatePercent(test.correctRate) / 100.0));
    // A stored count wins even when it is zero; without one, the practice flag counts the whole
    // section or nothing.
    if (test.practicedNumber) {
        counts.practiced = static_cast<int>(*test.practicedNumber);
    } else {
        counts.practiced = test.practice ? static_cast<int>(test.wordsNumber) : 0;
    }
    return counts;
}

// The two flags move their counters separately and only when they flip: a first correct answer
// adds 1 to both, a second correct one changes nothing.
void applyChange(int& correct, int& practiced, const WordData& oldWord, const WordData& newWord) {
    if (oldWord.correct != newWord.correct) {
        correct += newWord.correct ? 1 : -1;
    }
    if (oldWord.practiced != newWord.practiced) {
        practiced += newWord.practiced ? 1 : -1;
    }
}

}  // namespace

DictationTestPracticeStats DictationTestPracticeStats::fromTest(const TestData& test,
                                                                const QList<WordData>& words) {
    const Counts counts = words.isEmpty() ? countStored(test) : countWords(words);
    return {words, counts.total, counts.correct, counts.practiced};
}

void DictationTestPracticeStats::applyWordChange(const WordData& oldWord, const WordData& newWord) {
    applyChange(correct, practiced, oldWord, newWord);
}

DictationChapterPracticeStats DictationChapterPracticeStats::fromChapter(
    const ChapterData& chapter) {
    DictationChapterPracticeStats stats;
    for (const TestData& test : chapter.chapterData) {
        const Counts counts = test.wordsData.isEmpty() ? countStored(test)
                                                       : countWords(test.wordsData);
        stats.total += counts.total;
        stats.correct += counts.correct;
        stats.practiced += counts.practiced;
    }
    return stats;
}

void DictationChapterPracticeStats::applyWordChange(const WordData& oldWord,
                                                    const WordData& newWord) {
    applyChange(correct, practiced, oldWord, newWord);
}

void DictationReviewSession::reset(const QString& sectionKey) {
    m_sectionKey = sectionKey;
    m_words.clear();
    Q_EMIT changed();
}

void DictationReviewSession::record(const QString& inputValue, bool correct,
                                    const QString& sectionKey, const WordData& word) {
    // An unset key differs from any string, so the first record also takes this path.
    if (m_sectionKey != sectionKey) {
        m_sectionKey = sectionKey;
        m_words.clear();
    }
    WordData recorded = word;
    recorded.inputValue = inputValue;
    recorded.practiced = true;
    recorded.correct = correct;
    bool replaced = false;
    // A repeated answer replaces the earlier one in its place: indexes 4, 7, 4 leave 4, 7 with the
    // latest answer for 4.
    for (auto& [index, stored] : m_words) {
        if (index == word.originalIndex) {
            stored = recorded;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_words.emplace_back(word.originalIndex, recorded);
    }
    Q_EMIT changed();
}

QList<WordData> DictationReviewSession::wordsFor(const QString& sectionKey) const {
    QList<WordData> words;
    if (m_sectionKey != sectionKey) {
        return words;
    }
    for (const auto& entry : m_words) {
        words.append(entry.second);
    }
    return words;
}

}  // namespace corvanta
