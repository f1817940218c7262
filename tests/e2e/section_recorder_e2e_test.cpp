// The module's entry against the stand-in backend: the demo administrator opens a demo section,
// picks "record section" in the word-list tab of the study panel, starts a typing run from the
// configuration dialog, sees its words typed into the answer field with the recording overlay on
// top, pauses and resumes it on the overlay, stops it with Escape and sees the completed dialog
// with the MP4 of the run; after a restart the practice history lists the run's typos. A
// listening recording of the section becomes a 4K MP4 of its timeline. A learner's "word card
// study" in the same tab opens the section's words as cards.
#include "app_end_to_end.h"

#include "fake_url_launcher.h"

#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>

#include "pages/dictation/recorder/section_recorder_views.h"
#include "pages/dictation/recorder/section_recording_config_dialog_state.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/section_recorder/offscreen_video_synthesizer.h"
#include "services/storage/app_directories.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class SectionRecorderEndToEnd : public AppEndToEnd {
protected:
    void openDemoSection(int width) {
        ASSERT_NO_FATAL_FAILURE(enterSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), width, 0));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    }

    // The word-list tab of the study panel, with the open section's row shown.
    void openTheWordListTab() {
        ASSERT_NO_FATAL_FAILURE(openWordListPanel());
        const QString actions = sectionActions();
        if (!shown(actions)) {
            const QString header =
                QStringLiteral("dictation-chapter-header-") + QString::fromLatin1(kBook);
            ASSERT_TRUE(waitFor([&] { return shown(header + QStringLiteral("-0")); }));
            click(header + QStringLiteral("-0"));
        }
        ASSERT_TRUE(waitFor([&] { return shown(actions); }, 30000)) << actions.toStdString();
    }

    QString sectionActions() const {
        return QStringLiteral("dictation-section-actions-") + state()->currentTest->id;
    }

    QString typedAnswer() const { return state()->inputState->answerController->text(); }

    // The focus surface's answer field as shown now: a window resize builds the surface anew.
    QQuickItem* answerField() const {
        QQuickItem* box = shownOne(QStringLiteral("focusModeInput"));
        for (QQuickItem* at = box ? testing::findItem(box, QStringLiteral("double-layer-editor")) : nullptr;
             at; at = at->parentItem()) {
            if (at->property("autoTyping").isValid()) {
                return at;
            }
        }
        return nullptr;
    }

    // Runs `step` on a window 560 wide, then gives the window its 1280 back.
    void atNarrowWidth(const std::function<void()>& step) {
        window->resize(560, 800);
        step();
        window->resize(1280, 800);
    }

    // The configuration dialog opened from the open section's "record section" action.
    SectionRecordingConfigDialogState* openTheRecordingDialog() {
        clickShown(sectionActions());
        clickSettled(QStringLiteral("dictation-section-action-recordSection"));
        if (!waitFor([&] { return shown(QStringLiteral("section-recording-start-button")); })) {
            return nullptr;
        }
        return qobject_cast<SectionRecordingConfigDialogState*>(
            item(QStringLiteral("section-recording-config-dialog"))
                ->property("dialogState")
                .value<QObject*>());
    }
};

// GIVEN the demo administrator on a demo section's dictation WHEN "record section" is chosen in
// the word-list tab and the configuration dialog starts a typing run with the overlay THEN the
// words are typed into the answer field by themselves (the field shows the recorder's caret),
// the overlay counts them, its pause holds the run and its resume goes on, Escape stops the run
// and the completed dialog shows the playable MP4 of the window; after a restart the practice
// history lists the typos as the section's wrong words. Screenshots wide and narrow.
TEST_F(SectionRecorderEndToEnd, anAdministratorRecordsASectionAsAnAutoTypedRun) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo(QStringLiteral("admin@corvanta.test")));
    ASSERT_NO_FATAL_FAILURE(openDemoSection(1280));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    ASSERT_NO_FATAL_FAILURE(openTheWordListTab());

    SectionRecordingConfigDialogState* dialogState = openTheRecordingDialog();
    ASSERT_TRUE(dialogState);
    EXPECT_FALSE(dialogState->listeningMode());
    // ffmpeg encodes here, so the automatic export starts on.
    EXPECT_TRUE(dialogState->autoExport());
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("section-recording-overlay-switch")));
    ASSERT_TRUE(waitFor([&] { return dialogState->showOverlay(); }, 5000));
    dialogState->onSpeedInput(QStringLiteral("30 ms"));
    screenshot(QStringLiteral("section_recorder_e2e_config_1280.png"));
    ASSERT_NO_FATAL_FAILURE(atNarrowWidth([&] {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-recording-mobile-start-button")); }));
        screenshot(QStringLiteral("section_recorder_e2e_config_560.png"));
    }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-recording-start-button")); }));

    AutoTypingRecorderController* recorder = AutoTypingRecorderController::instance();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("section-recording-start-button")));
    ASSERT_TRUE(waitFor([&] { return recorder->isRecording(); }, 60000));
    EXPECT_FALSE(shown(QStringLiteral("section-recording-config-dialog")));
    EXPECT_EQ(recorder->totalWords(), state()->wordList().size());

    // The answer field fills letter by letter and shows the recorder's caret while it does.
    ASSERT_TRUE(answerField());
    const QString firstWord = state()->wordList().value(0).word;
    ASSERT_TRUE(waitFor([&] { return typedAnswer().size() >= 2; }, 30000));
    EXPECT_TRUE(firstWord.startsWith(typedAnswer().left(1), Qt::CaseInsensitive))
        << typedAnswer().toStdString() << " for " << firstWord.toStdString();
    EXPECT_TRUE(answerField()->property("autoTyping").toBool());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-recording-overlay-pill")); }));
    screenshot(QStringLiteral("section_recorder_e2e_typing_1280.png"));

    // The overlay's pause holds the run and says so; its resume goes on with the next words.
    const QString status = QStringLiteral("section-recording-overlay-status");
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("section-recording-overlay-pause")));
    ASSERT_TRUE(waitFor([&] {
        return recorder->isPaused() &&
               shownText(status) == UiI18n::tr(QStringLiteral("sectionRecorder.overlay.paused"));
    }, 5000)) << shownText(status).toStdString();
    screenshot(QStringLiteral("section_recorder_e2e_paused_1280.png"));
    ASSERT_NO_FATAL_FAILURE(atNarrowWidth([&] {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-recording-overlay-pill")); }));
        screenshot(QStringLiteral("section_recorder_e2e_paused_560.png"));
    }));
    const qint64 submittedAtPause = recorder->correctCount() + recorder->typoCount();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("section-recording-overlay-pause")));
    // The run is being captured as a video, and the pill says so.
    EXPECT_TRUE(recorder->isVideoRecording());
    ASSERT_TRUE(waitFor([&] {
        return !recorder->isPaused() &&
               shownText(status) ==
                   UiI18n::tr(QStringLiteral("sectionRecorder.overlay.videoRecording"));
    }, 5000)) << shownText(status).toStdString();
    ASSERT_TRUE(waitFor([&] {
        return recorder->correctCount() + recorder->typoCount() > submittedAtPause;
    }, 60000));

    // Once a typo and one more word are in, Escape.
    ASSERT_TRUE(waitFor([&] {
        return recorder->typoCount() >= 1 && recorder->correctCount() + recorder->typoCount() >= 2;
    }, 180000)) << recorder->correctCount() << " correct, " << recorder->typoCount() << " typos";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &escape);
    ASSERT_TRUE(waitFor([&] { return !recorder->isRecording(); }, 5000));
    EXPECT_FALSE(SectionRecorderViews::overlayEntry());
    // The automatic export was on (ffmpeg encodes here): the run became a video of the window.
    ASSERT_TRUE(waitFor(
        [&] { return shown(QStringLiteral("section-recording-completed-outcome-video")); },
        300000)) << testing::toastTexts().toStdString();
    ASSERT_TRUE(answerField());
    EXPECT_FALSE(answerField()->property("autoTyping").toBool());
    const std::optional<SectionVideoRecordingResult> video = recorder->lastResult();
    ASSERT_TRUE(video && video->hasVideo());
    EXPECT_TRUE(shownText(QStringLiteral("section-recording-completed-reason")).contains(video->fileName));
    EXPECT_FALSE(shownText(QStringLiteral("section-recording-completed-size")).isEmpty());
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "stream=codec_name,width:format=duration", "-of",
                 "default=nw=1", *video->filePath});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString info = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QStringLiteral("codec_name=h264"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("codec_name=aac"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("width=1280"))) << info.toStdString();
    static const QRegularExpression length(QStringLiteral("duration=([0-9.]+)"));
    EXPECT_GT(length.match(info).captured(1).toDouble(), 2.0) << info.toStdString();
    EXPECT_GE(recorder->currentIndex(), 2);
    const qint64 typos = recorder->typoCount();
    screenshot(QStringLiteral("section_recorder_e2e_completed_1280.png"));
    ASSERT_NO_FATAL_FAILURE(atNarrowWidth([&] {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-recording-completed-done")); }));
        screenshot(QStringLiteral("section_recorder_e2e_completed_560.png"));
    }));
    click(QStringLiteral("section-recording-completed-done"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("section-recording-completed-dialog")); }));

    // Quit and start again: the run's typos are the section's wrong words in the history.
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restartSignedIn(1280, 800));
    // The range also holds the words the stopped run never reached; the typos are the rows
    // whose answer is not the word.
    QObject* history = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHistoryWrongWords(
        QStringLiteral("Everyday English Words"), false, QStringLiteral("section_recorder_e2e_history_%1_1280.png"),
        history));
    const auto typedWrong = [&] {
        int rows = 0;
        for (const QVariant& row : history->property("pageRows").toList()) {
            const QVariantMap fields = row.toMap();
            const QString typed = fields.value(QStringLiteral("latestInput")).toString();
            rows += !typed.isEmpty() &&
                    typed.compare(fields.value(QStringLiteral("word")).toString(), Qt::CaseInsensitive) != 0;
        }
        return rows;
    };
    EXPECT_TRUE(waitFor([&] { return typedWrong() == typos; })) << typedWrong() << " of " << typos;
    screenshot(QStringLiteral("section_recorder_e2e_history_wrong_words_1280.png"));
}

// GIVEN the demo administrator's recording dialog WHEN portable listening is chosen and started
// THEN the words' audio and pictures are prepared, the progress dialog walks through the
// segments, and the completed dialog shows the 4K video in the documents folder with its size
// and length; ffprobe finds H.264 and AAC of the timeline's length, and the download action
// saves a copy.
TEST_F(SectionRecorderEndToEnd, aListeningRecordingMakesAnMp4OfTheSectionsTimeline) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo(QStringLiteral("admin@corvanta.test")));
    ASSERT_NO_FATAL_FAILURE(openDemoSection(1280));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    ASSERT_NO_FATAL_FAILURE(openTheWordListTab());
    SectionRecordingConfigDialogState* dialogState = openTheRecordingDialog();
    ASSERT_TRUE(dialogState);
    dialogState->setListeningMode(true);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* start = item(QStringLiteral("section-recording-start-button"));
        return start && start->property("label").toString() ==
               UiI18n::tr(QStringLiteral("sectionRecorder.button.startListening"));
    }, 5000));
    const qsizetype wordCount = state()->wordList().size();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("section-recording-start-button")));

    // The progress dialog names the frames of the timeline, then counts the segments.
    AutoTypingRecorderController* recorder = AutoTypingRecorderController::instance();
    static const QRegularExpression frames(QStringLiteral("共 (\\d+) 帧"));
    qint64 totalFrames = 0;
    bool segmentShot = false;
    ASSERT_TRUE(waitFor([&] {
        if (ListeningSynthesisProgress* progress = recorder->synthesisProgress()) {
            const QRegularExpressionMatch match = frames.match(progress->status());
            if (match.hasMatch()) {
                totalFrames = match.captured(1).toLongLong();
            }
            if (!segmentShot && progress->status().startsWith(QStringLiteral("随身听原生视图离屏编码中")) &&
                shown(QStringLiteral("listening-synthesis-progress-dialog"))) {
                screenshot(QStringLiteral("section_recorder_e2e_listening_progress_1280.png"));
                segmentShot = true;
            }
        }
        return shown(QStringLiteral("section-recording-completed-outcome-video"));
    }, 600000)) << testing::toastTexts().toStdString();
    ASSERT_GT(totalFrames, 0);
    screenshot(QStringLiteral("section_recorder_e2e_listening_video_1280.png"));

    // The dialog shows the file, its size and its length.
    const std::optional<SectionVideoRecordingResult> result = recorder->lastResult();
    ASSERT_TRUE(result && result->hasVideo());
    EXPECT_EQ(QFileInfo(*result->filePath).absolutePath(), QDir(AppDirectories::documents()).absolutePath());
    EXPECT_EQ(result->fileName,
              OffscreenVideoSynthesizer::listeningFileName(state()->currentTest->name, wordCount));
    EXPECT_TRUE(shownText(QStringLiteral("section-recording-completed-reason")).contains(result->fileName));
    EXPECT_FALSE(shownText(QStringLiteral("section-recording-completed-size")).isEmpty());
    EXPECT_EQ(result->durationSeconds, std::llround(totalFrames / 10.0));
    QObject* completed = item(QStringLiteral("section-recording-completed-dialog"))
                             ->property("completedState").value<QObject*>();
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->property("elapsedSeconds").toLongLong(), result->durationSeconds);

    // ffprobe reads a 4K H.264 video with AAC audio as long as the timeline.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "stream=codec_name,width,height:format=duration",
                 "-of", "default=nw=1", *result->filePath});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString info = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QStringLiteral("codec_name=h264"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("codec_name=aac"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("width=3840"))) << info.toStdString();
    static const QRegularExpression length(QStringLiteral("duration=([0-9.]+)"));
    EXPECT_NEAR(length.match(info).captured(1).toDouble(), totalFrames / 10.0, 0.2) << info.toStdString();
    // The first word's frame, decoded back, is kept beside the screenshots.
    const QString frame = QDir::current().filePath(QStringLiteral("section_recorder_e2e_listening_frame.png"));
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-ss", "1",
                                            "-i", *result->filePath, "-frames:v", "1", "-vf",
                                            "scale=1280:-2", frame});
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_FALSE(QImage(frame).isNull());

    // Download saves a copy beside the learner's other downloads.
    clickShown(QStringLiteral("section-recording-completed-download"));
    ASSERT_TRUE(waitFor([&] { return !completed->property("savedCopy").toString().isEmpty(); }));
    const QString copy = completed->property("savedCopy").toString();
    EXPECT_NE(copy, *result->filePath);
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(*result->filePath).size());

    // Preview opens the video with the desktop's player.
    const auto launcher = std::make_shared<FakeUrlLauncher>();
    installUrlLauncher(launcher);
    clickShown(QStringLiteral("section-recording-completed-preview"));
    EXPECT_TRUE(waitFor([&] { return !launcher->launches.isEmpty(); }));
    installUrlLauncher(nullptr);
    ASSERT_FALSE(launcher->launches.isEmpty());
    EXPECT_EQ(launcher->launches.last().url, QUrl::fromLocalFile(*result->filePath));
    EXPECT_EQ(launcher->launches.last().mode, UrlLaunchMode::externalApplication);
}

// GIVEN a learner on a demo section's dictation WHEN "word card study" is chosen in the
// word-list tab of the study panel THEN the wrong-words page opens over the dictation with the
// section's words as cards, the first word's shown (screenshot).
TEST_F(SectionRecorderEndToEnd, theWordCardActionOpensTheSectionsWordsAsCards) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(1280));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    ASSERT_NO_FATAL_FAILURE(openTheWordListTab());
    const QList<WordData> words = state()->wordList();
    ASSERT_FALSE(words.isEmpty());
    clickShown(sectionActions());
    clickSettled(QStringLiteral("dictation-section-action-wordCardStudy"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-page")); }, 30000));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-speaker-0")); }, 30000));
    // Nothing ticked yet out of the section's words, the first of them on its card.
    EXPECT_TRUE(waitFor([&] {
        const QStringList texts = testing::visibleTexts(*window);
        return texts.contains(words.first().word) &&
               texts.contains(QStringLiteral("0/%1").arg(words.size()));
    })) << testing::visibleTexts(*window).join(QLatin1Char('|')).toStdString();
    screenshot(QStringLiteral("section_recorder_e2e_word_cards_1280.png"));
}

}  // namespace
}  // namespace corvanta
