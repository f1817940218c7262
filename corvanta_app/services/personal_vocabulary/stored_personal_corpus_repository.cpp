#include "services/personal_vocabulary/stored_personal_corpus_repository.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/serial_queue.h"
#include "widgets/app_processing_controller.h"

#include <memory>

namespace corvanta {

namespace {

constexpr int kSavingTaskDelayMs = 500;
constexpr const char* kField = "personal_corpus";

SerialQueue& writeOrder() {
    static SerialQueue queue;
    return queue;
}

// Shows "saving" only once an operation has run for 500 ms, and closes it when the operation
// ends, however it ends.
class SavingIndicator {
public:
    SavingIndicator(const TimerFactory& timers, AppProcessingController* processing)
        : m_timer(timers()), m_task(std::make_shared<AppProcessingTaskPtr>()) {
        m_timer->start(kSavingTaskDelayMs, false, [task = m_task, processing] {
            AppProcessingController* controller =
                processing ? processing : AppProcessingController::instance();
            AppProcessingOptions options;
            options.dismissible = false;
            options.blocksInteraction = false;
            *task = controller->show(UiI18n::tr(QStringLiteral("personalVocabulary.data.saving")),
                                     options);
        });
    }
    ~SavingIndicator() {
        m_timer->stop();
        if (*m_task) {
            (*m_task)->close();
        }
    }
    SavingIndicator(const SavingIndicator&) = delete;
    SavingIndicator& operator=(const SavingIndicator&) = delete;

private:
    std::unique_ptr<Timer> m_timer;
    std::shared_ptr<AppProcessingTaskPtr> m_task;
};

// A list, or a list held as JSON text; none otherwise.
std::optional<Json> decodedList(const Json& value) {
    return jsonListIfAny(value);
}

// A section whose words are the object items of its first present word list.
Json withObjectWordsOnly(Json section) {
    const Json* wordsValue =
        jsonFirstPresent(section, {"words_data", "wordsData", "word_data", "words"});
    if (!wordsValue) {
        return section;
    }
    Json words = Json::array();
    if (const std::optional<Json> list = decodedList(*wordsValue)) {
        for (const Json& word : *list) {
            if (word.is_object()) {
                words.push_back(word);
            }
        }
    }
    for (const char* alias : {"wordsData", "word_data", "words"}) {
        section.erase(alias);
    }
    section["words_data"] = std::move(words);
    return section;
}

struct EncodedChapters {
    Json chapters;
    QString text;
};

// Runs on a worker: the chapters' JSON, cleaned as the store keeps it, and its text.
EncodedChapters encodeChapters(std::vector<PersonalChapter> chapters) {
    EncodedChapters encoded{Json::array(), {}};
    for (const PersonalChapter& chapter : chapters) {
        encoded.chapters.push_back(
            sanitizePracticeCorpusValue(chapter.toJson(), QString::fromLatin1(kField)));
    }
    encoded.text = QString::fromStdString(jsonDump(encoded.chapters));
    return encoded;
}

}  // namespace

void installStoredPersonalCorpusRepository() {
    setDefaultPersonalCorpusRepositoryFactory(
        [] { return std::make_shared<StoredPersonalCorpusRepository>(); });
}

PersonalCorpusRevision& PersonalCorpusRevision::instance() {
    static PersonalCorpusRevision revision;
    return revision;
}

StoredPersonalCorpusRepository::StoredPersonalCorpusRepository()
    : StoredPersonalCorpusRepository(Options{}) {}

StoredPersonalCorpusRepository::StoredPersonalCorpusRepository(Options options)
    : m_options(std::move(options)) {
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
}

int StoredPersonalCorpusRepository::pendingWrites() {
    return writeOrder().pendingCount();
}

std::optional<PersonalChapter> StoredPersonalCorpusRepository::chapterFromRaw(const Json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    try {
        Json chapter = item;
        // Sections and words that are no objects are left out, and lists held as text are
        // read as lists, before the records read the rest. They are kept under the canonical
        // key only: an alias would be written back as a stale copy of the list.
        if (const Json* sectionsValue =
                jsonFirstPresent(chapter, {"chapter_data", "chapterData", "chapters"})) {
            Json sections = Json::array();
            if (const std::optional<Json> list = decodedList(*sectionsValue)) {
                for (const Json& section : *list) {
                    if (section.is_object()) {
                        sections.push_back(withObjectWordsOnly(section));
                    }
                }
            }
            chapter.erase("chapterData");
            chapter.erase("chapters");
            chapter["chapter_data"] = std::move(sections);
        }
        return PersonalChapter::fromJson(chapter);
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

std::vector<PersonalChapter> chaptersFromRawInBackground(Json raw) {
    std::vector<PersonalChapter> chapters;
    std::optional<Json> list =
        raw.is_array() ? std::optional<Json>(std::move(raw)) : decodedList(raw);
    if (!list) {
        return chapters;
    }
    for (const Json& item : *list) {
        if (std::optional<PersonalChapter> chapter =
                StoredPersonalCorpusRepository::chapterFromRaw(item)) {
            chapters.push_back(std::move(*chapter));
        }
    }
    return chapters;
}

}  // namespace

QCoro::Task<std::vector<PersonalChapter>> StoredPersonalCorpusRepository::chaptersFromRawAsync(
    Json raw) {
    // On a worker, which frees the list too: a chapter of thousands of words read in one turn
    // held the UI thread however often the reading gave way between chapters.
    QCoro::Task<std::vector<PersonalChapter>> reading =
        runBackgroundTask(&chaptersFromRawInBackground, std::move(raw));
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<std::vector<PersonalChapter>>>
StoredPersonalCorpusRepository::readChaptersIfPresent() {
    std::optional<Json> raw = co_await PracticeDataStorage::readPersonalCorpusRaw();
    if (!raw) {
        co_return std::nullopt;
    }
    // Older data stored the list as JSON text. The list is moved on, not copied: a copy of a
    // large vocabulary, and its freeing, held the UI thread.
    std::optional<Json> list = raw->is_array() ? std::move(raw) : decodedList(*raw);
    releaseInBackground(std::move(raw));
    if (!list) {
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<PersonalChapter>> reading = chaptersFromRawAsync(std::move(*list));
    co_return co_await std::move(reading);
}

QCoro::Task<bool> StoredPersonalCorpusRepository::writeNow(std::vector<PersonalChapter> chapters,
                                                           bool notifyObservers,
                                                           bool touchTimestamp) {
    const SavingIndicator indicator(m_options.timers, m_options.processing);
    EncodedChapters encoded = co_await runBackgroundTask(&encodeChapters, std::move(chapters));
    const bool saved = co_await m_storage.saveEncodedField(
        QString::fromLatin1(kField), std::move(encoded.text), std::move(encoded.chapters),
        touchTimestamp, touchTimestamp);
    if (saved && notifyObservers) {
        PersonalCorpusRevision::instance().bump();
    }
    co_return saved;
}

QCoro::Task<bool> StoredPersonalCorpusRepository::writeChapters(
    std::vector<PersonalChapter> chapters, bool notifyObservers, bool touchTimestamp) {
    auto saved = std::make_shared<bool>(false);
    auto owned = std::make_shared<std::vector<PersonalChapter>>(std::move(chapters));
    // The repository is a cheap facade; the queued job keeps its own copy.
    StoredPersonalCorpusRepository self = *this;
    SerialQueue::Job job([self, owned, saved, notifyObservers,
                                   touchTimestamp]() mutable -> QCoro::Task<> {
        *saved = co_await self.writeNow(std::move(*owned), notifyObservers, touchTimestamp);
    });
    // Named: this compiler destroys a temporary operand of co_await twice.
    QCoro::Task<> queued = writeOrder().enqueue(std::move(job));
    co_await std::move(queued);
    co_return *saved;
}

QCoro::Task<std::optional<bool>> StoredPersonalCorpusRepository::updateChapters(
    ChaptersUpdate update, bool notifyObservers, bool touchTimestamp) {
    auto answer = std::make_shared<std::optional<bool>>();
    StoredPersonalCorpusRepository self = *this;
    SerialQueue::Job job([self, update = std::move(update), answer, notifyObservers,
                                   touchTimestamp]() mutable -> QCoro::Task<> {
        std::vector<PersonalChapter> chapters = co_await self.readChapters();
        std::optional<std::vector<PersonalChapter>> changed = update(std::move(chapters));
        if (changed) {
            *answer = co_await self.writeNow(std::move(*changed), notifyObservers, touchTimestamp);
        }
    });
    // Named: this compiler destroys a temporary operand of co_await twice.
    QCoro::Task<> queued = writeOrder().enqueue(std::move(job));
    co_await std::move(queued);
    co_return *answer;
}

QCoro::Task<PersonalCorpusSectionWordDeletionResult>
StoredPersonalCorpusRepository::deleteWordsFromSection(int chapterIndex,
                                                       QMap<qint64, QString> wordsByIndex,
                                                       int sectionIndex) {
    if (wordsByIndex.isEmpty()) {
        co_return PersonalCorpusSectionWordDeletionResult{};
    }
    auto result = std::make_shared<PersonalCorpusSectionWordDeletionResult>();
    StoredPersonalCorpusRepository self = *this;
    SerialQueue::Job job([self, result, chapterIndex, sectionIndex,
                                   wordsByIndex = std::move(wordsByIndex)]() mutable
                                  -> QCoro::Task<> {
        const SavingIndicator indicator(self.m_options.timers, self.m_options.processing);
        PracticeDataStorage::Updater transform =
            [result, chapterIndex, sectionIndex,
             wordsByIndex](const std::optional<Json>& stored) -> std::optional<Json> {
            return withWordsDeleted(stored, chapterIndex, wordsByIndex, sectionIndex, *result);
        };
        PracticeDataStorage storage;
        result->saved = co_await storage.updateCorpusField(QString::fromLatin1(kField),
                                                           std::move(transform), true, true, true);
        if (result->saved) {
            PersonalCorpusRevision::instance().bump();
        }
    });
    // Named: this compiler destroys a temporary operand of co_await twice.
    QCoro::Task<> queued = writeOrder().enqueue(std::move(job));
    co_await std::move(queued);
    co_return *result;
}

}  // namespace corvanta
