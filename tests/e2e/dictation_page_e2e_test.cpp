// The module's entry against the stand-in backend on the offscreen platform: the demo account
// opens a demo section from its plan, hears it, types every answer, sees the completion
// dialog and goes back to the plan, in the wide and the narrow layout; and answers two words
// wrong, sees them in the study panel's summary and exports the ticked sections' wrong words
// from its word-list tab to one MP3.
#include "app_end_to_end.h"
#include "audio_bytes.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_background_music_controller.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "router/dictation_route_request_store.h"
#include "scripted_file_dialogs.h"
#include "services/audio/audio_payload.h"
#include "services/wrong_words/wrong_word_export_service.h"
#include "toast_texts.h"
#include "app_processing_controller.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItemGrabResult>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

// The mean colour of a 9 px square around a point.
QColor meanColour(const QImage& image, QPoint at) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = at.y() - 4; y <= at.y() + 4; ++y) {
        for (int x = at.x() - 4; x <= at.x() + 4; ++x) {
            if (!image.valid(x, y)) {
                continue;
            }
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    return n == 0 ? QColor() : QColor(int(r / n), int(g / n), int(b / n));
}

bool closeColours(const QColor& a, const QColor& b) {
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= 28 &&
           std::abs(a.green() - b.green()) <= 28 && std::abs(a.blue() - b.blue()) <= 28;
}

// The picture an image item draws, rendered afresh: the software renderer of the tests can keep
// regions of an earlier frame in a grab of the whole window. Empty after a bounded wait.
QImage drawnPicture(QQuickItem* picture) {
    const QSharedPointer<QQuickItemGrabResult> grab = picture->grabToImage();
    if (!grab) {
        return {};
    }
    bool ready = false;
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
    picture->window()->update();
    QTest::qWaitFor([&] { return ready; }, 5000);
    return ready ? grab->image() : QImage();
}

// Whether an image item draws the demo file's picture: the drawing and the file agree at a
// quarter and three quarters of the width, half-way down the painted picture. The grid's demo
// pictures are of one colour each, so a cell cropped to a square reads the same.
::testing::AssertionResult showsDemoPicture(QQuickItem* picture, const QString& demoFile) {
    const QImage file(testing::sourceTreePath(QStringLiteral("tools/devserver/demo/") + demoFile));
    if (file.isNull()) {
        return ::testing::AssertionFailure() << "no demo file " << demoFile.toStdString();
    }
    const QImage drawn = drawnPicture(picture);
    if (drawn.isNull()) {
        return ::testing::AssertionFailure()
               << "nothing drawn (" << picture->width() << "x" << picture->height() << ")";
    }
    const double paintedWidth =
        std::min(picture->width(), picture->property("paintedWidth").toDouble());
    const double scale = drawn.width() / std::max(1.0, picture->width());
    for (const double at : {0.25, 0.75}) {
        const QPointF point((picture->width() / 2 + (at - 0.5) * paintedWidth) * scale,
                            drawn.height() / 2.0);
        const QColor onScreen = meanColour(drawn, point.toPoint());
        const QColor inFile = meanColour(file, QPoint(int(at * file.width()), file.height() / 2));
        if (!closeColours(onScreen, inFile)) {
            return ::testing::AssertionFailure()
                   << demoFile.toStdString() << " at " << at << ": drawn "
                   << onScreen.name().toStdString() << ", file " << inFile.name().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// The pictures of an image view that have arrived, top to bottom and left to right.
QList<QQuickItem*> loadedPictures(QQuickItem* view) {
    QList<QQuickItem*> pictures;
    for (const char* name : {"focus-word-image", "secure-image-picture"}) {
        for (QQuickItem* picture : testing::findItems(view, QString::fromLatin1(name))) {
            if (picture->isVisible() && picture->width() > 0 &&
                picture->property("status").toInt() == 1 /* Image.Ready */) {
                pictures << picture;
            }
        }
    }
    std::sort(pictures.begin(), pictures.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF());
        const QPointF pb = b->mapToScene(QPointF());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return pictures;
}

class DictationPageEndToEnd : public AppEndToEnd {
protected:
    // Enters a section of the demo book's first chapter; its mode settings open.
    void openDemoSection(int testIndex, int width = 1280) {
        ASSERT_NO_FATAL_FAILURE(enterSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), width,
                                             testIndex));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    }

    QString typedAnswer() const { return state()->inputState->answerController->text(); }

    // Signs in, enters the demo's first section (its mode settings open) and opens the
    // start-word list; returns the list.
    QQuickItem* openStartWordList() {
        signInAsDemo();
        openDemoSection(0);
        if (!waitFor([&] { return shown(QStringLiteral("dictation-start-word-button")); })) {
            return nullptr;
        }
        click(QStringLiteral("dictation-start-word-button"));
        if (!waitFor([&] { return shown(QStringLiteral("dictation-filtered-word-list")); })) {
            return nullptr;
        }
        return item(QStringLiteral("dictation-filtered-word-list"));
    }

    // Opens a demo section at `width`, plays it, types every word and
    // finishes; then closes the dialog and goes back.
    void practiseSection(int width, int testIndex) {
        const QString tag = QString::number(width);
        ASSERT_NO_FATAL_FAILURE(practiseToCompletion(width, testIndex));
        const QString home = sectionEnteredFrom;
        screenshot(QStringLiteral("dictation_page_e2e_dialog_%1.png").arg(tag));
        click(QStringLiteral("dictation-completion-close"));
        ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));

        // Back leaves through the session's exit; the session is freed once it has closed.
        const QPointer<QObject> session = scope()->sessionObject();
        click(QStringLiteral("dictation-back-button"));
        ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
        EXPECT_EQ(location(), home);
        EXPECT_TRUE(waitFor([&] { return !DictationRouteRequestStore::instance().current(); }));
        EXPECT_FALSE(item(QStringLiteral("dictation-page")));
        EXPECT_TRUE(waitFor([&] { return session.isNull(); }, 30000));
    }

    // Opens a demo section at `width`, plays it and types every word,
    // until the completion dialog shows.
    void practiseToCompletion(int width, int testIndex) {
        const QString tag = QString::number(width);
        ASSERT_NO_FATAL_FAILURE(openDemoSection(testIndex, width));
        const QList<WordData> words = state()->wordList();
        ASSERT_EQ(words.size(), 10);
        screenshot(QStringLiteral("dictation_page_e2e_page_%1.png").arg(tag));
        // The play button resumes the practice flow, and the first word is heard: its audio is
        // generated by and fetched from the stand-in, and the word player plays it.
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-bottom-play-button")); }));
        ASSERT_TRUE(state()->isPracticeFlowPaused());
        const QByteArray countersBefore = server.audioCounters();
        bool playedSeen = false;
        const QMetaObject::Connection playing =
            QObject::connect(state(), &DictationState::isPlayingChanged, state(),
                             [&] { playedSeen = playedSeen || state()->isPlaying(); });
        ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
        EXPECT_TRUE(waitFor([&] { return !state()->isPracticeFlowPaused(); }, 10000));
        EXPECT_TRUE(waitFor(
            [&] {
                playedSeen = playedSeen || state()->isPlaying();
                return playedSeen && !state()->wordList().value(0).audioSrc.isEmpty() &&
                       server.audioCounters() != countersBefore;
            },
            20000))
            << "played " << playedSeen << ", counters " << server.audioCounters().toStdString()
            << ", first source " << state()->wordList().value(0).audioSrc.toStdString();
        QObject::disconnect(playing);

        for (int i = 0; i < words.size(); ++i) {
            ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000))
                << "at " << i << " now " << state()->currentIndex;
            const bool last = i + 1 == words.size();
            ASSERT_NO_FATAL_FAILURE(answer(words.at(i).word, [&] {
                return last ? state()->modeState->sectionCompleted : state()->currentIndex > i;
            }));
        }
        ASSERT_TRUE(waitFor(
            [&] {
                return shown(QStringLiteral("dictation-completion-dialog")) ||
                       item(QStringLiteral("dictation-completion-retry"));
            },
            60000));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }));
    }
};

// GIVEN the demo account WHEN it opens a demo section from its plan, plays it, types every word
// and finishes THEN the completion dialog shows, and back returns to the plan with no stored
// request left; on a wide window, then on a narrow one. One sign-in serves both: the
// stand-in mails a second login code to no line the fixture reads.
TEST_F(DictationPageEndToEnd, practiseASectionToTheCompletionDialogAndBack) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(practiseSection(1280, 0));
    ASSERT_NO_FATAL_FAILURE(practiseSection(800, 1));
}

// GIVEN the demo account at the completion dialog of a section WHEN it moves on to the next
// section and starts it THEN the audio of that section is prepared behind the blocking
// "preparing audio" overlay with its progress label, on a wide and on a narrow window. The
// stand-in holds the first word's audio back a while when it knows its path, so the overlay
// stays for both pictures.
TEST_F(DictationPageEndToEnd, theNextSectionPreparesItsAudioBehindTheOverlay) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(practiseToCompletion(1280, 0));
    const QString firstWord = state()->wordList().value(0).word;
    const QJsonObject counters = QJsonDocument::fromJson(server.audioCounters()).object();

    click(QStringLiteral("dictation-completion-next"));
    ASSERT_TRUE(waitFor(
        [&] {
            return state() && state()->testIndex == 1 && !state()->isLoading &&
                   state()->wordList().size() == 10 && !state()->sectionState.processingTask;
        },
        60000));
    // The next section's first word on the path the first section's words were fetched on.
    const QString nextWord = state()->wordList().value(0).word;
    const QString suffix = QLatin1Char('/') + firstWord + QStringLiteral(".mp3");
    QString stalledPath;
    for (auto it = counters.begin(); it != counters.end(); ++it) {
        const QString path = it.key().section(QLatin1Char(' '), 1);
        if (path.endsWith(suffix)) {
            stalledPath = path.left(path.size() - suffix.size()) + QLatin1Char('/') + nextWord +
                          QStringLiteral(".mp3");
        }
    }
    if (!stalledPath.isEmpty()) {
        ASSERT_TRUE(server.setAudioHook(QString(), stalledPath, R"({"stall_ms": 8000})"));
    }

    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button"), false));
    const QString preparing = UiI18n::tr(QStringLiteral("common.prepare.audio.exercise"));
    const auto overlayShown = [&] {
        QQuickItem* message = item(QStringLiteral("global-processing-message"));
        return message && message->isVisible() &&
               message->property("text").toString().startsWith(preparing) &&
               shown(QStringLiteral("global-processing-barrier"));
    };
    ASSERT_TRUE(waitFor(overlayShown, 20000));
    screenshot(QStringLiteral("dictation_page_e2e_preparing_audio_1280.png"));
    window->resize(800, 800);
    ASSERT_TRUE(waitFor(overlayShown, 2000));
    screenshot(QStringLiteral("dictation_page_e2e_preparing_audio_800.png"));
    EXPECT_TRUE(overlayShown()) << "the overlay closed before the narrow picture";

    // Once the audio is there the overlay goes and the section plays.
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("global-processing-barrier")); }, 60000));
}

// GIVEN the demo account on a demo section WHEN it turns listen-only on, starts the background
// music and presses play THEN the track comes from the stand-in and plays, and the words move on
// by themselves.
TEST_F(DictationPageEndToEnd, listenOnlyAdvancesByItselfWithBackgroundMusic) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(0));
    ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("listen")));

    const QPointer<DictationBackgroundMusicController> music =
        qobject_cast<DictationBackgroundMusicController*>(scope()->backgroundMusic());
    ASSERT_TRUE(music);
    const QString musicSwitch = QStringLiteral("dictation-background-music-switch");
    ASSERT_NO_FATAL_FAILURE(
        switchDictationSetting(0, musicSwitch, musicSwitch + QStringLiteral("-control"), true));
    ASSERT_TRUE(waitFor([&] { return music->enabled() && !music->loading(); }, 30000))
        << "error " << music->lastError().value_or(QString()).toStdString();
    EXPECT_TRUE(music->error().isEmpty());
    EXPECT_TRUE(server.audioCounters().contains("bgm")) << server.audioCounters().toStdString();
    ASSERT_TRUE(music->player());
    EXPECT_TRUE(waitFor([&] { return music->player()->playing(); }, 10000));

    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-listening-play-pause")); }));
    ASSERT_EQ(state()->currentIndex, 0);
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-listening-play-pause")));
    EXPECT_TRUE(waitFor([&] { return !state()->isPracticeFlowPaused(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return state()->currentIndex >= 1; }, 60000))
        << "still at " << state()->currentIndex;
    EXPECT_TRUE(music->enabled());
    screenshot(QStringLiteral("dictation_listening_e2e_1280.png"));

    const QPointer<QObject> session = scope()->sessionObject();
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    EXPECT_TRUE(waitFor([&] { return session.isNull(); }, 30000));
    EXPECT_FALSE(music);
}


// GIVEN the demo account in a demo section WHEN two words are answered wrong THEN the study
// panel's summary tab lists both with what was typed, and its word-list tab shows the demo book;
// WHEN that section and the next (loaded when ticked) are ticked there and their wrong words
// exported as audio to a place the save dialog gives THEN the progress overlay counts them, one
// MP3 merged by FFmpeg lands at that place and the count of exported words is shown
// (screenshots of both tabs and of the overlay).
TEST_F(DictationPageEndToEnd, wrongAnswersShowInTheSummaryAndTickedSectionsExportToOneMp3) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(0));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    const QString key = state()->currentDictationSectionKey();
    DictationReviewSession* review = state()->reviewState.reviewSession.get();
    ASSERT_TRUE(review);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("zzq"), [&] {
            return review->wordsFor(key).size() >= i + 1;
        }));
    }
    ASSERT_NO_FATAL_FAILURE(openStudyTab(4));
    const QList<WordData> answered = review->wordsFor(key);
    ASSERT_GE(answered.size(), 2);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-summary-") + key); }))
        << "the summary tab of the open section";
    for (const WordData& word : answered) {
        const QString rowKey = (word.id.trimmed().isEmpty() ? word.word : word.id.trimmed()) +
                               QLatin1Char(':') + QString::number(word.originalIndex);
        EXPECT_TRUE(waitFor([&] { return item(QStringLiteral("dictation-summary-row-") + rowKey); }))
            << rowKey.toStdString();
    }
    screenshot(QStringLiteral("dictation_page_e2e_summary_tab.png"));

    ASSERT_NO_FATAL_FAILURE(openWordListPanel());

    const QString book = QString::fromLatin1(kBook);
    const QString tick = QStringLiteral("dictation-section-select-") + book;
    const QString tickOpen = tick + QStringLiteral(":0:0");
    const QString tickNext = tick + QStringLiteral(":0:1");
    if (!shown(tickOpen)) {
        // Tiles and rows are laid out a frame after they exist; a tap before that lands on
        // the last one, drawn over the others.
        const QString header = QStringLiteral("dictation-chapter-header-") + book;
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* first = item(header + QStringLiteral("-0"));
            QQuickItem* second = item(header + QStringLiteral("-1"));
            return first && second && shown(header + QStringLiteral("-0")) &&
                   second->mapToScene(QPointF()).y() >=
                       first->mapToScene(QPointF()).y() + first->height();
        }));
        click(header + QStringLiteral("-0"));
    }
    ASSERT_TRUE(waitFor([&] {
        return shown(tickOpen) && shown(tickNext) &&
               item(tickNext)->mapToScene(QPointF()).y() >=
                   item(tickOpen)->mapToScene(QPointF()).y() + item(tickOpen)->height();
    }, 30000));
    // The next section is loaded when ticked; its box shows the tick once it has loaded.
    for (const QString& box : {tickOpen, tickNext}) {
        click(box);
        ASSERT_TRUE(waitFor([&] { return item(box)->property("checked").toBool(); }, 30000))
            << box.toStdString();
    }
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-wrong-words-export")); }));
    screenshot(QStringLiteral("dictation_page_e2e_word_list_tab.png"));
    {
        // The export button keeps its whole label and stays inside the panel.
        QQuickItem* exportButton = item(QStringLiteral("dictation-wrong-words-export"));
        QQuickItem* panel = item(QStringLiteral("dictation-word-list-panel"));
        ASSERT_TRUE(panel);
        EXPECT_GE(exportButton->width(), exportButton->implicitWidth());
        EXPECT_LE(exportButton->mapToScene(QPointF(exportButton->width(), 0)).x(),
                  panel->mapToScene(QPointF(panel->width(), 0)).x());
    }

    // The save dialog is the only fake: it stays open until the overlay has been seen.
    QTemporaryDir saveFolder;
    ASSERT_TRUE(saveFolder.isValid());
    auto dialogs = std::make_shared<testing::ScriptedFileDialogs>();
    dialogs->savePath = saveFolder.filePath(QStringLiteral("wrong words.mp3"));
    dialogs->holdSave = true;
    setFileDialogs(dialogs);
    const auto restoreDialogs = qScopeGuard([] { setFileDialogs(nullptr); });
    testing::clearToasts();

    click(QStringLiteral("dictation-wrong-words-export"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-wrong-words-export-audio")); }));
    click(QStringLiteral("dictation-wrong-words-export-audio"));
    // Only the open section has wrong words: each answered word is fetched, merged and counted
    // before the file is saved.
    const qint64 total = answered.size();
    ASSERT_TRUE(waitFor([&] { return dialogs->saveGate.parked() == 1; }, 60000))
        << testing::toastTexts().toStdString();
    EXPECT_TRUE(dialogs->suggestedNames.value(0).endsWith(QStringLiteral(".mp3")))
        << dialogs->suggestedNames.join(QLatin1Char(',')).toStdString();
    const QString progress = wrongWordExportProgressMessage(WrongWordExportProgress{total, total});
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* message = item(QStringLiteral("global-processing-message"));
        return shown(QStringLiteral("global-processing-message")) &&
               message->property("text").toString() == progress;
    })) << AppProcessingController::instance()->message().toStdString();
    screenshot(QStringLiteral("dictation_page_e2e_export_progress.png"));

    dialogs->saveGate.release();
    const QString exported = UiI18n::tr(QStringLiteral("audio.exported.progress"),
                                        {QString::number(total), QString::number(total), QString()});
    ASSERT_TRUE(waitFor([&] { return testing::toastTexts().contains(exported); }, 60000))
        << testing::toastTexts().toStdString();
    EXPECT_TRUE(waitFor([&] { return !AppProcessingController::instance()->isVisible(); }));
    EXPECT_EQ(QDir(saveFolder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("wrong words.mp3")});
    QFile saved(dialogs->savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_GT(saved.size(), 0);
    EXPECT_EQ(audioPayloadFormat(saved.read(4096)), AudioPayloadFormat::mp3);
    // A section marker and two seconds of silence before the section, each word followed by two
    // more: a merge of every clip lasts longer than its silences.
    const std::optional<double> seconds = testing::probedDurationSeconds(dialogs->savePath);
    ASSERT_TRUE(seconds);
    EXPECT_GT(*seconds, 2.0 * static_cast<double>(total + 1));
    screenshot(QStringLiteral("dictation_page_e2e_word_list_exported.png"));
}

struct DemoPictureCase {
    int word;
    const char* kind;
    QStringList files;
};

// GIVEN the demo account in the first section, whose first five words carry a picture each way
// a word can WHEN the practice moves to each of them THEN the focus view shows that word's
// pictures from the stand-in, and not the default image: beside the prompt on a wide window,
// and in the compact workspace's image layer on a narrow one.
TEST_F(DictationPageEndToEnd, eachKindOfWordPictureShowsInTheFocusView) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(0));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    const DemoPictureCase cases[] = {
        {0, "a path on the file host", {QStringLiteral("static/word-apple.png")}},
        {1, "a text of two paths", {QStringLiteral("static/word-pear.png"),
                                    QStringLiteral("static/word-plum.png")}},
        {2, "a list of three", {QStringLiteral("static/word-orange.png"),
                                QStringLiteral("static/word-apple.png"),
                                QStringLiteral("static/word-pear.png")}},
        {3, "a secure picture", {QStringLiteral("secure_images/demo-word-apple.png")}},
        {4, "a web address", {QStringLiteral("static/word-plum.png")}},
    };
    const std::pair<int, QString> layouts[] = {
        {1280, QStringLiteral("dictation-prompt-image")},
        {800, QStringLiteral("dictation-focus-compact-pane-image-layer")},
    };
    for (const auto& [width, viewName] : layouts) {
        window->resize(width, 800);
        if (width < 1000) {
            // Beside the docked study panel the workspace is too narrow for the prompt's image
            // side: the compact workspace shows the pictures in its layer.
            if (!waitFor([&] { return shown(QStringLiteral("dictation-study-panel")); }, 3000)) {
                click(QStringLiteral("dictation-wide-panel-action"));
            }
            ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-study-workspace-compact")); }));
        }
        for (const DemoPictureCase& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(width));
            ASSERT_NO_FATAL_FAILURE(chooseStartWord(c.word));
            ASSERT_TRUE(waitFor([&] { return state()->currentIndex == c.word; }));
            QList<QQuickItem*> pictures;
            ::testing::AssertionResult drawn = ::testing::AssertionFailure() << "not loaded";
            const bool arrived = waitFor([&] {
                pictures = shown(viewName) ? loadedPictures(item(viewName)) : QList<QQuickItem*>();
                if (pictures.size() != c.files.size()) {
                    return false;
                }
                for (int i = 0; i < c.files.size(); ++i) {
                    drawn = showsDemoPicture(pictures.at(i), c.files.at(i));
                    if (!drawn) {
                        drawn << " (picture " << i << ")";
                        return false;
                    }
                }
                return true;
            }, 30000);
            screenshot(QStringLiteral("dictation_page_e2e_picture_%1_%2.png").arg(width).arg(c.word));
            EXPECT_TRUE(arrived) << pictures.size() << " pictures loaded; " << drawn.message();
            EXPECT_FALSE(shown(QStringLiteral("dictation-default-word-image")));
        }
    }
}

// GIVEN the demo account entering a section, which opens the mode settings WHEN it opens the
// start-word list and types at once (the search field has the focus) THEN the list keeps the
// words whose text or position holds the query.
TEST_F(DictationPageEndToEnd, theStartWordListTakesTheKeysAtOnceAndFiltersAsTyped) {
    QQuickItem* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(list = openStartWordList());
    ASSERT_TRUE(list);
    const QList<WordData> words = state()->wordList();
    const auto shownTitles = [&] {
        QStringList titles;
        for (QQuickItem* title :
             testing::findItems(list, QStringLiteral("dictation-filtered-word-title"))) {
            if (title->isVisible()) {
                titles << title->property("text").toString();
            }
        }
        return titles;
    };
    ASSERT_TRUE(waitFor([&] { return shownTitles().value(0) == QStringLiteral("1. apple"); }));

    const QString query = QStringLiteral("an");
    for (const QChar ch : query) {
        QTest::keyClick(window.get(), ch.toLatin1());
    }
    QStringList expected;
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).word.toLower().contains(query) || QString::number(i + 1).contains(query)) {
            expected << QString::number(i + 1) + QStringLiteral(". ") + words.at(i).word;
        }
    }
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_LT(expected.size(), words.size());
    const bool filtered = waitFor([&] { return shownTitles() == expected; }, 5000);
    screenshot(QStringLiteral("dictation_page_e2e_start_word_list_filtered.png"));
    EXPECT_TRUE(filtered) << shownTitles().join(QLatin1Char(',')).toStdString() << " instead of "
                          << expected.join(QLatin1Char(',')).toStdString();

    // Choosing a row moves the dictation to that word and closes the search, not the panel.
    QQuickItem* chosenTitle = nullptr;
    for (QQuickItem* title :
         testing::findItems(list, QStringLiteral("dictation-filtered-word-title"))) {
        if (title->isVisible() && title->property("text").toString() == expected.last()) {
            chosenTitle = title;
        }
    }
    ASSERT_TRUE(chosenTitle);
    const int chosenIndex = expected.last().section(QLatin1Char('.'), 0, 0).toInt() - 1;
    testing::clickCentre(window.get(), chosenTitle);
    EXPECT_TRUE(waitFor([&] { return state()->currentIndex == chosenIndex; }, 5000))
        << "at " << state()->currentIndex << " instead of " << chosenIndex;
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("dictation-filtered-word-list")); }));
    EXPECT_TRUE(shown(QStringLiteral("dictation-settings-panel-content")));
    EXPECT_TRUE(shown(QStringLiteral("dictation-settings-tab-1")));
}

// GIVEN the start-word list open on every word of a section longer than the list WHEN the mouse
// wheel turns over it THEN the list scrolls.
TEST_F(DictationPageEndToEnd, theStartWordListScrollsWithTheWheel) {
    QQuickItem* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(list = openStartWordList());
    ASSERT_TRUE(list);
    const auto number = [&](const char* name) { return list->property(name).toReal(); };
    ASSERT_TRUE(waitFor([&] { return number("contentHeight") > list->height(); }))
        << number("contentHeight") << " in " << list->height();
    const QPointF centre = testing::settledCentre(list);
    for (int turn = 0; turn < 3; ++turn) {
        QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window.get(), &wheel);
    }
    EXPECT_TRUE(waitFor([&] { return number("contentY") > number("originY"); }, 5000))
        << "contentY " << number("contentY");
    screenshot(QStringLiteral("dictation_page_e2e_start_word_list_scrolled.png"));
}

// GIVEN the demo account entering a section WHEN the settings panel's start button starts the
// practice and the learner types without clicking anywhere THEN every letter lands in the answer
// field; after Enter moves on to the next word, the letters typed next land there too.
TEST_F(DictationPageEndToEnd, theAnswerFieldTakesTheFirstKeysWhenThePageOpensAndAfterEachWord) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(0));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    const QList<WordData> words = state()->wordList();
    ASSERT_GE(words.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i && typedAnswer().isEmpty(); }))
            << "at " << state()->currentIndex;
        QQuickItem* editor = testing::findItem(item(QStringLiteral("focusModeInput")),
                                               QStringLiteral("double-layer-editor"));
        ASSERT_TRUE(editor);
        EXPECT_TRUE(waitFor([&] { return editor->hasActiveFocus(); }, 5000)) << "word " << i;
        const QString word = words.at(i).word;
        for (const QChar ch : word) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        EXPECT_TRUE(waitFor([&] { return typedAnswer() == word; }, 5000))
            << "word " << i << ": typed " << typedAnswer().toStdString();
        if (i == 0) {
            screenshot(QStringLiteral("dictation_page_e2e_typed_without_click.png"));
        }
        // An Enter within 200 ms of the last submit is dropped, so it is pressed until taken.
        bool taken = false;
        for (int attempt = 0; attempt < 20 && !taken; ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            taken = waitFor([&] { return state()->currentIndex > i; }, 300);
        }
        ASSERT_TRUE(taken) << "the answer " << word.toStdString() << " was not taken";
    }
}


// The text of the shown item of that name inside the prompt card (the wide and the compact card
// each have one), or none when it is hidden.
std::optional<QString> shownPromptText(QQuickItem* card, const QString& name) {
    for (QQuickItem* text : testing::findItems(card, name)) {
        if (text->isVisible() && text->opacity() > 0 && text->width() > 0) {
            return text->property("text").toString();
        }
    }
    return std::nullopt;
}

// GIVEN the demo account in the first section WHEN its words are answered wrong one after the
// other, the first countdown running out by itself and the next ones ended with their button
// THEN during each later word's review countdown the prompt card shows that word: its text, its
// phonetic and its pictures, never those of the word before.
TEST_F(DictationPageEndToEnd, theReviewCountdownShowsTheWordBeingReviewed) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openDemoSection(0));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    const QList<WordData> words = state()->wordList();
    ASSERT_GE(words.size(), 3);
    const struct {
        int word;
        QStringList pictures;  // none: the countdown is left to run out
    } cases[] = {{0, {}},
                 {1, {QStringLiteral("static/word-pear.png"), QStringLiteral("static/word-plum.png")}},
                 {2, {QStringLiteral("static/word-orange.png"), QStringLiteral("static/word-apple.png"),
                      QStringLiteral("static/word-pear.png")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("word " + std::to_string(c.word));
        ASSERT_TRUE(waitFor([&] { return state()->currentIndex == c.word; }, 30000))
            << "at " << state()->currentIndex;
        // A countdown long enough for the pictures to arrive when they are checked.
        state()->reviewState.playWrongReviewDuration = c.pictures.isEmpty() ? 2 : 60;
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("zzq"), [&] {
            return state()->reviewState.reviewActive;
        }));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-focus-review-countdown")); }));
        if (c.pictures.isEmpty()) {
            continue;
        }
        QQuickItem* card = item(QStringLiteral("dictation-focus-prompt-slot"));
        ASSERT_TRUE(card);
        const WordData& expected = words.at(c.word);
        EXPECT_TRUE(waitFor([&] {
            return shownPromptText(card, QStringLiteral("dictation-prompt-word")) == expected.word;
        }, 5000)) << shownPromptText(card, QStringLiteral("dictation-prompt-word"))
                         .value_or(QStringLiteral("(hidden)")).toStdString();
        EXPECT_TRUE(shownPromptText(card, QStringLiteral("dictation-prompt-phonetic"))
                        .value_or(QString())
                        .contains(expected.phonetic))
            << shownPromptText(card, QStringLiteral("dictation-prompt-phonetic"))
                   .value_or(QStringLiteral("(hidden)")).toStdString();
        QList<QQuickItem*> pictures;
        ::testing::AssertionResult drawn = ::testing::AssertionFailure() << "not loaded";
        EXPECT_TRUE(waitFor([&] {
            pictures = loadedPictures(item(QStringLiteral("dictation-prompt-image")));
            if (pictures.size() != c.pictures.size()) {
                return false;
            }
            for (int i = 0; i < pictures.size(); ++i) {
                drawn = showsDemoPicture(pictures.at(i), c.pictures.at(i));
                if (!drawn) {
                    return false;
                }
            }
            return true;
        }, 10000)) << pictures.size() << " pictures; " << drawn.message();
        EXPECT_TRUE(state()->reviewState.reviewActive) << "the countdown ended before the checks";
        screenshot(QStringLiteral("dictation_page_e2e_review_word_%1.png").arg(c.word));
        click(QStringLiteral("dictation-focus-review-countdown"));
        ASSERT_TRUE(waitFor([&] { return !state()->reviewState.reviewActive; }));
    }
}

}  // namespace
}  // namespace corvanta
