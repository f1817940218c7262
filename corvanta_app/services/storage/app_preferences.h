#pragma once

#include <QString>

#include <memory>

namespace corvanta {

class PreferenceStore;

// The process's one preference store: the JSON file in application support, opened on first use.
// It lives until the process ends, so background work that holds it never outlives it.
PreferenceStore& appPreferenceStore();

// The preference file at the path. A damaged file is moved aside and reported to the learner
// (reportStoredDataDamage); the pending drafts (snapshot and journal) that still read come back.
std::unique_ptr<PreferenceStore> openAppPreferenceFile(const QString& path);

// Puts another store in its place (an in-memory one in tests, or one opened elsewhere). The
// previous store stays alive until the process ends.
void installAppPreferenceStore(std::unique_ptr<PreferenceStore> store);

}  // namespace corvanta
