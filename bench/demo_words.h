#pragma once
// The words of the benchmarks' learners: those of the word books scripts/setup builds from open
// word data for the stand-in (build/demo_books, docs/demo-data.md), so that a learner's books
// hold real words, phonetics and translations. Cycled to any count; `distinctDemoWord` pairs
// them where every text must differ.
#include "services/utils/json.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvanta::bench {

struct DemoWord {
    std::string word;
    std::string phonetic;
    std::string translation;
};

// Every word of the generated word books, each once whatever its letter case, in file and book
// order.
inline const std::vector<DemoWord>& demoWords() {
    static const std::vector<DemoWord> words = [] {
        std::vector<DemoWord> all;
        std::unordered_set<std::string> seen;
        const QDir folder(QStringLiteral(CORVANTA_BENCH_DEMO_BOOKS_DIR));
        for (const QString& name :
             folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray bytes = file.readAll();
            const Json book = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
            if (!book.is_object() || book.value("type", "") != "word") {
                continue;
            }
            for (const Json& chapter : book.value("chapters", Json::array())) {
                for (const Json& section : chapter.value("sections", Json::array())) {
                    for (const Json& word : section.value("words", Json::array())) {
                        DemoWord entry{word.value("word", ""), word.value("phonetic", ""),
                                       word.value("trans_str", "")};
                        // Letter case apart ("Person", "person"), the wrong-word list takes
                        // two texts for one word.
                        const std::string key =
                            QString::fromStdString(entry.word).toLower().toStdString();
                        if (!entry.word.empty() && entry.word.find(' ') == std::string::npos &&
                            seen.insert(key).second) {
                            all.push_back(std::move(entry));
                        }
                    }
                }
            }
        }
        if (all.size() < 3000) {
            std::fprintf(stderr, "bench: %zu words in %s; run scripts/setup first\n", all.size(),
                         CORVANTA_BENCH_DEMO_BOOKS_DIR);
            std::exit(2);
        }
        return all;
    }();
    return words;
}

inline const DemoWord& demoWord(std::size_t index) {
    return demoWords()[index % demoWords().size()];
}

// A text no other index gives: the word itself, then, past the list's end, the word and a second
// one ("house river"), as long as the index stays below the square of the list's size.
inline std::string distinctDemoWord(std::size_t index) {
    const std::size_t count = demoWords().size();
    if (index < count) {
        return demoWords()[index].word;
    }
    return demoWords()[index % count].word + " " + demoWords()[index / count - 1].word;
}

}  // namespace corvanta::bench
