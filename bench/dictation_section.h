#pragma once

// The 3000-word section of the dictation benchmarks and their floor, copying its words once.
#include "models/test_data.h"
#include "stored_learner.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace corvanta::bench {

constexpr int kSectionWords = 3000;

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
        word.word = QStringLiteral("word%1").arg(w);
        word.transStr = QStringLiteral("词语%1").arg(w);
        test.wordsData.append(word);
    }
    test.wordsNumber = kSectionWords;
    return test;
}

inline void copySectionWordsOnce(benchmark::State& run) {
    const TestData test = bigSection();
    for (auto _ : run) {
        QList<WordData> copy = test.wordsData;
        copy.detach();
        benchmark::DoNotOptimize(copy.data());
    }
}

}  // namespace corvanta::bench
