// A learner with 40 books of 3000 words: the loader's group load without words and one stored
// selection, beside their floor, one parse of the whole practice data's text. The group load
// drops every word, so it should cost about one such parse, not several.
#include "services/dictation/dictation_corpus_loader.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "floor_main.h"
#include "memory_preference_store.h"
#include "practice_books.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using corvanta::DictationCorpusLoader;
using corvanta::Json;
using corvanta::PracticeDataStorage;

using corvanta::bench::await;

// Writes one learner's practice data to a temporary folder, then times two loader calls on it and,
// as their floor, one parse of the same JSON text. The Learner fixture is built on first use and
// shared by the three benchmarks, and it must exist before a loader reads, since building it is
// what stores the data. printDigests goes to runAgainstFloor along with the benchmark names and
// hashes what the loader returns.
constexpr int kBooks = 40;

struct Learner {
    // The folder is removed with this object, so the fixture has to live as long as a loader may
    // read from it; learner() keeps it in a static.
    QTemporaryDir root;
    std::string text;
    Learner() {
        Json data = {{"timestamp", "1700000000"}, {"corpus_info", Json::array()}};
        for (int b = 0; b < kBooks; ++b) {
            // A book is listed here by name, and its content sits under that same name as a
            // top-level key, so both lines must build the same string.
            data["corpus_info"].push_back({{"corpus_name", "book_" + std::to_string(b)}});
            data["book_" + std::to_string(b)] =
                corvanta::bench::makePracticeBook(b, "chapter_name");
        }
        // Taken before data is moved into storage below, so the floor parses the same content as
        // the loader reads.
        text = corvanta::jsonDump(data);
        corvanta::bench::storePracticeData(root, std::move(data));
    }
};

Learner& learner() {
    static Learner instance;
    return instance;
}

void BM_LoadGroupsWithoutWords(benchmark::State& state) {
    // Called for its effect: the first call stores the data.
    learner();
    DictationCorpusLoader loader;
    for (auto _ : state) {
        // Without this, an iteration could be served from what the one before left in the cache.
        DictationCorpusLoader::clearCache();
        benchmark::DoNotOptimize(await(loader.loadGroups(false)));
    }
}

void BM_LoadStoredSelection(benchmark::State& state) {
    learner();
    DictationCorpusLoader loader;
    // The cache is not cleared in this loop, so the figure is for repeated selections, not for a
    // first load.
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            await(loader.loadSelection(QStringLiteral("book_17"), 5, 7, false)));
    }
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, learner().text);
}

// A digest of what the group load and the stored selection give (every group, chapter and
// section in their JSON form), so that a faster build can show it gives the same as the one
// before it.
QByteArray groupsDigest(const QList<corvanta::DictationCorpusGroup>& groups) {
    // Text is appended in list order, so a changed order of groups, chapters or tests changes the
    // digest as much as changed content does.
    std::string text;
    for (const corvanta::DictationCorpusGroup& group : groups) {
        text += (group.corpusName + u'|' + group.corpusLabel + u'|' +
                 QString::number(group.isArticle) + u'\n')
                    .toStdString();
        for (const corvanta::DictationChapterEntry& entry : group.chapters) {
            text += std::to_string(entry.chapterIndex) + ' ' +
                    corvanta::jsonDump(entry.chapter.toJson()) + '\n';
            for (const corvanta::DictationTestEntry& test : entry.tests) {
                text += std::to_string(test.testIndex) + ' ' + corvanta::jsonDump(test.test.toJson()) +
                        '\n';
            }
        }
    }
    // The first 16 hex digits, 64 bits of the hash: enough to compare two builds by eye.
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
        .toHex()
        .left(16);
}

// Doesn't call learner(), so the data must already be stored when this runs.
void printDigests() {
    DictationCorpusLoader loader;
    DictationCorpusLoader::clearCache();
    const corvanta::DictationCorpusGroups groups = await(loader.loadGroups(false));
    const auto selection = await(loader.loadSelection(QStringLiteral("book_17"), 5, 7, false));
    // A selection that isn't found prints "none" in place of a digest.
    const QByteArray selected =
        selection ? QCryptographicHash::hash(
                        QByteArray::fromStdString(corvanta::jsonDump(selection->test.toJson())),
                        QCryptographicHash::Sha256)
                        .toHex()
                        .left(16)
                  : QByteArray("none");
    std::printf("output digest: groups without words %s, stored selection %s\n",
                groupsDigest(*groups).constData(), selected.constData());
}

BENCHMARK(BM_LoadGroupsWithoutWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStoredSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered functions.
    return corvanta::bench::runAgainstFloor(
        argc, argv, "one parse of the practice data", "BM_Floor_ParsePracticeData",
        {{"group load without words", "BM_LoadGroupsWithoutWords"},
         {"stored selection", "BM_LoadStoredSelection"}},
        {}, &printDigests);
}
