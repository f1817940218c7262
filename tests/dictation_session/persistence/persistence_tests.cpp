/*
 * Checks what dictation practice saving writes, in which order and with which arguments, and then
 * the plain functions it relies on for statistics keys, history dates and chapter merging. A fake
 * store turns calls into short texts, so many tests drive the persistence object, let its tasks
 * finish and compare lists of strings. The fixture builds a state of one chapter with one
 * four-word section and hands it to the persistence object together with the fake store and a fake
 * duration recorder. Order matters throughout: several tests start a second task before the first
 * has finished, or look at memory before the store has been awaited. The later tests without the
 * fixture feed JSON straight into the merge and key functions.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "case_names.h"
#include "pages/dictation/main_controller/dictation_chapter_snapshot.h"
#include "models/json_value_utils.h"
#include "pages/dictation/main_controller/dictation_practice_persistence.h"
#include "pages/dictation/main_controller/practice_persistence_snapshot.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_json.h"
#include "task_gate.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing_json::j;

// Records every store call, in order, as a short text; the waits complete at once.
class RecordingStores final : public DictationPersistenceStores {
public:
    // Besides the section, position and completion flag, the log shows which words were marked, as
    // index=id pairs. Marking word 1 while moving to 3 gives "draftPosition:s1:3:0[1=w1]", and
    // marking nothing leaves "[]".
    void recordDraftPosition(const PracticePersistenceSnapshot& s, const Json& testState,
                             const std::vector<int>& indexes,
                             const QMap<int, QString>& ids) override {
        QStringList marked;
        // QMap::value returns an empty string for an index without an id, so such a word would
        // show up as "1=" rather than disappear from the log.
        for (int index : indexes) {
            marked << QString::number(index) + u'=' + ids.value(index);
        }
        log(QStringLiteral("draftPosition:%1:%2:%3[%4]")
                .arg(s.testId)
                .arg(s.originalIndex)
                .arg(s.completed)
                .arg(marked.join(u',')));
        // Both draft calls overwrite this, so a test sees only the section JSON of the latest
        // draft write.
        lastTestState = testState;
    }
    void recordDraftWord(const PracticePersistenceSnapshot& s, const Json& testState) override {
        log(QStringLiteral("draftWord:%1:%2").arg(s.testId).arg(s.originalIndex));
        lastTestState = testState;
    }
    QCoro::Task<> persistDraftsNow() override { return logged(QStringLiteral("drafts")); }
    QCoro::Task<> persistDraftJournalNow() override { return logged(QStringLiteral("journal")); }
    // Only the word index and the completion flag reach the log, so the plan and section arguments
    // are not covered by the string comparisons.
    QCoro::Task<> recordPlanPosition(QString, int, int, int wordIndex, bool completed) override {
        return logged(QStringLiteral("plan:%1:%2").arg(wordIndex).arg(completed));
    }
    QCoro::Task<> flushPlanProgress(bool notify, bool allow) override {
        return logged(QStringLiteral("planFlush:%1:%2").arg(notify).arg(allow));
    }
    // The log holds the attempt key, corpus, correctness and day, with "-" for an absent day. Keys
    // contain slashes but may contain colons too, so expected texts are compared whole and never
    // split.
    QCoro::Task<> recordWordAttempt(QString attemptKey, QString corpusId, QString, bool correct,
                                    QDateTime, std::optional<QString> day, bool) override {
        return logged(QStringLiteral("attempt:%1:%2:%3:%4")
                          .arg(attemptKey, corpusId)
                          .arg(correct)
                          .arg(day.value_or(QStringLiteral("-"))));
    }
    QCoro::Task<> recordWordPractice(QString, QString wordKey, QDateTime, std::optional<QString>,
                                     bool) override {
        return logged(QStringLiteral("practice:") + wordKey);
    }
    // The only store call that can be held open. It logs after the gate, so a held call shows up
    // in the log when it is released, not when it was made.
    QCoro::Task<> recordSectionActivity(QString corpusId, QString key, bool completed,
                                        QDateTime) override {
        if (holdActivity) {
            // Cleared before waiting so that just one call is held; later calls pass straight
            // through even while the first still waits.
            holdActivity = false;
            auto wait = activityGate.wait();
            co_await wait;
        }
        log(QStringLiteral("activity:%1:%2:%3").arg(corpusId, key).arg(completed));
    }
    QCoro::Task<> flushStatisticsUpdates(bool notify, bool allow) override {
        return logged(QStringLiteral("statsFlush:%1:%2").arg(notify).arg(allow));
    }
    QCoro::Task<> flushPracticeIntervals(bool force) override {
        return logged(QStringLiteral("intervals:%1").arg(force));
    }
    QCoro::Task<> flushPendingPracticeData(bool notify, bool allow, bool registered) override {
        return logged(QStringLiteral("store:%1:%2:%3").arg(notify).arg(allow).arg(registered));
    }
    // The flusher is dropped and never run, so a scheduled flush leaves only its "schedule" entry
    // and none of the writes it would cause later.
    void schedulePracticeDataFlush(Flusher, bool notify) override {
        log(QStringLiteral("schedule:%1").arg(notify));
    }
    void cancelScheduledPracticeDataFlush() override { log(QStringLiteral("cancel")); }
    // In this fake the number moves only through notifyLocalMutation; the flush and draft calls
    // leave it alone. Code that compares it before and after a save therefore sees no change made
    // by the store.
    int localMutationRevision() const override { return mutationRevision; }
    void notifyLocalMutation() override {
        ++mutationRevision;
        log(QStringLiteral("mutation"));
    }
    // Runs the updater against the in-memory fields the way a read-modify-write would. The updater
    // gets nullopt for an unknown key, and when it returns nothing the field stays as it was,
    // though the call is logged and reports success either way.
    QCoro::Task<bool> updateCorpusField(QString key, Updater updater, bool notify) override {
        log(QStringLiteral("field:%1:%2").arg(key).arg(notify));
        const auto found = fields.find(key.toStdString());
        std::optional<Json> stored;
        if (found != fields.end()) {
            // A copy, so the updater works on its own value and the stored field changes only
            // through the assignment below.
            stored = *found;
        }
        if (auto next = updater(stored)) {
            fields[key.toStdString()] = *next;
        }
        co_return true;
    }
    // The owner pointer is ignored and a single flusher is kept, so a second registration would
    // replace the first.
    void registerFlusher(const void*, Flusher flusher) override {
        registered = std::move(flusher);
        log(QStringLiteral("register"));
    }
    void unregisterFlusher(const void*) override {
        registered = nullptr;
        log(QStringLiteral("unregister"));
    }
    void beginInteractiveSession() override { ++interactive; }
    // Clamped at zero, so an extra end call cannot push the counter negative and hide a later
    // begin.
    void endInteractiveSession() override { interactive = std::max(0, interactive - 1); }
    int scopeRevision() const override { return scope; }
    QDateTime now() const override { return clock; }
    // Keeps the requested milliseconds and returns at once. Tests add up the numbers instead of
    // spending real time.
    QCoro::Task<> wait(int ms) override {
        waits.push_back(ms);
        co_return;
    }

    void log(const QString& call) { calls << call; }
    // The text is taken by value because a coroutine keeps by-value parameters in its own frame; a
    // reference to the caller's temporary could dangle once the task is passed on.
    QCoro::Task<> logged(QString call) {
        log(call);
        co_return;
    }
    // Entries logged from the given position on. Tests note calls.size() first and so look only at
    // what a later step caused.
    QStringList since(int from) const { return calls.mid(from); }

    QStringList calls;
    Json lastTestState;
    // Plays the part of the stored corpus fields, keyed by corpus name or by names such as
    // "review_data". Tests fill it before a save and read the merged result from it afterwards.
    Json fields = Json::object();
    Flusher registered;
    int mutationRevision = 0;
    int interactive = 0;
    // Changing this number during a test stands for binding another account.
    int scope = 1;
    bool holdActivity = false;
    test::TaskGate activityGate;
    // A fixed time, so values derived from it are predictable: this one yields the month "202603".
    // Tests move it by hand.
    QDateTime clock = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    std::vector<int> waits;
};

class RecordingDuration final : public DictationPracticeDurationApi {
public:
    // Saves nothing; the minimum number of seconds is kept because it tells an ordinary save (10)
    // from a session close (1).
    QCoro::Task<> saveCheckpoint(bool, int minimumSeconds) override {
        minimums.push_back(minimumSeconds);
        co_return;
    }
    std::vector<int> minimums;
};

// Index 2 gives id "w2" and text "Word2", so a position in the word list can be read off any id in
// the log.
WordData wordAt(qint64 index) {
    WordData word;
    word.originalIndex = index;
    word.id = QStringLiteral("w%1").arg(index);
    word.word = QStringLiteral("Word%1").arg(index);
    return word;
}

class PersistenceTest : public ::testing::Test {
protected:
    // The same four words go into three places: the chapter's section, the current test and the
    // word list. They are separate copies, which is why the commit test has to check each place by
    // itself.
    void SetUp() override {
        state = std::make_unique<DictationState>();
        state->corpusName = QStringLiteral("book");
        QList<WordData> words;
        for (int i = 0; i < 4; ++i) {
            words << wordAt(i);
        }
        TestData test;
        test.id = QStringLiteral("s1");
        test.wordsData = words;
        test.wordsNumber = words.size();
        ChapterData chapter;
        chapter.chapterName = QStringLiteral("c1");
        chapter.chapterData = {test};
        state->currentChapter = chapter;
        state->setCurrentTest(test);
        state->setWordList(words);
        stores = std::make_shared<RecordingStores>();
        persistence = std::make_unique<DictationPracticePersistence>(duration, *state, stores);
        // Constructing the persistence object already logs its "register" call. Clearing here lets
        // tests compare the whole list from empty.
        stores->calls.clear();
    }
    // Waits for the flush that dispose starts, so no task is still using the state or the stores
    // when the fixture is destroyed. Some tests dispose on their own first, so dispose and the
    // wait must also work a second time.
    void TearDown() override {
        persistence->dispose();
        ASSERT_TRUE(test::awaitOutcome(persistence->whenDisposeFlushed()).value);
    }
    // The assertion ends only this helper; after a failed task the test itself carries on with its
    // next line.
    void settle(QCoro::Task<> task) {
        auto outcome = test::awaitOutcome(std::move(task));
        ASSERT_TRUE(outcome.value) << "the task failed";
    }
    // Builds the snapshot a word attempt would hand over. The word is copied first, so setting
    // practiced on it leaves the live state untouched, and the history is put into the snapshot's
    // JSON directly.
    PracticePersistenceSnapshot attemptOn(int index, bool practiced, Json history) {
        WordData word = state->mutableCurrentTestWords().at(index);
        word.practiced = practiced;
        PracticePersistenceSnapshot s = PracticePersistenceSnapshot::fromModels(
            Json("50.00"), 0, false, state->corpusName, {}, *state->currentTest, 0, word);
        s.wordState["input_history"] = std::move(history);
        return s;
    }

    // Declared before persistence, as are the state and the stores. Members are destroyed in
    // reverse order, so the object using them goes first.
    RecordingDuration duration;
    std::unique_ptr<DictationState> state;
    std::shared_ptr<RecordingStores> stores;
    std::unique_ptr<DictationPracticePersistence> persistence;
};

TEST_F(PersistenceTest, registersItsFlusherAndHoldsTheInteractiveSession) {
    EXPECT_TRUE(stores->registered);
    EXPECT_EQ(stores->interactive, 1);
    persistence->dispose();
    EXPECT_EQ(stores->interactive, 0);
    EXPECT_FALSE(stores->registered);
}

// ---- The five flush settings ----------------------------------------------------------

struct FlushCase {
    std::string name;
    std::function<QCoro::Task<>(DictationPracticePersistence&)> run;
    QStringList expected;
};

class FlushSettings : public PersistenceTest, public ::testing::WithParamInterface<FlushCase> {};

// Compares the complete list, so an additional call fails the test just as a missing or misplaced
// one does.
TEST_P(FlushSettings, callTheStoresInOrder) {
    settle(GetParam().run(*persistence));
    EXPECT_EQ(stores->calls, GetParam().expected);
}

// In these cases plan progress is flushed twice, once before the drafts with both figures 0 and
// once after them, and only the last figure of the second call varies. A first argument of false
// stops there; true goes on to the store or, in the last case, schedules that step. Settings that
// write the corpus field cancel a scheduled flush first and flush the store once more in between.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlushSettings,
    ::testing::Values(
        FlushCase{"lifecycleOrCovered", [](auto& p) { return p.flush(false); },
                  {"planFlush:0:0", "journal", "planFlush:0:1"}},
        FlushCase{"sectionNavigator", [](auto& p) { return p.flush(false, false, false, false); },
                  {"planFlush:0:0", "journal", "planFlush:0:0"}},
        FlushCase{"save", [](auto& p) { return p.save(); },
                  {"cancel", "planFlush:0:0", "drafts", "field:book:0", "store:0:1:0",
                   "planFlush:0:1", "store:0:1:1"}},
        FlushCase{"completionBoundary", [](auto& p) { return p.flush(true, true, false, true); },
                  {"planFlush:0:0", "drafts", "planFlush:0:1", "store:1:1:1"}},
        FlushCase{"sessionClose", [](auto& p) { return p.flush(true, true, true, true); },
                  {"cancel", "planFlush:0:0", "drafts", "field:book:1", "store:0:1:0",
                   "planFlush:0:1", "store:1:1:1"}},
        FlushCase{"storageLaterWithoutPermission",
                  [](auto& p) { return p.flush(true, false, false, false); },
                  {"planFlush:0:0", "journal", "planFlush:0:0", "schedule:0"}}),
    [](const auto& info) { return testing::caseName(info.param.name); });

// The list equals that of flush(false, false, false, false): the store's own flusher writes the
// journal, not the full drafts, and does not touch the corpus field.
TEST_F(PersistenceTest, theRegisteredFlusherJournalsOnly) {
    settle(stores->registered());
    EXPECT_EQ(stores->calls, (QStringList{"planFlush:0:0", "journal", "planFlush:0:0"}));
}

// ---- Session close --------------------------------------------------------------------

TEST_F(PersistenceTest, sessionCloseReportsItsFourStagesInOrderAndRunsOnce) {
    std::vector<DictationSessionCloseStage> stages;
    auto report = [&](DictationSessionCloseStage stage) { stages.push_back(stage); };
    QCoro::Task<> first = persistence->flushForSessionClose(report);
    // Started before the first call has been awaited, with the same reporter. If it ran a close of
    // its own, the stages would be listed twice and the interval and draft counts below would be
    // 2.
    QCoro::Task<> second = persistence->flushForSessionClose(report);
    settle(std::move(first));
    settle(std::move(second));
    EXPECT_EQ(stages, (std::vector<DictationSessionCloseStage>{
                          DictationSessionCloseStage::waitingForWrites,
                          DictationSessionCloseStage::calculatingStatistics,
                          DictationSessionCloseStage::savingPracticeData,
                          DictationSessionCloseStage::syncingData}));
    EXPECT_EQ(stores->calls.count("intervals:1"), 1);
    // The first checkpoint on a close asks for a minimum of one second, where an ordinary save
    // asks for ten, so short stretches of practice are still counted at the end.
    EXPECT_EQ(duration.minimums.front(), 1);
    EXPECT_EQ(stores->calls.count("drafts"), 1);
    // A full snapshot: the store's own revision moves, nothing is bumped by hand.
    EXPECT_EQ(stores->calls.count("mutation"), 0);

    // After a close flush the drafts are already written, so dispose must not write them again.
    const int before = int(stores->calls.size());
    persistence->dispose();
    settle(persistence->whenDisposeFlushed());
    EXPECT_FALSE(stores->since(before).contains("drafts"));
}

TEST_F(PersistenceTest, disposeWithoutACloseFlushFlushesTheDrafts) {
    // Gives dispose a draft to flush. The entries of the commit itself lie before the noted
    // position and stay out of the comparison.
    settle(persistence->commitPosition(2));
    const int before = int(stores->calls.size());
    persistence->dispose();
    settle(persistence->whenDisposeFlushed());
    // Unregistering and cancelling come first, so neither the store nor a timer can start another
    // flush while this last one runs. The final store call carries 0 as its second figure, unlike
    // the one on a session close.
    EXPECT_EQ(stores->since(before),
              (QStringList{"unregister", "cancel", "planFlush:0:0", "drafts", "store:1:0:1"}));
}

// ---- Commits --------------------------------------------------------------------------

TEST_F(PersistenceTest, aPositionCommitMarksTheWordLeftAndAppliesToMemoryAtOnce) {
    state->currentIndex = 1;
    // The task is kept without being awaited, so the checks that follow see only what
    // commitPosition did before handing control back.
    QCoro::Task<> committed = persistence->commitPosition(3);
    // Memory first, before any store call ran.
    EXPECT_TRUE(state->wordList().at(1).practiced);
    EXPECT_TRUE(state->mutableCurrentTestWords().at(1).practiced);
    EXPECT_EQ(state->currentTest->practicedIndex, 3);
    EXPECT_TRUE(state->currentChapter->chapterData.at(0).wordsData.at(1).practiced);
    settle(std::move(committed));
    // The word marked is the one being left (1), while both the draft and the plan record the new
    // position (3).
    EXPECT_EQ(stores->calls, (QStringList{"draftPosition:s1:3:0[1=w1]", "plan:3:0"}));
}

TEST_F(PersistenceTest, aCommitToTheCurrentWordMarksNothingButRecordsThePosition) {
    state->currentIndex = 2;
    settle(persistence->commitPosition(2));
    EXPECT_EQ(stores->calls, (QStringList{"draftPosition:s1:2:0[]", "plan:2:0"}));
    EXPECT_FALSE(state->wordList().at(2).practiced);
}

TEST_F(PersistenceTest, commitPositionSnapshotNeverMarksNorStamps) {
    // Book and section are passed in rather than taken from the state. The last argument, 1, is
    // the position that appears in both log entries.
    settle(persistence->commitPositionSnapshot(Json("10.00"), 0, QStringLiteral("book"),
                                               QStringLiteral("s1"), 0, 1));
    EXPECT_EQ(stores->calls, (QStringList{"draftPosition:s1:1:0[]", "plan:1:0"}));
    EXPECT_TRUE(persistence->reviewCycleStamps().isEmpty());
}

TEST_F(PersistenceTest, twoCompletionsOfOneSectionShareOneRecordAndOneBoundary) {
    QCoro::Task<> first = persistence->commitPosition(3, true);
    // The same completion again while the first is still in progress; it has to join the first
    // instead of queueing a second record.
    QCoro::Task<> second = persistence->commitPosition(3, true);
    settle(std::move(first));
    settle(std::move(second));
    EXPECT_EQ(stores->calls.filter("draftPosition").size(), 1);
    EXPECT_EQ(stores->calls.count("plan:3:1"), 1);
    EXPECT_EQ(stores->calls.count("store:1:1:1"), 1);
    // Nothing changed the store's revision, so the upload is still triggered once.
    EXPECT_EQ(stores->calls.count("mutation"), 1);
    EXPECT_TRUE(state->currentTest->practice);
    EXPECT_EQ(stores->lastTestState["practice"], true);
    // The overlay is kept up for at least 500 ms in all.
    int waited = 0;
    // Only the sum is checked, so the delay may be split into several waits or shortened by time
    // already spent.
    for (int ms : stores->waits) {
        waited += ms;
    }
    EXPECT_GE(waited, 500);
    settle(persistence->waitForSectionCompletionSave());
}

TEST_F(PersistenceTest, anAccountSwitchMidQueueLeavesNothingOfTheOldAccount) {
    // GIVEN a word attempt still running and two commits queued behind it
    stores->holdActivity = true;
    QCoro::Task<> running = persistence->commitWordAttempt(attemptOn(0, true, Json::array()));
    QCoro::Task<> position = persistence->commitPosition(2);
    QCoro::Task<> attempt = persistence->commitWordAttempt(attemptOn(1, true, Json::array()));
    // Taken while the first attempt is held at the gate, so whatever it wrote under the old
    // account is not counted.
    const int before = int(stores->calls.size());
    // WHEN another account is bound before they run
    stores->scope = 2;
    stores->activityGate.release();
    settle(std::move(running));
    settle(std::move(position));
    settle(std::move(attempt));
    // THEN the queued jobs wrote no draft, no plan progress and no statistics
    QStringList after = stores->since(before);
    // The held call logs this line only once the gate opens. It belongs to the job that was
    // already running, so it is removed before checking that the queued ones left nothing.
    after.removeAll(QStringLiteral("activity:book:0:0:0"));
    EXPECT_TRUE(after.isEmpty()) << after.join(u' ').toStdString();
}

TEST_F(PersistenceTest, reviewCycleStampsOncePerSectionAndMonth) {
    // An attempt that leaves the word unpracticed must not start a cycle.
    settle(persistence->commitWordAttempt(attemptOn(0, false, Json::array())));
    EXPECT_TRUE(persistence->reviewCycleStamps().isEmpty());
    settle(persistence->commitWordAttempt(attemptOn(0, true, Json::array())));
    ASSERT_EQ(persistence->reviewCycleStamps().size(), 1);
    EXPECT_EQ(stores->lastTestState["review_cycle_month"], "202603");
    const Json stamp = persistence->reviewCycleStamps().begin().value();
    EXPECT_TRUE(persistence->reviewPlanRefreshPending());
    // One minute later but in the same month: if the second attempt took a new stamp, its start
    // second would differ from the one saved above.
    stores->clock = stores->clock.addSecs(60);
    settle(persistence->commitWordAttempt(attemptOn(1, true, Json::array())));
    EXPECT_EQ(persistence->reviewCycleStamps().begin().value(), stamp);
    EXPECT_EQ(stores->lastTestState["review_cycle_start_second"],
              stamp["review_cycle_start_second"]);
}

// The history has three entries and one is already known. Identical entries are told apart by
// count, so of the two equal ones at time 4 one matches the known entry and the other is new. The
// number closing the key is that occurrence: 1 for the repeated entry, 0 for the one at time 5.
TEST_F(PersistenceTest, anAttemptRecordsOnlyItsNewHistoryEntries) {
    PracticePersistenceSnapshot s = attemptOn(
        0, true, j(R"([{"t":5,"v":"word0","p":"all_word","r":true},
                      {"t":4,"v":"x","p":"all_word","r":false},
                      {"t":4,"v":"x","p":"all_word","r":false}])"));
    s.previousHistoryJson = QList<Json>{j(R"({"t":4,"v":"x","p":"all_word","r":false})")};
    settle(persistence->commitWordAttempt(s));
    EXPECT_EQ(stores->calls.filter("attempt:"),
              (QStringList{"attempt:book/s1/id:w0/5/word0/true/0:book:1:-",
                           "attempt:book/s1/id:w0/4/x/false/1:book:0:-"}));
    // Besides the attempts, the section's activity is reported, here as not completed.
    EXPECT_TRUE(stores->calls.contains("activity:book:0:0:0"));
}

// ---- Statistics keys and history ------------------------------------------------------

TEST(PracticeStatistics, keysAreBuiltByteForByte) {
    // Without a word id the key falls back to the index and the trimmed, lower-case text. Slashes,
    // bars and colons inside the parts stay unescaped, so a changed separator or escape would no
    // longer match keys that are already stored.
    PracticePersistenceSnapshot s;
    s.corpusName = QStringLiteral("a/b|c");
    s.testId = QStringLiteral("s:1");
    s.originalIndex = 7;
    s.wordText = QStringLiteral("  Hello/World ");
    EXPECT_EQ(practice_statistics::wordKey(s), QStringLiteral("a/b|c/s:1/index:7:hello/world"));
    // Once an id is present it replaces the index and text, again trimmed.
    s.wordId = QStringLiteral(" id/9 ");
    EXPECT_EQ(practice_statistics::wordKey(s), QStringLiteral("a/b|c/s:1/id:id/9"));
    // A section id reads as the statistics rebuild reads it: trimmed, else the positions.
    s.testId = QStringLiteral(" s:1 ");
    EXPECT_EQ(practice_statistics::wordKey(s), QStringLiteral("a/b|c/s:1/id:id/9"));
    // An id of nothing but spaces counts as missing, and chapter 2, section 3 become "2-3".
    s.testId = QStringLiteral("  ");
    s.chapterIndex = 2;
    s.testIndex = 3;
    EXPECT_EQ(practice_statistics::wordKey(s), QStringLiteral("a/b|c/2-3/id:id/9"));
    // The entry has no "r", which is written as "null" instead of being left out, so the key keeps
    // its number of parts.
    EXPECT_EQ(practice_statistics::attemptKey(QStringLiteral("k"), j(R"({"t":1,"v":"a/b"})"), 2),
              QStringLiteral("k/1/a/b/null/2"));
}

TEST(PracticeStatistics, reviewCorpusCountsUnderTheSourceAndItsDay) {
    PracticePersistenceSnapshot s;
    s.corpusName = QStringLiteral("review_corpus");
    s.testId = QStringLiteral("20260305");
    EXPECT_EQ(practice_statistics::corpusId(s), QStringLiteral("review_corpus"));
    // The source corpus, trimmed, takes over from the name of the review corpus as soon as it is
    // set.
    s.sourceCorpusName = QStringLiteral(" cet4 ");
    EXPECT_EQ(practice_statistics::corpusId(s), QStringLiteral("cet4"));
    EXPECT_EQ(practice_statistics::reviewDay(s), QStringLiteral("20260305"));
    // Seven digits instead of eight: not a day, so the result is empty rather than a guessed date.
    s.testId = QStringLiteral("2026035");
    EXPECT_FALSE(practice_statistics::reviewDay(s));
}

// The size of the number decides its unit: 1700000000 is read as seconds, 1700000000123 as
// milliseconds. Digits given as text are accepted; zero, negative numbers, other text and null
// give no date.
TEST(PracticeStatistics, historyDatesReadSecondsOrMilliseconds) {
    EXPECT_EQ(practice_statistics::historyDate(Json(1700000000))->toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(practice_statistics::historyDate(Json(1700000000123LL))->toMSecsSinceEpoch(),
              1700000000123LL);
    EXPECT_EQ(practice_statistics::historyDate(Json("1700000000"))->toSecsSinceEpoch(), 1700000000);
    EXPECT_FALSE(practice_statistics::historyDate(Json(0)));
    EXPECT_FALSE(practice_statistics::historyDate(Json(-5)));
    EXPECT_FALSE(practice_statistics::historyDate(Json("soon")));
    EXPECT_FALSE(practice_statistics::historyDate(Json(nullptr)));
}

// ---- Chapter snapshot merge -----------------------------------------------------------

TEST(ChapterSnapshotMerge, keepsStoredWordsOfOtherSectionsAndAddsNewOnes) {
    const Json stored = j(R"({"chapter_name":"old","chapterData":[
        {"id":"a","words_data":[{"word":"keep"}],"correct_rate":"1.00"},
        {"id":"b","words_data":[{"word":"old"}]}],"extra":1})");
    const Json live = j(R"({"chapter_name":"new","chapter_data":[
        {"id":"a","words_data":[{"word":"memory"}],"correct_rate":"9.00"},
        {"id":"b","words_data":[{"word":"current"}]},
        {"id":"c","words_data":[{"word":"added"}]}],
        "chapter_correct_rate":"5.00","chapter_words_number":3,"unlisted":true})");
    // The 1 selects section "b" as the one being practiced. Its words come from memory, section
    // "a" keeps its stored words but takes the live rate of 9.00, and "c", which storage lacks, is
    // added whole.
    const Json merged =
        chapter_snapshot::mergeUpdatedChapterJson(stored, live, 1, QStringLiteral("book"));
    EXPECT_EQ(merged["chapter_name"], "new");
    EXPECT_EQ(merged["extra"], 1);
    EXPECT_FALSE(merged.contains("unlisted"));
    // The old spelling stays in the result, but the merged sections are read from "chapter_data".
    EXPECT_TRUE(merged.contains("chapterData"));
    const Json& sections = merged["chapter_data"];
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]["words_data"][0]["word"], "keep");
    EXPECT_EQ(sections[0]["correct_rate"], "9.00");
    EXPECT_EQ(sections[1]["words_data"][0]["word"], "current");
    // Neither input names a language; the merge fills in this default.
    EXPECT_EQ(sections[1]["trans_languages"], j(R"(["zh_cn"])"));
    EXPECT_EQ(sections[2]["words_data"][0]["word"], "added");
}

// GIVEN a session that took section "a" (two unanswered words) from storage, and another session
// that has since stored "a" finished WHEN the first one's snapshot is merged with what it took
// THEN whatever it left as it was keeps the stored result (words, section and chapter figures,
// the other section's flag), and only what it changed itself is written; without what it took,
// its whole section is written as before.
TEST(ChapterSnapshotMerge, aSnapshotWritesOnlyWhatItsSessionChangedOverANewerStoredResult) {
    const Json taken = j(R"({"chapter_name":"c","chapter_correct_rate":"0.00","chapter_data":[
        {"id":"a","practice":false,"correct_rate":"0.00","words_data":[
            {"id":"a1","word":"apple"},{"id":"a2","word":"pear"}]},
        {"id":"b","practice":false,"words_data":[{"word":"plum"}]}]})");
    const Json stored = j(R"({"chapter_name":"c","chapter_correct_rate":"50.00","chapter_data":[
        {"id":"a","practice":true,"correct_rate":"50.00","words_data":[
            {"id":"a1","word":"apple","practiced":true,"input_history":[{"t":5,"v":"zzq"}]},
            {"id":"a2","word":"pear","practiced":true,"input_history":[{"t":6,"v":"pear"}]}]},
        {"id":"b","practice":true,"words_data":[{"word":"plum","practiced":true}]}]})");
    // Differs from what was taken in just two places: the second word and the chapter rate. The
    // section rate is set to the value it already had, so it must count as unchanged and the
    // stored one may stay.
    Json answered = taken;
    answered["chapter_data"][0]["words_data"][1] =
        j(R"({"id":"a2","word":"pear","practiced":true,"input_history":[{"t":9,"v":"pea"}]})");
    answered["chapter_data"][0]["correct_rate"] = "0.00";
    answered["chapter_correct_rate"] = "25.00";
    // In the middle row the first word was left alone and keeps the stored "zzq", the second was
    // answered and becomes "pea". The practice flag is still false as taken, so the stored true
    // wins, while the chapter rate moved from 0.00 to 25.00 and is written.
    const struct {
        const char* name;
        Json live;
        bool withTaken;
        const char* apple;  // the first word's first typed value, "" for none
        const char* pear;
        bool practice;
        const char* chapterRate;
    } cases[] = {
        {"nothing changed", taken, true, "zzq", "pear", true, "50.00"},
        {"one word answered again", answered, true, "zzq", "pea", true, "25.00"},
        {"without what it took", taken, false, "", "", false, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json merged = chapter_snapshot::mergeUpdatedChapterJson(
            stored, c.live, 0, QStringLiteral("book"), c.withTaken ? &taken : nullptr);
        const Json& words = merged["chapter_data"][0]["words_data"];
        // Gives an empty string for a missing or empty history, so the table can state "no answer"
        // without a separate flag.
        const auto typed = [](const Json& word) {
            const Json* history = jsonFind(word, "input_history");
            return history && !history->empty() ? (*history)[0]["v"].get<std::string>()
                                                : std::string();
        };
        EXPECT_EQ(typed(words[0]), c.apple);
        EXPECT_EQ(typed(words[1]), c.pear);
        EXPECT_EQ(merged["chapter_data"][0]["practice"], c.practice);
        EXPECT_EQ(merged["chapter_correct_rate"], c.chapterRate);
        // Section "b" is not the one being practiced: without the taken chapter its flag is
        // overwritten with the live false, yet its stored words are kept in every row.
        EXPECT_EQ(merged["chapter_data"][1]["practice"], c.withTaken);
        EXPECT_EQ(merged["chapter_data"][1]["words_data"][0]["practiced"], true);
    }
}

TEST(ChapterSnapshotMerge, padsAMissingCorpusAndDecodesOneStoredAsText) {
    const Json live = j(R"({"chapter_name":"c","chapter_data":[{"id":"a","words_data":[]}]})");
    // No corpus exists and the chapter goes to index 2, so indexes 0 and 1 are filled with empty
    // objects to keep the position right.
    const Json padded = chapter_snapshot::mergeIntoCorpus(std::nullopt, live, 2, 0,
                                                          QStringLiteral("book"));
    ASSERT_EQ(padded.size(), 3u);
    EXPECT_EQ(padded[0], Json::object());
    EXPECT_EQ(padded[2]["chapter_name"], "c");
    // Here the corpus is a JSON string holding the array as text. It has to be parsed first, and
    // the result is a real array again.
    const Json decoded = chapter_snapshot::mergeIntoCorpus(
        Json(R"([{"chapter_name":"x","chapter_data":[]}])"), live, 0, 0, QStringLiteral("book"));
    ASSERT_TRUE(decoded.is_array());
    EXPECT_EQ(decoded[0]["chapter_name"], "c");
}

TEST(ChapterSnapshotMerge, countsTheReviewWordsOverEveryLegacyKey) {
    // Two words under "words_data", one under "words" and three in an array stored as text make 6.
    // The bare 7 is not a chapter and adds nothing.
    const Json chapters = j(R"([{"chapter_data":[{"words_data":[1,2]},{"words":[3]}]},
                                {"chapters":[{"wordsData":"[4,5,6]"}]}, 7])");
    EXPECT_EQ(chapter_snapshot::countReviewWords(chapters), 6);
}

TEST_F(PersistenceTest, saveMergesTheChapterInsideTheStoresFieldUpdate) {
    // Section "s1" is stored empty and "s2" is unknown to the session, so the merge has to fill
    // the one with the fixture's four words and carry the other over untouched.
    stores->fields["book"] = j(R"([{"chapter_name":"c1","chapter_data":[
        {"id":"s1","words_data":[]},{"id":"s2","words_data":[{"word":"stored"}]}]}])");
    stores->fields["review_data"] = j(R"({"used_review_space":1})");
    settle(persistence->save());
    const Json& book = stores->fields["book"];
    ASSERT_EQ(book[0]["chapter_data"].size(), 2u);
    EXPECT_EQ(book[0]["chapter_data"][0]["words_data"].size(), 4u);
    EXPECT_EQ(book[0]["chapter_data"][1]["words_data"][0]["word"], "stored");
    EXPECT_EQ(book[0]["chapter_correct_rate"], "0.00");
    // Not the review corpus: its space is left alone.
    EXPECT_EQ(stores->fields["review_data"]["used_review_space"], 1);
    EXPECT_EQ(duration.minimums, (std::vector<int>{10}));
}

// GIVEN a session holding its section as it took it from storage, and the stored section since
// finished by another session WHEN this session, which answered nothing, saves on its close
// THEN the stored answers stay; a chapter taken for another book is not used for this one.
TEST_F(PersistenceTest, aCloseSaveKeepsTheNewerStoredAnswersItsSessionLeftAlone) {
    for (const bool sameBook : {true, false}) {
        SCOPED_TRACE(sameBook ? "taken for this book" : "taken for another book");
        // The snapshot of the untouched state serves as the taken chapter, so the later save finds
        // no difference between it and what the session holds.
        Json taken = *chapter_snapshot::chapterSnapshotForPersistence(*state);
        // The baseline carries the name of the book it was taken from. With "other" it must be
        // ignored, and the save then behaves as if nothing had been taken.
        state->sectionState.chapterBaseline = DictationSectionState::ChapterBaseline{
            sameBook ? state->corpusName : QStringLiteral("other"), 0, taken};
        Json finished = taken;
        for (Json& word : finished["chapter_data"][0]["words_data"]) {
            word["practiced"] = true;
            word["input_history"] = j(R"([{"t":7,"v":"typed"}])");
        }
        // A book is stored as an array of chapters, and this one sits at index 0. Setting it anew
        // in each round also clears what the previous save left behind.
        stores->fields["book"] = Json::array({finished});
        settle(persistence->save());
        const Json& words = stores->fields["book"][0]["chapter_data"][0]["words_data"];
        ASSERT_EQ(words.size(), 4u);
        for (const Json& word : words) {
            const Json* history = jsonFind(word, "input_history");
            // For the same book the typed answers survive. For the other one the session's words,
            // which have no history, replace the stored ones, so the expected value is sameBook
            // itself.
            EXPECT_EQ(history && !history->empty(), sameBook) << jsonDump(word);
        }
    }
}

}  // namespace
}  // namespace corvanta
