// The editor's word-processing layer over a fake speech client and a recording player: one row's
// speech and translation land on their row only while it still reads as sent, an earlier snapshot
// gives back only what nothing else wrote since, and a playback ends at its clip's end or limit.
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_processing_controller.h"

#include "fake_speech_api.h"
#include "l10n/uii18n.h"
#include "models/personal_corpus_repository.h"
#include "p_text_controller.h"
#include "services/audio/reliable_audio_service.h"
#include "viewmodels/personal_word_manager.h"

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "eventually.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

class WordProcessing final : public PersonalVocabularyEditorWordProcessingController {
public:
    WordProcessing(PersonalVocabularyEditorArguments arguments,
                   std::shared_ptr<PersonalVocabularyApi> api)
        : PersonalVocabularyEditorWordProcessingController(std::move(arguments), std::move(api)) {}
};

class WordProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Json words = Json::array();
        for (const char* word : {"cat", "dog", "cow"}) {
            words.push_back(Json{{"word", word}, {"audio_src", ""}});
        }
        words.push_back(Json{{"word", " "}, {"audio_src", ""}});
        words[2]["audio_src"] = "cow-old.mp3";
        auto repository = std::make_shared<InMemoryPersonalCorpusRepository>(Json::array({Json{
            {"chapter_name", "Animals"},
            {"chapter_data", Json::array({Json{{"name", "Pets"}, {"words_data", words}}})}}}));
        manager = std::make_shared<PersonalWordManager>(repository);
        ASSERT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
        api = std::make_shared<testing::FakeSpeechApi>(nullptr);
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = manager;
        editor = std::make_unique<WordProcessing>(std::move(arguments), api);
        editor->init();
    }
    QString audioOf(int index) const {
        return editor->words()[static_cast<size_t>(index)].audioSrc;
    }

    std::shared_ptr<PersonalWordManager> manager;
    std::shared_ptr<testing::FakeSpeechApi> api;
    std::unique_ptr<WordProcessing> editor;
};

TEST_F(WordProcessingTest, OverlappingGenerationsKeepEachOthersAudio) {
    // GIVEN two single generations under way at once.
    api->singleSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")},
                          {QStringLiteral("dog"), QStringLiteral("dog.mp3")}};
    api->holdSingles = true;
    QCoro::Task<> cat = editor->generateAudio(0, editor->rowIds()[0]);
    QCoro::Task<> dog = editor->generateAudio(1, editor->rowIds()[1]);
    EXPECT_EQ(editor->generatingAudioRowIds().size(), 2u);
    // Meanwhile the learner gives "cow" another voice and retypes it: its old audio must not
    // come back from either snapshot.
    const QList<VocabularySpeaker> voices = editor->language().speakers();
    editor->setSpeakerForRow(2, editor->speakerForRow(2) == voices[0] ? voices[1] : voices[0]);
    editor->wordTextControllerForRow(editor->rowIds()[2], QStringLiteral("cow"))
        ->edit(QStringLiteral("cows"), 4);

    // WHEN both answer, "cat" first.
    api->releaseSingles();
    ASSERT_TRUE(test::awaitOutcome(std::move(cat)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(dog)).value);

    // THEN the later one did not undo the earlier one, and the edited row kept what it has.
    EXPECT_EQ(audioOf(0), QStringLiteral("cat.mp3"));
    EXPECT_EQ(audioOf(1), QStringLiteral("dog.mp3"));
    EXPECT_EQ(audioOf(2), QString());
    EXPECT_TRUE(editor->generatingAudioRowIds().empty());
    EXPECT_EQ(editor->audioGenerationCompleted(), 2);
}

TEST_F(WordProcessingTest, AResultForARetypedOrCancelledRowIsDropped) {
    api->singleSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")}};
    api->translations = {{QStringLiteral("dog"), QStringLiteral("狗")}};
    api->holdSingles = true;
    QCoro::Task<> cat = editor->generateAudio(0, editor->rowIds()[0]);
    QCoro::Task<> dog =
        editor->translateWord(1, editor->rowIds()[1], editor->language(), editor->language());
    editor->wordTextControllerForRow(editor->rowIds()[0], QStringLiteral("cat"))
        ->edit(QStringLiteral("kitten"), 6);
    api->releaseSingles();
    ASSERT_TRUE(test::awaitOutcome(std::move(cat)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(dog)).value);
    EXPECT_EQ(audioOf(0), QString());
    EXPECT_EQ(editor->words()[1].trans, QStringLiteral("狗"));

    // A navigation while the request runs drops its answer and clears the busy mark at once.
    QCoro::Task<> again =
        editor->translateWord(1, editor->rowIds()[1], editor->language(), editor->language());
    api->translations[QStringLiteral("dog")] = QStringLiteral("犬");
    editor->cancelPageOperations();
    EXPECT_TRUE(editor->translatingRowIds().empty());
    api->releaseSingles();
    ASSERT_TRUE(test::awaitOutcome(std::move(again)).value);
    EXPECT_EQ(editor->words()[1].trans, QStringLiteral("狗"));
}

TEST_F(WordProcessingTest, ABlankRowOrAStaleRowIdAsksNothing) {
    const qint64 blank = editor->rowIds()[3];
    ASSERT_TRUE(test::awaitOutcome(editor->generateAudio(3, blank)).value);
    ASSERT_TRUE(
        test::awaitOutcome(editor->translateWord(3, blank, editor->language(), editor->language()))
            .value);
    // The index no longer holds that row.
    ASSERT_TRUE(test::awaitOutcome(editor->generateAudio(0, blank)).value);
    EXPECT_TRUE(api->singles.isEmpty());
    EXPECT_TRUE(api->translated.isEmpty());
    EXPECT_TRUE(editor->generatingAudioRowIds().empty());
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(WordProcessingTest, NewVoicesClearEveryRowsAudio) {
    editor->setRandomSeed(7);
    const QList<VocabularySpeaker> voices = editor->language().speakers();
    ASSERT_TRUE(editor->setSpeakerSelected(voices[1], true));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(audioOf(i).isEmpty()) << i;
        EXPECT_TRUE(editor->selectedSpeakers().contains(editor->speakerForRow(i))) << i;
    }
    EXPECT_TRUE(editor->selectedSpeakers().contains(editor->randomSelectedSpeaker()));
    EXPECT_EQ(PersonalVocabularyEditorWordProcessingController::audioGenerationPopupWidth(600),
              400);
    EXPECT_EQ(PersonalVocabularyEditorWordProcessingController::audioGenerationPopupWidth(599),
              300);
}

TEST_F(WordProcessingTest, ABatchRunVoicesWhatHasNoAudioAndRetriesWhatItLeftOut) {
    // GIVEN a batch that answers "cat" only, and "dog" voiced alone afterwards.
    api->batchSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")}};
    api->singleSources = {{QStringLiteral("dog"), QStringLiteral("dog.mp3")}};
    ASSERT_TRUE(test::awaitOutcome(editor->generateAllAudio()).value);
    ASSERT_EQ(api->batches.size(), 1);
    EXPECT_EQ(api->batches[0].model, QStringLiteral("studio"));
    QStringList sent;
    for (const auto& item : api->batches[0].items) {
        sent << item.word;
    }
    // The row with audio and the blank row are not sent.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("cat"), QStringLiteral("dog")}));
    ASSERT_EQ(api->singles.size(), 1);
    EXPECT_EQ(api->singles[0].first, QStringLiteral("dog"));
    EXPECT_EQ(audioOf(0), QStringLiteral("cat.mp3"));
    EXPECT_EQ(audioOf(1), QStringLiteral("dog.mp3"));
    EXPECT_EQ(audioOf(2), QStringLiteral("cow-old.mp3"));
    EXPECT_EQ(editor->audioGenerationTotal(), 3);
    EXPECT_EQ(editor->audioGenerationCompleted(), 3);
    EXPECT_FALSE(editor->isGeneratingAllAudio());
    EXPECT_TRUE(editor->generatingAudioRowIds().empty());
}

TEST_F(WordProcessingTest, ABatchAnswerForARetypedRowIsDroppedAndTheRetryVoicesTheNewText) {
    api->batchSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")},
                         {QStringLiteral("dog"), QStringLiteral("dog.mp3")}};
    api->singleSources = {{QStringLiteral("kitten"), QStringLiteral("kitten.mp3")}};
    api->holdBatches = true;
    QCoro::Task<> run = editor->generateAllAudio();
    ASSERT_TRUE(editor->isGeneratingAllAudio());
    // A second run while one runs is ignored.
    ASSERT_TRUE(test::awaitOutcome(editor->generateAllAudio()).value);
    editor->wordTextControllerForRow(editor->rowIds()[0], QStringLiteral("cat"))
        ->edit(QStringLiteral("kitten"), 6);
    api->releaseBatches();
    ASSERT_TRUE(test::awaitOutcome(std::move(run)).value);
    EXPECT_EQ(api->batches.size(), 1);
    EXPECT_EQ(audioOf(0), QStringLiteral("kitten.mp3"));
    EXPECT_EQ(audioOf(1), QStringLiteral("dog.mp3"));
}

TEST_F(WordProcessingTest, AFailedOrCancelledBatchLeavesNoRowBusy) {
    api->failBatches = true;
    ASSERT_TRUE(test::awaitOutcome(editor->generateAllAudio()).value);
    // A failed batch is not retried word by word.
    EXPECT_TRUE(api->singles.isEmpty());
    EXPECT_EQ(audioOf(0), QString());
    EXPECT_FALSE(editor->isGeneratingAllAudio());

    api->failBatches = false;
    api->batchSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")}};
    api->holdBatches = true;
    QCoro::Task<> run = editor->generateAllAudio();
    editor->cancelPageOperations();
    EXPECT_FALSE(editor->isGeneratingAllAudio());
    EXPECT_TRUE(editor->generatingAudioRowIds().empty());
    api->releaseBatches();
    ASSERT_TRUE(test::awaitOutcome(std::move(run)).value);
    EXPECT_EQ(audioOf(0), QString());
}

// Each playback gets a fresh recording player, loaded by a stand-in for the audio service.
class WordPlaybackTest : public WordProcessingTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        WordProcessingTest::SetUp();
        testing::clearToasts();
        editor->setPlayback({.createPlayer = [this]() -> std::shared_ptr<AudioPlayer> {
                                 auto player = std::make_shared<testing::RecordingAudioPlayer>();
                                 player->reportedDuration = nextDuration;
                                 player->failure = nextFailure;
                                 players.push_back(player);
                                 return player;
                             },
                             .loadPlayer = [this](AudioPlayer* player, QString source)
                                 -> QCoro::Task<ReliableAudioLoadResult> {
                                 loaded << source;
                                 const auto duration = co_await player->setUriSource(QUrl(source));
                                 co_return ReliableAudioLoadResult{duration, false};
                             },
                             .timers = timers.timers()});
    }
    qint64 row(int index) const { return editor->rowIds()[static_cast<size_t>(index)]; }

    testing::FakeTimers timers;
    std::vector<std::shared_ptr<testing::RecordingAudioPlayer>> players;
    std::optional<std::chrono::milliseconds> nextDuration = std::chrono::milliseconds(2400);
    QString nextFailure;
    QStringList loaded;
};

TEST_F(WordPlaybackTest, APlaybackEndsWhenItsClipEndsOrItsLimitPasses) {
    // GIVEN a clip of 2.4 s whose end is never reported.
    QCoro::Task<> playing = editor->playWordAudioAt(row(2));
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(loaded, QStringList{QStringLiteral("cow-old.mp3")});
    EXPECT_EQ(players[0]->plays, 1);
    EXPECT_EQ(editor->playingRowId(), row(2));

    // THEN the wait gives up 5.4 s after it started, and the row no longer shows as playing.
    timers.advance(5399);
    EXPECT_EQ(editor->playingRowId(), row(2));
    timers.advance(1);
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_FALSE(editor->playingRowId().has_value());

    // A clip without a duration is awaited 30 s; one that reports its end stops the wait at once.
    nextDuration.reset();
    playing = editor->playWordAudioAt(row(2));
    timers.advance(29999);
    EXPECT_EQ(editor->playingRowId(), row(2));
    players.back()->finishPlayback();
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_FALSE(editor->playingRowId().has_value());
    // A row without audio plays nothing.
    ASSERT_TRUE(test::awaitOutcome(editor->playWordAudioAt(row(0))).value);
    EXPECT_EQ(players.size(), 2u);
}

TEST_F(WordPlaybackTest, ANewerPlaybackStopsTheOlderOneAndKeepsItsIndicator) {
    api->singleSources = {{QStringLiteral("cat"), QStringLiteral("cat.mp3")}};
    ASSERT_TRUE(test::awaitOutcome(editor->generateAudio(0, row(0))).value);

    QCoro::Task<> first = editor->playWordAudioAt(row(2));
    QCoro::Task<> second = editor->playWordAudioAt(row(0));
    ASSERT_EQ(players.size(), 2u);
    EXPECT_TRUE(players[0]->calls.contains(QStringLiteral("stop")));
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    // The first playback's end leaves the second one's indicator alone.
    EXPECT_EQ(editor->playingRowId(), row(0));
    players[1]->finishPlayback();
    ASSERT_TRUE(test::awaitOutcome(std::move(second)).value);
    EXPECT_FALSE(editor->playingRowId().has_value());
}

TEST_F(WordPlaybackTest, AFailedOrCancelledPlaybackClearsItsRow) {
    // A source that cannot be loaded is said, and the row is free again.
    nextFailure = QStringLiteral("unreadable");
    ASSERT_TRUE(test::awaitOutcome(editor->playWordAudioAt(row(2))).value);
    EXPECT_FALSE(editor->playingRowId().has_value());
    EXPECT_TRUE(testing::toastTexts().contains(QStringLiteral("unreadable")))
        << testing::toastTexts().toStdString();

    // A navigation during a playback stops its player without a message.
    testing::clearToasts();
    nextFailure.clear();
    QCoro::Task<> playing = editor->playWordAudioAt(row(2));
    editor->cancelPageOperations();
    EXPECT_FALSE(editor->playingRowId().has_value());
    EXPECT_TRUE(players.back()->calls.contains(QStringLiteral("stop")));
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_EQ(testing::toastTexts(), QString());
}

}  // namespace
}  // namespace corvanta
