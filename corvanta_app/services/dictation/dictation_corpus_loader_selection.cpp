/*
 * Turns a corpus name with optional chapter and test indexes into a DictationSelection, and steps
 * from a finished test to the following one. loadSelection and loadSelectionForInitialEntry both
 * go through loadSelectionImpl, which tries the locally stored section first, then the grouped
 * corpus lists, then an online load. loadNextSelection and loadFirstSelection pick indexes from
 * the groups and hand them to loadSelection. The loader may be destroyed while a coroutine is
 * suspended, so the longer ones hold a QPointer to it and test that after an await before going on
 * with member calls.
 */
#include "services/dictation/dictation_corpus_loader.h"

#include "l10n/special_corpus_localization.h"
#include "models/json_value_utils.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/text_semantics.h"

#include <cstdlib>

namespace corvanta {

using namespace corpus_loader;

namespace {

// The result points into `group`, so the group must outlive it. Without an index the first chapter
// is taken, and an exact match is returned whether or not it has tests; the nearest search starts
// after the exact one has failed.
const DictationChapterEntry* findChapter(const DictationCorpusGroup& group,
                                         std::optional<int> chapterIndex, bool allowNearest) {
    if (group.chapters.isEmpty()) {
        return nullptr;
    }
    if (!chapterIndex) {
        return &group.chapters.front();
    }
    for (const DictationChapterEntry& entry : group.chapters) {
        if (entry.chapterIndex == *chapterIndex) {
            return &entry;
        }
    }
    if (!allowNearest) {
        return nullptr;
    }
    const DictationChapterEntry* best = nullptr;
    for (const DictationChapterEntry& entry : group.chapters) {
        // A chapter without tests is no use as a substitute, since findTest would return null for
        // it.
        if (entry.tests.isEmpty()) {
            continue;
        }
        // The comparison is strict, so a tie keeps the earlier entry: for index 4 and chapters 3
        // and 5 in that order, both are 1 away and chapter 3 is returned.
        if (!best || std::abs(entry.chapterIndex - *chapterIndex) <
                         std::abs(best->chapterIndex - *chapterIndex)) {
            best = &entry;
        }
    }
    return best;
}

// Same order of choice as findChapter: first entry without an index, then exact, then nearest.
// With `allowNearest` set, a chapter that has tests always yields one.
const DictationTestEntry* findTest(const DictationChapterEntry& chapter,
                                   std::optional<int> testIndex, bool allowNearest) {
    if (chapter.tests.isEmpty()) {
        return nullptr;
    }
    if (!testIndex) {
        return &chapter.tests.front();
    }
    for (const DictationTestEntry& entry : chapter.tests) {
        if (entry.testIndex == *testIndex) {
            return &entry;
        }
    }
    if (!allowNearest) {
        return nullptr;
    }
    const DictationTestEntry* best = nullptr;
    for (const DictationTestEntry& entry : chapter.tests) {
        if (!best ||
            std::abs(entry.testIndex - *testIndex) < std::abs(best->testIndex - *testIndex)) {
            best = &entry;
        }
    }
    return best;
}

// An empty name means the first group, while an unknown name gives null: there is no nearest match
// for names.
const DictationCorpusGroup* findGroup(const QList<DictationCorpusGroup>& groups,
                                      const QString& name) {
    if (groups.isEmpty()) {
        return nullptr;
    }
    if (name.isEmpty()) {
        return &groups.front();
    }
    for (const DictationCorpusGroup& group : groups) {
        if (group.corpusName == name) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<qint64> DictationCorpusLoader::optionalDraftInt(const Json& value) {
    return jsonIntOrNull(value);
}

// The three outcomes matter to loadNextSelection: "0" is a firm false that overrides a completed
// draft, while an empty optional lets the completion flag decide.
std::optional<bool> DictationCorpusLoader::optionalDraftBool(const Json& value) {
    // "yes" is no draft word: it reads as unknown, so the draft's completion decides.
    return jsonBoolFromWords(value, {QLatin1String("true"), QLatin1String("1")},
                             {QLatin1String("false"), QLatin1String("0")});
}

QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadSelection(
    QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
    bool checkOnlineSection) {
    co_return co_await loadSelectionImpl(corpusName, chapterIndex, checkOnlineSection, true,
                                         testIndex, nullptr);
}

// The trace lives in this frame, which outlasts the awaited load, so passing it on as a raw
// pointer is enough. Status texts go through the QPointer and are dropped once the loader is gone.
QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadSelectionForInitialEntry(
    QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex) {
    QPointer<DictationCorpusLoader> self(this);
    auto trace = std::make_shared<DictationLoadTrace>([self](const QString& text) {
        if (self) {
            self->setStatus(text);
        }
    });
    std::optional<DictationSelection> result;
    std::exception_ptr failure;
    try {
        result = co_await loadSelectionImpl(corpusName, chapterIndex, false, false, testIndex,
                                            trace.get());
    } catch (...) {
        // The error is held back so that the trace is closed on success and failure alike before
        // the caller sees the outcome.
        failure = std::current_exception();
    }
    trace->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadSelectionImpl(
    QString corpusName, std::optional<int> chapterIndex, bool checkOnlineSection,
    bool splitWords, std::optional<int> testIndex, const DictationLoadTrace* trace) {
    QPointer<DictationCorpusLoader> self(this);
    setLoadStage(trace, tr("loading.page.data"));
    std::optional<DictationSelection> cached =
        co_await loadCachedSelection(corpusName, chapterIndex, testIndex, trace);
    if (!self) {
        // Hydration is a member call, so without the loader the cached result, possibly empty,
        // goes back as it is.
        co_return cached;
    }
    if (cached) {
        co_return co_await hydrate(std::move(*cached), checkOnlineSection, splitWords, trace);
    }
    setLoadStage(trace, tr("common.set.set.chaptersSmallSections"));
    const QString name = jsTrim(corpusName);
    // The personal corpus skips the local section lookup and is the one corpus where a missing
    // chapter or test index may fall back to its nearest neighbour. For others a wrong index leads
    // on to the online load.
    const bool personal = name == QLatin1String(kPersonalCorpus);
    const DictationCorpusGroups groups = co_await loadGroups(personal);
    if (!self) {
        co_return std::nullopt;
    }
    // The three pointers refer into `groups`, which this frame keeps alive; what the selection
    // needs is passed to create() before the next suspension.
    if (const DictationCorpusGroup* group = findGroup(*groups, name)) {
        if (const DictationChapterEntry* chapter = findChapter(*group, chapterIndex, personal)) {
            if (const DictationTestEntry* test = findTest(*chapter, testIndex, personal)) {
                DictationSelection selection = DictationSelection::create(
                    group->corpusName, group->label(), group->isArticle, chapter->chapterIndex,
                    test->testIndex, chapter->chapter, test->test);
                co_return co_await hydrate(std::move(selection), checkOnlineSection, splitWords,
                                           trace);
            }
        }
    }
    co_return co_await loadOnlineSelectionWhenLocalMissing(corpusName, chapterIndex, splitWords,
                                                           testIndex, trace);
}

// An empty result means a miss, not an error: malformed stored data is caught below and reported
// the same way, so loadSelectionImpl can go on to the groups.
QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadCachedSelection(
    QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
    const DictationLoadTrace* trace) {
    QPointer<DictationCorpusLoader> self(this);
    const QString name = jsTrim(corpusName);
    if (name.isEmpty() || name == QLatin1String(kPersonalCorpus)) {
        co_return std::nullopt;
    }
    setLoadStage(trace, tr("common.dictation.loading.localSection"));
    // A missing index means position 0 here, whereas the group lookup takes the first entry
    // whatever its index is.
    const int chapterAt = chapterIndex.value_or(0);
    const int testAt = testIndex.value_or(0);
    const std::optional<Json> result =
        co_await PracticeDataStorage::readCorpusSectionData(chapterAt, name, testAt);
    if (!self) {
        co_return std::nullopt;
    }
    setLoadStage(trace, tr("common.set.set.chaptersSmallSections"));
    if (!result) {
        co_return std::nullopt;
    }
    const Json& chapterMap = jsonValueAt(*result, "chapter");
    const Json& stored = jsonValueAt(chapterMap, "chapter_data");
    // `testAt` is used as an array position, so it is checked against the stored array before
    // anything is read from it.
    if (!chapterMap.is_object() || !stored.is_array() || testAt < 0 ||
        static_cast<std::size_t>(testAt) >= stored.size()) {
        co_return std::nullopt;
    }
    ChapterData chapter;
    try {
        chapter = normalizeChapter(name, ChapterData::fromJson(metadataChapterJson(chapterMap)),
                                   chapterAt);
    } catch (...) {
        co_return std::nullopt;
    }
    // The normalized chapter has its own test list, so the position is checked again; passing the
    // check on the stored array does not prove that it fits here.
    if (testAt >= chapter.chapterData.size() || !stored[testAt].is_object()) {
        co_return std::nullopt;
    }
    setLoadStage(trace, tr("common.i.m.lookingForwardTerm"));
    TestData full;
    try {
        // The requested test alone is parsed from its stored entry; its siblings keep what the
        // chapter metadata gave them.
        full = TestData::fromJson(stored[testAt]).copyWith({.selected = true});
    } catch (...) {
        co_return std::nullopt;
    }
    QList<TestData> sections;
    for (qsizetype j = 0; j < chapter.chapterData.size(); ++j) {
        // Swaps the full test into its slot and clears the mark on the rest, so exactly one
        // section is selected. With three sections and `testAt` 1, the flags become false, true,
        // false.
        sections.append(j == testAt ? full : chapter.chapterData.at(j).copyWith({.selected = false}));
    }
    const Json& corpusInfo = jsonValueAt(*result, "corpus_info");
    const Json& articleInfo = jsonValueAt(*result, "article_corpus_info");
    chapter = withBookMetadata(chapter.copyWith({.chapterData = sections}),
                               corpusMetadataFromInfo(name, {&corpusInfo, &articleInfo}));
    QList<QPair<QString, QString>> labels = labelsFromCorpusInfo(corpusInfo);
    labels.append(labelsFromCorpusInfo(articleInfo));
    // The article list's label wins: it is searched from the end.
    QString label;
    for (auto it = labels.crbegin(); it != labels.crend(); ++it) {
        if (it->first == name) {
            label = it->second;
            break;
        }
    }
    // Either sign is enough: the look of the test itself, or the name being listed among the
    // articles.
    const bool isArticle =
        testLooksLikeArticle(full) || articleNames(corpusInfo, articleInfo).contains(name);
    co_return DictationSelection::create(
        name, localizedSpecialCorpusLabel(name, label.isEmpty() ? name : label), isArticle,
        chapterAt, testAt, chapter, full);
}

// Moves by list position, not by adding one to an index, because indexes may have gaps. The result
// is empty when the current test is not found or is the last in its corpus; it does not run on
// into another corpus.
QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadNextSelection(
    QString corpusName, int chapterIndex, int testIndex) {
    QPointer<DictationCorpusLoader> self(this);
    const DictationCorpusGroups groups = co_await loadGroups(false);
    if (!self) {
        co_return std::nullopt;
    }
    const DictationCorpusGroup* group = nullptr;
    for (const DictationCorpusGroup& candidate : *groups) {
        if (candidate.corpusName == corpusName) {
            group = &candidate;
            break;
        }
    }
    if (!group) {
        co_return std::nullopt;
    }
    qsizetype chapterPos = -1;
    for (qsizetype i = 0; i < group->chapters.size(); ++i) {
        if (group->chapters.at(i).chapterIndex == chapterIndex) {
            chapterPos = i;
            break;
        }
    }
    if (chapterPos < 0) {
        co_return std::nullopt;
    }
    const DictationChapterEntry& chapter = group->chapters.at(chapterPos);
    qsizetype testPos = -1;
    for (qsizetype j = 0; j < chapter.tests.size(); ++j) {
        if (chapter.tests.at(j).testIndex == testIndex) {
            testPos = j;
            break;
        }
    }
    if (testPos < 0) {
        co_return std::nullopt;
    }
    const QString finishedId = chapter.tests.at(testPos).test.id;
    int nextChapter = chapterIndex;
    int nextTest = 0;
    // With test indexes 0, 2 and 5, finishing 2 is position 1, so the next test is the one with
    // index 5.
    if (testPos + 1 < chapter.tests.size()) {
        nextTest = chapter.tests.at(testPos + 1).testIndex;
    } else {
        bool found = false;
        // Chapters without tests are passed over: after the last test of chapter 1, an empty
        // chapter 2 leads to the first test of chapter 3.
        for (qsizetype i = chapterPos + 1; i < group->chapters.size() && !found; ++i) {
            if (!group->chapters.at(i).tests.isEmpty()) {
                nextChapter = group->chapters.at(i).chapterIndex;
                nextTest = group->chapters.at(i).tests.front().testIndex;
                found = true;
            }
        }
        if (!found) {
            co_return std::nullopt;
        }
    }
    std::optional<DictationSelection> next =
        co_await loadSelection(corpusName, nextChapter, nextTest, false);
    // The draft describes the test just finished. In another chapter that test is not among the
    // loaded sections, so there is nothing to update.
    if (!next || !self || nextChapter != chapterIndex) {
        co_return next;
    }
    const QString key = PracticeDataDraftStore::draftKey(corpusName, chapterIndex, testIndex,
                                                         finishedId);
    QStringList onlyKeys;
    onlyKeys.append(key);
    const PracticeDataDraftSnapshot snapshot =
        co_await PracticeDataDraftStore::snapshot(std::move(onlyKeys));
    // `draft` points into `snapshot`, which therefore has to stay in scope until the last read
    // below.
    const Json* draft = snapshot.draft(key);
    if (!draft) {
        co_return next;
    }
    QList<TestData> sections = next->chapter.chapterData;
    qsizetype target = -1;
    // A test id in the draft is decisive: if no section carries it, the selection is returned
    // unchanged instead of falling back to the position. The position is used just when the draft
    // has no id.
    const QString draftId = jsTrim(jsonString(jsonValueAt(*draft, "test_id")));
    if (!draftId.isEmpty()) {
        for (qsizetype j = 0; j < sections.size(); ++j) {
            if (jsTrim(sections.at(j).id) == draftId) {
                target = j;
                break;
            }
        }
    } else if (testIndex >= 0 && testIndex < sections.size()) {
        target = testIndex;
    }
    if (target < 0) {
        co_return next;
    }
    const Json& state = jsonValueAt(*draft, "test_state");
    const Json& completed = jsonValueAt(*draft, "completed");
    const TestData& finished = sections.at(target);
    TestDataChanges changes;
    if (jsonHasKey(state, "record_time")) {
        changes.recordTime = jsonString(jsonValueAt(state, "record_time"));
    }
    // An explicit value wins, even false over a completed draft. Otherwise the test counts as
    // practiced if the draft is completed or it was practiced before, so an unfinished draft
    // cannot undo earlier practice.
    if (const auto practice = optionalDraftBool(jsonValueAt(state, "practice"))) {
        changes.practice = *practice;
    } else {
        changes.practice = (completed.is_boolean() && completed.get<bool>()) || finished.practice;
    }
    if (jsonHasKey(state, "correct_rate")) {
        changes.correctRate = jsonValueAt(state, "correct_rate");
    }
    if (const auto index = optionalDraftInt(jsonValueAt(state, "practiced_index"))) {
        changes.practicedIndex = *index;
    }
    if (const auto number = optionalDraftInt(jsonValueAt(state, "practiced_number"))) {
        changes.practicedNumber = *number;
    }
    sections[target] = finished.copyWith(changes);
    ChapterDataChanges chapterChanges{.chapterData = sections};
    if (jsonHasKey(*draft, "chapter_correct_rate")) {
        chapterChanges.chapterCorrectRate = jsonValueAt(*draft, "chapter_correct_rate");
    }
    const ChapterData updated = next->chapter.copyWith(chapterChanges);
    // Taken from the updated chapter so that the chosen test and the chapter list agree; the
    // loaded test is the fallback when its index is no valid position.
    const TestData chosen = next->testIndex >= 0 && next->testIndex < updated.chapterData.size()
                                ? updated.chapterData.at(next->testIndex)
                                : next->test;
    co_return DictationSelection::create(
        next->corpusName, localizedSpecialCorpusLabel(next->corpusName, next->corpusLabel),
        next->isArticle, next->chapterIndex, next->testIndex, updated, chosen);
}

QCoro::Task<std::optional<DictationSelection>> DictationCorpusLoader::loadFirstSelection(
    QString corpusName) {
    QPointer<DictationCorpusLoader> self(this);
    const DictationCorpusGroups groups = co_await loadGroups(false);
    if (!self) {
        co_return std::nullopt;
    }
    for (const DictationCorpusGroup& group : *groups) {
        if (group.corpusName != corpusName) {
            continue;
        }
        // Takes the first chapter that has tests and passes its real indexes on, which need not be
        // 0.
        for (const DictationChapterEntry& chapter : group.chapters) {
            if (!chapter.tests.isEmpty()) {
                co_return co_await loadSelection(corpusName, chapter.chapterIndex,
                                                 chapter.tests.front().testIndex, false);
            }
        }
        // The first group with this name settles the matter; without tests in it, the result is
        // empty.
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

}  // namespace corvanta
