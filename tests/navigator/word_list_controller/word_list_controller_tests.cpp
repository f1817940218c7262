#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../shell/overlay/overlay_fakes.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "navigator_fakes.h"
#include "pages/dictation/navigator/dictation_word_list_controller.h"
#include "services/utils/detached_task.h"
#include "services/wrong_words/wrong_word_export_errors.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

using testing::bookGroup;
using testing::FakeWordListSource;

struct Message {
    QString text;
    AppInfoMessageType type;
};

// A navigator over a fake book source, a processing overlay on fake frames and a message log.
class WordListController : public ::testing::Test {
protected:
    void SetUp() override {
        test::awaitOutcome(UiI18n::initialize());
        source = std::make_shared<FakeWordListSource::State>();
        frames = std::make_shared<testing::FakeFrames>();
        overlay = std::make_unique<AppProcessingController>(frames, timers.timers());
    }

    std::unique_ptr<DictationWordListController> open(DictationWordListConfiguration config) {
        DictationWordListEnvironment environment;
        environment.makeSource = [state = source] {
            return std::make_unique<FakeWordListSource>(state);
        };
        environment.processing = overlay.get();
        environment.showMessage = [this](const QString& text, AppInfoMessageType type) {
            messages.append(Message{text, type});
        };
        auto controller =
            std::make_unique<DictationWordListController>(config, std::move(environment));
        EXPECT_EVENTUALLY(controller->groupsStatus() ==
                              DictationWordListController::GroupsStatus::ready,
                          2000);
        return controller;
    }

    static DictationWordListConfiguration book(const QString& name) {
        DictationWordListConfiguration config;
        config.corpusName = name;
        return config;
    }

    // The shown group after the live overlay.
    static DictationCorpusGroup shown(DictationWordListController& controller) {
        const QList<DictationCorpusGroup> groups = controller.withLiveChapter(*controller.groups());
        return controller.currentCorpusGroup(groups).value();
    }

    DictationSelection hydrated(const QString& corpus, int chapter, int section) {
        DictationSelection selection;
        selection.corpusName = corpus;
        selection.chapterIndex = chapter;
        selection.testIndex = section;
        selection.test = bookGroup(corpus, {{"s"}}, true).chapters[0].tests[0].test;
        return selection;
    }

    QStringList texts() const {
        QStringList list;
        for (const Message& message : messages) {
            list.append(message.text);
        }
        return list;
    }

    testing::FakeTimers timers;
    std::shared_ptr<FakeWordListSource::State> source;
    std::shared_ptr<testing::FakeFrames> frames;
    std::unique_ptr<AppProcessingController> overlay;
    QList<Message> messages;
};

// GIVEN a book that is not stored yet WHEN the panel opens THEN the book is fetched once and
// the groups are loaded again, now listing it.
TEST_F(WordListController, FetchesAMissingBookOnceOnOpen) {
    source->fetchable.insert("fresh", bookGroup("fresh", {{"a"}}));
    auto controller = open(book("fresh"));

    EXPECT_EQ(source->calls,
              QStringList({"groups:0", "selection:fresh:-:-:0", "groups:0"}));
    ASSERT_TRUE(controller->currentCorpusGroup(*controller->groups()));
    EXPECT_EQ(controller->currentCorpusGroup(*controller->groups())->corpusName, "fresh");
}

// GIVEN groups "a" and "b" THEN a blank name shows the first group and an unknown name none.
TEST_F(WordListController, ChoosesTheGroupByTrimmedName) {
    source->groups = {bookGroup("a", {{"x"}}), bookGroup("b", {{"y"}})};
    auto controller = open(book("  "));
    EXPECT_EQ(controller->currentCorpusGroup(*controller->groups())->corpusName, "a");
    controller->updateWidget(book(" b "));
    ASSERT_EVENTUALLY(controller->groupsStatus() ==
                          DictationWordListController::GroupsStatus::ready, 2000);
    EXPECT_EQ(controller->currentCorpusGroup(*controller->groups())->corpusName, "b");
    controller->updateWidget(book("nowhere"));
    ASSERT_EVENTUALLY(controller->groupsStatus() ==
                          DictationWordListController::GroupsStatus::ready, 2000);
    EXPECT_FALSE(controller->currentCorpusGroup(*controller->groups()));
}

// GIVEN the running chapter 0 at section "s1" with a fresh rate WHEN the dictation moves on to
// chapter 1 THEN the left section keeps its fresh rate and record within the book, and a book
// change forgets it but keeps the expanded chapters.
TEST_F(WordListController, RetainsTheLeftSectionUntilTheBookChanges) {
    source->groups = {bookGroup("book", {{"s1", "s2"}, {"t1"}}), bookGroup("other", {{"o"}})};
    DictationWordListConfiguration live = book("book");
    live.chapterIndex = 0;
    live.currentTestId = " s1 ";
    ChapterData chapter = source->groups[0].chapters[0].chapter;
    chapter.chapterData[0].correctRate = 90;
    chapter.chapterData[0].recordTime = "2026-12-20 06:00";
    chapter.chapterCorrectRate = 45;
    live.liveChapter = chapter;
    auto controller = open(live);
    controller->toggleChapterExpanded(DictationWordListController::chapterMenuKey("book", 0));

    DictationCorpusGroup group = shown(*controller);
    EXPECT_EQ(group.chapters[0].tests[0].test.correctRate, Json(90)) << "the live section";

    DictationWordListConfiguration next = book("book");
    next.chapterIndex = 1;
    next.currentTestId = "t1";
    next.liveChapter = source->groups[0].chapters[1].chapter;
    controller->updateWidget(next);
    group = shown(*controller);
    EXPECT_EQ(group.chapters[0].tests[0].test.correctRate, Json(90)) << "kept after leaving";
    EXPECT_EQ(group.chapters[0].tests[0].test.recordTime, "2026-12-20 06:00");
    EXPECT_EQ(group.chapters[0].chapter.chapterCorrectRate, Json(45));
    EXPECT_EQ(group.chapters[0].tests[1].test.correctRate, Json(10)) << "others unchanged";

    controller->updateWidget(book("other"));
    ASSERT_EVENTUALLY(controller->groupsStatus() ==
                          DictationWordListController::GroupsStatus::ready, 2000);
    controller->updateWidget(book("book"));
    ASSERT_EVENTUALLY(controller->groupsStatus() ==
                          DictationWordListController::GroupsStatus::ready, 2000);
    group = shown(*controller);
    EXPECT_EQ(group.chapters[0].tests[0].test.correctRate, Json(10)) << "forgotten by a change";
    EXPECT_TRUE(controller->expandedChapterKeys().contains(
        DictationWordListController::chapterMenuKey("book", 0)));
}

// GIVEN a live section id the stored chapter lacks THEN the entry takes the live chapter whole,
// its sections numbered from 0.
TEST_F(WordListController, TakesTheLiveChapterWholeWhenTheSectionIsNew) {
    source->groups = {bookGroup("book", {{"s1"}})};
    DictationWordListConfiguration live = book("book");
    live.chapterIndex = 0;
    live.currentTestId = "new";
    live.liveChapter = bookGroup("book", {{"new", "s1"}}).chapters[0].chapter;
    auto controller = open(live);

    const DictationCorpusGroup group = shown(*controller);
    ASSERT_EQ(group.chapters[0].tests.size(), 2);
    EXPECT_EQ(group.chapters[0].tests[0].test.id, "new");
    EXPECT_EQ(group.chapters[0].tests[1].testIndex, 1);
}

// GIVEN a section without words WHEN it is ticked twice while its load is held THEN one load
// runs, and the tick follows the load; a book change clears ticks and loaded sections.
TEST_F(WordListController, TickLoadsTheSectionOnceAndBookChangeClearsTicks) {
    source->groups = {bookGroup("book", {{"s1"}}), bookGroup("other", {{"o"}})};
    source->selections.insert("book:0:0", hydrated("book", 0, 0));
    source->holdSelections = true;
    auto controller = open(book("book"));
    const DictationCorpusGroup group = shown(*controller);
    const QString key = DictationWordListController::selectionKey("book", 0, 0);

    startDetached(controller->toggleSectionSelection(group, group.chapters[0],
                                                     group.chapters[0].tests[0]));
    startDetached(controller->toggleSectionSelection(group, group.chapters[0],
                                                     group.chapters[0].tests[0]));
    EXPECT_TRUE(controller->loadingSectionKeys().contains(key));
    EXPECT_FALSE(controller->selectedSectionKeys().contains(key));
    EXPECT_EQ(source->gate.parked(), 1) << "the second tick shares the first load";

    source->gate.release();
    ASSERT_EVENTUALLY(controller->selectedSectionKeys().contains(key), 2000);
    EXPECT_FALSE(controller->loadingSectionKeys().contains(key));
    EXPECT_EQ(controller->selectedSelections(group).size(), 1);
    EXPECT_FALSE(controller->selectedSelections(group)[0].test.wordsData.isEmpty())
        << "the hydrated selection, not the bare row";

    controller->updateWidget(book("other"));
    EXPECT_TRUE(controller->selectedSectionKeys().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// GIVEN the section cannot be found, or its load fails THEN no tick is set and the message
// says why: a warning, or an error with the failure's text.
TEST_F(WordListController, TickOfAMissingOrFailingSectionShowsWhy) {
    source->groups = {bookGroup("book", {{"s1"}})};
    auto controller = open(book("book"));
    const DictationCorpusGroup group = shown(*controller);

    test::awaitOutcome(controller->toggleSectionSelection(group, group.chapters[0],
                                                          group.chapters[0].tests[0]));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, UiI18n::tr("client.list.load.failed"));
    EXPECT_TRUE(controller->selectedSectionKeys().isEmpty());
    EXPECT_TRUE(controller->loadingSectionKeys().isEmpty());

    source->failSelectionWith = "disk gone";
    test::awaitOutcome(controller->toggleSectionSelection(group, group.chapters[0],
                                                          group.chapters[0].tests[0]));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.contains("disk gone")) << messages[1].text.toStdString();
    EXPECT_TRUE(controller->selectedSectionKeys().isEmpty());
}

// GIVEN a tick-time load in flight WHEN the learner navigates away and the load answers THEN
// nothing is ticked, the spinner is gone and no message shows.
TEST_F(WordListController, NavigationDropsALoadSilently) {
    source->groups = {bookGroup("book", {{"s1"}})};
    source->selections.insert("book:0:0", hydrated("book", 0, 0));
    source->holdSelections = true;
    auto controller = open(book("book"));
    const DictationCorpusGroup group = shown(*controller);
    startDetached(controller->toggleSectionSelection(group, group.chapters[0],
                                                     group.chapters[0].tests[0]));
    ASSERT_EQ(source->gate.parked(), 1);

    controller->cancelPageOperations();
    EXPECT_TRUE(controller->loadingSectionKeys().isEmpty());
    source->gate.release();
    ASSERT_EVENTUALLY(source->answered == 1, 2000);
    QCoreApplication::processEvents();

    EXPECT_TRUE(controller->selectedSectionKeys().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// GIVEN one section ticked with words and another whose tick load is held WHEN the export runs
// THEN it waits for that load and exports both, naming this controller as the owner.
TEST_F(WordListController, ExportWaitsForTickTimeLoads) {
    source->groups = {bookGroup("book", {{"s1", "s2"}})};
    source->groups[0].chapters[0].tests[0] = bookGroup("book", {{"s1"}}, true).chapters[0].tests[0];
    source->selections.insert("book:0:1", hydrated("book", 0, 1));
    std::optional<DictationWrongWordsExportRequest> received;
    DictationWordListConfiguration config = book("book");
    config.onExportWrongWords = [&](DictationWrongWordsExportRequest request) -> QCoro::Task<> {
        received = request;
        co_return;
    };
    auto controller = open(config);
    const DictationCorpusGroup group = shown(*controller);
    test::awaitOutcome(controller->toggleSectionSelection(group, group.chapters[0],
                                                          group.chapters[0].tests[0]));
    source->holdSelections = true;
    startDetached(controller->toggleSectionSelection(group, group.chapters[0],
                                                     group.chapters[0].tests[1]));

    startDetached(controller->runWrongWordsExport(DictationWrongWordsExportAction::audio, group));
    QCoreApplication::processEvents();
    EXPECT_FALSE(received) << "the export waits for the held load";

    source->gate.release();
    ASSERT_EVENTUALLY(received.has_value(), 2000);
    EXPECT_EQ(received->action, DictationWrongWordsExportAction::audio);
    EXPECT_EQ(received->selections.size(), 2);
    EXPECT_EQ(received->owner, controller.get());
    ASSERT_EVENTUALLY(!controller->wrongWordsExportBusy(), 2000);
}

// GIVEN an export whose host call fails THEN "export.failed.value" names the failure; a
// cancelled one says nothing.
TEST_F(WordListController, ExportFailureIsShownAndCancellationIsNot) {
    source->groups = {bookGroup("book", {{"s1"}}, true)};
    bool cancel = false;
    DictationWordListConfiguration config = book("book");
    config.onExportWrongWords = [&](DictationWrongWordsExportRequest) -> QCoro::Task<> {
        if (cancel) {
            throw WrongWordExportCancelledException();
        }
        throw std::runtime_error("no space");
        co_return;
    };
    auto controller = open(config);
    const DictationCorpusGroup group = shown(*controller);
    test::awaitOutcome(controller->toggleSectionSelection(group, group.chapters[0],
                                                          group.chapters[0].tests[0]));

    test::awaitOutcome(controller->runWrongWordsExport(DictationWrongWordsExportAction::pdf, group));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("no space"));
    EXPECT_FALSE(controller->wrongWordsExportBusy());

    cancel = true;
    test::awaitOutcome(controller->runWrongWordsExport(DictationWrongWordsExportAction::audio, group));
    EXPECT_EQ(messages.size(), 1);
}

// GIVEN a host without the record callback THEN that action says the page does not support it
// and loads nothing.
TEST_F(WordListController, AbsentCallbackIsRefused) {
    source->groups = {bookGroup("book", {{"s1"}})};
    auto controller = open(book("book"));
    const DictationCorpusGroup group = shown(*controller);
    test::awaitOutcome(controller->runSectionAction({}, group, group.chapters[0],
                                                    group.chapters[0].tests[0]));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, UiI18n::tr("current.page.does.supportSmallOperation"));
    EXPECT_EQ(messages[0].type, AppInfoMessageType::warn);
    EXPECT_FALSE(source->calls.join(',').contains("selection"));
}

// GIVEN a clear action with refreshList WHEN it has run THEN the groups are loaded again with
// the cache dropped, and ticks are cleared.
TEST_F(WordListController, ClearReloadsTheGroups) {
    source->groups = {bookGroup("book", {{"s1"}}, true)};
    QList<DictationSelection> cleared;
    auto controller = open(book("book"));
    const DictationCorpusGroup group = shown(*controller);
    test::awaitOutcome(controller->toggleSectionSelection(group, group.chapters[0],
                                                          group.chapters[0].tests[0]));
    source->calls.clear();
    DictationSelectionCallback clear = [&](DictationSelection selection) -> QCoro::Task<> {
        cleared.append(selection);
        co_return;
    };
    test::awaitOutcome(controller->runSectionAction(clear, group, group.chapters[0],
                                                    group.chapters[0].tests[0], true));
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(source->calls, QStringList({"clearCache", "groups:0"}));
    EXPECT_TRUE(controller->selectedSectionKeys().isEmpty());
}

}  // namespace
}  // namespace corvanta
