/*
 * Drives the word list of a book: it loads the corpus groups, lays the live chapter and remembered
 * practice results over them, and runs the ticks, row actions and export. Sections may be listed
 * without their words, so ticking or opening one first fetches a full selection and keeps it in
 * m_hydratedSelections. Its coroutines copy m_alive and test it after a wait before touching
 * members. Group loads are ordered by m_groupLoads, and page operations share
 * m_pageOperationGeneration, which cancelling or disposing advances to make them stale.
 */
#include "dictation_word_list_controller.h"

#include <QDebug>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/detached_task.h"
#include "services/wrong_words/wrong_word_export_errors.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// testIndex is the position in the given list, counted from 0. The selection keys are built from
// it, so the order of the list matters.
QList<DictationTestEntry> numberedEntries(const QList<TestData>& tests) {
    QList<DictationTestEntry> entries;
    entries.reserve(tests.size());
    for (int i = 0; i < tests.size(); ++i) {
        entries.append(DictationTestEntry{i, tests.at(i)});
    }
    return entries;
}

// Rebuilds the test list from the chapter itself, so that both hold the same sections with the
// same data. Any narrower list the entry had before is replaced by all sections.
DictationChapterEntry wholeChapterEntry(int chapterIndex, const ChapterData& chapter) {
    return DictationChapterEntry{chapterIndex, chapter, numberedEntries(chapter.chapterData)};
}

// With duplicate ids the first section in chapter order wins.
std::optional<TestData> firstTestWithId(const ChapterData& chapter, const QString& id) {
    for (const TestData& test : chapter.chapterData) {
        if (test.id == id) {
            return test;
        }
    }
    return std::nullopt;
}

bool hasValue(const Json& value) { return !value.is_null(); }

// An error text for "{0}": the user-facing text of the failure.
QString errorText(const std::exception_ptr& error) { return UiI18nArg(error).text(); }

}  // namespace

DictationWordListController::DictationWordListController(
    const DictationWordListConfiguration& configuration, DictationWordListEnvironment environment,
    QObject* parent)
    : QObject(parent), m_configuration(configuration), m_environment(std::move(environment)) {
    // Must be set before the load below starts, because that coroutine copies m_source as soon as
    // it runs.
    m_source = m_environment.makeSource ? m_environment.makeSource()
                                        : makeCorpusLoaderWordListSource();
    // Replaced practice data makes the loaded groups outdated, so the list reloads. The connection
    // is kept so that dispose() can cut it.
    m_replacementConnection =
        connect(&PracticeDataRevisions::instance(), &PracticeDataRevisions::replacementRevisionChanged,
                this, [this] { reloadGroups(); });
    startDetached(startGroupLoad(true));
}

DictationWordListController::~DictationWordListController() {
    // dispose() still needs the members, so it comes first. Clearing the flag then reaches
    // suspended coroutines through their shared copy, which outlives this object.
    dispose();
    *m_alive = false;
}

// Identifies a section by position, for example "book:2:0" for the first section of chapter index
// 2. Ticks, hydrated selections, pending loads and loading marks all use this form, with the
// corpus name untrimmed.
QString DictationWordListController::selectionKey(const QString& corpusName, int chapterIndex,
                                                  int testIndex) {
    return corpusName + QLatin1Char(':') + QString::number(chapterIndex) + QLatin1Char(':') +
           QString::number(testIndex);
}

// The name is trimmed here, so " book" and "book" share the same remembered results.
QString DictationWordListController::chapterStateKey(const QString& corpusName, int chapterIndex) {
    return corpusName.trimmed() + QLatin1Char(':') + QString::number(chapterIndex);
}

// Uses the section's id instead of its position, so a remembered result still finds its section
// when the index has changed.
QString DictationWordListController::testStateKey(const QString& corpusName, int chapterIndex,
                                                  const QString& id) {
    return chapterStateKey(corpusName, chapterIndex) + QLatin1Char(':') + id;
}

QString DictationWordListController::chapterMenuKey(const QString& corpusName, int chapterIndex) {
    return corpusName + QLatin1Char('-') + QString::number(chapterIndex);
}

AppProcessingController* DictationWordListController::processing() const {
    return m_environment.processing ? m_environment.processing
                                    : AppProcessingController::instance();
}

// The kind of message is read off the translated text: if it contains the translation of either
// key it is shown as an error, otherwise as a warning. Changing those translations therefore
// changes how messages look.
void DictationWordListController::showUnavailableMessage(const QString& text) {
    const bool isError = text.contains(UiI18n::tr(QStringLiteral("common.failure"))) ||
                         text.contains(UiI18n::tr(QStringLiteral("common.mistakes.text")));
    const AppInfoMessageType type = isError ? AppInfoMessageType::error : AppInfoMessageType::warn;
    if (m_environment.showMessage) {
        m_environment.showMessage(text, type);
    } else {
        AppInfoMessage::show(text, type);
    }
}

// ---- Groups -------------------------------------------------------------------------------

QCoro::Task<DictationCorpusGroups> DictationWordListController::loadGroupsForOpen() {
    // Held by the run, so that a load still in flight outlives a destroyed controller.
    const std::shared_ptr<DictationWordListSource> source = m_source;
    const std::shared_ptr<bool> alive = m_alive;
    // Copied before the first wait, so the check after it needs no member of a controller that may
    // be gone.
    const QString corpus = m_configuration.corpusName.trimmed();
    DictationCorpusGroups groups = co_await source->loadGroups(false);
    // Without a configured book, or without any groups, there is nothing to look up and the first
    // result stands.
    if (!*alive || corpus.isEmpty() || !groups) {
        co_return DictationCorpusGroups(groups);
    }
    // Names are compared trimmed on both sides, as in currentCorpusGroup, so a book that method
    // can find counts as listed.
    bool listed = false;
    for (const DictationCorpusGroup& group : *groups) {
        listed = listed || group.corpusName.trimmed() == corpus;
    }
    if (listed) {
        co_return DictationCorpusGroups(groups);
    }
    // The configured book is not in the list. Its selection is requested without chapter or
    // section, and if that succeeds the groups are read again so that the book can appear. With no
    // selection the first list is returned.
    std::optional<DictationSelection> fetched =
        co_await source->loadSelection(m_configuration.corpusName, std::nullopt, std::nullopt,
                                         false);
    if (!*alive || !fetched) {
        co_return DictationCorpusGroups(groups);
    }
    DictationCorpusGroups fresh = co_await source->loadGroups(false);
    co_return DictationCorpusGroups(fresh);
}

// Starts a load that overrides earlier ones: advancing the counter makes their results stale,
// however late they arrive. The old m_groups stay readable during loading. With forOpen set, the
// configured book is also fetched when it is not listed.
QCoro::Task<> DictationWordListController::startGroupLoad(bool forOpen) {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DictationWordListSource> source = m_source;
    const GenerationCounter::Value load = m_groupLoads.advance();
    m_groupsStatus = GroupsStatus::loading;
    m_groupsError = nullptr;
    ++m_groupLoadRevision;
    Q_EMIT changed();
    DictationCorpusGroups groups;
    std::exception_ptr failure;
    try {
        if (forOpen) {
            groups = co_await loadGroupsForOpen();
        } else {
            groups = co_await source->loadGroups(false);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // m_alive has to be tested first, because the other two conditions read members. A stale load
    // leaves without changing the status, which now belongs to the newer one.
    if (!*alive || m_disposed || !m_groupLoads.isCurrent(load)) {
        co_return;
    }
    // A failed load keeps the groups of the last successful one and changes only the status and
    // the error.
    if (failure) {
        m_groupsStatus = GroupsStatus::failed;
        m_groupsError = failure;
    } else {
        m_groupsStatus = GroupsStatus::ready;
        m_groups = groups;
    }
    Q_EMIT changed();
}

void DictationWordListController::reloadGroups() {
    if (m_disposed) {
        return;
    }
    // The cache is cleared before the new load, so that the source does not answer from what it
    // held. Everything derived from the old groups goes too: remembered results, ticks and
    // hydrated words. Expanded chapters stay as they are.
    m_source->clearCache();
    m_liveChapterMemo.reset();
    m_retainedSections.clear();
    m_retainedChapterRates.clear();
    m_selectedSectionKeys.clear();
    m_hydratedSelections.clear();
    // Waiters are not stranded by this: each hydration holds its own copy of its latch and opens
    // it when it ends.
    m_pendingHydrations.clear();
    startDetached(startGroupLoad(false));
}

// ---- Host updates and the live chapter ----------------------------------------------------

void DictationWordListController::updateWidget(const DictationWordListConfiguration& configuration) {
    const bool corpusChanged = configuration.corpusName != m_configuration.corpusName;
    // Has to run before m_configuration is replaced, since it reads the chapter the user is
    // leaving. If the book changes as well, the remembered results are dropped right after.
    rememberCurrentPracticeState();
    if (corpusChanged) {
        m_retainedSections.clear();
        m_retainedChapterRates.clear();
    }
    m_configuration = configuration;
    // The memo is matched by the groups alone, so it would still fit after a change of live
    // chapter and return the old one.
    m_liveChapterMemo.reset();
    // Ticks and hydrated words survive a move to another chapter of the same book; only another
    // book clears them and triggers a load.
    if (corpusChanged) {
        m_selectedSectionKeys.clear();
        m_hydratedSelections.clear();
        startDetached(startGroupLoad(true));
    }
}

// Saves the live chapter's rate and current section, so that after a move from chapter 2 to 3 the
// results of chapter 2 can still be laid over the groups loaded earlier.
void DictationWordListController::rememberCurrentPracticeState() {
    const DictationWordListConfiguration& c = m_configuration;
    if (c.corpusName.trimmed().isEmpty() || !c.chapterIndex || !c.liveChapter) {
        return;
    }
    m_retainedChapterRates.insert(chapterStateKey(c.corpusName, *c.chapterIndex),
                                  c.liveChapter->chapterCorrectRate);
    const QString id = c.currentTestId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        return;
    }
    // A current id that the live chapter does not contain stores no section; the chapter rate
    // saved above remains.
    if (const std::optional<TestData> live = firstTestWithId(*c.liveChapter, id)) {
        m_retainedSections.insert(testStateKey(c.corpusName, *c.chapterIndex, id), *live);
    }
}

// Returns the groups with the live chapter put in place of the stored one, followed by the
// remembered results. The input is not altered, and it is returned as it is when no live chapter
// is configured or its place is not found.
QList<DictationCorpusGroup> DictationWordListController::withLiveChapter(
    const QList<DictationCorpusGroup>& groups) {
    const DictationWordListConfiguration& c = m_configuration;
    if (!c.liveChapter || !c.chapterIndex) {
        return groups;
    }
    // Compares the address and size of the list data instead of its contents, which is cheap and
    // works while the same shared list is passed in again.
    if (m_liveChapterMemo && m_liveChapterMemo->inputGroups == groups.constData() &&
        m_liveChapterMemo->inputSize == groups.size()) {
        return m_liveChapterMemo->result;
    }
    const ChapterData& live = *c.liveChapter;
    const QString id = c.currentTestId.value_or(QString()).trimmed();
    const std::optional<TestData> liveSection =
        id.isEmpty() ? std::nullopt : firstTestWithId(live, id);
    bool found = false;
    QList<DictationCorpusGroup> mapped;
    mapped.reserve(groups.size());
    for (const DictationCorpusGroup& group : groups) {
        if (group.corpusName != c.corpusName) {
            mapped.append(group);
            continue;
        }
        QList<DictationChapterEntry> chapters;
        for (const DictationChapterEntry& entry : group.chapters) {
            if (entry.chapterIndex != *c.chapterIndex) {
                chapters.append(entry);
                continue;
            }
            found = true;
            // Without a current section that exists in the live chapter, the whole stored chapter
            // gives way to the live one.
            if (!liveSection) {
                chapters.append(wholeChapterEntry(entry.chapterIndex, live));
                continue;
            }
            // Only the current section is exchanged, so the others keep their stored data. It sits
            // both in the test list and in the chapter data, and both copies are updated to keep
            // them equal.
            DictationChapterEntry replaced = entry;
            bool hasStored = false;
            for (DictationTestEntry& test : replaced.tests) {
                if (test.test.id == id) {
                    test.test = *liveSection;
                    hasStored = true;
                }
            }
            for (TestData& test : replaced.chapter.chapterData) {
                if (test.id == id) {
                    test = *liveSection;
                }
            }
            // If no listed test has the id there was nothing to exchange, and the live chapter is
            // taken whole so that the current section is still shown.
            chapters.append(hasStored ? replaced : wholeChapterEntry(entry.chapterIndex, live));
        }
        mapped.append(group.copyWith(chapters));
    }
    if (!found) {
        return groups;
    }
    QList<DictationCorpusGroup> result = applyRetainedPracticeState(mapped);
    m_liveChapterMemo = LiveChapterMemo{groups.constData(), groups.size(), result};
    return result;
}

// Lays remembered results over loaded groups. Only the practice fields and the chapter rate are
// taken over; words and other section data stay as loaded.
QList<DictationCorpusGroup> DictationWordListController::applyRetainedPracticeState(
    const QList<DictationCorpusGroup>& groups) const {
    if (m_retainedSections.isEmpty() && m_retainedChapterRates.isEmpty()) {
        return groups;
    }
    QList<DictationCorpusGroup> result;
    result.reserve(groups.size());
    for (const DictationCorpusGroup& group : groups) {
        QList<DictationChapterEntry> chapters;
        chapters.reserve(group.chapters.size());
        for (const DictationChapterEntry& entry : group.chapters) {
            const QString chapterKey = chapterStateKey(group.corpusName, entry.chapterIndex);
            const auto rate = m_retainedChapterRates.constFind(chapterKey);
            bool replacedAny = false;
            QList<TestData> sections = entry.chapter.chapterData;
            for (TestData& section : sections) {
                const auto retained = m_retainedSections.constFind(
                    testStateKey(group.corpusName, entry.chapterIndex, section.id));
                if (retained == m_retainedSections.cend()) {
                    continue;
                }
                TestData merged = section;
                merged.recordTime = retained->recordTime;
                merged.practice = retained->practice;
                // Missing remembered values do not erase stored ones: with practicedIndex stored
                // as 12 and nothing remembered, it stays 12. recordTime and practice are taken
                // over in any case.
                if (hasValue(retained->correctRate)) {
                    merged.correctRate = retained->correctRate;
                }
                if (retained->practicedIndex) {
                    merged.practicedIndex = retained->practicedIndex;
                }
                if (retained->practicedNumber) {
                    merged.practicedNumber = retained->practicedNumber;
                }
                // Counts as a replacement only if a field really differs, so an identical
                // remembered section does not cause the entry to be rebuilt.
                if (merged.recordTime != section.recordTime || merged.practice != section.practice ||
                    merged.correctRate != section.correctRate ||
                    merged.practicedIndex != section.practicedIndex ||
                    merged.practicedNumber != section.practicedNumber) {
                    section = merged;
                    replacedAny = true;
                }
            }
            if (rate == m_retainedChapterRates.cend() && !replacedAny) {
                chapters.append(entry);
                continue;
            }
            ChapterDataChanges changes;
            if (replacedAny) {
                changes.chapterData = sections;
            }
            if (rate != m_retainedChapterRates.cend()) {
                changes.chapterCorrectRate = *rate;
            }
            const ChapterData chapter = entry.chapter.copyWith(changes);
            // Changed sections need a new test list, or the list would still hold the old copies.
            // When only the rate changed, the chapter alone is exchanged.
            chapters.append(replacedAny ? wholeChapterEntry(entry.chapterIndex, chapter)
                                        : entry.copyWith(chapter));
        }
        result.append(group.copyWith(chapters));
    }
    return result;
}

// With no configured book the first group is used. With a configured book that is not listed the
// result is empty, and no other book is shown in its place.
std::optional<DictationCorpusGroup> DictationWordListController::currentCorpusGroup(
    const QList<DictationCorpusGroup>& groups) const {
    const QString corpus = m_configuration.corpusName.trimmed();
    if (corpus.isEmpty()) {
        return groups.isEmpty() ? std::nullopt : std::optional(groups.first());
    }
    for (const DictationCorpusGroup& group : groups) {
        if (group.corpusName.trimmed() == corpus) {
            return group;
        }
    }
    return std::nullopt;
}

// An unset chapter index equals no number, so without a live chapter this is false for each row.
bool DictationWordListController::isLiveChapter(const DictationCorpusGroup& group,
                                                int chapterIndex) const {
    return m_configuration.corpusName.trimmed() == group.corpusName.trimmed() &&
           m_configuration.chapterIndex == chapterIndex;
}

// ---- Expansion and ticks ------------------------------------------------------------------

void DictationWordListController::toggleChapterExpanded(const QString& key) {
    // QSet::remove reports whether the key was present, so one call both collapses an open chapter
    // and detects a closed one.
    if (!m_expandedChapterKeys.remove(key)) {
        m_expandedChapterKeys.insert(key);
    }
    Q_EMIT changed();
}

// Built from the listed data only, so its words may be empty. Callers that need the words check
// wordsData or use the hydrated selection.
DictationSelection DictationWordListController::selectionFor(const DictationCorpusGroup& group,
                                                             const DictationChapterEntry& chapter,
                                                             const DictationTestEntry& section) {
    return DictationSelection::create(group.corpusName,
                                      localizedSpecialCorpusLabel(group.corpusName, group.label()),
                                      group.isArticle, chapter.chapterIndex, section.testIndex,
                                      chapter.chapter, section.test);
}

QCoro::Task<> DictationWordListController::toggleSectionSelection(DictationCorpusGroup group,
                                                                  DictationChapterEntry chapter,
                                                                  DictationTestEntry section) {
    const QString key = selectionKey(group.corpusName, chapter.chapterIndex, section.testIndex);
    // Unticking takes effect at once and keeps the hydrated words, so ticking the section again
    // needs no second load.
    if (m_selectedSectionKeys.remove(key)) {
        Q_EMIT changed();
        co_return;
    }
    const auto hydrated = m_hydratedSelections.constFind(key);
    // A section is ticked directly if its words are listed or already hydrated; otherwise it is
    // ticked only after its words have arrived.
    if (!section.test.wordsData.isEmpty() ||
        (hydrated != m_hydratedSelections.cend() && !hydrated->test.wordsData.isEmpty())) {
        m_selectedSectionKeys.insert(key);
        Q_EMIT changed();
        co_return;
    }
    // The task is given a name before it is awaited, as elsewhere here, because of the handling of
    // co_await temporaries noted at runDictationEntryProcessing.
    auto hydrating = hydrateAndSelectSection(std::move(group), std::move(chapter),
                                             std::move(section));
    co_await std::move(hydrating);
}

QCoro::Task<> DictationWordListController::hydrateAndSelectSection(DictationCorpusGroup group,
                                                                   DictationChapterEntry chapter,
                                                                   DictationTestEntry section) {
    const std::shared_ptr<bool> alive = m_alive;
    // Held by the run, so that a load still in flight outlives a destroyed controller.
    const std::shared_ptr<DictationWordListSource> source = m_source;
    const QString key = selectionKey(group.corpusName, chapter.chapterIndex, section.testIndex);
    // A second request for the same section joins the running load instead of starting another,
    // and whether the section ends up ticked is decided by that first load.
    if (const auto pending = m_pendingHydrations.constFind(key);
        pending != m_pendingHydrations.cend()) {
        // Copied because the entry may be removed from the map during the wait, which would leave
        // the iterator dangling.
        const CompletionLatch latch = *pending;
        co_await latch.wait();
        co_return;
    }
    // Marked as loading but without a latch: a row action from loadSectionAndRun is fetching it.
    // There is nothing to wait for, so this tick is ignored.
    if (m_loadingSectionKeys.contains(key)) {
        co_return;
    }
    // Read, not advanced, so several page operations can run side by side. Only
    // cancelPageOperations() and dispose() make them stale.
    const GenerationCounter::Value generation = m_pageOperationGeneration.current();
    CompletionLatch latch;
    m_loadingSectionKeys.insert(key);
    m_pendingHydrations.insert(key, latch);
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        std::optional<DictationSelection> selection = co_await source->loadSelection(
            group.corpusName, chapter.chapterIndex, section.testIndex, false);
        // The marks for this key are left alone: cancelling and disposing have already cleared
        // them, and a newer run may have set them again. The latch is opened regardless, so that
        // waiters continue.
        if (!*alive || !m_pageOperationGeneration.isCurrent(generation)) {
            latch.open();
            co_return;
        }
        // A load that succeeds but brings no words is treated as unavailable: a message is shown
        // and the section stays unticked.
        if (selection && !selection->test.wordsData.isEmpty()) {
            m_hydratedSelections.insert(key, *selection);
            m_selectedSectionKeys.insert(key);
            Q_EMIT changed();
        } else {
            showUnavailableMessage(UiI18n::tr(QStringLiteral("client.list.load.failed")));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) {
        latch.open();
        co_return;
    }
    if (finishSectionLoad(key, failure, generation)) {
        const auto entry = m_pendingHydrations.constFind(key);
        // Removes the entry only if it is this run's own latch; one put there by a later run for
        // the same key must stay.
        if (entry != m_pendingHydrations.cend() && entry->isSameAs(latch)) {
            m_pendingHydrations.remove(key);
        }
    }
    // Opened last, so waiters resume when the tick, the message and the loading mark are already
    // settled.
    latch.open();
}

// Ends a load by reporting its failure and clearing its loading mark. For a stale generation it
// does nothing and returns false, since the mark may by then belong to a newer load of the same
// section.
bool DictationWordListController::finishSectionLoad(const QString& key,
                                                    const std::exception_ptr& failure,
                                                    GenerationCounter::Value generation) {
    if (!m_pageOperationGeneration.isCurrent(generation)) {
        return false;
    }
    if (failure) {
        showUnavailableMessage(UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                          {errorText(failure)}));
    }
    m_loadingSectionKeys.remove(key);
    Q_EMIT changed();
    return true;
}

// The result follows the order of the book, not the order of ticking, and ticks of other books do
// not match. Hydrated selections are preferred because the listed section may have no words.
QList<DictationSelection> DictationWordListController::selectedSelections(
    const DictationCorpusGroup& group) const {
    QList<DictationSelection> selections;
    for (const DictationChapterEntry& chapter : group.chapters) {
        for (const DictationTestEntry& section : chapter.tests) {
            const QString key =
                selectionKey(group.corpusName, chapter.chapterIndex, section.testIndex);
            if (!m_selectedSectionKeys.contains(key)) {
                continue;
            }
            const auto hydrated = m_hydratedSelections.constFind(key);
            selections.append(hydrated != m_hydratedSelections.cend()
                                  ? *hydrated
                                  : selectionFor(group, chapter, section));
        }
    }
    return selections;
}

// ---- Row actions --------------------------------------------------------------------------

QCoro::Task<> DictationWordListController::loadSectionAndRun(DictationCorpusGroup group,
                                                             DictationChapterEntry chapter,
                                                             DictationTestEntry section,
                                                             DictationSelectionCallback callback) {
    const std::shared_ptr<bool> alive = m_alive;
    // Held by the run, so that a load still in flight outlives a destroyed controller.
    const std::shared_ptr<DictationWordListSource> source = m_source;
    const GenerationCounter::Value generation = m_pageOperationGeneration.current();
    const QString key = selectionKey(group.corpusName, chapter.chapterIndex, section.testIndex);
    const auto hydrated = m_hydratedSelections.constFind(key);
    DictationSelection selection = hydrated != m_hydratedSelections.cend()
                                       ? *hydrated
                                       : selectionFor(group, chapter, section);
    // The words are at hand, so the callback runs without a loading mark. This branch lies outside
    // the try block, so an error of the callback goes straight to the caller.
    if (!selection.test.wordsData.isEmpty()) {
        if (callback) {
            auto running = callback(std::move(selection));
            co_await std::move(running);
        }
        co_return;
    }
    // Another run is already fetching this section; the action is dropped, and its callback is not
    // called.
    if (m_loadingSectionKeys.contains(key)) {
        co_return;
    }
    m_loadingSectionKeys.insert(key);
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        std::optional<DictationSelection> loaded = co_await source->loadSelection(
            group.corpusName, chapter.chapterIndex, section.testIndex, false);
        // Ends without clearing the mark, which the cancel or dispose that made this run stale has
        // already done.
        if (!*alive || !m_pageOperationGeneration.isCurrent(generation)) {
            co_return;
        }
        // If nothing was loaded, this falls back to the listed selection, whose words are known to
        // be empty from the check above, so the message branch follows.
        DictationSelection chosen = loaded ? *loaded : selection;
        if (chosen.test.wordsData.isEmpty()) {
            showUnavailableMessage(UiI18n::tr(QStringLiteral("client.list.load.failed")));
        } else {
            m_hydratedSelections.insert(key, chosen);
            // The section stays marked as loading until the callback has finished, so further
            // actions on it that need a load are dropped meanwhile.
            if (callback) {
                auto running = callback(std::move(chosen));
                co_await std::move(running);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive) {
        finishSectionLoad(key, failure, generation);
    }
}

QCoro::Task<> DictationWordListController::selectTest(DictationCorpusGroup group,
                                                      DictationChapterEntry chapter,
                                                      DictationTestEntry section) {
    AppProcessingOptions options;
    options.blocksInteraction = true;
    options.dismissible = true;
    // Makes the overlay belong to this controller, which is how cancelPageOperations() and
    // dispose() reach it through cancelOwner.
    options.owner = this;
    const AppProcessingTaskPtr task =
        processing()->show(UiI18n::tr(QStringLiteral("common.processing")), options);
    const std::shared_ptr<bool> alive = m_alive;
    const GenerationCounter::Value generation = m_pageOperationGeneration.current();
    std::exception_ptr failure;
    try {
        co_await task->whenShown();
        // The controller may have been destroyed or the operation cancelled while the overlay was
        // appearing; members may be used only after this check.
        if (*alive && m_pageOperationGeneration.isCurrent(generation)) {
            // Copied into the callback, so that a later updateWidget() does not exchange the
            // handler of a selection already under way.
            DictationSelectionCallback onSelect = m_configuration.onSelectTest;
            DictationSelectionCallback callback =
                [task, onSelect](DictationSelection selection) -> QCoro::Task<> {
                // The overlay closes before the handler runs, so it does not block the page during
                // the handler's own work.
                task->close();
                if (onSelect) {
                    auto selecting = onSelect(std::move(selection));
                    co_await std::move(selecting);
                }
            };
            auto running = loadSectionAndRun(std::move(group), std::move(chapter),
                                             std::move(section), std::move(callback));
            co_await std::move(running);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers the paths on which the callback was not reached, such as a failed load, missing words
    // or a stale operation. The error is held back until the overlay has been closed.
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> DictationWordListController::playWords(DictationCorpusGroup group,
                                                     DictationChapterEntry chapter,
                                                     DictationTestEntry section) {
    DictationSelectionCallback onPlay = m_configuration.onPlayWords;
    // Started, not awaited: the listening runs on by itself and its errors go nowhere.
    DictationSelectionCallback callback = [onPlay](DictationSelection selection) -> QCoro::Task<> {
        if (onPlay) {
            // As the callback returns right away, the section's loading mark is cleared when the
            // listening starts and not when it ends.
            startDetached(onPlay(std::move(selection)));
        }
        co_return;
    };
    auto running = loadSectionAndRun(std::move(group), std::move(chapter), std::move(section),
                                     std::move(callback));
    co_await std::move(running);
}

QCoro::Task<> DictationWordListController::editTest(DictationCorpusGroup group,
                                                    DictationChapterEntry chapter,
                                                    DictationTestEntry section) {
    // Checked before loading, so an unsupported action does not fetch words that nobody would use.
    if (!m_configuration.onEditTest) {
        showUnavailableMessage(
            UiI18n::tr(QStringLiteral("current.page.does.supportSmallOperation")));
        co_return;
    }
    auto running = loadSectionAndRun(std::move(group), std::move(chapter), std::move(section),
                                     m_configuration.onEditTest);
    co_await std::move(running);
}

QCoro::Task<> DictationWordListController::runSectionAction(DictationSelectionCallback callback,
                                                            DictationCorpusGroup group,
                                                            DictationChapterEntry chapter,
                                                            DictationTestEntry section,
                                                            bool refreshList) {
    if (!callback) {
        showUnavailableMessage(
            UiI18n::tr(QStringLiteral("current.page.does.supportSmallOperation")));
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Taken before the action starts, so that a cancel during the load or the callback also
    // prevents the refresh below.
    const GenerationCounter::Value generation = m_pageOperationGeneration.current();
    auto running = loadSectionAndRun(std::move(group), std::move(chapter), std::move(section),
                                     std::move(callback));
    co_await std::move(running);
    // reloadGroups() also drops ticks and hydrated words. An error that leaves loadSectionAndRun
    // skips this refresh.
    if (refreshList && *alive && m_pageOperationGeneration.isCurrent(generation)) {
        reloadGroups();
    }
}

// ---- Wrong-words export -------------------------------------------------------------------

QCoro::Task<> DictationWordListController::runWrongWordsExport(
    DictationWrongWordsExportAction action, DictationCorpusGroup group) {
    const std::shared_ptr<bool> alive = m_alive;
    const GenerationCounter::Value generation = m_pageOperationGeneration.current();
    // Only tells whether anything is ticked. With no tick the export ends here and does not wait
    // for sections still loading.
    if (selectedSelections(group).isEmpty()) {
        co_return;
    }
    // Sections still being fetched are to be part of the export, so all their loads are awaited
    // first. The latches are copied into a list because finished loads remove themselves from the
    // map.
    const QList<CompletionLatch> pending = m_pendingHydrations.values();
    for (const CompletionLatch& latch : pending) {
        co_await latch.wait();
    }
    if (!*alive || !m_pageOperationGeneration.isCurrent(generation)) {
        co_return;
    }
    // Collected again after the wait, since ticks may have been added or removed and words may
    // have arrived in the meantime.
    QList<DictationSelection> selections = selectedSelections(group);
    if (selections.isEmpty()) {
        co_return;
    }
    m_wrongWordsExportBusy = true;
    Q_EMIT changed();
    // A cancelled export is an expected ending and passes without a message. Other errors are
    // shown, but only while this operation is still current.
    try {
        if (m_configuration.onExportWrongWords) {
            DictationWrongWordsExportRequest request{action, std::move(selections), this};
            auto exporting = m_configuration.onExportWrongWords(std::move(request));
            co_await std::move(exporting);
        }
    } catch (const WrongWordExportCancelledException&) {
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (*alive && m_pageOperationGeneration.isCurrent(generation)) {
            showUnavailableMessage(
                UiI18n::tr(QStringLiteral("export.failed.value"), {errorText(error)}));
        }
    }
    // After a cancel the flag has already been reset and may belong to a newer export, so a stale
    // run leaves it untouched.
    if (*alive && m_pageOperationGeneration.isCurrent(generation)) {
        m_wrongWordsExportBusy = false;
        Q_EMIT changed();
    }
}

// ---- Lifetime -----------------------------------------------------------------------------

void DictationWordListController::cancelPageOperations() {
    // Advanced before anything else, so that runs resumed by the steps below already find
    // themselves stale.
    m_pageOperationGeneration.advance();
    processing()->cancelOwner(this);
    // Recorded before the state is cleared, so that changed() is emitted only if something visible
    // was running.
    const bool wasBusy = m_wrongWordsExportBusy || !m_loadingSectionKeys.isEmpty();
    m_wrongWordsExportBusy = false;
    m_loadingSectionKeys.clear();
    const QList<CompletionLatch> pending = m_pendingHydrations.values();
    // The map is emptied before the latches are opened, so a resumed waiter cannot find a dropped
    // load in it.
    m_pendingHydrations.clear();
    // Waiters of a dropped load go on; the load itself sees the new generation.
    for (CompletionLatch latch : pending) {
        latch.open();
    }
    if (wasBusy) {
        Q_EMIT changed();
    }
}

// Final counterpart of cancelPageOperations(): it also ends group loads through m_disposed and
// stops reloads and the source. It emits no changed() itself. Later calls return at the top, so
// the destructor can follow an explicit call.
void DictationWordListController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_pageOperationGeneration.advance();
    m_loadingSectionKeys.clear();
    const QList<CompletionLatch> pending = m_pendingHydrations.values();
    m_pendingHydrations.clear();
    for (CompletionLatch latch : pending) {
        latch.open();
    }
    m_wrongWordsExportBusy = false;
    disconnect(m_replacementConnection);
    // Loads in flight hold their own reference to the source, so the object itself remains until
    // they have ended.
    m_source->dispose();
    processing()->cancelOwner(this);
}

}  // namespace corvanta
