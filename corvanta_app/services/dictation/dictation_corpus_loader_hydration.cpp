/*
 * Fills a selection with words and keeps them up to date. Hydration first compares the section
 * with the server, then loads words if there are still none, adds word splits and image links, and
 * writes the result to storage. When server data meets stored data, content comes from the server
 * while the learner's answers and progress are carried over. Requests are best effort: most
 * failures leave the selection as it was. After a suspension the loader may be gone, so a QPointer
 * is tested before members are used again.
 */
#include "services/dictation/dictation_corpus_loader.h"

#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/audio/audio_url_candidates.h"
#include "services/backend/corpus_reply_normalizer.h"
#include "services/dictation/corpus_word_services.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

using namespace corpus_loader;

namespace {

// The learner's state within a word. wordContent removes these keys before comparing, so that an
// answer given doesn't look like a change of the book.
const char* const kPracticeKeys[] = {"input_value", "practiced",  "correct", "pass",
                                     "input_history", "show_words", "time"};
// The learner's state of a whole section. cacheHydratedTest puts the stored values of these keys
// back after writing the new section over the old one.
const char* const kSectionPracticeKeys[] = {"record_time",      "practice",
                                            "correct_rate",     "practiced_index",
                                            "practiced_number", "review_cycle_month",
                                            "review_cycle_start_second"};

// Identifies a word across the stored and remote lists. The prefixes keep an id "7" apart from a
// word "7". With a blank id, " Cat " gives "word:cat"; with both blank the key is empty and must
// not be used for matching. A word that has an id in one list and none in the other doesn't match.
QString wordKey(const WordData& word) {
    const QString id = jsTrim(word.id);
    if (!id.isEmpty()) {
        return QStringLiteral("id:") + id;
    }
    const QString text = jsToLowerCase(jsTrim(word.word));
    return text.isEmpty() ? QString() : QStringLiteral("word:") + text;
}

// One usable image field of any kind is enough. Token sources are looked into one by one, since
// that list may hold blank entries.
bool hasImageMapping(const WordData& word) {
    if (!jsIsBlank(word.imageSrc()) || !jsIsBlank(word.imageId()) || !jsIsBlank(word.imagePath()) ||
        !word.imageSources().isEmpty()) {
        return true;
    }
    return std::any_of(word.tokenImageSources().begin(), word.tokenImageSources().end(),
                       [](const QString& source) { return !jsIsBlank(source); });
}

// Removes the three image keys as well as the practice state, so a different value in those keys
// alone doesn't cause a write.
Json wordContent(const WordData& word) {
    Json json = word.toJson();
    for (const char* key : kPracticeKeys) {
        json.erase(key);
    }
    for (const char* key : {"image_src", "image_id", "image_path"}) {
        json.erase(key);
    }
    return json;
}

// Compares by position, so the same words in another order count as changed content.
bool sameWordContent(const QList<WordData>& before, const QList<WordData>& after) {
    if (before.size() != after.size()) {
        return false;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!jsonEquivalent(wordContent(before.at(i)), wordContent(after.at(i)))) {
            return false;
        }
    }
    return true;
}

// One incomplete word is enough to ask for the whole section again, as is a word whose languages
// differ from the section's. An empty list counts as incomplete too, which makes hydrate ask the
// server even without checkOnlineSection.
bool needsDictionaryMetadataRefresh(const TestData& test) {
    if (test.wordsData.isEmpty()) {
        return true;
    }
    const Json sectionLanguages = jsonStringList(test.transLanguages);
    return std::any_of(test.wordsData.begin(), test.wordsData.end(), [&](const WordData& word) {
        return !word.hasSyllablesField() || !word.hasTranslateListField() ||
               !word.hasDictionaryMetadata() ||
               !translationLanguagesEqual(jsonStringList(word.transLanguages()), sectionLanguages);
    });
}

DictationSelection selectionWithTest(const DictationSelection& selection, const TestData& test) {
    return selection.withTest(test);
}

DictationSelection selectionWithWords(const DictationSelection& selection,
                                      const QList<WordData>& words) {
    return selection.withTest(selection.test.copyWith({.wordsData = words}));
}

// Tells whether the selection's test exists in its chapter, which must hold before a fetched test
// is put there. With 3 tests the valid indexes are 0 to 2.
bool indexInside(const DictationSelection& selection) {
    return selection.testIndex >= 0 && selection.testIndex < selection.chapter.chapterData.size();
}

QList<WordData> wordsFromRaw(const Json& raw) {
    QList<WordData> words;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].is_object()) {
            // The number passed is the position in raw, not in the result, so a skipped entry
            // leaves a gap in the numbering.
            words.append(WordData::fromJson(raw[i], static_cast<qint64>(i)));
        }
    }
    return words;
}

Json wordsJson(const QList<WordData>& words) {
    Json out = Json::array();
    for (const WordData& word : words) {
        out.push_back(word.toJson());
    }
    return out;
}

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A word file must decode to a list of word maps or texts; anything else is not a word list.
bool isWordList(const Json& value) {
    // An empty array passes as well, because all_of is true for an empty range.
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& item) {
               return item.is_object() || item.is_string();
           });
}

}  // namespace

bool DictationCorpusLoader::wordSplitsChanged(const QList<WordData>& before,
                                              const QList<WordData>& after) {
    // Comparing a list with itself needs no loop. Different lengths can't be matched by position
    // and are reported as unchanged, so no write follows.
    if (&before == &after || before.size() != after.size()) {
        return false;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before.at(i).wordSplit() != after.at(i).wordSplit()) {
            return true;
        }
    }
    return false;
}

// Indexes the stored words by wordKey, then walks the remote list and copies practice state into
// each match. For example, stored "cat" with pass set and remote "cat" with a new translation give
// the new translation with pass still set.
Json DictationCorpusLoader::mergePracticeIntoRemoteWords(const Json& stored, const Json& remote) {
    QHash<QString, WordData> index;
    if (stored.is_array()) {
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (!stored[i].is_object()) {
                continue;
            }
            WordData word = WordData::fromJson(stored[i], static_cast<qint64>(i));
            const QString key = wordKey(word);
            if (!key.isEmpty()) {
                // Inserting under an existing key replaces the value, so of two stored words with
                // the same key the later one supplies the practice state.
                index.insert(key, std::move(word));
            }
        }
    }
    Json out = Json::array();
    if (!remote.is_array()) {
        return out;
    }
    for (std::size_t i = 0; i < remote.size(); ++i) {
        const Json& item = remote[i];
        // An entry that is not an object is taken as the bare text of a word, so "cat" becomes a
        // word with only that field given.
        WordData word = item.is_object()
                            ? WordData::fromJson(item, static_cast<qint64>(i))
                            : WordData::fromJson(Json{{"word", jsonString(item).toStdString()}},
                                                 static_cast<qint64>(i));
        const auto match = index.constFind(wordKey(word));
        if (!wordKey(word).isEmpty() && match != index.constEnd()) {
            const WordData& old = *match;
            // Practice state comes from the stored word whatever the remote one holds, since the
            // learner's record is kept locally.
            WordDataChanges changes{
                .correct = old.correct,
                .inputHistory = old.inputHistory,
                .inputValue = old.inputValue,
                .pass = old.pass,
                .practiced = old.practiced,
                .showWords = old.showWords(),
                .time = old.time,
            };
            // Stored image fields are taken as a set, and only when the remote word has no image
            // at all. This avoids mixing, say, a new image id with an old path.
            if (!hasImageMapping(word)) {
                changes.imageId = old.imageId();
                changes.imagePath = old.imagePath();
                changes.imageSources = old.imageSources();
                changes.imageSrc = old.imageSrc();
                changes.tokenImageSources = old.tokenImageSources();
            }
            // A remote split wins; the stored one fills a gap and saves asking for the split
            // again.
            if (word.wordSplit().isEmpty()) {
                changes.wordSplit = old.wordSplit();
            }
            word = word.copyWith(changes);
        }
        out.push_back(word.toJson());
    }
    return out;
}

QCoro::Task<DictationSelection> DictationCorpusLoader::hydrateSelection(
    DictationSelection selection) {
    co_return co_await hydrate(std::move(selection), true, true, nullptr);
}

// Runs through the sources in order: personal book, online refresh, words already present, then a
// full word load. Each step that gives a usable list ends the search, and failures fall back to
// the selection held so far.
QCoro::Task<DictationSelection> DictationCorpusLoader::hydrate(DictationSelection selection,
                                                               bool checkOnlineSection,
                                                               bool splitWords,
                                                               const DictationLoadTrace* trace) {
    // Becomes null when the loader is destroyed during a co_await. From then on the code may
    // return its local values but must not touch members.
    QPointer<DictationCorpusLoader> self(this);
    // The personal book's words are already in the selection, so it gets splits and image links
    // but no section request.
    if (selection.corpusName == QLatin1String(kPersonalCorpus)) {
        setLoadStage(trace, tr("common.i.read.localSmallWriting"));
        co_return co_await attachWordImageLinks(std::move(selection), splitWords, trace);
    }
    const QString id = jsTrim(selection.test.id);
    const QString filePath = jsTrim(selection.test.filePath);
    // Without an id or a file path there is nothing to fetch by; the words at hand are used as
    // they are.
    if (id.isEmpty() && filePath.isEmpty()) {
        co_return co_await attachWordImageLinks(std::move(selection), splitWords, trace);
    }
    // Serves twice: it triggers the check even if the caller asked for none, and it is passed on
    // as forceFull so that incomplete words are fetched again in full.
    const bool needsRefresh = needsDictionaryMetadataRefresh(selection.test);
    if ((checkOnlineSection || needsRefresh) && !m_disposed) {
        std::optional<DictationSelection> refreshed =
            co_await refreshOnlineSection(selection, needsRefresh);
        if (!self) {
            co_return selection;
        }
        // An empty result keeps the stored selection, so a failed check can't lose words.
        if (refreshed) {
            selection = std::move(*refreshed);
        }
    }
    // Words from storage or from the refresh make the full load unnecessary. A disposed loader
    // takes this way out as well, even with an empty list.
    if (!selection.test.wordsData.isEmpty() || m_disposed) {
        setLoadStage(trace, tr("common.i.read.localSmallWriting"));
        co_return co_await attachWordImageLinks(std::move(selection), splitWords, trace);
    }
    setLoadStage(trace, tr("local.small.program.recordFullCompleted"));
    Json raw;
    try {
        raw = co_await loadWords(id, filePath, trace, selection.test.transLanguages);
    } catch (...) {
        // A load error ends in the unchanged selection, not in an exception for the caller.
        co_return selection;
    }
    if (!self) {
        co_return selection;
    }
    setLoadStage(trace, tr("common.i.m.lookingForwardTerm"));
    QList<WordData> words;
    try {
        words = wordsFromRaw(raw);
    } catch (...) {
        co_return selection;
    }
    if (words.isEmpty()) {
        co_return selection;
    }
    // Splitting comes before the cache write below, so the splits are stored with the words and
    // needn't be requested next time.
    if (splitWords) {
        setLoadStage(trace, tr("common.split.words"));
        words = co_await ensureWordSplits(std::move(words));
        if (!self) {
            co_return selection;
        }
    }
    const TestData test =
        selection.test.copyWith({.wordsData = CorpusWordServices::current().attachToWords(words)});
    // The words can't be placed if the test index lies outside the chapter; the selection is then
    // returned without them and nothing is stored.
    if (!indexInside(selection)) {
        co_return selection;
    }
    DictationSelection hydrated = selectionWithTest(selection, test);
    setLoadStage(trace, tr("common.s.going.writingSmallCache"));
    co_await cacheHydratedTest(hydrated);
    // The write may have outlasted the loader. The hydrated selection is still valid, but
    // reporting a stage needs a live object.
    if (self) {
        setLoadStage(trace, tr("common.small.word.ready"));
    }
    co_return hydrated;
}

// Also used for selections whose words need no fetching. New splits are stored on the way, while
// the image links are attached afresh on each call.
QCoro::Task<DictationSelection> DictationCorpusLoader::attachWordImageLinks(
    DictationSelection selection, bool splitWords, const DictationLoadTrace* trace) {
    QPointer<DictationCorpusLoader> self(this);
    QList<WordData> words = selection.test.wordsData;
    if (splitWords) {
        setLoadStage(trace, tr("common.split.words"));
        QList<WordData> split = co_await ensureWordSplits(words);
        if (!self) {
            co_return selection;
        }
        // Saves a write when the splitter had nothing to add, as is the case once the splits have
        // been stored.
        if (wordSplitsChanged(words, split)) {
            // Stored before attachToWords runs, so what that call adds is not part of this write.
            co_await cacheWordSplits(selectionWithWords(selection, split));
            if (!self) {
                co_return selection;
            }
        }
        words = std::move(split);
    }
    co_return selectionWithWords(selection, CorpusWordServices::current().attachToWords(words));
}

// Collects the words that need a split, asks for them in one request and copies the answers back
// by text. Words that already have a split are left alone, and on failure the list is returned
// unchanged.
QCoro::Task<QList<WordData>> DictationCorpusLoader::ensureWordSplits(QList<WordData> words) {
    QPointer<DictationCorpusLoader> self(this);
    const auto& services = CorpusWordServices::current();
    QStringList candidates;
    for (const WordData& word : words) {
        const QString trimmed = jsTrim(word.word);
        // The length is counted in code points, so a character that takes two UTF-16 units counts
        // once. A text of 10 characters is not sent, one of 11 is, if it contains CJK-like text. A
        // text that occurs twice is requested once.
        if (word.wordSplit().isEmpty() && trimmed.toUcs4().size() >= 11 &&
            services.containsCjkLikeText(trimmed) && !candidates.contains(word.word)) {
            candidates.append(word.word);
        }
    }
    if (candidates.isEmpty() || m_disposed) {
        co_return words;
    }
    QHash<QString, QStringList> parts;
    try {
        // Declared inside the try block so that the backend is released as soon as the reply is in
        // or the call has failed.
        ActiveBackend backend(this, newBackend());
        parts = co_await backend->splitCjkWords(candidates);
    } catch (...) {
        co_return words;
    }
    if (!self) {
        co_return words;
    }
    bool changed = false;
    QList<WordData> out;
    out.reserve(words.size());
    for (const WordData& word : words) {
        if (!word.wordSplit().isEmpty()) {
            out.append(word);
            continue;
        }
        // Looked up by the exact text first and then by the trimmed one, in case the reply is
        // keyed without the surrounding spaces. Repeated words each find the same entry.
        QStringList split = parts.value(word.word);
        if (split.isEmpty()) {
            split = parts.value(jsTrim(word.word));
        }
        if (split.isEmpty()) {
            out.append(word);
            continue;
        }
        changed = true;
        out.append(word.copyWith({.wordSplit = split}));
    }
    co_return changed ? out : words;
}

// The personal book lives in its own repository and the others in practice storage, so the same
// splits take different ways back.
QCoro::Task<void> DictationCorpusLoader::cacheWordSplits(DictationSelection selection) {
    if (selection.corpusName == QLatin1String(kPersonalCorpus)) {
        co_await cachePersonalWordSplits(std::move(selection));
    } else {
        co_await cacheHydratedTest(std::move(selection));
    }
}

QCoro::Task<void> DictationCorpusLoader::cachePersonalWordSplits(DictationSelection selection) {
    const int chapterIndex = selection.chapterIndex;
    const int testIndex = selection.testIndex;
    // Just the splits are copied for the update, not whole words, so the write can't carry old
    // answers or texts back into the repository.
    QList<QStringList> splits;
    for (const WordData& word : selection.test.wordsData) {
        splits.append(word.wordSplit());
    }
    // Read and written in the repository's queue: a save of the learner's that lands while the
    // splits are on their way is never overwritten by an older copy.
    PersonalCorpusRepository::ChaptersUpdate update =
        [chapterIndex, testIndex, splits](std::vector<PersonalChapter> chapters)
        -> std::optional<std::vector<PersonalChapter>> {
        // The indexes date from when the selection was made; the chapters are read now and may
        // have become fewer. A place that no longer exists gives no update.
        if (chapterIndex < 0 || static_cast<std::size_t>(chapterIndex) >= chapters.size()) {
            return std::nullopt;
        }
        PersonalChapter& chapter = chapters.at(static_cast<std::size_t>(chapterIndex));
        if (testIndex < 0 ||
            static_cast<std::size_t>(testIndex) >= chapter.chapterData.size()) {
            return std::nullopt;
        }
        PersonalTest& section = chapter.chapterData.at(static_cast<std::size_t>(testIndex));
        bool replaced = false;
        // The shorter list sets the limit: with 5 stored words and 7 splits, the last 2 splits are
        // ignored.
        const std::size_t count =
            std::min(section.wordsData.size(), static_cast<std::size_t>(splits.size()));
        for (std::size_t i = 0; i < count; ++i) {
            const QStringList& split = splits.at(static_cast<qsizetype>(i));
            // An empty split must not erase a stored one, and an equal one needs no write.
            if (split.isEmpty() || section.wordsData.at(i).wordSplit == split) {
                continue;
            }
            section.wordsData.at(i) = section.wordsData.at(i).copyWith({.wordSplit = split});
            replaced = true;
        }
        // Nothing was replaced, so no chapters are handed back for saving.
        if (!replaced) {
            return std::nullopt;
        }
        return chapters;
    };
    try {
        const std::shared_ptr<PersonalCorpusRepository> repository =
            dictationPersonalCorpusRepository();
        // A cache of the splits, not a change of the learner's: saved quietly.
        QCoro::Task<std::optional<bool>> saving =
            repository->updateChapters(std::move(update), true, false);
        co_await std::move(saving);
    } catch (...) {
        // The splits are asked for again next time.
    }
}

// Merges the hydrated test into the stored book at its chapter and test index. The updater works
// on the content as stored at that moment, so practice saved since the selection was loaded
// survives.
QCoro::Task<void> DictationCorpusLoader::cacheHydratedTest(DictationSelection selection) {
    const int chapterIndex = selection.chapterIndex;
    const int testIndex = selection.testIndex;
    const Json fresh = selection.test.toJson();
    PracticeDataStorage::Updater updater =
        [chapterIndex, testIndex, fresh](const std::optional<Json>& stored) -> std::optional<Json> {
        // A book without stored data isn't created here; there is no chapter to merge into.
        if (!stored) {
            return std::nullopt;
        }
        std::optional<Json> chapters = listFromLegacyJson(*stored);
        // Both indexes are checked against the stored lists before use, as the stored structure
        // may differ from the one the selection came from.
        if (!chapters || chapterIndex < 0 ||
            static_cast<std::size_t>(chapterIndex) >= chapters->size() ||
            !(*chapters)[chapterIndex].is_object()) {
            return std::nullopt;
        }
        Json chapter = (*chapters)[chapterIndex];
        // Stored books may name the section list in any of three ways.
        std::optional<Json> sections = listFromLegacyJson(
            jsonFirstPresentOrNull(chapter, {"chapter_data", "chapterData", "chapters"}));
        if (!sections || testIndex < 0 || static_cast<std::size_t>(testIndex) >= sections->size()) {
            return std::nullopt;
        }
        const Json& old = (*sections)[testIndex];
        // Used as it is when the stored entry is not an object and so has nothing to merge.
        Json merged = fresh;
        if (old.is_object()) {
            // The order matters: the old section is the base, so keys unknown to the new one
            // remain; the new one is written over it; then the practice keys are restored. A
            // stored correct_rate of 80 stays 80 even if the fresh test says 0. A key missing from
            // the stored section keeps the fresh value.
            merged = old;
            jsonWriteOver(merged, fresh);
            for (const char* key : kSectionPracticeKeys) {
                if (old.contains(key)) {
                    merged[key] = old[key];
                }
            }
            // Writing over replaced the word list as a whole, so the words are merged again one by
            // one with the stored practice state. With no fresh words this step is left out.
            const Json remote = rawWords(fresh);
            if (!remote.empty()) {
                merged["words_data"] = mergePracticeIntoRemoteWords(rawWords(old), remote);
            }
        }
        (*sections)[testIndex] = std::move(merged);
        // Written under the first name of the lookup above, so the next read finds this list even
        // if the old one was stored under another name.
        chapter["chapter_data"] = std::move(*sections);
        (*chapters)[chapterIndex] = std::move(chapter);
        return chapters;
    };
    try {
        PracticeDataStorage storage;
        const bool ok =
            co_await storage.updateCorpusField(selection.corpusName, updater, false, false, false);
        // After a successful write the shared group load would still hold the earlier content;
        // dropping it makes the next load read again.
        if (ok) {
            dropSharedGroupFuture();
        }
    } catch (...) {
        // A failed write-back only costs another fetch next time.
    }
}

// Fetches the section, lays it over the stored test, restores the learner's state and compares the
// two. Only a real difference is written to storage. Failures and replies without words give an
// empty result, so the caller keeps its data.
QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::refreshOnlineSection(
    DictationSelection selection, bool forceFull) {
    QPointer<DictationCorpusLoader> self(this);
    const QString id = jsTrim(selection.test.id);
    if (id.isEmpty() || m_disposed) {
        co_return std::nullopt;
    }
    setStatus(tr("common.dictation.checking.sectionVersion"));
    // Refers into the parameter held in the coroutine frame, which stays valid across suspensions.
    // The selection must therefore not be moved from or reassigned while old is in use.
    const TestData& old = selection.test;
    Json reply;
    try {
        reply = co_await loadOnlineSection(id, old.oldCloudTime, forceFull, !old.wordsData.isEmpty(),
                                           jsonStringList(old.transLanguages));
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || !reply.is_object() || reply.empty()) {
        co_return std::nullopt;
    }
    const Json words = rawWords(reply);
    // A reply without words is refused as a whole; applying it would replace stored words with an
    // empty list.
    if (words.empty()) {
        co_return std::nullopt;
    }
    // The reply's language list comes first, then its single language, then the stored languages.
    // A null value counts as absent.
    QStringList languages;
    if (const Json* many = jsonFind(reply, "trans_languages"); many && !many->is_null()) {
        languages = canonicalTranslationLanguages(*many);
    } else if (const Json* one = jsonFind(reply, "trans_language"); one && !one->is_null()) {
        languages = canonicalTranslationLanguages(Json::array({*one}));
    } else {
        languages = canonicalTranslationLanguages(old.transLanguages);
    }
    // Starts from the stored test so that fields the reply leaves out are kept, then fixes the
    // fields that need a set form. The id is the one requested, whatever the reply holds.
    Json map = old.toJson();
    jsonWriteOver(map, reply);
    map["id"] = id.toStdString();
    map["words_data"] = words;
    map["trans_language"] = languages.front().toStdString();
    map["trans_languages"] = jsonStringList(languages);
    // An empty name in the reply is not copied here. A name that is present goes into both the
    // plain and the "_scalar_" key, as does the chapter name below.
    const QString testName = stringValue(jsonFirstPresentOrNull(reply, {"test_name", "name"}));
    if (!testName.isEmpty()) {
        map["name"] = testName.toStdString();
        map["_scalar_test_name"] = testName.toStdString();
    }
    const QString chapterName = stringValue(jsonValueAt(reply, "chapter_name"));
    if (!chapterName.isEmpty()) {
        map["chapter_name"] = chapterName.toStdString();
        map["_scalar_chapter_name"] = chapterName.toStdString();
    }
    const QString replyCloudTime = cloudTime(reply);
    if (!replyCloudTime.isEmpty()) {
        map["old_cloud_time"] = replyCloudTime.toStdString();
    }
    TestData fresh;
    QList<WordData> merged;
    try {
        fresh = TestData::fromJson(map);
        // Both lists pass through toJson first, so the merge compares words in the same form.
        merged = wordsFromRaw(mergePracticeIntoRemoteWords(wordsJson(old.wordsData),
                                                           wordsJson(fresh.wordsData)));
    } catch (...) {
        co_return std::nullopt;
    }
    // Runs after the merge, which has already carried over stored splits, so only words still
    // lacking one are sent.
    merged = co_await ensureWordSplits(std::move(merged));
    if (!self) {
        co_return std::nullopt;
    }
    merged = CorpusWordServices::current().attachToWords(merged);
    // The reply was written over the whole test above, so the editing, selection and practice
    // fields are taken from the stored test again.
    fresh = fresh.copyWith({
        .editing = old.editing,
        .exclusiveFromRemember = old.exclusiveFromRemember,
        .oldCloudTime = replyCloudTime.isEmpty() ? old.oldCloudTime : replyCloudTime,
        .practice = old.practice,
        .recordTime = old.recordTime,
        .selected = old.selected,
        .wordsData = merged,
    });
    // The progress figures are restored in the same way, directly on the finished copy.
    fresh.correctRate = old.correctRate;
    fresh.practicedIndex = old.practicedIndex;
    fresh.practicedNumber = old.practicedNumber;
    const bool contentChanged = !sameWordContent(old.wordsData, fresh.wordsData);
    // One difference is enough. A new cloud time alone is worth a write, because the next check
    // sends the stored time.
    const bool metadataChanged =
        old.name != fresh.name || old.chapterName != fresh.chapterName ||
        old.oldCloudTime != fresh.oldCloudTime || old.wordsNumber != fresh.wordsNumber ||
        old.charNumber != fresh.charNumber ||
        !translationLanguagesEqual(jsonStringList(old.transLanguages),
                                   jsonStringList(fresh.transLanguages));
    if (contentChanged || metadataChanged) {
        if (!indexInside(selection)) {
            co_return std::nullopt;
        }
        DictationSelection updated = selectionWithTest(selection, fresh);
        setStatus(tr("common.find.line.smallSectionData"));
        co_await cacheHydratedTest(updated);
        if (self) {
            setStatus(tr("online.update.completed"));
        }
        co_return updated;
    }
    // Nothing differs, so nothing is written, but a caller who asked for a full fetch still gets
    // the fetched section.
    if (forceFull) {
        co_return selectionWithTest(selection, fresh);
    }
    co_return std::nullopt;
}

QCoro::Task<Json> DictationCorpusLoader::loadOnlineSection(QString id, QString storedCloudTime,
                                                           bool forceFull, bool hasWords,
                                                           Json languages) {
    QPointer<DictationCorpusLoader> self(this);
    ActiveBackend backend(this, newBackend());
    const bool blank = jsIsBlank(storedCloudTime);
    // The stored time is sent only if there are stored words to go with it. Without words an
    // "unchanged" answer would leave the section empty, so 0 is sent instead, as it is for a
    // forced fetch or a blank time.
    const std::optional<Json> sent =
        forceFull || blank || !hasWords ? Json(0) : Json(storedCloudTime.toStdString());
    // C++ allows no co_await inside a catch block, so the failure is noted here and the second
    // request is made after the handler.
    bool failed = false;
    try {
        const Json reply = co_await backend->getCorpusSectionById(id, sent, languages);
        if (reply.is_object() && !reply.empty()) {
            co_return reply;
        }
    } catch (...) {
        failed = true;
    }
    // An empty answer to a request that carried the stored time means "unchanged".
    if (!failed && !blank) {
        co_return Json::object();
    }
    if (!self || m_disposed) {
        co_return Json::object();
    }
    co_return co_await backend->getOnlineCorpusSection(id, languages);
}

// Tries the section by id, the online section and the word list by id, then the word file. An
// error or an empty list in one step leads to the next, which is why the handlers are empty.
QCoro::Task<Json> DictationCorpusLoader::loadWords(QString id, QString filePath,
                                                   const DictationLoadTrace* trace,
                                                   QStringList languages) {
    QPointer<DictationCorpusLoader> self(this);
    const QString trimmed = jsTrim(id);
    const Json langs = jsonStringList(canonicalTranslationLanguages(languages));
    if (!trimmed.isEmpty() && !m_disposed) {
        setLoadStage(trace, tr("local.full.word.beingSupplementedService"));
        // One backend serves the three requests and is released at the end of this block; the file
        // read below makes its own.
        ActiveBackend backend(this, newBackend());
        const auto nonEmptyList = [](const Json& value) {
            return value.is_array() && !value.empty();
        };
        try {
            const Json reply = co_await backend->getCorpusSectionById(trimmed, Json(0), langs);
            // The words_data list is preferred; original_words is taken when that one is missing
            // or empty.
            if (nonEmptyList(jsonValueAt(reply, "words_data"))) {
                co_return jsonValueAt(reply, "words_data");
            }
            if (nonEmptyList(jsonValueAt(reply, "original_words"))) {
                co_return jsonValueAt(reply, "original_words");
            }
        } catch (...) {
        }
        // Tested after each request, because the loader may have been destroyed or disposed while
        // it was waiting.
        if (!self || m_disposed) {
            co_return Json::array();
        }
        try {
            const Json reply = co_await backend->getOnlineCorpusSection(trimmed, langs);
            if (nonEmptyList(jsonValueAt(reply, "words_data"))) {
                co_return jsonValueAt(reply, "words_data");
            }
        } catch (...) {
        }
        if (!self || m_disposed) {
            co_return Json::array();
        }
        try {
            const Json words = co_await backend->getCorpusWordsById(trimmed, langs);
            if (nonEmptyList(words)) {
                co_return words;
            }
        } catch (...) {
        }
        // The disposed flag needs no test here, since loadWordsFromFilePath makes it first thing.
        if (!self) {
            co_return Json::array();
        }
    }
    setLoadStage(trace, tr("local.full.word.readingDictionaryDocument"));
    co_return co_await loadWordsFromFilePath(filePath);
}

// Tries the candidate addresses in order and returns the first body that decodes to a word list.
// An error status, an unusable body or an exception moves on to the next address.
QCoro::Task<Json> DictationCorpusLoader::loadWordsFromFilePath(QString path) {
    QPointer<DictationCorpusLoader> self(this);
    const QString trimmed = jsTrim(path);
    if (trimmed.isEmpty() || m_disposed) {
        co_return Json::array();
    }
    ActiveBackend backend(this, newBackend());
    for (const QUrl& url : audioUrlCandidates(trimmed)) {
        // Only web addresses are fetched; a file: or other scheme in stored data is never read.
        if (!isWebUrl(url)) {
            continue;
        }
        if (!self || m_disposed) {
            co_return Json::array();
        }
        try {
            const DictationCorpusBackend::WordFileResponse response =
                co_await backend->getWordFile(url);
            if (response.statusCode < 200 || response.statusCode > 299) {
                continue;
            }
            Json body = jsonParse(std::string_view(response.body.constData(),
                                                   static_cast<std::size_t>(response.body.size())));
            // A body that isn't JSON is kept as plain text, so the string step below can still
            // decode it.
            if (body.is_discarded()) {
                body = Json(QString::fromUtf8(response.body).toStdString());
            }
            // A wrapped reply is opened first and may hold text in turn:
            // {"data":"[{\"word\":\"cat\"}]"} gives the text under data, which is parsed below
            // into a list of one word.
            if (body.is_object()) {
                body = jsonValueAt(body, "data");
            }
            if (body.is_string() && !jsIsBlank(jsonString(body))) {
                const QString text = jsonString(body);
                Json decoded = jsonParse(text.toStdString());
                // Text that parses as JSON is used directly; other text is handed to the
                // decryption. If that throws, the handler below goes on to the next address.
                body = decoded.is_discarded() ? backend->decryptEncryptedJson(text) : decoded;
            }
            if (isWordList(body)) {
                co_return body;
            }
        } catch (...) {
            // The next address may still have the file.
        }
    }
    // No address gave a list; hydrate then finds no words and returns the selection unchanged.
    co_return Json::array();
}

// The new languages are set on the test before the refresh, so they are sent with the request and
// also serve as the fallback if the reply names none.
QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::refreshTranslationLanguage(
    DictationSelection selection, QStringList languages) {
    const QStringList canonical = canonicalTranslationLanguages(languages);
    DictationSelection changed =
        selectionWithTest(selection, selection.test.copyWith({.transLanguages = canonical}));
    if (selection.corpusName == QLatin1String(kPersonalCorpus)) {
        // There is no online section for the personal book, so only the language setting changes.
        co_return changed;
    }
    // Forced, because the stored cloud time says nothing about the language: a section unchanged
    // on the server still has to be fetched with the new translations.
    co_return co_await refreshOnlineSection(std::move(changed), true);
}

}  // namespace corvanta
