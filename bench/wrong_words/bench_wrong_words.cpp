// A learner with 40 books of 3000 words: what collecting the wrong words of the whole practice
// data costs, and one filter and sort run over them, each beside the floor of parsing the same
// practice data once. The collection walks every word, so it should stay within a small multiple
// of that parse; the filter reruns on every search keystroke and must cost far less.
#include "services/utils/json.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include "floor_reporter.h"
#include "practice_books.h"
#include "stored_learner.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using corvanta::Json;

constexpr int kBooks = 40;
constexpr qint64 kNow = 1717500000;

const std::string& practiceText() {
    static const std::string text = [] {
        Json data = Json::object();
        for (int b = 0; b < kBooks; ++b) {
            data["book" + std::to_string(b)] =
                corvanta::bench::makePracticeBook(b, "name", 1, true);
        }
        data["timestamp"] = "1717000000";
        return corvanta::jsonDump(data);
    }();
    return text;
}

const Json& practiceData() {
    static const Json data = corvanta::jsonParse(practiceText());
    return data;
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, practiceText());
}

void BM_CollectWrongWords(benchmark::State& state) {
    const Json& data = practiceData();
    for (auto _ : state) {
        corvanta::WrongWordsPageData page = corvanta::collectAllWrongWordsSynchronously(data, kNow);
        benchmark::DoNotOptimize(page);
    }
}

void BM_FilterWrongWords(benchmark::State& state) {
    const corvanta::WrongWordsPageData page =
        corvanta::collectAllWrongWordsSynchronously(practiceData(), kNow);
    corvanta::WrongWordFilter filter;
    filter.query = QStringLiteral("word1");
    filter.recent30Days = true;
    filter.sort = QStringLiteral("alphabetic");
    for (auto _ : state) {
        QList<corvanta::WordData> kept = corvanta::filterWrongWords(
            page.words, page.personalWordKeys, page.personalVocabularyReady, filter, kNow);
        benchmark::DoNotOptimize(kept);
    }
}

BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectWrongWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWrongWords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    reporter.printAgainstFloor("collection", "BM_CollectWrongWords", "parse",
                               "BM_Floor_ParsePracticeData", 2.0);
    reporter.printAgainstFloor("filter", "BM_FilterWrongWords", "parse",
                               "BM_Floor_ParsePracticeData", 0.1);
    return 0;
}
