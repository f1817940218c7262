// Drafts across real process deaths: a child process records answers into a preference file and
// practice-data folder of its own and is killed; the parent then reads what a restart finds.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "../storage/practice_store_fixture.h"
#include "crash_soak.h"
#include "fake_timers.h"
#include "file_fault_plan.h"
#include "json_file_preference_store.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_drafts_apply.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_store_wiring.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

constexpr char kRootVariable[] = "CORVANTA_DRAFT_CRASH_ROOT";
constexpr char kScenarioVariable[] = "CORVANTA_DRAFT_CRASH_SCENARIO";
constexpr char kStartVariable[] = "CORVANTA_DRAFT_CRASH_START";
constexpr char kCountVariable[] = "CORVANTA_DRAFT_CRASH_COUNT";
constexpr char kSeedVariable[] = "CORVANTA_DRAFT_CRASH_SEED";
constexpr const char* kBook = "book";
constexpr int kSections = 2;
constexpr int kWordsPerSection = 16;
constexpr int kWords = kSections * kWordsPerSection;
// Each word keeps its last few answers; older ones fall out of its history.
constexpr std::size_t kHistoryLength = 6;

using Histories = testing::AnswerHistories;

// Delegates to the file store; once armed, the process kills itself on the first removal of a
// journal entry, which comes right after a snapshot has been written.
class KillingPreferenceStore final : public PreferenceStore {
public:
    explicit KillingPreferenceStore(const QString& path) : m_inner(path) {}
    void arm() { m_armed = true; }

    std::optional<QString> getString(const QString& k) const override {
        return m_inner.getString(k);
    }
    std::optional<bool> getBool(const QString& k) const override { return m_inner.getBool(k); }
    std::optional<qint64> getInt(const QString& k) const override { return m_inner.getInt(k); }
    std::optional<double> getDouble(const QString& k) const override {
        return m_inner.getDouble(k);
    }
    std::optional<QStringList> getStringList(const QString& k) const override {
        return m_inner.getStringList(k);
    }
    bool contains(const QString& k) const override { return m_inner.contains(k); }
    QStringList keys() const override { return m_inner.keys(); }
    bool setString(const QString& k, const QString& v) override { return m_inner.setString(k, v); }
    bool setBool(const QString& k, bool v) override { return m_inner.setBool(k, v); }
    bool setInt(const QString& k, qint64 v) override { return m_inner.setInt(k, v); }
    bool setDouble(const QString& k, double v) override { return m_inner.setDouble(k, v); }
    bool setStringList(const QString& k, const QStringList& v) override {
        return m_inner.setStringList(k, v);
    }
    bool remove(const QString& k) override {
        if (m_armed && k.contains(QStringLiteral(".journal."))) {
            std::raise(SIGKILL);
        }
        return m_inner.remove(k);
    }
    bool clear() override { return m_inner.clear(); }
    bool reload() override { return m_inner.reload(); }

private:
    JsonFilePreferenceStore m_inner;
    bool m_armed = false;
};

// The journal wait shortened a hundredfold, so that the child writes often.
class FastTimer final : public Timer {
public:
    void start(int intervalMs, bool repeating, std::function<void()> fire) override {
        m_real->start(std::max(1, intervalMs / 100), repeating, std::move(fire));
    }
    void stop() override { m_real->stop(); }
    bool isActive() const override { return m_real->isActive(); }

private:
    std::unique_ptr<Timer> m_real = qtTimerFactory()();
};

KillingPreferenceStore* openStore(const QString& root) {
    AppDirectories::setRootOverride(root);
    auto store =
        std::make_unique<KillingPreferenceStore>(root + QStringLiteral("/preferences.json"));
    KillingPreferenceStore* raw = store.get();
    installAppPreferenceStore(std::move(store));
    installPracticeDataStoreWiring();
    // One account per writer folder, so that cases run in one process stay apart.
    PracticeDataStorage::bindAccount(
        QStringLiteral("crash-%1@example.com").arg(QDir(root).dirName()));
    return raw;
}

template <typename T>
T await(QCoro::Task<T> task) {
    return test::awaitValue(std::move(task));
}

QCoro::Task<bool> ensureBook() {
    if (co_await PracticeDataStorage::readCorpusField(QString::fromLatin1(kBook))) {
        co_return true;
    }
    Json data = Json::object();
    data[kBook] = testing::makeBook(kBook, 1, kSections, kWordsPerSection);
    co_return co_await PracticeDataStorage().saveCorpusData(std::move(data));
}

// What a restarted dictation sees: the stored book with the pending drafts applied.
QCoro::Task<Histories> visibleHistories() {
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    const PracticeDataDraftSnapshot drafts = co_await PracticeDataDraftStore::snapshot();
    QSet<QString> applied;
    const Json data = applyPracticeDataDrafts(stored ? *stored : Json::object(), drafts, applied);
    Histories histories;
    const Json& sections = data[kBook][0]["chapter_data"];
    for (int t = 0; t < kSections; ++t) {
        const Json& words = sections[t]["words_data"];
        for (int i = 0; i < kWordsPerSection; ++i) {
            std::vector<qint64>& history = histories[t * kWordsPerSection + i];
            for (const Json& item : words[i].value("input_history", Json::array())) {
                history.push_back(item.value("t", qint64(-1)));
            }
        }
    }
    co_return histories;
}

void answer(int word, qint64 event, std::vector<qint64>& history) {
    history.push_back(event);
    if (history.size() > kHistoryLength) {
        history.erase(history.begin());
    }
    Json items = Json::array();
    for (const qint64 id : history) {
        items.push_back({{"t", id}, {"v", "e" + std::to_string(id)}});
    }
    const int section = word / kWordsPerSection;
    const int index = word % kWordsPerSection;
    PracticeDataDraftStore::recordWord(
        kBook, 0, section,
        QString::fromStdString(std::string(kBook) + "-0-" + std::to_string(section)), index, false,
        Json(0), Json::object(), std::nullopt, index,
        Json{{"input_value", "e" + std::to_string(event)}, {"input_history", std::move(items)}});
}

void report(const char* what, qint64 event) {
    std::printf("%s %lld\n", what, static_cast<long long>(event));
    std::fflush(stdout);
}

// ---- the child ----

void runCrashScenario(KillingPreferenceStore& store, const QString& scenario) {
    Histories histories;
    answer(0, 1, histories[0]);
    await(PracticeDataDraftStore::persistPendingJournalNow());
    answer(1, 2, histories[1]);
    await(PracticeDataDraftStore::persistPendingJournalNow());
    answer(0, 3, histories[0]);
    store.arm();
    if (scenario == QStringLiteral("snapshot")) {
        await(PracticeDataDraftStore::persistPendingNow());
    } else {
        await(PracticeDataFlush::instance().flushPendingPracticeData(true));
    }
    report("survived", 0);
}

void runSoak(qint64 start, qint64 count, quint32 seed) {
    Histories histories = await(visibleHistories());
    std::mt19937 random(seed);
    qint64 untilBoundary = 1 + random() % 40;
    for (qint64 event = start; event < start + count; ++event) {
        const int word = static_cast<int>(random() % kWords);
        std::printf("rec %lld %d\n", static_cast<long long>(event), word);
        std::fflush(stdout);
        answer(word, event, histories[word]);
        if (--untilBoundary == 0) {
            untilBoundary = 1 + random() % 40;
            if (random() % 16 != 0) {
                await(PracticeDataDraftStore::persistPendingJournalNow());
            } else {
                await(PracticeDataFlush::instance().flushPendingPracticeData(true));
            }
            report("durable", event);
        }
    }
    await(PracticeDataFlush::instance().flushPendingPracticeData(true));
    report("durable", start + count - 1);
}

// One fault a phase of the faults scenario, each cleared when its phase ends: the journal and
// snapshot in the preference file, the books in the practice-data folder, or both.
std::vector<testing::FileFaultRule> faultPhase(int phase) {
    using testing::FileStep;
    switch (phase % 9) {
        case 1:
            return {{FileStep::Write, "preferences.json", ENOSPC, 20}};
        case 2:
            return {{FileStep::Create, "", EACCES}};
        case 3:
            return {{FileStep::Rename, "preferences.json", EACCES}};
        case 4:
            return {{FileStep::Flush, "", EIO}};
        case 5:
            return {{FileStep::Write, "practice_storage", ENOSPC, 7}};
        case 6:
            return {{FileStep::Rename, "practice_storage", EPERM, -1, 1}};
        case 7:
            return {{FileStep::Write, "", 0, 5}};
        case 8:
            return {{FileStep::Create, "practice_storage", EROFS}};
        default:
            return {};
    }
}

template <typename T>
bool succeeds(QCoro::Task<T> task) {
    return !test::awaitOutcome(std::move(task)).error;
}

// Answers with a write now and then while the disk fails in turn in every way; an answer is
// reported durable only after a write that included it returned without an error. The process
// ends at once, with the last phase's fault still on, as a crash would end it.
void runFaults(qint64 count, quint32 seed) {
    Histories histories = await(visibleHistories());
    std::mt19937 random(seed);
    testing::FileFaultPlan plan;
    int failedWrites = 0;
    int failedWithoutFault = 0;
    for (qint64 event = 0; event < count; ++event) {
        const int phase = static_cast<int>(event / 30);
        if (event % 30 == 0) {
            plan.clear();
            for (testing::FileFaultRule& rule : faultPhase(phase)) {
                plan.add(std::move(rule));
            }
        }
        const int word = static_cast<int>(random() % kWords);
        std::printf("rec %lld %d\n", static_cast<long long>(event), word);
        std::fflush(stdout);
        answer(word, event, histories[word]);
        if (random() % 4 != 0) {
            continue;
        }
        const quint32 kind = random() % 8;
        const bool written =
            kind < 5   ? succeeds(PracticeDataDraftStore::persistPendingJournalNow())
            : kind < 7 ? succeeds(PracticeDataDraftStore::persistPendingNow())
                       : succeeds(PracticeDataFlush::instance().flushPendingPracticeData(true));
        if (written) {
            report("durable", event);
        } else {
            ++failedWrites;
            // With the disk well, a write that fails means a writer stuck after earlier faults.
            failedWithoutFault += faultPhase(phase).empty() ? 1 : 0;
        }
    }
    report("faults", plan.faultsGiven());
    report("failed", failedWrites);
    report("stuck", failedWithoutFault);
    std::_Exit(0);
}

// Every folder under the root read-only, or writable again.
void setFoldersWritable(const QString& root, bool writable) {
    const QFileDevice::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner |
        (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile::setPermissions(it.next(), mode);
    }
    QFile::setPermissions(root, mode);
}

// Answers journalled, then the folders turn read-only for real: the journal, the snapshot and
// the book save fail (and say so), the answers wait in memory, and once the folders are
// writable again the next journal write takes them.
void runReadOnlyFolders(const QString& root) {
    Histories histories;
    qint64 event = 0;
    for (; event < 4; ++event) {
        answer(static_cast<int>(event), event, histories[static_cast<int>(event)]);
    }
    report("durable", succeeds(PracticeDataDraftStore::persistPendingJournalNow()) ? event - 1 : -1);
    setFoldersWritable(root, false);
    for (; event < 8; ++event) {
        answer(static_cast<int>(event), event, histories[static_cast<int>(event)]);
    }
    report("refused", (succeeds(PracticeDataDraftStore::persistPendingJournalNow()) ? 0 : 1) +
                          (succeeds(PracticeDataDraftStore::persistPendingNow()) ? 0 : 1) +
                          (succeeds(PracticeDataFlush::instance().flushPendingPracticeData(true))
                               ? 0
                               : 1));
    setFoldersWritable(root, true);
    report("durable", succeeds(PracticeDataDraftStore::persistPendingJournalNow()) ? event - 1 : -1);
}

// The restart after that: with the disk well, the first writes go through.
void finishAfterFaults() {
    const bool flushed = succeeds(PracticeDataFlush::instance().flushPendingPracticeData(true)) &&
                         succeeds(PracticeDataDraftStore::persistPendingNow());
    report("healed", flushed ? 1 : 0);
}

TEST(PracticeDraftCrashChild, RecordsUntilKilled) {
    const QString root = qEnvironmentVariable(kRootVariable);
    if (root.isEmpty()) {
        GTEST_SKIP() << "run by the PracticeDraftCrash tests as their writer process";
    }
    KillingPreferenceStore* store = openStore(root);
    const QString scenario = qEnvironmentVariable(kScenarioVariable);
    if (scenario == QStringLiteral("soak")) {
        PracticeDataDraftStore::setTimerFactory([] { return std::make_unique<FastTimer>(); });
    } else {
        // Fake time that never moves: only a request to write now ends a journal wait, so the
        // scenarios decide what the journal holds.
        static testing::FakeTimers stoppedTime;
        PracticeDataDraftStore::setTimerFactory(stoppedTime.factory());
    }
    ASSERT_TRUE(await(ensureBook()));
    if (scenario == QStringLiteral("faults")) {
        runFaults(qEnvironmentVariable(kCountVariable).toLongLong(),
                  qEnvironmentVariable(kSeedVariable).toUInt());
    } else if (scenario == QStringLiteral("read-only")) {
        runReadOnlyFolders(root);
    } else if (scenario == QStringLiteral("after-faults")) {
        finishAfterFaults();
    } else if (scenario == QStringLiteral("soak")) {
        runSoak(qEnvironmentVariable(kStartVariable).toLongLong(),
                qEnvironmentVariable(kCountVariable).toLongLong(),
                qEnvironmentVariable(kSeedVariable).toUInt());
    } else {
        runCrashScenario(*store, scenario);
    }
}

// ---- the parent ----

class PracticeDraftCrashTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    QProcess* startWriter(const QString& scenario,
                          const std::map<const char*, QString>& extra = {},
                          bool honourFolderModes = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRootVariable, m_root.path());
        environment.insert(kScenarioVariable, scenario);
        for (const auto& [name, value] : extra) {
            environment.insert(name, value);
        }
        auto* child = new QProcess;
        m_children.emplace_back(child);
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString filter = QStringLiteral("--gtest_filter=PracticeDraftCrashChild.*");
        if (honourFolderModes && ::geteuid() == 0) {
            // Root writes into read-only folders: drop the capabilities that let it.
            const QString caps = QStringLiteral("-dac_override,-dac_read_search,-fowner");
            child->start(QStringLiteral("setpriv"),
                         {QStringLiteral("--inh-caps=") + caps,
                          QStringLiteral("--bounding-set=") + caps, QStringLiteral("--"),
                          QCoreApplication::applicationFilePath(), filter});
        } else {
            child->start(QCoreApplication::applicationFilePath(), {filter});
        }
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }

    // What a restart finds, read in this process from the writer's files.
    Histories restartAndRead() {
        openStore(m_root.path());
        return await(visibleHistories());
    }

    QTemporaryDir m_root;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

class PracticeDraftCrashScenarioTest : public PracticeDraftCrashTest,
                                       public ::testing::WithParamInterface<const char*> {};

TEST_P(PracticeDraftCrashScenarioTest, AKillBetweenSnapshotAndJournalCleanUpLosesNothing) {
    // GIVEN a writer that journals answers 1 and 2, records 3 and is killed right after the
    // snapshot holding all three was written, before its journal entries were removed
    QProcess* child = startWriter(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit)
        << child->readAllStandardOutput().toStdString();

    // WHEN the application starts again
    const Histories histories = restartAndRead();

    // THEN every answer is there exactly once; no older journal entry overrides the snapshot
    EXPECT_EQ(histories.at(0), (std::vector<qint64>{1, 3}));
    EXPECT_EQ(histories.at(1), (std::vector<qint64>{2}));
}

INSTANTIATE_TEST_SUITE_P(Writes, PracticeDraftCrashScenarioTest,
                         ::testing::Values("snapshot", "acknowledged"));

TEST_F(PracticeDraftCrashTest, TenThousandAnswersWithRandomKillsLoseAndDoubleNothingDurable) {
    const quint32 runSeed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(runSeed));
    std::mt19937 random(runSeed);
    const testing::CrashSoak soak = testing::runCrashSoak(
        {10000, 600, 50, 550}, random,
        [this](qint64 start, qint64 count, quint32 seed) {
            return startWriter(QStringLiteral("soak"),
                               {{kStartVariable, QString::number(start)},
                                {kCountVariable, QString::number(count)},
                                {kSeedVariable, QString::number(seed)}});
        },
        [this] { m_children.clear(); });
    EXPECT_GT(soak.runs, 2);

    testing::expectNoDurableAnswerLostOrDoubled(restartAndRead(), soak, kHistoryLength);
}

TEST_F(PracticeDraftCrashTest, FailingDiskWritesLoseAndDoubleNoAnswerWhoseWriteCompleted) {
    const quint32 runSeed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(runSeed));
    // Eleven phases of 30 answers: the last one fails the journal's file when the process ends.
    constexpr qint64 kAnswers = 330;
    // GIVEN a practice whose journal, snapshot and book writes fail in turn (disk full, a
    // read-only folder, a refused rename, a failed flush, short writes), phase by phase
    QProcess* child = startWriter(QStringLiteral("faults"),
                                  {{kCountVariable, QString::number(kAnswers)},
                                   {kSeedVariable, QString::number(runSeed)}});
    ASSERT_TRUE(child->waitForFinished(240000));
    // THEN the practice ran to its end, and no write failed once its fault had cleared
    ASSERT_EQ(child->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child->exitCode(), 0);
    testing::CrashSoak soak;
    std::map<QByteArray, qint64> figures;
    while (child->canReadLine()) {
        const QList<QByteArray> parts = child->readLine().trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "rec") {
            soak.wordOf[parts[1].toLongLong()] = parts[2].toInt();
        } else if (parts.size() == 2 && parts[0] == "durable") {
            for (const auto& entry : soak.wordOf) {
                if (entry.first <= parts[1].toLongLong()) {
                    soak.durable.insert(entry.first);
                }
            }
        } else if (parts.size() == 2) {
            figures[parts[0]] = parts[1].toLongLong();
        }
    }
    EXPECT_GT(figures["faults"], 0);
    EXPECT_GT(figures["failed"], 0) << "no write failed: the faults reached nothing";
    EXPECT_EQ(figures["stuck"], 0);
    EXPECT_GT(soak.durable.size(), 0u);

    // WHEN the application starts again THEN every answer written is there, once, in order
    testing::expectNoDurableAnswerLostOrDoubled(restartAndRead(), soak, kHistoryLength);

    // AND the restarted application writes again
    QProcess* after = startWriter(QStringLiteral("after-faults"));
    ASSERT_TRUE(after->waitForFinished(60000));
    EXPECT_EQ(after->exitCode(), 0);
    EXPECT_TRUE(after->readAllStandardOutput().contains("\nhealed 1\n"));
    testing::expectNoDurableAnswerLostOrDoubled(restartAndRead(), soak, kHistoryLength);
}

TEST_F(PracticeDraftCrashTest, ReadOnlyFoldersRefuseTheWritesAndLoseNoAnswer) {
    // GIVEN a practice whose folders turn read-only (chmod) after four journalled answers
    QProcess* child = startWriter(QStringLiteral("read-only"), {}, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    const QByteArray output = child->readAllStandardOutput();
    ASSERT_EQ(child->exitCode(), 0) << output.toStdString();

    // THEN the journal, the snapshot and the flush each reported their failure, and the first
    // journal write once the folders were writable took the waiting answers
    EXPECT_TRUE(output.contains("\ndurable 3\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("\nrefused 3\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("\ndurable 7\n")) << output.toStdString();

    // AND a restart finds all eight answers, once each
    const Histories histories = restartAndRead();
    for (int word = 0; word < 8; ++word) {
        EXPECT_EQ(histories.at(word), (std::vector<qint64>{word})) << "word " << word;
    }
}

}  // namespace
}  // namespace corvanta
