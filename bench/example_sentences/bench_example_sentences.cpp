// The first search of a page decodes the corpus and builds its word index on the UI thread,
// giving way every 256 records; these measure it on a corpus of 200,000 sentences beside one
// parse of the same bytes, and a later search for a word that few sentences hold.
#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "floor_reporter.h"
#include "services/example_sentences/example_sentence_service.h"
#include "services/utils/json.h"
#include "services/utils/json_parse.h"

namespace {

using namespace corvanta;

constexpr int kSentences = 200000;

const QByteArray& corpusBytes() {
    static const QByteArray bytes = [] {
        static const char* const kWords[] = {
            "the", "a", "cat", "dog", "walks", "runs", "into", "garden", "kitchen", "bright",
            "morning", "river", "under", "bridge", "quiet", "market", "bread", "warm", "slowly",
            "window", "teacher", "station", "rain", "yellow", "basket", "letter", "friend"};
        std::mt19937 random(11);
        Json records = Json::array();
        for (int i = 0; i < kSentences; ++i) {
            std::string sentence;
            const int length = 6 + static_cast<int>(random() % 10);
            for (int w = 0; w < length; ++w) {
                sentence += (w ? " " : "");
                sentence += kWords[random() % std::size(kWords)];
            }
            // 1,000 rare words, each in a handful of sentences.
            if (i % 40 == 7) {
                sentence += " rare" + std::to_string((i / 40) % 1000);
            }
            sentence += ".";
            records.push_back(Json{{"sentence", sentence},
                                   {"translation", "例句的译文"},
                                   {"test", "Test" + std::to_string(i % 9)}});
        }
        return QByteArray::fromStdString(jsonDump(records));
    }();
    return bytes;
}

ExampleSentenceServiceOptions options() {
    ExampleSentenceServiceOptions options;
    options.assetLoader = [](QString) -> QCoro::Task<QByteArray> { co_return corpusBytes(); };
    return options;
}

void runSearch(ExampleSentenceService& service, const QString& word) {
    QEventLoop loop;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await service.loadForWord(word);
        } catch (...) {
        }
        done = true;
        loop.quit();
    };
    run();
    if (!done) {
        loop.exec();
    }
}

void BM_ParseOnly(benchmark::State& state) {
    const QByteArray& bytes = corpusBytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(jsonParse(std::string_view(bytes.constData(), bytes.size())));
    }
}

void BM_FirstSearch(benchmark::State& state) {
    corpusBytes();
    for (auto _ : state) {
        ExampleSentenceService service(options());
        runSearch(service, QStringLiteral("garden"));
    }
}

void BM_RareWordSearch(benchmark::State& state) {
    ExampleSentenceService service(options());
    runSearch(service, QStringLiteral("garden"));
    int n = 0;
    for (auto _ : state) {
        // Another rare word each time: a word searched before is answered from the kept result.
        runSearch(service, QStringLiteral("rare%1").arg(n++ % 1000));
    }
}

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);
// One pass over the 1,000 rare words: each is searched once.
BENCHMARK(BM_RareWordSearch)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    reporter.printAgainstFloor("first search (decode and index)", "BM_FirstSearch",
                               "one parse", "BM_ParseOnly");
    reporter.printAgainstFloor("rare-word search", "BM_RareWordSearch", "one parse",
                               "BM_ParseOnly");
    return 0;
}
