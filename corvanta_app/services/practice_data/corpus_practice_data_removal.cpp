/*
 * Removes one book's traces from the practice-data JSON and clears its marks in the statistics.
 * removeCorpusPracticeData and clearCorpusPracticeData first gather the ids and texts found in the
 * book's chapters, then hand them to deleteCorpusReviewData, which uses them to recognise the
 * book's entries in the wrong-word lists, the practised tests and the review corpus. Calendar
 * marks take a separate path: clearCorpusCalendarData awaits the installed writer, while
 * clearCorpusCalendarDays returns an edited copy of the statistics and stores nothing.
 */
#include "services/practice_data/corpus_practice_data_removal.h"

#include "models/json_value_utils.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// What identifies entries that came from one book. Ids are trimmed, texts are trimmed and
// lower-cased, and no set holds an empty string, so entries must be normalised the same way before
// a look-up.
struct CorpusSources {
    QSet<QString> testIds;
    QSet<QString> wordIds;
    QSet<QString> wordTexts;
};

QString trimmedText(const Json& value) {
    return jsTrim(jsonString(value));
}

QString normalizedWord(const Json& value) {
    return jsToLowerCase(jsTrim(jsonString(value)));
}

void insertNonEmpty(QSet<QString>& set, const QString& text) {
    if (!text.isEmpty()) {
        set.insert(text);
    }
}

// Walks chapters, sections and words, passing over whatever has an unexpected shape; a book that
// is not an array gives three empty sets, and matching then rests on the book's name.
CorpusSources collectSources(const Json& book) {
    CorpusSources sources;
    if (!book.is_array()) {
        return sources;
    }
    for (const Json& chapter : book) {
        const Json& sections = jsonValueAt(chapter, "chapter_data");
        if (!sections.is_array()) {
            continue;
        }
        for (const Json& section : sections) {
            if (!section.is_object()) {
                continue;
            }
            insertNonEmpty(sources.testIds, trimmedText(jsonValueAt(section, "id")));
            const Json& words = jsonValueAt(section, "words_data");
            if (!words.is_array()) {
                continue;
            }
            for (const Json& word : words) {
                if (!word.is_object()) {
                    continue;
                }
                insertNonEmpty(sources.wordIds, trimmedText(jsonValueAt(word, "id")));
                insertNonEmpty(sources.wordTexts, normalizedWord(jsonValueAt(word, "word")));
                // Ids in a word's input history count as ids of that word too, so an entry that
                // carries one of them is still recognised.
                const Json& history = jsonValueAt(word, "input_history");
                if (!history.is_array()) {
                    continue;
                }
                for (const Json& entry : history) {
                    if (entry.is_object()) {
                        insertNonEmpty(sources.wordIds, trimmedText(jsonValueAt(entry, "id")));
                    }
                }
            }
        }
    }
    return sources;
}

// A word of another book that merely shares a text stays when ids tell the words apart.
bool matchesSourceText(const QString& text, const QString& id, const QSet<QString>& sourceWordTexts,
                       const QSet<QString>& sourceWordIds) {
    // With source ids {"3"} and source text "apple", an entry "apple" with id "7" is no match
    // here, but an "apple" without an id is.
    return !text.isEmpty() && sourceWordTexts.contains(text) &&
           (id.isEmpty() || sourceWordIds.isEmpty());
}

// Filters a wrong-word list in place; the texts of removed entries are collected.
void filterWrongWords(Json& list, const QString& corpusName, const QSet<QString>& sourceWordIds,
                      const QSet<QString>& sourceWordTexts, QSet<QString>& removedTexts) {
    // Entries that are not objects cannot be attributed to a book and are kept in their place.
    Json kept = Json::array();
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            kept.push_back(entry);
            continue;
        }
        const QString id = trimmedText(jsonValueAt(entry, "id"));
        const QString text = normalizedWord(jsonValueAt(entry, "word"));
        // Any one of the three signs is enough: the book's name, a known word id, or a text match
        // where ids cannot decide.
        const bool remove = trimmedText(jsonValueAt(entry, "corpus_name")) == corpusName ||
                            (!id.isEmpty() && sourceWordIds.contains(id)) ||
                            matchesSourceText(text, id, sourceWordTexts, sourceWordIds);
        if (remove) {
            // Collected whichever sign matched; the set grows over both wrong-word lists and later
            // decides which review words go.
            insertNonEmpty(removedTexts, text);
        } else {
            kept.push_back(entry);
        }
    }
    list = std::move(kept);
}

// Returns a copy of the review corpus without the book's words. Sections and chapters left with
// nothing are dropped, and the word counts of the rebuilt ones are set anew, so they agree with
// the lists they describe.
Json filteredReviewCorpus(const Json& reviewCorpus, const QString& corpusName,
                          const QSet<QString>& sourceWordIds, const QSet<QString>& sourceWordTexts,
                          const QSet<QString>& removedWrongTexts) {
    const auto removesWord = [&](const Json& word) {
        const QString id = trimmedText(jsonValueAt(word, "id"));
        const QString text = normalizedWord(jsonValueAt(word, "word"));
        // A text removed from a wrong-word list takes the review word with it even if the ids
        // differ: once "run" is in removedWrongTexts, each review word "run" goes. The id look-up
        // needs no check for an empty id, because collectSources never stores one.
        return trimmedText(jsonValueAt(word, "corpus_name")) == corpusName ||
               sourceWordIds.contains(id) ||
               (!text.isEmpty() && removedWrongTexts.contains(text)) ||
               matchesSourceText(text, id, sourceWordTexts, sourceWordIds);
    };

    Json chapters = Json::array();
    for (const Json& chapter : reviewCorpus) {
        if (!chapter.is_object()) {
            chapters.push_back(chapter);
            continue;
        }
        Json copy = chapter;
        const Json& sections = jsonValueAt(chapter, "chapter_data");
        if (!sections.is_array()) {
            chapters.push_back(std::move(copy));
            continue;
        }
        Json keptSections = Json::array();
        qint64 chapterWords = 0;
        for (const Json& section : sections) {
            const Json& words = jsonValueAt(section, "words_data");
            if (!section.is_object() || !words.is_array()) {
                keptSections.push_back(section);
                // A section without a word list cannot be filtered, so it stays whole and its
                // stored count still goes into the chapter's total.
                if (section.is_object()) {
                    chapterWords += jsonInt(jsonValueAt(section, "words_number"));
                }
                continue;
            }
            Json keptWords = Json::array();
            for (const Json& word : words) {
                if (!word.is_object() || !removesWord(word)) {
                    keptWords.push_back(word);
                }
            }
            // This also drops a section whose word list was empty to begin with.
            if (keptWords.empty()) {
                continue;
            }
            Json sectionCopy = section;
            // The size has to be read before the next line moves the list away.
            sectionCopy["words_number"] = keptWords.size();
            sectionCopy["words_data"] = std::move(keptWords);
            chapterWords += jsonInt(sectionCopy["words_number"]);
            keptSections.push_back(std::move(sectionCopy));
        }
        if (keptSections.empty()) {
            continue;
        }
        copy["chapter_words_number"] = chapterWords;
        copy["chapter_data"] = std::move(keptSections);
        chapters.push_back(std::move(copy));
    }
    return chapters;
}

// Takes the place of a null writer and finishes without doing anything, so that callers can await
// a writer without testing for null after one has been set.
class NoCorpusCalendarDataWriter final : public CorpusCalendarDataWriter {
public:
    QCoro::Task<void> clearCorpusCalendarData(QString) override { co_return; }
};

// Returns a reference so that the setter can replace the shared pointer in place. The static is
// initialised on the first call, so even a setter called first creates the default writer before
// replacing it.
std::shared_ptr<CorpusCalendarDataWriter>& installedCalendarWriter() {
    static std::shared_ptr<CorpusCalendarDataWriter> writer = learningStatisticsCalendarWriter();
    return writer;
}

}  // namespace

void setCorpusCalendarDataWriter(std::shared_ptr<CorpusCalendarDataWriter> writer) {
    installedCalendarWriter() =
        writer ? std::move(writer) : std::make_shared<NoCorpusCalendarDataWriter>();
}

std::shared_ptr<CorpusCalendarDataWriter> corpusCalendarDataWriter() {
    return installedCalendarWriter();
}

// Removes the book itself, its review traces and its selection, and returns the ids of its
// sections so the caller can go on with them. The name is used as the key exactly as given,
// without trimming.
QSet<QString> LearningPlanPracticeData::removeCorpusPracticeData(Json& practiceData,
                                                                 const QString& corpusName) {
    if (!practiceData.is_object()) {
        return {};
    }
    const std::string key = corpusName.toStdString();
    // The sources have to be gathered before the erase, since the chapters they come from are gone
    // afterwards.
    CorpusSources sources = collectSources(jsonValueAt(practiceData, key));
    practiceData.erase(key);
    deleteCorpusReviewData(practiceData, corpusName, sources.testIds, sources.wordIds,
                           sources.wordTexts);
    if (const Json* selected = jsonFind(practiceData, "selected_corpus_name");
        selected && jsonString(*selected) == corpusName) {
        practiceData.erase("selected_corpus_name");
    }
    return sources.testIds;
}

// Cleans only the review data and leaves the book's own chapters and the selection in place.
// Unlike removeCorpusPracticeData it trims the name first, and a blank name changes nothing.
void LearningPlanPracticeData::clearCorpusPracticeData(Json& practiceData,
                                                       const QString& corpusName) {
    const QString name = jsTrim(corpusName);
    if (name.isEmpty() || !practiceData.is_object()) {
        return;
    }
    const CorpusSources sources = collectSources(jsonValueAt(practiceData, name.toStdString()));
    deleteCorpusReviewData(practiceData, name, sources.testIds, sources.wordIds, sources.wordTexts);
}

// Filters the wrong words first, then the practised tests and last the review corpus, because the
// review corpus needs the texts removed from both wrong-word lists. Without a review_data object
// or a review_corpus array the practice data is left untouched.
void LearningPlanPracticeData::deleteCorpusReviewData(Json& practiceData, const QString& corpusName,
                                                      const QSet<QString>& sourceTestIds,
                                                      const QSet<QString>& sourceWordIds,
                                                      const QSet<QString>& sourceWordTexts) {
    const Json* reviewData = jsonFind(practiceData, "review_data");
    const Json* reviewCorpus = jsonFind(practiceData, "review_corpus");
    const bool hasReviewData = reviewData && reviewData->is_object();
    const bool hasReviewCorpus = reviewCorpus && reviewCorpus->is_array();
    if (!hasReviewData && !hasReviewCorpus) {
        return;
    }
    // The filters work on a copy, which is written back in one step at the end.
    Json data = hasReviewData ? *reviewData : Json::object();

    QSet<QString> removedWrongTexts;
    if (auto wrong = data.find("wrong_words"); wrong != data.end() && wrong->is_array()) {
        filterWrongWords(*wrong, corpusName, sourceWordIds, sourceWordTexts, removedWrongTexts);
        // Keeps the stored count equal to the filtered list; filter_wrong_words below has no count
        // to update.
        data["words_number"] = data["wrong_words"].size();
    }
    if (auto filtered = data.find("filter_wrong_words");
        filtered != data.end() && filtered->is_array()) {
        filterWrongWords(*filtered, corpusName, sourceWordIds, sourceWordTexts, removedWrongTexts);
    }
    if (auto practiced = data.find("practiced_test");
        practiced != data.end() && practiced->is_array()) {
        Json kept = Json::array();
        for (const Json& record : *practiced) {
            if (record.is_object()) {
                const QString id = trimmedText(jsonValueAt(record, "id"));
                // Tests are matched by the book's name or by section id; texts play no part, and
                // an empty id never matches.
                if (trimmedText(jsonValueAt(record, "corpus_name")) == corpusName ||
                    (!id.isEmpty() && sourceTestIds.contains(id))) {
                    continue;
                }
            }
            kept.push_back(record);
        }
        *practiced = std::move(kept);
    }
    if (hasReviewCorpus) {
        practiceData["review_corpus"] = filteredReviewCorpus(
            *reviewCorpus, corpusName, sourceWordIds, sourceWordTexts, removedWrongTexts);
    }
    // If only review_corpus was present, this creates review_data as an empty object.
    practiceData["review_data"] = std::move(data);
}

// Takes the id by value, so it lives in the coroutine's frame while the write is awaited. A blank
// id ends the task without asking the writer.
QCoro::Task<void> LearningPlanPracticeData::clearCorpusCalendarData(QString corpusId) {
    const QString id = jsTrim(corpusId);
    if (id.isEmpty()) {
        co_return;
    }
    // Held for the whole write, even if another writer is installed meanwhile.
    const std::shared_ptr<CorpusCalendarDataWriter> writer = corpusCalendarDataWriter();
    co_await writer->clearCorpusCalendarData(id);
}

Json clearCorpusCalendarDays(const Json& statistics, const QString& corpusId,
                             const QString& practiceDataTimestamp, qint64 replacementRevision) {
    Json copy = statistics.is_object() ? statistics : Json::object();
    const std::string id = corpusId.toStdString();
    if (auto corpora = copy.find("corpora"); corpora != copy.end() && corpora->is_object()) {
        // Only days already stored for the book are reset; a book without an entry gets none,
        // though the stamps below are still written.
        if (auto corpus = corpora->find(id); corpus != corpora->end() && corpus->is_object()) {
            for (auto& [dayKey, day] : corpus->items()) {
                if (!day.is_object()) {
                    continue;
                }
                // The three fields are set even on a day that did not have them.
                day["started_section_keys"] = Json::array();
                day["completed_section_keys"] = Json::array();
                day["pending_review_words"] = 0;
            }
        }
    }
    const QString timestamp = jsTrim(practiceDataTimestamp);
    if (!timestamp.isEmpty()) {
        copy["corpus_data_timestamp"] = timestamp.toStdString();
    }
    copy["corpus_data_replacement_revision"] = replacementRevision;
    return copy;
}

}  // namespace corvanta
