// Practice data reaches tens of megabytes; these measure what a load, an edit, a save and a
// cloud patch cost on a document of that size, beside the bare parse speed of the same bytes.
#include "services/utils/json_parse.h"
#include "services/utils/json_patch_compare.h"

#include "floor_reporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

using corvanta::Json;

// Generates one large synthetic learner document in memory and times the application's reader,
// writer and patch builder on it with Google Benchmark, next to the JSON library's own accept,
// parse and dump. The document and its text are made once, on first use, and shared, so the
// compared benchmarks work on the same bytes; the ones that need edits make a copy. A second text,
// a single flat object, shows how building an object scales with its number of keys. The
// benchmarks register themselves by name, and main must run them before it can compare their
// times.
constexpr std::size_t kTargetBytes = 50u * 1024u * 1024u;

// The index at the end of each word's text keeps all words of the document different, while the
// answer stays one of the eight bare texts. The generator is drawn from in a fixed order (pick,
// attempts, then the draws in the braced list, which C++ evaluates left to right), so one seed
// gives one document.
Json makeWord(std::mt19937& random, int index) {
    static const char* const kWords[] = {"apple",   "river",    "harmony", "abstract",
                                         "glacier", "momentum", "lantern", "velvet"};
    static const char* const kMeanings[] = {"苹果", "河流", "和谐", "抽象的",
                                            "冰川", "动量", "灯笼", "天鹅绒"};
    const int pick = static_cast<int>(random() % 8);
    Json history = Json::array();
    const int attempts = static_cast<int>(random() % 6);
    // There are 0 to 5 attempts, so a history may be empty. With pick 6 and three attempts the
    // inputs are lantern, velvet and apple, the modulo wrapping past the last text, and r runs
    // false, true, true.
    for (int i = 0; i < attempts; ++i) {
        history.push_back(Json{{"input", std::string(kWords[(pick + i) % 8])},
                               {"r", i % 3 != 0},
                               {"t", 1717000000 + index * 7 + i}});
    }
    return Json{{"word", std::string(kWords[pick]) + std::to_string(index)},
                {"translation", kMeanings[pick]},
                {"phonetic", "/ˈæp.əl/"},
                {"answer", kWords[pick]},
                {"r", random() % 2 == 0},
                {"correct_rate", (random() % 10000) / 100.0},
                {"wrong_times", static_cast<int>(random() % 5)},
                {"input_history", std::move(history)}};
}

Json makePracticeData() {
    std::mt19937 random(7);
    Json corpusData = Json::object();
    std::size_t approximateBytes = 0;
    int wordIndex = 0;
    // The size is tested only between whole books, against an estimate. A book counts 20 × 5 ×
    // 5200 = 520,000 bytes, so the target of 52,428,800 is reached after 101 books, book_0 to
    // book_100, holding 202,000 words.
    for (int book = 0; approximateBytes < kTargetBytes; ++book) {
        Json chapters = Json::array();
        for (int chapter = 0; chapter < 20; ++chapter) {
            Json sections = Json::array();
            for (int section = 0; section < 5; ++section) {
                Json words = Json::array();
                for (int w = 0; w < 20; ++w) {
                    words.push_back(makeWord(random, wordIndex++));
                }
                // Reckoning 260 bytes a word spares a dump of the growing tree; the throughput
                // figures use the real length of the text instead.
                approximateBytes += 20 * 260;
                sections.push_back(Json{{"section_name", "Unit " + std::to_string(section + 1)},
                                        {"words_number", 20},
                                        {"words", std::move(words)}});
            }
            chapters.push_back(Json{{"chapter_name", "Chapter " + std::to_string(chapter + 1)},
                                    {"chapter_words_number", 100},
                                    {"sections", std::move(sections)}});
        }
        corpusData["book_" + std::to_string(book)] = Json{
            {"corpus_name", "Book " + std::to_string(book)}, {"chapters", std::move(chapters)}};
    }
    return Json{{"version", 3},
                {"timestamp", 1717000000},
                {"selected_corpus_name", "book_0"},
                {"config", Json{{"speed", 1.0}, {"repeat", 2}}},
                {"corpus_data", std::move(corpusData)}};
}

// A learner's answer to one word: the kind of change a practice session makes between saves.
void editOneWord(Json& document, int round) {
    // This path must exist: on a mutable Json, operator[] creates a missing key instead of
    // failing, so a wrong name would grow a new branch. Every generated book has 20 chapters of 5
    // sections of 20 words, which puts 3, 2 and 7 in range.
    Json& word = document["corpus_data"]["book_1"]["chapters"][3]["sections"][2]["words"][7];
    word["r"] = round % 2 == 0;
    word["input_history"].push_back(Json{{"input", "edit"}, {"r", true}, {"t", round}});
}

// Callers take this reference before their timing loop, so the building is not timed. Being const,
// it cannot be altered by one benchmark under the next.
const Json& document() {
    static const Json value = makePracticeData();
    return value;
}

const std::string& documentText() {
    static const std::string text = corvanta::jsonDump(document());
    return text;
}

// Call it after the loop, when the iteration count is final: the library divides the total bytes
// by the measured time. The MB counter is the size of one pass, in units of 1024 × 1024 bytes.
void setThroughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// A load keeps its tree: freeing it (about as long again for this document) is not timed.
template <typename Load>
void loadOnce(benchmark::State& state, Load load) {
    // Held by pointer so that the tree can be freed while the clock is paused; a plain local would
    // be destroyed on return, after timing has resumed.
    auto parsed = std::make_unique<Json>(load());
    benchmark::DoNotOptimize(*parsed);
    state.PauseTiming();
    parsed.reset();
    state.ResumeTiming();
}

// The floor: the library's validating pass over the same bytes, building nothing.
void BM_RawParseAccept(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::accept(text));
    }
    setThroughput(state, text.size());
}

// What a load costs: the application's reader.
void BM_Parse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        loadOnce(state, [&] { return corvanta::jsonParse(text); });
    }
    setThroughput(state, text.size());
}

// The library's own parser into the same type, for comparison.
void BM_LibraryParse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        loadOnce(state, [&] { return Json::parse(text); });
    }
    setThroughput(state, text.size());
}

void BM_SmallEdit(benchmark::State& state) {
    // A private copy, made before timing starts, keeps the edits out of the shared document. The
    // edited word's history grows by one entry per iteration.
    Json working = document();
    int round = 0;
    for (auto _ : state) {
        editOneWord(working, round++);
    }
}

void BM_SaveJsonDump(benchmark::State& state) {
    const Json& value = document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is freed inside the timed loop, here and in the library's dump, so both saves
        // include that cost.
        std::string text = corvanta::jsonDump(value);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    setThroughput(state, bytes);
}

void BM_SaveLibraryDump(benchmark::State& state) {
    const Json& value = document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // These arguments ask for compact text with non-ASCII characters left unescaped; invalid
        // UTF-8 is replaced, where the default handler would throw.
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    setThroughput(state, bytes);
}

void BM_BuildPatch(benchmark::State& state) {
    const Json& source = document();
    // Static because the library may call this function several times while it settles the
    // iteration count, and the copy should be made once. All ten rounds edit the same word: its
    // history gains ten entries and r ends false, from round 9.
    static const Json target = [] {
        Json edited = document();
        for (int round = 0; round < 10; ++round) {
            editOneWord(edited, round);
        }
        edited["timestamp"] = 1717009999;
        return edited;
    }();
    std::size_t operations = 0;
    for (auto _ : state) {
        const Json patch = corvanta::buildJsonPatch(source, target);
        operations = patch.size();
        benchmark::DoNotOptimize(patch);
    }
    state.counters["operations"] = static_cast<double>(operations);
    setThroughput(state, documentText().size());
}

// One object of 200 000 keys (a statistics record or a map of books grown large, or a hostile
// file): each key's look-up while reading must not walk the keys before it.
const std::string& manyKeysText() {
    static const std::string text = [] {
        Json object = Json::object();
        for (int i = 0; i < 200000; ++i) {
            // 1000003 is prime and above the loop count, so all keys differ, and they come out of
            // numeric order: 126 gives k997794, 127 gives k5710. The largest product, 199999 ×
            // 7919 = 1,583,792,081, still fits an int.
            object["k" + std::to_string(i * 7919 % 1000003)] = i;
        }
        return corvanta::jsonDump(object);
    }();
    return text;
}

void BM_ManyKeysAccept(benchmark::State& state) {
    const std::string& text = manyKeysText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::accept(text));
    }
    setThroughput(state, text.size());
}

// It reads the same bytes as the accept pass above, so the gap between the two is the cost of
// building the object.
void BM_ManyKeysParse(benchmark::State& state) {
    const std::string& text = manyKeysText();
    for (auto _ : state) {
        loadOnce(state, [&] { return corvanta::jsonParse(text); });
    }
    setThroughput(state, text.size());
}

BENCHMARK(BM_RawParseAccept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveJsonDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibraryDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyKeysAccept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyKeysParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    // Results are looked up by these strings, which must match the function names registered
    // above; renaming a benchmark means changing them here too.
    reporter.printAgainstFloor("load into Json (jsonParse)", "BM_Parse", "accept pass",
                               "BM_RawParseAccept", 1.5);
    reporter.printAgainstFloor("library parse into Json (Json::parse)", "BM_LibraryParse",
                               "accept pass", "BM_RawParseAccept");
    reporter.printAgainstFloor("object of 200 000 keys into Json (jsonParse)", "BM_ManyKeysParse",
                               "accept pass", "BM_ManyKeysAccept", 2.0);
    reporter.printAgainstFloor("save (jsonDump)", "BM_SaveJsonDump", "library dump",
                               "BM_SaveLibraryDump");
    return 0;
}
