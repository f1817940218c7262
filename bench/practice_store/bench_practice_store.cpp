// A learner with 40 books of 3000 words: what a cold start costs until the first section shows,
// and what one field save and one book save cost, each beside its floor: reading and parsing the
// same bytes once, and for the book save writing its bytes once into one file with one flush.
// A book save must grow with that book, not with all 40, and leave the UI thread free: the time
// the UI thread works during one save is a figure of its own.
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/app_preferences.h"

#include "floor_reporter.h"
#include "memory_preference_store.h"
#include "practice_books.h"
#include "stored_learner.h"
#include "ui_thread_watch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using corvanta::Json;
using corvanta::PracticeDataAccountScope;
using corvanta::PracticeDataStorage;
namespace layout = corvanta::practice_layout;

using corvanta::bench::await;
using corvanta::bench::kChapters;
using corvanta::bench::kSections;

constexpr int kBooks = 40;

Json makeBook(int book, int revision) {
    return corvanta::bench::makePracticeBook(book, "name", revision);
}

std::string bookKey(int book) {
    return "book_" + std::to_string(book);
}

struct Learner {
    QTemporaryDir root;
    Learner() {
        Json data = {{"timestamp", "1700000000"}, {"corpus_info", {{"n", kBooks}}}};
        for (int b = 0; b < kBooks; ++b) {
            data[bookKey(b)] = makeBook(b, 0);
        }
        data["review_data"] = {{"wrong_words", Json::array()}, {"words_number", 0}};
        corvanta::bench::storePracticeData(root, std::move(data));
    }
};

Learner& learner() {
    static Learner instance;
    return instance;
}

QByteArray storedBytes(const QString& base) {
    QFile file(corvanta::AppDirectories::applicationSupport() + "/practice_storage/" +
               corvanta::fileNameForKey(PracticeDataAccountScope::keyFor(base)));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void readAndParse(std::initializer_list<QString> bases) {
    for (const QString& base : bases) {
        const QByteArray bytes = storedBytes(base);
        benchmark::DoNotOptimize(Json::parse(bytes.constData(), bytes.constData() + bytes.size()));
    }
}

const QString kBook = QString::fromStdString(bookKey(17));

void BM_ColdStartToFirstSectionRead(benchmark::State& state) {
    learner();
    for (auto _ : state) {
        // Dropping the cache of the set-up save is not part of a cold start.
        state.PauseTiming();
        PracticeDataStorage::clearMemoryCacheOnly();
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(PracticeDataStorage::readCorpusSectionData(5, kBook, 7)));
    }
}

void BM_Floor_SectionReadBytes(benchmark::State& state) {
    learner();
    for (auto _ : state) {
        readAndParse({layout::kMetadataKey, layout::sectionManifestBase(kBook),
                      layout::sectionShardBase(kBook, 5, 7)});
    }
}

void BM_FieldSave(benchmark::State& state) {
    learner();
    PracticeDataStorage storage;
    int revision = 0;
    for (auto _ : state) {
        Json review = {{"wrong_words", Json::array({{{"id", std::to_string(++revision)}}})},
                       {"words_number", 1}};
        benchmark::DoNotOptimize(await(storage.saveField("review_data", std::move(review), true)));
    }
}

void BM_Floor_FieldSaveBytes(benchmark::State& state) {
    learner();
    for (auto _ : state) {
        readAndParse({layout::kMetadataKey, layout::shardBase("review_data")});
    }
}

void BM_BookSave(benchmark::State& state) {
    learner();
    PracticeDataStorage storage;
    corvanta::bench::UiThreadBusyTime uiThread;
    double uiThreadMs = 0;
    double longestUiThreadMs = 0;
    int revision = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Json book = makeBook(17, ++revision);
        state.ResumeTiming();
        uiThread.start();
        benchmark::DoNotOptimize(await(storage.saveField(kBook, std::move(book), true)));
        const double ms = uiThread.stop();
        uiThreadMs += ms;
        longestUiThreadMs = std::max(longestUiThreadMs, ms);
    }
    state.counters["ui_thread_ms"] = uiThreadMs / static_cast<double>(state.iterations());
    state.counters["ui_thread_max_ms"] = longestUiThreadMs;
}

// The files one book save writes, in the order a save writes them: the book's shard, its
// section manifest and shards, and the metadata.
std::vector<QString> bookSaveFileBases() {
    std::vector<QString> bases{layout::shardBase(kBook), layout::sectionManifestBase(kBook)};
    for (int c = 0; c < kChapters; ++c) {
        for (int t = 0; t < kSections; ++t) {
            bases.push_back(layout::sectionShardBase(kBook, c, t));
        }
    }
    bases.push_back(layout::kMetadataKey);
    return bases;
}

// The bytes one book save writes, written once into one file and flushed once.
void BM_Floor_BookSaveBytes(benchmark::State& state) {
    learner();
    QByteArray bytes;
    for (const QString& base : bookSaveFileBases()) {
        bytes += storedBytes(base);
    }
    const QByteArray path =
        QFile::encodeName(corvanta::AppDirectories::applicationSupport() + "/floor.tmp");
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
        ::fsync(fd);
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The same texts replacing as many files through the store's batch writer, beside the book's
// own: what the stored format's file count costs before any cleaning or encoding.
void BM_Floor_BookSaveFiles(benchmark::State& state) {
    learner();
    std::vector<corvanta::AppFileChange> changes;
    for (const QString& base : bookSaveFileBases()) {
        changes.push_back(
            {QStringLiteral("floor_files_") + base, QString::fromUtf8(storedBytes(base))});
    }
    const auto together = static_cast<qsizetype>(changes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(await(corvanta::applyAppFileChanges(changes, together)));
    }
    state.counters["files"] = static_cast<double>(changes.size());
}

BENCHMARK(BM_ColdStartToFirstSectionRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_SectionReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_FieldSaveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_BookSaveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_BookSaveFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    reporter.printAgainstFloor("cold start to first section read", "BM_ColdStartToFirstSectionRead",
                               "its files read and parsed", "BM_Floor_SectionReadBytes");
    reporter.printAgainstFloor("field save", "BM_FieldSave", "its files read and parsed",
                               "BM_Floor_FieldSaveBytes");
    // Kept as a figure: the batch writer's goal below is the one that holds a book save.
    reporter.printAgainstFloor("book save", "BM_BookSave", "its bytes written once and flushed",
                               "BM_Floor_BookSaveBytes");
    reporter.printAgainstFloor("book save", "BM_BookSave", "its files written by the batch writer",
                               "BM_Floor_BookSaveFiles", 1.3);
    reporter.printCounterAgainstGoal("UI-thread time per book save", "BM_BookSave", "ui_thread_ms",
                                     "ms", 4);
    return 0;
}
