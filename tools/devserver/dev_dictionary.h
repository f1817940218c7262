#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "dev_state_store.h"

class QHttpServer;

namespace corvanta::devserver {

class DevServiceCalls;

// "/api/paper/search-dict-words" and "/api/translate", answered from the demo books' words and
// the app's example sentence corpus. With test hooks, "/__devserver/dictionary/hook" makes the
// next n look-ups fail and "/__devserver/dictionary/counters" counts the requests by path.
// `calls` admits each call (its time stamp, sign and, for the look-up, its authorization).
// Returns what adds a book installed later (its words and example sentences) to the look-ups.
std::function<void(const DevJson& book)> registerDictionaryRoutes(
    QHttpServer& server, const QString& demoDir, bool testHooks,
    std::shared_ptr<DevServiceCalls> calls);

// The corpus sentences and the served word books' example sentences by the lower-case MD5 of
// their speech text, for the sentence audio names.
QString sampleSentenceForDigest(const QString& digest);

// Takes the example sentences of a word book the stand-in serves into the digests above.
void indexBookSentences(const DevJson& book);

}  // namespace corvanta::devserver
