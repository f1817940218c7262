#pragma once

#include "models/personal_corpus_repository.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/timers.h"

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace corvanta {

class AppProcessingController;

// Rises by one after every notifying personal-vocabulary write that the store reported as
// written; vocabulary pages reload on it.
class PersonalCorpusRevision : public RevisionCounter {
    Q_OBJECT

public:
    static PersonalCorpusRevision& instance();

private:
    PersonalCorpusRevision() = default;
};

// The personal vocabulary in the practice-data store. Instances hold nothing but their
// collaborators: the writes of every instance go through one process-wide queue in the order
// they were asked for, so a writer never overtakes an earlier one.
class StoredPersonalCorpusRepository : public PersonalCorpusRepository {
public:
    struct Options {
        // The saving indicator's delay; Qt timers when unset.
        TimerFactory timers;
        // Where the saving indicator shows; the process-wide controller when unset.
        AppProcessingController* processing = nullptr;
    };

    StoredPersonalCorpusRepository();
    explicit StoredPersonalCorpusRepository(Options options);

    QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() override;
    QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters, bool notifyObservers,
                                    bool touchTimestamp = true) override;
    QCoro::Task<std::optional<bool>> updateChapters(ChaptersUpdate update,
                                                    bool notifyObservers = true,
                                                    bool touchTimestamp = true) override;
    QCoro::Task<PersonalCorpusSectionWordDeletionResult> deleteWordsFromSection(
        int chapterIndex, QMap<qint64, QString> wordsByIndex, int sectionIndex) override;

    // The chapters of any decoded value, read on a worker: lists stored as JSON text are read,
    // items that are no chapter are skipped.
    static QCoro::Task<std::vector<PersonalChapter>> chaptersFromRawAsync(Json raw);
    // One chapter object, aliases read; none for anything that is no chapter.
    static std::optional<PersonalChapter> chapterFromRaw(const Json& item);

    // Operations still queued or running, across every instance.
    static int pendingWrites();

private:
    QCoro::Task<bool> writeNow(std::vector<PersonalChapter> chapters, bool notifyObservers,
                               bool touchTimestamp);

    Options m_options;
    PracticeDataStorage m_storage;
};

// Makes the store's repository the default of callers without one of their own.
void installStoredPersonalCorpusRepository();

}  // namespace corvanta
