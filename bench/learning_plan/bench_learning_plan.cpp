// A learner with 40 planned books of 200 sections: the plan controller's load and one progress
// refresh that rebuilds the books, beside their floor, one parse of the whole practice data's
// text. Both should cost a small multiple of that parse.
#include "pages/learning_plan/session/learning_plan_controller.h"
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

namespace {

using corvanta::Json;
using corvanta::LearningPlanController;
using corvanta::PracticeDataStorage;
using corvanta::bench::await;

// Times the plan controller's load and its progress refresh on generated practice data, against a
// parse of the same data's text. A single Learner builds the data once, keeps its text for the
// floor and stores it under a temporary directory, so a benchmark calls learner() before it
// creates a controller. The controller's work is asynchronous: small coroutines wrap it and await
// runs each one to its end, which makes an iteration cover the whole operation. A digest of the
// controller's state, printed beside the times, lets two builds be compared for equal results.
constexpr int kBooks = 40;
constexpr int kPlanChapters = 10;
constexpr int kPlanSections = 20;
constexpr int kPlanWords = 5;

// A book holds 10 × 20 × 5 = 1000 words, but only five different texts, as each section takes demo
// words 0 to 4.
Json planBook(int book) {
    Json chapters = Json::array();
    for (int c = 0; c < kPlanChapters; ++c) {
        Json sections = Json::array();
        for (int t = 0; t < kPlanSections; ++t) {
            Json words = Json::array();
            for (int w = 0; w < kPlanWords; ++w) {
                // Five consecutive w values meet a multiple of 4 once or twice, so no section is
                // wholly practised or wholly untouched: in book 0, section 0 marks words 0 and 4,
                // section 1 only word 3.
                words.push_back({{"word", corvanta::bench::demoWord(static_cast<std::size_t>(w)).word},
                                 {"is_practiced", (book + t + w) % 4 == 0}});
            }
            sections.push_back({{"name", "Section " + std::to_string(t)},
                                {"words_data", std::move(words)}});
        }
        chapters.push_back({{"chapter_name", "Chapter " + std::to_string(c)},
                            {"chapter_data", std::move(sections)}});
    }
    return chapters;
}

// Owns the temporary directory, which QTemporaryDir deletes when it is destroyed, so this object
// has to outlive every controller that reads the stored data.
struct Learner {
    QTemporaryDir root;
    std::string text;
    Learner() {
        Json data = {{"timestamp", "1700000000"}, {"corpus_info", Json::array()}};
        Json plans = Json::array();
        for (int b = 0; b < kBooks; ++b) {
            const std::string id = "book_" + std::to_string(b);
            // corpus_number, 200 here, has to agree with the number of sections planBook
            // generates.
            data["corpus_info"].push_back(
                {{"corpus_name", id}, {"corpus_number", kPlanChapters * kPlanSections}});
            data[id] = planBook(b);
            plans.push_back({{"book_id", id}, {"daily_sections", 2}, {"start_date", "2025-03-01"}});
        }
        data["learning_plans"] = {{"version", 1}, {"plans", std::move(plans)}};
        // The text is taken before the next statement moves the data away; swapping the two would
        // dump a moved-from value.
        text = corvanta::jsonDump(data);
        corvanta::bench::storePracticeData(root, std::move(data));
    }
};

Learner& learner() {
    static Learner instance;
    return instance;
}

// The bool gives DoNotOptimize a value to hold on to. The controller is taken by reference, so it
// must live until the task ends; await, which returns only then, ensures that.
QCoro::Task<bool> loaded(LearningPlanController& controller) {
    co_await controller.load();
    co_return true;
}

QCoro::Task<bool> refreshed(LearningPlanController& controller) {
    co_await controller.learningPlanFeatureRefreshProgressMetadata(true);
    co_return true;
}

void BM_Load(benchmark::State& state) {
    // Called for its side effect: the first call generates and stores the data, outside the timed
    // loop.
    learner();
    for (auto _ : state) {
        // A new controller in each iteration keeps one load from starting on the state of the
        // last. Its construction and destruction are timed too.
        LearningPlanController controller;
        benchmark::DoNotOptimize(await(loaded(controller)));
    }
}

void BM_ProgressRefresh(benchmark::State& state) {
    learner();
    LearningPlanController controller;
    // The refresh needs a loaded controller, so one load is done untimed; each iteration then
    // refreshes the state the previous one left.
    await(loaded(controller));
    for (auto _ : state) {
        benchmark::DoNotOptimize(await(refreshed(controller)));
    }
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, learner().text);
}

// A digest of what a load derives (books, plans, section facts, counts, progress, the kept data),
// so that a faster build can show it gives the same state as the one before it.
QByteArray stateDigest(const LearningPlanController& controller) {
    const corvanta::LearningPlanState& state = controller.state();
    QString text;
    for (const corvanta::PlanBook& book : state.books) {
        text += book.id + u'|' + book.label + u'|' + QString::number(book.sectionCount) + u'|' +
                QString::number(book.wordCount) + u'|' + book.kind + u'|' + book.tags.join(u',') +
                u'\n';
    }
    for (const corvanta::SavedPlan& plan : state.plans) {
        text += QString::fromStdString(corvanta::jsonDump(plan.toJson())) + u'\n';
    }
    QStringList ids = state.sectionPracticesByBook.keys();
    ids.sort();  // hash order changes from run to run
    for (const QString& id : ids) {
        text += id + u':';
        for (const corvanta::LearningPlanSectionPractice& fact : state.sectionPracticesByBook[id]) {
            // A section without a completion time leaves the sixth field empty, so its text ends
            // in a dot and a semicolon.
            text += QStringLiteral("%1.%2.%3.%4.%5.%6;")
                        .arg(fact.chapterIndex)
                        .arg(fact.sectionIndex)
                        .arg(fact.wordCount)
                        .arg(fact.studying)
                        .arg(fact.completed)
                        .arg(fact.completedAt ? fact.completedAt->toString(Qt::ISODateWithMs)
                                              : QString());
        }
        // value() gives a default record for a book with no accuracy entry, so such a book still
        // adds a line.
        text += QString::number(state.accuracyByBook.value(id).practicedCount) + u'\n';
    }
    for (const auto& [id, progress] : state.progressByBook) {
        text += id + QStringLiteral(" %1 %2\n").arg(progress.chapterIndex()).arg(
                         progress.completedSections().size());
    }
    for (const corvanta::PlanDictationEntry& entry : state.priorityDictationEntries) {
        text += entry.book.id + QStringLiteral(" %1 %2\n").arg(entry.chapterIndex).arg(
                                    entry.sectionIndex);
    }
    text += QString::fromStdString(corvanta::jsonDump(state.corpusData));
    // Sixteen hex digits are the first 8 of the hash's 32 bytes, short enough to compare by eye.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
}

void printStateDigest() {
    LearningPlanController controller;
    await(loaded(controller));
    // Taken before the refresh, which changes the same controller's state.
    const QByteArray afterLoad = stateDigest(controller);
    await(refreshed(controller));
    std::printf("state digest: after load %s, after a refresh %s\n", afterLoad.constData(),
                stateDigest(controller).constData());
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The benchmark names must match the functions registered above, the floor's included.
    return corvanta::bench::runAgainstFloor(
        argc, argv, "one parse of the practice data", "BM_Floor_ParsePracticeData",
        {{"plan load", "BM_Load"}, {"progress refresh", "BM_ProgressRefresh"}}, {},
        &printStateDigest);
}
