// The editor's import-draft autosave over a recording store and fake timers: one write 300 ms
// after the last change, one write in flight with later changes written after it, the
// account adopted once, discard and disposal.
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_import_controller.h"

#include "fake_speech_api.h"
#include "fake_timers.h"
#include "models/personal_corpus_repository.h"
#include "viewmodels/personal_word_manager.h"

#include <gtest/gtest.h>

#include "eventually.h"
#include "recording_draft_store.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// Drives the import controller from outside and judges it by what reaches the draft store. The
// fixture builds an editor over in-memory repositories and hands it a recording store, fake timers
// and a fake clock. A test then changes the editor, moves the fake time on and polls the store's
// log, because writes finish through the event loop. Holding the store parks a write at its gate,
// which is how the overlap and disposal cases are staged, so the hold must be set before the write
// starts.
class Import final : public PersonalVocabularyEditorImportController {
public:
    Import(PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api)
        : PersonalVocabularyEditorImportController(std::move(arguments), std::move(api)) {}
};

class AutosaveTest : public ::testing::Test {
protected:
    // Builds and initialises an editor whose manager holds one chapter, "Scratch", with the given
    // words in its section "Pets". With a draft in opened, the words can stay empty, since the
    // editor then takes its rows from the draft.
    std::unique_ptr<Import> make(std::vector<const char*> words,
                                 std::optional<PersonalVocabularyImportDraft> opened = {}) {
        Json list = Json::array();
        for (const char* word : words) {
            list.push_back(Json{{"word", word}, {"audio_src", ""}});
        }
        manager = std::make_shared<PersonalWordManager>(std::make_shared<InMemoryPersonalCorpusRepository>(
            Json::array({Json{{"chapter_name", "Scratch"},
                              {"chapter_data",
                               Json::array({Json{{"name", "Pets"}, {"words_data", list}}})}}})));
        EXPECT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
        vocabulary = std::make_shared<PersonalWordManager>(
            std::make_shared<InMemoryPersonalCorpusRepository>(Json::array()));
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = manager;
        arguments.chapterImportManager = vocabulary.get();
        arguments.importDraft = std::move(opened);
        arguments.onImportDraftsChanged = [this] { ++draftListReloads; };
        auto editor = std::make_unique<Import>(std::move(arguments),
                                               std::make_shared<testing::FakeSpeechApi>(nullptr));
        // The fakes go in before init, so that whatever init does with the store or the time
        // already uses them.
        editor->setImportEnvironment(
            {.draftStore = store, .timers = timers.timers(), .clock = timers.clock()});
        editor->init();
        return editor;
    }
    // Used before asserting that something did not happen, where there is no condition to poll
    // for. The second pass picks up work that the first one queued.
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

    // Logs a write when it starts, so parked and failing writes count in writes too. An entry
    // reads "save", account, words, or "remove", account, id.
    std::shared_ptr<testing::RecordingDraftStore> store =
        std::make_shared<testing::RecordingDraftStore>();
    testing::FakeTimers timers;
    std::shared_ptr<PersonalWordManager> manager;
    std::shared_ptr<PersonalWordManager> vocabulary;
    int draftListReloads = 0;
};

// Each change restarts the delay: the last one comes at 200 ms, so the write is due at 500 ms. At
// 200 + 299 = 499 ms the log is still empty, although the first change is long past its own 300
// ms.
TEST_F(AutosaveTest, ChangesWithinTheDelayGiveOneWrite) {
    auto editor = make({"cat"});
    EXPECT_TRUE(store->writes.isEmpty()) << "opening writes nothing";
    editor->setImportChapterName(QStringLiteral("Z"));
    timers.advance(200);
    editor->setImportChapterName(QStringLiteral("Zo"));
    editor->setImportChapterName(QStringLiteral("Zoo"));
    timers.advance(299);
    EXPECT_TRUE(store->writes.isEmpty());
    timers.advance(1);
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 1, 2000);
    EXPECT_EQ(store->saved[0].chapterName, QStringLiteral("Zoo"));
    // The flag clears when the write has finished, not when it starts, so it is polled as well.
    EXPECT_EVENTUALLY(!editor->isImportDraftDirty(), 2000);
    EXPECT_EQ(draftListReloads, 1);

    // A size that does not read is stored as 100; clearing every word removes the draft.
    editor->setSectionSizeText(QStringLiteral("abc"));
    // An explicit save does not wait for the delay: no fake time passes here.
    ASSERT_TRUE(test::awaitOutcome(editor->saveImportDraft()).value);
    EXPECT_EQ(store->saved.back().sectionSize, 100);
    editor->removeWordAt(0);
    ASSERT_TRUE(test::awaitOutcome(editor->saveImportDraft()).value);
    // No account has been reported, so its place in the entry is empty and two spaces stand before
    // the id.
    EXPECT_EQ(store->writes.back(), QStringLiteral(" ").prepend("remove ") + *editor->importDraftId());
}

TEST_F(AutosaveTest, AChangeDuringAWriteIsWrittenAfterIt) {
    auto editor = make({"cat"});
    store->hold = true;
    editor->setImportChapterName(QStringLiteral("Zoo"));
    timers.advance(300);
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 1, 2000);

    // The timer fires again while the first write is still parked.
    editor->setImportChapterName(QStringLiteral("Zoo 2"));
    timers.advance(300);
    settle();
    EXPECT_EQ(store->writes.size(), 1) << "one write in flight";
    // Lifted before the release, so that the follow-up write is not parked in its turn.
    store->hold = false;
    store->gate.release();
    // The fake time stands still after the release, so it is the end of the first write that
    // starts the second.
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 2, 2000);
    EXPECT_EQ(store->saved.back().chapterName, QStringLiteral("Zoo 2"));
    EXPECT_EVENTUALLY(!editor->isImportDraftDirty(), 2000);

    // A failed write stays dirty and quiet.
    store->fail = true;
    editor->setImportChapterName(QStringLiteral("Zoo 3"));
    timers.advance(300);
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 3, 2000);
    // Lets the failure reach the controller before the flag is read; otherwise the flag could be
    // set merely because the write was still running.
    settle();
    EXPECT_TRUE(editor->isImportDraftDirty());
}

TEST_F(AutosaveTest, TheFirstReportedAccountOwnsTheDraft) {
    auto editor = make({"cat"});
    // A blank or missing account does not count as reported, so the draft stays open for adoption.
    editor->updateImportDraftAccountIdentity(QStringLiteral("  "));
    editor->updateImportDraftAccountIdentity(std::nullopt);
    settle();
    EXPECT_TRUE(store->writes.isEmpty());
    editor->updateImportDraftAccountIdentity(QStringLiteral(" ann@example.com "));
    // Adoption alone causes a write, with no edit and no fake time passing. The account is stored
    // trimmed.
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 1, 2000);
    EXPECT_EQ(store->writes[0], QStringLiteral("save ann@example.com cat"));
    editor->updateImportDraftAccountIdentity(QStringLiteral("bob@example.com"));
    EXPECT_EQ(editor->importDraftAccountIdentity(), QStringLiteral("ann@example.com"));
}

TEST_F(AutosaveTest, AnOpenedDraftIsRestoredAndPutBackOnDiscard) {
    PersonalVocabularyImportDraft opened;
    opened.id = QStringLiteral("d1");
    opened.accountIdentity = QStringLiteral("ann");
    opened.isChapterImport = true;
    opened.chapterName = QStringLiteral("Zoo");
    opened.sectionSize = 7;
    opened.languageCode = vocabularyLanguages().first().id();
    // A voice the language does not have is dropped, and the selection falls back to the
    // language's first speaker.
    opened.speakerNames = {QStringLiteral("no such voice")};
    opened.words = {PersonalWord(QStringLiteral("dog")), PersonalWord(QStringLiteral("emu"))};
    opened.sections = {{QStringLiteral("A"), {0, 1}, std::nullopt}};
    auto editor = make({}, opened);
    EXPECT_EQ(editor->words().size(), 2u);
    EXPECT_EQ(editor->rowIds().size(), 2u);
    EXPECT_EQ(editor->importChapterName(), QStringLiteral("Zoo"));
    EXPECT_EQ(editor->sectionSizeText(), QStringLiteral("7"));
    EXPECT_EQ(editor->importSections(), opened.sections);
    EXPECT_EQ(editor->selectedSpeakers(),
              QList<VocabularySpeaker>{vocabularyLanguages().first().speakers().first()});

    editor->removeWordAt(0);
    ASSERT_TRUE(test::awaitOutcome(editor->saveImportDraft()).value);
    // Discarding an opened draft writes it back as it was opened, "dog,emu", over the "emu" saved
    // just before. It is not removed, because it existed before this editor did.
    ASSERT_TRUE(test::awaitOutcome(editor->discardImportDraft()).value);
    EXPECT_EQ(store->writes, (QStringList{"save ann emu", "save ann dog,emu"}));
    // Closed: later changes write nothing.
    editor->setImportChapterName(QStringLiteral("Later"));
    timers.advance(300);
    settle();
    EXPECT_EQ(store->writes.size(), 2);

    // A new import's draft goes.
    auto fresh = make({"cat"});
    fresh->setImportChapterName(QStringLiteral("New"));
    // The change was never saved, as no fake time passed, yet discarding still sends a remove for
    // the draft's id.
    ASSERT_TRUE(test::awaitOutcome(fresh->discardImportDraft()).value);
    EXPECT_EQ(store->writes.back(), QStringLiteral("remove  ") + *fresh->importDraftId());
}

TEST_F(AutosaveTest, DisposalWritesTheLastStateWithoutTheController) {
    auto editor = make({"cat"});
    store->hold = true;
    editor->setImportChapterName(QStringLiteral("Zoo"));
    timers.advance(300);
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 1, 2000);
    // While that write is parked the learner types on and leaves.
    editor->setImportChapterName(QStringLiteral("Zoo final"));
    editor->dispose();
    // The controller is gone before the event loop runs again, so the last write and its callback
    // must own everything they use.
    editor.reset();
    // The store is still held here, so the final write starts beside the parked one instead of
    // queuing behind it as an autosave would.
    ASSERT_EVENTUALLY_EQ(store->writes.size(), 2, 2000);
    EXPECT_EQ(store->saved.back().chapterName, QStringLiteral("Zoo final"));
    store->hold = false;
    store->gate.release();
    settle();
    EXPECT_EVENTUALLY(store->gate.parked() == 0, 2000);
    // Both writes report a changed draft list, even though they finish after the editor was
    // destroyed.
    EXPECT_EVENTUALLY(draftListReloads == 2, 2000);
}

}  // namespace
}  // namespace corvanta
