#pragma once
// The heavy learner's practice data: 40 word books of its own, 3000 words each, every word
// answered wrong once on one of the last 365 days (a year of statistics), every book listed as
// the learner's own with a plan of two sections a day.
#include "practice_books.h"

#include <QDateTime>

#include <string>

namespace corvanta::bench {

constexpr int kHeavyBooks = 40;

inline std::string heavyBookId(int book) {
    return "heavy_book_" + std::to_string(book);
}

inline Json heavyLearner() {
    Json data = Json::object();
    Json rows = Json::array();
    Json ids = Json::array();
    Json plans = Json::array();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int b = 0; b < kHeavyBooks; ++b) {
        const std::string id = heavyBookId(b);
        Json book = makePracticeBook(b, "chapter_name", std::nullopt, true);
        int word = b;
        for (Json& chapter : book) {
            for (Json& section : chapter["chapter_data"]) {
                for (Json& entry : section["words_data"]) {
                    const qint64 day = word++ % 365;
                    entry["input_history"] =
                        Json::array({{{"t", now - day * 86400 - 600}, {"v", "x"}}});
                }
            }
        }
        data[id] = std::move(book);
        rows.push_back({{"corpus_name", id},
                        {"corpus_label", "Heavy Book " + std::to_string(b)},
                        {"type", "word"},
                        {"language", "english"},
                        {"corpus_number", kChapters * kSections},
                        {"words_number", kChapters * kSections * kWords}});
        ids.push_back(id);
        plans.push_back({{"book_id", id}, {"daily_sections", 2}, {"start_date", "2025-03-01"}});
    }
    data["corpus_info"] = std::move(rows);
    data["personal_book_ids"] = std::move(ids);
    data["learning_plans"] = {{"version", 1}, {"plans", std::move(plans)}};
    return data;
}

}  // namespace corvanta::bench
