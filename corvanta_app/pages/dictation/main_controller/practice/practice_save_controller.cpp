/*
 * Turns a listened-to word or a flipped pass flag into new practice state and a snapshot to
 * commit. Both entry points check the list index, copy the word with its changes and hand it to
 * buildCurrentPracticeData along with the history from before the change. That step already writes
 * the word into the shared DictationState and reads the counts afterwards, so the section and
 * chapter it returns carry the new rates. The update is then applied inside the update runner and
 * its snapshot goes to the detached commit. An empty result ends the flow before either step.
 */
#include "practice_save_controller.h"

#include <QDateTime>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Written into new entries and compared with stored ones, so a changed value would no longer match
// entries recorded earlier the same day.
const QString kListenOnlyTag = QStringLiteral("listen_only");

// A total of 0 gives 0.0 instead of a division by zero; 3 correct of 4 gives 75.0 before
// formatting.
QString rateText(int correct, int total) {
    return twoDecimalText(total == 0 ? 0.0 : static_cast<double>(correct) / total * 100.0);
}

QDateTime nowOf(const Clock& clock) {
    return clock ? clock() : clockNow();
}

}  // namespace

PracticeSaveController::PracticeSaveController(PracticeLinks links) : m_links(std::move(links)) {}

QString PracticeSaveController::practiceTimeText(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    // The year as a plain integer, the rest two digits each.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'));
}

QString PracticeSaveController::practiceTimeString() const {
    return practiceTimeText(nowOf(m_links.clock));
}

// Returns nullopt when no section or chapter is loaded, originalIndex lies outside the section,
// the section isn't in the chapter, or the counts can't be prepared. These checks come before the
// word is applied, so a refused word is not written.
std::optional<PracticeDataUpdate> PracticeSaveController::buildCurrentPracticeData(
    const WordData& word, const QString& recordTime, const QList<Json>& previousHistoryJson,
    bool markSectionPracticed) {
    DictationState& state = *m_links.state;
    if (!state.currentTest || !state.currentChapter) {
        return std::nullopt;
    }
    // Only the size: a held copy would make the word's apply below copy the whole section.
    const qsizetype sectionSize = state.mutableCurrentTestWords().size();
    const qint64 originalIndex = word.originalIndex;
    if (originalIndex < 0 || originalIndex >= sectionSize) {
        return std::nullopt;
    }
    const TestData& current = *state.currentTest;
    const QList<TestData>& sections = state.currentChapter->chapterData;
    int place = -1;
    // The remembered index is trusted only while the id there still matches; otherwise the first
    // section with that id is taken. applyCurrentPracticeData later stores the place found as the
    // new testIndex.
    if (state.testIndex >= 0 && state.testIndex < sections.size() &&
        sections[state.testIndex].id == current.id) {
        place = state.testIndex;
    } else {
        for (int i = 0; i < sections.size(); ++i) {
            if (sections[i].id == current.id) {
                place = i;
                break;
            }
        }
    }
    if (place < 0) {
        return std::nullopt;
    }
    // Has to come before the word change: both sets of counts are dereferenced below for the
    // rates.
    if (!state.ensureCurrentTestPracticeStats() || !state.ensureCurrentChapterPracticeStats()) {
        return std::nullopt;
    }
    state.applyCurrentTestWordChange(static_cast<int>(originalIndex), word);
    const QList<WordData> words = state.mutableCurrentTestWords();
    const DictationTestPracticeStats& testStats = *state.currentTestPracticeStats;
    const DictationChapterPracticeStats& chapterStats = *state.currentChapterPracticeStats;

    // The last word in the section's own order, whatever the practice order is.
    const bool lastWord = !words.isEmpty() && words.size() == originalIndex + 1;
    // Once practised, a section stays so, while completed below speaks for this change alone.
    // Answering the second of five words in a section practised earlier gives practised true and
    // completed false.
    const bool practised = current.practice || markSectionPracticed || lastWord;
    TestData test = current.copyWith(
        {.correctRate = Json(rateText(testStats.correct, testStats.total).toStdString()),
         .practice = practised,
         .practicedIndex = originalIndex,
         .practicedNumber = testStats.practiced,
         .recordTime = recordTime,
         .wordsData = words});
    // Writing to this copy detaches it, so the chapter held in the state stays as it was until the
    // update is applied.
    QList<TestData> chapterSections = sections;
    chapterSections[place] = test;
    const Json chapterRate = rateText(chapterStats.correct, chapterStats.total).toStdString();
    ChapterData chapter = state.currentChapter->copyWith(
        {.chapterCorrectRate = chapterRate, .chapterData = chapterSections});
    const bool completed = markSectionPracticed || lastWord;
    // Reads test before the return statement moves from it, so the snapshot must be built first.
    PracticePersistenceSnapshot snapshot = PracticePersistenceSnapshot::fromModels(
        chapterRate, state.chapterIndex, completed, state.corpusName, previousHistoryJson, test,
        place, word);
    return PracticeDataUpdate{std::move(test), std::move(chapter), place, std::move(snapshot)};
}

void PracticeSaveController::applyCurrentPracticeData(const PracticeDataUpdate& update) {
    DictationState& state = *m_links.state;
    state.setCurrentTest(update.test);
    state.testIndex = update.testIndex;
    state.currentChapter = update.chapter;
    const QList<WordData>& words = update.test.wordsData;
    const bool atLast = update.test.practicedIndex && *update.test.practicedIndex == words.size() - 1;
    // Mid-section answers share one delayed redraw of the word list.
    m_links.sections().notifyWordListChanged(words.isEmpty() || update.snapshot.completed ||
                                             atLast);
}

// Here index is the position in the word list, which can differ from word.originalIndex, the
// position within the section.
void PracticeSaveController::putWordAndApply(int index, const WordData& word,
                                             const PracticeDataUpdate& update) {
    m_links.state->setWordListEntry(index, word);
    applyCurrentPracticeData(update);
}

QList<Json> historyJsonOf(const WordData& word) {
    QList<Json> history;
    history.reserve(word.inputHistory.size());
    for (const InputHistory& entry : word.inputHistory) {
        history.append(entry.toJson());
    }
    return history;
}

void PracticeSaveController::recordListenOnlyWord(int index) {
    DictationState& state = *m_links.state;
    if (index < 0 || index >= state.wordList().size()) {
        return;
    }
    const WordData& word = state.wordList()[index];
    const QDateTime now = nowOf(m_links.clock);
    // A word counts once per local day: an entry from 23:50 yesterday doesn't block one at 00:10
    // today, but a second listen today returns without changing anything. Entries without a
    // positive time are ignored.
    for (const InputHistory& entry : word.inputHistory) {
        if (entry.mode == kListenOnlyTag && entry.timeSeconds > 0 &&
            QDateTime::fromSecsSinceEpoch(entry.timeSeconds).date() == now.date()) {
            return;
        }
    }
    const QString timeText = practiceTimeText(now);
    InputHistory entry;
    entry.timeSeconds = now.toMSecsSinceEpoch() / 1000;
    entry.mode = kListenOnlyTag;
    entry.result = true;
    // The new entry goes first, so the cut to kMaxInputHistory drops entries from the far end of
    // the list.
    QList<InputHistory> history{entry};
    history.append(word.inputHistory.toList());
    history = history.mid(0, WordData::kMaxInputHistory);
    const WordData updated =
        word.copyWith({.inputHistory = history, .practiced = true, .time = timeText});
    const QList<Json> previous = historyJsonOf(word);
    // Passing true marks the section practised and the snapshot completed on any listened word,
    // even the first of five.
    std::optional<PracticeDataUpdate> update =
        buildCurrentPracticeData(updated, timeText, previous, true);
    if (!update) {
        return;
    }
    // The callback holds its own copies of the word and update, which leaves the local update
    // intact for the commit below.
    m_links.update([this, index, updated, applied = *update] {
        putWordAndApply(index, updated, applied);
    });
    m_links.commitWordAttemptDetached(update->snapshot);
}

// Flips pass and marks the word practised but leaves its input history alone, so comparing the
// snapshot with the previous history yields no new entry.
void PracticeSaveController::toggleWordMastery(int index) {
    DictationState& state = *m_links.state;
    if (index < 0 || index >= state.wordList().size()) {
        return;
    }
    const WordData& word = state.wordList()[index];
    const QString timeText = practiceTimeString();
    const WordData updated =
        word.copyWith({.pass = !word.pass, .practiced = true, .time = timeText});
    const QList<Json> previous = historyJsonOf(word);
    std::optional<PracticeDataUpdate> update = buildCurrentPracticeData(
        updated, timeText, previous, state.modeState->listenOnlyActive);
    if (!update) {
        return;
    }
    m_links.update([this, index, updated, applied = *update] {
        putWordAndApply(index, updated, applied);
    });
    m_links.commitWordAttemptDetached(update->snapshot);
}

}  // namespace corvanta
