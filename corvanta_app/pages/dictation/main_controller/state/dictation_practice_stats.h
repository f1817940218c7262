#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "models/chapter_data.h"
#include "models/test_data.h"
#include "models/word_data.h"

namespace corvanta {

// Two words are the same record when nothing stored differs.
bool sameWordRecord(const WordData& a, const WordData& b);

// Counts of the open section, kept over the working list; changed by ±1 per answer.
struct DictationTestPracticeStats {
    QList<WordData> words;
    int total = 0;
    int correct = 0;
    int practiced = 0;

    static DictationTestPracticeStats fromTest(const TestData& test, const QList<WordData>& words);
    void applyWordChange(const WordData& oldWord, const WordData& newWord);
};

struct DictationChapterPracticeStats {
    int total = 0;
    int correct = 0;
    int practiced = 0;

    static DictationChapterPracticeStats fromChapter(const ChapterData& chapter);
    void applyWordChange(const WordData& oldWord, const WordData& newWord);
};

// The words answered in the current pass of one section, by original index in answer order.
class DictationReviewSession : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QString>& sectionKey() const { return m_sectionKey; }
    void reset(const QString& sectionKey);
    void record(const QString& inputValue, bool correct, const QString& sectionKey,
                const WordData& word);
    QList<WordData> wordsFor(const QString& sectionKey) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_sectionKey;
    std::vector<std::pair<qint64, WordData>> m_words;
};

}  // namespace corvanta
