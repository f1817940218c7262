// A learner with 40 books of 3000 words, every word answered on two days: what the statistics
// rebuild (the worker's whole build of the record, with the merge of a previous record) costs,
// beside the floor of parsing the same practice data once. The rebuild runs off the UI thread
// whenever the record is stale, so it should stay within a small multiple of that parse. With
// "--digest" it prints a hash of the rebuilt record and the day aggregates read from it.
#include "services/statistics/service/learning_statistics_rebuild.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/utils/json.h"

#include "floor_main.h"
#include "practice_books.h"
#include "result_digest.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

namespace {

using corvanta::Json;
namespace rebuild = corvanta::learning_statistics_rebuild;

constexpr int kBooks = 40;
constexpr qint64 kNow = 1717500000;

const std::string& practiceText() {
    static const std::string text = [] {
        Json data = Json::object();
        for (int b = 0; b < kBooks; ++b) {
            Json book = corvanta::bench::makePracticeBook(b, "name", 1, true);
            qint64 n = 0;
            for (Json& chapter : book) {
                for (Json& section : chapter["chapter_data"]) {
                    section["practice"] = true;
                    for (Json& word : section["words_data"]) {
                        ++n;
                        word["input_history"] = Json::array(
                            {Json{{"t", kNow - (n % 30) * 86400}, {"v", "x"}, {"r", false}},
                             Json{{"t", kNow - (n % 30 + 1) * 86400}, {"v", word["word"]}}});
                    }
                }
            }
            data["book" + std::to_string(b)] = std::move(book);
        }
        data["timestamp"] = "1717000000";
        return corvanta::jsonDump(data);
    }();
    return text;
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, practiceText());
}

// The practice data as the store holds it, and the previous record as read: both shared with
// the rebuild, as the service hands them over.
struct RebuildInput {
    std::shared_ptr<const Json> data;
    std::shared_ptr<const Json> previous;
};

RebuildInput rebuildInput() {
    auto data = std::make_shared<const Json>(corvanta::jsonParse(practiceText()));
    // The previous record is the rebuild's own result, as after an earlier rebuild.
    auto previous = std::make_shared<const Json>(
        rebuild::buildInitialStatistics(*data, Json::object(), nullptr, Json::object()));
    return {std::move(data), std::move(previous)};
}

void BM_RebuildStatistics(benchmark::State& state) {
    const RebuildInput input = rebuildInput();
    for (auto _ : state) {
        rebuild::InitialStatisticsBuildRequest request;
        request.corpusData = corvanta::SharedJson(input.data);
        request.previousStatistics = input.previous;
        request.corpusTimestamp = QStringLiteral("1717000000");
        Json built = rebuild::buildInitialStatisticsInBackground(std::move(request));
        benchmark::DoNotOptimize(built);
        if (built["corpora"].size() != kBooks) {
            state.SkipWithError("the rebuild missed a book");
        }
    }
}

template <typename T>
void addDays(QCryptographicHash& hash, const corvanta::LearningStatisticsDayMap<T>& map) {
    for (const auto& [day, value] : map.entries()) {
        hash.addData(day.toUtf8());
        if constexpr (std::is_same_v<T, qint64>) {
            hash.addData(QByteArray::number(value));
        } else {
            QStringList keys(value.begin(), value.end());
            keys.sort();
            hash.addData(keys.join(QLatin1Char('|')).toUtf8());
        }
    }
}

bool countsMatch(const corvanta::LearningStatisticsDayMap<qint64>& counts,
                 const corvanta::LearningStatisticsDayMap<QSet<QString>>& keys) {
    if (counts.entries().size() != keys.entries().size()) {
        return false;
    }
    for (std::size_t i = 0; i < counts.entries().size(); ++i) {
        const auto& [day, count] = counts.entries()[i];
        if (day != keys.entries()[i].first || count != keys.entries()[i].second.size()) {
            return false;
        }
    }
    return true;
}

void addResults(QCryptographicHash& hash) {
    const RebuildInput input = rebuildInput();
    rebuild::InitialStatisticsBuildRequest request;
    request.corpusData = corvanta::SharedJson(input.data);
    request.previousStatistics = input.previous;
    request.corpusTimestamp = QStringLiteral("1717000000");
    const Json built = rebuild::buildInitialStatisticsInBackground(std::move(request));
    hash.addData(QByteArray::fromStdString(corvanta::jsonDump(built)));
    for (const QSet<QString>& filter : {QSet<QString>(), QSet<QString>{QStringLiteral("book3")}}) {
        const corvanta::DailyPracticeAggregates aggregates =
            corvanta::LearningStatisticsService::aggregatesFromStatistics(built, filter);
        const corvanta::DailyWordKeys keys =
            corvanta::LearningStatisticsService::wordKeysFromStatistics(built, filter);
        // The aggregates keep only the counts of the keys the digest reads.
        if (!countsMatch(aggregates.learnedWords, keys.learned) ||
            !countsMatch(aggregates.reviewedWords, keys.reviewed)) {
            std::fprintf(stderr, "the aggregates' word counts differ from their keys\n");
            std::exit(1);
        }
        addDays(hash, keys.learned);
        addDays(hash, keys.reviewed);
        addDays(hash, aggregates.pendingReviewWords);
        addDays(hash, aggregates.practiceSeconds);
        addDays(hash, aggregates.practiceAttempts);
        addDays(hash, aggregates.correctAttempts);
        addDays(hash, aggregates.startedSections);
        addDays(hash, aggregates.completedSections);
    }
}

BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildStatistics)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return corvanta::bench::runAgainstFloor(argc, argv, "parse", "BM_Floor_ParsePracticeData",
                                            {{"rebuild", "BM_RebuildStatistics", 3.0}},
                                            &addResults);
}
