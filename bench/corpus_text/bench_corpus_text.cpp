// The answer surfaces tokenize whole articles, and every section install matches its words
// against the language's image index. Each is measured beside one plain regex pass over the same
// text, the least any scan of it costs.
#include "dictation_text_tokenizer.h"
#include "word_image_search_index.h"

#include "floor_reporter.h"

#include <QRegularExpression>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace corvanta;

// Makes an article, an image index and a word list from fixed seeds, then times the tokenizer and
// the word matcher on them, each beside a regex pass over the same text. The inputs are
// function-local statics, built on first use and shared by a benchmark and its floor, so both see
// the same data. main runs the benchmarks first and then has the reporter set each pair side by
// side by name.
const char* const kStems[] = {"apple",  "river", "harmony",    "lantern", "glacier",
                              "velvet", "don't", "well-known", "学习",    "今天"};
const char* const kMarks[] = {",", ".", "...", "!", "?", "；", "。"};

// The fixed seed gives the same article on each run, so times can be compared between builds. The
// number after the stem varies the words: word 100 ends in 3, as 100 % 97 is 3. About one word in
// six is followed by a mark.
QString makeArticle(int words) {
    std::mt19937 random(11);
    QString text;
    for (int i = 0; i < words; ++i) {
        text += QString::fromUtf8(kStems[random() % 10]) + QString::number(i % 97);
        text += random() % 6 == 0 ? QString::fromUtf8(kMarks[random() % 7]) + QLatin1Char(' ')
                                  : QStringLiteral(" ");
    }
    return text;
}

void regexPass(const QString& text, benchmark::State& state) {
    // Compiled once and shared by both floors, so the loop times matching and not the building of
    // the pattern.
    static const QRegularExpression pattern(QStringLiteral("\\S+"));
    for (auto _ : state) {
        int count = 0;
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            matches.next();
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}

const QString& article() {
    static const QString text = makeArticle(20000);
    return text;
}

void BM_TokenizeArticle(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(DictationTextTokenizer::tokenize(article()));
    }
}
BENCHMARK(BM_TokenizeArticle)->Unit(benchmark::kMillisecond);

void BM_ArticleRegexFloor(benchmark::State& state) {
    regexPass(article(), state);
}
BENCHMARK(BM_ArticleRegexFloor)->Unit(benchmark::kMillisecond);

// wordText holds the same words as the list, joined by line breaks, for the regex floor to scan.
struct MatchingFixture {
    WordImageSearchIndex index;
    QList<WordData> words;
    QString wordText;
};

const MatchingFixture& matching() {
    static const MatchingFixture fixture = [] {
        Json items = Json::array();
        for (int i = 0; i < 20000; ++i) {
            // Stem and number are tied together: item 12 is "harmony12".
            const std::string term = std::string(kStems[i % 10]) + std::to_string(i);
            items.push_back(Json{{"id", "img" + std::to_string(i)},
                                 {"path", "img" + std::to_string(i) + ".webp"},
                                 {"terms", Json::array({term, "Tag " + term})}});
        }
        auto index = WordImageSearchIndex::tryParse(
            Json{{"language", "english"}, {"version", "1"}, {"items", items}});
        std::mt19937 random(5);
        QList<WordData> words;
        QStringList texts;
        for (int i = 0; i < 3000; ++i) {
            WordData word;
            // Built by the same rule as the items, but from twice the range: 12 gives "harmony12",
            // which is an item's term, while 25001 gives "river25001", which is not. So about half
            // the words have an item to find.
            const int id = int(random() % 40000);
            // Single words, short phrases and the odd sentence, as sections hold them.
            word.word = QString::fromUtf8(kStems[id % 10]) + QString::number(id);
            // 300 of the 3000 entries become whole sentences.
            if (i % 10 == 0) {
                word.word += QStringLiteral(" is a fine word, said the teacher.");
            }
            texts.append(word.word);
            words.append(word);
        }
        return MatchingFixture{*index, words, texts.join(QLatin1Char('\n'))};
    }();
    return fixture;
}

void BM_MatchWords(benchmark::State& state) {
    // Fetched before the loop, so building the index isn't timed.
    const MatchingFixture& fixture = matching();
    const WordImageSearchMatcher matcher;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.attachToWords(fixture.words, fixture.index));
    }
}
BENCHMARK(BM_MatchWords)->Unit(benchmark::kMillisecond);

void BM_WordsRegexFloor(benchmark::State& state) {
    regexPass(matching().wordText, state);
}
BENCHMARK(BM_WordsRegexFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    // These registrations fix neither argument nor iterations, so the names are the bare function
    // names.
    reporter.printAgainstFloor("tokenize a 20,000-word article", "BM_TokenizeArticle", "regex pass",
                               "BM_ArticleRegexFloor");
    reporter.printAgainstFloor("match 3,000 words against 20,000 items", "BM_MatchWords",
                               "regex pass", "BM_WordsRegexFloor");
    return 0;
}
