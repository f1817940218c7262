// A learner with 40 books of 3000 words: what collecting the wrong words of the whole practice
// data costs, and one filter and sort run over them, each beside the floor of parsing the same
// practice data once. The collection walks every word, so it should stay within a small multiple
// of that parse; the filter reruns on every search keystroke and must cost far less.
#include "services/utils/json.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include "floor_main.h"
#include "practice_books.h"
#include "result_digest.h"
#include "stored_learner.h"

#include <QCoreApplication>

#include <memory>

#include <benchmark/benchmark.h>


namespace {

using corvanta::Json;

constexpr int kBooks = 40;
constexpr qint64 kNow = 1717500000;
// The bench books' answers are from this second on, one a second by the word's place.
constexpr qint64 kRecentFrom = 1717000000;
constexpr qint64 kThirtyDays = 2592000;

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

// Shared, as the practice-data store hands out its revisions: the collection reads it in place.
const std::shared_ptr<const Json>& sharedPracticeData() {
    static const auto data = std::make_shared<const Json>(corvanta::jsonParse(practiceText()));
    return data;
}

const Json& practiceData() {
    return *sharedPracticeData();
}

void BM_Floor_ParsePracticeData(benchmark::State& state) {
    corvanta::bench::parsePracticeDataFloor(state, practiceText());
}

void BM_CollectWrongWords(benchmark::State& state) {
    const std::shared_ptr<const Json>& data = sharedPracticeData();
    for (auto _ : state) {
        corvanta::WrongWordsPageData page = corvanta::collectAllWrongWordsSynchronously(data, kNow);
        benchmark::DoNotOptimize(page);
    }
}

corvanta::WrongWordFilter keystrokeFilter() {
    corvanta::WrongWordFilter filter;
    // About a quarter of the demo words hold it, as "word1" matched 11 of the 40 books before.
    filter.query = QStringLiteral("en");
    filter.recent30Days = true;
    filter.sort = QStringLiteral("alphabetic");
    return filter;
}

const corvanta::WrongWordsPageData& collectedPage() {
    static const corvanta::WrongWordsPageData page =
        corvanta::collectAllWrongWordsSynchronously(sharedPracticeData(), kNow);
    return page;
}

// A search keystroke: the list was filtered before. The page keeps the places of the words it
// shows and reads the words from its list, as this run does.
void BM_FilterWrongWords(benchmark::State& state) {
    const corvanta::WrongWordsPageData& page = collectedPage();
    const corvanta::WrongWordFilter filter = keystrokeFilter();
    corvanta::filterWrongWordPositions(page.words, page.personalWordKeys,
                                       page.personalVocabularyReady, filter, kNow);
    for (auto _ : state) {
        QList<qsizetype> kept = corvanta::filterWrongWordPositions(
            page.words, page.personalWordKeys, page.personalVocabularyReady, filter, kNow);
        benchmark::DoNotOptimize(kept);
    }
}

// The first run over a list, as after a load: it works out what later runs read.
void BM_FirstFilterRun(benchmark::State& state) {
    const corvanta::WrongWordsPageData& page = collectedPage();
    const corvanta::WrongWordFilter filter = keystrokeFilter();
    for (auto _ : state) {
        state.PauseTiming();
        QList<corvanta::WordData> words = page.words;
        words.detach();
        corvanta::invalidateWrongWordsPageDataCache();
        state.ResumeTiming();
        QList<qsizetype> kept = corvanta::filterWrongWordPositions(
            words, page.personalWordKeys, page.personalVocabularyReady, filter, kNow);
        benchmark::DoNotOptimize(kept);
    }
}

// The bench data with the other sources of the collection: a review index that repeats book
// words in another case, removals (one ended), a personal book and a word with the marker clip.
const std::shared_ptr<const Json>& variedPracticeData() {
    static const auto data = std::make_shared<const Json>([] {
        Json varied = practiceData();
        Json index = Json::array();
        for (int w = 0; w < 60; ++w) {
            index.push_back({{"word", " WORD3-1-2-" + std::to_string(w % 20) + " "},
                             {"trans_str", "index"},
                             {"audio_src", "/audio/audio_of_new_test.mp3"}});
        }
        Json removed = Json::array();
        removed.push_back({{"word", "word4-0-0-1"}, {"suppressed_until", 0}});
        removed.push_back({{"word", "Word4-0-0-2"}, {"suppressed_until", kNow - 10}});
        removed.push_back({{"word", "word4-0-0-3"}, {"suppressed_until", std::to_string(kNow + 10)}});
        varied["review_data"] = {{"wrong_words", std::move(index)},
                                 {"filter_wrong_words", std::move(removed)}};
        varied["personal_corpus"] = corvanta::bench::makePracticeBook(5, "name", 2, true);
        varied["book3"][1]["chapter_data"][2]["words_data"][5]["audio_src"] =
            "https://example.com/en-gb/word3.mp3";
        varied["book7"][0]["chapter_data"][0]["words_data"][0]["audio_src"] = "en-us/word.mp3";
        varied["book8"][0]["chapter_data"][0]["words_data"][0]["input_history"] = 7;
        return varied;
    }());
    return data;
}

void addWords(QCryptographicHash& hash, const QList<corvanta::WordData>& words) {
    for (const corvanta::WordData& word : words) {
        hash.addData(QByteArray::number(word.originalIndex));
        hash.addData(QByteArray::fromStdString(corvanta::jsonDump(word.toJson())));
        hash.addData(QByteArray::fromStdString(corvanta::jsonDump(word.source())));
        hash.addData("\n");
    }
}

// What the collection and a table of filter runs give over the bench data, as one SHA-256, so
// that a change to their cost can show it changed no result.
void addResults(QCryptographicHash& hash) {
    for (const std::shared_ptr<const Json>* data : {&sharedPracticeData(), &variedPracticeData()}) {
        const corvanta::WrongWordsPageData page =
            corvanta::collectAllWrongWordsSynchronously(*data, kNow);
        addWords(hash, page.words);
        for (const Json& removed : page.removedWords) {
            hash.addData(QByteArray::fromStdString(corvanta::jsonDump(removed)));
        }
        QStringList personal(page.personalWordKeys.begin(), page.personalWordKeys.end());
        personal.sort();
        hash.addData(personal.join(QLatin1Char('|')).toUtf8());
        hash.addData(QByteArray::number(int(page.personalVocabularyReady)) +
                     QByteArray::number(int(page.hasLoadedWordPayload)));
        // Ascending, the last 30 days, repeated, not in the word book, all words, a language; the
        // last 30 days seen from the bench's day, from a day that keeps half the answers and
        // from one past them all.
        for (const char* query : {"", "en", "人", "index", "-1", "e a"}) {
            for (const char* sort : {"latest", "alphabetic", "mistakes"}) {
                for (const int flags : {0, 1, 2, 2 | 1, 4, 8 | 16, 8 | 16 | 1, 1 | 32}) {
                    for (const qint64 now :
                         {kNow, kRecentFrom + kThirtyDays + corvanta::bench::kWords / 2,
                          kRecentFrom + 2 * kThirtyDays}) {
                        if (now != kNow && !(flags & 2)) {
                            continue;
                        }
                        corvanta::WrongWordFilter filter;
                        filter.query = QString::fromUtf8(query);
                        filter.sort = QString::fromLatin1(sort);
                        filter.ascending = flags & 1;
                        filter.recent30Days = flags & 2;
                        filter.repeated = flags & 4;
                        filter.notInWordbook = flags & 8;
                        filter.includeAllWords = flags & 16;
                        if (flags & 32) {
                            filter.selectedLanguageCodes = {QStringLiteral("english")};
                        }
                        const QList<corvanta::WordData> kept =
                            corvanta::filterWrongWords(page.words, page.personalWordKeys,
                                                       page.personalVocabularyReady, filter, now);
                        hash.addData(QByteArray::number(kept.size()) + '\n');
                        for (const corvanta::WordData& word : kept) {
                            hash.addData(QByteArray::number(word.originalIndex) + ' ' +
                                         word.id.toUtf8() + ' ' + word.word.toUtf8() + '\n');
                        }
                        for (const qsizetype at : corvanta::filterWrongWordPositions(
                                 page.words, page.personalWordKeys, page.personalVocabularyReady,
                                 filter, now)) {
                            hash.addData(QByteArray::number(at) + ' ');
                        }
                    }
                }
            }
        }
    }
}

BENCHMARK(BM_Floor_ParsePracticeData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectWrongWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWrongWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFilterRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return corvanta::bench::runAgainstFloor(
        argc, argv, "parse", "BM_Floor_ParsePracticeData",
        {{"collection", "BM_CollectWrongWords", 1.5},
         {"filter", "BM_FilterWrongWords", 0.1},
         {"first filter run over a list", "BM_FirstFilterRun"}},
        &addResults);
}
