// The session's real composition root wires its collaborators to each other: a section load and
// a settings reset make the audio-source resolver forget what it resolved, and a word-audio
// write-back for the current word refreshes the voice panels. Only the speech service is a fake.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "dictation_playback_fixture.h"
#include "fake_audio_network.h"
#include "fake_speech_api.h"
#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "pages/dictation/playback/dictation_playback_part.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// The real steps, with speech that waits until released: a word without audio stays resolving.
class HeldSpeechFactory final : public DictationCollaboratorFactory {
public:
    std::unique_ptr<PersonalVocabularyApi> speech(Root&) override {
        auto fake = std::make_unique<testing::FakeSpeechApi>(
            std::make_shared<testing::FakeAudioNetwork>());
        fake->holdSingles = true;
        held = fake.get();
        return fake;
    }
    testing::FakeSpeechApi* held = nullptr;
};

class CompositionRootWiring : public ::testing::Test {
protected:
    void SetUp() override {
        overlay = std::make_unique<AppProcessingController>(
            std::make_shared<testing::NoFrames>(), timers.timers());
        DictationSessionEnvironment environment;
        environment.factory = factory;
        environment.processing = overlay.get();
        session = std::make_unique<DictationSessionController>(
            [] { return true; }, DictationPageConfiguration{}, nullptr, environment);
        session->initialize();
        state().setWordList({firstWord, testing::dictationWordAt(1)});
        state().currentIndex = 0;
    }
    void TearDown() override {
        if (factory->held) {
            factory->held->releaseSingles();
        }
        session.reset();
        QCoreApplication::processEvents();
    }

    DictationState& state() { return session->state(); }
    DictationAudioSourceResolver& resolver() {
        return *DictationPlaybackPart<DictationAudioSourceResolver>::of(
            session->dependencies().audioSources());
    }
    // Starts resolving the first word; the held speech keeps it pending.
    void resolveFirstWord() { startDetached(ignoringErrors(resolveFirstWordTask())); }
    QCoro::Task<> resolveFirstWordTask() {
        co_await resolver().ensureWordAudioSource(firstWord);
    }
    int speechCalls() const { return int(factory->held->singles.size()); }

    // Kept here: a section load empties the word list.
    // Without audio: only speech can give it a source.
    const WordData firstWord = testing::dictationWordAt(0);
    std::shared_ptr<HeldSpeechFactory> factory = std::make_shared<HeldSpeechFactory>();
    testing::FakeTimers timers;
    std::unique_ptr<AppProcessingController> overlay;
    std::unique_ptr<DictationSessionController> session;
};

// GIVEN the first word resolving, and a second request sharing it WHEN a section load begins,
// or the settings are reset, THEN the next request starts a resolution of its own; the section
// load also resets the old section's playback.
TEST_F(CompositionRootWiring, aSectionLoadAndASettingsResetClearTheResolver) {
    ASSERT_NE(factory->held, nullptr);
    resolveFirstWord();
    ASSERT_TRUE(QTest::qWaitFor([this] { return speechCalls() == 1; }, 15000));
    resolveFirstWord();
    QTest::qWait(20);
    EXPECT_EQ(speechCalls(), 1) << "a second request shares the running resolution";

    state().modeState->listModePlaybackIndex = 1;
    startDetached(ignoringErrors(session->dependencies().sections().loadChapterData()));
    // The old section's playback was reset with it.
    EXPECT_FALSE(state().modeState->listModePlaybackIndex.has_value());
    resolveFirstWord();
    ASSERT_TRUE(QTest::qWaitFor([this] { return speechCalls() == 2; }, 15000));

    session->settings().reset();
    resolveFirstWord();
    EXPECT_TRUE(QTest::qWaitFor([this] { return speechCalls() == 3; }, 15000));
}

// GIVEN the first word current WHEN the resolver writes a new source back for it THEN the voice
// panels are told to refresh; a write-back for another word tells them nothing.
TEST_F(CompositionRootWiring, aWriteBackForTheCurrentWordRefreshesTheVoicePanels) {
    QSignalSpy voiceUi(state().audioState, &DictationAudioState::voiceUiRevisionChanged);
    const DictationSessionCallbacks& callbacks = session->dependencies().callbacks();
    callbacks.audioSourceWriteBack(state().wordList().at(1), QStringLiteral("file:///word1.mp3"));
    EXPECT_EQ(voiceUi.count(), 0);
    callbacks.audioSourceWriteBack(state().wordList().at(0), QStringLiteral("file:///word0.mp3"));
    EXPECT_EQ(state().wordList().at(0).audioSrc, QStringLiteral("file:///word0.mp3"));
    EXPECT_GE(voiceUi.count(), 1);
}

// GIVEN a disposed session WHEN a collaborator kept for the dispose flush calls a shared
// callback THEN it does nothing, even once the root itself is gone.
TEST_F(CompositionRootWiring, sharedCallbacksDoNothingOnceTheSessionIsGone) {
    const DictationSessionCallbacks callbacks = session->dependencies().callbacks();
    session.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(callbacks.mounted());
    EXPECT_TRUE(callbacks.sectionKey().isEmpty());
    callbacks.audioSourceWriteBack(testing::dictationWordAt(0), QStringLiteral("x"));
    callbacks.clearAudioSources();
    callbacks.cancelMainPlayback();
    callbacks.update([] { FAIL() << "no page update after the session"; });
}

}  // namespace
}  // namespace corvanta
