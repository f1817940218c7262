// The dictation page under routes pushed above it, on the real session: a dialog or a bottom
// sheet leaves it uncovered, a page covers it and cancels its audio preload, and the preload
// starts again when that page is popped.
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "dictation_playback_fixture.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "router/app_route_observer.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

const AppObservedRoute kDictation{AppObservedRoute::Kind::page, QStringLiteral("/dictation")};

// A word whose audio source is set: there is no missing audio to prepare.
WordData wordWithAudio(int index) {
    WordData word = testing::dictationWordAt(index);
    word.audioSrc = QStringLiteral("https://audio.invalid/%1.mp3").arg(word.word);
    return word;
}

class PageCoverage : public ::testing::Test {
protected:
    void SetUp() override {
        DictationSessionEnvironment environment;
        environment.factory = std::make_shared<DictationCollaboratorFactory>();
        environment.processing = &overlay;
        page = std::make_unique<DictationPageState>();
        page->setSessionEnvironment(environment);
        page->setEndOfFrame([]() -> QCoro::Task<> { co_return; });
        page->start();
        page->setEntranceDone(true);
        page->setRouteName(kDictation.name);
        appRouteObserver().didPush(kDictation, std::nullopt);
        // The page was opened for no section: its first load ends with an error.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !state().isLoading; }, 20000));
        state().setWordList({wordWithAudio(0), wordWithAudio(1)});
        state().currentIndex = 0;
    }
    void TearDown() override {
        page.reset();
        QCoreApplication::processEvents();
    }

    DictationState& state() { return page->session()->state(); }
    bool covered() { return page->session()->dependencies().pageCovered(); }
    bool preloadStarted() { return state().sectionState.practiceAudioPreloadStarted; }

    AppProcessingController overlay{std::make_shared<testing::NoFrames>(), qtTimerFactory()};
    std::unique_ptr<DictationPageState> page;
};

TEST_F(PageCoverage, dialogsAndSheetsDoNotCoverThePageButAPageDoesUntilItIsPopped) {
    state().sectionState.practiceAudioPreloadStarted = true;
    const struct {
        AppObservedRoute above;
        bool covers;
    } cases[] = {
        {{AppObservedRoute::Kind::dialog, QStringLiteral("confirm")}, false},
        {{AppObservedRoute::Kind::bottomSheet, QStringLiteral("picker")}, false},
        {{AppObservedRoute::Kind::page, QStringLiteral("/profile")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.above.name.toStdString());
        // WHEN the route is pushed above the page THEN only a page covers it and stops its
        // practice preload.
        appRouteObserver().didPush(c.above, kDictation);
        EXPECT_EQ(covered(), c.covers);
        EXPECT_EQ(preloadStarted(), !c.covers);
        // WHEN it is popped THEN the page is on top again with its preload running.
        appRouteObserver().didPop(c.above, kDictation);
        EXPECT_FALSE(covered());
        EXPECT_TRUE(QTest::qWaitFor([this] { return preloadStarted(); }, 10000));
    }
}

}  // namespace
}  // namespace corvanta
