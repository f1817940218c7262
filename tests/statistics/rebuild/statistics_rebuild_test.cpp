// The statistics record rebuilt from stored practice data: which day a word counts on, attempts
// and their keys, the review corpus, pending reviews, practice seconds, the merge with the
// previous record and the readers it goes through. The tests run under TZ=Europe/Berlin.
#include <gtest/gtest.h>

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"
#include "services/statistics/learning_statistics_keys.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/statistics/service/learning_statistics_rebuild.h"

#include <QDateTime>

namespace corvanta {
namespace {

using namespace learning_statistics_rebuild;

qint64 at(int month, int day, int hour = 9) {
    return QDateTime(QDate(2024, month, day), QTime(hour, 0)).toSecsSinceEpoch();
}

Json answer(qint64 time, const char* typed, std::optional<bool> correct = true,
            const char* mode = nullptr) {
    Json entry = {{"t", time}, {"v", typed}};
    if (correct) {
        entry["r"] = *correct;
    }
    if (mode) {
        entry["p"] = mode;
    }
    return entry;
}

Json word(const char* id, const char* text, Json history = Json::array()) {
    return {{"id", id}, {"word", text}, {"input_history", std::move(history)}};
}

Json section(const char* id, Json words) {
    return {{"id", id}, {"words_data", std::move(words)}};
}

Json book(Json sections) {
    return Json::array({Json{{"chapter_data", std::move(sections)}}});
}

Json build(const Json& data, const std::optional<Json>& previous = std::nullopt,
           const Json& byCorpus = Json::object(), const Json& daily = Json::object()) {
    return buildInitialStatistics(data, byCorpus, previous ? &*previous : nullptr, daily);
}

const Json& dayOf(const Json& statistics, const char* corpus, const char* day) {
    return jsonValueAt(jsonValueAt(jsonValueAt(statistics, "corpora"), corpus), day);
}

QStringList keys(const Json& day, const char* list) {
    QStringList texts;
    for (const Json& key : jsonValueAt(day, list)) {
        texts.append(QString::fromStdString(key.get<std::string>()));
    }
    return texts;
}

TEST(StatisticsRebuild, aWordCountsAsLearnedOnItsFirstDayAndReviewedLater) {
    // GIVEN a word answered on 3 March (wrong) and 2 March (right), newest first, and a
    // practised word without history
    Json practiced = word("w2", "Pear");
    practiced["practiced"] = true;
    practiced["time"] = "2024-03-04 08:00:00";
    const Json data = {
        {"book", book(Json::array(
                     {section("s", Json::array({word("w1", "apple",
                                                     Json::array({answer(at(3, 3), "aple", false),
                                                                  answer(at(3, 2), "apple")})),
                                                practiced}))}))}};
    // WHEN rebuilt
    const Json statistics = build(data);
    // THEN each answer counts on its own day, the practised word on its time's day
    const Json& first = dayOf(statistics, "book", "20240302");
    const Json& second = dayOf(statistics, "book", "20240303");
    EXPECT_EQ(keys(first, "learned_word_keys"), QStringList{"book/s/id:w1"});
    EXPECT_EQ(keys(second, "reviewed_word_keys"), QStringList{"book/s/id:w1"});
    EXPECT_EQ(jsonInt(first["practice_attempts"]), 1);
    EXPECT_EQ(jsonInt(first["correct_attempts"]), 1);
    EXPECT_EQ(jsonInt(second["practice_attempts"]), 1);
    EXPECT_FALSE(jsonHasKey(second, "correct_attempts"));
    EXPECT_EQ(keys(second, "attempt_keys"),
              QStringList{QStringLiteral("book/s/id:w1/%1/aple/false/0").arg(at(3, 3))});
    const Json& fourth = dayOf(statistics, "book", "20240304");
    EXPECT_EQ(keys(fourth, "learned_word_keys"), QStringList{"book/s/id:w2"});
    EXPECT_FALSE(jsonHasKey(fourth, "practice_attempts"));
    // AND the record is built
    EXPECT_EQ(statistics["version"], 3);
    EXPECT_EQ(statistics["initialized"], true);
}

TEST(StatisticsRebuild, wordKeysMeetTheRecordersKeys) {
    // GIVEN words without ids in a section without id (chapter 0, section 1)
    const Json data = {
        {" book ", book(Json::array(
                       {section("x", Json::array()),
                        Json{{"words_data",
                              Json::array({word("", " Apple ",
                                                Json::array({answer(at(3, 2), "apple")}))})}}}))}};
    const Json statistics = build(data);
    // THEN the key is built the one way the recorder builds it
    const QString expected = learningStatisticsWordKey("book", "0-1", "", 0, " Apple ");
    EXPECT_EQ(expected, "book/0-1/index:0:apple");
    EXPECT_EQ(keys(dayOf(statistics, "book", "20240302"), "learned_word_keys"),
              QStringList{expected});
}

TEST(StatisticsRebuild, wordKeysOfAnyIdAndTextMeetTheRecordersKeys) {
    // Ids and texts as stored values of every kind, padded, outside ASCII (a final capital
    // sigma lower-cases apart), broken UTF-8; the book's name and the section's id likewise.
    const struct {
        const char* book;
        Json sectionId;
        Json id;
        Json text;
    } cases[] = {
        {"book", "s", " w1 ", "apple"},
        {"book", "s", 7, "apple"},
        {"book", "s", 1.5, "apple"},
        {"book", "s", true, "apple"},
        {"book", "s", nullptr, " Apple "},
        {"book", "s", " ", "APPLE"},
        {"book", "s", "\u00a0ключ\u3000", "apple"},
        {"book", "s", "", "\u00a0ÄPFEL "},
        {"book", "s", "", "ΣΟΦΟΣ"},
        {"book", "s", "", 42},
        {"book", "s", "bad\xff", "x"},
        {"book", "s", "", "bad\xffWORD"},
        {" Bücher ", " Straße ", "", "Wort"},
        {"book", nullptr, "", "Wort"},
        {"book", 12, "id", "Wort"},
    };
    for (const auto& c : cases) {
        Json section = {{"words_data", Json::array({{{"word", c.text},
                                                     {"input_history",
                                                      Json::array({answer(at(3, 2), "x")})}}})}};
        if (!c.sectionId.is_null()) {
            section["id"] = c.sectionId;
        }
        if (!c.id.is_null()) {
            section["words_data"][0]["id"] = c.id;
        }
        const Json statistics = build({{c.book, book(Json::array({section}))}});
        const QString sectionId = jsTrim(jsonString(c.sectionId));
        const QString expected = learningStatisticsWordKey(
            jsTrim(QString::fromUtf8(c.book)), sectionId.isEmpty() ? QStringLiteral("0-0") : sectionId,
            jsonString(c.id), 0, jsonString(c.text));
        const Json& day = dayOf(statistics, jsTrim(QString::fromUtf8(c.book)).toStdString().c_str(),
                                "20240302");
        EXPECT_EQ(keys(day, "learned_word_keys"), QStringList{expected})
            << c.id.dump() << " " << c.text.dump(-1, ' ', false, Json::error_handler_t::replace);
        EXPECT_TRUE(keys(day, "attempt_keys").value(0).startsWith(expected + '/'));
    }
}

TEST(StatisticsRebuild, entriesCountByModeAndResult) {
    struct Case {
        const char* name;
        Json entry;
        qint64 attempts;
        qint64 correct;
    };
    const Case cases[] = {
        {"listen only counts the word, not an attempt",
         answer(at(3, 2), "", std::nullopt, " listen_only "), 0, 0},
        {"without r the typed text decides, case and spaces aside",
         answer(at(3, 2), "  APPLE ", std::nullopt), 1, 1},
        {"without r a different text is wrong", answer(at(3, 2), "apples", std::nullopt), 1, 0},
        {"r yes is correct", Json{{"t", at(3, 2)}, {"v", "x"}, {"r", " Yes "}}, 1, 1},
        {"r 0 is wrong though the text matches", Json{{"t", at(3, 2)}, {"v", "apple"}, {"r", 0}}, 1,
         0},
        {"r on is not a true word", Json{{"t", at(3, 2)}, {"v", "apple"}, {"r", "on"}}, 1, 0},
    };
    for (const Case& c : cases) {
        const Json data = {
            {"book", book(Json::array({section(
                         "s", Json::array({word("w", "apple", Json::array({c.entry}))}))}))}};
        const Json statistics = build(data);
        const Json& day = dayOf(statistics, "book", "20240302");
        EXPECT_EQ(keys(day, "learned_word_keys"), QStringList{"book/s/id:w"}) << c.name;
        EXPECT_EQ(jsonInt(jsonValueAt(day, "practice_attempts")), c.attempts) << c.name;
        EXPECT_EQ(jsonInt(jsonValueAt(day, "correct_attempts")), c.correct) << c.name;
        EXPECT_EQ(keys(day, "attempt_keys").size(), c.attempts) << c.name;
    }
}

TEST(StatisticsRebuild, reviewWordsCountUnderTheirBook) {
    // GIVEN two books and review words naming a book, named only by their text, or by neither
    const Json data = {
        {"alpha",
         book(Json::array({section("a", Json::array({word("1", "apple"), word("2", "kiwi")}))}))},
        {"beta",
         book(Json::array({section("b", Json::array({word("3", "pear"), word("4", "kiwi")}))}))},
        {"review_corpus",
         book(Json::array(
             {section("20240302",
                      [] {
                          Json named = word("r1", "kiwi", Json::array({answer(at(3, 2), "kiwi")}));
                          named["source_corpus_name"] = "beta";
                          Json unknownSource =
                              word("r2", "pear", Json::array({answer(at(3, 2), "pear")}));
                          unknownSource["corpus_name"] = "gone";
                          return Json::array(
                              {named, unknownSource,
                               word("r3", "kiwi", Json::array({answer(at(3, 2), "kiwi")})),
                               word("r4", "plum", Json::array({answer(at(3, 2), "plum")}))});
                      }())}))},
    };
    const Json statistics = build(data);
    // THEN every entry is a review, under the named book, the only holder, or the review corpus
    EXPECT_EQ(keys(dayOf(statistics, "beta", "20240302"), "reviewed_word_keys"),
              (QStringList{"review_corpus/20240302/id:r1", "review_corpus/20240302/id:r2"}));
    EXPECT_EQ(keys(dayOf(statistics, "review_corpus", "20240302"), "reviewed_word_keys"),
              (QStringList{"review_corpus/20240302/id:r3", "review_corpus/20240302/id:r4"}));
    EXPECT_TRUE(keys(dayOf(statistics, "beta", "20240302"), "learned_word_keys").isEmpty());
}

TEST(StatisticsRebuild, pendingReviewsGoToTheWordsBooksAndTheMissingToTheReviewCorpus) {
    // GIVEN a review day of 8 words, 10 planned, 3 answered that day, 1 answered the day before
    Json words = Json::array();
    for (int i = 0; i < 8; ++i) {
        const std::string id = std::to_string(i);
        Json w = word(id.c_str(), ("w" + id).c_str());
        w["source_corpus_name"] = "alpha";
        if (i < 3) {
            w["input_history"] = Json::array({answer(at(3, 5), "x")});
        } else if (i == 3) {
            w["input_history"] = Json::array({answer(at(3, 4), "x"), Json{{"v", "untimed"}}});
        }
        words.push_back(w);
    }
    Json reviewDay = section("20240305", words);
    reviewDay["words_number"] = "10";
    const Json data = {
        {"alpha", book(Json::array({section("a", Json::array({word("1", "w0")}))}))},
        {"review_corpus", book(Json::array({reviewDay,
                                            [] {
                                                Json notADay = section(
                                                    "2024035", Json::array({word("z", "zz")}));
                                                notADay["words_number"] = 4;
                                                return notADay;
                                            }()}))},
    };
    // AND a previous record with another pending count that day
    const Json previous = {{"corpora", {{"alpha", {{"20240305", {{"pending_review_words", 9}}}}}}}};
    const Json statistics = build(data, previous);
    // THEN 5 wait under the book, 2 under the review corpus, and the old count is gone
    EXPECT_EQ(dayOf(statistics, "alpha", "20240305")["pending_review_words"], 5);
    EXPECT_EQ(dayOf(statistics, "review_corpus", "20240305")["pending_review_words"], 2);
    EXPECT_FALSE(jsonHasKey(jsonValueAt(statistics["corpora"], "review_corpus"), "2024035"));
}

TEST(StatisticsRebuild, attemptKeysKeepTheLast256Added) {
    // GIVEN 300 answers of one word on one day, newest first
    Json history = Json::array();
    for (int i = 0; i < 300; ++i) {
        history.push_back(answer(at(3, 2) + 299 - i, "apple"));
    }
    const Json data = {
        {"book", book(Json::array({section("s", Json::array({word("w", "apple", history)}))}))}};
    const Json statistics = build(data);
    const Json& day = dayOf(statistics, "book", "20240302");
    // THEN every answer counts, and the keys of positions 44 … 299 remain in order
    EXPECT_EQ(day["practice_attempts"], 300);
    const QStringList attemptKeys = keys(day, "attempt_keys");
    ASSERT_EQ(attemptKeys.size(), 256);
    EXPECT_TRUE(attemptKeys.first().endsWith("/true/44"));
    EXPECT_TRUE(attemptKeys.last().endsWith("/true/299"));
}

TEST(StatisticsRebuild, thePreviousRecordKeepsItsEffort) {
    const Json data = {
        {"book", book(Json::array({section("s", Json::array({word("w", "apple", [] {
                                               Json history = Json::array();
                                               for (int i = 0; i < 20; ++i) {
                                                   history.push_back(answer(at(3, 2) + i, "apple"));
                                               }
                                               for (int i = 0; i < 60; ++i) {
                                                   history.push_back(answer(at(3, 3) + i, "apple"));
                                               }
                                               return history;
                                           }())}))}))}};
    const Json previous = Json::parse(R"({"version": 3, "extra": 1, "corpora": {
        "book": {"20240302": {"practice_attempts": "50", "correct_attempts": 45,
                              "practice_duration_seconds": 7.6, "attempt_keys": ["old"],
                              "started_section_keys": ["9:9"]},
                 "20240303": {"practice_attempts": 50}},
        "removed": {"20240301": {"learned_word_keys": ["removed/s/id:x", " "],
                                 "reviewed_word_keys": ["removed/s/id:y"]}},
        " ": {"20240301": {"learned_word_keys": ["blank"]}}}})");
    const Json statistics = build(data, previous);
    const Json& second = dayOf(statistics, "book", "20240302");
    // THEN the greater counts win, the old attempt keys follow the rebuilt ones
    EXPECT_EQ(second["practice_attempts"], 50);
    EXPECT_EQ(second["correct_attempts"], 45);
    EXPECT_EQ(second["practice_duration_seconds"], 8);
    EXPECT_EQ(keys(second, "attempt_keys").size(), 21);
    EXPECT_EQ(keys(second, "attempt_keys").last(), "old");
    EXPECT_FALSE(jsonHasKey(second, "started_section_keys"));
    EXPECT_EQ(dayOf(statistics, "book", "20240303")["practice_attempts"], 60);
    // AND the words of a book no longer stored survive; nothing outside the corpora carries over
    EXPECT_EQ(keys(dayOf(statistics, "removed", "20240301"), "learned_word_keys"),
              QStringList{"removed/s/id:x"});
    EXPECT_EQ(keys(dayOf(statistics, "removed", "20240301"), "reviewed_word_keys"),
              QStringList{"removed/s/id:y"});
    EXPECT_FALSE(jsonHasKey(statistics["corpora"], " "));
    EXPECT_FALSE(jsonHasKey(statistics, "extra"));
}

TEST(StatisticsRebuild, aRepeatOfAnAttemptKeyTheBoundDroppedStaysOut) {
    // GIVEN a previous day of 257 attempt keys and then the first again, padded and plain
    Json attempts = Json::array();
    for (int i = 0; i < 257; ++i) {
        attempts.push_back("q" + std::to_string(i));
    }
    attempts.push_back(" q0 ");
    attempts.push_back("q0");
    const Json previous = {{"corpora", {{"book", {{"20240302", {{"attempt_keys", attempts}}}}}}}};
    // WHEN rebuilt with it
    const QStringList kept = keys(dayOf(build(Json::object(), previous), "book", "20240302"),
                                  "attempt_keys");
    // THEN the bound drops the first, and its repeats do not bring it back
    ASSERT_EQ(kept.size(), 256);
    EXPECT_EQ(kept.first(), "q1");
    EXPECT_EQ(kept.last(), "q256");
}

TEST(StatisticsRebuild, rebuildingWithItsOwnRecordGivesTheSameRecord) {
    // GIVEN books whose keys are and are not their own trimmed ASCII texts, a day past the
    // attempt bound, practice seconds and a review word, rebuilt once
    Json many = Json::array();
    for (int i = 0; i < 300; ++i) {
        many.push_back(answer(at(3, 2) + i, i % 2 ? "äpfel" : "x"));
    }
    Json practiced = word("p", "Pear");
    practiced["practiced"] = true;
    practiced["time"] = "2024-03-04 08:00:00";
    const Json data = {
        {" Bücher ",
         book(Json::array({section(" s ", Json::array({word(" ключ ", "Äpfel", many),
                                                       word("", " ΣΟΦΟΣ ",
                                                            Json::array({answer(at(3, 3), "σοφος"),
                                                                         answer(at(3, 2), "x")})),
                                                       word("bad\xff", "x",
                                                            Json::array({answer(at(3, 2), "x")})),
                                                       practiced}))}))},
        {"book", book(Json::array({section("s", Json::array({word("w", "apple",
                                                    Json::array({answer(at(3, 5), "apple"),
                                                                 answer(at(3, 4), "x")}))}))}))},
        {"review_corpus",
         book(Json::array({section("20240302",
                                   Json::array({word("r", "apple",
                                                     Json::array({answer(at(3, 2), "apple")})),
                                                word("r2", "kiwi")}))}))}};
    const Json byCorpus = {{"book", {{"20240304", 60}}}};
    const Json once = build(data, std::nullopt, byCorpus);
    // WHEN rebuilt again with that record as the previous one
    const Json twice = build(data, once, byCorpus);
    // THEN nothing changes: no key doubles, no count grows, nothing moves
    EXPECT_EQ(twice.dump(-1, ' ', false, Json::error_handler_t::replace),
              once.dump(-1, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(keys(dayOf(once, "Bücher", "20240302"), "attempt_keys").size(), 256);
}

TEST(StatisticsRebuild, storedListsAreReadTrimmedAsTextsWithoutRepeats) {
    // GIVEN a previous day whose lists hold padded, repeated, non-text, non-ASCII and broken
    // UTF-8 items
    const Json previous = {
        {"corpora",
         {{"book",
           {{"20240302",
             {{"learned_word_keys",
               Json::array({" k1 ", "k1", 7, nullptr, "", "\t", "ключ", "\u00a0ключ\u3000", true,
                            "bad\xff", "k2"})},
              {"attempt_keys", Json::array({"a", " a", "\xc3\x9c", 3, "a"})}}}}}}}};
    // WHEN rebuilt with it
    const Json statistics = build(Json::object(), previous);
    const Json& day = dayOf(statistics, "book", "20240302");
    // THEN each list holds the first of each text form, trimmed, blanks dropped
    EXPECT_EQ(keys(day, "learned_word_keys"),
              (QStringList{"k1", "7", QString::fromUtf8("ключ"), "true",
                           QStringLiteral("bad\uFFFD"), "k2"}));
    EXPECT_EQ(keys(day, "attempt_keys"), (QStringList{"a", QString::fromUtf8("\xc3\x9c"), "3"}));
}

TEST(StatisticsRebuild, answersOutsideAsciiKeepTheirTextsInTheAttemptKey) {
    // GIVEN a non-ASCII word typed in capitals with spaces, an answer with a text time, a
    // numeric text and a result as text, and one with a broken text
    const qint64 time = at(3, 2);
    const Json history = Json::array({
        Json{{"t", time}, {"v", " ÄPFEL "}},
        Json{{"t", std::to_string(time)}, {"v", 5}, {"r", " Yes "}},
        Json{{"t", time + 1}, {"v", "äpfel\xff"}},
    });
    const Json data = {
        {"Bücher", book(Json::array({section("s", Json::array({word("w", "Äpfel", history)}))}))}};
    const Json statistics = build(data);
    const Json& day = dayOf(statistics, "Bücher", "20240302");
    // THEN the first two are right and the keys hold each value's text
    EXPECT_EQ(day["practice_attempts"], 3);
    EXPECT_EQ(day["correct_attempts"], 2);
    const QString word = QString::fromUtf8("Bücher/s/id:w");
    EXPECT_EQ(keys(day, "learned_word_keys"), QStringList{word});
    EXPECT_EQ(keys(day, "attempt_keys"),
              (QStringList{word + QStringLiteral("/%1/ ").arg(time) + QString::fromUtf8("ÄPFEL") +
                               " //0",
                           word + QStringLiteral("/%1/5/ Yes /1").arg(time),
                           word + QStringLiteral("/%1/").arg(time + 1) +
                               QString::fromUtf8("äpfel") + QChar(0xFFFD) + "//2"}));
}

TEST(StatisticsRebuild, answersCountOnTheirLocalDayAroundMidnightAndClockChanges) {
    // Berlin's days of 23 and 25 hours and plain days, the last and first second of each; the
    // answers are spread over many words so that later ones find days already seen.
    const struct {
        QDate date;
        QTime time;
        const char* day;
    } cases[] = {
        {QDate(2024, 3, 30), QTime(23, 59, 59), "20240330"},
        {QDate(2024, 3, 31), QTime(0, 0, 0), "20240331"},
        {QDate(2024, 3, 31), QTime(23, 59, 59), "20240331"},
        {QDate(2024, 4, 1), QTime(0, 0, 0), "20240401"},
        {QDate(2024, 10, 27), QTime(0, 0, 0), "20241027"},
        {QDate(2024, 10, 27), QTime(23, 59, 59), "20241027"},
        {QDate(2024, 10, 28), QTime(0, 0, 0), "20241028"},
        {QDate(2024, 3, 30), QTime(0, 0, 0), "20240330"},
        {QDate(2024, 10, 26), QTime(23, 59, 59), "20241026"},
    };
    Json words = Json::array();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string id = std::to_string(round) + "-" + std::to_string(i);
            const qint64 second = QDateTime(cases[i].date, cases[i].time).toSecsSinceEpoch();
            // Milliseconds as well as seconds.
            const Json t = round == 0 ? Json(second) : Json(second * 1000);
            words.push_back({{"id", id}, {"word", "w" + id},
                             {"input_history", Json::array({{{"t", t}, {"v", "w" + id}}})}});
        }
    }
    const Json statistics = build({{"book", book(Json::array({section("s", words)}))}});
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const QString key = QStringLiteral("book/s/id:%1-%2").arg(round).arg(i);
            EXPECT_TRUE(keys(dayOf(statistics, "book", cases[i].day), "learned_word_keys")
                            .contains(key))
                << cases[i].day << " " << cases[i].time.toString().toStdString();
        }
    }
}

TEST(StatisticsRebuild, booksAndDaysKeepTheOrderTheyWereFirstMet) {
    // GIVEN a book answered on two days, the later first, and a previous record with a day of
    // its own before those, and a book no longer stored
    const Json data = {
        {"b", book(Json::array({section("s", Json::array({word("w", "pear",
                                                   Json::array({answer(at(3, 5), "pear"),
                                                                answer(at(3, 4), "pear")}))}))}))},
        {"a", book(Json::array({section("s", Json::array({word("w", "apple",
                                                   Json::array({answer(at(3, 2), "apple")}))}))}))}};
    const Json previous = Json::parse(R"({"corpora": {
        "a": {"20240301": {"practice_attempts": 1}, "20240302": {"practice_attempts": 9}},
        "gone": {"20240301": {"practice_attempts": 2}}}})");
    // WHEN rebuilt with it
    const Json statistics = build(data, previous);
    // THEN books and days come in the order first met: the answers', then the previous record's
    auto keysOf = [](const Json& map) {
        QStringList names;
        for (auto it = map.begin(); it != map.end(); ++it) {
            names.append(QString::fromStdString(it.key()));
        }
        return names;
    };
    EXPECT_EQ(keysOf(statistics["corpora"]), (QStringList{"b", "a", "gone"}));
    EXPECT_EQ(keysOf(statistics["corpora"]["b"]), (QStringList{"20240305", "20240304"}));
    EXPECT_EQ(keysOf(statistics["corpora"]["a"]), (QStringList{"20240302", "20240301"}));
    EXPECT_EQ(keysOf(dayOf(statistics, "a", "20240302")),
              (QStringList{"learned_word_keys", "attempt_keys", "practice_attempts",
                           "correct_attempts", "started_section_keys"}));
    EXPECT_EQ(dayOf(statistics, "a", "20240302")["practice_attempts"], 9);
}

TEST(StatisticsRebuild, practiceSecondsGoPerBookOrElseToTheLegacyCorpus) {
    const Json byCorpus = {{"book", {{"20240302", 120}}}, {"other", Json::object()}};
    const Json daily = {{"20240302", 300}, {"20240303", 60}};
    const Json perBook = build(Json::object(), std::nullopt, byCorpus, daily);
    EXPECT_EQ(dayOf(perBook, "book", "20240302")["practice_duration_seconds"], 120);
    EXPECT_FALSE(jsonHasKey(perBook["corpora"], "__legacy__"));
    const Json legacy = build(Json::object(), std::nullopt, {{"book", Json::object()}}, daily);
    EXPECT_EQ(dayOf(legacy, "__legacy__", "20240302")["practice_duration_seconds"], 300);
    EXPECT_EQ(dayOf(legacy, "__legacy__", "20240303")["practice_duration_seconds"], 60);
}

TEST(StatisticsRebuild, anAnswerTimeTooLargeToBeADateSkipsOnlyThatEntry) {
    // GIVEN one word answered at an impossible time and at a real one
    const Json data = {
        {"book",
         book(Json::array({section(
             "s", Json::array({word("w", "apple",
                                    Json::array({answer(9'000'000'000'000'000'000LL, "apple"),
                                                 answer(at(3, 2), "apple")}))}))}))}};
    // WHEN rebuilt THEN the real answer counts
    const Json statistics = build(data);
    const Json& day = dayOf(statistics, "book", "20240302");
    EXPECT_EQ(day["practice_attempts"], 1);
    EXPECT_EQ(keys(day, "learned_word_keys"), QStringList{"book/s/id:w"});
}

TEST(StatisticsRebuild, sectionsCountOnTheirActivityDay) {
    Json done =
        section("a", Json::array({word("w", "apple", Json::array({answer(at(3, 2), "apple")}))}));
    done["practice"] = "true";
    done["record_time"] = "2024-03-06T10:00:00";
    Json untimed = section("b", Json::array({word("v", "pear")}));
    untimed["practice"] = true;
    Json byAnswer =
        section("c", Json::array({word("u", "kiwi", Json::array({answer(at(3, 7), "kiwi")}))}));
    const Json statistics = build({{"book", book(Json::array({done, untimed, byAnswer}))}});
    EXPECT_EQ(keys(dayOf(statistics, "book", "20240306"), "started_section_keys"),
              QStringList{"0:0"});
    EXPECT_EQ(keys(dayOf(statistics, "book", "20240306"), "completed_section_keys"),
              QStringList{"0:0"});
    EXPECT_EQ(keys(dayOf(statistics, "book", "20240307"), "started_section_keys"),
              QStringList{"0:2"});
}

TEST(StatisticsRebuild, theWorkerStampsTheRecord) {
    InitialStatisticsBuildRequest request;
    request.replacementRevision = 4;
    const Json unstamped = buildInitialStatisticsInBackground(request);
    EXPECT_FALSE(jsonHasKey(unstamped, "corpus_data_timestamp"));
    EXPECT_EQ(unstamped["corpus_data_replacement_revision"], 4);
    request.corpusTimestamp = "1700000000";
    EXPECT_EQ(buildInitialStatisticsInBackground(request)["corpus_data_timestamp"], "1700000000");
}

TEST(StatisticsReaders, integersAndTimes) {
    const struct {
        Json value;
        qint64 integer;
    } integers[] = {
        {7, 7},
        {"7", 7},
        {" -7 ", -7},
        {"7.5", 0},
        {7.5, 8},
        {-7.5, -8},
        {"0x1F", 31},
        {"-0x1f", -31},
        {"0x", 0},
        {"9223372036854775808", 0},
        {"0x8000000000000000", 0},
        {true, 0},
        {nullptr, 0},
    };
    for (const auto& c : integers) {
        EXPECT_EQ(readInt(c.value), c.integer) << c.value.dump();
    }
    // Seconds below 1e11, milliseconds from there; zoned ISO times keep their UTC date.
    EXPECT_EQ(historyTime(1709370000)->toSecsSinceEpoch(), 1709370000);
    EXPECT_EQ(historyTime("100000000000")->toMSecsSinceEpoch(), 100000000000);
    EXPECT_FALSE(historyTime(0));
    EXPECT_FALSE(historyTime("soon"));
    const std::optional<QDateTime> zoned = isoDateTime("2024-03-02T23:30:00Z");
    ASSERT_TRUE(zoned);
    EXPECT_EQ(LearningStatisticsStorage::dayKey(*zoned), "20240302");
    EXPECT_EQ(LearningStatisticsStorage::dayKey(*isoDateTime("20240302 23:30")), "20240302");
    EXPECT_EQ(LearningStatisticsStorage::dayKey(*isoDateTime("2024-02-30")), "20240301");
}

}  // namespace
}  // namespace corvanta
