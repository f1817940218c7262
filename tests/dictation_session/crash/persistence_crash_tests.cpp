// The session's persistence across real process deaths: a child runs the persistence over the
// real stores in a folder of its own, commits answers, journals them with flush(false) and
// reports each answer whose journal write completed; the parent kills it at random points,
// restarts it, and finally reads what a restart finds after its flush.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "../../practice_data/storage/practice_store_fixture.h"
#include "crash_soak.h"
#include "json_file_preference_store.h"
#include "models/chapter_data.h"
#include "pages/dictation/main_controller/dictation_practice_persistence.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_drafts_apply.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_store_wiring.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

constexpr char kRootVariable[] = "CORVANTA_PERSISTENCE_CRASH_ROOT";
constexpr char kStartVariable[] = "CORVANTA_PERSISTENCE_CRASH_START";
constexpr char kCountVariable[] = "CORVANTA_PERSISTENCE_CRASH_COUNT";
constexpr char kSeedVariable[] = "CORVANTA_PERSISTENCE_CRASH_SEED";
constexpr const char* kBook = "book";
constexpr int kWords = 24;
// The writer trims each word's history to this length, and the parent hands the same number to the
// final check, so an answer pushed out by newer ones can be told from a lost one.
constexpr std::size_t kHistoryLength = 6;
const QString kEmail = QStringLiteral("persistence-crash@example.com");

using Histories = testing::AnswerHistories;

// Points this process at the stores under root. The writer and the parent both call it with the
// same folder and account, which is how the parent comes to read what the killed writers left
// behind.
void openStore(const QString& root) {
    AppDirectories::setRootOverride(root);
    installAppPreferenceStore(
        std::make_unique<JsonFilePreferenceStore>(root + QStringLiteral("/preferences.json")));
    installPracticeDataStoreWiring();
    PracticeDataStorage::bindAccount(kEmail);
}

template <typename T>
T await(QCoro::Task<T> task) {
    return test::awaitValue(std::move(task), std::chrono::seconds(60));
}

// Creates the practice book on the first run alone. A restarted writer finds it stored and leaves
// it as it is, because saving a new book would wipe the answers of earlier runs.
QCoro::Task<bool> ensureBook() {
    std::optional<Json> stored = co_await PracticeDataStorage::readCorpusField(kBook);
    if (stored) {
        co_return true;
    }
    Json data = Json::object();
    data[kBook] = testing::makeBook(kBook, 1, 1, kWords);
    co_return co_await PracticeDataStorage().saveCorpusData(std::move(data));
}

// Collects the answer ids of each word as a reader would see them: the stored corpus with the
// drafts laid over it in memory, nothing being saved. An answer therefore counts whether it has
// reached the corpus or is still a draft. The book must already be stored, since the path below is
// read without checks.
QCoro::Task<Histories> visibleHistories() {
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    const PracticeDataDraftSnapshot drafts = co_await PracticeDataDraftStore::snapshot();
    QSet<QString> applied;
    const Json data = applyPracticeDataDrafts(stored ? *stored : Json::object(), drafts, applied);
    Histories histories;
    const Json& words = data[kBook][0]["chapter_data"][0]["words_data"];
    for (int i = 0; i < kWords; ++i) {
        // Indexing creates the entry, so a word without answers still appears, with an empty
        // history.
        std::vector<qint64>& history = histories[i];
        for (const Json& item : words[i].value("input_history", Json::array())) {
            // An item without an id shows up as -1 instead of being skipped.
            history.push_back(item.value("t", qint64(-1)));
        }
    }
    co_return histories;
}

// Writes one protocol line for the parent. Standard output is a pipe here and would be buffered,
// so without the flush a kill could swallow lines about work already done.
void report(const char* what, qint64 event) {
    std::printf("%s %lld\n", what, static_cast<long long>(event));
    std::fflush(stdout);
}

// ---- the child ----

void runWriter(qint64 start, qint64 count, quint32 seed) {
    // Continues from what survived the previous kill, so the histories written below extend the
    // stored ones instead of replacing them with fresh ones.
    Histories histories = await(visibleHistories());
    const Json book = *await(PracticeDataStorage::readCorpusField(kBook));
    DictationState state;
    state.corpusName = QString::fromLatin1(kBook);
    state.currentChapter = ChapterData::fromJson(book[0]);
    state.setCurrentTest(state.currentChapter->chapterData.first());
    state.setWordList(state.currentTest->wordsData);
    DictationPracticeDurationApi duration;
    DictationPracticePersistence persistence(duration, state);

    std::mt19937 random(seed);
    // Between 1 and 30 commits pass before each journal write, so kills also land among answers
    // that are committed but not yet journalled.
    qint64 untilJournal = 1 + random() % 30;
    for (qint64 event = start; event < start + count; ++event) {
        const int index = static_cast<int>(random() % kWords);
        // Announced before the commit, so the parent knows which word the event belongs to even if
        // the process dies halfway through committing it.
        std::printf("rec %lld %d\n", static_cast<long long>(event), index);
        std::fflush(stdout);
        std::vector<qint64>& history = histories[index];
        // Built before the new event is added: the snapshot receives the history as it stood
        // before this answer.
        const QList<Json> previous = [&] {
            QList<Json> items;
            for (const qint64 id : history) {
                items.append(Json{{"t", id}, {"v", "e" + std::to_string(id)}, {"p", "all_word"}});
            }
            return items;
        }();
        history.push_back(event);
        // Drops the oldest id once the limit is passed: with 1 to 6 held, event 7 leaves 2 to 7.
        if (history.size() > kHistoryLength) {
            history.erase(history.begin());
        }
        WordData word = state.mutableCurrentTestWords().at(index);
        word.practiced = true;
        PracticePersistenceSnapshot snapshot = PracticePersistenceSnapshot::fromModels(
            Json("0.00"), 0, false, state.corpusName, previous, *state.currentTest, 0, word);
        Json items = Json::array();
        for (const qint64 id : history) {
            items.push_back({{"t", id}, {"v", "e" + std::to_string(id)}, {"p", "all_word"}});
        }
        // Puts the new history, this event included, into the word state that gets committed.
        snapshot.wordState["input_history"] = std::move(items);
        snapshot.wordState["input_value"] = "e" + std::to_string(event);
        persistence.commitWordAttempt(std::move(snapshot));
        if (--untilJournal == 0) {
            untilJournal = 1 + random() % 30;
            // The report must follow the completed flush. Printed earlier, it would promise an
            // answer that a kill could still lose, and the parent's check would fail wrongly.
            await(persistence.flush(false));
            report("durable", event);
        }
    }
    // Covers the commits made since the last countdown ran out. With start 100 and count 50 the
    // event reported is 149.
    await(persistence.flush(false));
    report("durable", start + count - 1);
    persistence.dispose();
    await(persistence.whenDisposeFlushed());
}

// The writer's body, packed as a test so that the parent can launch this same executable with a
// filter. In an ordinary run the root variable is unset and it skips itself.
TEST(PersistenceCrashChild, CommitsUntilKilled) {
    const QString root = qEnvironmentVariable(kRootVariable);
    if (root.isEmpty()) {
        GTEST_SKIP() << "run by the persistence crash test as its writer process";
    }
    openStore(root);
    ASSERT_TRUE(await(ensureBook()));
    runWriter(qEnvironmentVariable(kStartVariable).toLongLong(),
              qEnvironmentVariable(kCountVariable).toLongLong(),
              qEnvironmentVariable(kSeedVariable).toUInt());
}

// ---- the parent ----

class PersistenceCrashTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // The override applies to the whole process and would otherwise carry over into later tests.
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    // Starts a writer on the shared folder. The process stays owned by m_children, so the returned
    // pointer is valid until that list is cleared and must not be deleted by the caller.
    QProcess* startWriter(qint64 start, qint64 count, quint32 seed) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRootVariable, m_root.path());
        environment.insert(kStartVariable, QString::number(start));
        environment.insert(kCountVariable, QString::number(count));
        environment.insert(kSeedVariable, QString::number(seed));
        auto* child = new QProcess;
        m_children.emplace_back(child);
        child->setProcessEnvironment(environment);
        // Errors go straight to the parent's own error output, which leaves standard output to the
        // protocol lines.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=PersistenceCrashChild.*")});
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }

    QTemporaryDir m_root;
    // Declared after m_root and so destroyed before it: destroying a QProcess kills a child that
    // still runs, which has to happen before its folder is removed.
    std::vector<std::unique_ptr<QProcess>> m_children;
};

TEST_F(PersistenceCrashTest, RandomKillsLoseAndDoubleNoJournalledAnswer) {
    const quint32 runSeed = QRandomGenerator::global()->generate();
    // A failure prints the seed, which is needed to repeat the same random choices; the moment a
    // kill lands still depends on timing.
    SCOPED_TRACE("seed " + std::to_string(runSeed));
    std::mt19937 random(runSeed);
    const testing::CrashSoak soak = testing::runCrashSoak(
        {3000, 300, 30, 300}, random,
        [this](qint64 start, qint64 count, quint32 seed) { return startWriter(start, count, seed); },
        [this] { m_children.clear(); });
    // Two runs or fewer would mean that hardly any process death was exercised.
    EXPECT_GT(soak.runs, 2);

    // WHEN the application starts again and flushes
    openStore(m_root.path());
    await(PracticeDataFlush::instance().flushPendingPracticeData(true));

    // THEN no answer shows twice or under another word, and no journalled one is lost
    testing::expectNoDurableAnswerLostOrDoubled(await(visibleHistories()), soak, kHistoryLength);
}

}  // namespace
}  // namespace corvanta
