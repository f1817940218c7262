#pragma once

#include <QString>

#include <functional>

namespace corvanta {

// Stored data found damaged at a read, moved aside and recovered as far as it could be.
enum class StoredDataDamage {
    preferences,   // preferences.json: every member that still reads is kept
    practiceData,  // a practice-data file: the book is rebuilt from its section files
    practiceDataLost,  // a practice-data file: moved aside, but nothing could be rebuilt
    savedValue,    // a saved record (drafts, a note's local copy, the last cloud file): set aside
};

// The interface text key that tells the learner of that damage.
QString storedDataDamageMessageKey(StoredDataDamage kind);

// Tells the learner, once per kind and handler: a second damaged file is not news. Reports made
// before the interface installs its handler wait for it.
void reportStoredDataDamage(StoredDataDamage kind);
// Where the reports go (the shell shows a message, a test records them); nullptr collects them
// again.
void setStoredDataDamageHandler(std::function<void(StoredDataDamage)> handler);

}  // namespace corvanta
