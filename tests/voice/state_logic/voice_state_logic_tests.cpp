/*
 * Runs a voice panel's logic from start to finish on a fake microphone, fake time and a canned
 * transcript: recording, recognition, reset, playback, and the change from one word to another.
 * The fixture builds a Panel, a test starts a coroutine on its logic and either awaits it at once
 * or keeps the task while it moves the fake clock, and then it reads the lists that the host
 * callbacks have filled. Panels of one test share the script and the timers, so a count such as
 * starts covers them together. Fake time moves through advance(), while coroutine work may also
 * need the Qt event loop, which the qWaitFor calls run. The final test checks the tap arithmetic
 * without a panel.
 */
#include "pages/dictation/voice/dictation_voice_waveform_controller.h"
#include "pages/dictation/voice/voice_waveform_state_logic.h"
#include "services/audio/voice_file_folder.h"
#include "services/voice/audio_capture.h"
#include "l10n/uii18n.h"

#include "fake_capture_source.h"
#include "recorder_plugin.h"

#include "audio_bytes.h"
#include "coroutine_gate.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;
using test::awaitOutcome;

// One panel's logic over a fake microphone, a fake clock and a recorded transcriber.
struct Panel {
    // The callbacks capture `this`, so a Panel has to stay at one address for as long as its logic
    // lives; makePanel therefore hands it out by unique_ptr. Limit, sources, key and speed are
    // read when the logic asks, so a test may still change them after construction.
    Panel(const QString& folder, testing::FakeTimers& timers,
          std::shared_ptr<FakeAudioCaptureSource::Script> script) {
        VoiceWaveformStateLogic::Host host;
        host.recordingChanged = [this](bool on) { recordingEvents << on; };
        host.recognitionChanged = [this](bool on) { recognitionEvents << on; };
        host.recordingReady = [this](const QString& uri) { readyUris << uri; };
        host.recordingError = [this](const QString& message) { errors << message; };
        host.recognitionError = [this](const std::exception_ptr&) { ++recognitionErrors; };
        host.applyTranscript = [this](const QString& text) { transcripts << text; };
        host.recordingTimeLimit = [this] { return limit; };
        host.recognitionLanguage = [] { return QStringLiteral("en-US"); };
        host.referenceSources = [this] { return sources; };
        host.referenceKey = [this] { return key; };
        host.playbackSpeed = [this] { return speed; };
        VoiceWaveformStateLogic::Parts parts;
        // The capture service receives a factory, not a finished capture. The factory keeps a
        // reference to the timers, which must outlive the panel, and shares the script, so a test
        // can read starts and delivered bytes after a source is gone.
        parts.capture = std::make_unique<AudioCaptureService>([folder, script, &timers] {
            return std::make_unique<WindowsAudioCapture>(
                std::make_unique<CorvantaRecorderPlugin>(
                    std::make_unique<FakeAudioCaptureSource>(script)),
                folder, timers.timers());
        });
        // The store works in the same folder as the capture above, so one directory listing shows
        // both the recorder's own file and the saved recording.
        parts.store = std::make_unique<RecordingAudioStore>(folder);
        // The upload is noted before the gate, so a held request already counts. `answer` is read
        // only after the gate opens, and through the closure, which must therefore still exist
        // while a call is parked.
        parts.transcribe = [this](QString language, QByteArray wav) -> QCoro::Task<QString> {
            Q_UNUSED(language);
            uploads << wav.size();
            if (holdRecognition) {
                auto wait = recognitionGate.wait();
                co_await wait;
            }
            co_return answer;
        };
        // Timers and clock come from one FakeTimers object, so a single advance() fires due timers
        // and moves the measured playback position by the same amount. The exact cursor values
        // below rely on that.
        parts.timers = timers.timers();
        parts.clock = timers.monotonic();
        // The logic gets a plain pointer; the Panel keeps ownership of the player.
        parts.player = &player;
        logic = std::make_unique<VoiceWaveformStateLogic>(std::move(host), std::move(parts));
    }

    std::chrono::microseconds limit = 11500ms;
    // One source is enough to make a reference playable; the test that clears this list expects
    // the player to be left alone.
    QStringList sources{QStringLiteral("file:///words/hello.mp3")};
    QString key = QStringLiteral("0:hello");
    double speed = 1.0;
    testing::RecordingAudioPlayer player;
    QString answer = QStringLiteral("Hello");
    bool holdRecognition = false;
    testing::CoroutineGate recognitionGate;
    QList<bool> recordingEvents;
    QList<bool> recognitionEvents;
    QStringList readyUris;
    QStringList errors;
    int recognitionErrors = 0;
    QStringList transcripts;
    // One entry for each request, holding the size of the WAV data; its length tells how many
    // recordings were sent.
    QList<qsizetype> uploads;
    // Declared last so that it is destroyed first: until then it may use the player, the gate and
    // the lists above.
    std::unique_ptr<VoiceWaveformStateLogic> logic;
};

// Gives each test its own temporary voice folder, 400 ms of scripted sound and a clock that stands
// still until the test moves it.
class VoiceStateLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // Must come before makePanel, which asks for a subfolder of the voice folder.
        setVoiceFileFolderOverride(m_root.filePath(QStringLiteral("voice")));
        // The microphone delivers bare samples, so the 44 bytes of WAV header in front of the tone
        // are cut off.
        m_script->pcm = testing::sineWav(400, 44100).mid(44);
        m_script->intervalMs = 0;
    }
    // The override is not tied to the fixture, so without this it would still point at the
    // temporary folder after that is deleted.
    void TearDown() override { setVoiceFileFolderOverride(std::nullopt); }

    // Each call takes a new subfolder but passes the same timers and script, so panels are apart
    // on disk and together in time and counts.
    std::unique_ptr<Panel> makePanel() {
        return std::make_unique<Panel>(makeVoiceFileSubfolder(), m_timers, m_script);
    }
    // Runs the event loop until the script has delivered its whole sound, for at most 10 s. The
    // count is not reset here, so a test that records a second time has to zero it first.
    bool spoken() {
        return QTest::qWaitFor([&] { return m_script->deliveredBytes >= m_script->pcm.size(); },
                               10000);
    }
    // Walks the tree below the folder and lists files only, so empty subfolders do not count. The
    // paths begin with the folder as given: an absolute folder yields absolute paths, which can be
    // compared with absoluteFilePath().
    static QStringList filesUnder(const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    }

    // Panels are locals of the test body, so they are gone before the timers and the directory are
    // destroyed.
    QTemporaryDir m_root;
    testing::FakeTimers m_timers;
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script =
        std::make_shared<FakeAudioCaptureSource::Script>();
};

TEST_F(VoiceStateLogicTest, aDoublePressRecordsOnceAndTheStopSendsOneRecording) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    // Neither task is awaited before the second call, so the second press arrives while the first
    // start may still be under way. Both must end without an error, yet the microphone is started
    // once.
    auto first = logic.startRecording();
    auto second = logic.startRecording();
    EXPECT_FALSE(awaitOutcome(std::move(first)).error);
    EXPECT_FALSE(awaitOutcome(std::move(second)).error);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recording);
    EXPECT_EQ(m_script->starts, 1);
    // The start empties the answer, then reports the recording.
    EXPECT_EQ(panel->transcripts, QStringList{QString()});
    EXPECT_EQ(panel->recordingEvents, QList<bool>{true});
    ASSERT_TRUE(spoken());

    // The same double press for the stop: the second call must not send the sound again, hence a
    // single upload.
    auto stop = logic.stopRecording();
    auto again = logic.stopRecording();
    EXPECT_FALSE(awaitOutcome(std::move(stop)).error);
    EXPECT_FALSE(awaitOutcome(std::move(again)).error);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recorded);
    EXPECT_EQ(panel->uploads.size(), 1);
    EXPECT_EQ(panel->transcripts, (QStringList{QString(), QStringLiteral("Hello")}));
    ASSERT_TRUE(logic.recordingAsset());
    // The 1 in the name is the generation of the recording within this panel.
    EXPECT_EQ(QFileInfo(logic.recordingAsset()->path).fileName(), QStringLiteral("dictation-1.wav"));
    // The script holds 400 ms of sound and all of it was delivered, so the recording cannot be
    // shorter.
    EXPECT_GE(logic.recordedDuration(), 400ms);
    // Only the saved recording is left; the recorder's own file is gone.
    const QString panelFolder =
        QDir::cleanPath(QFileInfo(logic.recordingAsset()->path).absolutePath() + "/..");
    // The listing starts one level above the folder of the saved file, because a leftover of the
    // recorder need not lie next to it.
    EXPECT_EQ(filesUnder(panelFolder),
              QStringList{QFileInfo(logic.recordingAsset()->path).absoluteFilePath()});
    EXPECT_FALSE(logic.isStopping());
}

TEST_F(VoiceStateLogicTest, theTimeLimitStopsTheRecordingByItself) {
    auto panel = makePanel();
    // Set after construction, yet it takes effect because the logic asks for the limit through its
    // host callback.
    panel->limit = 1s;
    VoiceWaveformStateLogic& logic = *panel->logic;
    ASSERT_FALSE(awaitOutcome(logic.startRecording()).error);
    ASSERT_TRUE(spoken());
    // The fake clock has not moved during the start or the delivery, so these 999 ms and the 1 ms
    // below add up to exactly the limit of 1 s.
    m_timers.advance(999);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recording);
    m_timers.advance(1);
    // No task of this stop is at hand to await, so the state is polled. isStopping() is part of
    // the condition so that the checks below see a finished stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.waveState() == VoiceWaveState::recorded &&
                                             !logic.isStopping(); },
                                10000));
    EXPECT_EQ(panel->uploads.size(), 1);
    EXPECT_DOUBLE_EQ(logic.recordingProgress(), 1.0);
}

TEST_F(VoiceStateLogicTest, anEmptyTranscriptIsReportedAsNoSpeechAndKeepsTheRecording) {
    auto panel = makePanel();
    panel->answer = QString();
    VoiceWaveformStateLogic& logic = *panel->logic;
    ASSERT_FALSE(awaitOutcome(logic.startRecording()).error);
    ASSERT_TRUE(spoken());
    ASSERT_FALSE(awaitOutcome(logic.stopRecording()).error);
    // The missing speech reaches the host as a recognition error, while the stop's own task,
    // awaited above, ends without one.
    EXPECT_EQ(panel->recognitionErrors, 1);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recorded);
    EXPECT_TRUE(logic.recordingAsset());
    // The host must be told that recognition is over after a failure too, or it would go on
    // showing it as running.
    EXPECT_EQ(panel->recognitionEvents.last(), false);
}

TEST_F(VoiceStateLogicTest, aResetDuringTheStartLeavesIdleAndNoCapture) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    // The reset is asked for before the start has been awaited, so it meets a start that may be
    // half done.
    auto start = logic.startRecording();
    auto reset = logic.requestReset();
    EXPECT_FALSE(awaitOutcome(std::move(start)).error);
    EXPECT_FALSE(awaitOutcome(std::move(reset)).error);
    // Both tasks may be finished before the interrupted start has wound down, so the flag is
    // awaited before the final state is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logic.isStarting(); }, 5000));
    EXPECT_EQ(logic.waveState(), VoiceWaveState::idle);
    EXPECT_FALSE(logic.isCapturing());
    // A start that was cut short by a reset is not reported to the user as a recording error.
    EXPECT_TRUE(panel->errors.isEmpty());
}

TEST_F(VoiceStateLogicTest, aResetDuringRecognitionDropsTheLateTextAndKeepsNoFile) {
    auto panel = makePanel();
    panel->holdRecognition = true;
    VoiceWaveformStateLogic& logic = *panel->logic;
    ASSERT_FALSE(awaitOutcome(logic.startRecording()).error);
    ASSERT_TRUE(spoken());
    auto stop = logic.stopRecording();
    // No event loop runs between the call and this check, so the stop has to reach the transcriber
    // before stopRecording() returns its task. A real wait added ahead of recognition would break
    // this line.
    ASSERT_EQ(panel->recognitionGate.parked(), 1);
    EXPECT_TRUE(logic.isStopping());
    // The gate is still closed, so this can finish only if the reset does not wait for the
    // recognition.
    ASSERT_FALSE(awaitOutcome(logic.requestReset()).error);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::idle);
    // Only now does "Hello" arrive, for a recording that has already been discarded.
    panel->recognitionGate.release();
    EXPECT_FALSE(awaitOutcome(std::move(stop)).error);
    // The late text is dropped; neither the recording nor the recorder's file is left.
    EXPECT_EQ(panel->transcripts, QStringList{QString()});
    EXPECT_EQ(panel->recognitionErrors, 0);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::idle);
    EXPECT_FALSE(logic.recordingAsset());
    // The whole voice folder is searched, so a file left in any panel's subfolder would show up.
    EXPECT_TRUE(filesUnder(m_root.filePath(QStringLiteral("voice"))).isEmpty())
        << filesUnder(m_root.path()).join(' ').toStdString();
    EXPECT_FALSE(logic.isStopping());
}

TEST_F(VoiceStateLogicTest, twoPanelsNeverShareARecordingFile) {
    auto one = makePanel();
    auto two = makePanel();
    for (Panel* panel : {one.get(), two.get()}) {
        ASSERT_FALSE(awaitOutcome(panel->logic->startRecording()).error);
        // Both panels count into the same script, so without this the first panel's bytes could
        // satisfy the second panel's wait.
        m_script->deliveredBytes = 0;
        ASSERT_TRUE(spoken());
        ASSERT_FALSE(awaitOutcome(panel->logic->stopRecording()).error);
        ASSERT_TRUE(panel->logic->recordingAsset());
    }
    // Both are generation 1, yet each lives in its own panel's folder.
    EXPECT_NE(one->logic->recordingAsset()->path, two->logic->recordingAsset()->path);
    const QString kept = two->logic->recordingAsset()->path;
    // Disposing of one panel must not take the other panel's file with it.
    one->logic->dispose();
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(VoiceStateLogicTest, aScheduledStartWaitsItsDelayAndAnEarlyOneWaitsForThePanel) {
    DictationVoiceWaveformController controller(m_timers.timers());
    controller.startRecordingAfter(2000ms);
    // The start is cancelled 1 ms before it is due; the 10 ms that follow carry the clock past
    // 2000 ms, where a timer still alive would have fired.
    m_timers.advance(1999);
    controller.cancelScheduledStart();
    m_timers.advance(10);
    EXPECT_FALSE(controller.pendingStart());

    // Asked before any panel exists: it starts once a panel attaches.
    controller.startRecordingAfter(2000ms);
    m_timers.advance(2000);
    // The delay is over but there is nothing to start, so the request is remembered and not lost.
    EXPECT_TRUE(controller.pendingStart());
    auto panel = makePanel();
    controller.attach(panel->logic.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel->logic->waveState() == VoiceWaveState::recording; }, 5000));
    // One start in all: the cancelled request never reached the microphone.
    EXPECT_EQ(m_script->starts, 1);
    ASSERT_FALSE(awaitOutcome(controller.stopAndReset()).error);
    EXPECT_EQ(panel->logic->waveState(), VoiceWaveState::idle);
}

// The cursor in milliseconds, -1 for none.
qint64 cursorMs(const VoiceWaveformStateLogic& logic) {
    // The count is in microseconds and the division drops the remainder: 1125000 gives 1125. A
    // cursor at zero gives 0, so -1 cannot be confused with a position.
    return logic.playbackCursor() ? logic.playbackCursor()->count() / 1000 : -1;
}

TEST_F(VoiceStateLogicTest, aReferenceTapWalksTheSilencesAroundTheWordWithTheCursor) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    panel->player.reportedDuration = 1000ms;
    // 25 % of the 4.5 s timeline of a 1.0 s word: 0.375 s of leading silence remain.
    auto play = logic.playReferenceFromFraction(0.25);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logic.waveState() == VoiceWaveState::playingReference; }, 5000));
    EXPECT_EQ(logic.referenceTimelineDuration(), 4500ms);
    // The tap also sets the start of the selection: 0.25 × 4500 ms = 1125 ms.
    EXPECT_EQ(logic.referenceSelection().start(), 1125ms);
    EXPECT_EQ(cursorMs(logic), 1125);
    // 1125 + 200 = 1325 ms, still short of the word, which begins at 1500 ms.
    m_timers.advance(200);
    EXPECT_EQ(cursorMs(logic), 1325);
    // Gives a playback that was started too early the chance to show itself, so that the zero
    // below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->player.plays, 0);
    // 200 + 175 = 375 ms, the rest of the leading silence, so the word is due now.
    m_timers.advance(175);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->player.plays == 1; }, 5000));
    // The tap lay before the word, so the word plays from its beginning.
    EXPECT_EQ(panel->player.seeks, std::vector<std::chrono::milliseconds>{0ms});
    // The word plays: the cursor follows it on the padded timeline.
    m_timers.advance(400);
    // 1500 ms of leading silence plus 400 ms of the word.
    EXPECT_EQ(cursorMs(logic), 1900);
    panel->player.finishPlayback();
    // The player reports its end after only 400 ms of fake time, so the cursor jumps to the end of
    // the word, 1500 + 1000 ms, and does not stay at 1900.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cursorMs(logic) == 2500; }, 5000));
    EXPECT_FALSE(logic.playbackCompleted());
    // Then the 2 s of trailing silence, and the whole range shows as played.
    m_timers.advance(1960);
    QCoreApplication::processEvents();
    EXPECT_FALSE(logic.playbackCompleted());
    m_timers.advance(40);
    EXPECT_FALSE(awaitOutcome(std::move(play)).error);
    EXPECT_TRUE(logic.playbackCompleted());
    EXPECT_EQ(cursorMs(logic), -1);
    // The state stays as it is after the end; playbackCompleted() is what tells a finished play
    // from a running one.
    EXPECT_EQ(logic.waveState(), VoiceWaveState::playingReference);
    EXPECT_TRUE(panel->errors.isEmpty());
}

TEST_F(VoiceStateLogicTest, atDoubleSpeedTheLeadingSilenceTakesHalfTheTime) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    panel->player.reportedDuration = 1000ms;
    panel->speed = 2.0;
    auto play = logic.playReferenceFromFraction(0.25);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logic.waveState() == VoiceWaveState::playingReference; }, 5000));
    // At double speed 160 ms of clock time move the cursor by 320 ms: 1125 + 320 = 1445.
    m_timers.advance(160);
    EXPECT_EQ(cursorMs(logic), 1445);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->player.plays, 0);
    // The 375 ms of silence last 187.5 ms at this speed, and 160 + 28 = 188 ms is the first whole
    // millisecond past that.
    m_timers.advance(28);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->player.plays == 1; }, 5000));
    EXPECT_EQ(panel->player.speed, 2.0);
    // A drag on the strip stops the playback and shows the selection instead.
    logic.selectionChanged(true);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::referenceSelecting);
    EXPECT_EQ(cursorMs(logic), -1);
    EXPECT_FALSE(panel->player.playing());
    EXPECT_FALSE(awaitOutcome(std::move(play)).error);
    // An interrupted play ends without an error, but it does not count as completed.
    EXPECT_FALSE(logic.playbackCompleted());
}

TEST_F(VoiceStateLogicTest, aRecordingPlaysFromTheTapAndItsRightEdgeIsAlreadyDone) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    ASSERT_FALSE(awaitOutcome(logic.startRecording()).error);
    ASSERT_TRUE(spoken());
    ASSERT_FALSE(awaitOutcome(logic.stopRecording()).error);
    ASSERT_TRUE(logic.recordingAsset());
    const auto duration = logic.recordedDuration();

    auto play = logic.playRecordingFromFraction(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->player.plays == 1; }, 5000));
    EXPECT_EQ(logic.waveState(), VoiceWaveState::playingRecording);
    EXPECT_EQ(panel->player.currentUriSource(), QUrl(logic.recordingAsset()->uri));
    ASSERT_EQ(panel->player.seeks.size(), 1u);
    // The duration is in microseconds and the seek in milliseconds, so dividing by 2000 gives half
    // the duration: 400000 becomes 200. The tolerance of 1 ms allows for rounding.
    EXPECT_NEAR(double(panel->player.seeks[0].count()), duration.count() / 2000.0, 1.0);
    panel->player.finishPlayback();
    EXPECT_FALSE(awaitOutcome(std::move(play)).error);
    EXPECT_TRUE(logic.playbackCompleted());

    // At the right edge nothing is left to play, so the task completes at once and the player is
    // not started again.
    EXPECT_FALSE(awaitOutcome(logic.playRecordingFromFraction(1.0)).error);
    EXPECT_TRUE(logic.playbackCompleted());
    EXPECT_EQ(panel->player.plays, 1);
    EXPECT_TRUE(panel->errors.isEmpty());
}

// GIVEN a reference play, then a saved recording WHEN the same word's reference is renewed
// THEN the play ends and the recording stays; only another word drops it.
TEST_F(VoiceStateLogicTest, aRenewedReferenceEndsItsPlayAndOnlyAnotherWordDropsTheRecording) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    panel->player.reportedDuration = 1000ms;
    // 0.5 × 4500 ms = 2250 ms lies inside the word, so the player starts without any move of the
    // fake clock.
    auto play = logic.playReferenceFromFraction(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->player.plays == 1; }, 5000));
    // The key has to change before the call below, because the logic can read it through its host
    // callback. The argument tells whether it is still the same word.
    panel->key = QStringLiteral("0:hello:file:///words/hello-resolved.mp3");
    logic.referenceKeyChanged(true);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::idle);
    EXPECT_FALSE(logic.playbackCursor());
    EXPECT_FALSE(panel->player.playing());
    EXPECT_FALSE(awaitOutcome(std::move(play)).error);

    EXPECT_FALSE(awaitOutcome(logic.startRecording()).error);
    ASSERT_TRUE(spoken());
    EXPECT_FALSE(awaitOutcome(logic.stopRecording()).error);
    ASSERT_EQ(logic.waveState(), VoiceWaveState::recorded);
    // The path is copied because the asset is gone once the recording is dropped, and the file
    // check at the end still needs it.
    const QString path = logic.recordingAsset()->path;
    logic.referenceKeyChanged(true);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recorded);
    EXPECT_TRUE(QFileInfo::exists(path));

    panel->key = QStringLiteral("1:world");
    logic.referenceKeyChanged(false);
    // Dropping the recording may take turns of the event loop, so the idle state is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.waveState() == VoiceWaveState::idle; }, 5000));
    EXPECT_FALSE(logic.recordingAsset());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// GIVEN a running recording WHEN the reference strip is tapped THEN nothing plays and the
// recording is saved as usual.
TEST_F(VoiceStateLogicTest, aReferenceTapDuringARecordingLeavesTheRecordingAlone) {
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    panel->player.reportedDuration = 1000ms;
    EXPECT_FALSE(awaitOutcome(logic.startRecording()).error);
    // The tap is ignored, not refused: its task ends without an error.
    EXPECT_FALSE(awaitOutcome(logic.playReferenceFromFraction(0.5)).error);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recording);
    EXPECT_EQ(panel->player.plays, 0);
    ASSERT_TRUE(spoken());
    EXPECT_FALSE(awaitOutcome(logic.stopRecording()).error);
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recorded);
    ASSERT_TRUE(logic.recordingAsset());
    EXPECT_TRUE(QFileInfo::exists(logic.recordingAsset()->path));
    EXPECT_EQ(panel->transcripts.last(), QStringLiteral("Hello"));
}

TEST_F(VoiceStateLogicTest, aReferenceThatCannotBeLoadedIsReportedAndWithoutSourcesNothingHappens) {
    // The message is compared word for word below, so the English texts have to be loaded first.
    ASSERT_FALSE(awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    auto panel = makePanel();
    VoiceWaveformStateLogic& logic = *panel->logic;
    panel->player.failure = QStringLiteral("gone");
    // The failure goes to the host's error callback; the task itself succeeds.
    EXPECT_FALSE(awaitOutcome(logic.playReferenceFromFraction(0.5)).error);
    EXPECT_EQ(panel->errors, QStringList{QStringLiteral("Could not play gone")});
    EXPECT_EQ(logic.waveState(), VoiceWaveState::idle);

    panel->sources.clear();
    EXPECT_FALSE(awaitOutcome(logic.playReferenceFromFraction(0.5)).error);
    // Still the one change from the failed attempt: with no sources the player is not touched, and
    // no second error is reported.
    EXPECT_EQ(panel->player.sourceChanges(), 1);
    EXPECT_EQ(panel->errors.size(), 1);
}

TEST(ReferenceTapTest, aTapInTheLeadingSilenceWalksItFirst) {
    // 25 % of a 4.5 s timeline (a 1.0 s word) is 1.125 s: 0.375 s of silence remain.
    const ReferenceTapPlan plan = planReferenceTap(0.25, 1s, 1.0);
    EXPECT_EQ(plan.tapped, 1125ms);
    EXPECT_EQ(plan.startDelay, 375ms);
    EXPECT_EQ(plan.audioStart, 0ms);
    EXPECT_EQ(plan.wallDelay, 375ms);
    // Half of 375 ms is not a whole number of milliseconds, so the plan has to keep microseconds.
    EXPECT_EQ(planReferenceTap(0.25, 1s, 2.0).wallDelay, 187500us);
    // 0.5 × 4500 = 2250 ms, less the 1500 ms of leading silence, is 750 ms into the word.
    const ReferenceTapPlan inside = planReferenceTap(0.5, 1s, 1.0);
    EXPECT_EQ(inside.startDelay, 0ms);
    EXPECT_EQ(inside.audioStart, 750ms);
    // In the trailing silence the audio start is its end: only the cursor moves.
    EXPECT_EQ(planReferenceTap(0.9, 1s, 1.0).audioStart, 1s);
}

}  // namespace
}  // namespace corvanta
