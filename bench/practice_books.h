#pragma once
// What the practice-data benchmarks share: a task run to its end, and a learner's book of
// 10 chapters × 15 sections × 20 words (3000 words).
#include "demo_words.h"
#include "services/utils/json.h"

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace corvanta::bench {

constexpr int kChapters = 10;
constexpr int kSections = 15;
constexpr int kWords = 20;

template <typename T>
T await(QCoro::Task<T> task) {
    std::optional<T> result;
    QEventLoop loop;
    auto runner = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
        result.emplace(co_await std::move(inner));
        loop.quit();
    };
    runner(std::move(task));
    if (!result) {
        loop.exec();
    }
    return std::move(*result);
}

inline void await(QCoro::Task<> task) {
    bool done = false;
    QEventLoop loop;
    auto runner = [&](QCoro::Task<> inner) -> QCoro::Task<> {
        co_await std::move(inner);
        done = true;
        loop.quit();
    };
    runner(std::move(task));
    if (!done) {
        loop.exec();
    }
}

// Book `book`'s chapters, each named under `chapterNameKey`; with a revision, the first word of
// each section carries it as its answer, so that two revisions differ in every section. With
// `distinctWords` every word text is unique across books (the same 20 texts repeat otherwise).
// The words, phonetics and translations are those of the generated demo books.
inline Json makePracticeBook(int book, const char* chapterNameKey,
                             std::optional<int> revision = std::nullopt,
                             bool distinctWords = false) {
    Json chapters = Json::array();
    for (int c = 0; c < kChapters; ++c) {
        Json sections = Json::array();
        for (int t = 0; t < kSections; ++t) {
            Json words = Json::array();
            for (int w = 0; w < kWords; ++w) {
                const std::size_t index =
                    distinctWords
                        ? static_cast<std::size_t>(((book * kChapters + c) * kSections + t) * kWords + w)
                        : static_cast<std::size_t>(w);
                const DemoWord& demo = demoWord(index);
                Json word = {{"id", std::to_string(book * 100000 + c * 1000 + t * 100 + w)},
                             {"word", distinctWords ? distinctDemoWord(index) : demo.word},
                             {"phonetic", demo.phonetic},
                             {"trans_str", demo.translation}};
                if (revision) {
                    word["input_value"] = w == 0 ? std::to_string(*revision) : "";
                }
                word["correct"] = w % 3 == 0;
                word["input_history"] = Json::array({{{"t", 1717000000 + w}, {"v", "x"}}});
                words.push_back(std::move(word));
            }
            sections.push_back({{"id", "s" + std::to_string(book) + "-" + std::to_string(c) + "-" +
                                           std::to_string(t)},
                                {"name", "Section " + std::to_string(t)},
                                {"words_data", std::move(words)},
                                {"words_number", kWords}});
        }
        chapters.push_back({{chapterNameKey, "Chapter " + std::to_string(c)},
                            {"chapter_data", std::move(sections)}});
    }
    return chapters;
}

}  // namespace corvanta::bench
