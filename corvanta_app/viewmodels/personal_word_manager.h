#pragma once

#include "models/personal_corpus.h"
#include "models/personal_corpus_repository.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

struct PersonalVocabularyDeduplicationResult {
    int removedWordCount = 0;
    int removedSectionCount = 0;

    bool operator==(const PersonalVocabularyDeduplicationResult&) const = default;
};

// The in-memory editing model of the personal vocabulary. Edits change the
// records at once and notify; the whole vocabulary is then written back through
// a chain that runs one save at a time, in the order asked for. An index out of
// range makes an operation do nothing. A failed write sets `errorMessage` and
// also fails the operation that asked for it.
class PersonalWordManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    // Without a repository it takes the installed default (the practice-data store).
    explicit PersonalWordManager(std::shared_ptr<PersonalCorpusRepository> repository = {},
                                 QObject* parent = nullptr);

    const std::vector<PersonalChapter>& chapters() const { return m_chapters; }
    bool isLoading() const { return m_isLoading; }
    // Null when there is no failure to show.
    QString errorMessage() const { return m_errorMessage; }
    int revision() const { return m_revision; }
    PersonalCorpusRepository& repository() const { return *m_repository; }

    QCoro::Task<void> loadCorpus();
    void clearLoadedCorpus();
    QCoro::Task<void> saveCorpus(bool notify = true);

    QCoro::Task<void> addChapter(QString name, QStringList tags);
    QCoro::Task<void> addChapters(std::vector<PersonalChapter> chapters);
    QCoro::Task<void> deleteChapter(int chapterIndex);
    QCoro::Task<void> renameChapter(int chapterIndex, QString name);
    QCoro::Task<void> updateChapterTags(int chapterIndex, QStringList tags);
    QCoro::Task<void> reorderChapter(int fromIndex, int toIndex);

    QCoro::Task<void> addTestToChapter(int chapterIndex, PersonalTest test);
    QCoro::Task<void> addTestsToChapter(int chapterIndex, std::vector<PersonalTest> tests);
    QCoro::Task<void> deleteTest(int chapterIndex, int testIndex);
    QCoro::Task<void> renameTest(int chapterIndex, int testIndex, QString name);
    QCoro::Task<void> updateTest(int chapterIndex, int testIndex, PersonalTest test);
    QCoro::Task<void> replaceTestWithMultiple(int chapterIndex, int testIndex,
                                              std::vector<PersonalTest> tests);
    QCoro::Task<void> reorderTest(int chapterIndex, int fromIndex, int toIndex);

    // Without indexes, works on every loaded chapter; with them (e.g. the
    // chapters a tag filter shows), only on those, so a word seen elsewhere does
    // not count as a duplicate.
    QCoro::Task<PersonalVocabularyDeduplicationResult> removeDuplicateWords(
        std::optional<std::vector<int>> chapterIndexes = std::nullopt);

    static PersonalVocabularyDeduplicationResult deduplicateChapters(
        std::vector<PersonalChapter>& chapters);
    static int countWordsInChapters(const std::vector<PersonalChapter>& chapters);
    static void reindexChapters(std::vector<PersonalChapter>& chapters);
    // Trimmed, blanks dropped, the first written form of each case-insensitive
    // duplicate kept.
    static QStringList cleanTags(const QStringList& tags);
    // The drag-and-drop move: `toIndex` is the drop position before the move.
    template <typename T>
    static bool moveEntry(std::vector<T>& list, int fromIndex, int toIndex);

signals:
    void changed();

private:
    bool hasChapter(int chapterIndex) const;
    bool hasTest(int chapterIndex, int testIndex) const;
    void reindexCorpus() { reindexChapters(m_chapters); }
    void calculateStats();
    void notifyListeners();
    // Every edit moves the mutation generation so that a load ending later never
    // replaces it.
    void commitOptimisticMutation();
    QCoro::Task<void> persistOptimisticMutation();
    QCoro::Task<void> saveCorpusNow(bool notify);

    std::shared_ptr<PersonalCorpusRepository> m_repository;
    std::vector<PersonalChapter> m_chapters;
    bool m_isLoading = false;
    QString m_errorMessage;
    int m_revision = 0;
    QFuture<void> m_saveChain;
    int m_loadGeneration = 0;
    int m_mutationGeneration = 0;
};

template <typename T>
bool PersonalWordManager::moveEntry(std::vector<T>& list, int fromIndex, int toIndex) {
    const int count = static_cast<int>(list.size());
    if (fromIndex < 0 || fromIndex >= count) {
        return false;
    }
    if (fromIndex < toIndex) {
        --toIndex;
    }
    if (toIndex < 0 || toIndex >= count || toIndex == fromIndex) {
        return false;
    }
    T entry = std::move(list[fromIndex]);
    list.erase(list.begin() + fromIndex);
    list.insert(list.begin() + toIndex, std::move(entry));
    return true;
}

}  // namespace corvanta
