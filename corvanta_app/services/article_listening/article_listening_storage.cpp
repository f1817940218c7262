/*
 * Reads and rewrites the practice data map, where a started book's chapters lie under its corpus
 * name and kInfoKey holds the list of started books. The static functions work on a Json value
 * handed to them; saveStartedCorpus and deleteCorpus run them inside updateCorpusData, so a change
 * is worked out on the data that call supplies and not on an earlier read. Book names share the
 * top level of the map with the practice data's own fields, which is why both writes consult
 * isReservedCorpusName first: saving throws for such a name, deleting returns without doing
 * anything.
 */
#include "services/article_listening/article_listening_storage.h"

#include "models/json_value_utils.h"
#include "services/dictation/dictation_section_service.h"
#include "services/practice_data/learning_plan_practice_data.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr const char* kInfoKey = "article_corpus_info";

// Copies of the started-book entries that are maps.
Json infoEntries(const Json& data) {
    // Anything but an array gives an empty list, so callers can loop over the result or append to
    // it unchecked. Entries that are not objects are lost once a writer puts the result back under
    // kInfoKey.
    Json entries = Json::array();
    const Json& list = jsonValueAt(data, kInfoKey);
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (entry.is_object()) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

// What was stored of each section, by id.
QHash<QString, ArticleSection> storedSections(const Json& data, const QString& corpusName) {
    QHash<QString, ArticleSection> sections;
    const Json& chapters = jsonValueAt(data, corpusName.toStdString());
    if (!chapters.is_array()) {
        return sections;
    }
    for (const Json& chapter : chapters) {
        if (!chapter.is_object()) {
            continue;
        }
        for (const ArticleSection& section : ArticleChapter::fromJson(chapter).chapterData) {
            // A section without an id could not be matched again later, so it is left out. When an
            // id occurs twice, the section read last wins.
            if (!section.id.isEmpty()) {
                sections.insert(section.id, section);
            }
        }
    }
    return sections;
}

}  // namespace

// The names listed here are compared exactly, so one with blanks around it is not recognised;
// deleteCorpus trims before it asks.
bool ArticleListeningStorage::isReservedCorpusName(const QString& name) {
    const std::string key = name.toStdString();
    static const std::initializer_list<std::string_view> owned = {
        "review_data", "review_corpus", "personal_corpus", "learning_statistics", kInfoKey};
    return practice_layout::isMetadataKey(key) || std::find(owned.begin(), owned.end(), key) != owned.end();
}

QCoro::Task<Json> ArticleListeningStorage::readCorpusData() const {
    QCoro::Task<std::shared_ptr<const Json>> reading = PracticeDataStorage::readCorpusData();
    const std::shared_ptr<const Json> data = co_await std::move(reading);
    // The stored document is shared and const, so callers get a copy of their own. A null pointer
    // or a value that is not an object becomes an empty object.
    co_return data && data->is_object() ? *data : Json::object();
}

QCoro::Task<QSet<QString>> ArticleListeningStorage::readPracticedCorpusNames() const {
    QCoro::Task<Json> reading = readCorpusData();
    const Json data = co_await std::move(reading);
    co_return practicedCorpusNames(data);
}

QCoro::Task<ArticleChaptersByCorpus> ArticleListeningStorage::readCachedCorpora() const {
    QCoro::Task<Json> reading = readCorpusData();
    const Json data = co_await std::move(reading);
    co_return cachedCorpora(data);
}

QSet<QString> ArticleListeningStorage::practicedCorpusNames(const Json& data) {
    QSet<QString> names;
    const Json& list = jsonValueAt(data, kInfoKey);
    if (!list.is_array()) {
        return names;
    }
    for (const Json& entry : list) {
        if (entry.is_object()) {
            // Trimming makes "A" and " A " one started book, and a blank name counts as no book.
            const QString name = jsTrim(jsonString(jsonValueAt(entry, "corpus_name")));
            if (!name.isEmpty()) {
                names.insert(name);
            }
        }
    }
    return names;
}

ArticleChaptersByCorpus ArticleListeningStorage::cachedCorpora(const Json& data) {
    ArticleChaptersByCorpus corpora;
    if (!data.is_object()) {
        return corpora;
    }
    // Every top-level field is looked at, and a book is told by its shape alone: an array with at
    // least one object that yields sections. Other array fields, the started-book list among them,
    // drop out as long as fromJson finds no sections in their entries.
    for (const auto& [key, value] : data.items()) {
        if (!value.is_array()) {
            continue;
        }
        QList<ArticleChapter> chapters;
        for (const Json& entry : value) {
            if (!entry.is_object()) {
                continue;
            }
            ArticleChapter chapter = ArticleChapter::fromJson(entry);
            if (!chapter.chapterData.isEmpty()) {
                chapters.append(std::move(chapter));
            }
        }
        if (!chapters.isEmpty()) {
            corpora.insert(QString::fromStdString(key), std::move(chapters));
        }
    }
    return corpora;
}

// The given chapters decide which sections the book has; the store only supplies the practice
// fields of sections whose id it knows. Given s1 and s2 with s2 and s3 stored, s1 is written as
// given, s2 with its stored practice state, and s3 is no longer written.
Json ArticleListeningStorage::withStartedCorpus(Json data, const ArticleCorpusSummary& book,
                                                const QList<ArticleChapter>& chapters) {
    // The given chapters may be older than the store: a dictation since the catalogue loaded
    // answered into the stored sections, so their practice state and words come from there.
    const QHash<QString, ArticleSection> stored = storedSections(data, book.corpusName);
    Json list = Json::array();
    // The loop variable is a copy on purpose: its sections are edited below while the caller's
    // list stays as it was.
    for (ArticleChapter chapter : chapters) {
        for (ArticleSection& section : chapter.chapterData) {
            const auto found = stored.constFind(section.id);
            if (section.id.isEmpty() || found == stored.constEnd()) {
                continue;
            }
            section.recordTime = found->recordTime;
            section.practice = found->practice;
            section.correctRate = found->correctRate;
            section.practicedNumber = found->practicedNumber;
            section.wordsData = found->wordsData;
        }
        list.push_back(chapter.toJson());
    }
    // This replaces the book's old array, so it has to come after storedSections has read it.
    data[book.corpusName.toStdString()] = std::move(list);
    Json entries = infoEntries(data);
    bool listed = false;
    for (const Json& entry : entries) {
        const Json& name = jsonValueAt(entry, "corpus_name");
        listed = listed || (name.is_string() && jsonString(name) == book.corpusName);
    }
    // A book already listed keeps its entry untouched, so starting it again neither adds a second
    // entry nor refreshes the first.
    if (!listed) {
        entries.push_back(book.toStoredInfo());
    }
    data[kInfoKey] = std::move(entries);
    return data;
}

std::optional<Json> ArticleListeningStorage::withoutCorpus(Json data, const QString& trimmedName) {
    const std::string key = trimmedName.toStdString();
    // Asked before the removal below, which works on the same data. The answer also picks the kind
    // of removal: the whole corpus when the map has a field of that name, otherwise its review
    // data.
    const bool stored = data.contains(key);
    if (stored) {
        LearningPlanPracticeData::removeCorpusPracticeData(data, trimmedName);
    } else {
        LearningPlanPracticeData::deleteCorpusReviewData(data, trimmedName);
    }
    const Json entries = infoEntries(data);
    Json kept = Json::array();
    for (const Json& entry : entries) {
        // An entry without a name cannot be tied to this book and stays. The contains test must
        // come first, because operator[] on a const Json requires the key to exist. Deleting "A"
        // from entries named "A", " A " and "B" leaves just "B".
        if (!entry.contains("corpus_name") ||
            jsTrim(jsonString(entry["corpus_name"])) != trimmedName) {
            kept.push_back(entry);
        }
    }
    if (!stored && kept.size() == entries.size()) {
        return std::nullopt;
    }
    data[kInfoKey] = std::move(kept);
    return data;
}

QCoro::Task<> ArticleListeningStorage::saveStartedCorpus(ArticleCorpusSummary book,
                                                         QList<ArticleChapter> chapters) {
    // withStartedCorpus uses the name as a top-level key, so a reserved one would overwrite a
    // field of the practice data itself.
    if (isReservedCorpusName(book.corpusName)) {
        throw AppException(QStringLiteral("Reserved corpus name: ") + book.corpusName);
    }
    PracticeDataSaveOptions options;
    options.touchTimestamp = true;
    // The callback holds its own copies of the book and chapters, and it yields a value in every
    // case, whereas the one in deleteCorpus can decline to save.
    QCoro::Task<bool> saving = PracticeDataStorage().updateCorpusData(
        [book, chapters](Json data) -> std::optional<Json> {
            return withStartedCorpus(std::move(data), book, chapters);
        },
        options);
    co_await std::move(saving);
}

QCoro::Task<> ArticleListeningStorage::deleteCorpus(QString corpusName, QStringList sectionIds) {
    const QString name = jsTrim(corpusName);
    // A reserved name is one of the practice data's own fields, never a book of ours.
    if (name.isEmpty() || isReservedCorpusName(name)) {
        co_return;
    }
    PracticeDataSaveOptions options;
    options.touchTimestamp = true;
    QCoro::Task<bool> saving = PracticeDataStorage().updateCorpusData(
        [name](Json data) { return withoutCorpus(std::move(data), name); }, options);
    co_await std::move(saving);
    // This also runs when withoutCorpus found nothing to change. An exception from the update
    // above skips it.
    QCoro::Task<> deleting = DictationSaveService::deletePracticeDataForCorpus(name, sectionIds);
    co_await std::move(deleting);
}

}  // namespace corvanta
