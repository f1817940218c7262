// The editor's word-editing layer over a manager in memory: rows keep their ids and per-row state
// through removals, import sections follow the rows, voices and search, the one blocking message.
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_editing_controller.h"

#include "models/personal_corpus_repository.h"
#include "p_text_controller.h"
#include "viewmodels/personal_word_manager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "task_gate.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The layer with the processing layer's three operations recorded.
class WordEditing final : public PersonalVocabularyEditorWordEditingController {
public:
    explicit WordEditing(PersonalVocabularyEditorArguments arguments)
        : PersonalVocabularyEditorWordEditingController(std::move(arguments)) {}

    int appliedSpeakers = 0;
    int stoppedPlayer = 0;
    // Writes the layer's own playing field, so a row counts as playing without a player or a clip.
    void setPlaying(RowId rowId) { m_playingRowId = rowId; }
    void setImportSectionsForTest(std::vector<BatchImportSectionDraft> sections) {
        setImportSections(std::move(sections));
    }

protected:
    // Only counts the call: rows keep their voices and audio, so a test sees that the layer asked
    // for the change but not its effect on the rows.
    void applySpeakersToAllWords() override { ++appliedSpeakers; }
    // A fixed pick instead of a random one keeps results repeatable. It needs at least one
    // selected voice, because first() must not be called on an empty list.
    VocabularySpeaker randomSelectedSpeaker() override { return selectedSpeakers().first(); }
    void stopPlayer() override { ++stoppedPlayer; }
};

// Stores one chapter with one section. Each translation is "t-" plus the word, so "dog" gets
// "t-dog", a text the search test can find through the translation alone.
Json sectionOf(std::initializer_list<std::pair<const char*, const char*>> words) {
    Json list = Json::array();
    for (const auto& [word, audio] : words) {
        list.push_back(
            Json{{"word", word}, {"trans", std::string("t-") + word}, {"audio_src", audio}});
    }
    return Json::array(
        {Json{{"chapter_name", "Animals"},
              {"chapter_data", Json::array({Json{{"name", "Pets"}, {"words_data", list}}})}}});
}

class WordEditingTest : public ::testing::Test {
protected:
    // The corpus is loaded before the editor is built on its manager, and the dialogs are set
    // before init(). The dialog callbacks capture the fixture, so the editor must not outlive it;
    // each test holds it in a local, which goes first.
    std::unique_ptr<WordEditing> make(Json stored) {
        auto repository = std::make_shared<InMemoryPersonalCorpusRepository>(std::move(stored));
        manager = std::make_shared<PersonalWordManager>(repository);
        EXPECT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = manager;
        auto editor = std::make_unique<WordEditing>(std::move(arguments));
        // The answer is read when the dialog is asked for, so a test can change confirmAnswer
        // between two calls on the same editor.
        editor->setDialogs({.confirm = [this](QString, QString, QString) -> QCoro::Task<bool> {
                                co_return confirmAnswer;
                            },
                            .blockingMessage = [this](QString, QString message) -> QCoro::Task<> {
                                // Recorded before the wait, so a test can read the message while
                                // its dialog is still open.
                                blockingMessages << message;
                                co_await messageGate.wait();
                            }});
        editor->init();
        return editor;
    }
    static QStringList wordsOf(const WordEditing& editor) {
        QStringList out;
        for (const PersonalWord& word : editor.words()) {
            out << word.word;
        }
        return out;
    }

    std::shared_ptr<PersonalWordManager> manager;
    bool confirmAnswer = true;
    QStringList blockingMessages;
    test::TaskGate messageGate;
};

TEST_F(WordEditingTest, RowsKeepTheirIdsAndStateThroughRemovals) {
    auto editor = make(sectionOf({{"cat", ""}, {"dog", ""}, {"cow", ""}}));
    // Ids start at 0 in list order, so at first each id equals its row's index; the removals below
    // pull the two apart.
    ASSERT_EQ(editor->rowIds(), (std::vector<qint64>{0, 1, 2}));
    tessera::PTextController* cow = editor->wordTextControllerForRow(2, QStringLiteral("cow"));

    // A keystroke writes the row in place and marks the editor unsaved, without a notification.
    QSignalSpy changed(editor.get(), &WordEditing::changed);
    cow->edit(QStringLiteral("cows"), 4);
    EXPECT_EQ(editor->words()[2].word, QStringLiteral("cows"));
    EXPECT_TRUE(editor->hasUnsavedChanges());
    // Typing reaches the model and the unsaved mark silently; the spy counts from its
    // construction, after the field was made.
    EXPECT_EQ(changed.count(), 0);

    editor->removeWordAt(0);
    EXPECT_EQ(editor->rowIds(), (std::vector<qint64>{1, 2}));
    // "cow" keeps id 2 while its index drops from 2 to 1, because the row before it went.
    EXPECT_EQ(editor->indexForRowId(2), 1);
    // The field still belongs to its row, now at index 1.
    EXPECT_EQ(editor->wordTextControllerForRow(2, QStringLiteral("cows")), cow);
    // Two rows are left here, so an id taken from the row count would be 2 and clash with "cow";
    // the new row must get 3.
    ASSERT_TRUE(test::awaitOutcome(editor->addEmptyWordAndFocus()).value);
    // Ids are never reused.
    EXPECT_EQ(editor->rowIds(), (std::vector<qint64>{1, 2, 3}));
    // The model changed underneath a field: a later request puts the new text in.
    editor->wordTextControllerForRow(2, QStringLiteral("ox"));
    EXPECT_EQ(cow->text(), QStringLiteral("ox"));

    // A refused confirmation must leave all three rows: "dog", "ox" and the empty one.
    confirmAnswer = false;
    ASSERT_TRUE(test::awaitOutcome(editor->confirmRemoveWordAt(0)).value);
    EXPECT_EQ(editor->words().size(), 3u);
    confirmAnswer = true;
    ASSERT_TRUE(test::awaitOutcome(editor->confirmRemoveWordAt(0)).value);
    // "dog" at index 0 is gone. The model reads "ox" although only the field request supplied that
    // text, so text put into a field also reaches its row.
    EXPECT_EQ(wordsOf(*editor), (QStringList{QStringLiteral("ox"), QString()}));
}

TEST_F(WordEditingTest, RemovalsRemapTheImportSections) {
    auto editor = make(sectionOf({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}));
    // Sections refer to rows by index, not by row id, so each removal has to rewrite these lists.
    editor->setImportSectionsForTest({{QStringLiteral("One"), {0, 1}, QStringLiteral("0:1")},
                                      {QStringLiteral("Two"), {2}, std::nullopt},
                                      {QStringLiteral("Three"), {3, 4}, std::nullopt}});
    // Removing row 2: lower rows stay, the row goes, higher rows move down; the empty section
    // stays.
    editor->removeWordAt(2);
    ASSERT_EQ(editor->importSections().size(), 3u);
    EXPECT_EQ(editor->importSections()[0].wordIndexes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(editor->importSections()[1].wordIndexes.empty());
    // Rows 3 and 4 became 2 and 3 when row 2 went.
    EXPECT_EQ(editor->importSections()[2].wordIndexes, (std::vector<int>{2, 3}));

    // Removing a whole section takes its rows, stops their playback and renumbers the rest.
    editor->setPlaying(editor->rowIds()[0]);
    EXPECT_TRUE(editor->removeImportSectionAt(0));
    EXPECT_EQ(wordsOf(*editor), (QStringList{QStringLiteral("d"), QStringLiteral("e")}));
    // The rows began with ids 0 to 4; "c" took id 2 with it and the first section took 0 and 1.
    EXPECT_EQ(editor->rowIds(), (std::vector<qint64>{3, 4}));
    ASSERT_EQ(editor->importSections().size(), 2u);
    EXPECT_EQ(editor->importSections()[1].name, QStringLiteral("Three"));
    EXPECT_EQ(editor->importSections()[1].wordIndexes, (std::vector<int>{0, 1}));
    EXPECT_FALSE(editor->playingRowId().has_value());
    EXPECT_EQ(editor->stoppedPlayer, 1);
    // Two sections remain, at 0 and 1, so 2 is just past the end and is refused with false.
    EXPECT_FALSE(editor->removeImportSectionAt(2));

    // A new row joins the last section.
    ASSERT_TRUE(test::awaitOutcome(editor->addEmptyWordAndFocus()).value);
    // The new row lands at index 2, after "d" and "e", and that index is appended to the section.
    EXPECT_EQ(editor->importSections()[1].wordIndexes, (std::vector<int>{0, 1, 2}));
}

TEST_F(WordEditingTest, VoicesFollowTheAudioAndTheLastOneStaysSelected) {
    auto editor = make(sectionOf({{"cat", ""}, {"dog", ""}}));
    const QList<VocabularySpeaker> voices = editor->language().speakers();
    // The steps below index voices[1], so fewer than two voices must end the test here.
    ASSERT_GE(voices.size(), 2);
    ASSERT_EQ(editor->selectedSpeakers().size(), 1);
    EXPECT_EQ(editor->speakerSummary(), voices[0].label());
    // The last selected voice cannot go.
    EXPECT_TRUE(editor->setSpeakerSelected(voices[0], false));
    // The call returns whether the voice is selected afterwards, not whether anything changed: the
    // refused removal above gives true, the accepted one below gives false. A refusal also applies
    // nothing to the words.
    EXPECT_EQ(editor->appliedSpeakers, 0);
    EXPECT_TRUE(editor->setSpeakerSelected(voices[1], true));
    EXPECT_EQ(editor->speakerSummary(), voices[0].label() + QChar(0x3001) + voices[1].label());
    EXPECT_FALSE(editor->setSpeakerSelected(voices[0], false));
    EXPECT_EQ(editor->speaker(), voices[1]);
    // One accepted addition and one accepted removal; the refused call is not counted.
    EXPECT_EQ(editor->appliedSpeakers, 2);
    EXPECT_TRUE(editor->hasUnsavedChanges());
}

TEST_F(WordEditingTest, TheSearchLooksAtFiveTextsOfEachRow) {
    auto editor = make(sectionOf({{"Cat", ""}, {"dog", ""}, {"cow", ""}}));
    const VocabularySpeaker voice = editor->speakerForRow(2);
    struct Case {
        QString query;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {QStringLiteral("  "), {0, 1, 2}},
        {QStringLiteral(" CAT "), {0}},       // the word, trimmed and in any case
        {QStringLiteral("t-dog"), {1}},       // the translation
        {voice.name().toUpper(), {0, 1, 2}},  // every row has the default voice
        {QStringLiteral("zebra"), {}},
    };
    for (const Case& c : cases) {
        editor->setWordSearchQuery(c.query);
        std::vector<int> rows;
        // Each visible word carries its index in the full list: "t-dog" leaves a single result,
        // yet its index is 1, not 0.
        for (const auto& [index, word] : editor->visibleWords()) {
            rows.push_back(index);
        }
        EXPECT_EQ(rows, c.rows) << c.query.toStdString();
    }
}

TEST_F(WordEditingTest, OneBlockingMessageAtATimeAndNothingAfterDisposal) {
    auto editor = make(sectionOf({{"cat", ""}}));
    // The task runs at once up to the gate, so this message is already open when the second one is
    // asked for.
    QCoro::Task<> first = editor->showBlockingMessage(QStringLiteral("  first "));
    ASSERT_TRUE(test::awaitOutcome(editor->showBlockingMessage(QStringLiteral("second"))).value);
    // The text arrives trimmed, and the second message is dropped rather than queued: its call
    // finished while the first was still open.
    EXPECT_EQ(blockingMessages, QStringList{QStringLiteral("first")});
    // The gate must open before the first task is awaited, since that task cannot finish until
    // then.
    messageGate.release();
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    EXPECT_FALSE(editor->isBlockingMessageVisible());

    // Cancelling notifies only when something ran.
    QSignalSpy changed(editor.get(), &WordEditing::changed);
    editor->cancelPageOperations();
    EXPECT_EQ(changed.count(), 0);
    editor->setPlaying(0);
    // Read before the cancellation, which must raise it, so a number noted earlier no longer
    // equals the current one.
    const qint64 generation = editor->pageOperationGeneration();
    editor->cancelPageOperations();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(editor->pageOperationGeneration(), generation);

    // A confirmation that ends after the disposal removes nothing.
    editor->dispose();
    // confirmAnswer is still true, so it is the disposal, not a refusal, that keeps the row.
    ASSERT_TRUE(test::awaitOutcome(editor->confirmRemoveWordAt(0)).value);
    EXPECT_EQ(editor->words().size(), 1u);
}

}  // namespace
}  // namespace corvanta
