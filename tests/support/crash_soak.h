#pragma once

// Answers recorded by writer processes that are killed at random points and restarted: the
// parent side of the kill tests. A writer prints "rec <answer> <word>" before it records an
// answer and "durable <answer>" once everything up to that answer is written.
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace corvanta::testing {

using AnswerHistories = std::map<int, std::vector<qint64>>;

struct CrashSoak {
    std::map<qint64, int> wordOf;  // every answer a writer began to record, and its word
    std::set<qint64> durable;      // those a writer reported written
    int runs = 0;
};

struct CrashSoakPlan {
    qint64 events = 0;
    // The last writer, started with at most this many answers left, is left to finish.
    qint64 lastSpan = 0;
    qint64 minimumBeforeKill = 0;
    qint64 killSpread = 1;
};

// Starts writers (start, count, seed) one after another until every answer was recorded; each
// but the last is killed with SIGKILL after a random number of answers. `afterRun` lets the
// caller drop the finished process.
inline CrashSoak runCrashSoak(const CrashSoakPlan& plan, std::mt19937& random,
                              const std::function<QProcess*(qint64, qint64, quint32)>& startWriter,
                              const std::function<void()>& afterRun) {
    CrashSoak soak;
    qint64 next = 0;
    while (next < plan.events) {
        const bool last = plan.events - next <= plan.lastSpan;
        QProcess* child = startWriter(next, plan.events - next, random());
        const qint64 killAfter =
            last ? -1 : plan.minimumBeforeKill + static_cast<qint64>(random() % plan.killSpread);
        std::vector<qint64> recordedHere;
        qint64 durableHere = -1;
        bool killed = false;
        auto readLines = [&] {
            while (child->canReadLine()) {
                const QList<QByteArray> parts = child->readLine().trimmed().split(' ');
                if (parts.size() == 3 && parts[0] == "rec") {
                    recordedHere.push_back(parts[1].toLongLong());
                    soak.wordOf[parts[1].toLongLong()] = parts[2].toInt();
                } else if (parts.size() == 2 && parts[0] == "durable") {
                    durableHere = parts[1].toLongLong();
                }
            }
        };
        while (child->state() != QProcess::NotRunning) {
            if (!child->canReadLine() && !child->waitForReadyRead(30000)) {
                break;
            }
            readLines();
            if (!killed && killAfter >= 0 &&
                static_cast<qint64>(recordedHere.size()) >= killAfter) {
                child->kill();
                killed = true;
            }
        }
        if (child->state() != QProcess::NotRunning && !child->waitForFinished(30000)) {
            ADD_FAILURE() << "writer did not end";
            return soak;
        }
        readLines();
        if (!killed && (child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)) {
            ADD_FAILURE() << "writer failed at answer " << next;
            return soak;
        }
        for (const qint64 event : recordedHere) {
            if (event <= durableHere) {
                soak.durable.insert(event);
            }
        }
        next += static_cast<qint64>(recordedHere.size());
        afterRun();
        ++soak.runs;
    }
    return soak;
}

// Only answers recorded for each word, none twice, in the order answered; a durable answer is
// missing only when `historyLength` newer answers of its word pushed it out of the history.
inline void expectNoDurableAnswerLostOrDoubled(const AnswerHistories& histories,
                                               const CrashSoak& soak, std::size_t historyLength) {
    for (const auto& [word, history] : histories) {
        for (std::size_t i = 0; i < history.size(); ++i) {
            const auto it = soak.wordOf.find(history[i]);
            ASSERT_TRUE(it != soak.wordOf.end() && it->second == word)
                << "word " << word << " shows answer " << history[i];
            if (i > 0) {
                EXPECT_LT(history[i - 1], history[i]) << "word " << word;
            }
        }
    }
    for (const qint64 event : soak.durable) {
        const std::vector<qint64>& history = histories.at(soak.wordOf.at(event));
        const auto newer =
            std::count_if(history.begin(), history.end(), [&](qint64 t) { return t > event; });
        EXPECT_TRUE(std::find(history.begin(), history.end(), event) != history.end() ||
                    newer == static_cast<long>(historyLength))
            << "durable answer " << event << " lost";
    }
}

}  // namespace corvanta::testing
