// A learner with 40 books of 3000 words: the loader's group load without words and one stored
// selection, beside their floor, one parse of the whole practice data's text. The group load
// drops every word, so it should cost about one such parse, not several.
#include "services/dictation/dictation_corpus_loader.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "floor_reporter.h"
#include "memory_preference_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using corvanta::DictationCorpusLoader;
using corvanta::Json;
using corvanta::PracticeDataStorage;

constexpr int kBooks = 40;
constexpr int kChapters = 10;
constexpr int kSections = 15;
constexpr int kWords = 20;  // 10 x 15 x 20 = 3000 words a book

template <typename T>
T await(QCoro::Task<T> task) {
    std::optional<T> result;
    QEventLoop loop;
    auto runner = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
        result.emplace(co_await std::move(inner));
        loop.quit();
    };
    runner(std::move(task));
    if (!result) {
        loop.exec();
    }
    return std::move(*result);
}

Json makeBook(int book) {
    Json chapters = Json::array();
    for (int c = 0; c < kChapters; ++c) {
        Json sections = Json::array();
        for (int t = 0; t < kSections; ++t) {
            Json words = Json::array();
            for (int w = 0; w < kWords; ++w) {
                words.push_back({{"id", std::to_string(book * 100000 + c * 1000 + t * 100 + w)},
                                 {"word", "word" + std::to_string(w)},
                                 {"trans_str", "词语" + std::to_string(w)},
                                 {"correct", w % 3 == 0},
                                 {"input_history", Json::array({{{"t", 1717000000 + w}, {"v", "x"}}})}});
            }
            sections.push_back({{"id", "s" + std::to_string(book) + "-" + std::to_string(c) + "-" +
                                           std::to_string(t)},
                                {"name", "Section " + std::to_string(t)},
                                {"words_data", std::move(words)},
                                {"words_number", kWords}});
        }
        chapters.push_back(
            {{"chapter_name", "Chapter " + std::to_string(c)}, {"chapter_data", std::move(sections)}});
    }
    return chapters;
}

struct Learner {
    QTemporaryDir root;
    std::string text;
    Learner() {
        corvanta::AppDirectories::setRootOverride(root.path());
        corvanta::installAppPreferenceStore(std::make_unique<corvanta::MemoryPreferenceStore>());
        PracticeDataStorage::bindAccount(QStringLiteral("bench@example.com"));
        Json data = {{"timestamp", "1700000000"}, {"corpus_info", Json::array()}};
        for (int b = 0; b < kBooks; ++b) {
            data["corpus_info"].push_back({{"corpus_name", "book_" + std::to_string(b)}});
            data["book_" + std::to_string(b)] = makeBook(b);
        }
        text = corvanta::jsonDump(data);
        PracticeDataStorage storage;
        await(storage.saveCorpusData(std::move(data)));
    }
};

Learner& learner() {
    static Learner instance;
    return instance;
}

void BM_LoadGroupsWithoutWords(benchmark::State& state) {
    learner();
    DictationCorpusLoader loader;
    for (auto _ : state) {
        DictationCorpusLoader::clearCache();
        benchmark::DoNotOptimize(await(loader.loadGroups(false)));
    }
}

void BM_LoadStoredSelection(benchmark::State& state) {
    learner();
    DictationCorpusLoader loader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            await(loader.loadSelection(QStringLiteral("book_17"), 5, 7, false)));
    }
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    const std::string& text = learner().text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvanta::jsonParse(text));
    }
}

BENCHMARK(BM_LoadGroupsWithoutWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStoredSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    reporter.printAgainstFloor("group load without words", "BM_LoadGroupsWithoutWords",
                               "one parse of the practice data", "BM_Floor_ParsePracticeData");
    reporter.printAgainstFloor("stored selection", "BM_LoadStoredSelection",
                               "one parse of the practice data", "BM_Floor_ParsePracticeData");
    return 0;
}
