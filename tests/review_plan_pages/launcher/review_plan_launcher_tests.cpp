// The review launcher's road from a calendar row to a section: the stored indexes, the id
// search, and the id deciding when the section at the stored place is another one.
#include "pages/review_plan/launcher/review_plan_dictation_launcher.h"

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "practice_json.h"
#include "services/utils/user_facing_error_message.h"
#include "toast_texts.h"

#include <stdexcept>
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing_json::j;

// Book "book": chapter 0 holds sections "a" and "b", chapter 1 holds " 7 " (a number id with
// blanks around), a second section of id 7, an article-type section "art" and one without id.
const char* kCorpus = R"({
  "book": [
    {"chapter_data": [{"id": "a", "type": "word"}, {"id": "b"}]},
    "not a chapter",
    {"chapter_data": [{"id": " 7 "}, {"id": 7}, {"id": "art", "type": " BOOK "}, {"type": "word"}]}
  ],
  "corpus_info": [{"corpus_name": "book", "corpus_label": "Book From Info"}]
})";

// The environment's callbacks capture this, so an instance must not be copied or moved. Tests
// change the fields after construction and the launcher sees the change, because the callbacks
// read them at each call.
struct Launch {
    int corpusReads = 0;
    std::optional<std::string> readFailure;
    QHash<QString, QString> cached;
    Json corpus = j(kCorpus);
    std::unique_ptr<ReviewPlanDictationLauncher> launcher;

    Launch() {
        ReviewPlanDictationLauncherEnvironment environment;
        environment.corpusReader = [this]() -> QCoro::Task<std::shared_ptr<const Json>> {
            // Counted before a possible failure, so an attempt that throws is counted too.
            ++corpusReads;
            if (readFailure) {
                throw std::runtime_error(*readFailure);
            }
            // Hands out a copy of the corpus as shared constant data, so the launcher cannot alter
            // the fixture.
            co_return std::make_shared<const Json>(corpus);
        };
        environment.cachedLabels = [this]() -> QCoro::Task<QHash<QString, QString>> {
            // The labels are keyed by corpus name, and an entry may be blank, which is different
            // from having no entry.
            QHash<QString, QString> labels = cached;
            co_return labels;
        };
        environment.locale = [] { return QStringLiteral("en"); };
        // Opening does nothing here: these tests look at the resolved target, the callbacks'
        // counters or the toast, not at the dictation page.
        environment.openDictation = [](QObject*, QString, QString, std::optional<int>,
                                       std::optional<int>, std::optional<bool>) {};
        launcher = std::make_unique<ReviewPlanDictationLauncher>(std::move(environment));
    }

    // Only the row's record is filled. The outcome wraps an optional target in another optional,
    // so value_or flattens "failed" and "no target" into one empty result; the error check before
    // it keeps a failure from passing as a row without a target.
    std::optional<ReviewPlanDictationTarget> resolve(const char* record) {
        ReviewCalendarRow row;
        row.record = j(record);
        auto outcome = test::awaitOutcome(launcher->resolveTarget(row));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }
};

// Positions are zero-based and count every entry of the stored array, usable or not. The text
// entry in the sample book takes index 1, so the chapter after it is number 2.
struct Place {
    int chapter;
    int test;
};

// GIVEN rows of the section calendar WHEN they are resolved THEN each opens the section its
// stored place or its id names, and a moved section is found by its id.
TEST(ReviewPlanLauncherTarget, resolvesStoredPlacesAndIdsAndFollowsMovedSections) {
    struct Case {
        const char* name;
        const char* record;
        std::optional<Place> place;
    };
    // A readable stored place is dropped only when the section there carries a different id. Place
    // 0/0 holds "a", so a record with id "b" is searched for and found at 0/1, while "zz" is found
    // nowhere and gives no target. A place past the end, or a section without an id, contradicts
    // nothing and is kept. An index of -1 or "x" is no place at all, so the id decides: " 7" is
    // trimmed and matches the first of the two sections with id 7, at 2/0.
    const Case cases[] = {
        {"stored place, same id there", R"({"corpus_name":"book","chapter_index":0,"test_index":1,"id":"b"})", Place{0, 1}},
        {"stored place as text", R"({"corpus_name":"book","chapter_index":2,"test_index":"3"})", Place{2, 3}},
        {"stored place past the book's end", R"({"corpus_name":"book","chapter_index":5,"test_index":0,"id":"a"})", Place{5, 0}},
        {"section moved: another id at the place", R"({"corpus_name":"book","chapter_index":0,"test_index":0,"id":"b"})", Place{0, 1}},
        {"moved and gone", R"({"corpus_name":"book","chapter_index":0,"test_index":0,"id":"zz"})", std::nullopt},
        {"id-less section at the place", R"({"corpus_name":"book","chapter_index":2,"test_index":3,"id":"a"})", Place{2, 3}},
        {"record without id keeps its place", R"({"corpus_name":"book","chapter_index":0,"test_index":1})", Place{0, 1}},
        {"negative index: by id, trimmed", R"({"corpus_name":"book","chapter_index":0,"test_index":-1,"id":" 7"})", Place{2, 0}},
        {"index not a number: by id", R"({"corpus_name":"book","chapter_index":"x","test_index":1,"id":"a"})", Place{0, 0}},
        {"no index, no id", R"({"corpus_name":"book"})", std::nullopt},
        {"review corpus", R"({"corpus_name":"review_corpus","chapter_index":0,"test_index":0})", std::nullopt},
        {"no corpus name", R"({"chapter_index":0,"test_index":0})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh launcher for each case, so no cached label or read count carries over.
        Launch launch;
        const auto target = launch.resolve(c.record);
        // Both sides must agree on whether there is a target before the place is read, since
        // c.place is dereferenced below.
        ASSERT_EQ(target.has_value(), c.place.has_value());
        if (target) {
            EXPECT_EQ(target->corpusName, QStringLiteral("book"));
            EXPECT_EQ(target->chapterIndex, c.place->chapter);
            EXPECT_EQ(target->testIndex, c.place->test);
        }
    }
}

TEST(ReviewPlanLauncherTarget, neverReadsTheBookForTheReviewCorpusOrAnIdLessStoredPlace) {
    Launch launch;
    // The review corpus is refused by its name alone, even though the id "a" exists in the sample
    // book.
    EXPECT_FALSE(launch.resolve(R"({"corpus_name":"review_corpus","id":"a"})"));
    // Without an id there is nothing to compare with the book, so the stored place is taken as it
    // is. Place 1/1 even points into the entry that is not a chapter, which would only be noticed
    // by reading.
    EXPECT_TRUE(launch.resolve(R"({"corpus_name":"book","chapter_index":1,"test_index":1})"));
    EXPECT_EQ(launch.corpusReads, 0);
}

// GIVEN a row's label sources WHEN it is resolved THEN the cached label wins, even when blank,
// then the row's label, then the book's, then the corpus name.
TEST(ReviewPlanLauncherTarget, picksTheLabelInOrder) {
    struct Case {
        const char* name;
        std::optional<QString> cached;
        const char* record;
        const char* label;
    };
    // Labels are trimmed, so " Cached " becomes "Cached", and a blank cached label becomes empty
    // without falling back to "Row". A place without an id gets along without the book, so with no
    // row label the corpus name "book" is used although the book has a label of its own. The last
    // row has no indexes and is searched for by id; there the book's label comes before "Row".
    const Case cases[] = {
        {"cached wins", QStringLiteral(" Cached "), R"({"corpus_name":"book","corpus_label":"Row","chapter_index":0,"test_index":0})", "Cached"},
        {"blank cached is used", QStringLiteral("  "), R"({"corpus_name":"book","corpus_label":"Row","chapter_index":0,"test_index":0})", ""},
        {"row label by place", std::nullopt, R"({"corpus_name":"book","corpus_label":"Row","chapter_index":0,"test_index":0})", "Row"},
        {"name by place", std::nullopt, R"({"corpus_name":"book","chapter_index":0,"test_index":0})", "book"},
        {"book info by id", std::nullopt, R"({"corpus_name":"book","corpus_label":"Row","id":"a"})", "Book From Info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        // An entry is added only for cases that have one, which keeps "nothing cached" apart from
        // "cached but blank".
        if (c.cached) {
            launch.cached.insert(QStringLiteral("book"), *c.cached);
        }
        const auto target = launch.resolve(c.record);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->corpusLabel, QString::fromUtf8(c.label));
    }
}

TEST(ReviewPlanLauncherTarget, readsTheArticleFlagBeforeTheType) {
    struct Case {
        const char* record;
        bool article;
    };
    // The flag decides whenever it can be read: 1 and " TRUE " mean an article, and "0" means none
    // even beside the type "article". "maybe" cannot be read, so the type decides, in any letter
    // case. Rows with only an id take the type of the section found in the book: " BOOK " on "art"
    // counts as an article, "word" on "a" does not.
    const Case cases[] = {
        {R"({"corpus_name":"book","chapter_index":0,"test_index":0,"is_article":1})", true},
        {R"({"corpus_name":"book","chapter_index":0,"test_index":0,"is_article":" TRUE "})", true},
        {R"({"corpus_name":"book","chapter_index":0,"test_index":0,"is_article":"0","type":"article"})", false},
        {R"({"corpus_name":"book","chapter_index":0,"test_index":0,"is_article":"maybe","type":"Article"})", true},
        {R"({"corpus_name":"book","id":"art"})", true},
        {R"({"corpus_name":"book","id":"a"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Launch launch;
        const auto target = launch.resolve(c.record);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->isArticle, c.article);
    }
}

TEST(ReviewPlanLauncherOpen, aGuestIsSentToLoginAndABlankDayOpensNothing) {
    Launch launch;
    int logins = 0;
    int prepared = 0;
    // A bare QObject is enough as the view, since neither call gets as far as opening a page.
    QObject view;
    ASSERT_TRUE(test::awaitOutcome(launch.launcher->open(
                                       &view, [&](const ReviewPlanState&) { ++prepared; },
                                       [&] { ++logins; }, QStringLiteral("20240310"),
                                       std::nullopt))
                    .value);
    // No user was passed, so the login callback runs once and the day is not looked at further.
    EXPECT_EQ(logins, 1);
    LoginUser user;
    user.email = QStringLiteral("learner@example.com");
    ASSERT_TRUE(test::awaitOutcome(launch.launcher->open(
                                       &view, [&](const ReviewPlanState&) { ++prepared; },
                                       [&] { ++logins; }, QStringLiteral("   "), user))
                    .value);
    // The counter still holds the guest's call, so 1 means that the signed-in learner was not sent
    // to login. The day of three blanks then ends the call before the prepare callback.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(prepared, 0);
}

// GIVEN a book that cannot be read, with a technical text naming the server WHEN a calendar row
// opens it THEN the learner reads the failure in the shown words, without the address.
TEST(ReviewPlanLauncherOpen, aFailedReadIsToldWithoutTheTechnicalText) {
    // Toasts outlast a single test, and the text is compared as a whole below, so older ones have
    // to go first.
    testing::clearToasts();
    Launch launch;
    const std::string technical = "connect to https://cdn.corvanta.test:8443/book failed";
    launch.readFailure = technical;
    QObject view;
    LoginUser user;
    user.email = QStringLiteral("learner@example.com");
    ReviewCalendarRow row;
    // The id matters here: it makes the launcher read the book to check the section at 0/0, and
    // that read is what fails. A row with indexes but no id would be resolved without a read, and
    // no failure would occur.
    row.record = j(R"({"corpus_name":"book","chapter_index":0,"test_index":0,"id":"a"})");
    // The call still completes normally, because the failed read is turned into a toast instead of
    // being passed on to the caller.
    ASSERT_TRUE(test::awaitOutcome(launch.launcher->openSection(&view, {}, row, user)).value);
    EXPECT_EQ(testing::toastTexts(),
              UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                         {UserFacingErrorMessage::from(QString::fromStdString(technical))}));
    // The expected text above is built with the same conversion as the toast, so it would still
    // match if that conversion let the address through. Looking for the port number checks this
    // independently.
    EXPECT_FALSE(testing::toastTexts().contains(QStringLiteral("8443")));
}

}  // namespace
}  // namespace corvanta
