// The section controller over the real corpus loader and section data service, against the
// stand-in backend: a demo section loads, two answers are given, and its file round-trips.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "devserver_environment.h"
#include "memory_preference_store.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/section_controller/dictation_section_controller.h"
#include "services/backend/backend_api.h"
#include "scripted_file_dialogs.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/dictation/dictation_section_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

const QString kEmail = QStringLiteral("sections-learner@example.com");
// A std::string because it goes into the JSON book directly; the state needs it converted to a
// QString. It also prefixes the section id, giving "section-standin-s1".
const std::string kBook = "section-standin";

// Registered while the globals are initialised, hence before main runs the tests. GoogleTest takes
// ownership of the environment, so the pointer is never deleted here and is kept only to have
// something to initialise.
[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// Reads an exported file back through the service's own decoder, so files are compared by content
// and not by bytes. The checks are non-fatal because ASSERT macros need a function returning void;
// a file that cannot be decoded gives a null Json.
Json decodedFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    DictationSectionDataService decoder;
    const auto outcome = awaitOutcome(decoder.decodeSectionFile(file.readAll()));
    EXPECT_TRUE(outcome.value);
    return outcome.value ? outcome.value->toJson() : Json();
}

TEST(SectionStandIn, ADemoSectionLoadsAndItsExportedFileImportsAndExportsAgainUnchanged) {
    testing::DevServer* server = testing::DevServerEnvironment::server().get();
    ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Must come before anything is loaded or saved, so that the files land in the temporary
    // directory, which is removed when root goes out of scope.
    AppDirectories::setRootOverride(root.path());
    installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    PracticeDataStorage::bindAccount(kEmail);
    DictationCorpusLoader::clearCache();
    // Shared with the installed dialogs, so the paths set later in the test are the ones the next
    // export or import gets.
    auto dialogs = std::make_shared<testing::ScriptedFileDialogs>();
    setFileDialogs(dialogs);

    Json words = Json::array();
    for (const char* text : {"cat", "dog", "owl"}) {
        words.push_back(Json{{"word", text}, {"trans_str", "n."}});
    }
    const Json book{{"corpus_name", kBook}, {"name", kBook}, {"language", "english"},
                    {"type", "word"}, {"trans_languages", Json::array({"zh_cn"})},
                    {"update_time", "1000"},
                    {"chapters", Json::array({Json{{"chapter_name", "C1"},
                                                   {"sections", Json::array({Json{
                                                                    {"id", kBook + "-s1"},
                                                                    {"name", "S1"},
                                                                    {"words", words}}})}}})}};
    ASSERT_TRUE(server->installCorpusBook(QByteArray::fromStdString(jsonDump(book))));

    DictationState state;
    state.corpusName = QString::fromStdString(kBook);
    DictationPageConfiguration configuration;
    configuration.section.corpusName = state.corpusName;
    configuration.section.chapterIndex = 0;
    configuration.section.testIndex = 0;
    // Only the state, the page hooks, the images and the messages are filled in. The loader and
    // data members stay as Inputs constructs them, which is what brings the real services into
    // this test.
    DictationSectionController::Inputs inputs;
    inputs.state = &state;
    inputs.mounted = [] { return true; };
    inputs.configuration = [&configuration]() -> const DictationPageConfiguration& {
        return configuration;
    };
    inputs.images.attachToWords = [](const QList<WordData>& w) { return w; };
    inputs.images.attachFromCache = [](QList<WordData> w, QString) -> QCoro::Task<QList<WordData>> {
        co_return w;
    };
    inputs.images.prepareForDictation = [](QString) -> QCoro::Task<> { co_return; };
    QStringList messages;
    inputs.message = [&messages](const QString& text, bool error, bool) {
        // The prefix folds the error flag into the text, so a plain string list is enough to tell
        // failures apart later.
        messages << (error ? QStringLiteral("error: ") : QString()) + text;
    };
    DictationSectionController controller(std::move(inputs));

    // The demo section loads.
    ASSERT_TRUE(awaitOutcome(controller.loadChapterData()).value);
    // The text after the assertion is evaluated only on failure, which is just when loadError
    // holds a value to dereference.
    ASSERT_FALSE(state.sectionState.loadError) << state.sectionState.loadError->toStdString();
    ASSERT_TRUE(state.currentTest);
    ASSERT_EQ(state.wordList().size(), 3);

    // Two answers.
    for (int i = 0; i < 2; ++i) {
        // Edits a copy and puts it back through the state. The first word ends up correct, the
        // second practised but wrong, and the third untouched, so the file has to carry three
        // different kinds of word.
        WordData answered = state.currentTest->wordsData[i];
        answered.inputValue = answered.word;
        answered.practiced = true;
        answered.correct = i == 0;
        ASSERT_TRUE(state.replaceCurrentTestWord(answered));
    }
    // Builds the selection anew at each call, so the second export takes the section as the import
    // left it. It dereferences the current chapter and section and may be called only after the
    // load.
    const auto currentSelection = [&state] {
        return DictationSelection::create(state.corpusName, state.corpusLabel, false,
                                          state.chapterIndex, state.testIndex,
                                          *state.currentChapter, *state.currentTest);
    };

    // Export, import the file, export again.
    dialogs->savePath = root.filePath(QStringLiteral("first.json"));
    ASSERT_TRUE(awaitOutcome(controller.exportSection(currentSelection())).value);
    ASSERT_TRUE(QFile::exists(dialogs->savePath)) << messages.join('\n').toStdString();
    const Json first = decodedFile(dialogs->savePath);
    EXPECT_EQ(first["words_data"][0]["input_value"], "cat");

    dialogs->openPaths = {dialogs->savePath};
    ASSERT_TRUE(awaitOutcome(controller.importSection(currentSelection())).value);
    EXPECT_FALSE(messages.last().startsWith(QStringLiteral("error: ")))
        << messages.last().toStdString();
    EXPECT_TRUE(state.currentTest->wordsData[0].correct);

    // A new name keeps the first file intact. If import lost or altered a field, the second file
    // would decode differently from the first.
    dialogs->savePath = root.filePath(QStringLiteral("second.json"));
    ASSERT_TRUE(awaitOutcome(controller.exportSection(currentSelection())).value);
    EXPECT_EQ(jsonDump(decodedFile(dialogs->savePath)), jsonDump(first));

    // The controller is disposed of while the dialogs, the account and the directory are still in
    // place; its destructor would run only after they had been withdrawn. The settings below are
    // global to the process and would otherwise reach later tests.
    controller.dispose();
    setFileDialogs(nullptr);
    PracticeDataStorage::bindAccount(std::nullopt);
    PracticeDataStorage::clearMemoryCacheOnly();
    AppDirectories::setRootOverride(std::nullopt);
}

}  // namespace
}  // namespace corvanta
