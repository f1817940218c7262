// The review state: reading and saving it, whether it changed, the book labels, the source section
// of a practised-section record, pruning, automatic marking and the light load.

#include "services/review_plan/review_plan_service.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "l10n/uii18n.h"
#include "models/corpus_localized_metadata.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/review_plan/review_plan_exclusive.h"
#include "services/review_plan/review_plan_readers.h"
#include "services/utils/json_equality.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

namespace corvanta {

using namespace review_plan;

QCoro::Task<std::shared_ptr<const Json>> ReviewPlanStorage::readCorpusData() {
    return PracticeDataStorage::readCorpusData();
}

// Takes the fields by value so the coroutine owns them and can move both into the store call. The
// local store lives in the coroutine frame, so it outlasts the awaited save.
QCoro::Task<bool> ReviewPlanStorage::saveFields(ReviewPlanFields fields, bool notifyCloudSync) {
    PracticeDataStorage storage;
    // Shared, not copied: the store reads a heavy learner's plan where it is.
    QCoro::Task<bool> saving = storage.saveSharedFields(
        {{QStringLiteral("review_data"), std::move(fields.reviewData)},
         {QStringLiteral("review_corpus"), std::move(fields.reviewCorpus)}},
        notifyCloudSync, /*touchTimestamp=*/true, /*notifyPracticeData=*/true);
    co_return co_await std::move(saving);
}

// Yields one pair per summary, name first and then its label in the record display locale, which
// is read once so that all labels share it. currentCorpusLabels lays these over the labels found
// in the practice data.
QCoro::Task<QList<QPair<QString, QString>>> ReviewPlanStorage::readBookIndexLabels() {
    QCoro::Task<CorpusBookIndexSummaries> reading = CorpusBookIndexMetadataCache().readAll();
    const CorpusBookIndexSummaries summaries = co_await std::move(reading);
    const QString locale = recordDisplayLocale();
    QList<QPair<QString, QString>> labels;
    for (const auto& [name, summary] : summaries.entries()) {
        labels.append({summary.corpusName, summary.localizedFor(locale).corpusLabel});
    }
    co_return labels;
}

// A function-local static: built on the first call and the same object for each later caller,
// which is what lets separate service objects wait for one another.
SerialQueue& reviewPlanExclusiveQueue() {
    static SerialQueue queue;
    return queue;
}

// A repeated name gets the new label but keeps its first position. Setting A to x, B to y and then
// A to z leaves the names as A, B, with z as the label of A.
void ReviewCorpusLabels::set(const QString& name, const QString& label) {
    if (!m_labels.contains(name)) {
        m_names.append(name);
    }
    m_labels.insert(name, label);
}

// An empty optional means the name was never set, which differs from a name set with an empty
// label. Names taken from names() can be dereferenced directly, since set fills both members
// together.
std::optional<QString> ReviewCorpusLabels::find(const QString& name) const {
    const auto found = m_labels.constFind(name);
    if (found == m_labels.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// A null storage or an empty clock is replaced here, so the other methods use both without
// checking. An empty text function is kept as it is, and tr tests for it on each call.
ReviewPlanService::ReviewPlanService(std::shared_ptr<ReviewPlanStorage> storage, Clock clock,
                                     ReviewPlanText text)
    : m_storage(storage ? std::move(storage) : std::make_shared<ReviewPlanStorage>()),
      m_clock(clock ? std::move(clock) : systemClock()),
      m_text(std::move(text)) {}

qint64 ReviewPlanService::nowSecond() const {
    return m_clock().toSecsSinceEpoch();
}

// The day in local time, not UTC, in the same key form that autoMarkReviewedDays compares with the
// answer times.
QString ReviewPlanService::todayKey() const {
    return localDayKey(nowSecond());
}

// The injected text function wins when there is one. Otherwise the arguments are rewrapped one by
// one, in order, as the type UiI18n takes.
QString ReviewPlanService::tr(const char* key, const QStringList& args) const {
    const QString name = QString::fromLatin1(key);
    if (m_text) {
        return m_text(name, args);
    }
    QList<UiI18nArg> values;
    for (const QString& arg : args) {
        values.append(arg);
    }
    return UiI18n::tr(name, values);
}

QString ReviewPlanService::notPracticedLabel() const {
    return tr("practice.label");
}

// Builds the state in two layers: the corpus keeps sharing the map as it was read, while the
// review fields become separate values to edit. unchangedSinceRead depends on that split, because
// it compares the edited fields with the untouched map.
QCoro::Task<ReviewPlanState> ReviewPlanService::readState() const {
    QCoro::Task<std::shared_ptr<const Json>> reading = m_storage->readCorpusData();
    const std::shared_ptr<const Json> data = co_await std::move(reading);
    ReviewPlanState state;
    // Missing data, or data that is not a map, leaves the corpus at its default. The steps below
    // then find no stored fields and yield an empty review map.
    if (data && data->is_object()) {
        state.corpus = SharedJson(data);
    }
    // With room for every field the plan writes: an ordered map copies what it holds (the
    // whole plan) each time it grows.
    const Json& stored = jsonValueAt(state.corpus, "review_data");
    Json copy = Json::object();
    Json::object_t& reviewData = copy.get_ref<Json::object_t&>();
    // The room must be reserved before the first emplace, with six places beyond the stored
    // fields. A stored map of 10 fields reserves 16, so new keys can be added without moving the
    // plan.
    reviewData.reserve((stored.is_object() ? stored.size() : 0) + 6);
    if (stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            reviewData.emplace(it.key(), Json(it.value()));
        }
    }
    state.reviewData = std::move(copy);
    state.reviewCorpus = listOfMaps(jsonValueAt(state.corpus, "review_corpus"));
    co_return state;
}

// Writes both stamps into the caller's state before saving, so the state a caller returns
// afterwards holds the same stamps that were handed to the store.
QCoro::Task<> ReviewPlanService::saveState(ReviewPlanState& state, bool notifyCloudSync) const {
    const qint64 now = nowSecond();
    qint64 expected = now;
    if (const std::optional<qint64> stored =
            parseIntegerText(jsonString(jsonValueAt(state.corpus, "timestamp")))) {
        // The result is always later than the stored stamp. With now at 1000, a stored 900 gives
        // 1000, a stored 1000 gives 1001, and a stored 1500 from a clock running ahead gives 1501.
        // A stamp that does not parse as an integer leaves now.
        expected = *stored < now ? now : *stored + 1;
    }
    Json& reviewData = state.reviewData.edit();
    reviewData["timestamp"] = std::to_string(now);
    reviewData["corpus_timestamp"] = std::to_string(expected);
    invalidateWrongWordsPageDataCache();
    // The store skips a save it cannot make (no account, nothing changed); not ours to report.
    QCoro::Task<bool> saving =
        m_storage->saveFields({state.reviewData, state.reviewCorpus}, notifyCloudSync);
    co_await std::move(saving);
}

namespace {

// Rebuilds a value with the keys of its maps sorted at each depth, while arrays keep their order.
// {"b":1,"a":2} becomes {"a":2,"b":1}. Keys that become equal as QString fall together, and the
// one that came later wins.
Json canonicalReviewValue(const Json& value) {
    if (value.is_object()) {
        QList<QPair<QString, const Json*>> entries;
        for (auto it = value.begin(); it != value.end(); ++it) {
            entries.append({QString::fromStdString(it.key()), &it.value()});
        }
        // UTF-16 code unit order, as the other clients sort their keys.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Json sorted = Json::object();
        for (const auto& [key, element] : entries) {
            sorted[key.toStdString()] = canonicalReviewValue(*element);
        }
        return sorted;
    }
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& element : value) {
            list.push_back(canonicalReviewValue(element));
        }
        return list;
    }
    return value;
}

// JSON has no text for NaN or the infinities, and the library writes them as null. Such a float
// must therefore count as equal to a real null.
bool writesNull(const Json& value) {
    return value.is_null() || (value.is_number_float() && !std::isfinite(value.get<double>()));
}

bool sameObjectText(const Json& a, const Json& b);

// Whether the canonical forms of two values (keys sorted) are the same text, without writing
// them: the saved text of a large plan costs more than the refresh that made it.
bool sameText(const Json& a, const Json& b) {
    // Has to come before the type test, which would call a NaN and a null different although both
    // are written as null.
    if (writesNull(a) || writesNull(b)) {
        return writesNull(a) && writesNull(b);
    }
    // Signed and unsigned integers are separate types in the library, yet 5 is written the same
    // from either, so integers are compared before the types are. An integer 1 and a float 1.0
    // still differ, as their texts are "1" and "1.0".
    if (a.is_number_integer() && b.is_number_integer()) {
        return jsonIntegersEqual(a, b);
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Json::value_t::object:
            return sameObjectText(a, b);
        case Json::value_t::array:
            return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameText);
        case Json::value_t::string: {
            const std::string& left = a.get_ref<const std::string&>();
            const std::string& right = b.get_ref<const std::string&>();
            if (left == right) {
                return true;
            }
            // Broken UTF-8 is written with replacements, so two different texts may write alike.
            return !(isAsciiText(left) && isAsciiText(right)) && jsonDump(a) == jsonDump(b);
        }
        case Json::value_t::number_float: {
            const double left = a.get<double>();
            const double right = b.get<double>();
            // Zero and minus zero compare as equal but are written as "0.0" and "-0.0", hence the
            // look at the sign.
            return left == right && std::signbit(left) == std::signbit(right);
        }
        case Json::value_t::boolean:
            return a.get<bool>() == b.get<bool>();
        default:
            return jsonDump(a) == jsonDump(b);
    }
}

// Compares two maps whatever their key order. Since keys are unique within a map, equal sizes plus
// a match for each key on the left prove that the right has nothing extra.
bool sameObjectText(const Json& a, const Json& b) {
    for (const Json* object : {&a, &b}) {
        for (auto it = object->begin(); it != object->end(); ++it) {
            if (!readsBackThroughQString(it.key())) {
                // Keys that change through QString may merge in the canonical form.
                return jsonDump(canonicalReviewValue(a)) == jsonDump(canonicalReviewValue(b));
            }
        }
    }
    // Comes after the key check, because maps of different size can still agree once keys merge.
    // It also keeps the paired walk below from running past the end of the right map.
    if (a.size() != b.size()) {
        return false;
    }
    // Mostly the same order: look a key up only where the orders part.
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (left.key() == right.key()) {
            if (!sameText(left.value(), right.value())) {
                return false;
            }
            continue;
        }
        // With a, b on the left and b, a on the right, both positions part and both keys are
        // looked up. The walk does not try to realign, so one shifted key costs lookups until the
        // positions agree again.
        const auto found = b.find(left.key());
        if (found == b.end() || !sameText(left.value(), *found)) {
            return false;
        }
    }
    return true;
}

// The review data compared as a map (anything else as an empty one) without its two timestamps.
bool sameReviewData(const Json& a, const Json& b) {
    static const Json kEmpty = Json::object();
    const Json& left = a.is_object() ? a : kEmpty;
    const Json& right = b.is_object() ? b : kEmpty;
    for (const Json* data : {&left, &right}) {
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (!readsBackThroughQString(it.key())) {
                // Takes its argument by value because it erases the stamps, and the compared
                // states must stay as they are.
                auto canonicalText = [](Json data) {
                    data.erase("timestamp");
                    data.erase("corpus_timestamp");
                    return jsonDump(canonicalReviewValue(data));
                };
                return canonicalText(left) == canonicalText(right);
            }
        }
    }
    // Counts the fields without the stamps, so a state that has never been stamped can equal one
    // that has. Five fields with both stamps count the same as three with none.
    auto counted = [](const Json& data) {
        std::size_t size = data.size();
        for (const char* stamp : {"timestamp", "corpus_timestamp"}) {
            size -= data.contains(stamp) ? 1 : 0;
        }
        return size;
    };
    if (counted(left) != counted(right)) {
        return false;
    }
    for (auto it = left.begin(); it != left.end(); ++it) {
        if (it.key() == "timestamp" || it.key() == "corpus_timestamp") {
            continue;
        }
        const auto found = right.find(it.key());
        if (found == right.end() || !sameText(it.value(), *found)) {
            return false;
        }
    }
    return true;
}

// The first of the chapter's section lists.
const Json* chapterTests(const Json& chapter) {
    for (const char* key : {"chapter_data", "chapterData", "chapters"}) {
        const Json* tests = jsonFind(chapter, key);
        if (tests && tests->is_array()) {
            return tests;
        }
    }
    return nullptr;
}

// The order of the keys is their priority: an absent or empty text falls through to the next key,
// and an empty result means that none had text.
QString firstTextOf(const Json& map, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        const QString text = jsonString(jsonValueAt(map, key));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

// Guards a match made by position alone, for sections without an id. A name or chapter counts
// against the match only when both sides have one and they differ, so a record lacking a chapter
// name still matches on its name.
bool legacySectionMatches(const Json& section, const Json& record) {
    const QString sectionName = jsTrim(firstTextOf(section, {"name", "test_name", "section_name"}));
    const QString recordName = jsTrim(jsonString(jsonValueAt(record, "name")));
    if (!sectionName.isEmpty() && !recordName.isEmpty() && sectionName != recordName) {
        return false;
    }
    const QString sectionChapter = jsTrim(firstTextOf(section, {"chapter_name", "chapter"}));
    const QString recordChapter = jsTrim(firstTextOf(record, {"chapter_name", "chapter"}));
    return sectionChapter.isEmpty() || recordChapter.isEmpty() || sectionChapter == recordChapter;
}

// Walks the whole value and corrects the label beside each known corpus name, at whatever depth it
// sits. The lookup is in lower case, so the keys of the label map must be lower case too. Returns
// true only if a label really changed.
bool refreshCorpusLabelsInValue(Json& value, const QHash<QString, QString>& labels) {
    bool changed = false;
    if (value.is_object()) {
        const QString name = jsTrim(jsonString(jsonValueAt(value, "corpus_name")));
        if (!name.isEmpty()) {
            const auto found = labels.constFind(jsToLowerCase(name));
            if (found != labels.constEnd() &&
                *found != jsonString(jsonValueAt(value, "corpus_label"))) {
                value["corpus_label"] = found->toStdString();
                changed = true;
            }
        }
        // The iterators are taken after the label is written, because adding a new key may move
        // the map's entries and leave earlier iterators invalid.
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The call stands left of the || so that it runs even when a change was already found.
            // The other way round, the remaining elements would be skipped.
            changed = refreshCorpusLabelsInValue(it.value(), labels) || changed;
        }
    } else if (value.is_array()) {
        for (Json& element : value) {
            changed = refreshCorpusLabelsInValue(element, labels) || changed;
        }
    }
    return changed;
}

}  // namespace

// The chapters are compared in order, so moving a chapter counts as a change, while moving a key
// within a map does not.
bool ReviewPlanService::sameReviewState(const ReviewPlanState& a, const ReviewPlanState& b) {
    return sameReviewData(*a.reviewData, *b.reviewData) &&
           sameText(*a.reviewCorpus, *b.reviewCorpus);
}

// Saves building a second state just to compare: the stored fields are read in place, by the rules
// readState applied to them.
bool ReviewPlanService::unchangedSinceRead(const ReviewPlanState& state) {
    // readState took the stored fields as their map and map elements; compare with those in place.
    if (!sameReviewData(jsonValueAt(state.corpus, "review_data"), state.reviewData)) {
        return false;
    }
    const Json& stored = jsonValueAt(state.corpus, "review_corpus");
    const Json& chapters = state.reviewCorpus;
    if (!chapters.is_array()) {
        return false;
    }
    auto current = chapters.begin();
    if (stored.is_array()) {
        for (const Json& chapter : stored) {
            // The state's list holds only maps, so other stored elements are stepped over without
            // advancing the state's side. A stored list of A, 5, B agrees with A, B in the state.
            if (!chapter.is_object()) {
                continue;
            }
            if (current == chapters.end() || !sameText(chapter, *current)) {
                return false;
            }
            ++current;
        }
    }
    // Chapters left over here were added after the read, which is a change as well.
    return current == chapters.end();
}

// A label that merely repeats the name, apart from case and outer spaces, tells the learner
// nothing more: the name "book a" with the label "Book A" is rejected. Either side being blank
// also rejects it.
bool ReviewPlanService::isUsableCorpusLabel(const QString& name, const QString& label) {
    const QString trimmedName = jsTrim(name);
    const QString trimmedLabel = jsTrim(label);
    return !trimmedName.isEmpty() && !trimmedLabel.isEmpty() &&
           jsToLowerCase(trimmedName) != jsToLowerCase(trimmedLabel);
}

// Gathers all rows of a name before choosing its label. The first row sets the name's place and
// its plain label, and later rows only add to its localized metadata, so they cannot replace the
// plain label.
ReviewCorpusLabels ReviewPlanService::labelsFromCorpusInfo(const Json& list) {
    ReviewCorpusLabels labels;
    if (!list.is_array()) {
        return labels;
    }
    QStringList order;
    QHash<QString, CorpusLocalizedMetadata> metadata;
    QHash<QString, QString> plainLabels;
    for (const Json& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const QString name = jsTrim(jsonString(jsonValueAt(element, "corpus_name")));
        if (name.isEmpty()) {
            continue;
        }
        const CorpusLocalizedMetadata read = CorpusLocalizedMetadata::fromJson(element);
        if (!metadata.contains(name)) {
            order.append(name);
            metadata.insert(name, read);
            QString plain = jsTrim(jsonString(jsonValueAt(element, "corpus_label")));
            // The plain label falls back from "corpus_label" to "label" and then to the name
            // itself, so it is never empty.
            if (plain.isEmpty()) {
                plain = jsTrim(jsonString(jsonValueAt(element, "label")));
            }
            plainLabels.insert(name, plain.isEmpty() ? name : plain);
        } else {
            metadata.insert(name, metadata.value(name).merge(read));
        }
    }
    const QString locale = recordDisplayLocale();
    for (const QString& name : order) {
        labels.set(name, metadata.value(name).corpusLabelFor(locale, plainLabels.value(name)));
    }
    return labels;
}

// Layers three sources, each replacing the label of a name set before it: the corpus list, the
// article list and then the book index. Names keep the position of their first source.
QCoro::Task<ReviewCorpusLabels> ReviewPlanService::currentCorpusLabels(const Json& corpusMap) const {
    ReviewCorpusLabels labels = labelsFromCorpusInfo(jsonValueAt(corpusMap, "corpus_info"));
    const ReviewCorpusLabels articles =
        labelsFromCorpusInfo(jsonValueAt(corpusMap, "article_corpus_info"));
    for (const QString& name : articles.names()) {
        labels.set(name, *articles.find(name));
    }
    try {
        QCoro::Task<QList<QPair<QString, QString>>> reading = m_storage->readBookIndexLabels();
        const QList<QPair<QString, QString>> cached = co_await std::move(reading);
        for (const auto& [name, label] : cached) {
            // Index labels pass this test so that one which only echoes the name does not displace
            // a better label already found.
            if (!name.isEmpty() && isUsableCorpusLabel(name, label)) {
                labels.set(name, label);
            }
        }
    } catch (...) {
        // The book index is a better label, not a needed one.
    }
    co_return labels;
}

// Applies the labels to both review fields and reports whether either changed, which decides
// whether loadOnlyExclusive saves. Labels that only echo the name are left out, so a stored label
// is never overwritten with one of those.
bool ReviewPlanService::refreshReviewCorpusLabels(ReviewPlanState& state,
                                                  const ReviewCorpusLabels& labels) {
    if (labels.isEmpty()) {
        return false;
    }
    QHash<QString, QString> usable;
    for (const QString& name : labels.names()) {
        const QString label = *labels.find(name);
        if (isUsableCorpusLabel(name, label)) {
            // Names that differ only in case share one entry here, and the last of them supplies
            // the label.
            usable.insert(jsToLowerCase(name), label);
        }
    }
    if (usable.isEmpty()) {
        return false;
    }
    Json records = listOfMaps(jsonValueAt(state.reviewData, "practiced_test"));
    const bool recordsChanged = refreshCorpusLabelsInValue(records, usable);
    // The records are a filtered copy, so they are put back only when a label changed. Otherwise
    // the stored list stays exactly as it was read.
    if (recordsChanged) {
        state.reviewData.edit()["practiced_test"] = std::move(records);
    }
    bool chaptersChanged = false;
    for (Json& chapter : state.reviewCorpus.edit()) {
        chaptersChanged = refreshCorpusLabelsInValue(chapter, usable) || chaptersChanged;
    }
    return recordsChanged || chaptersChanged;
}

// Finds the section a record was made from and returns a copy of it. The recorded position is
// tried first, and if the section there does not fit, the whole book is searched by id. A book
// missing from the corpus map, or not an array, yields nothing.
std::optional<Json> ReviewPlanService::sourceTestForPracticedTest(const ReviewPlanState& state,
                                                                  const Json& record) {
    const QString corpusName = jsTrim(jsonString(jsonValueAt(record, "corpus_name")));
    const Json& book = jsonValueAt(state.corpus, corpusName.toStdString());
    if (!book.is_array()) {
        return std::nullopt;
    }
    const qint64 chapterIndex = jsonInt(jsonValueAt(record, "chapter_index"));
    const qint64 testIndex = jsonInt(jsonValueAt(record, "test_index"));
    const QString id = jsTrim(jsonString(jsonValueAt(record, "id")));
    // The indexes come from stored data, and indexing a constant array out of range is undefined,
    // so both ends are tested before each access.
    if (chapterIndex >= 0 && chapterIndex < static_cast<qint64>(book.size()) &&
        book[chapterIndex].is_object()) {
        const Json* tests = chapterTests(book[chapterIndex]);
        if (tests && testIndex >= 0 && testIndex < static_cast<qint64>(tests->size()) &&
            (*tests)[testIndex].is_object()) {
            const Json& section = (*tests)[testIndex];
            const QString sid = jsTrim(jsonString(jsonValueAt(section, "id")));
            if (!sid.isEmpty() && sid == id) {
                return section;
            }
            const QString positional =
                QString::number(chapterIndex) + QLatin1Char(':') + QString::number(testIndex);
            // A section without an id is accepted by position only if the record has no id either,
            // or one that merely spells the position. For chapter 2 and section 0 that is "2:0".
            // The names must agree too, since the book may have been rearranged.
            if (sid.isEmpty() && (id.isEmpty() || id == positional) &&
                legacySectionMatches(section, record)) {
                return section;
            }
        }
    }
    // Reached when the position no longer fits, for instance after a chapter was inserted ahead of
    // the section. Without an id there is nothing dependable to search by.
    if (!id.isEmpty()) {
        for (const Json& chapter : book) {
            if (!chapter.is_object()) {
                continue;
            }
            const Json* tests = chapterTests(chapter);
            if (!tests) {
                continue;
            }
            for (const Json& section : *tests) {
                if (section.is_object() && jsonString(jsonValueAt(section, "id")) == id) {
                    return section;
                }
            }
        }
    }
    return std::nullopt;
}

// Being available takes more than the book: a record whose section cannot be found in a book that
// still exists is unavailable too. A record without a corpus name is kept, as there is nothing to
// look up.
bool ReviewPlanService::corpusAvailableForTest(const ReviewPlanState& state, const Json& record) {
    const QString corpusName = jsTrim(jsonString(jsonValueAt(record, "corpus_name")));
    if (corpusName.isEmpty()) {
        return true;
    }
    // This name is the key of the plan's own chapters in the same map, so a lookup would search
    // them as if they were a book. Such records are always reported as unavailable.
    if (corpusName == QLatin1String("review_corpus")) {
        return false;
    }
    return sourceTestForPracticedTest(state, record).has_value();
}

bool ReviewPlanService::pruneDeletedCorpusReviewDays(ReviewPlanState& state) {
    const Json records = listOfMaps(jsonValueAt(state.reviewData, "practiced_test"));
    Json kept = Json::array();
    for (const Json& record : records) {
        if (corpusAvailableForTest(state, record)) {
            kept.push_back(record);
        }
    }
    // Filtering can only drop records, so equal sizes mean nothing was removed and the state is
    // left unwritten.
    if (kept.size() == records.size()) {
        return false;
    }
    state.reviewData.edit()["practiced_test"] = std::move(kept);
    return true;
}

// Marks an open review day as practised when the answer times in the source section show that its
// work was done on that very day. It works on copies and writes the records back only if a day was
// marked.
bool ReviewPlanService::autoMarkReviewedDays(ReviewPlanState& state) {
    Json records = listOfMaps(jsonValueAt(state.reviewData, "practiced_test"));
    bool marked = false;
    for (Json& record : records) {
        Json days = mapOf(jsonValueAt(record, "review_days"));
        const bool open = std::any_of(days.begin(), days.end(), [](const Json& entry) {
            return entry.is_object() && !entry.empty() &&
                   !isCorrectValue(jsonValueAt(entry, "practiced"));
        });
        // Records with no open day stop here, before the source section is searched for and
        // copied.
        if (!open) {
            continue;
        }
        const std::optional<Json> source = sourceTestForPracticedTest(state, record);
        if (!source) {
            continue;
        }
        const Json words = listOfMaps(jsonValueAt(*source, "words_data"));
        if (words.empty()) {
            continue;
        }
        Json targets = Json::array();
        for (const Json& word : words) {
            // Only words not marked correct have to be answered on the review day. With three
            // words of which one is correct, the other two decide.
            if (!isCorrectValue(jsonValueAt(word, "correct"))) {
                targets.push_back(word);
            }
        }
        // When each word is already correct, all of them are required instead. An empty target
        // list would make the all_of test below true for any day and mark it without an answer.
        if (targets.empty()) {
            targets = words;
        }
        bool recordMarked = false;
        for (auto it = days.begin(); it != days.end(); ++it) {
            Json& entry = it.value();
            const QString dayKey = QString::fromStdString(it.key());
            // Tests the day again, as one open day lets the whole record through, including days
            // already practised. Days whose key gives no second of at least 1 are left alone.
            if (!entry.is_object() || entry.empty() ||
                isCorrectValue(jsonValueAt(entry, "practiced")) || dateKeySecond(dayKey) < 1) {
                continue;
            }
            const bool answeredThatDay =
                std::all_of(targets.begin(), targets.end(), [&](const Json& word) {
                    const qint64 second = parseTimestampSecond(jsonValueAt(word, "time"));
                    // A word without a usable time fails the test, so a single unanswered target
                    // keeps the day open. Both sides are local day keys, so an answer just after
                    // local midnight counts for the new day.
                    return second >= 1 && localDayKey(second) == dayKey;
                });
            if (answeredThatDay) {
                entry["practiced"] = true;
                recordMarked = true;
            }
        }
        if (recordMarked) {
            record["review_days"] = std::move(days);
            marked = true;
        }
    }
    if (marked) {
        state.reviewData.edit()["practiced_test"] = std::move(records);
    }
    return marked;
}

// Takes the turn in the shared queue. The body calls readState and saveState directly, so the read
// and the save fall within a single turn.
QCoro::Task<ReviewPlanState> ReviewPlanService::loadOnly(bool autoMark) {
    return exclusively(&ReviewPlanService::loadOnlyExclusive, autoMark);
}

QCoro::Task<ReviewPlanState> ReviewPlanService::loadOnlyExclusive(bool autoMark) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    QCoro::Task<ReviewCorpusLabels> labelling = currentCorpusLabels(state.corpus);
    const ReviewCorpusLabels labels = co_await std::move(labelling);
    bool changed = refreshReviewCorpusLabels(state, labels);
    if (autoMark) {
        // Each step stands left of the || so that it runs whatever the steps before it reported,
        // and one save then covers all three.
        changed = autoMarkReviewedDays(state) || changed;
    }
    changed = pruneDeletedCorpusReviewDays(state) || changed;
    if (changed) {
        // A derived fix, not the learner's change: no cloud upload for it.
        QCoro::Task<> saving = saveState(state, /*notifyCloudSync=*/false);
        co_await std::move(saving);
    }
    co_return state;
}

}  // namespace corvanta
