/*
 * Builds one section in memory, times a plain copy of its word list as a yardstick, and lets plain
 * functions block on coroutines that return nothing.
 */
#pragma once

// The 3000-word section of the dictation benchmarks (words of the generated demo books) and their
// floor, copying its words once.
#include "demo_words.h"
#include "models/test_data.h"
#include "stored_learner.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace corvanta::bench {

constexpr int kSectionWords = 3000;

// Wraps the task in one that yields a bool, giving await() a result to return. The lambda takes
// the task as a parameter, so the coroutine itself keeps it alive.
inline void awaitDone(QCoro::Task<> task) {
    auto done = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    await(done(std::move(task)));
}

inline TestData bigSection() {
    TestData test;
    test.id = QStringLiteral("big");
    for (int w = 0; w < kSectionWords; ++w) {
        WordData word;
        word.originalIndex = w;
        word.id = QString::number(w);
        // demoWords() guarantees at least 3000 words, so here both lookups give the same entry and
        // the phonetic fits the word.
        const DemoWord& demo = demoWord(static_cast<std::size_t>(w));
        word.word = QString::fromStdString(distinctDemoWord(static_cast<std::size_t>(w)));
        word.phonetic = QString::fromStdString(demo.phonetic);
        word.transStr = QString::fromStdString(demo.translation);
        test.wordsData.append(word);
    }
    test.wordsNumber = kSectionWords;
    return test;
}

inline void copySectionWordsOnce(benchmark::State& run) {
    const TestData test = bigSection();
    for (auto _ : run) {
        QList<WordData> copy = test.wordsData;
        // QList shares its data until written to; without detach() no word would be copied.
        copy.detach();
        benchmark::DoNotOptimize(copy.data());
    }
}

}  // namespace corvanta::bench
