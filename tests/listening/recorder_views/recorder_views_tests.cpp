// The section recorder's views on a root view: the configuration dialog in both layouts and its
// start on a session of fakes, the recording overlay during a run, and the completed dialog.
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/images/dictation_image_loading.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/recorder/dictation_recorder_typing_target.h"
#include "pages/dictation/recorder/section_preload_helpers.h"
#include "pages/dictation/recorder/section_recorder_views.h"
#include "pages/dictation/recorder/section_recording_config_dialog_state.h"
#include "pages/dictation/recorder/section_recording_view_states.h"
#include "qml_test_helpers.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/utils/detached_task.h"
#include "session_environment.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// The page behind the dialogs. The object name is how openRoot finds the root to install the views
// on, and the height of 800 is what the narrow panel's geometry is checked against.
const QByteArray kWindow = R"(
import QtQuick
import Corvanta.Shell
Window {
    width: 1280
    height: 800
    visible: true
    color: AppDesignTheme.canvas
    AppRootOverlays {
        objectName: "recorder-test-root"
        anchors.fill: parent
        page: Rectangle {
            color: "#dbe6f6"
            Text { anchors.centerIn: parent; text: "dictation"; font.pixelSize: 64; color: "#3b5b8f" }
        }
    }
}
)";

// The audio preparation answers at once with every word ready; the selection it is handed is
// recorded.
class ReadyPlayback : public DictationPlaybackControllerApi {
public:
    // Records the word count before anything else, so a test can see that preparation was asked
    // for even when it is held or parked. held gives false at once, gate suspends the call, and
    // otherwise full progress is reported and the result is true unless the caller has cancelled
    // by then.
    QCoro::Task<bool> preloadAllForRecording(std::function<bool()> isCancelled,
                                             std::function<void(int, int)> onProgress,
                                             QList<WordData> words) override {
        prepared.append(words.size());
        if (held) {
            co_return false;
        }
        if (gate) {
            auto wait = gate->wait();
            co_await wait;
        }
        onProgress(static_cast<int>(words.size()), static_cast<int>(words.size()));
        co_return !isCancelled();
    }
    QList<qsizetype> prepared;
    bool held = false;
    // Holds the preparation until released.
    testing::CoroutineGate* gate = nullptr;
};

// Stores what it is asked to apply and changes nothing in the session, so a test that needs a word
// list there has to set it itself.
class RecordingSections : public DictationSectionControllerApi {
public:
    QCoro::Task<> applySelectionWith(DictationSelection selection,
                                     DictationSelectionApplyOptions options) override {
        applied.append(selection.test.name);
        appliedOptions.append(options);
        co_return;
    }
    QStringList applied;
    QList<DictationSelectionApplyOptions> appliedOptions;
};

// Builds the two fakes the recorder talks to and keeps bare pointers to them. Ownership goes to
// the caller, so the pointers are good only as long as the session that asked for them.
class RecorderFactory : public DictationCollaboratorFactory {
public:
    std::unique_ptr<DictationPlaybackControllerApi> playback(Root&) override {
        auto made = std::make_unique<ReadyPlayback>();
        playbackMade = made.get();
        return made;
    }
    std::unique_ptr<DictationSectionControllerApi> sections(Root&) override {
        auto made = std::make_unique<RecordingSections>();
        sectionsMade = made.get();
        return made;
    }
    ReadyPlayback* playbackMade = nullptr;
    RecordingSections* sectionsMade = nullptr;
};

// Builds a section with the words word0, word1 and so on, numbered in order from 0. A count of 0
// leaves the word list empty, which is the case of a section with nothing to record.
DictationSelection givenSection(int words) {
    DictationSelection selection;
    selection.corpusName = QStringLiteral("everyday");
    selection.corpusLabel = QStringLiteral("Everyday English");
    selection.chapter.chapterName = QStringLiteral("Unit 1");
    selection.test.name = QStringLiteral("Lesson 1");
    for (int i = 0; i < words; ++i) {
        WordData word;
        word.word = QStringLiteral("word%1").arg(i);
        word.originalIndex = i;
        word.phonetic = QStringLiteral("/wɜːd/");
        word.transStr = QStringLiteral("n. 单词");
        selection.test.wordsData.append(word);
    }
    return selection;
}

// Joins a session, a recorder and a window on one fake clock. Steps that the recorder or the
// dialog time themselves move with timers.advance, while QML animations and queued calls need the
// real-time waits of ASSERT_EVENTUALLY.
class RecorderViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The assertions compare Chinese texts, so the catalogue is loaded anew for each test; one
        // test below switches to English and would otherwise leave that behind.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        overlay = std::make_unique<AppProcessingController>(std::make_shared<testing::NoFrames>(),
                                                            timers.timers());
        configuration.processingOwner = &ownerToken;
        auto made = std::make_shared<RecorderFactory>();
        factory = made.get();
        session = std::make_unique<DictationSessionController>(
            [] { return true; }, configuration, nullptr,
            testing::fakeSessionEnvironment(made, overlay.get(),
                                            std::make_shared<testing::NoFrames>(), timers));
        session->initialize();
        // Toast texts are kept outside the fixture, so what initialization or an earlier test
        // showed would count in this one.
        testing::clearToasts();
    }
    // The order matters. The views are removed before the recorder stops, the clock then runs on
    // for 1000 ms so that waits of the stopped run can end, and the window closes before the
    // session its dialogs were given is destroyed. The last step handles calls that are still
    // queued.
    void TearDown() override {
        SectionRecorderViews::uninstall();
        recorder.stop();
        timers.advance(1000);
        view.close();
        session.reset();
        QCoreApplication::processEvents();
    }

    // Uses ASSERT, which leaves only this helper on failure; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that their test stops as well.
    void openRoot(int width) {
        ASSERT_TRUE(view.open(engine, kWindow, width, QStringLiteral("recorder-test-root")));
        SectionRecorderViews::install(view.item(QStringLiteral("recorder-test-root")), &recorder);
    }

    // Opens the dialog as the word-list tab's action does.
    SectionRecordingConfigDialogState* openDialog(const DictationSelection& selection) {
        // The dialog's task is left running, since the test has to work with the dialog while it
        // is open. The callback counts the launched runs in started. The result is null when the
        // dialog does not show within 5 seconds, and the state goes away with its dialog, so it
        // must not be used once that has closed.
        startDetached(showSectionRecordingConfigDialog(
            selection, [this] { ++started; }, session.get()));
        if (!QTest::qWaitFor([&] { return view.shown("section-recording-config-dialog"); }, 5000)) {
            return nullptr;
        }
        QObject* body = view.item(QStringLiteral("section-recording-config-dialog"));
        return body ? qobject_cast<SectionRecordingConfigDialogState*>(
                          body->property("dialogState").value<QObject*>())
                    : nullptr;
    }

    testing::FakeTimers timers;
    // Takes the clock from timers, so timers has to be declared above it: members are initialized
    // in order of declaration.
    AutoTypingRecorderController recorder{timers.timers()};
    std::unique_ptr<AppProcessingController> overlay;
    DictationPageConfiguration configuration;
    int ownerToken = 0;
    RecorderFactory* factory = nullptr;
    std::unique_ptr<DictationSessionController> session;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
    int started = 0;
};

// Each pass opens a fresh window, since the layout depends on its width: 1280 gives the sidebar
// and 480 the bottom panel. The warnings are collected over both passes and checked once at the
// end.
TEST_F(RecorderViews, TheConfigurationDialogShowsItsTabsInBothLayouts) {
    testing::QmlWarningCollector warnings(&engine);
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openRoot(width));
        const bool wide = width >= 600;
        SectionRecordingConfigDialogState* state = openDialog(givenSection(10));
        ASSERT_TRUE(state);
        EXPECT_TRUE(view.shown(wide ? "section-recording-sidebar-navigation"
                                    : "section-recording-mobile-panel"));
        EXPECT_TRUE(view.shown(wide ? "section-recording-start-button"
                                    : "section-recording-mobile-start-button"));
        // 10 words at 75 %: half a typo rounds away from zero, so 3.
        state->onAccuracyInput(QStringLiteral("75%"));
        EXPECT_EQ(state->typoCount(), 3);
        EXPECT_EQ(state->accuracyText(), QStringLiteral("75%"));
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("section_recording_config_%1.png").arg(width), 300);
        state->setSelectedTab(2);
        ASSERT_EVENTUALLY(view.shown("section-recording-vocabulary-view"), 3000);
        testing::saveScreenshot(
            *view.window(), QStringLiteral("section_recording_vocabulary_%1.png").arg(width), 300);
        state->setSelectedTab(1);
        ASSERT_EVENTUALLY(view.shown("section-recording-typo-rules-view"), 3000);
        if (wide) {
            state->close();
        } else {
            // Narrow, the panel has come in at the bottom of the screen, 88 % of it high, and a
            // tap above it, on the barrier, closes the dialog.
            QQuickItem* body = view.item(QStringLiteral("section-recording-config-dialog"));
            QQuickItem* panel = view.item(QStringLiteral("section-recording-panel"));
            ASSERT_TRUE(body && panel);
            ASSERT_EVENTUALLY(qFuzzyCompare(body->opacity(), 1.0), 3000);
            const QRectF onScreen = panel->mapRectToScene(panel->boundingRect());
            EXPECT_NEAR(onScreen.height(), 0.88 * 800, 0.5);
            EXPECT_NEAR(onScreen.bottom(), 800, 0.5);
            // The panel is 704 high and so starts at 96; a click at 40 falls above it, on the
            // barrier.
            QTest::mouseClick(view.window(), Qt::LeftButton, {}, QPoint(width / 2, 40));
        }
        ASSERT_EVENTUALLY(!view.shown("section-recording-config-dialog"), 3000);
        // The views are installed on this window's root, so they are removed before it closes and
        // the next width installs them again.
        SectionRecorderViews::uninstall();
        view.close();
    }
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// Needs no window, because the state computes its labels by itself. With both switches on, the
// listening label wins over the export label.
TEST_F(RecorderViews, StartLabelsFollowTheStateFirstMatchWins) {
    SectionRecordingConfigDialogState state(givenSection(4), session.get(), {});
    EXPECT_EQ(state.startLabel(false), QStringLiteral("开始自动练习"));
    state.setAutoExport(true);
    EXPECT_EQ(state.startLabel(false), QStringLiteral("开始录制"));
    state.setListeningMode(true);
    EXPECT_EQ(state.startLabel(true), QStringLiteral("开始随身听录制"));
    // Text that gives no value stays in its input and keeps the value.
    state.onAccuracyInput(QStringLiteral("abc"));
    // Zero is refused as a speed, so the speed stays at 150, while the same text is a valid
    // accuracy further down.
    state.onSpeedInput(QStringLiteral("0"));
    EXPECT_EQ(state.accuracyText(), QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(state.accuracy(), 0.8);
    EXPECT_EQ(state.speedMs(), 150);
    // Typos are the words left over from the target: at 100 % none of the 4 words gets one, at 0 %
    // all 4 do.
    state.onAccuracyInput(QStringLiteral("100%"));
    EXPECT_EQ(state.typoCount(), 0);
    state.onAccuracyInput(QStringLiteral("0"));
    EXPECT_EQ(state.typoCount(), 4);
}

TEST_F(RecorderViews, StartPreparesTheAudioClosesAndStartsTheTypingRun) {
    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    SectionRecordingConfigDialogState* state = openDialog(givenSection(10));
    ASSERT_TRUE(state);
    state->setShowOverlay(true);
    state->start();
    // The fake audio answers at once, yet preparing stays true: the pause before the start runs on
    // the fake clock, which has not moved.
    ASSERT_EVENTUALLY(state->preparing(), 3000);
    EXPECT_EQ(factory->playbackMade->prepared, (QList<qsizetype>{10}));
    EXPECT_EQ(state->preparedCount(), 10);

    // WHEN the 300 ms pause after the preparation has passed
    timers.advance(SectionRecordingConfigDialogState::kStartWaitMs);

    // THEN the dialog closes, the callback runs, the selection is applied and the run types the
    // section's words with the recording overlay on top
    ASSERT_EVENTUALLY(recorder.isRecording(), 3000);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(factory->sectionsMade->applied, QStringList{"Lesson 1"});
    EXPECT_EQ(recorder.totalWords(), 10);
    ASSERT_EVENTUALLY(!view.shown("section-recording-config-dialog"), 3000);
    ASSERT_TRUE(SectionRecorderViews::overlayEntry());
    ASSERT_EVENTUALLY(view.shown("section-recording-overlay-pill"), 3000);
}

// GIVEN the wrong-word mode off, then on WHEN a typing run starts THEN the section is loaded
// quietly from its first word, with the passed words only while the mode is off: the run types
// the words whose audio was prepared.
TEST_F(RecorderViews, TheTypingRunLoadsTheSectionWithPassedWordsOnlyOutsideTheWrongWordMode) {
    // Session, recorder and fakes are the same in both passes, so what the first leaves behind has
    // to be cleared at its end.
    for (const bool wrongWordMode : {false, true}) {
        SCOPED_TRACE(wrongWordMode);
        ASSERT_NO_FATAL_FAILURE(openRoot(1280));
        const DictationSelection selection = givenSection(4);
        session->state().modeState->wrongWordMode = wrongWordMode;
        // The fake sections controller fills nothing in, so the wrong-word pass puts the words
        // there beforehand, while the other pass starts from an empty list.
        session->state().setWordList(wrongWordMode ? selection.test.wordsData : QList<WordData>{});
        SectionRecordingConfigDialogState* state = openDialog(selection);
        ASSERT_TRUE(state);
        state->start();
        ASSERT_EVENTUALLY(state->preparing(), 3000);
        timers.advance(SectionRecordingConfigDialogState::kStartWaitMs);
        ASSERT_EVENTUALLY(recorder.isRecording(), 3000);

        ASSERT_EQ(factory->sectionsMade->appliedOptions.size(), 1);
        // takeLast empties the record, which is what lets the count of 1 above hold again in the
        // second pass.
        const DictationSelectionApplyOptions options =
            factory->sectionsMade->appliedOptions.takeLast();
        EXPECT_EQ(options.includePassedWords, !wrongWordMode);
        EXPECT_EQ(options.resumeWordIndex, std::optional<qint64>(0));
        EXPECT_FALSE(options.showMessage);
        EXPECT_FALSE(options.requestModeSettings);
        EXPECT_TRUE(options.checkOnlineSection);

        SectionRecorderViews::uninstall();
        recorder.stop();
        // Lets the stopped run's remaining waits end before the window goes and the next pass
        // starts its own run.
        timers.advance(3000);
        view.close();
    }
}

TEST_F(RecorderViews, AStartWithoutWordsSaysSoAndAClosedPreparationStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    SectionRecordingConfigDialogState* empty = openDialog(givenSection(0));
    ASSERT_TRUE(empty);
    empty->start();
    ASSERT_EVENTUALLY(testing::toastTexts().contains(QStringLiteral("这个小节没有可录制的单词")),
                      3000);
    EXPECT_FALSE(empty->preparing());
    empty->close();
    ASSERT_EVENTUALLY(!view.shown("section-recording-config-dialog"), 3000);

    // A preparation that never answers true keeps the dialog preparing; closing it starts no run.
    factory->playbackMade->held = true;
    SectionRecordingConfigDialogState* held = openDialog(givenSection(3));
    ASSERT_TRUE(held);
    held->start();
    // Waits until the preload has been asked, so that the checks below do not pass merely because
    // nothing has happened yet.
    ASSERT_EVENTUALLY(!factory->playbackMade->prepared.isEmpty(), 3000);
    // 1000 ms is well past the 300 ms pause before a start, so a run that was going to begin would
    // have begun.
    timers.advance(1000);
    EXPECT_TRUE(held->preparing());
    EXPECT_FALSE(recorder.isRecording());
    held->close();
    timers.advance(1000);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(recorder.isRecording());
}

// GIVEN automatic export on and the audio still being prepared WHEN the dialog is closed and
// gone before the preparation answers THEN the exporter's recording is cancelled all the same,
// and no run starts.
TEST_F(RecorderViews, ClosingWhilePreparingWithAutomaticExportCancelsTheExportersRecording) {
    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    testing::CoroutineGate preparation;
    factory->playbackMade->gate = &preparation;
    // A QPointer turns null when its object is destroyed, which is how the test can tell that the
    // dialog's state is really gone.
    QPointer<SectionRecordingConfigDialogState> state = openDialog(givenSection(3));
    ASSERT_TRUE(state);
    int cancels = 0;
    state->setExportCancel([&] { ++cancels; });
    state->setAutoExport(true);
    state->start();
    // One parked caller means that the preparation has reached the gate; a close before that would
    // test a different path.
    ASSERT_EVENTUALLY(preparation.parked() == 1, 3000);
    state->close();
    ASSERT_EVENTUALLY(!state, 3000);
    // Closing alone cancels nothing yet. Once the gate opens, the preload finds itself cancelled
    // and answers false, and the exporter is told after that. The state is gone by then, so the
    // cancel callback must not depend on it.
    EXPECT_EQ(cancels, 0);
    preparation.release();
    ASSERT_EVENTUALLY(cancels == 1, 3000);
    timers.advance(1000);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(recorder.isRecording());
}

// Starts the recorder directly, without the dialog, so the word list and the typing plan have to
// be put in place by hand. The pill is then followed through run, pause, resume and stop.
TEST_F(RecorderViews, TheOverlayCountsPausesAndGoesWithTheRun) {
    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    QList<WordData> words = givenSection(3).test.wordsData;
    session->state().setWordList(words);
    auto* page = new DictationRecorderTypingTarget(session.get());
    QList<TypingPlanWord> plan;
    for (const WordData& word : words) {
        plan.append({word, true, word.word});
    }
    startDetached(recorder.startRecording(150, plan, QStringLiteral("Lesson 1"), 0.8, page, true));
    ASSERT_EVENTUALLY(view.shown("section-recording-overlay-pill"), 3000);
    // The time shows whole seconds, so 1500 ms reads 00:01.
    timers.advance(1500);
    QQuickItem* entry = SectionRecorderViews::overlayEntry();
    ASSERT_TRUE(entry);
    auto* state = qobject_cast<SectionRecordingOverlayState*>(
        entry->property("overlayState").value<QObject*>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->timeText(), QStringLiteral("00:01"));
    EXPECT_EQ(state->statusText(), QStringLiteral("自动练习中"));
    // The count 1/3 names the word being typed, not words finished: right and wrong are both still
    // 0.
    EXPECT_EQ(state->progressText(), QStringLiteral("1/3 词 · 目标 80% · 对 0 · 错 0"));
    testing::saveScreenshot(*view.window(), QStringLiteral("section_recording_overlay.png"), 300);

    state->togglePause();
    EXPECT_EQ(state->statusText(), QStringLiteral("已暂停"));
    ASSERT_EVENTUALLY(qFuzzyCompare(view.item("section-recording-overlay-dot")->opacity(), 0.4),
                      3000);
    // A clock that ran on during the pause would read 00:06, from the 1500 ms before and these
    // 5000 ms.
    timers.advance(5000);
    EXPECT_EQ(state->timeText(), QStringLiteral("00:01"));
    testing::saveScreenshot(*view.window(), QStringLiteral("section_recording_overlay_paused.png"),
                            300);
    state->togglePause();

    // WHEN the pill's stop is pressed, THEN the entry goes at once and the completed dialog shows
    testing::clickCentre(view.window(), view.item("section-recording-overlay-stop"));
    ASSERT_EVENTUALLY(!recorder.isRecording(), 3000);
    EXPECT_FALSE(SectionRecorderViews::overlayEntry());
    timers.advance(100);
    ASSERT_EVENTUALLY(view.shown("section-recording-completed-dialog"), 3000);
}

TEST_F(RecorderViews, TheCompletedDialogSaysWhyNoVideoWasMadeOrWhatFailed) {
    testing::QmlWarningCollector warnings(&engine);
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openRoot(width));
        SectionRecorderViews::showCompletedDialog(QStringLiteral("Lesson 1"), std::nullopt);
        ASSERT_EVENTUALLY(view.shown("section-recording-completed-outcome-unsupported"), 3000);
        EXPECT_EQ(view.text("section-recording-completed-reason"),
                  QStringLiteral("原因：当前桌面平台暂未适配系统硬件录像器"));
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("section_recording_completed_%1.png").arg(width), 300);
        testing::clickCentre(view.window(), view.item("section-recording-completed-done"));
        ASSERT_EVENTUALLY(!view.shown("section-recording-completed-dialog"), 3000);
        SectionRecorderViews::uninstall();
        view.close();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// GIVEN the English interface WHEN the configuration dialog shows the listening mode, and the
// recorder's and the video writer's own Chinese messages are shown THEN all of it reads in
// English (a writer failure wrapped in another too), and a text no catalogue knows stays as it
// came.
TEST_F(RecorderViews, TheRecordersOwnTextsShowInTheInterfacesLanguage) {
    ASSERT_FALSE(test::awaitOutcome(test::loadInterfaceTexts(QStringLiteral("en"))).error);
    // What came on the channel, what the learner reads.
    const std::pair<const char*, const char*> cases[] = {
        {"视频编码失败：磁盘空间不足", "Video encoding failed: the disk is full"},
        {"视频编码失败：ffmpeg 退出码 3", "Video encoding failed: ffmpeg exit code 3"},
        {"AVAssetWriter 会话异常: 视频编码失败：编码超时",
         "The video writer failed: Video encoding failed: it took too long"},
        {"现有音频管线加载中 (2/5)...", "Loading audio (2/5)..."},
        {"已停止随身听录制", "Listening video stopped"},
        {"frame 3 lost", "frame 3 lost"},
    };
    // Goes through the translation alone, without a window. Counts and exit codes are carried
    // over, as 2/5 and 3 show, and the wrapped case needs its inner message translated as well as
    // the outer one.
    for (const auto& [channel, shown] : cases) {
        EXPECT_EQ(shownRecorderText(QString::fromUtf8(channel)), QString::fromUtf8(shown));
    }

    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    SectionRecordingConfigDialogState* state = openDialog(givenSection(4));
    ASSERT_TRUE(state);
    state->setListeningMode(true);
    state->setAutoExport(true);
    // Matches characters from the main block of Chinese ideographs, so a label missed by the
    // translation is caught without listing the labels.
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QStringList seen;
    // The comma expression reads the texts anew on each poll and tests that same reading, so when
    // the wait ends seen holds the texts among which the awaited label appeared.
    ASSERT_EVENTUALLY((seen = testing::visibleTexts(*view.window()),
                       seen.contains(QStringLiteral("Recording mode"))),
                      3000);
    EXPECT_TRUE(seen.filter(chinese).isEmpty()) << seen.filter(chinese).join(u'\n').toStdString();
    EXPECT_EQ(state->startLabel(false), QStringLiteral("Start listening video"));
    testing::saveScreenshot(*view.window(), QStringLiteral("section_recording_config_en.png"), 300);
    state->close();
    ASSERT_EVENTUALLY(!view.shown("section-recording-config-dialog"), 3000);

    SectionRecorderViews::showCompletedDialog(
        QStringLiteral("Lesson 1"),
        SectionVideoRecordingResult::failure(QStringLiteral("a.mp4"),
                                             QStringLiteral("视频编码失败：磁盘空间不足")));
    ASSERT_EVENTUALLY(view.shown("section-recording-completed-reason"), 3000);
    EXPECT_TRUE(view.text("section-recording-completed-reason")
                    .contains(QStringLiteral("Video encoding failed: the disk is full")))
        << view.text("section-recording-completed-reason").toStdString();
}

TEST_F(RecorderViews, TheSynthesisProgressDialogShowsItsStatusAndItsStopClosesIt) {
    // GIVEN a listening synthesis that is still running
    ASSERT_NO_FATAL_FAILURE(openRoot(1280));
    // Captured by reference in the synthesis below, so it has to be released before the test
    // returns and takes it away.
    testing::CoroutineGate gate;
    recorder.setListeningSynthesis([&](QString, QString, QString, QList<WordData>,
                                       std::function<bool()>,
                                       std::function<void(double, QString)> onProgress)
                                       -> QCoro::Task<SectionVideoRecordingResult> {
        // Progress goes out before the wait, so the dialog has a status to show while the
        // synthesis is parked: word 4 of 10 is 0.4.
        onProgress(0.4, QStringLiteral("正在合成第 4 / 10 个单词"));
        auto wait = gate.wait();
        co_await wait;
        // This is what the synthesis answers after the stop. In form it is a failure, but the
        // recorder must not report it as an error.
        co_return SectionVideoRecordingResult::failure("a.mp4", "用户已取消");
    });
    auto* page = new DictationRecorderTypingTarget(session.get());
    startDetached(recorder.startOffscreenListeningSynthesis(
        "Unit 1", "Everyday English", "Lesson 1", givenSection(10).test.wordsData, page));
    ASSERT_EVENTUALLY(view.shown("listening-synthesis-progress-dialog"), 3000);
    EXPECT_EQ(view.text("listening-synthesis-status"), QStringLiteral("正在合成第 4 / 10 个单词"));
    testing::saveScreenshot(*view.window(), QStringLiteral("listening_synthesis_progress.png"), 300);

    // WHEN its stop is pressed THEN it closes, the stop is confirmed, and no error follows
    testing::clickCentre(view.window(), view.item("listening-synthesis-stop"));
    ASSERT_EVENTUALLY(!view.shown("listening-synthesis-progress-dialog"), 3000);
    ASSERT_EVENTUALLY(testing::toastTexts().contains(QStringLiteral("已停止随身听录制")), 3000);
    // Released after the dialog has closed, so the failure arrives late; the real 50 ms then give
    // it time to surface as a toast or a completed dialog, which must not happen.
    gate.release();
    QTest::qWait(50);
    EXPECT_FALSE(testing::toastTexts().contains(QStringLiteral("用户已取消")));
    EXPECT_FALSE(view.shown("section-recording-completed-dialog"));
}

TEST(SectionRecordingCompleted, ReadsTheCountsAndPicksTheOutcomeCard) {
    // With 10 words and 2 right the accuracy reads 20.0%, so it is measured against the whole
    // section and has nothing to do with the target of 0.8.
    const SectionRecordingCompletedState::Counts stoppedEarly{10, 2, 1, 0.8, 31};
    SectionRecordingCompletedState early(stoppedEarly, "Lesson 1", std::nullopt, std::nullopt);
    EXPECT_EQ(early.accuracyText(), QStringLiteral("20.0%"));
    EXPECT_EQ(early.outcome(), QStringLiteral("unsupported"));
    EXPECT_FALSE(early.hasVideo());

    // With no words there is nothing to divide by, and the accuracy reads 0.0% even though the
    // target is 1.0.
    SectionRecordingCompletedState none({0, 0, 0, 1.0, 0}, "", std::nullopt, std::nullopt);
    EXPECT_EQ(none.accuracyText(), QStringLiteral("0.0%"));
    EXPECT_TRUE(none.sectionText().isEmpty());

    // A success without a file is no video; a failure without a message says there was no stream.
    const SectionVideoRecordingResult noFile{true, QString(), "a.mp4", 0, 0, std::nullopt};
    EXPECT_EQ(SectionRecordingCompletedState(stoppedEarly, "L", noFile, std::nullopt).outcome(),
              QStringLiteral("unsupported"));
    const SectionVideoRecordingResult failed{false, std::nullopt, "a.mp4", 0, 0, QString()};
    SectionRecordingCompletedState noStream(stoppedEarly, "L", failed, std::nullopt);
    EXPECT_EQ(noStream.outcome(), QStringLiteral("failed"));
    EXPECT_FALSE(noStream.reasonText().isEmpty());

    // The controller's last video stands in for a given result without one; 0 bytes: no size.
    const SectionVideoRecordingResult video{true, "/v/a.mp4", "a.mp4", 0, 12, std::nullopt};
    SectionRecordingCompletedState listening({12, 12, 0, 1.0, 12}, "L", failed, video);
    EXPECT_EQ(listening.outcome(), QStringLiteral("video"));
    EXPECT_EQ(listening.accuracyText(), QStringLiteral("100.0%"));
    EXPECT_TRUE(listening.sizeText().isEmpty());
}

TEST(SectionImagePreload, WarmsEightWordsAtATimeAndStopsBetweenBatchesWhenCancelled) {
    // GIVEN 20 words, each with one picture, and a warm-up that records what it is given
    QList<WordData> words;
    for (int i = 0; i < 20; ++i) {
        WordData word;
        word.word = QStringLiteral("w%1").arg(i);
        word.setImageSrc(QStringLiteral("https://images.example.test/%1.png").arg(i));
        words.append(word);
    }
    QStringList warmed;
    QList<QPair<int, int>> reports;
    int batches = 0;
    // Replaces the real warm-up, so no picture is fetched. It finishes without suspending and
    // ignores the cancel callback, which leaves the stopping to the helper between batches.
    const auto warm = [&](QString source, std::function<bool()>) -> QCoro::Task<> {
        warmed.append(source);
        co_return;
    };
    const auto run = [&](std::function<bool()> cancelled) {
        return test::awaitOutcome(SectionImagePreloadHelper::preloadAllSectionImages(
            [] { return true; }, std::move(cancelled),
            [&](int done, int total) { reports.append({done, total}); }, words, warm));
    };

    // WHEN it runs to the end THEN every word is warmed and each batch is reported
    EXPECT_EQ(run([] { return false; }).value, std::optional<bool>(true));
    EXPECT_EQ(warmed.size(), 20);
    // Twenty words do not divide by eight, so the last batch holds 4 and the count goes 8, 16 and
    // then 20.
    EXPECT_EQ(reports, (QList<QPair<int, int>>{{8, 20}, {16, 20}, {20, 20}}));

    // WHEN a cancel comes after the first batch THEN it answers false with that batch warmed
    warmed.clear();
    reports.clear();
    // The first question compares 0 >= 1 and lets the batch through, the second compares 1 >= 1
    // and cancels, so the run ends with 8 words warmed.
    EXPECT_EQ(run([&] { return batches++ >= 1; }).value, std::optional<bool>(false));
    EXPECT_EQ(warmed.size(), 8);

    // An empty list reports (0, 0) and answers true.
    words.clear();
    reports.clear();
    EXPECT_EQ(run([] { return false; }).value, std::optional<bool>(true));
    EXPECT_EQ(reports, (QList<QPair<int, int>>{{0, 0}}));
}

// GIVEN a picture on this machine (a file host set up as a folder) WHEN the section's pictures
// are warmed THEN it is decoded at its own size into the image cache while the page is open,
// and a closed page, a missing file or a file that is no picture leaves nothing behind.
TEST(SectionImagePreload, WarmsALocalPictureAtItsOwnSizeOnlyWhileThePageIsOpen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("apple.png"));
    // At 1600 by 900 the picture is big enough that a decode scaled down for display would show up
    // in the size check below.
    QImage image(1600, 900, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // Has the name of a picture and the content of a text, so it is the decoding that fails and
    // not the opening.
    const QString notAPicture = folder.filePath(QStringLiteral("notes.png"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Has to match the provider the helper builds for the same path, since the cache is looked up
    // by it; a decodeWidth of 0 stands for the picture's own size.
    const auto fileProvider = [](const QString& path) {
        DictationImageProvider provider;
        provider.kind = DictationImageProvider::Kind::File;
        provider.source = path;
        provider.decodeWidth = 0;
        return provider;
    };
    const auto warm = [](const QString& source, bool mounted) {
        return test::awaitOutcome(
            SectionImagePreloadHelper::warmSource(source, [mounted] { return mounted; }));
    };
    // The cache is shared by the whole process, so it is emptied here and again at the end to keep
    // the counts independent of other tests.
    DictationImageCache& cache = DictationImageCache::shared();
    cache.clear();

    ASSERT_TRUE(SectionImagePreloadHelper::isLocalFileSource(picture));
    // A closed page is no error: the task completes and the cache simply stays empty.
    EXPECT_TRUE(warm(picture, false).value);
    EXPECT_EQ(cache.count(), 0);

    EXPECT_TRUE(warm(picture, true).value);
    const std::optional<QImage> warmed = cache.cached(fileProvider(picture));
    ASSERT_TRUE(warmed);
    EXPECT_EQ(warmed->size(), QSize(1600, 900));

    for (const QString& broken : {folder.filePath(QStringLiteral("missing.png")), notAPicture}) {
        SCOPED_TRACE(broken.toStdString());
        const auto outcome = warm(broken, true);
        // Both the missing file and the undecodable one end as a completed task without an error,
        // so the caller does not have to handle a bad picture.
        EXPECT_TRUE(outcome.value);
        EXPECT_FALSE(outcome.error);
        EXPECT_FALSE(cache.contains(fileProvider(broken)));
    }
    EXPECT_EQ(cache.count(), 1);
    cache.clear();
}

}  // namespace
}  // namespace corvanta
