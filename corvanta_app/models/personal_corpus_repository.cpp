/*
 * Provides the shared read, change and write steps for the word book, the factory that supplies
 * the default repository, and a repository that keeps everything in one JSON value in memory.
 * Whole-book changes go through typed chapters: read, let the callback alter them, write. Deleting
 * words works on the stored JSON directly instead, so the records it leaves alone are not
 * converted and back. The in-memory writes report whether something was really stored.
 */
#include "models/personal_corpus_repository.h"

#include "models/json_value_utils.h"

#include <set>
#include <stdexcept>

namespace corvanta {

namespace {

// A word's text for the deletion's comparison: `word`, else `text`; an item that is no object
// is its own text.
QString deletionText(const Json& item) {
    if (!item.is_object()) {
        return jsonString(item);
    }
    // A null "word" hands over to "text", but an empty one does not: {"word": "", "text": "a"}
    // gives the empty text.
    if (const Json* word = jsonFind(item, "word"); word && !word->is_null()) {
        return jsonString(*word);
    }
    if (const Json* text = jsonFind(item, "text"); text && !text->is_null()) {
        return jsonString(*text);
    }
    return {};
}

int objectCount(const Json& list) {
    int count = 0;
    for (const Json& item : list) {
        count += item.is_object() ? 1 : 0;
    }
    return count;
}

}  // namespace

namespace {

// A function-local static is created at first use, so the factory can be installed during start-up
// whatever the order of static initialisation.
std::function<std::shared_ptr<PersonalCorpusRepository>()>& defaultFactory() {
    static std::function<std::shared_ptr<PersonalCorpusRepository>()> factory;
    return factory;
}

}  // namespace

std::shared_ptr<PersonalCorpusRepository> defaultPersonalCorpusRepository() {
    if (!defaultFactory()) {
        throw std::logic_error("No personal corpus repository is installed");
    }
    // Calls the factory every time, so whether callers share one repository is up to the installed
    // function.
    return defaultFactory()();
}

// Replaces the earlier factory; passing an empty function makes the next request for the default
// throw.
void setDefaultPersonalCorpusRepositoryFactory(
    std::function<std::shared_ptr<PersonalCorpusRepository>()> factory) {
    defaultFactory() = std::move(factory);
}

// Turns "nothing stored" into an empty list; use readChaptersIfPresent() where the difference
// matters.
QCoro::Task<std::vector<PersonalChapter>> PersonalCorpusRepository::readChapters() {
    std::optional<std::vector<PersonalChapter>> chapters = co_await readChaptersIfPresent();
    co_return chapters ? std::move(*chapters) : std::vector<PersonalChapter>{};
}

// Three outcomes: no value when the callback declined and nothing was written, otherwise the
// answer of writeChapters. The callback is taken by value so that it stays alive in the coroutine
// while the read is awaited.
QCoro::Task<std::optional<bool>> PersonalCorpusRepository::updateChapters(ChaptersUpdate update,
                                                                          bool notifyObservers,
                                                                          bool touchTimestamp) {
    std::vector<PersonalChapter> chapters = co_await readChapters();
    std::optional<std::vector<PersonalChapter>> changed = update(std::move(chapters));
    if (!changed) {
        co_return std::nullopt;
    }
    co_return co_await writeChapters(std::move(*changed), notifyObservers, touchTimestamp);
}

QCoro::Task<bool> PersonalCorpusRepository::removeLegacyDemoDataIfPresent() {
    co_return false;
}

// Returns the whole changed list, or no value when the address is out of range or no word matches.
// Words are matched by position and text: for a, b, c with {1: "b", 2: "x"} only b goes, and c
// stays because its text differs.
std::optional<Json> PersonalCorpusRepository::withWordsDeleted(
    const std::optional<Json>& stored, int chapterIndex, const QMap<qint64, QString>& wordsByIndex,
    int sectionIndex, PersonalCorpusSectionWordDeletionResult& result) {
    // Cleared first, so that every early return leaves a result of nothing deleted.
    result = {};
    if (!stored) {
        return std::nullopt;
    }
    std::optional<Json> chapters = jsonListIfAny(*stored);
    if (!chapters || chapterIndex < 0 || chapterIndex >= static_cast<int>(chapters->size()) ||
        !(*chapters)[chapterIndex].is_object()) {
        return std::nullopt;
    }
    Json chapter = (*chapters)[chapterIndex];
    const Json* sectionsValue = jsonFirstPresent(chapter, {"chapter_data", "chapterData", "chapters"});
    std::optional<Json> sections = sectionsValue ? jsonListIfAny(*sectionsValue) : std::nullopt;
    if (!sections || sectionIndex < 0 || sectionIndex >= static_cast<int>(sections->size()) ||
        !(*sections)[sectionIndex].is_object()) {
        return std::nullopt;
    }
    Json section = (*sections)[sectionIndex];
    const Json* wordsValue = jsonFirstPresent(section, {"words_data", "wordsData", "word_data", "words"});
    std::optional<Json> words = wordsValue ? jsonListIfAny(*wordsValue) : std::nullopt;
    if (!words) {
        return std::nullopt;
    }
    // Positions refer to the list before deletion, so all are collected first; removing while
    // matching would shift the later ones.
    std::set<qint64> positions;
    for (auto it = wordsByIndex.cbegin(); it != wordsByIndex.cend(); ++it) {
        const qint64 position = it.key();
        if (position < 0 || position >= static_cast<qint64>(words->size())) {
            continue;
        }
        if (deletionText((*words)[static_cast<std::size_t>(position)]) == it.value()) {
            positions.insert(position);
        }
    }
    if (positions.empty()) {
        return std::nullopt;
    }
    Json remaining = Json::array();
    for (std::size_t i = 0; i < words->size(); ++i) {
        if (positions.count(static_cast<qint64>(i)) != 0) {
            continue;
        }
        const Json& item = (*words)[i];
        // A bare text is turned into an object because it needs a place for its new index.
        Json kept = item.is_object() ? item : Json{{"word", item}};
        // Renumbers from 1 without gaps: after b is removed from a, b, c, the index of c is 2.
        kept["index"] = static_cast<int>(remaining.size()) + 1;
        remaining.push_back(std::move(kept));
    }
    result.deletedCount = static_cast<int>(positions.size());
    for (const Json& word : remaining) {
        result.remainingWords.append(word);
    }
    // The list may have been read under any of these names. Dropping them leaves "words_data" as
    // the only one, so the deleted words do not linger under another key.
    section.erase("wordsData");
    section.erase("word_data");
    section.erase("words");
    // The size has to be taken before the next line moves the list away.
    section["words_number"] = static_cast<int>(remaining.size());
    section["words_data"] = std::move(remaining);
    (*sections)[sectionIndex] = std::move(section);

    // Recounts all sections after the edited one is back in place. Only objects count, so an
    // untouched section of one object and one bare text adds 1.
    int chapterWords = 0;
    for (const Json& item : *sections) {
        if (!item.is_object()) {
            continue;
        }
        const Json* list = jsonFirstPresent(item, {"words_data", "wordsData", "word_data", "words"});
        if (const std::optional<Json> decoded = list ? jsonListIfAny(*list) : std::nullopt) {
            chapterWords += objectCount(*decoded);
        }
    }
    chapter.erase("chapterData");
    chapter.erase("chapters");
    chapter["chapter_data"] = std::move(*sections);
    chapter["chapter_words_number"] = chapterWords;
    (*chapters)[chapterIndex] = std::move(chapter);
    return chapters;
}

Json InMemoryPersonalCorpusRepository::serializeChapters(
    const std::vector<PersonalChapter>& chapters) {
    Json field = Json::array();
    for (const PersonalChapter& chapter : chapters) {
        field.push_back(chapter.toJson());
    }
    return field;
}

// No value means the field is not a list at all, while an empty list gives an empty book; entries
// that are not objects are skipped.
std::optional<std::vector<PersonalChapter>> InMemoryPersonalCorpusRepository::parseChapters(
    const Json& field) {
    if (!field.is_array()) {
        return std::nullopt;
    }
    std::vector<PersonalChapter> chapters;
    chapters.reserve(field.size());
    for (const Json& entry : field) {
        if (entry.is_object()) {
            chapters.push_back(PersonalChapter::fromJson(entry));
        }
    }
    return chapters;
}

QCoro::Task<std::optional<std::vector<PersonalChapter>>>
InMemoryPersonalCorpusRepository::readChaptersIfPresent() {
    co_return parseChapters(m_storedField);
}

QCoro::Task<bool> InMemoryPersonalCorpusRepository::writeChapters(
    std::vector<PersonalChapter> chapters, bool /*notifyObservers*/, bool /*touchTimestamp*/) {
    if (m_refusesWrites) {
        co_return false;
    }
    Json field = serializeChapters(chapters);
    // Writing the same content again reports false, just as a refused write does, so false alone
    // does not mean failure.
    if (field == m_storedField) {
        co_return false;
    }
    m_storedField = std::move(field);
    co_return true;
}

QCoro::Task<PersonalCorpusSectionWordDeletionResult>
InMemoryPersonalCorpusRepository::deleteWordsFromSection(int chapterIndex,
                                                         QMap<qint64, QString> wordsByIndex,
                                                         int sectionIndex) {
    PersonalCorpusSectionWordDeletionResult result;
    if (wordsByIndex.isEmpty()) {
        co_return result;
    }
    std::optional<Json> changed =
        withWordsDeleted(m_storedField.is_null() ? std::optional<Json>() : m_storedField,
                         chapterIndex, wordsByIndex, sectionIndex, result);
    // On a refused write the result still lists the deleted count and remaining words, so callers
    // must check `saved` before acting on them.
    if (changed && !m_refusesWrites) {
        m_storedField = std::move(*changed);
        result.saved = true;
    }
    co_return result;
}

}  // namespace corvanta
