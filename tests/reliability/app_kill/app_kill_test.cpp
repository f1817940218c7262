// The real program killed while a learner practises: the built corvanta_app runs against the
// stand-in backend with the practice drill on, signs in with the demo account, opens a demo
// section and types numbered wrong answers through key events; it is killed with SIGKILL at
// random moments and started again on the same folders. Each start prints the section's stored
// answers, which must hold every answer whose journal write had returned ("journal" lines of the
// write trace), none twice.
//
// CORVANTA_KILL_SOAK_KILLS sets the number of kills (a few by default); scripts/kill_soak runs
// many and sums the "kill soak" lines this prints.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "crash_soak.h"
#include "devserver_fixture.h"
#include "missing_dependency.h"
#include "models/word_data.h"
#include "services/practice_data/practice_write_trace.h"

namespace corvanta {
namespace {

// Answers marked within a second of a kill may be lost by design; with three kills on a loaded
// machine every answer could fall in that window and leave nothing durable to check.
constexpr int kDefaultKills = 5;

class AppKillSoak : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        m_server.exportAppEnvironment();
        startPrivateKeyring();
    }

    void TearDown() override {
        for (QProcess* daemon : {&m_keyring, &m_bus}) {
            daemon->kill();
            daemon->waitForFinished();
        }
    }

    // The program keeps its login in a keyring on a session bus of its own, so that the test
    // run's shared keyring (which other tests check is free of the application's entries) never
    // sees it.
    void startPrivateKeyring() {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(10000)) {
            CORVANTA_MISSING_DEPENDENCY("dbus-daemon did not start");
        }
        ASSERT_TRUE(m_bus.waitForReadyRead(10000));
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        ASSERT_FALSE(m_busAddress.isEmpty());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        environment.insert("XDG_DATA_HOME", m_home.filePath("keyring"));
        m_keyring.setProcessEnvironment(environment);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(10000)) {
            CORVANTA_MISSING_DEPENDENCY("gnome-keyring-daemon did not start");
        }
        m_keyring.write("throwaway");
        m_keyring.closeWriteChannel();

        QDBusConnection bus =
            QDBusConnection::connectToBus(m_busAddress, QStringLiteral("app-kill-keyring"));
        const bool ready = QTest::qWaitFor(
            [&bus] {
                return bus.interface()
                    ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                    .value();
            },
            10000);
        QDBusConnection::disconnectFromBus(QStringLiteral("app-kill-keyring"));
        ASSERT_TRUE(ready) << "the private keyring did not come up";
    }

    // The program on the offscreen platform with its folders in a private home, so every start
    // finds what the one before it stored.
    QProcess* startApp(const QString& drill) {
        m_readyThisRun = false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("QT_QUICK_BACKEND");
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        environment.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        environment.insert("CORVANTA_PRACTICE_DRILL", drill);
        // The stand-in's demo account, with its fixed code.
        environment.insert("CORVANTA_PRACTICE_DRILL_ACCOUNT", "demo@corvanta.test 246810");
        auto* app = new QProcess;
        m_apps.emplace_back(app);
        app->setProcessEnvironment(environment);
        app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app->start(QStringLiteral(CORVANTA_TEST_BIN_DIR "/corvanta_app"), {});
        EXPECT_TRUE(app->waitForStarted(10000)) << app->errorString().toStdString();
        return app;
    }

    // The drill's lines besides "rec": answers written, and each start's stored answers, which
    // are checked against what was written before that start.
    void onLine(const QList<QByteArray>& parts, testing::CrashSoak& soak) {
        if (!parts.isEmpty() && (parts[0] == "step" || parts[0] == "drill")) {
            std::printf("app: %s\n", parts.join(' ').constData());
            std::fflush(stdout);
        } else if (parts.size() == 4 && parts[0] == "journal") {
            const std::optional<qint64> answer =
                practiceDrillAnswerNumber(QString::fromUtf8(parts[3]));
            if (answer && soak.wordOf.count(*answer) != 0) {
                soak.durable.insert(*answer);
            } else {
                ADD_FAILURE() << "written answer " << parts[3].toStdString() << " was never typed";
            }
        } else if (parts.size() == 2 && parts[0] == "words") {
            m_shown.clear();
            for (int i = 0; i < parts[1].toInt(); ++i) {
                m_shown[i];
            }
        } else if (parts.size() == 3 && parts[0] == "found") {
            const std::optional<qint64> answer =
                practiceDrillAnswerNumber(QString::fromUtf8(parts[2]));
            // Newest first in the program; the checks read oldest first.
            std::vector<qint64>& history = m_shown[parts[1].toInt()];
            history.insert(history.begin(), answer.value_or(-1));
        } else if (parts.size() == 1 && parts[0] == "ready") {
            ++m_starts;
            m_readyThisRun = true;
            const testing::AnswerTally tally = testing::expectNoDurableAnswerLostOrDoubled(
                m_shown, soak, WordData::kMaxInputHistory);
            m_lost.insert(tally.lost.begin(), tally.lost.end());
            m_doubled.insert(tally.doubled.begin(), tally.doubled.end());
            m_found = tally.found;
            for (const auto& [word, history] : m_shown) {
                for (const qint64 answer : history) {
                    if (soak.durable.count(answer) != 0) {
                        m_foundEver.insert(answer);
                    }
                }
            }
            m_pushedOut = tally.pushedOut;
        }
    }

    QTemporaryDir m_home;
    testing::DevServer m_server;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_busAddress;
    std::vector<std::unique_ptr<QProcess>> m_apps;
    testing::AnswerHistories m_shown;
    std::set<qint64> m_lost;
    std::set<qint64> m_doubled;
    qint64 m_found = 0;
    // Written answers some start showed: with a few answers a run, the start after a kill shows
    // every answer written before it.
    std::set<qint64> m_foundEver;
    int m_starts = 0;
    bool m_readyThisRun = false;
    // Starts that never showed the section.
    int m_failedRestarts = 0;
    qint64 m_pushedOut = 0;
};

// GIVEN the demo account practising a demo section in the real program WHEN it is killed at
// random moments (after one to four answers, up to 1.5 s later, so also inside flushes and
// journal writes) and started again each time THEN every start shows every answer whose journal
// write had returned, none twice or under another word, and a last start reads them all.
TEST_F(AppKillSoak, NoWrittenAnswerIsLostOrDoubledAndTheProgramAlwaysStartsAgain) {
    const int kills = qEnvironmentVariableIsSet("CORVANTA_KILL_SOAK_KILLS")
                          ? qEnvironmentVariableIntValue("CORVANTA_KILL_SOAK_KILLS")
                          : kDefaultKills;
    const quint32 runSeed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(runSeed));
    std::mt19937 random(runSeed);

    testing::CrashSoakPlan plan;
    plan.events = std::numeric_limits<qint64>::max();
    plan.minimumBeforeKill = 1;
    plan.killSpread = 4;
    plan.killDelaySpreadMs = 1500;
    // The first start signs in and makes the word audio under the sanitizers.
    plan.stallMs = 120000;
    plan.failedRunsAllowed = 3;
    plan.runsLimit = kills;
    testing::CrashSoak soak = testing::runCrashSoak(
        plan, random,
        [this](qint64 start, qint64, quint32) {
            return startApp(QStringLiteral("type:") + QString::number(start));
        },
        [this] {
            m_failedRestarts += m_readyThisRun ? 0 : 1;
            m_apps.clear();
            // The stand-in logs every request; unread, its pipe fills and it stops answering.
            m_server.outputLines();
        },
        [this](const QList<QByteArray>& parts, testing::CrashSoak& current) {
            onLine(parts, current);
        });

    // WHEN it starts once more only to read
    QProcess* last = startApp(QStringLiteral("report"));
    const bool ended = last->waitForFinished(plan.stallMs);
    while (last->canReadLine()) {
        onLine(last->readLine().trimmed().split(' '), soak);
    }
    const bool restarted = ended && last->exitStatus() == QProcess::NormalExit &&
                           last->exitCode() == 0 && m_readyThisRun;
    if (!ended) {
        last->kill();
        last->waitForFinished();
    }

    const int failedRestarts = m_failedRestarts + (restarted ? 0 : 1);
    // The journal writes about a second after an answer, so answers marked in the last second
    // before a kill may be lost by design; they are counted apart, never hidden in the totals.
    const auto completedOf = [&soak](const std::set<qint64>& answers) {
        return std::count_if(answers.begin(), answers.end(),
                             [&soak](qint64 answer) { return soak.durable.count(answer) != 0; });
    };
    std::printf(
        "kill soak: kills %d typed %zu completed %zu found %zu found-by-last-start %lld "
        "pushed-out-by-then %lld lost %zu doubled %zu failed-restarts %d stalled %d "
        "marked-in-last-second %zu completed-of-those %ld marked-earlier %zu "
        "completed-of-earlier %ld\n",
        soak.kills, soak.wordOf.size(), soak.durable.size(), m_foundEver.size(),
        static_cast<long long>(m_found), static_cast<long long>(m_pushedOut), m_lost.size(),
        m_doubled.size(), failedRestarts, soak.failedRuns - m_failedRestarts,
        soak.markedInLastWindow.size(), static_cast<long>(completedOf(soak.markedInLastWindow)),
        soak.markedEarlier.size(), static_cast<long>(completedOf(soak.markedEarlier)));
    std::fflush(stdout);

    // THEN
    EXPECT_TRUE(restarted) << "the last start did not read the section";
    EXPECT_EQ(soak.failedRuns, 0);
    EXPECT_EQ(soak.kills, kills);
    EXPECT_GT(soak.durable.size(), 0u) << "no journal write returned before a kill";
    EXPECT_EQ(m_foundEver.size(), soak.durable.size());
    EXPECT_TRUE(m_lost.empty());
    EXPECT_TRUE(m_doubled.empty());
}

}  // namespace
}  // namespace corvanta
