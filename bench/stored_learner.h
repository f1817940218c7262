#pragma once
// What the benchmarks of stored practice data share: the learner's data saved in a folder of its
// own, and one parse of that data as the floor of the figures that read it.
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "memory_preference_store.h"
#include "practice_books.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace corvanta::bench {

// Saves `data` as the practice data of one signed-in account under `root`.
inline void storePracticeData(const QTemporaryDir& root, Json data) {
    AppDirectories::setRootOverride(root.path());
    installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    PracticeDataStorage::bindAccount(QStringLiteral("bench@example.com"));
    PracticeDataStorage storage;
    await(storage.saveCorpusData(std::move(data)));
}

inline void parsePracticeDataFloor(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(jsonParse(text));
    }
}

}  // namespace corvanta::bench
