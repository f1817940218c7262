// The editor's import layer over managers in memory: imported words become rows with their own
// ids and voices, headed parses become import sections, splitting and the save build the
// sections, and a JSON file goes through the chapter-file service.
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_import_controller.h"

#include "fake_speech_api.h"
#include "l10n/uii18n.h"
#include "models/personal_corpus_repository.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"
#include "viewmodels/personal_word_manager.h"

#include <gtest/gtest.h>

#include "recording_draft_store.h"
#include "task_outcome.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

// Opens up two things that a test cannot reach from outside: the flag for a running audio
// generation, and the import sections, which can then be set to shapes that no parse would
// produce.
class Import final : public PersonalVocabularyEditorImportController {
public:
    Import(PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api)
        : PersonalVocabularyEditorImportController(std::move(arguments), std::move(api)) {}
    void setGenerating(bool on) { m_isGeneratingAllAudio = on; }
    void setSections(std::vector<BatchImportSectionDraft> sections) {
        setImportSections(std::move(sections));
    }
};

// Builds a stored chapter with a single section called Pets, whose words have no audio.
Json chapterOf(const char* name, std::vector<const char*> words) {
    Json list = Json::array();
    for (const char* word : words) {
        list.push_back(Json{{"word", word}, {"audio_src", ""}});
    }
    return Json{{"chapter_name", name},
                {"chapter_data", Json::array({Json{{"name", "Pets"}, {"words_data", list}}})}};
}

// Checks with EXPECT because the fatal ASSERT macros only work in functions that return void. A
// failed load is therefore reported, but the manager is still returned.
std::shared_ptr<PersonalWordManager> loaded(Json stored) {
    auto manager = std::make_shared<PersonalWordManager>(
        std::make_shared<InMemoryPersonalCorpusRepository>(std::move(stored)));
    EXPECT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
    return manager;
}

QStringList namesOf(const std::vector<PersonalWord>& words) {
    QStringList out;
    for (const PersonalWord& word : words) {
        out << word.word;
    }
    return out;
}

// Decides which of the editor's arguments point at the vocabulary: none, the one for adding a
// whole chapter, or the one for adding sections to an existing chapter.
enum class Mode { normal, chapterImport, sectionImport };

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { testing::clearToasts(); }

    // Sets up two managers: manager holds the rows being edited, and vocabulary is where an import
    // ends up. A second call replaces both fields, so checks on an earlier editor's managers have
    // to come before it.
    std::unique_ptr<Import> make(Mode mode, std::vector<const char*> words = {}) {
        manager = loaded(Json::array({chapterOf("Scratch", std::move(words))}));
        vocabulary = loaded(Json::array({chapterOf("Animals", {"ant"})}));
        PersonalVocabularyEditorArguments arguments;
        arguments.manager = manager;
        if (mode == Mode::chapterImport) {
            // A plain pointer, so the fixture's shared pointer is what keeps the vocabulary alive
            // while the editor uses it.
            arguments.chapterImportManager = vocabulary.get();
        } else if (mode == Mode::sectionImport) {
            arguments.sectionImportManager = vocabulary.get();
            // Points at Animals, the only chapter in the vocabulary.
            arguments.targetChapterIndex = 0;
        }
        arguments.onVocabularyChanged = [this] { ++vocabularyChanges; };
        auto editor = std::make_unique<Import>(
            std::move(arguments), std::make_shared<testing::FakeSpeechApi>(nullptr));
        // Each question is answered with yes and recorded, so an empty confirms list proves that
        // nothing was asked.
        editor->setDialogs({.confirm = [this](QString, QString message,
                                              QString) -> QCoro::Task<bool> {
                                confirms << message;
                                co_return true;
                            },
                            .blockingMessage = [this](QString, QString message) -> QCoro::Task<> {
                                blockingMessages << message;
                                co_return;
                            }});
        // The new section name comes back with spaces around it on purpose, so the rename test
        // also shows that it is trimmed. The picker reads picked at the moment of the call, which
        // lets one editor import several files in turn.
        editor->setImportEnvironment({
            .renameSection = [](QString) -> QCoro::Task<std::optional<QString>> {
                co_return QStringLiteral("  Birds ");
            },
            .pickJsonFile = [this]() -> QCoro::Task<std::optional<QByteArray>> {
                co_return picked;
            },
            .closePage = [this](bool result) { closedWith << result; },
            .isMounted = [] { return true; },
            .draftStore = drafts,
        });
        // Comes after the dialogs and the environment, so both are already there for whatever
        // init() starts.
        editor->init();
        return editor;
    }
    // The parser is given a function that returns a constant, so nothing taken from it can differ
    // from run to run.
    BatchVocabularyImportResult parse(const QString& text) const {
        return BatchVocabularyImportParser([] { return qint64(1); })
            .parse(QStringLiteral("Imported"), text, vocabularyLanguages().first(), false);
    }

    std::shared_ptr<PersonalWordManager> manager;
    std::shared_ptr<PersonalWordManager> vocabulary;
    int vocabularyChanges = 0;
    QStringList confirms;
    QStringList blockingMessages;
    QList<bool> closedWith;
    // Empty means that the user picked no file, which is a different case from a file holding no
    // bytes.
    std::optional<QByteArray> picked;
    std::shared_ptr<testing::RecordingDraftStore> drafts =
        std::make_shared<testing::RecordingDraftStore>();
};

TEST_F(ImportTest, ImportedWordsSkipBlanksAndContinueTheRows) {
    auto editor = make(Mode::normal, {"cat"});
    const VocabularySpeaker voiced = vocabularyLanguages().first().speakers().last();
    PersonalWord withAudio(QStringLiteral(" dog "));
    withAudio.audioSrc = QStringLiteral("https://tts.example/") + voiced.name() + "/dog.mp3";
    // Checks the premise first: if the address did not lead back to this speaker, the later check
    // on the row's voice would prove nothing.
    ASSERT_EQ(vocabularySpeakerForAudioSource(withAudio.audioSrc), voiced);

    // The star reads the answer that the task returned, so this checks that words were added and
    // not merely that the task finished.
    ASSERT_TRUE(*test::awaitOutcome(editor->appendImportedWords(
                                        {withAudio, PersonalWord(QStringLiteral("  ")),
                                         PersonalWord(QStringLiteral("cow"))}))
                     .value);

    // The name is trimmed on the way in, and the blank word takes up neither an index nor a row
    // id. Indexes count from 1 and row ids from 0, so dog, the second row, has index 2 and id 1.
    EXPECT_EQ(namesOf(editor->words()), (QStringList{"cat", "dog", "cow"}));
    EXPECT_EQ(editor->words()[1].index, 2);
    EXPECT_EQ(editor->words()[2].index, 3);
    EXPECT_EQ(editor->rowIds(), (std::vector<qint64>{0, 1, 2}));
    // The voice of the audio it brings, not a random one.
    EXPECT_EQ(editor->speakerForRow(1), voiced);
    // This word brings no audio, so its voice is only known to be one of the selected ones.
    EXPECT_TRUE(editor->selectedSpeakers().contains(editor->speakerForRow(2)));
    EXPECT_TRUE(editor->hasUnsavedChanges());

    // Only blanks: one blocking message, nothing added.
    EXPECT_FALSE(*test::awaitOutcome(editor->appendImportedWords({PersonalWord(" ")})).value);
    EXPECT_EQ(blockingMessages, QStringList{editor->displayMessage("common.valid.word.imported")});
    EXPECT_EQ(editor->words().size(), 3u);
}

TEST_F(ImportTest, HeadedParsesBecomeSectionsAndPlainOnesJoinTheLast) {
    auto editor = make(Mode::chapterImport, {"cat"});
    ASSERT_TRUE(*test::awaitOutcome(
                     editor->appendImportedResult(parse("## One\ndog\nemu\n## Two\nfox")))
                     .value);
    // The word cat was there before the import and belongs to no section. It holds row 0, so One
    // gets rows 1 and 2, and Two gets row 3.
    ASSERT_EQ(editor->importSections().size(), 2u);
    // The new sections' rows start after the row already there.
    EXPECT_EQ(editor->importSections()[0].wordIndexes, (std::vector<int>{1, 2}));
    EXPECT_EQ(editor->importSections()[1].wordIndexes, (std::vector<int>{3}));

    ASSERT_TRUE(*test::awaitOutcome(editor->appendImportedResult(parse("gnu\nhen"))).value);
    ASSERT_EQ(editor->importSections().size(), 2u);
    // Words without a heading open no section of their own. They take rows 4 and 5 and extend the
    // last section, while the first stays as it was.
    EXPECT_EQ(editor->importSections()[1].wordIndexes, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(namesOf(editor->words()), (QStringList{"cat", "dog", "emu", "fox", "gnu", "hen"}));
}

TEST_F(ImportTest, SplittingCutsSectionsToTheSize) {
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        names.push_back("w" + std::to_string(i));
    }
    // These pointers lead into the strings of names, so they are collected only after the last
    // string was added. A growing vector moves its strings, and the characters of short ones move
    // with them.
    std::vector<const char*> words;
    for (const std::string& name : names) {
        words.push_back(name.c_str());
    }
    auto editor = make(Mode::sectionImport, words);
    EXPECT_TRUE(editor->importNeedsSectionSplit()) << "no import sections yet";

    // Zero, letters and blanks are refused with the same message, and no section is made. The
    // toasts are cleared each time so that the message belongs to the size just tried.
    for (const char* size : {"0", "abc", " "}) {
        testing::clearToasts();
        editor->setSectionSizeText(QString::fromLatin1(size));
        ASSERT_TRUE(test::awaitOutcome(editor->splitChapterWords()).value);
        EXPECT_EQ(testing::toastTexts(), UiI18n::tr("common.number.words.mustGreater0")) << size;
        EXPECT_TRUE(editor->importSections().empty());
    }

    // The spaces around the number are accepted. The 150 rows fill one section of 100 and leave 50
    // for the second.
    editor->setSectionSizeText(QStringLiteral(" 100 "));
    ASSERT_TRUE(test::awaitOutcome(editor->splitChapterWords()).value);
    ASSERT_EQ(editor->importSections().size(), 2u);
    EXPECT_EQ(editor->importSections()[0].wordIndexes.size(), 100u);
    EXPECT_EQ(editor->importSections()[1].wordIndexes.size(), 50u);
    EXPECT_FALSE(editor->importNeedsSectionSplit());

    // Growing past the size asks again; the save regroups quietly.
    ASSERT_TRUE(*test::awaitOutcome(editor->appendImportedWords(
                                        std::vector<PersonalWord>(60, PersonalWord("x"))))
                     .value);
    EXPECT_TRUE(editor->importNeedsSectionSplit());
    // There are now 150 + 60 = 210 rows, and at no more than 100 to a section they need three.
    editor->ensureImportSectionsSplitForSave();
    EXPECT_EQ(editor->importSections().size(), 3u);
    EXPECT_FALSE(editor->importNeedsSectionSplit());
}

TEST_F(ImportTest, SavingAChapterNamesBlankSectionsByTheirPosition) {
    auto editor = make(Mode::chapterImport, {"cat", "dog", " ", "emu"});
    // Returns the message the save left behind, or an empty text if it showed none. The EXPECT
    // inside only says that the task ran to its end, which it also does when the save is refused.
    const auto save = [&](const QString& name) {
        testing::clearToasts();
        editor->setImportChapterName(name);
        EXPECT_TRUE(test::awaitOutcome(editor->saveImportedChapter()).value);
        return testing::toastTexts();
    };

    // Refusals, in the order they are checked; nothing is written.
    EXPECT_EQ(save(QStringLiteral("Zoo")), UiI18n::tr("common.please.click.splitConfirmSection"));
    // Neither index leads to a word: row 2 is blank, and row 9 lies past the last row, 3. The
    // section counts as present, so the first refusal is passed, but it has nothing to save.
    editor->setSections({{QStringLiteral("Gone"), {2, 9}, {}}});
    EXPECT_EQ(save(QStringLiteral(" ")), UiI18n::tr("common.enter.chapter.name"));
    EXPECT_EQ(save(QStringLiteral("Zoo")), UiI18n::tr("common.there.valid.wordSplitResult"));
    EXPECT_EQ(vocabulary->chapters().size(), 1u);
    EXPECT_TRUE(closedWith.isEmpty());

    // The skipped first section still counts for the third one's name.
    editor->setSections({{QStringLiteral("Gone"), {2}, {}},
                         {QStringLiteral(" Named "), {1, 0}, {}},
                         {QStringLiteral(" "), {3}, {}}});
    // Set beforehand so that the later check on hasUnsavedChanges() shows the save clearing the
    // mark.
    editor->markUnsavedChanges();
    EXPECT_EQ(save(QStringLiteral(" Zoo ")), QString());
    ASSERT_EQ(vocabulary->chapters().size(), 2u);
    const PersonalChapter& saved = vocabulary->chapters().back();
    EXPECT_EQ(saved.chapterName, QStringLiteral("Zoo"));
    ASSERT_EQ(saved.chapterData.size(), 2u);
    EXPECT_EQ(saved.chapterData[0].name, QStringLiteral("Named"));
    // The words follow the order of the section's indexes, {1, 0}, and not the order of the rows.
    EXPECT_EQ(namesOf(saved.chapterData[0].wordsData), (QStringList{"dog", "cat"}));
    // Saved as the second section, but named after its place among the import sections, where it
    // was third.
    EXPECT_EQ(saved.chapterData[1].name, QStringLiteral("Test 3"));
    EXPECT_EQ(saved.chapterData[1].dictionaryName, editor->language().id());
    EXPECT_EQ(saved.chapterWordsNumber, 3);
    // One call in all, so the three refused saves above did not report a change.
    EXPECT_EQ(vocabularyChanges, 1);
    EXPECT_EQ(closedWith, QList<bool>{true});
    EXPECT_FALSE(editor->hasUnsavedChanges());
    // The import is over: its draft goes.
    ASSERT_FALSE(drafts->writes.isEmpty());
    // The removal has to be the last write, or a later one would bring the finished import's draft
    // back.
    EXPECT_EQ(drafts->writes.last(), QStringLiteral("remove  ") + *editor->importDraftId());
    EXPECT_TRUE(editor->isImportDraftClosed());
}

TEST_F(ImportTest, SectionImportAppendsToTheTargetChapter) {
    auto editor = make(Mode::sectionImport);
    ASSERT_TRUE(*test::awaitOutcome(editor->appendImportedResult(parse("## A\ndog\n## B\nemu")))
                     .value);
    // Here the caller builds the sections and hands them over, whereas saveImportedChapter() takes
    // them from the editor itself.
    ASSERT_TRUE(*test::awaitOutcome(
                     editor->saveImportedSections(editor->buildTestsFromImportSections()))
                     .value);
    const std::vector<PersonalTest>& sections = vocabulary->chapters()[0].chapterData;
    // The chapter's own section Pets stays first and the two imported ones follow it in the order
    // of their headings.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1].name, QStringLiteral("A"));
    EXPECT_EQ(namesOf(sections[2].wordsData), QStringList{"emu"});
}

TEST_F(ImportTest, RenamingAndRemovingSections) {
    // Normal mode writes the name to the vocabulary at once.
    auto normal = make(Mode::normal, {"cat"});
    ASSERT_TRUE(test::awaitOutcome(normal->showRenameSectionDialog()).value);
    EXPECT_EQ(manager->chapters()[0].chapterData[0].name, QStringLiteral("Birds"));

    // Import mode keeps it in memory for the save and the draft.
    auto editor = make(Mode::chapterImport, {"cat"});
    ASSERT_TRUE(test::awaitOutcome(editor->showRenameSectionDialog()).value);
    // By now manager is the one made for the second editor. Its stored name is untouched, so until
    // the import is saved the new name exists only in the editor.
    EXPECT_EQ(manager->chapters()[0].chapterData[0].name, QStringLiteral("Pets"));
    EXPECT_EQ(editor->currentSectionName(), QStringLiteral("Birds"));
    EXPECT_TRUE(editor->hasUnsavedChanges());

    editor->setSections({{QStringLiteral("A"), {0}, {}}});
    editor->setGenerating(true);
    EXPECT_FALSE(*test::awaitOutcome(editor->confirmRemoveImportSectionAt(0)).value);
    EXPECT_TRUE(confirms.isEmpty()) << "refused without asking";
    editor->setGenerating(false);
    // There is one section, so index 1 is out of range. The single entry in confirms further down
    // shows that this call did not ask either.
    EXPECT_FALSE(*test::awaitOutcome(editor->confirmRemoveImportSectionAt(1)).value);
    EXPECT_TRUE(*test::awaitOutcome(editor->confirmRemoveImportSectionAt(0)).value);
    EXPECT_EQ(confirms, QStringList{"common.delete.section.draftWarning"});
    EXPECT_TRUE(editor->importSections().empty());
    // Removing a section takes its rows along: the only word was in it, so no rows are left.
    EXPECT_TRUE(editor->words().empty());
}

TEST_F(ImportTest, JsonImportTakesSectionFilesOnly) {
    auto editor = make(Mode::normal);
    Json section = chapterOf("Animals", {"dog", " ", "emu"});
    // This marker decides whether the file is taken. The chapter file below has the same layout,
    // but its marker says chapter, and it is refused.
    section["_corvanta_json_type"] = "section";
    Json chapter = chapterOf("Animals", {"fox"});
    chapter["_corvanta_json_type"] = "chapter";

    picked = QByteArray::fromStdString(section.dump());
    ASSERT_TRUE(test::awaitOutcome(editor->importWordsFromJson()).value);
    EXPECT_EQ(namesOf(editor->words()), (QStringList{"dog", "emu"}));
    // The count is what the file held, blank rows included.
    EXPECT_EQ(testing::toastTexts(),
              UiI18n::tr("json.imported.successfully.totalValueWords", {QStringLiteral("3")}));

    struct Case {
        const char* label;
        std::optional<QByteArray> bytes;
        bool expectsMessage;
    };
    // Picking nothing is a cancel and stays silent, while a file that cannot be used brings up a
    // message. In all four cases the two rows from the first import must remain.
    for (const Case& c : {Case{"nothing picked", std::nullopt, false},
                          Case{"empty file", QByteArray(""), true},
                          Case{"chapter file", QByteArray::fromStdString(chapter.dump()), true},
                          Case{"not json", QByteArray("{oops"), true}}) {
        testing::clearToasts();
        picked = c.bytes;
        ASSERT_TRUE(test::awaitOutcome(editor->importWordsFromJson()).value) << c.label;
        EXPECT_EQ(editor->words().size(), 2u) << c.label;
        EXPECT_EQ(!testing::toastTexts().isEmpty(), c.expectsMessage) << c.label;
    }
    // The loop only checks that some message appears; this pins down which one an empty file gets.
    picked = QByteArray("");
    testing::clearToasts();
    ASSERT_TRUE(test::awaitOutcome(editor->importWordsFromJson()).value);
    EXPECT_EQ(testing::toastTexts(), UiI18n::tr("common.read.document"));
}

}  // namespace
}  // namespace corvanta
