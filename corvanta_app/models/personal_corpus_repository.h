#pragma once

#include "models/personal_corpus.h"

#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// What a deletion of words from one stored section did. `deletedCount` counts the distinct
// positions that matched; they are gone only when `saved` is true.
struct PersonalCorpusSectionWordDeletionResult {
    int deletedCount = 0;
    bool saved = false;
    // The section's words after the deletion, `index` renumbered from 1; empty when nothing
    // matched.
    QList<Json> remainingWords;
};

// Reads and writes the practice-data field "personal_corpus". Failures are
// thrown as exceptions whose what() is the error's text.
class PersonalCorpusRepository {
public:
    // Changes the chapters read at its turn; none means nothing to write.
    using ChaptersUpdate =
        std::function<std::optional<std::vector<PersonalChapter>>(std::vector<PersonalChapter>)>;

    virtual ~PersonalCorpusRepository() = default;

    // Nothing when the field is absent or not a list.
    virtual QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() = 0;
    // An empty list when nothing usable is stored.
    QCoro::Task<std::vector<PersonalChapter>> readChapters();

    // With `notifyObservers` false the shared personal-corpus revision stays, so
    // pages that listen to it do not reload after the writer's own save. `touchTimestamp` false
    // saves quietly: no new practice-data timestamp and no upload. Answers what the store
    // answered: false when it refused the write (no account) or nothing changed.
    virtual QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters,
                                            bool notifyObservers, bool touchTimestamp = true) = 0;

    // Reads the chapters, changes them and writes them back, after every write asked for before
    // and before any asked for later, so that a change made on a fresh read is never lost to a
    // writer acting on an older one. None when the update wrote nothing, else the store's answer.
    virtual QCoro::Task<std::optional<bool>> updateChapters(ChaptersUpdate update,
                                                            bool notifyObservers = true,
                                                            bool touchTimestamp = true);

    // Removes the words at the given 0-based positions of one stored section when their text
    // there is still exactly the expected one.
    virtual QCoro::Task<PersonalCorpusSectionWordDeletionResult> deleteWordsFromSection(
        int chapterIndex, QMap<qint64, QString> wordsByIndex, int sectionIndex) = 0;

    // Earlier versions kept demo chapters here; there is nothing left to remove.
    virtual QCoro::Task<bool> removeLegacyDemoDataIfPresent();

    // The stored field after deleting from it, or none when nothing matched; `result` is filled
    // with the count and the remaining words. Shared by every repository so both delete alike.
    static std::optional<Json> withWordsDeleted(const std::optional<Json>& stored,
                                                int chapterIndex,
                                                const QMap<qint64, QString>& wordsByIndex,
                                                int sectionIndex,
                                                PersonalCorpusSectionWordDeletionResult& result);
};

// The repository that callers without one of their own use: the application installs the
// practice-data store's at start; without one, asking for it throws, so that no word is kept
// where it would be lost.
std::shared_ptr<PersonalCorpusRepository> defaultPersonalCorpusRepository();
void setDefaultPersonalCorpusRepositoryFactory(
    std::function<std::shared_ptr<PersonalCorpusRepository>()> factory);

// Keeps the field as JSON in memory, exactly as the store would hold it. Tests use it where
// the practice-data store is not the subject.
class InMemoryPersonalCorpusRepository : public PersonalCorpusRepository {
public:
    InMemoryPersonalCorpusRepository() = default;
    explicit InMemoryPersonalCorpusRepository(Json storedField)
        : m_storedField(std::move(storedField)) {}

    QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() override;
    QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters, bool notifyObservers,
                                    bool touchTimestamp = true) override;
    QCoro::Task<PersonalCorpusSectionWordDeletionResult> deleteWordsFromSection(
        int chapterIndex, QMap<qint64, QString> wordsByIndex, int sectionIndex) override;

    // Null until the first write when nothing was given.
    const Json& storedField() const { return m_storedField; }
    // What the next writes answer, as a store without an account would.
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }

    static Json serializeChapters(const std::vector<PersonalChapter>& chapters);
    static std::optional<std::vector<PersonalChapter>> parseChapters(const Json& field);

private:
    Json m_storedField;
    bool m_refusesWrites = false;
};

}  // namespace corvanta
