/*
 * Builds a book's chapters from the online index and combines them with what is stored locally.
 * Index rows become section skeletons, a stored section with the same id is laid over its
 * skeleton, and the sections are grouped by chapter name. One path uses this to produce a
 * selection from the index and then tries to store the book. Another compares index and store by
 * chapter names and section ids, and returns the rows as an update that a later call builds and
 * saves. Both saves pass an updater to the storage, which decides from the currently stored book
 * what gets written.
 */
#include "services/dictation/dictation_corpus_loader.h"

#include "l10n/special_corpus_localization.h"
#include "models/json_value_utils.h"
#include "services/dictation/corpus_word_services.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

using namespace corpus_loader;

namespace {

// Fields that mergeOnlineIndexTest copies from the index over a stored section, so labels, tags
// and names follow the index while the rest of the stored section stays. A key the skeleton lacks
// leaves the stored value alone.
const char* const kLocalizedKeys[] = {
    "corpus_label",           "tag",
    "tags",                   "abstract",
    "multilingual_tags",      "multilingual_corpus_label",
    "multilingual_test_names", "multilingual_chapter_names",
    "multilingual_abstract",  "_scalar_corpus_label",
    "_scalar_tags",           "_scalar_test_name",
    "_scalar_chapter_name",   "_scalar_abstract"};

// Stored sections may carry their id under either key. The build, the structure comparison and the
// drop check all go through here, so they agree on what identifies a section.
QString sectionIdOf(const Json& section) {
    return stringValue(jsonValueAt(section, "id"), stringValue(jsonValueAt(section, "corpus_id")));
}

// Turns one index row into an unpracticed section with an empty word list. `i` is the row's
// position in the whole index, not within its chapter.
Json structureTestJson(const QString& corpus, const Json& row, const QString& chapterName,
                       std::size_t i) {
    const Json localized = CorpusWordServices::current().localizedCorpusRow(row, chapterName);
    const QString id = onlineSectionId(localized);
    const QString name = stringValue(jsonFirstPresentOrNull(localized, {"test_name", "name"}), id);
    // Starting from the localized row lets fields not set below pass through to the section.
    Json out = localized;
    out["id"] = id.toStdString();
    // A row without an integer index gets its one-based position: the third row has i = 2 and gets
    // 3, even if it opens a new chapter.
    out["index"] = jsonIntOrNull(jsonValueAt(localized, "index"))
                       .value_or(static_cast<qint64>(i) + 1);
    // Without a path in the row, the file name comes from the test name, so "Unit 1" gives "Unit
    // 1.json". An empty name gives an empty path instead of a bare ".json".
    const QString file =
        stringValue(jsonFirstPresentOrNull(localized, {"file_path", "file_json"}),
                    name.isEmpty() ? QString() : name + QStringLiteral(".json"));
    out["file_path"] = file.toStdString();
    out["record_time"] = tr("practice.label").toStdString();
    out["selected"] = false;
    out["name"] = name.toStdString();
    out["corpus_name"] = stringValue(jsonValueAt(localized, "corpus_name"), corpus).toStdString();
    out["chapter_name"] = chapterName.toStdString();
    out["words_data"] = Json::array();
    out["words_number"] = intValue(jsonFirstPresentOrNull(localized, {"words_number", "word_number"}));
    out["char_number"] = intValue(jsonValueAt(localized, "char_number"));
    out["practice"] = false;
    out["correct_rate"] = 0;
    out["editing"] = false;
    out["practiced_index"] = 0;
    out["practiced_number"] = 0;
    // A blank type is removed rather than kept, so that readers see no type at all.
    if (jsIsBlank(jsonString(jsonValueAt(localized, "type")))) {
        out.erase("type");
    }
    return out;
}

// Lays the index's identity and labels over the stored section, which otherwise wins: its
// words_data, practice state and correct_rate survive. For example, if the index now gives
// position 3 to a section stored at 1, the result has index 3 and the stored words. With no stored
// section the skeleton is used as it is.
Json mergeOnlineIndexTest(const Json& skeleton, const Json* stored) {
    if (!stored) {
        return skeleton;
    }
    Json out = *stored;
    const QString id = stringValue(jsonValueAt(skeleton, "id"));
    if (!id.isEmpty()) {
        out["id"] = id.toStdString();
    }
    out["index"] = jsonValueAt(skeleton, "index");
    if (!stringValue(jsonValueAt(skeleton, "chapter_name")).isEmpty()) {
        out["chapter_name"] = skeleton["chapter_name"];
    }
    for (const char* key : kLocalizedKeys) {
        if (skeleton.contains(key)) {
            out[key] = skeleton[key];
        }
    }
    // Unlike the chapter name, the corpus name is just filled in: a stored one is kept even if the
    // index has another.
    if (stringValue(jsonValueAt(out, "corpus_name")).isEmpty() &&
        !stringValue(jsonValueAt(skeleton, "corpus_name")).isEmpty()) {
        out["corpus_name"] = skeleton["corpus_name"];
    }
    return out;
}

// Reduces index rows to chapter names with their section ids, in order of first appearance. Rows
// A/1, B/2, A/3 give A with [1, 3] and B with [2]. The result must keep the same shape as
// localStructure, since the two are compared directly.
Json onlineStructure(const Json& rows) {
    QList<QPair<QString, Json>> entries;
    for (const Json& row : rows) {
        const QString id = onlineSectionId(row);
        if (id.isEmpty()) {
            continue;
        }
        const QString chapter = localizedChapterName(row);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const auto& entry) { return entry.first == chapter; });
        if (it == entries.end()) {
            entries.append({chapter, Json::array()});
            // Appending may move the list's storage, so the iterator is taken again before it is
            // used.
            it = entries.end() - 1;
        }
        it->second.push_back(id.toStdString());
    }
    Json out = Json::array();
    for (const auto& [chapter, ids] : entries) {
        out.push_back(Json{{"chapter_name", chapter.toStdString()}, {"section_ids", ids}});
    }
    return out;
}

// The stored counterpart of onlineStructure. Chapters are listed as stored, without grouping by
// name, and a chapter with no readable sections still appears with an empty id list.
Json localStructure(const Json& chapters) {
    Json out = Json::array();
    if (!chapters.is_array()) {
        return out;
    }
    for (const Json& chapter : chapters) {
        if (!chapter.is_object()) {
            continue;
        }
        Json ids = Json::array();
        const Json sections = sectionList(chapter);
        if (sections.is_array()) {
            for (const Json& section : sections) {
                if (section.is_object()) {
                    // A section without an id adds an empty string here, while onlineStructure
                    // skips rows without one, so such a section shows up as a difference.
                    ids.push_back(sectionIdOf(section).toStdString());
                }
            }
        }
        out.push_back(Json{{"chapter_name", localizedChapterName(chapter).toStdString()},
                           {"section_ids", ids}});
    }
    return out;
}

// The stored chapters of a book, also when the field holds them as JSON text.
Json storedChapters(const Json& data, const QString& corpus) {
    const Json* value = jsonFind(data, corpus.toStdString());
    const std::optional<Json> list = value ? listFromLegacyJson(*value) : std::nullopt;
    return list ? *list : Json::array();
}

// Leaves out empty ids on purpose: wouldDropStoredSections relies on an empty id never being in
// this set, which makes a stored section without an id count as one that would be lost.
QSet<QString> sectionIds(const Json& chapters) {
    QSet<QString> ids;
    for (const Json& chapter : chapters) {
        const Json sections = sectionList(chapter);
        if (!sections.is_array()) {
            continue;
        }
        for (const Json& section : sections) {
            const QString id = sectionIdOf(section);
            if (!id.isEmpty()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

// Whether storing the built book over `existing` would lose a stored section: one without an id,
// or one whose id the build does not hold.
bool wouldDropStoredSections(const Json& existing, const QSet<QString>& built) {
    for (const Json& chapter : existing) {
        const Json sections = chapter.is_object() ? sectionList(chapter) : Json();
        if (!sections.is_array()) {
            continue;
        }
        for (const Json& section : sections) {
            if (section.is_object() && !built.contains(sectionIdOf(section))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Chapters come out in the order the index first names them. Stored sections and chapters the
// index does not list are left out of the result, so a caller that must not lose them has to check
// before saving.
Json DictationCorpusLoader::buildOnlineChapters(const QString& corpusName, const Json& rows,
                                                const Json& stored) {
    // Sections are looked up by id across the whole stored book, so one that the index has moved
    // to another chapter keeps its words and progress. If an id occurs twice, the later section
    // wins.
    QHash<QString, Json> storedSections;
    QList<QPair<QString, Json>> storedByName;
    if (stored.is_array()) {
        for (const Json& chapter : stored) {
            if (!chapter.is_object()) {
                continue;
            }
            const Json sections = sectionList(chapter);
            if (sections.is_array()) {
                for (const Json& section : sections) {
                    if (!section.is_object()) {
                        continue;
                    }
                    const QString id = sectionIdOf(section);
                    if (!id.isEmpty()) {
                        Json copy = section;
                        copy["id"] = id.toStdString();
                        storedSections.insert(id, std::move(copy));
                    }
                }
            }
            const QString name = localizedChapterName(chapter);
            if (!name.isEmpty()) {
                auto it = std::find_if(storedByName.begin(), storedByName.end(),
                                       [&](const auto& entry) { return entry.first == name; });
                if (it != storedByName.end()) {
                    // Of two stored chapters with the same name, the later one supplies the
                    // chapter fields.
                    it->second = chapter;
                } else {
                    storedByName.append({name, chapter});
                }
            }
        }
    }
    const QString defaultChapter = tr("default.chapter");
    struct OnlineChapter {
        QString key;
        Json sections = Json::array();
        QList<Json> rows;
    };
    QList<OnlineChapter> online;
    if (rows.is_array()) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Json& row = rows[i];
            // Rows without an id are dropped, but `i` still counts them, so a fallback index can
            // have gaps: with the second of three rows dropped, the others get 1 and 3.
            if (jsIsBlank(jsonString(jsonFirstPresentOrNull(row, {"corpus_id", "id"})))) {
                continue;
            }
            const Json localized = CorpusWordServices::current().localizedCorpusRow(row, defaultChapter);
            // Rows that name no chapter are gathered under the default chapter. This key also has
            // to match a stored chapter's localized name for that chapter's fields to be reused
            // below.
            const QString key =
                stringValue(jsonValueAt(localized, "chapter_name"), defaultChapter);
            const Json skeleton = structureTestJson(corpusName, localized, key, i);
            const QString id = stringValue(jsonValueAt(skeleton, "id"));
            const auto found = storedSections.constFind(id);
            Json section = mergeOnlineIndexTest(
                skeleton, found != storedSections.constEnd() ? &*found : nullptr);
            auto it = std::find_if(online.begin(), online.end(),
                                   [&](const auto& entry) { return entry.key == key; });
            if (it == online.end()) {
                online.append(OnlineChapter{key});
                it = online.end() - 1;
            }
            it->sections.push_back(std::move(section));
            it->rows.append(localized);
        }
    }
    Json out = Json::array();
    for (const OnlineChapter& chapter : online) {
        const auto storedIt = std::find_if(storedByName.begin(), storedByName.end(),
                                           [&](const auto& entry) { return entry.first == chapter.key; });
        const Json* old = storedIt != storedByName.end() ? &storedIt->second : nullptr;
        // Starting from the stored chapter keeps fields this build knows nothing about; the name
        // and the section list are then replaced.
        Json map = old ? *old : Json::object();
        map["chapter_name"] = chapter.key.toStdString();
        map["chapter_data"] = chapter.sections;
        map["chapter_correct_rate"] = old && old->contains("chapter_correct_rate")
                                          ? (*old)["chapter_correct_rate"]
                                          : Json(0);
        qint64 words = 0;
        qint64 chars = 0;
        CorpusLocalizedMetadata metadata =
            old ? CorpusLocalizedMetadata::fromJson(*old) : CorpusLocalizedMetadata();
        // Stored metadata is the base and the rows are merged into it in index order.
        for (const Json& row : chapter.rows) {
            words += intValue(jsonFirstPresentOrNull(row, {"words_number", "word_number"}));
            chars += intValue(jsonValueAt(row, "char_number"));
            metadata = metadata.merge(CorpusLocalizedMetadata::fromJson(row));
        }
        // A count already stored takes precedence over the sum from the rows: with 120 stored and
        // rows adding up to 150, it stays 120. The character count follows the same rule.
        if (!old || !old->contains("chapter_words_number")) {
            map["chapter_words_number"] = words;
        }
        if (!old || !old->contains("chapter_char_number")) {
            map["chapter_char_number"] = chars;
        }
        jsonWriteOver(map, metadata.toJson());
        out.push_back(std::move(map));
    }
    return out;
}

// Looks at chapter names and section ids alone, so a changed test title or word count in the index
// does not count as a difference.
bool DictationCorpusLoader::onlineIndexMatchesLocal(const Json& rows, const Json& chapters) {
    return jsonEquivalent(onlineStructure(rows), localStructure(chapters));
}

QCoro::Task<Json> DictationCorpusLoader::loadOnlineBookIndex(QString corpusName) {
    // An injected loader replaces the backend entirely, so no ActiveBackend is created on that
    // path.
    if (m_onlineBookIndexLoader) {
        co_return co_await m_onlineBookIndexLoader(corpusName);
    }
    // Kept as a local so that the backend lives, and stays registered with the loader, until the
    // awaited request has finished.
    ActiveBackend backend(this, newBackend());
    co_return co_await backend->getOnlineCorpusBookIndex(corpusName);
}

// Gives nullopt when the index cannot be fetched, names no section, or has no test at the wanted
// position. `trace` is a plain pointer used after several awaits, so the caller must keep it alive
// until the task ends.
QCoro::Task<std::optional<DictationSelection>>
DictationCorpusLoader::loadOnlineSelectionWhenLocalMissing(QString corpusName,
                                                           std::optional<int> chapterIndex,
                                                           bool splitWords,
                                                           std::optional<int> testIndex,
                                                           const DictationLoadTrace* trace) {
    // The loader may be destroyed while a call is suspended; `self` then turns null, which is
    // tested after an await before members are used again.
    QPointer<DictationCorpusLoader> self(this);
    const QString corpus = jsTrim(corpusName);
    if (corpus.isEmpty() || corpus == QLatin1String(kPersonalCorpus) ||
        corpus == QLatin1String(kReviewCorpus) || m_disposed) {
        co_return std::nullopt;
    }
    setLoadStage(trace, tr("common.dictation.loading.localSnapshot"));
    const std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData();
    if (!self) {
        co_return std::nullopt;
    }
    const Json empty = Json::object();
    // `map` refers into the snapshot held by `data`, or to `empty` when there is none, so both
    // must outlive its uses further down.
    const Json& map = data ? *data : empty;
    const Json stored = storedChapters(map, corpus);
    setLoadStage(trace, tr("common.dictation.loading.onlineIndex"));
    Json rows;
    try {
        rows = co_await loadOnlineBookIndex(corpus);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || !hasSectionId(rows)) {
        co_return std::nullopt;
    }
    setLoadStage(trace, tr("common.set.set.chaptersSmallSections"));
    const Json chapters = buildOnlineChapters(corpus, rows, stored);
    if (chapters.empty()) {
        co_return std::nullopt;
    }
    const QList<DictationChapterEntry> entries = co_await parseChapters(corpus, chapters, false);
    if (!self || entries.isEmpty()) {
        co_return std::nullopt;
    }
    // Missing indexes mean the first chapter and first test. An index that no entry carries is not
    // clamped to a near one; the load ends with nullopt.
    const int wantedChapter = chapterIndex.value_or(0);
    const int wantedTest = testIndex.value_or(0);
    const DictationChapterEntry* chapter = nullptr;
    for (const DictationChapterEntry& entry : entries) {
        if (entry.chapterIndex == wantedChapter) {
            chapter = &entry;
        }
    }
    const DictationTestEntry* test = nullptr;
    if (chapter) {
        for (const DictationTestEntry& entry : chapter->tests) {
            if (entry.testIndex == wantedTest) {
                test = &entry;
            }
        }
    }
    if (!test) {
        co_return std::nullopt;
    }
    const Json& corpusInfo = jsonValueAt(map, "corpus_info");
    const Json& articleInfo = jsonValueAt(map, "article_corpus_info");
    QList<QPair<QString, QString>> labels = labelsFromCorpusInfo(corpusInfo);
    labels.append(labelsFromCorpusInfo(articleInfo));
    QString label;
    // Searched from the back, so a label from article_corpus_info wins over one from corpus_info
    // for the same book.
    for (auto it = labels.crbegin(); it != labels.crend(); ++it) {
        if (it->first == corpus) {
            label = it->second;
            break;
        }
    }
    CorpusLocalizedMetadata rowsMetadata;
    QString rowLabel;
    bool rowsSayArticle = false;
    for (const Json& row : rows) {
        rowsMetadata = rowsMetadata.merge(CorpusLocalizedMetadata::fromJson(row));
        if (rowLabel.isEmpty()) {
            rowLabel = jsTrim(jsonStringOf(row, {"corpus_label", "label", "title", "corpus_name"}));
        }
        const QString type = jsToLowerCase(jsonString(jsonValueAt(row, "type")));
        rowsSayArticle = rowsSayArticle || type == QLatin1String("article") ||
                         type == QLatin1String("book");
    }
    // The rows are consulted only if the stored info has no label; the first non-empty row label
    // then serves as fallback, and after it the book's own key.
    if (label.isEmpty()) {
        label = rowsMetadata.corpusLabelFor(locale(), rowLabel.isEmpty() ? corpus : rowLabel);
    }
    if (label.isEmpty()) {
        label = corpus;
    }
    // One sign is enough: the stored info lists the book as an article, a row's type is "article"
    // or "book", or the chosen test looks like one.
    const bool isArticle = articleNames(corpusInfo, articleInfo).contains(corpus) ||
                           rowsSayArticle || testLooksLikeArticle(test->test);
    const ChapterData chapterData = chapter->chapter.copyWith(
        {.localizedMetadata = chapter->chapter.localizedMetadata
                                  .merge(corpusMetadataFromInfo(corpus, {&corpusInfo, &articleInfo}))
                                  .merge(rowsMetadata)});
    DictationSelection selection = DictationSelection::create(
        corpus, label, isArticle, chapter->chapterIndex, test->testIndex, chapterData, test->test);
    setLoadStage(trace, tr("common.s.going.writingSmallCache"));
    try {
        // Read in the queue: a book that got chapters this build would drop keeps them; the
        // selection is still used.
        PracticeDataStorage storage;
        // The ids are collected before the update is queued, so the updater can compare them with
        // whatever the book holds by the time it runs.
        const QSet<QString> built = sectionIds(chapters);
        // Named before the await: a temporary in the operand would be destroyed twice.
        PracticeDataStorage::Updater updater =
            [chapters, built](const std::optional<Json>& current) -> std::optional<Json> {
            // A missing or unreadable stored book counts as empty. Nothing can be lost then, and
            // the built chapters are written.
            const Json existing =
                current ? listFromLegacyJson(*current).value_or(Json::array()) : Json::array();
            return wouldDropStoredSections(existing, built) ? std::nullopt
                                                            : std::optional<Json>(chapters);
        };
        const bool ok =
            co_await storage.updateCorpusField(corpus, std::move(updater), false, false, false);
        if (ok) {
            PracticeDataStorage::notifyCorpusDataReplaced();
            clearCache();
        }
    } catch (...) {
        // A later load builds the book again.
    }
    // hydrate needs the loader. If it is gone, the selection is handed back as built from the
    // index.
    if (!self) {
        co_return selection;
    }
    co_return co_await hydrate(std::move(selection), false, splitWords, trace);
}

// Reports a difference without storing anything; the returned rows are meant for
// applyOnlineCorpusIndexUpdate. A fetch that fails or names no section gives nullopt, the same
// answer as an index that matches.
QCoro::Task<std::optional<DictationOnlineCorpusIndexUpdate>>
DictationCorpusLoader::checkOnlineCorpusIndex(QString corpusName) {
    QPointer<DictationCorpusLoader> self(this);
    const QString corpus = jsTrim(corpusName);
    if (corpus.isEmpty() || corpus == QLatin1String(kPersonalCorpus) ||
        corpus == QLatin1String(kReviewCorpus)) {
        co_return std::nullopt;
    }
    Json rows;
    try {
        rows = co_await loadOnlineBookIndex(corpus);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || !hasSectionId(rows)) {
        co_return std::nullopt;
    }
    const std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData();
    // A book not stored yet compares as an empty list, so an index with at least one section is
    // reported as an update.
    const Json stored = data ? storedChapters(*data, corpus) : Json::array();
    if (onlineIndexMatchesLocal(rows, stored)) {
        co_return std::nullopt;
    }
    co_return DictationOnlineCorpusIndexUpdate::create(corpus, rows);
}

// Rebuilds the stored book from the index rows. Unlike the save after an online load, this does
// not hold back when stored sections are missing from the index: they leave the book.
QCoro::Task<void> DictationCorpusLoader::applyOnlineCorpusIndexUpdate(
    DictationOnlineCorpusIndexUpdate update) {
    const QString corpus = jsTrim(update.corpusName);
    if (corpus.isEmpty() || !update.rows.is_array() || update.rows.empty()) {
        co_return;
    }
    const Json rows = update.rows;
    // Built from the book as the queue holds it, so a save queued before this one is kept.
    PracticeDataStorage storage;
    // Tells a failed save from having nothing to save, as both can leave `ok` false. The updater
    // writes it through a reference, which stays valid because this coroutine's frame lives until
    // the awaited update returns.
    bool built = false;
    PracticeDataStorage::Updater updater =
        [corpus, rows, &built](const std::optional<Json>& current) -> std::optional<Json> {
        const Json stored =
            current ? listFromLegacyJson(*current).value_or(Json::array()) : Json::array();
        Json chapters = buildOnlineChapters(corpus, rows, stored);
        if (chapters.empty()) {
            return std::nullopt;
        }
        built = true;
        return chapters;
    };
    const bool ok =
        co_await storage.updateCorpusField(corpus, std::move(updater), true, true, false);
    if (ok) {
        PracticeDataStorage::notifyCorpusDataReplaced();
        clearCache();
    } else if (built) {
        // Thrown only when chapters were built but not stored; an index that yields no chapters
        // ends quietly.
        throw PracticeDataStorageException(tr("practiceData.save.failed"));
    }
}

}  // namespace corvanta
