/*
 * Drives a whole dictation session through its life: building its parts, the first load, page
 * changes, being covered by another page, and closing. The fixture replaces frames, time and
 * collaborators, so nothing moves until a test draws a frame, advances the clock or processes
 * events. A test sets its flags and configuration, calls givenSession(), acts on the session, and
 * then checks the shared log, the overlay texts, the warnings and the number of leaves. One
 * further test covers the keyboard controller alone, and the last one swaps a real audio preparer
 * in among the fakes.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_keyboard_controller.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/playback/dictation_missing_audio_preparer.h"
#include "pages/dictation/playback/dictation_playback_part.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "session_fakes.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

using testing::FakeFrames;
using testing::RecordingFactory;

// The session on fake frames, fake timers and a private overlay, with every collaborator a
// recording fake.
class Session : public ::testing::Test {
protected:
    // Prepares everything except the session itself. givenSession() reads the factory and the
    // configuration, so a test can still change both between this method and that call.
    void SetUp() override {
        frames = std::make_shared<FakeFrames>();
        overlay = std::make_unique<AppProcessingController>(frames, timers.timers());
        // Writes each overlay change as "message@progress", for example a progress of 0.05 as
        // "@0.05" and a full one as "@1". A visible state without progress gives "@-1", and an
        // invisible one gives "hidden".
        QObject::connect(overlay.get(), &AppProcessingController::stateChanged, [this] {
            const auto& state = overlay->state();
            overlayLog.append(state.visible ? QStringLiteral("%1@%2")
                                                  .arg(state.message)
                                                  .arg(state.progress.value_or(-1))
                                            : QStringLiteral("hidden"));
        });
        factory = std::make_shared<RecordingFactory>(log);
        // The address of ownerToken serves as an identity for the page. Work shown on the overlay
        // with the same owner counts as this page's work.
        configuration.processingOwner = &ownerToken;
        configuration.section.corpusName = QStringLiteral("book");
        configuration.section.corpusLabel = QStringLiteral("Book");
        // Plays the part of the route: it counts the leaves and, unless leaveUnmounts is off,
        // makes the mounted check answer false from then on, as a page that has really gone would.
        configuration.onLeave = [this]() -> QCoro::Task<> {
            ++leaves;
            if (leaveUnmounts) {
                pageMounted = false;
            }
            co_return;
        };
    }

    // The session goes first, while the frames, timers, overlay and factory are still alive.
    // Processing events afterwards runs what it has queued before the fixture's members are
    // destroyed.
    void TearDown() override {
        session.reset();
        QCoreApplication::processEvents();
    }

    // Builds and initializes the session from the current fixture state. Flags on the factory have
    // to be set before this call, because the fakes copy them when they are made.
    void givenSession() {
        DictationSessionEnvironment environment;
        environment.factory = factory;
        environment.processing = overlay.get();
        environment.frames = frames;
        environment.timers = timers.timers();
        // The clock starts at 0 ms for the session and moves only with the fake timers, so time
        // limits can be tested to the millisecond.
        const QDateTime origin = timers.clock()();
        environment.monotonicMs = [clock = timers.clock(), origin] {
            return origin.msecsTo(clock());
        };
        environment.showWarning = [this](const QString& message) { warnings.append(message); };
        session = std::make_unique<DictationSessionController>(
            [this] { return pageMounted; }, configuration, nullptr, environment);
        session->initialize();
    }

    // Draws frames and moves time until `done` holds, at most `ms` of fake time.
    void runUntil(const std::function<bool()>& done, int ms = 2000) {
        for (int elapsed = 0; elapsed <= ms && !done(); elapsed += 4) {
            QCoreApplication::processEvents();
            frames->frame();
            QCoreApplication::processEvents();
            if (!done()) {
                timers.advance(4);
            }
        }
        EXPECT_TRUE(done());
    }
    // Fake milliseconds since the fixture was made, not since the session started.
    qint64 now() { return origin.msecsTo(timers.clock()()); }
    // Returns what follows the prefix, in log order: with "dispose:playback" in the log, the
    // prefix "dispose:" gives "playback". Keep the colon in the prefix, or "flush" would also
    // match "flushPlan:" and "flushStorage:".
    QStringList logOf(const QString& prefix) const {
        QStringList found;
        for (const QString& entry : *log) {
            if (entry.startsWith(prefix)) {
                found.append(entry.mid(prefix.size()));
            }
        }
        return found;
    }

    testing::FakeTimers timers;
    // Its initializer reads timers, so it has to be declared after them.
    QDateTime origin = timers.clock()();
    std::shared_ptr<FakeFrames> frames;
    std::unique_ptr<AppProcessingController> overlay;
    testing::SessionLog log = std::make_shared<QStringList>();
    std::shared_ptr<RecordingFactory> factory;
    DictationPageConfiguration configuration;
    int ownerToken = 0;
    bool pageMounted = true;
    bool leaveUnmounts = true;
    int leaves = 0;
    QStringList warnings;
    QStringList overlayLog;
    std::unique_ptr<DictationSessionController> session;
};

// Compares the complete list, so a new collaborator, a missing one or a changed order each fail
// the test. Parts that depend on earlier ones rely on this order.
TEST_F(Session, buildsTheCollaboratorsInTheFixedOrder) {
    givenSession();
    EXPECT_EQ(logOf("make:"),
              QStringList({"backendApi", "audioSources", "missingAudioPreparer",
                           "settings", "practiceDuration", "practicePersistence", "list", "voice",
                           "referenceWaveform", "sectionProcessing", "translationAudioPlayback",
                           "playback", "backgroundMusic", "wordErrorReport", "keyboard",
                           "sections", "practiceListMode", "practiceReview", "practiceInput",
                           "practiceMode", "practiceNavigation", "practiceSave",
                           "dictionary", "examples", "notes", "study", "voiceInput"}));
    // The getters hand out the objects built once; the word book comes from the entry.
    EXPECT_EQ(&session->navigation(), factory->navigationFake);
    // Comparing addresses shows that the getter returns the very object the factory made, not a
    // second one.
    EXPECT_EQ(&session->playback(), factory->playbackFake);
    EXPECT_EQ(session->state().corpusName, QStringLiteral("book"));
    EXPECT_EQ(factory->ownerSeenByStudyData, &ownerToken);
}

// The callbacks are taken once and the state changes afterwards, so a callback that had copied its
// value would still give the old one. With the book named "book" and chapterIndex set to 4, the
// section key becomes "book_4_0_".
TEST_F(Session, sharedCallbacksReadTheirSourceWhenCalled) {
    givenSession();
    const DictationSessionCallbacks& callbacks = session->dependencies().callbacks();
    EXPECT_FALSE(callbacks.translationReadOut());
    session->state().readTranslationAudioEnabled = true;
    EXPECT_TRUE(callbacks.translationReadOut());
    session->state().chapterIndex = 4;
    EXPECT_EQ(callbacks.sectionKey(), QStringLiteral("book_4_0_"));
    // The study page data kept the owner of the moment it was built.
    int otherOwner = 0;
    // Two answers about the owner differ after the update: the study page data still holds the
    // first address, while processingOwner() follows the new configuration.
    DictationPageConfiguration next = configuration;
    next.processingOwner = &otherOwner;
    session->updatePage(configuration, next);
    EXPECT_EQ(session->dependencies().studyPageData().processingOwner, &ownerToken);
    EXPECT_EQ(session->dependencies().processingOwner(), &otherOwner);
}

// Needs no session, because the speaker is worked out from a state alone. With no current test,
// the book name "german" gives a code starting with "de". Once a current test declares "japanese"
// the code starts with "ja", although the book name is unchanged, so the declared language wins
// over the name.
TEST_F(Session, sectionSpeakerFallsBackToTheDeclaredLanguageThenTheBookName) {
    DictationState state;
    state.corpusName = QStringLiteral("german");
    WordData word;
    word.audioSrc = QStringLiteral("plain.mp3");
    state.setWordList({word});
    const auto fromBook = DictationSessionDependencies::sectionSpeakerFor(state);
    ASSERT_TRUE(fromBook);
    EXPECT_TRUE(fromBook->languageCode().startsWith(QStringLiteral("de")));
    state.setCurrentTest(TestData::fromJson(Json{{"id", "s"}, {"language", "japanese"}}));
    const auto fromSection = DictationSessionDependencies::sectionSpeakerFor(state);
    ASSERT_TRUE(fromSection);
    EXPECT_TRUE(fromSection->languageCode().startsWith(QStringLiteral("ja")));
}

// The advance has to run after playback's own call has returned, so it shows up only once events
// are processed. The second half uses index 4 so that its entry can't be confused with the one for
// 3.
TEST_F(Session, autoAdvanceIsQueuedAndDroppedAfterDispose) {
    givenSession();
    Q_EMIT factory->playbackFake->autoAdvanceRequested(3);
    EXPECT_TRUE(logOf("advance3:").isEmpty());  // not inside playback's call
    QCoreApplication::processEvents();
    EXPECT_EQ(logOf("advance3:"), QStringList({"practiceNavigation"}));

    Q_EMIT factory->playbackFake->autoAdvanceRequested(4);
    // The request is already queued here, so dispose has to stop work that was accepted earlier as
    // well as new requests.
    session->dispose();
    QCoreApplication::processEvents();
    EXPECT_TRUE(logOf("advance4:").isEmpty());
}

// Persistence is disposed first, then pending work is cancelled, and only then are the other parts
// disposed. The comparison is exact, so it also shows that parts such as settings get no dispose
// call, although they are freed later.
TEST_F(Session, disposesInOrderAndFreesOnlyAfterTheDisposeFlush) {
    factory->holdDisposeFlush = true;
    givenSession();
    // Empties the list that all the fakes share, which removes the creation entries and leaves
    // every fake connected to the log.
    log->clear();
    session->dispose();
    EXPECT_EQ(logOf("dispose:").mid(0, 1), QStringList({"practicePersistence"}));
    QStringList order;
    for (const QString& entry : *log) {
        if (entry.startsWith("dispose:") || entry.startsWith("cancel:")) {
            order.append(entry);
        }
    }
    EXPECT_EQ(order, QStringList({"dispose:practicePersistence", "cancel:examples",
                                  "cancel:dictionary", "cancel:playback",
                                  "cancel:referenceWaveform", "dispose:study", "dispose:examples",
                                  "dispose:dictionary", "dispose:backgroundMusic",
                                  "dispose:playback", "dispose:sections",
                                  "dispose:sectionProcessing", "dispose:list",
                                  "dispose:practiceDuration",
                                  "dispose:referenceWaveform", "dispose:voice"}));
    // Nothing is freed while the persistence still flushes.
    QCoreApplication::processEvents();
    EXPECT_TRUE(logOf("free:").isEmpty());
    // Opening the gate lets the session free its parts, including this fake, so persistenceFake
    // must not be used after this line.
    factory->persistenceFake->disposeFlush.release();
    runUntil([this] { return logOf("free:").contains("practicePersistence"); });
    EXPECT_TRUE(logOf("free:").contains("playback"));
    EXPECT_TRUE(logOf("free:").contains("settings"));
}

// The audio gate is never released, so the load can start only through the time limit. Two frames
// have to pass first. At 299 ms nothing has been loaded, and the next millisecond reaches 300 and
// lets the load go on.
TEST_F(Session, firstLoadWaitsForFramesAndAtMost300MsForAudioThenSettingsBeforeChapter) {
    factory->playbackStartsAudioInit = true;
    givenSession();
    session->startInitialLoad();
    session->startInitialLoad();  // once
    EXPECT_TRUE(logOf("load:").isEmpty());
    frames->frame();
    QCoreApplication::processEvents();
    frames->frame();
    QCoreApplication::processEvents();
    EXPECT_TRUE(logOf("load:").isEmpty());  // the audio controls are still starting
    timers.advance(299);
    QCoreApplication::processEvents();
    EXPECT_TRUE(logOf("load:").isEmpty());
    bool finished = false;
    QObject::connect(session.get(), &DictationSessionController::initialLoadFinished,
                     [&] { finished = true; });
    timers.advance(1);
    runUntil([&] { return finished; });
    // One entry for each part shows both that settings come before the chapter and that the second
    // startInitialLoad() added no second load.
    EXPECT_EQ(logOf("load:"), QStringList({"settings", "sections"}));
}

// Both exits are started before any event is processed, so the second one meets a close that is
// still running. Both tasks must finish, yet the flush and the leave happen once.
TEST_F(Session, exitShowsTheStagesForAtLeast500MsAndLeavesOnce) {
    givenSession();
    // GIVEN back pressed twice
    test::TaskProbe first(session->exit());
    test::TaskProbe second(session->exit());
    runUntil([&] { return first.done() && second.done(); });
    // THEN one flush, one leave, and the overlay walked the stages in order
    EXPECT_EQ(logOf("closeFlush:").size(), 1);
    EXPECT_EQ(leaves, 1);
    // Only runUntil() moves the clock in this test, and the fake flush takes no time itself, so
    // the 500 ms come from the session's minimum display time.
    EXPECT_GE(now(), 500);
    // Drops every later repeat of an entry and keeps the first, so the list shows the order in
    // which the distinct states first appeared.
    overlayLog.removeDuplicates();
    const QStringList expected = {
        UiI18n::tr("common.processing") + "@0.05",
        UiI18n::tr("common.processing") + "@0.08",
        UiI18n::tr("common.statistically") + "@0.28",
        UiI18n::tr("common.preservation") + "@0.52",
        UiI18n::tr("common.syncing.data.toCloud") + "@0.86",
        UiI18n::tr("common.processing.result.saved") + "@0.94",
        UiI18n::tr("common.completed") + "@1",
        "hidden"};
    EXPECT_EQ(overlayLog, expected);
    EXPECT_TRUE(session->isDisposed());
    EXPECT_TRUE(warnings.isEmpty());
}

// The fake throws after reporting its stages. The exit must not pass that error on: it still
// leaves, disposes the session and hides the overlay, and the user gets one warning without the
// server address.
TEST_F(Session, aFailedCloseStillLeavesAndWarnsWithASanitisedMessage) {
    factory->failCloseFlush = true;
    givenSession();
    test::TaskProbe exit(session->exit());
    runUntil([&] { return exit.done(); });
    EXPECT_FALSE(exit.error());
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(session->isDisposed());
    EXPECT_FALSE(overlay->state().visible);
    // Stops the test if there is no warning, since the next line takes the first element, which an
    // empty list doesn't have.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.first().contains("api.example.com"));
    // The "saved" step follows a successful flush only, so it must be missing from the whole
    // overlay log.
    EXPECT_FALSE(overlayLog.join('|').contains(UiI18n::tr("common.processing.result.saved")));
}

// The page stays mounted after the first leave. A second exit must then call the leave step again,
// or the user would be stuck on the page, but the data was flushed the first time and is not
// flushed twice.
TEST_F(Session, aLeaveThatKeepsTheRouteLetsTheNextExitLeaveAgainWithoutAFlush) {
    leaveUnmounts = false;  // the leave step swallowed its failure: the route is still shown
    givenSession();
    auto runExit = [this] {
        test::TaskProbe exit(session->exit());
        runUntil([&] { return exit.done(); });
    };
    runExit();
    EXPECT_EQ(leaves, 1);
    runExit();
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(logOf("closeFlush:").size(), 1);
}

// close() does the flush, the dispose and the minimum display time as exit() does, but doesn't
// call onLeave.
TEST_F(Session, closeWithoutExitFlushesBehindTheGenericOverlay) {
    givenSession();
    test::TaskProbe close(session->close());
    runUntil([&] { return close.done(); });
    EXPECT_EQ(logOf("closeFlush:").size(), 1);
    EXPECT_TRUE(session->isDisposed());
    EXPECT_EQ(leaves, 0);
    EXPECT_GE(now(), 500);
}

// Covers the page while a task with its owner is on the overlay. The task is cancelled, the four
// parts with pending work are cancelled, and both practice data and the learning plan are flushed.
TEST_F(Session, coverageCancelsPageWorkAndHoldsWaitersUntilOnTopAgain) {
    givenSession();
    AppProcessingOptions owned;
    owned.owner = &ownerToken;
    const auto task = overlay->show(QStringLiteral("section"), owned);
    session->didPushNext();
    EXPECT_TRUE(task->isCancelled());
    EXPECT_EQ(logOf("cancel:"),
              QStringList({"examples", "dictionary", "playback", "referenceWaveform"}));
    EXPECT_EQ(logOf("flush:"), QStringList({"practicePersistence"}));
    EXPECT_EQ(logOf("flushPlan:"), QStringList({"practicePersistence"}));

    int resumed = 0;
    // The session and the counter are passed as parameters, which live in the coroutine's frame,
    // while captures would live in the lambda object. The counter is a reference and has to
    // outlive both waiters.
    auto waiter = [](DictationSessionController* s, int& count) -> QCoro::Task<> {
        co_await s->waitForProcessingScopeActivation();
        ++count;
    };
    // The returned tasks are dropped while suspended. The coroutines live on without them, and the
    // final count of 2 shows that one didPopNext() wakes every waiter.
    waiter(session.get(), resumed);
    waiter(session.get(), resumed);
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed, 0);
    session->didPopNext();
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed, 2);
}

// The mapping from Qt's states is checked without a session. After that, inactive and hidden cause
// no flush, while paused and detached cause one each, which makes 2.
TEST_F(Session, lifecycleAndPageUpdates) {
    EXPECT_EQ(DictationSessionController::lifecycleStateFor(Qt::ApplicationHidden),
              DictationLifecycleState::paused);
    EXPECT_EQ(DictationSessionController::lifecycleStateFor(Qt::ApplicationInactive),
              DictationLifecycleState::inactive);
    givenSession();
    session->handleAppLifecycleState(DictationLifecycleState::inactive);
    session->handleAppLifecycleState(DictationLifecycleState::hidden);
    EXPECT_TRUE(logOf("flush:").isEmpty());
    session->handleAppLifecycleState(DictationLifecycleState::paused);
    session->handleAppLifecycleState(DictationLifecycleState::detached);
    EXPECT_EQ(logOf("flush:").size(), 2);

    // The same entry and account change nothing but the study panel.
    log->clear();
    session->updatePage(configuration, configuration);
    EXPECT_TRUE(logOf("load:").isEmpty());
    // A changed testIndex reloads the section, and a changed user resets the settings, since these
    // belong to an account.
    DictationPageConfiguration next = configuration;
    next.section.testIndex = 3;
    session->updatePage(configuration, next);
    EXPECT_EQ(logOf("load:"), QStringList({"sections"}));
    LoginUser user;
    user.email = QStringLiteral("ann@example.com");
    DictationPageConfiguration signedIn = next;
    signedIn.user = user;
    session->updatePage(next, signedIn);
    EXPECT_EQ(logOf("reset:"), QStringList({"settings"}));
}

// The two requests behave differently while the section is loading. A mode settings request is
// used up even when the answer is false, whereas the vocabulary range request stays and is
// answered true once a current test is set. After a true answer, both give false on the next call.
TEST_F(Session, oneShotSettingsRequestsWaitForALoadedSection) {
    configuration.section.hasExplicitTarget = true;
    configuration.section.chapterIndex = 1;
    givenSession();
    DictationState& state = session->state();
    state.sectionState.requestModeSettings = true;
    EXPECT_FALSE(session->takeSectionModeSettingsRequest());  // loading: gone all the same
    EXPECT_FALSE(state.sectionState.requestModeSettings);
    EXPECT_FALSE(session->takeVocabularyRangeSettingsRequest());
    // An empty TestData is enough for the section to count as loaded. The mode flag is set again
    // below because the first call cleared it.
    state.setCurrentTest(TestData{});
    state.sectionState.requestModeSettings = true;
    EXPECT_TRUE(session->takeSectionModeSettingsRequest());
    EXPECT_FALSE(session->takeSectionModeSettingsRequest());
    EXPECT_TRUE(session->takeVocabularyRangeSettingsRequest());
    EXPECT_FALSE(session->takeVocabularyRangeSettingsRequest());
}

// The word has 5 letters. "app" is too short and reveals nothing, "apple" reaches the full length
// and reveals the text, and from then on the prompt follows the field even when it is shortened to
// "ap".
TEST_F(Session, promptFollowsAFullLengthAnswerAndClearsWhenEmptied) {
    givenSession();
    DictationState& state = session->state();
    WordData word;
    word.word = QStringLiteral("apple");
    state.setWordList({word});
    DictationAnswerField& field = *state.inputState->answerController;
    field.setValue(QStringLiteral("app"), 3);
    EXPECT_EQ(state.inputState->promptRevealText(), QString());
    field.setValue(QStringLiteral("appl"), 4, true);  // composing: ignored
    field.setValue(QStringLiteral("apple"), 5);
    EXPECT_EQ(state.inputState->promptRevealText(), QStringLiteral("apple"));
    field.setValue(QStringLiteral("ap"), 2);  // keeps following once revealed
    EXPECT_EQ(state.inputState->promptRevealText(), QStringLiteral("ap"));
    // From here the settings fake answers false to showOriginalOnJump(), and emptying the field
    // has to clear the revealed text.
    factory->settingsFake->revealPrompt = false;
    field.setValue(QString(), 0);
    EXPECT_EQ(state.inputState->promptRevealText(), QString());
}

// The counter separates the two effects: dismissing both takes the focus away and calls the hide
// callback. After dispose, a request gives no focus and a dismissal leaves the count at 1.
TEST(DictationKeyboard, dismissesFocusAndDoesNothingOnceDisposed) {
    int hides = 0;
    DictationKeyboardController keyboard([&] { ++hides; });
    DictationFocusNode node;
    keyboard.requestKeyboard(&node);
    EXPECT_TRUE(node.hasFocus());
    keyboard.dismissKeyboard();
    EXPECT_FALSE(node.hasFocus());
    EXPECT_EQ(hides, 1);
    keyboard.dispose();
    keyboard.requestKeyboard(&node);
    keyboard.dismissKeyboard();
    EXPECT_FALSE(node.hasFocus());
    EXPECT_EQ(hides, 1);
}

// A speech client that records the batches it is asked for and answers with no sources.
class RecordingSpeech : public PersonalVocabularyApi {
public:
    // Keeps a plain pointer to a list it doesn't own, so the list has to outlive the client.
    explicit RecordingSpeech(QStringList* asked) : m_asked(asked) {}
    QCoro::Task<PersonalVocabularyBatchSources> generateBatchAudio(
        QList<PersonalVocabularyAudioBatchItem> items, QString,
        PersonalVocabularyBatchProgress) override {
        for (const auto& item : items) {
            m_asked->append(item.word);
        }
        co_return PersonalVocabularyBatchSources();
    }

private:
    QStringList* m_asked;
};

// The recording collaborators with the session's own missing-audio preparer on a recording
// speech client.
class SpeechFactory : public RecordingFactory {
public:
    using RecordingFactory::RecordingFactory;
    QStringList asked;
    // Points into the object owned by the session, so it is valid only while the session keeps its
    // preparer.
    DictationMissingAudioPreparer* preparer = nullptr;

    std::unique_ptr<PersonalVocabularyApi> speech(Root&) override {
        return std::make_unique<RecordingSpeech>(&asked);
    }
    Plain missingAudioPreparer(Root& root) override {
        // The qualified call skips the recording override and runs the base factory's own code, so
        // this part is real and leaves no "make:" entry in the log. The typed pointer is taken
        // before ownership goes to the caller.
        Plain made = DictationCollaboratorFactory::missingAudioPreparer(root);
        preparer = DictationPlaybackPart<DictationMissingAudioPreparer>::of(*made);
        return made;
    }
};

// GIVEN the session's own missing-audio preparer WHEN it prepares words of which one has no
// audio THEN the session's speech client is asked for that word: without a client the words
// without audio stayed silent.
TEST_F(Session, theMissingAudioPreparerAsksTheSessionsSpeechClient) {
    // Kept under its own type for access to asked and preparer. The fixture's factory shares
    // ownership, so the list of asked words is still there when the session is torn down.
    auto speechFactory = std::make_shared<SpeechFactory>(log);
    factory = speechFactory;
    givenSession();
    ASSERT_TRUE(speechFactory->preparer);
    WordData silent;
    silent.id = QStringLiteral("w1");
    silent.word = QStringLiteral("apple");
    WordData voiced;
    voiced.id = QStringLiteral("w2");
    voiced.word = QStringLiteral("pear");
    voiced.audioSrc = QStringLiteral("https://audio.example/pear.mp3");
    const auto prepared = test::awaitOutcome(speechFactory->preparer->prepare({silent, voiced}));
    ASSERT_TRUE(prepared.value);
    // "pear" already has an audio source, so only "apple" may be in the list.
    EXPECT_EQ(speechFactory->asked, QStringList{QStringLiteral("apple")});
}

}  // namespace
}  // namespace corvanta
