// The editor's save and exit guard over managers in memory: each mode writes its sections with
// their ids, a check stops the save with nothing written, and leaving asks once.
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_persistence_controller.h"

#include "l10n/uii18n.h"
#include "models/personal_corpus_repository.h"
#include "services/utils/app_exception.h"
#include "viewmodels/personal_word_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "recording_draft_store.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

Json wordsOf(std::vector<std::pair<const char*, const char*>> words) {
    Json list = Json::array();
    for (const auto& [word, audio] : words) {
        list.push_back(Json{{"word", word}, {"audio_src", audio}});
    }
    return list;
}

// The store as it answers a full disk: every write throws while `failing` is set.
class FailingRepository final : public InMemoryPersonalCorpusRepository {
public:
    using InMemoryPersonalCorpusRepository::InMemoryPersonalCorpusRepository;
    bool failing = false;

    QCoro::Task<bool> writeChapters(std::vector<PersonalChapter> chapters, bool notifyObservers,
                                    bool touchTimestamp) override {
        if (failing) {
            throw std::runtime_error("disk full");
        }
        co_return co_await InMemoryPersonalCorpusRepository::writeChapters(
            std::move(chapters), notifyObservers, touchTimestamp);
    }
};

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { testing::clearToasts(); }

    // Chapter "Animals" with the edited section "Pets" (id "s") and a sibling.
    std::unique_ptr<PersonalVocabularyEditorController> make(
        std::vector<std::pair<const char*, const char*>> words, const char* siblingId = "t") {
        repository = std::make_shared<FailingRepository>(Json::array({Json{
            {"chapter_name", "Animals"},
            {"chapter_data",
             Json::array({Json{{"name", "Pets"}, {"id", "s"}, {"words_data", wordsOf(words)}},
                          Json{{"name", "Farm"},
                               {"id", siblingId},
                               {"words_data", wordsOf({{"ox", "ox.mp3"}})}}})}}}));
        manager = std::make_shared<PersonalWordManager>(repository);
        EXPECT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = manager;
        return build(std::move(arguments));
    }
    // The draft of new sections for "Animals" that the vocabulary page resumes: the editor's
    // section is an empty one of a scratch manager, the words come from the draft.
    std::unique_ptr<PersonalVocabularyEditorController> resumeSectionDraft(
        std::vector<std::pair<const char*, const char*>> words, bool asChapter = false) {
        make({{"cat", "cat.mp3"}});
        scratch = std::make_shared<PersonalWordManager>(
            std::make_shared<InMemoryPersonalCorpusRepository>(Json::array({Json{
                {"chapter_name", "Animals"},
                {"chapter_data",
                 Json::array({Json{{"name", "New words"}, {"words_data", Json::array()}}})}}})));
        EXPECT_TRUE(test::awaitOutcome(scratch->loadCorpus()).value);
        PersonalVocabularyImportDraft draft;
        draft.id = QStringLiteral("d1");
        draft.accountIdentity = QStringLiteral("ann");
        draft.sectionName = QStringLiteral("New words");
        draft.targetChapterName = QStringLiteral("Animals");
        draft.targetChapterIndex = 0;
        draft.languageCode = vocabularyLanguages().first().id();
        for (const auto& [word, audio] : words) {
            PersonalWord row{QString::fromUtf8(word)};
            row.audioSrc = QString::fromUtf8(audio);
            draft.words.push_back(row);
        }
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = scratch;
        if (asChapter) {
            // A new chapter "Birds" of one import section.
            draft.isChapterImport = true;
            draft.chapterName = QStringLiteral("Birds");
            draft.sections.push_back({QStringLiteral("Owls"), {0}, std::nullopt});
            arguments.chapterImportManager = manager.get();
        } else {
            arguments.sectionImportManager = manager.get();
            arguments.targetChapterIndex = 0;
        }
        arguments.importDraft = draft;
        arguments.onImportDraftsChanged = [this] { ++draftListReloads; };
        return build(std::move(arguments));
    }
    std::unique_ptr<PersonalVocabularyEditorController> build(
        PersonalVocabularyEditorArguments arguments) {
        arguments.onVocabularyChanged = [this] { ++vocabularyChanges; };
        auto editor = std::make_unique<PersonalVocabularyEditorController>(std::move(arguments));
        editor->setImportEnvironment({.closePage = [this](bool result) { closedWith << result; },
                                      .isMounted = [] { return true; },
                                      .draftStore = drafts});
        editor->setPersistenceEnvironment(
            {.exitChoice = [this](QString title, QString) -> QCoro::Task<std::optional<bool>> {
                 prompts << title;
                 co_await exitGate.wait();
                 co_return exitAnswer;
             },
             .runProcessing = [this](std::function<QCoro::Task<>()> write) -> QCoro::Task<> {
                 if (writeFailure) {
                     throw AppException(*writeFailure);
                 }
                 co_await write();
             },
             .openAudioPopup = [this] { ++audioPopups; }});
        editor->init();
        return editor;
    }
    const std::vector<PersonalTest>& sections() const { return manager->chapters()[0].chapterData; }

    std::shared_ptr<FailingRepository> repository;
    std::shared_ptr<PersonalWordManager> manager;
    std::shared_ptr<PersonalWordManager> scratch;
    std::shared_ptr<testing::RecordingDraftStore> drafts =
        std::make_shared<testing::RecordingDraftStore>();
    int vocabularyChanges = 0;
    int draftListReloads = 0;
    int audioPopups = 0;
    QList<bool> closedWith;
    QStringList prompts;
    std::optional<bool> exitAnswer;
    test::TaskGate exitGate;
    std::optional<QString> writeFailure;
};

TEST_F(PersistenceTest, OneSectionIsUpdatedInPlace) {
    auto editor = make({{"cat", "cat.mp3"}, {" ", ""}, {"dog", "dog.mp3"}});
    editor->markUnsavedChanges();
    ASSERT_TRUE(test::awaitOutcome(editor->saveWords()).value);
    ASSERT_EQ(sections().size(), 2u);
    EXPECT_EQ(sections()[0].id, QStringLiteral("s"));
    EXPECT_EQ(sections()[0].wordsNumber, 2);
    EXPECT_EQ(sections()[0].wordsData.size(), 2u);
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_EQ(vocabularyChanges, 1);
    EXPECT_EQ(closedWith, QList<bool>{true});
}

TEST_F(PersistenceTest, ChecksStopTheSaveWithNothingWritten) {
    auto blank = make({{" ", ""}});
    ASSERT_TRUE(test::awaitOutcome(blank->saveWords()).value);
    EXPECT_EQ(testing::toastTexts(), UiI18n::tr("common.add.word.first"));

    testing::clearToasts();
    auto silent = make({{"cat", ""}, {"dog", " "}, {"emu", "emu.mp3"}});
    ASSERT_TRUE(test::awaitOutcome(silent->saveWords()).value);
    EXPECT_EQ(testing::toastTexts(),
              UiI18n::tr("common.there.still.wordMissingAudio", {QStringLiteral("2")}));
    EXPECT_EQ(audioPopups, 1);
    EXPECT_EQ(sections()[0].wordsData[0].audioSrc, QString());
    EXPECT_TRUE(closedWith.isEmpty());
}

TEST_F(PersistenceTest, AFailedWriteIsSaidAndLeavesThePageOpenAndUnsaved) {
    // GIVEN a write that fails, from the save button and from the exit dialog's save.
    writeFailure = QStringLiteral("disk full");
    auto editor = make({{"cat", "cat.mp3"}});
    editor->markUnsavedChanges();
    ASSERT_TRUE(test::awaitOutcome(editor->saveWords()).value);
    EXPECT_EQ(testing::toastTexts(),
              UiI18n::tr("login.operation.failed", {QStringLiteral("disk full")}));
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_TRUE(closedWith.isEmpty());
    EXPECT_EQ(vocabularyChanges, 0);

    testing::clearToasts();
    exitAnswer = true;
    exitGate.release();
    ASSERT_TRUE(test::awaitOutcome(editor->requestExit()).value);
    // Said once, and the dialog can open again.
    EXPECT_EQ(testing::toastTexts(),
              UiI18n::tr("login.operation.failed", {QStringLiteral("disk full")}));
    EXPECT_FALSE(editor->isExitPromptOpen());
    EXPECT_TRUE(closedWith.isEmpty());
}

TEST_F(PersistenceTest, AVocabularyThatCannotBeWrittenKeepsThePageAndTheDraftInEveryMode) {
    enum class Mode { editOne, editSplit, sectionImport, chapterImport };
    for (const Mode mode : {Mode::editOne, Mode::editSplit, Mode::sectionImport,
                            Mode::chapterImport}) {
        SCOPED_TRACE(static_cast<int>(mode));
        testing::clearToasts();
        closedWith.clear();
        vocabularyChanges = 0;
        drafts->writes.clear();
        // GIVEN an editor in each mode over a vocabulary whose store reports a full disk
        std::unique_ptr<PersonalVocabularyEditorController> editor;
        if (mode == Mode::editOne || mode == Mode::editSplit) {
            editor = make({{"cat", "cat.mp3"}, {"dog", "dog.mp3"}, {"emu", "emu.mp3"}});
            if (mode == Mode::editSplit) {
                editor->setSectionSizeText(QStringLiteral("2"));
                ASSERT_TRUE(test::awaitOutcome(editor->splitChapterWords()).value);
            }
            editor->markUnsavedChanges();
        } else {
            editor = resumeSectionDraft({{"owl", "owl.mp3"}}, mode == Mode::chapterImport);
            editor->markUnsavedChanges();
        }
        repository->failing = true;
        // WHEN the learner saves
        ASSERT_TRUE(test::awaitOutcome(editor->saveWords()).value);
        // THEN the learner is told, the page stays open with its changes and the draft is kept
        EXPECT_EQ(testing::toastTexts(),
                  UiI18n::tr("login.operation.failed", {QStringLiteral("disk full")}));
        EXPECT_TRUE(closedWith.isEmpty());
        EXPECT_EQ(vocabularyChanges, 0);
        EXPECT_TRUE(editor->hasUnsavedChanges());
        EXPECT_FALSE(drafts->writes.join('|').contains(QStringLiteral("remove")))
            << drafts->writes.join('|').toStdString();
        EXPECT_FALSE(editor->isImportDraftClosed());
        EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to save corpus: disk full"));
    }
}

TEST_F(PersistenceTest, AResumedSectionDraftSavesAsOneNewSectionOnceVoiced) {
    // GIVEN a resumed draft of new sections, never split, whose words lack audio
    // WHEN it is saved THEN the audio prompt stops it: nothing is written, the draft stays.
    auto silent = resumeSectionDraft({{"owl", ""}, {"emu", "emu.mp3"}});
    ASSERT_TRUE(silent->isSectionImportMode());
    ASSERT_TRUE(test::awaitOutcome(silent->saveWords()).value);
    EXPECT_EQ(audioPopups, 1);
    EXPECT_EQ(sections().size(), 2u);
    EXPECT_TRUE(drafts->writes.isEmpty()) << drafts->writes.join('|').toStdString();
    EXPECT_TRUE(closedWith.isEmpty());

    // GIVEN the same draft with every word voiced WHEN it is saved THEN the words are one new
    // section at the end of the target chapter, the draft is removed and the page closes.
    auto voiced = resumeSectionDraft({{"owl", "owl.mp3"}, {" ", ""}, {"emu", "emu.mp3"}});
    ASSERT_TRUE(test::awaitOutcome(voiced->saveWords()).value);
    ASSERT_EQ(sections().size(), 3u);
    EXPECT_EQ(sections()[2].name, QStringLiteral("New words"));
    ASSERT_EQ(sections()[2].wordsData.size(), 2u);
    EXPECT_EQ(sections()[2].wordsData[0].word, QStringLiteral("owl"));
    EXPECT_EQ(sections()[2].wordsData[1].word, QStringLiteral("emu"));
    EXPECT_EQ(sections()[2].wordsNumber, 2);
    // The section the editor showed belongs to the scratch manager and is left alone.
    EXPECT_TRUE(scratch->chapters()[0].chapterData[0].wordsData.empty());
    EXPECT_EQ(drafts->writes, QStringList{"remove ann d1"});
    EXPECT_GE(draftListReloads, 1);
    EXPECT_TRUE(voiced->isImportDraftClosed());
    EXPECT_EQ(vocabularyChanges, 1);
    EXPECT_EQ(closedWith, QList<bool>{true});
}

TEST_F(PersistenceTest, ASplitSectionTakesIdsTheChapterDoesNotUse) {
    struct Case {
        const char* label;
        const char* siblingId;
        QStringList ids;
    };
    // A first split gives s, s_1, s_2; when s_1 is taken (an earlier split), the next free.
    for (const Case& c : {Case{"first split", "t", {"s", "s_1", "s_2"}},
                          Case{"re-split", "s_1", {"s", "s_2", "s_3"}}}) {
        auto editor =
            make({{"a", "a.mp3"}, {"b", "b.mp3"}, {"c", "c.mp3"}, {"d", "d.mp3"}, {"e", "e.mp3"}},
                 c.siblingId);
        editor->setSectionSizeText(QStringLiteral("2"));
        ASSERT_TRUE(test::awaitOutcome(editor->splitChapterWords()).value);
        ASSERT_EQ(editor->importSections().size(), 3u) << c.label;
        ASSERT_TRUE(test::awaitOutcome(editor->saveWords()).value) << c.label;
        QStringList ids;
        for (const PersonalTest& section : sections()) {
            ids << section.id.value_or(QStringLiteral("-"));
        }
        EXPECT_EQ(ids.mid(0, 3), c.ids) << c.label;
        EXPECT_EQ(sections()[2].wordsNumber, 1) << c.label;
        EXPECT_EQ(sections().size(), 4u) << c.label;
    }
}

TEST_F(PersistenceTest, LeavingAsksOnceAndKeepsTheStoredSection) {
    auto editor = make({{"cat", "cat.mp3"}});
    editor->wordTextControllerForRow(editor->rowIds()[0], QStringLiteral("cat"));
    editor->removeWordAt(0);
    ASSERT_TRUE(editor->hasUnsavedChanges());

    // Back twice quickly: one dialog.
    QCoro::Task<> first = editor->requestExit();
    QCoro::Task<> second = editor->requestExit();
    EXPECT_TRUE(editor->isExitPromptOpen());
    EXPECT_EQ(prompts, QStringList{"common.save.modification"});

    // Cancel stays.
    exitAnswer.reset();
    exitGate.release();
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(second)).value);
    EXPECT_FALSE(editor->isExitPromptOpen());
    EXPECT_TRUE(closedWith.isEmpty());

    // "Do not save" leaves the stored section as it was and closes.
    exitAnswer = false;
    exitGate.release();
    ASSERT_TRUE(test::awaitOutcome(editor->requestExit()).value);
    EXPECT_EQ(closedWith, QList<bool>{false});
    EXPECT_EQ(sections()[0].wordsData.size(), 1u);
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

}  // namespace
}  // namespace corvanta
