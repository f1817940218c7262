/*
 * Turns stored corpus data into groups of books, chapters and sections, and fetches configured
 * books that have no chapters. loadGroups() serves all loaders from one cached task; behind it
 * loadUncached() reads the stored books, runs them through parseChapters() and appends the
 * personal corpus from its repository. Without words, metadataChapterJson() first replaces the
 * word lists by counts and rates. loadCatalog() recovers missing books before it loads, since the
 * recovery clears the cache when it saves. loadSingleBookGroup() bypasses the cache and reads one
 * book's shard.
 */
#include "services/dictation/dictation_corpus_loader.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace corvanta {

using namespace corpus_loader;

namespace corpus_loader {

// Books are stored as keys beside these bookkeeping entries in one object, so whatever walks the
// keys has to pass over them. Otherwise a list such as corpus_info would be read as a book.
bool isReservedKey(const std::string& key) {
    static const std::set<std::string> reserved{"corpus_info",    "article_corpus_info",
                                                "online_corpus_info", "learning_plans",
                                                "review_data",    "timestamp",
                                                "version"};
    return reserved.count(key) > 0;
}

// Null and blank text both give the fallback, and other text comes back trimmed: "  Unit 1 "
// becomes "Unit 1".
QString stringValue(const Json& value, const QString& fallback) {
    if (value.is_null()) {
        return fallback;
    }
    const QString text = jsTrim(jsonString(value));
    return text.isEmpty() ? fallback : text;
}

qint64 intValue(const Json& value, qint64 fallback) {
    return jsonIntOrNull(value).value_or(fallback);
}

std::optional<Json> listFromLegacyJson(const Json& value) {
    return jsonListIfAny(value);
}

// The owning form of firstListRef(): a list that had to be decoded is moved out, one that sits in
// the object is copied.
std::optional<Json> firstList(const Json& object, std::initializer_list<std::string_view> keys) {
    std::optional<Json> decoded;
    const Json* list = firstListRef(object, keys, decoded);
    return list ? std::optional<Json>(decoded ? std::move(*decoded) : *list) : std::nullopt;
}

// The pointer leads into `object` or into `decoded`, so both have to outlive it. A key whose value
// is not a list does not end the search; the next key is tried.
const Json* firstListRef(const Json& object, std::initializer_list<std::string_view> keys,
                         std::optional<Json>& decoded) {
    for (const std::string_view key : keys) {
        if (const Json* value = jsonFind(object, key)) {
            if (const Json* list = jsonListRefIfAny(*value, decoded)) {
                return list;
            }
        }
    }
    return nullptr;
}

bool isLegacyList(const Json& value) {
    std::optional<Json> decoded;
    return jsonListRefIfAny(value, decoded) != nullptr;
}

// Null, rather than an empty array, tells the caller that there is no list. Only the one value
// picked by jsonFirstPresentOrNull() is tried, whereas firstListRef() moves on to the next key.
Json sectionList(const Json& chapter) {
    const Json& value = jsonFirstPresentOrNull(chapter, {"chapter_data", "chapterData", "chapters"});
    auto list = listFromLegacyJson(value);
    return list ? std::move(*list) : Json();
}

QString twoDecimals(double value) {
    return twoDecimalText(value);
}

QString locale() {
    return recordDisplayLocale();
}

QString tr(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

namespace {

// Rebuilds objects at each depth in the key order of a std::map, so the order in which keys were
// inserted no longer matters. Arrays keep their order, as it is part of their value.
Json canonicalJson(const Json& value) {
    if (value.is_object()) {
        std::map<std::string, Json> sorted;
        for (auto it = value.begin(); it != value.end(); ++it) {
            sorted.emplace(it.key(), canonicalJson(it.value()));
        }
        Json out = Json::object();
        for (auto& [key, item] : sorted) {
            out[key] = std::move(item);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) {
            out.push_back(canonicalJson(item));
        }
        return out;
    }
    return value;
}

}  // namespace

// Compares the canonical forms as text: {"a":1,"b":2} equals {"b":2,"a":1}, while [1,2] and [2,1]
// differ.
bool jsonEquivalent(const Json& a, const Json& b) {
    return jsonDump(canonicalJson(a)) == jsonDump(canonicalJson(b));
}

// The first key present decides: a value of 0 there means no known time and gives an empty string,
// without a look at the later keys.
QString cloudTime(const Json& section) {
    const Json* value = jsonFirstPresent(
        section, {"old_cloud_time", "int_update_time", "update_time", "updated_time", "cloud_time"});
    if (!value) {
        return QString();
    }
    const QString text = jsTrim(jsonString(*value));
    return text == QLatin1String("0") ? QString() : text;
}

// Falls back to original_words only when words_data is absent or null; an empty or blank
// words_data already settles on no words. Text is decoded as JSON, and whatever does not turn out
// to be a list gives an empty array, so callers can iterate without a check.
Json rawWords(const Json& section) {
    const Json* value = jsonFind(section, "words_data");
    if (!value || value->is_null()) {
        value = jsonFind(section, "original_words");
    }
    if (!value) {
        return Json::array();
    }
    if (value->is_string()) {
        const QString text = jsTrim(jsonString(*value));
        if (text.isEmpty()) {
            return Json::array();
        }
        auto decoded = jsonDecode(text);
        return decoded && decoded->is_array() ? std::move(*decoded) : Json::array();
    }
    return value->is_array() ? *value : Json::array();
}

bool testLooksLikeArticle(const TestData& test) {
    // The section's own "type", which its JSON form keeps from its source.
    const QString type = jsToLowerCase(jsTrim(jsonString(jsonValueAt(test.source(), "type"))));
    return type == QLatin1String("article") || type == QLatin1String("book");
}

// The sections' metadata is merged in, so a chapter without localised names of its own can take
// one from its sections. The raw name falls back from chapter_name to name to the default chapter,
// and a blank result ends at the default too.
QString localizedChapterName(const Json& map) {
    CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(map);
    if (const Json* sections = jsonFind(map, "chapter_data"); sections && sections->is_array()) {
        for (const Json& section : *sections) {
            if (section.is_object()) {
                metadata = metadata.merge(CorpusLocalizedMetadata::fromJson(section));
            }
        }
    }
    const QString defaultChapter = tr("default.chapter");
    QString raw = stringValue(jsonValueAt(map, "chapter_name"));
    if (raw.isEmpty()) {
        raw = stringValue(jsonValueAt(map, "name"));
    }
    if (raw.isEmpty()) {
        raw = defaultChapter;
    }
    return stringValue(jsonFromString(metadata.chapterNameFor(locale(), raw)), defaultChapter);
}

QString onlineSectionId(const Json& row) {
    return stringValue(jsonFirstPresentOrNull(row, {"corpus_id", "id"}));
}

// One row with a usable id is enough. recoverMissingConfiguredCorpora() relies on this to pass
// over an index that identifies no section.
bool hasSectionId(const Json& rows) {
    return rows.is_array() && std::any_of(rows.begin(), rows.end(), [](const Json& row) {
               return !onlineSectionId(row).isEmpty();
           });
}

// An empty type takes rows of every type; otherwise types are compared without regard to case.
// Names are trimmed and kept at their first place, so "A", "B", " A " give A, B. A row without a
// name is dropped.
QStringList corpusNamesFromInfo(const Json& info, const QString& type) {
    QStringList names;
    if (!info.is_array()) {
        return names;
    }
    const QString wanted = jsToLowerCase(type);
    for (const Json& row : info) {
        if (!row.is_object()) {
            continue;
        }
        if (!type.isEmpty() &&
            jsToLowerCase(jsTrim(jsonString(jsonValueAt(row, "type")))) != wanted) {
            continue;
        }
        const QString name = jsTrim(jsonString(jsonValueAt(row, "corpus_name")));
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// A list of pairs keeps the order of the rows, which a hash would lose. A later row for the same
// book replaces the label in place: A=x, B=y, A=z give A=z, B=y.
QList<QPair<QString, QString>> labelsFromCorpusInfo(const Json& info) {
    QList<QPair<QString, QString>> labels;
    if (!info.is_array()) {
        return labels;
    }
    for (const Json& row : info) {
        if (!row.is_object() || jsonValueAt(row, "corpus_name").is_null()) {
            continue;
        }
        const QString name = jsTrim(jsonString(jsonValueAt(row, "corpus_name")));
        if (name.isEmpty()) {
            continue;
        }
        const CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(row);
        const QString raw = jsonStringOf(row, {"corpus_label", "label", "corpus_name"});
        // The metadata's plain label goes before the raw one. corpus_name stands last among the
        // raw keys, so a row without a label is shown under its name.
        const QString fallback = jsIsBlank(metadata.plainCorpusLabel) ? raw : metadata.plainCorpusLabel;
        const QString chosen =
            localizedSpecialCorpusLabel(name, metadata.corpusLabelFor(locale(), fallback));
        auto existing = std::find_if(labels.begin(), labels.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (existing != labels.end()) {
            existing->second = chosen;
        } else {
            labels.append({name, chosen});
        }
    }
    return labels;
}

// An empty string means that the book has no entry; the caller then shows its name.
QString labelFor(const QList<QPair<QString, QString>>& labels, const QString& name) {
    for (const auto& [key, label] : labels) {
        if (key == name) {
            return label;
        }
    }
    return QString();
}

// A book may have rows in several lists; they are merged list by list, in the order given. A null
// pointer or a value that is no list adds nothing.
CorpusLocalizedMetadata corpusMetadataFromInfo(const QString& name,
                                               std::initializer_list<const Json*> lists) {
    CorpusLocalizedMetadata metadata;
    for (const Json* list : lists) {
        if (!list || !list->is_array()) {
            continue;
        }
        for (const Json& row : *list) {
            if (row.is_object() && jsTrim(jsonString(jsonValueAt(row, "corpus_name"))) == name) {
                metadata = metadata.merge(CorpusLocalizedMetadata::fromJson(row));
            }
        }
    }
    return metadata;
}

// Names in the article list count whatever their type, while rows of the general list need the
// type article or book.
QStringList articleNames(const Json& corpusInfo, const Json& articleInfo) {
    QStringList names = corpusNamesFromInfo(articleInfo);
    for (const QString& type : {QStringLiteral("article"), QStringLiteral("book")}) {
        for (const QString& name : corpusNamesFromInfo(corpusInfo, type)) {
            if (!names.contains(name)) {
                names.append(name);
            }
        }
    }
    return names;
}

// Selects the first section and no other. A section that already carries this corpusName is taken
// as filled in; another gets its blanks filled along with the name. A missing id is built from the
// position: book "B", chapter 2, section index 0 named "Intro" gives B-2-0-Intro.
ChapterData normalizeChapter(const QString& corpusName, const ChapterData& chapter,
                             int chapterIndex) {
    QList<TestData> sections;
    sections.reserve(chapter.chapterData.size());
    for (qsizetype j = 0; j < chapter.chapterData.size(); ++j) {
        TestData section = chapter.chapterData.at(j).copyWith({.selected = j == 0});
        if (!section.corpusName || *section.corpusName != corpusName) {
            TestDataChanges fills;
            if (section.id.isEmpty()) {
                fills.id = QStringList{corpusName, QString::number(chapterIndex),
                                       QString::number(section.index), section.name}
                               .join(QLatin1Char('-'));
            }
            if (section.chapterName.isEmpty()) {
                fills.chapterName = chapter.chapterName;
            }
            // The size of wordsData stands in for a missing count. It is 0 when the words were
            // left out, which is why metadataChapterJson() has to record words_number for such a
            // section.
            if (section.wordsNumber < 1) {
                fills.wordsNumber = section.wordsData.size();
            }
            fills.corpusName = corpusName;
            section = section.copyWith(fills);
        }
        sections.append(std::move(section));
    }
    return chapter.copyWith({.chapterData = sections});
}

ChapterData withBookMetadata(const ChapterData& chapter, const CorpusLocalizedMetadata& book) {
    return chapter.copyWith({.localizedMetadata = chapter.localizedMetadata.merge(book)});
}

// Registers the backend for the lifetime of this object, which is how
// DictationCorpusLoader::dispose() finds the requests in flight.
ActiveBackend::ActiveBackend(DictationCorpusLoader* loader,
                             std::unique_ptr<DictationCorpusBackend> backend)
    : m_loader(loader), m_backend(std::move(backend)) {
    loader->m_activeBackends.insert(m_backend.get());
}

ActiveBackend::~ActiveBackend() {
    // The loader may be destroyed first, so it is looked up again and skipped when gone. m_backend
    // still exists here, since members are destroyed after the destructor's body.
    if (auto* loader = qobject_cast<DictationCorpusLoader*>(m_loader.data())) {
        loader->m_activeBackends.remove(m_backend.get());
    }
}

}  // namespace corpus_loader

namespace {

// The one cached load with the state it was started for. The result is reused only while all four
// values after the task still match.
struct SharedGroupLoad {
    SharedTask<DictationCorpusGroups> task;
    int revision = -1;
    int replacementRevision = -1;
    // Unset in an empty entry, so it equals neither true nor false.
    std::optional<bool> includeWords;
    QString localeTag;
};

// Held per process, not per loader: a second loader asking for the same data joins the first one's
// task.
SharedGroupLoad& sharedLoad() {
    static SharedGroupLoad load;
    return load;
}

// While this is empty, newBackend() makes the default backend.
DictationCorpusBackendFactory& backendFactory() {
    static DictationCorpusBackendFactory factory;
    return factory;
}

std::shared_ptr<PersonalCorpusRepository>& personalRepository() {
    static std::shared_ptr<PersonalCorpusRepository> repository =
        std::make_shared<StoredPersonalCorpusRepository>();
    return repository;
}

// No value means that the flag could not be read, which is not the same as false. Booleans and
// numbers always decide; text decides only as true, 1 or yes, so any other text leaves the choice
// to the caller.
std::optional<bool> rawFlag(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0;
    }
    const QString text = jsToLowerCase(jsTrim(jsonString(value)));
    if (text == QLatin1String("true") || text == QLatin1String("1") ||
        text == QLatin1String("yes")) {
        return true;
    }
    return std::nullopt;
}

// An absent or unreadable flag counts as not correct.
bool rawWordIsCorrect(const Json& word) {
    if (!word.is_object()) {
        return false;
    }
    return rawFlag(jsonFirstPresentOrNull(word, {"correct", "is_correct"})).value_or(false);
}

// A flag of 0 with answers in input_history gives false, while no flag with the same answers gives
// true.
bool rawWordIsPracticed(const Json& word) {
    if (!word.is_object()) {
        return false;
    }
    const Json& value = jsonFirstPresentOrNull(word, {"practiced", "is_practiced"});
    if (const auto flag = rawFlag(value)) {
        return *flag;
    }
    // A stored false or zero is final; only an unreadable or absent flag looks at the answers.
    if (value.is_boolean() || value.is_number()) {
        return false;
    }
    const Json& history = jsonFirstPresentOrNull(word, {"input_history", "inputHistory"});
    return history.is_array() && !history.empty();
}

WordData personalWordToWordData(const PersonalWord& word, int j, const QString& chapterName,
                                const QString& sectionName) {
    WordData data;
    data.word = word.word;
    data.transStr = word.trans;
    data.phonetic = word.phonetic;
    data.audioSrc = word.audioSrc;
    data.setImageSrc(word.imageSrc);
    data.setImageSources(word.imageSources);
    data.setWordSplit(word.wordSplit);
    // Without an input box id the id is joined from chapter, section and word, for example Unit
    // 1-Animals-cat, and so it changes when one of them is renamed.
    data.id = word.inputBoxId && !word.inputBoxId->isEmpty()
                  ? *word.inputBoxId
                  : QStringList{chapterName, sectionName, word.word}.join(QLatin1Char('-'));
    data.originalIndex = j;
    data.practiced = word.practiced.value_or(false);
    data.correct = word.correct.value_or(false);
    data.sourceJson = makeSourceJson(word.toJson());
    return data;
}

// Builds the same kind of entry that parseChapters() gives for stored books, here straight from
// the repository's types. A chapter without sections gives no entry.
std::optional<DictationChapterEntry> personalChapterToEntry(const PersonalChapter& chapter,
                                                            int chapterIndex, bool includeWords) {
    DictationChapterEntry entry;
    entry.chapterIndex = chapterIndex;
    QList<TestData> sections;
    for (std::size_t j = 0; j < chapter.chapterData.size(); ++j) {
        const PersonalTest& section = chapter.chapterData.at(j);
        TestData test;
        // An id made of blanks counts as missing. The replacement ends with the section's
        // position, so two sections of the same name in a chapter stay apart: personal_corpus-Unit
        // 1-Animals-0.
        test.id = section.id && !jsTrim(*section.id).isEmpty()
                      ? *section.id
                      : QStringLiteral("personal_corpus-%1-%2-%3")
                            .arg(chapter.chapterName, section.name)
                            .arg(j);
        test.index = static_cast<qint64>(j);
        test.selected = j == 0;
        test.name = section.name;
        test.chapterName = chapter.chapterName;
        const auto& words = section.wordsData;
        if (includeWords) {
            qint64 chars = 0;
            // Starts as false for an empty section, so a section without words is not reported as
            // practised.
            bool allPracticed = !words.empty();
            for (std::size_t w = 0; w < words.size(); ++w) {
                WordData data = personalWordToWordData(words.at(w), static_cast<int>(w),
                                                       chapter.chapterName, section.name);
                // Counted in UTF-16 units, as QString does, so a character outside the basic plane
                // counts as two.
                chars += words.at(w).word.size();
                allPracticed = allPracticed && data.practiced;
                test.wordsData.append(std::move(data));
            }
            test.wordsNumber = static_cast<qint64>(words.size());
            test.charNumber = chars;
            test.practice = allPracticed;
        } else {
            // The stored count goes first; the number of words at hand is used only when that
            // count is below 1.
            test.wordsNumber =
                section.wordsNumber < 1 ? static_cast<qint64>(words.size()) : section.wordsNumber;
        }
        // The words are at hand even when they are not passed on, so the rate is counted from
        // them: 1 correct of 4 gives 25 percent. The stored rate serves only a section without
        // words.
        if (!words.empty()) {
            const auto correct = std::count_if(words.begin(), words.end(), [](const auto& w) {
                return w.correct.value_or(false);
            });
            test.correctRate = twoDecimals(100.0 * static_cast<double>(correct) /
                                           static_cast<double>(words.size()))
                                   .toStdString();
        } else {
            test.correctRate =
                twoDecimals(TestData::normalizeCorrectRatePercent(section.correctRate))
                    .toStdString();
        }
        test.corpusName = QString::fromLatin1(kPersonalCorpus);
        test.transLanguages = canonicalTranslationLanguages(Json());
        Json source = section.toJson();
        // The source JSON stays with the section, so words left in it would be retained by a load
        // that asked for none.
        if (!includeWords) {
            source["words_data"] = Json::array();
        }
        test.sourceJson = makeSourceJson(source);
        sections.append(std::move(test));
    }
    if (sections.isEmpty()) {
        return std::nullopt;
    }
    ChapterData data;
    data.chapterName = chapter.chapterName;
    data.chapterCorrectRate = chapter.chapterCorrectRate;
    data.chapterWordsNumber = chapter.chapterWordsNumber;
    data.chapterData = sections;
    data.sourceJson = makeSourceJson(chapter.toJson());
    entry.chapter = std::move(data);
    entry.tests.reserve(sections.size());
    for (qsizetype j = 0; j < sections.size(); ++j) {
        entry.tests.append({static_cast<int>(j), sections.at(j)});
    }
    return entry;
}

}  // namespace

std::shared_ptr<PersonalCorpusRepository> dictationPersonalCorpusRepository() {
    return personalRepository();
}

// Null puts the stored repository back, so personalRepository() never holds a null pointer and its
// users need no check.
void setDictationPersonalCorpusRepository(std::shared_ptr<PersonalCorpusRepository> repository) {
    personalRepository() =
        repository ? std::move(repository) : std::make_shared<StoredPersonalCorpusRepository>();
}

// chapterCount is the number of distinct trimmed names. A row with neither key counts under the
// default chapter, while a present key with a blank name adds nothing: Unit 1, Unit 1 and a row
// without a chapter give 2.
DictationOnlineCorpusIndexUpdate DictationOnlineCorpusIndexUpdate::create(
    const QString& corpusName, Json rows) {
    DictationOnlineCorpusIndexUpdate update;
    update.corpusName = jsTrim(corpusName);
    QSet<QString> chapters;
    const QString defaultChapter = tr("default.chapter");
    for (const Json& row : rows) {
        QString name = jsTrim(jsonStringOf(row, {"chapter_name", "chapter"}));
        if (!jsonFirstPresent(row, {"chapter_name", "chapter"})) {
            name = jsTrim(defaultChapter);
        }
        if (!name.isEmpty()) {
            chapters.insert(name);
        }
    }
    update.chapterCount = static_cast<int>(chapters.size());
    // Moved last, because the loop above still reads the rows.
    update.rows = std::move(rows);
    return update;
}

DictationCorpusLoader::DictationCorpusLoader(OnlineBookIndexLoader onlineBookIndexLoader,
                                             QObject* parent)
    : QObject(parent), m_onlineBookIndexLoader(std::move(onlineBookIndexLoader)) {}

DictationCorpusLoader::~DictationCorpusLoader() {
    dispose();
}

// The flag goes first, so status changes set off by the aborts are dropped by setStatus().
void DictationCorpusLoader::dispose() {
    m_disposed = true;
    for (DictationCorpusBackend* backend : std::as_const(m_activeBackends)) {
        backend->dispose();
    }
}

// Emits only when the text really changes, and not after dispose().
void DictationCorpusLoader::setStatus(const QString& text) {
    if (m_disposed || m_statusText == text) {
        return;
    }
    m_statusText = text;
    emit statusTextChanged();
}

void DictationCorpusLoader::setLoadStage(const DictationLoadTrace* trace, const QString& text) {
    if (trace) {
        trace->stage(text);
    } else {
        setStatus(text);
    }
}

// Empties the cache for every loader, since the entry is shared. loadGroups() keeps its own handle
// to a task it has started, so a load under way still delivers its result there.
void DictationCorpusLoader::clearCache() {
    sharedLoad() = SharedGroupLoad{};
}

void DictationCorpusLoader::setBackendFactory(DictationCorpusBackendFactory factory) {
    backendFactory() = std::move(factory);
}

std::unique_ptr<DictationCorpusBackend> DictationCorpusLoader::newBackend() const {
    return backendFactory() ? backendFactory()() : makeDictationCorpusBackend();
}

// Drops the task but leaves the revisions beside it. loadGroups() asks for a valid task as well,
// so its next call loads anew.
void corpus_loader::dropSharedGroupFuture() {
    sharedLoad().task = SharedTask<DictationCorpusGroups>();
}

// Callers with the same revisions, word mode and locale share one task, whether it is still
// running or done. There is room for one entry only, so a call with words after one without
// replaces it.
QCoro::Task<DictationCorpusGroups> DictationCorpusLoader::loadGroups(bool includeWords) {
    const PracticeDataRevisions& revisions = PracticeDataStorage::revisions();
    // Taken before the load starts: if the revision moves on while the load runs, the stored key
    // is out of date and the next call loads again.
    const int revision = revisions.practiceDataRevision();
    const int replacement = revisions.replacementRevision();
    const QString localeTag = locale();
    SharedGroupLoad& shared = sharedLoad();
    if (shared.task.isValid() && shared.revision == revision &&
        shared.replacementRevision == replacement && shared.includeWords == includeWords &&
        shared.localeTag == localeTag) {
        co_return co_await shared.task.result();
    }
    const SharedTask<DictationCorpusGroups> task =
        SharedTask<DictationCorpusGroups>::start(loadUncached(includeWords));
    // Stored before the wait below, so that calls arriving meanwhile join this task instead of
    // starting their own.
    shared = SharedGroupLoad{task, revision, replacement, includeWords, localeTag};
    std::exception_ptr failure;
    DictationCorpusGroups groups;
    try {
        groups = co_await task.result();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failed load must not stay cached, or later callers would get the same error again.
        // Another load may have taken the entry during the wait, so it is cleared only if it still
        // holds this task.
        if (sharedLoad().task.isSameAs(task)) {
            clearCache();
        }
        std::rethrow_exception(failure);
    }
    co_return groups;
}

// The stored books come first and the personal corpus after them. With no stored data the personal
// corpus can still form the whole result.
QCoro::Task<DictationCorpusGroups> DictationCorpusLoader::loadUncached(bool includeWords) {
    QList<DictationCorpusGroup> groups;
    // This frame holds `data` across the wait, because loadCachedPracticeGroups() works on a
    // reference to it.
    if (const std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData()) {
        groups = co_await loadCachedPracticeGroups(*data, includeWords);
    }
    if (std::optional<DictationCorpusGroup> personal =
            co_await loadLocalPersonalGroup(includeWords)) {
        // The repository decides what the personal corpus contains, so a group of that name from
        // elsewhere gives way to it.
        groups.removeIf([&](const auto& group) { return group.corpusName == personal->corpusName; });
        groups.append(std::move(*personal));
    }
    groups.removeIf([](const auto& group) { return group.chapters.isEmpty(); });
    // Shared and const, as the one list is handed to everyone who awaits the task.
    co_return std::make_shared<const QList<DictationCorpusGroup>>(std::move(groups));
}

// First settles the order of the books, then parses them one by one. `data` has to stay alive
// until the task ends, since the lists are read in place.
QCoro::Task<QList<DictationCorpusGroup>> DictationCorpusLoader::loadCachedPracticeGroups(
    const Json& data, bool includeWords) {
    const Json& corpusInfo = jsonValueAt(data, "corpus_info");
    const Json& articleInfo = jsonValueAt(data, "article_corpus_info");
    QStringList configured = corpusNamesFromInfo(corpusInfo);
    for (const QString& name : corpusNamesFromInfo(articleInfo)) {
        if (!configured.contains(name)) {
            configured.append(name);
        }
    }
    QList<QPair<QString, QString>> labels = labelsFromCorpusInfo(corpusInfo);
    // Labels from the article list win over those from the general list, while a book known to
    // both keeps its place.
    for (const auto& [name, label] : labelsFromCorpusInfo(articleInfo)) {
        auto existing = std::find_if(labels.begin(), labels.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (existing != labels.end()) {
            existing->second = label;
        } else {
            labels.append({name, label});
        }
    }
    const QStringList articles = articleNames(corpusInfo, articleInfo);
    const auto isChapterList = [&](const QString& name) {
        const Json* value = jsonFind(data, name.toStdString());
        return value && isLegacyList(*value);
    };

    QStringList order;
    // Configured books come in their configured order, then the special ones, then stored lists
    // that no info row names. With A configured and A, C and kReviewCorpus stored, the order is A,
    // kReviewCorpus, C. Without configured names the stored keys alone set the order.
    if (!configured.isEmpty()) {
        order = configured;
        for (const char* special : {kReviewCorpus, kPersonalCorpus}) {
            const QString name = QString::fromLatin1(special);
            if (isChapterList(name) && !configured.contains(name)) {
                order.append(name);
            }
        }
        const QSet<QString> configuredSet(configured.begin(), configured.end());
        for (auto it = data.begin(); it != data.end(); ++it) {
            const QString name = QString::fromStdString(it.key());
            if (isReservedKey(it.key()) || name == QLatin1String(kPersonalCorpus) ||
                name == QLatin1String(kReviewCorpus) || configuredSet.contains(name) ||
                !isLegacyList(it.value())) {
                continue;
            }
            order.append(name);
        }
    } else if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!isReservedKey(it.key()) && isLegacyList(it.value())) {
                order.append(QString::fromStdString(it.key()));
            }
        }
    }

    QList<DictationCorpusGroup> groups;
    for (const QString& name : order) {
        // Gives the UI a turn between books, so that a large collection does not block it in one
        // stretch.
        co_await yieldToUiIdle();
        const std::string key = name.toStdString();
        // A configured name can coincide with a reserved key, so the check is needed here too. The
        // personal corpus is left to loadUncached(), which reads it from the repository.
        if (isReservedKey(key) || name == QLatin1String(kPersonalCorpus)) {
            continue;
        }
        const Json* value = jsonFind(data, key);
        // Read where it is: a copy of every book cost more than the parse of the whole data.
        std::optional<Json> decoded;
        const Json* list = value ? jsonListRefIfAny(*value, decoded) : nullptr;
        if (!list) {
            continue;
        }
        // parseChapters() takes references; name, value and decoded live until the end of this
        // pass and so cover the wait.
        QList<DictationChapterEntry> chapters = co_await parseChapters(name, *list, includeWords);
        if (chapters.isEmpty()) {
            continue;
        }
        const CorpusLocalizedMetadata book =
            corpusMetadataFromInfo(name, {&corpusInfo, &articleInfo});
        bool looksLikeArticle = false;
        for (DictationChapterEntry& entry : chapters) {
            entry.chapter = withBookMetadata(entry.chapter, book);
            for (const DictationTestEntry& test : entry.tests) {
                // One section of type article or book marks the whole book, even if no info row
                // does.
                looksLikeArticle = looksLikeArticle || testLooksLikeArticle(test.test);
            }
        }
        const QString stored = labelFor(labels, name);
        DictationCorpusGroup group;
        group.corpusName = name;
        group.corpusLabel = localizedSpecialCorpusLabel(name, stored.isEmpty() ? name : stored);
        group.isArticle = articles.contains(name) || looksLikeArticle;
        group.chapters = std::move(chapters);
        groups.append(std::move(group));
    }
    co_return groups;
}

// chapterIndex is the position in rows, not in the result, so it still points at the stored
// chapter when others are skipped: with row 1 unreadable, rows 0 and 2 keep 0 and 2. corpusName
// and rows are references and have to outlive the task.
QCoro::Task<QList<DictationChapterEntry>> DictationCorpusLoader::parseChapters(
    const QString& corpusName, const Json& rows, bool includeWords) {
    QList<DictationChapterEntry> entries;
    if (!rows.is_array()) {
        co_return entries;
    }
    // The review book keeps its few words: a word planned on several days counts once.
    includeWords = includeWords || corpusName == QLatin1String("review_corpus");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Yields before rows 0, 2, 4 and so on, so at most two chapters are parsed in one stretch.
        if (i % 2 == 0) {
            co_await yieldToUiIdle();
        }
        const Json& row = rows[i];
        if (!row.is_object()) {
            continue;
        }
        try {
            const ChapterData chapter = normalizeChapter(
                corpusName,
                includeWords ? ChapterData::fromJson(row)
                             : ChapterData::fromJson(metadataChapterJson(row)),
                static_cast<int>(i));
            if (chapter.chapterData.isEmpty()) {
                continue;
            }
            DictationChapterEntry entry;
            entry.chapterIndex = static_cast<int>(i);
            entry.chapter = chapter;
            // Sized once: every book's sections stay listed while the groups are cached, and
            // appending leaves up to as much room again unused.
            entry.tests.reserve(chapter.chapterData.size());
            for (qsizetype j = 0; j < chapter.chapterData.size(); ++j) {
                entry.tests.append({static_cast<int>(j), chapter.chapterData.at(j)});
            }
            entries.append(std::move(entry));
        } catch (...) {
            // An unreadable chapter is left out; the rest of the book still loads.
        }
    }
    co_return entries;
}

// Gives the chapter without its words but with the figures that need them, so
// ChapterData::fromJson() has no words to build. A chapter without a section list comes back as it
// is. The chapter's rate weighs each section by its words: 30 correct of 40 and 5 of 10 give 35 /
// 50, or 70 percent.
Json DictationCorpusLoader::metadataChapterJson(const Json& row) {
    std::optional<Json> decodedSections;
    const Json* sections =
        firstListRef(row, {"chapter_data", "chapterData", "chapters"}, decodedSections);
    if (!sections) {
        return row;
    }
    // The sections and their words are set anew below, so they are not copied first.
    Json copy = withValueLeftOut(row, "chapter_data");
    qint64 wordTotal = 0;
    double correctSum = 0.0;
    Json out = Json::array();
    for (const Json& section : *sections) {
        if (!section.is_object()) {
            // Kept as it is, so that the sections after it do not move up a place.
            out.push_back(section);
            continue;
        }
        Json item = withValueLeftOut(section, "words_data");
        std::optional<Json> decodedWords;
        const Json* words =
            firstListRef(section, {"words_data", "wordsData", "word_data", "words"}, decodedWords);
        if (!item.contains("words_number") && words) {
            // Records the count that the emptied words_data can no longer give; a number already
            // stored is left alone.
            item["words_number"] = words->size();
        }
        // The list itself goes before the stored number, so that the correct words and their
        // divisor come from the same source.
        const qint64 count =
            words ? static_cast<qint64>(words->size())
                  : intValue(jsonFirstPresentOrNull(section, {"words_number", "word_number"}));
        if (count > 0) {
            wordTotal += count;
            if (!words) {
                // Turns a stored percentage back into a number of correct words: 40 words at 75
                // percent add 30. The sum is a double because such a share need not be whole.
                correctSum += static_cast<double>(count) *
                              TestData::normalizeCorrectRatePercent(
                                  jsonValueAt(section, "correct_rate")) /
                              100.0;
            } else {
                // Counted on the raw JSON, so no WordData has to be built for the figures.
                qint64 correct = 0;
                qint64 practiced = 0;
                for (const Json& word : *words) {
                    correct += rawWordIsCorrect(word) ? 1 : 0;
                    practiced += rawWordIsPracticed(word) ? 1 : 0;
                }
                item["correct_rate"] =
                    twoDecimals(100.0 * static_cast<double>(correct) / static_cast<double>(count))
                        .toStdString();
                item["practiced_number"] = practiced;
                correctSum += static_cast<double>(correct);
            }
        }
        item["words_data"] = Json::array();
        out.push_back(std::move(item));
    }
    copy["chapter_data"] = std::move(out);
    // With no words counted the stored chapter rate stays as it is, and the division by zero is
    // avoided.
    if (wordTotal > 0) {
        copy["chapter_correct_rate"] =
            twoDecimals(correctSum / static_cast<double>(wordTotal) * 100.0).toStdString();
    }
    return copy;
}

// An absent corpus and one without a single section both give no group.
QCoro::Task<std::optional<DictationCorpusGroup>> DictationCorpusLoader::loadLocalPersonalGroup(
    bool includeWords) {
    // This copy of the pointer keeps the repository alive through the wait, even if another one is
    // set meanwhile.
    const std::shared_ptr<PersonalCorpusRepository> repository = personalRepository();
    std::optional<std::vector<PersonalChapter>> chapters =
        co_await repository->readChaptersIfPresent();
    if (!chapters) {
        co_return std::nullopt;
    }
    QList<DictationChapterEntry> entries;
    for (std::size_t i = 0; i < chapters->size(); ++i) {
        if (auto entry = personalChapterToEntry(chapters->at(i), static_cast<int>(i),
                                                includeWords)) {
            entries.append(std::move(*entry));
        }
    }
    if (entries.isEmpty()) {
        co_return std::nullopt;
    }
    DictationCorpusGroup group;
    group.corpusName = QString::fromLatin1(kPersonalCorpus);
    group.corpusLabel = localizedSpecialCorpusLabel(group.corpusName);
    group.chapters = std::move(entries);
    co_return group;
}

// The recovery has to come first: when it saves a book it clears the cache, so loadGroups() then
// loads with that book included.
QCoro::Task<QList<DictationCorpusCatalog>> DictationCorpusLoader::loadCatalog(bool includeWords) {
    co_await recoverMissingConfiguredCorpora();
    const DictationCorpusGroups groups = co_await loadGroups(includeWords);
    QList<DictationCorpusCatalog> catalog;
    // The groups are shared and const, so the catalog is built from copies of their chapters and
    // sections.
    for (const DictationCorpusGroup& group : *groups) {
        DictationCorpusCatalog corpus;
        corpus.corpusName = group.corpusName;
        corpus.corpusLabel = localizedSpecialCorpusLabel(group.corpusName, group.corpusLabel);
        corpus.isArticle = group.isArticle;
        for (const DictationChapterEntry& entry : group.chapters) {
            DictationChapterCatalog chapter{entry.chapterIndex, entry.chapter, {}};
            for (const DictationTestEntry& test : entry.tests) {
                chapter.sections.append({test.testIndex, test.test});
            }
            corpus.chapters.append(std::move(chapter));
        }
        catalog.append(std::move(corpus));
    }
    co_return catalog;
}

// Reads only this book's shard, without words, and leaves the shared cache alone. The label and
// the article flag come from the caller, since the info lists are not read here. A blank name, a
// missing or empty list and a book without readable chapters all give no group.
QCoro::Task<std::optional<DictationCorpusGroup>> DictationCorpusLoader::loadSingleBookGroup(
    QString corpusName, bool isArticle, QString label) {
    const QString name = jsTrim(corpusName);
    if (name.isEmpty()) {
        co_return std::nullopt;
    }
    // Taken from its repository instead of a shard; the flag and label passed in are not used for
    // it.
    if (name == QLatin1String(kPersonalCorpus)) {
        co_return co_await loadLocalPersonalGroup(false);
    }
    const std::optional<Json> stored = co_await PracticeDataStorage::readCorpusBookShard(name);
    const std::optional<Json> list = stored ? listFromLegacyJson(*stored) : std::nullopt;
    if (!list || list->empty()) {
        co_return std::nullopt;
    }
    QList<DictationChapterEntry> chapters = co_await parseChapters(name, *list, false);
    if (chapters.isEmpty()) {
        co_return std::nullopt;
    }
    DictationCorpusGroup group;
    group.corpusName = name;
    group.corpusLabel = localizedSpecialCorpusLabel(name, label);
    group.isArticle = isArticle;
    group.chapters = std::move(chapters);
    co_return group;
}

// Looks for books that the info lists name but that have no chapters stored, and fills each from
// its online index. A result of true means that at least one book was saved.
QCoro::Task<bool> DictationCorpusLoader::recoverMissingConfiguredCorpora() {
    // The loader may be deleted during a wait, which leaves self null.
    QPointer<DictationCorpusLoader> self(this);
    const std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData();
    if (!data || !self) {
        co_return false;
    }
    QStringList candidates;
    for (const char* key : {"corpus_info", "article_corpus_info"}) {
        for (const QString& name : corpusNamesFromInfo(jsonValueAt(*data, key))) {
            if (candidates.contains(name) || name == QLatin1String(kPersonalCorpus) ||
                name == QLatin1String(kReviewCorpus)) {
                continue;
            }
            // Looked at where it is: a copy of each book took the UI thread for as long as
            // copying the learner's whole data.
            const Json* value = jsonFind(*data, name.toStdString());
            std::optional<Json> decoded;
            const Json* list = value ? jsonListRefIfAny(*value, decoded) : nullptr;
            // An absent key, a value that is no list and an empty list all count as missing.
            if (!list || list->empty()) {
                candidates.append(name);
            }
        }
    }
    bool saved = false;
    for (const QString& name : std::as_const(candidates)) {
        Json rows;
        try {
            rows = co_await loadOnlineBookIndex(name);
        } catch (...) {
            // An index that cannot be fetched costs only its own book, which stays missing and is
            // a candidate again at the next call.
            continue;
        }
        if (!self) {
            co_return false;
        }
        if (!hasSectionId(rows)) {
            continue;
        }
        Json chapters = buildOnlineChapters(name, rows, Json::array());
        if (chapters.empty()) {
            continue;
        }
        // Written in the queue, book by book: a save queued meanwhile is not undone, and a book
        // that got chapters in the meantime keeps them.
        PracticeDataStorage storage;
        PracticeDataStorage::Updater updater =
            [chapters = std::move(chapters)](const std::optional<Json>& stored)
            -> std::optional<Json> {
            // `stored` is the value at the time of writing, not the one looked at above, so the
            // check for a filled list is made again. Returning no value leaves the book as it is.
            if (stored) {
                std::optional<Json> decoded;
                const Json* list = jsonListRefIfAny(*stored, decoded);
                if (list && !list->empty()) {
                    return std::nullopt;
                }
            }
            return chapters;
        };
        const bool ok =
            co_await storage.updateCorpusField(name, std::move(updater), false, false, false);
        saved = saved || ok;
    }
    // Done once for all books rather than after each. Without clearCache() a result loaded before
    // the recovery could still be handed out.
    if (saved) {
        PracticeDataStorage::notifyCorpusDataReplaced();
        clearCache();
    }
    co_return saved;
}

}  // namespace corvanta
