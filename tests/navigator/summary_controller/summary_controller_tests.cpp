#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "audio_bytes.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "recording_audio_player.h"
#include "services/utils/detached_task.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

struct Message {
    QString text;
    AppInfoMessageType type;
};

WordData answered(const QString& text, qint64 index, bool correct, const QString& id = {}) {
    WordData word;
    word.word = text;
    word.id = id;
    word.originalIndex = index;
    word.practiced = true;
    word.correct = correct;
    word.inputValue = correct ? text : text + QStringLiteral("x");
    word.audioSrc = QStringLiteral("https://audio.example/%1.mp3").arg(text);
    return word;
}

QList<WordData> rows(int count) {
    QList<WordData> list;
    for (int i = 0; i < count; ++i) {
        list.append(answered(QStringLiteral("w%1").arg(i), i, i % 2 == 0));
    }
    return list;
}

DictationSelection selectionOf(const QList<WordData>& words) {
    DictationSelection selection;
    selection.corpusName = "book";
    selection.corpusLabel = "Book";
    selection.chapter.chapterName = "Unit 1";
    selection.test.name = "Part 1";
    selection.test.wordsData = words;
    return selection;
}

// A summary on fake players, timers, dialog and messages; nothing of a session.
class SummaryController : public ::testing::Test {
protected:
    void SetUp() override {
        test::awaitOutcome(UiI18n::initialize());
        collaborators.showMessage = [this](const QString& text, AppInfoMessageType type) {
            messages.append(Message{text, type});
        };
        collaborators.timers = timers.timers();
        collaborators.makePlayer = [this] {
            auto player = std::make_unique<testing::RecordingAudioPlayer>();
            player->reportedDuration = duration;
            players.append(player.get());
            return player;
        };
        collaborators.ensureWordAudioSource =
            [](WordData word) -> QCoro::Task<std::optional<QString>> { co_return word.audioSrc; };
        collaborators.loadPlayer = [](AudioPlayer* player, QString source) -> QCoro::Task<> {
            co_await player->setUriSource(QUrl(source));
        };
        collaborators.processing = &processing;
    }

    std::unique_ptr<DictationWrongWordsController> make() {
        return std::make_unique<DictationWrongWordsController>(collaborators);
    }

    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    DictationWrongWordsCollaborators collaborators;
    QList<testing::RecordingAudioPlayer*> players;
    std::optional<std::chrono::milliseconds> duration = std::chrono::milliseconds(1200);
    QList<Message> messages;
};

// GIVEN 250 practised rows THEN pages of 100 give 3 pages; from page 3 a size of 500 goes back
// to the first page, and clamping pulls a page beyond the end back onto the last.
TEST_F(SummaryController, PagesOverTheVisibleRows) {
    auto summary = make();
    const QList<WordData> all = rows(250);
    EXPECT_EQ(summary->pageCount(summary->visibleWords(all).size()), 3);
    summary->setPage(2);
    EXPECT_EQ(summary->pageWords(all).size(), 50);
    EXPECT_EQ(summary->pageWords(all).first().originalIndex, 49) << "newest first";
    summary->setPageSize(500);
    EXPECT_EQ(summary->page(), 0);
    EXPECT_EQ(summary->pageCount(250), 1);
    EXPECT_EQ(summary->pageCount(0), 1);

    summary->setPageSize(20);
    summary->setPage(9);
    summary->setOnlyWrong(true);
    EXPECT_EQ(summary->page(), 0) << "the filter starts on the first page";
    summary->setPage(12);
    summary->clampPage(summary->visibleWords(all).size());
    EXPECT_EQ(summary->page(), 6) << "125 wrong rows make 7 pages";
}

// GIVEN rows with blank ids THEN they are keyed by text and index; only-wrong over a pass
// without errors is empty while the practised rows are not; unanswered words are left out.
TEST_F(SummaryController, KeysOrderAndFilters) {
    auto summary = make();
    WordData unanswered = answered("skip", 9, false);
    unanswered.practiced = false;
    unanswered.inputValue.clear();
    const QList<WordData> words{answered("same", 1, true), answered("same", 2, true),
                                answered("id", 3, true, "  w-3 "), unanswered};
    EXPECT_EQ(DictationWrongWordsController::wordKey(words[0]), "same:1");
    EXPECT_EQ(DictationWrongWordsController::wordKey(words[1]), "same:2");
    EXPECT_EQ(DictationWrongWordsController::wordKey(words[2]), "w-3:3");
    EXPECT_EQ(summary->practicedWords(words).size(), 3);
    summary->setNewestFirst(false);
    EXPECT_EQ(summary->practicedWords(words).first().originalIndex, 1);
    summary->setOnlyWrong(true);
    EXPECT_TRUE(summary->visibleWords(words).isEmpty());
}

// GIVEN the four columns WHEN all but one are hidden THEN the last stays; shown again, the
// columns keep their fixed order.
TEST_F(SummaryController, TheLastColumnStays) {
    auto summary = make();
    for (const char* column : {"number", "word", "input", "translation"}) {
        summary->toggleVisibleColumn(column);
    }
    EXPECT_EQ(summary->visibleColumns(), QStringList({"translation"}));
    summary->toggleVisibleColumn("word");
    summary->toggleVisibleColumn("number");
    EXPECT_EQ(summary->visibleColumns(), QStringList({"number", "word", "translation"}));
}

// GIVEN a dialog that reports counts covering every word but no keys THEN all of them count as
// personal words and leave the selection; with nothing selected the learner is told to select.
TEST_F(SummaryController, FavouriteCountsWithoutKeysMarkEveryWord) {
    collaborators.favoriteDialog = [](DictationFavoriteWordsRequest request)
        -> QCoro::Task<std::optional<DictationFavoriteResult>> {
        co_return DictationFavoriteResult{static_cast<int>(request.words.size()) - 1, 1, {}, {}};
    };
    auto summary = make();
    const QList<WordData> words{answered("Apple ", 0, false), answered("pear", 1, false),
                                answered("plum", 2, true)};
    test::awaitOutcome(summary->favoriteSelectedWords(words));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, UiI18n::tr("common.please.select.wordsFirst"));

    summary->toggleWord(words[0], true);
    summary->toggleWord(words[1], true);
    test::awaitOutcome(summary->favoriteSelectedWords(words));
    EXPECT_TRUE(summary->isInPersonalVocabulary(answered("apple", 5, true)));
    EXPECT_TRUE(summary->isInPersonalVocabulary(words[1]));
    EXPECT_FALSE(summary->isInPersonalVocabulary(words[2])) << "not selected, not added";
    EXPECT_TRUE(summary->selectedWordKeys().isEmpty());
    EXPECT_FALSE(summary->favoriteBusy());
}

// GIVEN a dialog that fails THEN the add-to-review-plan failure names the error.
TEST_F(SummaryController, FailedFavouriteIsReported) {
    collaborators.favoriteDialog =
        [](DictationFavoriteWordsRequest) -> QCoro::Task<std::optional<DictationFavoriteResult>> {
        throw std::runtime_error("store locked");
        co_return std::nullopt;
    };
    auto summary = make();
    test::awaitOutcome(summary->favoriteWord(answered("apple", 0, false)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("store locked"));
    EXPECT_EQ(messages[0].type, AppInfoMessageType::error);
    EXPECT_FALSE(summary->favoriteBusy());
}

// GIVEN a player that reports no duration WHEN a word plays THEN the wait lasts 30 s: still
// playing just before, ended after, and the player is released.
TEST_F(SummaryController, PlayerWithoutDurationGetsThirtySeconds) {
    duration.reset();
    auto summary = make();
    const WordData word = answered("apple", 0, false);
    startDetached(summary->playWordAudio(word));
    ASSERT_EVENTUALLY(!players.isEmpty() && players[0]->plays == 1, 2000);
    EXPECT_EQ(summary->playingWordKey(), DictationWrongWordsController::wordKey(word));

    timers.advance(29999);
    QCoreApplication::processEvents();
    EXPECT_EQ(summary->activePlayerCount(), 1);
    timers.advance(1);
    ASSERT_EVENTUALLY(summary->activePlayerCount() == 0, 2000);
    EXPECT_TRUE(summary->playingWordKey().isEmpty());
}

// GIVEN two rows playing at once WHEN the summary is freed THEN both playback waits end at once
// and their players are stopped, with nothing touched afterwards.
TEST_F(SummaryController, FreeingTheSummaryStopsItsPlayers) {
    auto summary = make();
    startDetached(summary->playWordAudio(answered("apple", 0, false)));
    startDetached(summary->playWordAudio(answered("pear", 1, false)));
    ASSERT_EVENTUALLY(players.size() == 2 && players[0]->plays == 1 && players[1]->plays == 1,
                      2000);
    QList<QPointer<testing::RecordingAudioPlayer>> watched{players[0], players[1]};
    summary.reset();
    ASSERT_EVENTUALLY(!watched[0] && !watched[1], 2000);
}

// A word without an audio source fails the play without a message.
TEST_F(SummaryController, EmptySourceFailsSilently) {
    collaborators.ensureWordAudioSource = [](WordData) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("  ");
    };
    auto summary = make();
    const auto outcome = test::awaitOutcome(summary->playWordAudio(answered("apple", 0, false)));
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(summary->activePlayerCount(), 0);
}

// PDF exports: a page that opens one section refuses two; a page that opens several takes
// them; neither opens a progress overlay.
TEST_F(SummaryController, PdfExportFollowsThePageEntry) {
    QList<int> opened;
    DictationWrongWordsEntry oneSection;
    oneSection.openSection = [&](QString, QString, int chapter, int) -> QCoro::Task<> {
        opened.append(chapter);
        co_return;
    };
    std::optional<DictationWrongWordsEntry> entry = oneSection;
    collaborators.wrongWordsEntry = [&] { return entry; };
    auto summary = make();
    const DictationSelection one = selectionOf({answered("apple", 0, false)});

    test::awaitOutcome(summary->exportSelections(
        {DictationWrongWordsExportAction::pdf, {one, one}, nullptr}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, UiI18n::tr("current.page.does.supportPdfExports"));
    test::awaitOutcome(summary->exportSelections({DictationWrongWordsExportAction::pdf, {one}, nullptr}));
    EXPECT_EQ(opened, QList<int>({0}));

    int several = 0;
    entry->openSelections = [&](QList<DictationSelection> selections) -> QCoro::Task<> {
        several = static_cast<int>(selections.size());
        co_return;
    };
    test::awaitOutcome(summary->exportSelections(
        {DictationWrongWordsExportAction::pdf, {one, one}, nullptr}));
    EXPECT_EQ(several, 2);
    EXPECT_EQ(processing.entryCount(), 0);

    entry.reset();
    test::awaitOutcome(summary->exportSelections({DictationWrongWordsExportAction::pdf, {one}, nullptr}));
    EXPECT_EQ(messages.size(), 2);
}

// Audio exports: no wrong word says so; a dismissed save dialog says nothing; a saved file
// reports the counts.
TEST_F(SummaryController, AudioExportReportsOnlyASavedFile) {
    QString savedPath;
    int saves = 0;
    collaborators.makeExportService = [&] {
        WrongWordExportServiceOptions options;
        options.readBytes = [](QString) -> QCoro::Task<std::optional<QByteArray>> {
            co_return testing::mp3FrameBytes("clip");
        };
        options.readAsset = [](QString) -> std::optional<QByteArray> {
            return testing::mp3FrameBytes("mark");
        };
        options.merge = [](QList<QByteArray>) -> QCoro::Task<WrongWordMergedAudio> {
            co_return WrongWordMergedAudio{testing::mp3FrameBytes("merged"), "mp3", "audio/mpeg"};
        };
        options.save = [&](QString, QByteArray) -> QCoro::Task<QString> {
            ++saves;
            co_return savedPath;
        };
        return std::make_unique<WrongWordExportService>(options);
    };
    int saved = 0;
    collaborators.savePractice = [&]() -> QCoro::Task<> {
        ++saved;
        co_return;
    };
    auto summary = make();

    test::awaitOutcome(summary->exportSelections(
        {DictationWrongWordsExportAction::audio, {selectionOf({answered("ok", 0, true)})}, nullptr}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, UiI18n::tr("common.there.wrong.word"));
    EXPECT_EQ(saved, 1) << "practice is flushed first";

    const DictationSelection wrong = selectionOf({answered("apple", 0, false)});
    test::awaitOutcome(summary->exportSelections({DictationWrongWordsExportAction::audio, {wrong}, nullptr}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(messages.size(), 1) << "a dismissed save dialog says nothing";

    savedPath = "/tmp/wrong.mp3";
    test::awaitOutcome(summary->exportSelections({DictationWrongWordsExportAction::audio, {wrong}, nullptr}));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].type, AppInfoMessageType::success);
    EXPECT_EQ(messages[1].text, UiI18n::tr("audio.exported.progress", {1, 1, QString()}));
    EXPECT_FALSE(processing.isVisible());
}

}  // namespace
}  // namespace corvanta
