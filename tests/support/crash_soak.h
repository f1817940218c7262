#pragma once

// Answers recorded by writer processes that are killed at random points and restarted: the
// parent side of the kill tests. A writer prints "rec <answer> <word>" before it records an
// answer and "durable <answer>" once everything up to that answer is written; other lines go to
// the caller, which may mark single answers durable.
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace corvanta::testing {

using AnswerHistories = std::map<int, std::vector<qint64>>;

struct CrashSoak {
    std::map<qint64, int> wordOf;  // every answer a writer began to record, and its word
    std::set<qint64> durable;      // those a writer reported written
    // Answers a killed writer began to record within `CrashSoakPlan::lastWindowMs` before its
    // kill, and those it began earlier: what the write-behind window may lose is counted apart.
    std::set<qint64> markedInLastWindow;
    std::set<qint64> markedEarlier;
    int runs = 0;
    int kills = 0;
    // Runs that recorded no answer for `CrashSoakPlan::stallMs`, or ended by themselves with an
    // error; each is killed and started again.
    int failedRuns = 0;
};

struct CrashSoakPlan {
    qint64 events = 0;
    // The last writer, started with at most this many answers left, is left to finish.
    qint64 lastSpan = 0;
    qint64 minimumBeforeKill = 0;
    qint64 killSpread = 1;
    // The kill comes up to this many milliseconds after the answer that allows it, so it may
    // land in the middle of a write.
    int killDelaySpreadMs = 0;
    int stallMs = 30000;
    int lastWindowMs = 1000;
    // Failed runs in a row after which the soak gives up.
    int failedRunsAllowed = 1;
    // When not 0, the soak ends after this many runs even with answers left.
    int runsLimit = 0;
};

// Lines of a writer that are not "rec" or "durable", split at spaces.
using CrashSoakLineHandler = std::function<void(const QList<QByteArray>&, CrashSoak&)>;

// Starts writers (start, count, seed) one after another until every answer was recorded; each
// but the last is killed with SIGKILL after a random number of answers. `afterRun` lets the
// caller drop the finished process.
inline CrashSoak runCrashSoak(const CrashSoakPlan& plan, std::mt19937& random,
                              const std::function<QProcess*(qint64, qint64, quint32)>& startWriter,
                              const std::function<void()>& afterRun,
                              const CrashSoakLineHandler& otherLine = {}) {
    CrashSoak soak;
    qint64 next = 0;
    int failedInARow = 0;
    while (next < plan.events && (plan.runsLimit == 0 || soak.runs < plan.runsLimit)) {
        const bool last = plan.events - next <= plan.lastSpan;
        QProcess* child = startWriter(next, plan.events - next, random());
        const qint64 killAfter =
            last ? -1 : plan.minimumBeforeKill + static_cast<qint64>(random() % plan.killSpread);
        const int killDelayMs = plan.killDelaySpreadMs > 0
                                    ? static_cast<int>(random() % plan.killDelaySpreadMs)
                                    : 0;
        std::vector<qint64> recordedHere;
        std::vector<qint64> recordedAtMs;
        QElapsedTimer sinceStart;
        sinceStart.start();
        qint64 killedAtMs = -1;
        qint64 durableHere = -1;
        bool killed = false;
        bool stalled = false;
        QElapsedTimer sinceAllowed;
        QElapsedTimer sinceRecord;
        sinceRecord.start();
        auto readLines = [&] {
            while (child->canReadLine()) {
                const QList<QByteArray> parts = child->readLine().trimmed().split(' ');
                if (parts.size() == 3 && parts[0] == "rec") {
                    sinceRecord.restart();
                    recordedHere.push_back(parts[1].toLongLong());
                    recordedAtMs.push_back(sinceStart.elapsed());
                    soak.wordOf[parts[1].toLongLong()] = parts[2].toInt();
                } else if (parts.size() == 2 && parts[0] == "durable") {
                    durableHere = parts[1].toLongLong();
                } else if (otherLine) {
                    otherLine(parts, soak);
                }
            }
        };
        while (child->state() != QProcess::NotRunning) {
            const bool allowed =
                !killed && killAfter >= 0 && static_cast<qint64>(recordedHere.size()) >= killAfter;
            if (allowed && !sinceAllowed.isValid()) {
                sinceAllowed.start();
            }
            if (allowed && sinceAllowed.elapsed() >= killDelayMs) {
                child->kill();
                killed = true;
                killedAtMs = sinceStart.elapsed();
                ++soak.kills;
                continue;
            }
            if (!killed && !allowed && sinceRecord.elapsed() >= plan.stallMs) {
                stalled = true;
                child->kill();
                break;
            }
            const int wait = std::max<int>(
                1, allowed ? killDelayMs - sinceAllowed.elapsed()
                           : plan.stallMs - sinceRecord.elapsed());
            if (!child->canReadLine()) {
                child->waitForReadyRead(wait);
            }
            readLines();
        }
        if (child->state() != QProcess::NotRunning && !child->waitForFinished(30000)) {
            ADD_FAILURE() << "writer did not end";
            return soak;
        }
        readLines();
        if (stalled ||
            (!killed && (child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0))) {
            ++soak.failedRuns;
            ADD_FAILURE() << "writer " << (stalled ? "stalled" : "failed") << " at answer "
                          << next;
            if (++failedInARow >= plan.failedRunsAllowed) {
                return soak;
            }
        } else {
            failedInARow = 0;
        }
        for (std::size_t i = 0; i < recordedHere.size(); ++i) {
            const qint64 event = recordedHere[i];
            if (event <= durableHere) {
                soak.durable.insert(event);
            }
            // Lines read after the kill were written before it.
            if (killedAtMs >= 0) {
                const bool late = recordedAtMs[i] >= killedAtMs - plan.lastWindowMs;
                (late ? soak.markedInLastWindow : soak.markedEarlier).insert(event);
            }
        }
        next += static_cast<qint64>(recordedHere.size());
        afterRun();
        ++soak.runs;
    }
    return soak;
}

// What a restart shows against what was written. `found` and `lost` count durable answers; a
// durable answer that is missing is not lost when `historyLength` newer answers of its word
// pushed it out of the history.
struct AnswerTally {
    qint64 found = 0;
    qint64 pushedOut = 0;
    std::set<qint64> lost;
    std::set<qint64> doubled;     // shown more than once under their word
    std::set<qint64> misplaced;   // shown under another word, or never typed
    std::set<qint64> disordered;  // shown before an older answer of their word
    std::vector<std::string> faults;
};

// `histories` lists each word's answers oldest first.
inline AnswerTally tallyAnswers(const AnswerHistories& histories, const CrashSoak& soak,
                                std::size_t historyLength) {
    AnswerTally tally;
    for (const auto& [word, history] : histories) {
        std::set<qint64> seen;
        for (std::size_t i = 0; i < history.size(); ++i) {
            const qint64 answer = history[i];
            const auto it = soak.wordOf.find(answer);
            if (it == soak.wordOf.end() || it->second != word) {
                tally.misplaced.insert(answer);
                tally.faults.push_back("word " + std::to_string(word) + " shows answer " +
                                       std::to_string(answer));
            }
            if (!seen.insert(answer).second) {
                tally.doubled.insert(answer);
                tally.faults.push_back("word " + std::to_string(word) + " shows answer " +
                                       std::to_string(answer) + " twice");
            } else if (i > 0 && history[i - 1] > answer) {
                tally.disordered.insert(answer);
                tally.faults.push_back("word " + std::to_string(word) + " shows answer " +
                                       std::to_string(answer) + " after " +
                                       std::to_string(history[i - 1]));
            }
        }
    }
    static const std::vector<qint64> kNone;
    for (const qint64 event : soak.durable) {
        const auto found = histories.find(soak.wordOf.at(event));
        const std::vector<qint64>& history = found == histories.end() ? kNone : found->second;
        if (std::find(history.begin(), history.end(), event) != history.end()) {
            ++tally.found;
            continue;
        }
        const auto newer =
            std::count_if(history.begin(), history.end(), [&](qint64 t) { return t > event; });
        if (newer == static_cast<long>(historyLength)) {
            ++tally.pushedOut;
        } else {
            tally.lost.insert(event);
            tally.faults.push_back("durable answer " + std::to_string(event) + " lost");
        }
    }
    return tally;
}

// Only answers recorded for each word, none twice, in the order answered, and no durable one
// lost.
inline AnswerTally expectNoDurableAnswerLostOrDoubled(const AnswerHistories& histories,
                                                      const CrashSoak& soak,
                                                      std::size_t historyLength) {
    AnswerTally tally = tallyAnswers(histories, soak, historyLength);
    for (const std::string& fault : tally.faults) {
        ADD_FAILURE() << fault;
    }
    return tally;
}

}  // namespace corvanta::testing
