// A learner with 40 books of 3000 words, every word answered, two thirds of them wrong within the
// plan's 30 days: what the review plan's full refresh (loadAndRefresh) costs, beside the floor
// of parsing the same practice data once. The refresh walks every word of every book after each
// practice, so it should stay within a small multiple of that parse. With "--digest" it prints a
// hash of what two refreshes save and return: the first plans every word, the second reads that
// plan back.
#include "services/review_plan/review_plan_service.h"
#include "services/utils/json.h"

#include "floor_main.h"
#include "practice_books.h"
#include "result_digest.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

using corvanta::Json;

constexpr int kBooks = 40;
constexpr qint64 kNow = 1717500000;

const std::string& practiceText() {
    static const std::string text = [] {
        Json data = Json::object();
        const std::string answeredAt =
            QDateTime::fromSecsSinceEpoch(kNow - 86400).toString("yyyy-MM-dd HH:mm:ss").toStdString();
        for (int b = 0; b < kBooks; ++b) {
            Json book = corvanta::bench::makePracticeBook(b, "name", 1, true);
            for (Json& chapter : book) {
                for (Json& section : chapter["chapter_data"]) {
                    for (Json& word : section["words_data"]) {
                        word["practiced"] = true;
                        word["time"] = answeredAt;
                        word["input_history"] = Json::array();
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

// The practice data in memory; saves are taken and dropped unless `keepSaves` is set.
class MemoryReviewStorage : public corvanta::ReviewPlanStorage {
public:
    explicit MemoryReviewStorage(std::shared_ptr<const Json> data, bool keepSaves = false)
        : m_data(std::move(data)), m_keepSaves(keepSaves) {}
    QCoro::Task<std::shared_ptr<const Json>> readCorpusData() override {
        // A copy: co_return moves from an lvalue.
        std::shared_ptr<const Json> data = m_data;
        co_return data;
    }
    QCoro::Task<bool> saveFields(corvanta::ReviewPlanFields shared, bool) override {
        if (m_keepSaves) {
            Json fields = Json::object();
            fields["review_data"] = *shared.reviewData;
            fields["review_corpus"] = *shared.reviewCorpus;
            auto data = std::make_shared<Json>(*m_data);
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                (*data)[field.key()] = field.value();
            }
            m_data = std::move(data);
            saves.push_back(std::move(fields));
        }
        co_return true;
    }
    QCoro::Task<QList<QPair<QString, QString>>> readBookIndexLabels() override { co_return {}; }

    std::vector<Json> saves;

private:
    std::shared_ptr<const Json> m_data;
    bool m_keepSaves = false;
};

corvanta::ReviewPlanService serviceOver(std::shared_ptr<MemoryReviewStorage> storage) {
    return corvanta::ReviewPlanService(
        std::move(storage), [] { return QDateTime::fromSecsSinceEpoch(kNow); },
        [](const QString& key, const QStringList&) { return key; });
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, practiceText());
}

void BM_LoadAndRefresh(benchmark::State& state) {
    auto data = std::make_shared<const Json>(corvanta::jsonParse(practiceText()));
    corvanta::ReviewPlanService service = serviceOver(std::make_shared<MemoryReviewStorage>(data));
    for (auto _ : state) {
        corvanta::ReviewPlanState refreshed = corvanta::bench::await(service.loadAndRefresh(false));
        benchmark::DoNotOptimize(refreshed);
        if (refreshed.wrongWordsCount() == 0) {
            state.SkipWithError("the refresh planned no word");
        }
    }
}

void addResults(QCryptographicHash& hash) {
    auto storage = std::make_shared<MemoryReviewStorage>(
        std::make_shared<const Json>(corvanta::jsonParse(practiceText())), true);
    corvanta::ReviewPlanService service = serviceOver(storage);
    for (int refresh = 0; refresh < 2; ++refresh) {
        const corvanta::ReviewPlanState state = corvanta::bench::await(service.loadAndRefresh(false));
        hash.addData(QByteArray::fromStdString(corvanta::jsonDump(state.reviewData)));
        hash.addData(QByteArray::fromStdString(corvanta::jsonDump(state.reviewCorpus)));
        hash.addData(QByteArray::number(static_cast<qsizetype>(storage->saves.size())));
    }
    for (const Json& saved : storage->saves) {
        hash.addData(QByteArray::fromStdString(corvanta::jsonDump(saved)));
    }
}

BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return corvanta::bench::runAgainstFloor(argc, argv, "parse", "BM_Floor_ParsePracticeData",
                                            {{"full refresh", "BM_LoadAndRefresh", 3.0}},
                                            &addResults);
}
