#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

#include "eventually.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "toast_texts.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <memory>
#include <string>
#include <utility>

namespace corvanta {
namespace {

Json chapter(const char* name, std::initializer_list<const char*> sections,
             std::initializer_list<const char*> tags = {}) {
    Json list = Json::array();
    for (const char* section : sections) {
        list.push_back(Json{{"name", section}, {"words_data", Json::array()}});
    }
    Json tagList = Json::array();
    for (const char* tag : tags) {
        tagList.push_back(tag);
    }
    return Json{{"chapter_name", name}, {"chapter_data", list}, {"tags", tagList}};
}

LoginUser user(const char* email) {
    LoginUser u;
    u.email = QString::fromUtf8(email);
    return u;
}

QStringList namesOf(const PersonalVocabularyController& controller) {
    QStringList names;
    for (const auto& entry : controller.displayChapters()) {
        names << entry.second.chapterName;
    }
    return names;
}

class VocabularyControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<PersonalVocabularyController> make(
        Json stored, std::optional<LoginUser> who = user("a@b.c")) {
        repository = std::make_shared<InMemoryPersonalCorpusRepository>(std::move(stored));
        PersonalVocabularyEnvironment environment;
        environment.repository = repository;
        environment.readWrongWordPayloads = [this]() -> QCoro::Task<std::optional<Json>> {
            const std::optional<Json> answer = wrongWords;
            ++wrongWordReads;
            if (std::exchange(holdWrongWords, false)) {
                co_await wrongWordsGate.wait();
            }
            co_return answer;
        };
        environment.confirm = [this](QString title, QString message, QString) -> QCoro::Task<bool> {
            confirmTexts << title + u'|' + message;
            if (holdConfirm) {
                co_await confirmGate.wait();
            }
            co_return confirmAnswer;
        };
        environment.nameDialog =
            [this](PersonalVocabularyNameDialog) -> QCoro::Task<std::optional<QString>> {
            if (holdName) {
                co_await nameGate.wait();
            }
            co_return nameAnswer;
        };
        environment.fileService = [this] {
            PersonalChapterFileService::Options options;
            options.saveBackupFile = [this](QString name, QString) -> QCoro::Task<QString> {
                if (failBackup) {
                    throw std::runtime_error("disk full");
                }
                backups << name;
                co_return name;
            };
            return std::make_unique<PersonalChapterFileService>(nullptr, std::move(options));
        };
        environment.openEditor =
            [this](PersonalVocabularyEditorRequest request) -> QCoro::Task<bool> {
            openedPages << request.pageId;
            co_return false;
        };
        auto controller =
            std::make_unique<PersonalVocabularyController>(std::move(environment), std::move(who));
        controller->setCallbacks([this] { ++loginRequests; }, {});
        controller->init();
        settle(*controller);
        return controller;
    }
    // A restore replaces the stored chapters with "B" and "C", and the controller reloads them.
    void givenARestoreOfBAndC(PersonalVocabularyController& controller) {
        ASSERT_TRUE(test::awaitOutcome(repository->writeChapters(
                                           *InMemoryPersonalCorpusRepository::parseChapters(
                                               Json::array({chapter("B", {}), chapter("C", {})})),
                                           false))
                        .value);
        PracticeDataRevisions::instance().bumpReplacement();
        ASSERT_EVENTUALLY(controller.isLoaded() && controller.chapterCount() == 2 &&
                              controller.manager().chapters()[0].chapterName ==
                                  QStringLiteral("B"),
                          5000);
    }
    // Every queued refresh and background pass has ended.
    static void settle(PersonalVocabularyController& controller) {
        ASSERT_EVENTUALLY(controller.isLoaded() && !controller.manager().isLoading(), 5000);
        QTest::qWait(0);
        const int before = controller.revision();
        QTest::qWaitFor([&] { return false; }, 30);
        Q_UNUSED(before);
    }

    std::shared_ptr<InMemoryPersonalCorpusRepository> repository;
    std::optional<Json> wrongWords;
    // The next read of the wrong words waits for the gate.
    bool holdWrongWords = false;
    test::TaskGate wrongWordsGate;
    int wrongWordReads = 0;
    bool confirmAnswer = true;
    bool holdConfirm = false;
    QStringList confirmTexts;
    test::TaskGate confirmGate;
    std::optional<QString> nameAnswer;
    bool holdName = false;
    test::TaskGate nameGate;
    QStringList openedPages;
    QStringList backups;
    bool failBackup = false;
    int loginRequests = 0;
};

TEST(VocabularyFilter, MatchesNamesSectionsAndEveryTag) {
    const Json chapters = Json::array({
        Json{{"name", "travel words"}, {"tags", {"trip", "easy"}}, {"tests", {"airport"}}},
        Json{{"name", "food"}, {"tags", {"trip"}}, {"tests", {"market", "airport snacks"}}},
        Json{{"name", "work "}, {"tags", Json::array()}, {"tests", Json::array()}},
        Json("not a chapter"),
    });
    struct Case {
        const char* query;
        Json tags;
        Json expected;
    };
    const Case cases[] = {
        {"", Json::array(), Json::array({0, 1, 2})},
        {"airport", Json::array(), Json::array({0, 1})},        // a section name matches
        {"work ", Json::array(), Json::array({2})},             // the chapter name is not trimmed
        {"", Json::array({"trip", "easy"}), Json::array({0})},  // tags are an AND
        {"market", Json::array({"trip"}), Json::array({1})},
    };
    for (const Case& c : cases) {
        const Json request{{"chapters", chapters}, {"query", c.query}, {"tags", c.tags}};
        EXPECT_EQ(filterChapterIndicesInBackground(request), c.expected) << c.query;
    }
    EXPECT_EQ(filterChapterIndicesInBackground(Json{{"chapters", 3}}), Json::array());
}

TEST(VocabularyFilter, TheTagDialogAppendsWhatIsStillTyped) {
    const QStringList chips{QStringLiteral("trip")};
    // Both commas split; blanks and empty parts go; nothing is deduplicated yet.
    EXPECT_EQ(appendTypedChapterTags(chips, QStringLiteral(" easy，hard , ,trip")),
              (QStringList{QStringLiteral("trip"), QStringLiteral("easy"), QStringLiteral("hard"),
                           QStringLiteral("trip")}));
    EXPECT_EQ(appendTypedChapterTags(chips, QStringLiteral("\u3000")), chips);
    EXPECT_EQ(appendTypedChapterTags({}, QString()), QStringList());
}

TEST(VocabularyFilter, TagsKeepTheFirstSpelling) {
    EXPECT_EQ(uniqueChapterTagsInBackground(Json::array({" Trip ", "trip", "", "Easy", "EASY"})),
              Json::array({"Trip", "Easy"}));
}

TEST_F(VocabularyControllerTest, SearchAndTagsNarrowTheChapters) {
    auto controller =
        make(Json::array({chapter("Travel", {"Airport"}, {"Trip ", "easy"}),
                          chapter("Food", {"Market"}, {"trip"}), chapter("Work", {}, {})}));
    controller->setSearchQuery(QStringLiteral("   "));
    EXPECT_EQ(controller->searchQuery(), QString());
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), (QStringList{"Travel", "Food", "Work"}), 2000);

    controller->setSearchQuery(QStringLiteral(" AIRport "));
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), QStringList{"Travel"}, 2000);
    controller->setSearchQuery(QString());

    controller->toggleTag(QStringLiteral("TRIP"));
    controller->toggleTag(QStringLiteral("Easy"));
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), QStringList{"Travel"}, 2000);
    EXPECT_FALSE(controller->isTagSelected(controller->displayAvailableTagLabels().first()));
    // Another spelling of a selected tag takes it out again.
    controller->toggleTag(QStringLiteral("easy "));
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), (QStringList{"Travel", "Food"}), 2000);
    // The "all" label clears the selection and is then the selected one.
    controller->toggleTag(controller->displayAvailableTagLabels().first());
    EXPECT_TRUE(controller->selectedTags().isEmpty());
    EXPECT_TRUE(controller->isTagSelected(controller->displayAvailableTagLabels().first()));
    ASSERT_EVENTUALLY_EQ(controller->displayTagLabels(), (QStringList{"Trip", "easy"}), 2000);
}

// GIVEN a vocabulary of six hundred chapters shown through a search WHEN the search is cleared
// THEN the list of every chapter is made over several turns of the event loop, not in the call.
TEST_F(VocabularyControllerTest, ALargeVocabularyGivesWayWhileItsListIsMade) {
    Json chapters = Json::array();
    for (int i = 0; i < 600; ++i) {
        chapters.push_back(chapter(QStringLiteral("Book %1").arg(i).toUtf8().constData(), {"Unit"}, {}));
    }
    auto controller = make(std::move(chapters));
    controller->setSearchQuery(QStringLiteral("book 599"));
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), QStringList{"Book 599"}, 5000);

    controller->setSearchQuery(QString());
    EXPECT_EQ(namesOf(*controller), QStringList{"Book 599"}) << "made without giving way";
    ASSERT_EVENTUALLY_EQ(namesOf(*controller).size(), 600, 5000);
}

TEST_F(VocabularyControllerTest, DeletingRepairsTheSelection) {
    struct Case {
        int selected;
        int deleted;
        std::optional<int> expected;
        QString expectedName;
    };
    const Case cases[] = {
        {2, 2, 1, "B"},  // the selected last chapter: the new last one
        {0, 0, 0, "B"},  // the selected first chapter: the one that moves up
        {2, 0, 1, "C"},  // a chapter before the selection: the same chapter stays selected
    };
    for (const Case& c : cases) {
        auto controller = make(Json::array({chapter("A", {}), chapter("B", {}), chapter("C", {})}));
        controller->openChapter(c.selected);
        ASSERT_TRUE(test::awaitOutcome(controller->showDeleteChapterDialog(c.deleted)).value);
        EXPECT_EQ(controller->selectedChapterIndex(), c.expected);
        ASSERT_NE(controller->selectedChapter(), nullptr);
        EXPECT_EQ(controller->selectedChapter()->chapterName, c.expectedName);
    }
    EXPECT_EQ(confirmTexts.last(), QStringLiteral("personalVocabulary.delete.chapter.title|"
                                                  "personalVocabulary.delete.chapter.confirm"));
    auto only = make(Json::array({chapter("A", {})}));
    only->openChapter(0);
    ASSERT_TRUE(test::awaitOutcome(only->showDeleteChapterDialog(0)).value);
    EXPECT_FALSE(only->selectedChapterIndex().has_value());
}

TEST_F(VocabularyControllerTest, ASectionDeleteAsksAboutTheSectionAndRemovesOnlyIt) {
    auto controller = make(Json::array({chapter("A", {"one", "two"})}));
    ASSERT_TRUE(test::awaitOutcome(controller->showDeleteSectionDialog(0, 0)).value);
    EXPECT_EQ(confirmTexts,
              QStringList{QStringLiteral("personalVocabulary.delete.section.title|"
                                         "personalVocabulary.delete.section.confirm")});
    ASSERT_EVENTUALLY(controller->manager().chapters()[0].chapterData.size() == 1, 5000);
    EXPECT_EQ(controller->manager().chapters()[0].chapterData[0].name, QStringLiteral("two"));
}

TEST_F(VocabularyControllerTest, AReloadDuringTheDeleteConfirmationDeletesNothing) {
    auto controller = make(Json::array({chapter("A", {}), chapter("B", {})}));
    holdConfirm = true;
    QCoro::Task<> deleting = controller->showDeleteChapterDialog(0);
    // A second request while the confirmation is open is ignored.
    ASSERT_TRUE(test::awaitOutcome(controller->showDeleteChapterDialog(1)).value);
    // A restore puts other data in place meanwhile: "B" now sits at index 0.
    ASSERT_NO_FATAL_FAILURE(givenARestoreOfBAndC(*controller));
    confirmGate.release();
    ASSERT_TRUE(test::awaitOutcome(std::move(deleting)).value);
    QTest::qWait(20);
    ASSERT_EQ(controller->chapterCount(), 2);
    EXPECT_EQ(controller->manager().chapters()[0].chapterName, QStringLiteral("B"));
    EXPECT_EQ(controller->manager().chapters()[1].chapterName, QStringLiteral("C"));
}

TEST_F(VocabularyControllerTest, AReloadDuringTheRenameDialogRenamesTheChapterItWasOpenedFor) {
    auto controller = make(Json::array({chapter("A", {}), chapter("B", {})}));
    holdName = true;
    nameAnswer = QStringLiteral("Renamed");
    QCoro::Task<> renaming = controller->showRenameChapterDialog(0);
    // A restore puts other data in place meanwhile: "A" is gone and "B" sits at index 0.
    ASSERT_NO_FATAL_FAILURE(givenARestoreOfBAndC(*controller));
    nameGate.release();
    ASSERT_TRUE(test::awaitOutcome(std::move(renaming)).value);
    QTest::qWait(20);
    // The chapter the dialog was opened for is gone: nothing else takes its new name.
    EXPECT_EQ(namesOf(*controller), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(VocabularyControllerTest, ReorderMapsDisplayedPositionsToChapters) {
    auto controller = make(Json::array(
        {chapter("A", {}, {"x"}), chapter("B", {}), chapter("C", {}, {"x"}), chapter("D", {})}));
    controller->openChapter(0);
    controller->toggleTag(QStringLiteral("x"));
    ASSERT_EVENTUALLY_EQ(namesOf(*controller), (QStringList{"A", "C"}), 2000);
    // The first shown chapter dropped at the end of the filtered list goes to the very end.
    controller->reorderChapters(0, 2);
    QStringList order;
    for (const PersonalChapter& c : controller->manager().chapters()) {
        order << c.chapterName;
    }
    EXPECT_EQ(order, (QStringList{"B", "C", "D", "A"}));
    EXPECT_EQ(controller->selectedChapterIndex(), 3);
    EXPECT_EQ(namesOf(*controller), (QStringList{"C", "A"}));
    EXPECT_EQ(controller->chapterReorderRevision(), 1);

    // The drag protocol applies a drop once, at the drag's end.
    controller->chapterDragStarted(1);
    controller->chapterDragEnded(0);
    controller->chapterReorderNotice(1, 0);
    order.clear();
    for (const PersonalChapter& c : controller->manager().chapters()) {
        order << c.chapterName;
    }
    EXPECT_EQ(order, (QStringList{"B", "A", "C", "D"}));
}

// GIVEN wrong answers of words the learner's own vocabulary already holds (in another case and
// spacing), of a word it lacks, and entries that are no words WHEN the page counts the wrong
// words waiting to be added THEN only the missing word counts; an unreadable list counts none.
TEST_F(VocabularyControllerTest, ThePendingWrongWordsLeaveOutTheLearnersOwnWords) {
    Json own = chapter("Mine", {});
    own["chapter_data"].push_back(Json{
        {"name", "Lesson"},
        {"words_data", Json::array({Json{{"word", " apple"}}, Json{{"word", "Kiwi"}}})}});
    wrongWords = Json::array({Json{{"word", Json{{"word", "Apple"}}}},
                              Json{{"word", Json{{"word", "kiwi "}}}},
                              Json{{"word", Json{{"word", "pear"}}}},
                              Json{{"word", Json{{"word", "  "}}}}, Json{{"word", "plum"}},
                              Json("fig")});
    auto controller = make(Json::array({own}));
    ASSERT_EVENTUALLY_EQ(controller->pendingWrongWordCount(), 1, 2000);

    wrongWords.reset();
    auto unreadable = make(Json::array({own}));
    EXPECT_EQ(unreadable->pendingWrongWordCount(), 0);
}

TEST_F(VocabularyControllerTest, AnAccountChangeDropsTheOldAccountsResults) {
    wrongWords = Json::array({Json{{"word", Json{{"word", "Apple "}}}},
                              Json{{"word", Json{{"word", "apple"}}}},
                              Json{{"word", Json{{"word", "pear"}}}}});
    auto controller = make(Json::array({chapter("A", {})}));
    ASSERT_EVENTUALLY_EQ(controller->pendingWrongWordCount(), 2, 2000);
    controller->setSearchQuery(QStringLiteral("a"));
    controller->toggleTag(QStringLiteral("t"));
    // A display pass of the old account still running is dropped. What the change first shows
    // is read at its own notice: the new account's load may finish inside the call on a busy
    // machine, when its worker is done before the load looks.
    struct Shown {
        bool loaded = true;
        bool chaptersEmpty = false;
        bool chaptersReady = true;
        int pendingWrongWords = -1;
    };
    std::optional<Shown> first;
    const QMetaObject::Connection watch =
        QObject::connect(controller.get(), &PersonalVocabularyController::changed, [&] {
            if (!first) {
                first = Shown{controller->isLoaded(), controller->displayChapters().empty(),
                              controller->displayChaptersReady(),
                              controller->pendingWrongWordCount()};
            }
        });
    controller->didUpdateUser(user("other@b.c"));
    QObject::disconnect(watch);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->loaded);
    EXPECT_TRUE(first->chaptersEmpty);
    EXPECT_FALSE(first->chaptersReady);
    EXPECT_EQ(first->pendingWrongWords, 0);
    EXPECT_EQ(controller->searchQuery(), QStringLiteral("a"));
    EXPECT_EQ(controller->selectedTags(), QStringList{"t"});
    ASSERT_EVENTUALLY(controller->isLoaded(), 5000);
}

// The wrong words are made into entries on a worker: a page left, or an account changed, while
// that runs takes none of the old read's entries.
TEST_F(VocabularyControllerTest, WrongWordsReadForAPageLeftOrAnotherAccountAreDropped) {
    Json many = Json::array();
    for (int i = 0; i < 20000; ++i) {
        many.push_back(Json{{"word", Json{{"word", "w" + std::to_string(i)}}}});
    }
    const auto workersDone = [] {
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
    };
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "the page is left" : "the account changes");
        wrongWords = many;
        holdWrongWords = true;
        wrongWordReads = 0;
        auto controller = make(Json::array({chapter("A", {})}));
        ASSERT_EVENTUALLY(wrongWordsGate.hasWaiter(), 5000);
        wrongWords = Json::array({Json{{"word", Json{{"word", "pear"}}}}});
        if (leave) {
            wrongWordsGate.release();
            controller.reset();
            workersDone();
            continue;
        }
        // The new account's words are in before the old read ends.
        controller->didUpdateUser(user("other@b.c"));
        ASSERT_EVENTUALLY(controller->isLoaded() && wrongWordReads == 2, 5000);
        ASSERT_EVENTUALLY_EQ(controller->pendingWrongWordCount(), 1, 5000);
        wrongWordsGate.release();
        workersDone();
        EXPECT_EQ(controller->wrongWordEntries().size(), 1);
        EXPECT_FALSE(QTest::qWaitFor([&] { return controller->pendingWrongWordCount() != 1; },
                                     300));
    }
}

TEST_F(VocabularyControllerTest, DeduplicatingBacksUpFirstAndKeepsToTheTagFilter) {
    Json stored = Json::array(
        {chapter("A", {"S1", "S2"}, {"x"}), chapter("B", {"S3"}), chapter("C", {"S4"}, {"x"})});
    stored[0]["chapter_data"][0]["words_data"] = Json::array({Json{{"word", "gate"}}});
    stored[0]["chapter_data"][1]["words_data"] = Json::array({Json{{"word", "gate"}}});
    stored[1]["chapter_data"][0]["words_data"] = Json::array({Json{{"word", "gate"}}});
    stored[2]["chapter_data"][0]["words_data"] =
        Json::array({Json{{"word", "gate"}}, Json{{"word", "visa"}}});
    auto controller = make(stored);
    const auto words = [&](int chapterIndex) {
        int count = 0;
        for (const PersonalTest& test :
             controller->manager().chapters()[chapterIndex].chapterData) {
            count += static_cast<int>(test.wordsData.size());
        }
        return count;
    };

    // A backup that cannot be written removes nothing.
    failBackup = true;
    testing::clearToasts();
    ASSERT_TRUE(test::awaitOutcome(controller->showDeduplicateDialog()).value);
    EXPECT_EQ(words(0), 2);
    // Without a loaded catalogue the message shows as its key.
    EXPECT_TRUE(testing::toastTexts().contains(QStringLiteral("common.weight.fail.value")))
        << testing::toastTexts().toStdString();

    failBackup = false;
    controller->toggleTag(QStringLiteral("X"));
    ASSERT_TRUE(test::awaitOutcome(controller->showDeduplicateDialog()).value);
    EXPECT_EQ(backups.size(), 1);
    // Only the tagged chapters: A keeps one "gate" and loses its emptied section, C keeps "visa",
    // B is untouched.
    ASSERT_EQ(controller->manager().chapters()[0].chapterData.size(), 1u);
    EXPECT_EQ(words(0), 1);
    EXPECT_EQ(words(1), 1);
    EXPECT_EQ(words(2), 1);
}

TEST_F(VocabularyControllerTest, GuestsAreSentToLogin) {
    auto controller = make(Json::array({chapter("A", {"S"})}), std::nullopt);
    ASSERT_TRUE(test::awaitOutcome(controller->showAddChapterDialog()).value);
    controller->runChapterAction(0, QStringLiteral("rename"), true);
    EXPECT_EQ(loginRequests, 2);
    // Opening a chapter needs no account.
    controller->runChapterAction(0, QStringLiteral("edit_sections"), true);
    EXPECT_EQ(controller->selectedChapterIndex(), 0);
}

TEST_F(VocabularyControllerTest, WordCardsGetIdsFromTheirPlace) {
    Json stored = Json::array({chapter("Travel", {"Day 1"})});
    stored[0]["chapter_data"][0]["words_data"] = Json::array({Json{{"word", "gate"}}});
    auto controller = make(stored);
    const QList<WordData> words = controller->wordCardWords(0, 0);
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0].id, QStringLiteral("Travel-Day 1-gate"));
}

}  // namespace
}  // namespace corvanta
