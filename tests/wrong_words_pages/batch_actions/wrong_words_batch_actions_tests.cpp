/*
 * Checks the batch actions on a selection of words: the count and check box, the menu that opens
 * by itself, removing or deleting, exporting and adding to the personal vocabulary. A test builds
 * a real WrongWordsController on a small section and attaches a WrongWordsBatchActions to it. It
 * then changes the selection or calls an action and reads what the fixture recorded. Dialogs,
 * messages, storage and export are lambdas whose answers are fixture fields, so set a field before
 * running the action. Time moves only through the fake timers.
 */
#include "pages/wrong_words/wrong_words_batch_actions.h"

#include "l10n/uii18n.h"

#include "eventually.h"
#include "fake_timers.h"
#include "practice_json.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeTimers;
using testing_json::j;

WordData wordNamed(const QString& text, qint64 index) {
    WordData word;
    word.word = text;
    word.originalIndex = index;
    return word;
}

// Makes words w0, w1 and so on, with originalIndex equal to the position, so a test can tell from
// the text which one was picked. A count of 0 gives a section without words.
SharedSectionContext sectionOf(const QString& corpus, int count) {
    WrongWordsSectionContext section;
    section.corpusName = corpus;
    section.sectionName = QStringLiteral("S");
    for (int i = 0; i < count; ++i) {
        section.words.append(wordNamed(QStringLiteral("w%1").arg(i), i));
    }
    return std::make_shared<const WrongWordsSectionContext>(section);
}

class BatchActionsTest : public ::testing::Test {
protected:
    // The dependencies answer at once and without rendering or storage. They capture the fixture,
    // so the controller must not outlive it.
    std::unique_ptr<WrongWordsController> makeController(SharedSectionContext section) {
        WrongWordsControllerDependencies d;
        d.timers = timers.timers();
        d.afterFrame = []() -> QCoro::Task<> { co_return; };
        d.attachImages = [](QList<WordData> words) -> QCoro::Task<QList<WordData>> {
            co_return words;
        };
        // Taking words off the plan and deleting them from a section fill different lists, so a
        // test can see which of the two ways was used.
        d.removeWordsFromPlan = [this](QStringList texts) -> QCoro::Task<> {
            removed = texts;
            co_return;
        };
        d.deleteWordsFromSection = [this](int, QMap<qint64, QString> targets,
                                          int) -> QCoro::Task<PersonalSectionDeletion> {
            // The targets map an index to a word text. Only the texts are kept, in ascending order
            // of index.
            deleted = targets.values();
            co_return PersonalSectionDeletion{};
        };
        auto controller = std::make_unique<WrongWordsController>(
            section, LoginUser::fromJson(j(R"({"id":"u","cookie":"c"})")), d);
        controller->setSectionContext(section);
        return controller;
    }

    // Takes a raw pointer, so the controller has to stay alive while the actions are used. The
    // tests declare the controller first, which destroys it last.
    std::unique_ptr<WrongWordsBatchActions> makeActions(WrongWordsController* controller) {
        WrongWordsBatchDependencies d;
        d.timers = timers.timers();
        d.afterFrame = []() -> QCoro::Task<> { co_return; };
        d.confirm = [this](QQuickItem*, AppDialogText title, AppDialogText message,
                           QString) -> QCoro::Task<bool> {
            // One dialog adds two entries, the title and then the message. A size of 2 therefore
            // means one question was asked.
            asked.append(title.resolved());
            asked.append(message.resolved());
            co_return confirmAnswer;
        };
        d.exportAudio = [this](WrongWordExportSelection selection, const void*)
            -> QCoro::Task<std::optional<WrongWordAudioExportResult>> {
            // Stored before a possible throw, so the selection can be checked after a failed
            // export as well.
            exported = selection;
            if (exportFailure) {
                throw std::runtime_error("disk full");
            }
            co_return std::optional<WrongWordAudioExportResult>(exportResult);
        };
        // Has three outcomes to test: true, false and an exception.
        d.addToPersonal = [this](QList<WordData>) -> QCoro::Task<bool> {
            if (addFailure) {
                throw std::runtime_error("offline");
            }
            co_return addAnswer;
        };
        d.showInfo = [this](const QString& text) { infos.append(text); };
        d.showError = [this](const QString& text) { errors.append(text); };
        d.showSuccess = [this](const QString& text) { successes.append(text); };
        auto actions = std::make_unique<WrongWordsBatchActions>(d);
        actions->setController(controller);
        // Without a real menu, the tests count the requests to open and close it.
        QObject::connect(actions.get(), &WrongWordsBatchActions::openMenuRequested,
                         [this] { ++opens; });
        QObject::connect(actions.get(), &WrongWordsBatchActions::closeMenuRequested,
                         [this] { ++closes; });
        return actions;
    }

    FakeTimers timers;
    QStringList removed;
    QStringList deleted;
    QStringList asked;
    bool confirmAnswer = true;
    // Stays empty until an export is asked for, which tells "not called" from "called with an
    // empty selection".
    std::optional<WrongWordExportSelection> exported;
    // Empty stands for a cancelled export, and a result with an empty path for a save dialog that
    // was dismissed.
    std::optional<WrongWordAudioExportResult> exportResult;
    bool exportFailure = false;
    bool addFailure = false;
    bool addAnswer = true;
    QStringList infos, errors, successes;
    int opens = 0;
    int closes = 0;
};

TEST_F(BatchActionsTest, summaryCountsSelectedVisibleWordsAndToggles) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 10));
    auto actions = makeActions(controller.get());
    for (int i = 0; i < 3; ++i) {
        controller->toggleSelection(controller->allWords().at(i));
    }
    EXPECT_EQ(actions->anchorText(), QStringLiteral("3/10"));
    EXPECT_EQ(actions->checkState(), Qt::PartiallyChecked);
    // From a partial selection, the toggle first selects everything. Only the next toggle clears
    // it.
    actions->toggleSelectAll();
    EXPECT_EQ(actions->anchorText(), QStringLiteral("10/10"));
    EXPECT_EQ(actions->checkState(), Qt::Checked);
    actions->toggleSelectAll();
    EXPECT_EQ(actions->checkState(), Qt::Unchecked);

    // With no words, "all selected" would hold trivially, yet the box must show unchecked.
    auto empty = makeController(sectionOf(QStringLiteral("book"), 0));
    auto none = makeActions(empty.get());
    EXPECT_EQ(none->anchorText(), QStringLiteral("0/0"));
    EXPECT_EQ(none->checkState(), Qt::Unchecked);
}

// The second change comes at 1500 ms and restarts the two seconds, so the menu is due at 3500 ms.
// At 1500 + 1999 = 3499 it must still be closed, and one millisecond later it opens once.
TEST_F(BatchActionsTest, menuOpensTwoSecondsAfterTheLastChangeAndClosesWhenCleared) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 3));
    auto actions = makeActions(controller.get());
    controller->toggleSelection(controller->allWords().at(0));
    timers.advance(1500);
    controller->toggleSelection(controller->allWords().at(1));
    timers.advance(1999);
    EXPECT_EQ(opens, 0);
    timers.advance(1);
    EXPECT_EQ(opens, 1);

    // No menu exists here to report that it has opened, so the test sets the property itself.
    actions->setProperty("menuOpen", true);
    // Toggling exactly the selected words clears the selection, which has to ask the open menu to
    // close.
    controller->toggleSelectAll(controller->selectedWords());
    // Polled, because the request may come after the call above has returned.
    ASSERT_EVENTUALLY_EQ(closes, 1, 5000);
    // Lets more than the two seconds pass to show that an emptied selection does not open the menu
    // again.
    timers.advance(5000);
    EXPECT_EQ(opens, 1);
}

// The corpus name decides: "personal_corpus" deletes the word for good from its section, while
// another book only takes it off the plan. Title, message and the list that is filled all follow
// from that.
TEST_F(BatchActionsTest, removeFlavourForOtherBooksDeleteForThePersonalVocabulary) {
    for (const auto& [corpus, deleting] :
         std::vector<std::pair<QString, bool>>{{QStringLiteral("book"), false},
                                               {QStringLiteral("personal_corpus"), true}}) {
        SCOPED_TRACE(corpus.toStdString());
        // The recorders belong to the fixture and would otherwise carry the first round's entries
        // into the second.
        removed.clear();
        deleted.clear();
        asked.clear();
        auto controller = makeController(sectionOf(corpus, 2));
        auto actions = makeActions(controller.get());
        controller->toggleSelection(controller->allWords().at(1));
        ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("delete"))).value);
        // Fatal, as the checks below index both entries.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked.at(0), UiI18n::tr(deleting ? QStringLiteral("common.delete.word")
                                                   : QStringLiteral("common.remove.wrong.wordConfirmTitle")));
        // The message carries the count for the dialog to fill in, in whatever language it shows.
        EXPECT_EQ(asked.at(1),
                  deleting ? UiI18n::tr(QStringLiteral("personalVocabulary.delete.confirm"))
                           : UiI18n::tr(QStringLiteral("common.remove.words.keepHistory"), {1}));
        // One list holds the second word, w1, and the other stays empty, so the two ways never run
        // together.
        EXPECT_EQ(removed, deleting ? QStringList() : QStringList{QStringLiteral("w1")});
        EXPECT_EQ(deleted, deleting ? QStringList{QStringLiteral("w1")} : QStringList());
    }
}

TEST_F(BatchActionsTest, aDeclinedConfirmOrAnEmptySelectionChangesNothing) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 2));
    auto actions = makeActions(controller.get());
    // Nothing is selected yet, so the learner gets an information message instead of a question.
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("delete"))).value);
    EXPECT_EQ(infos.size(), 1);
    EXPECT_TRUE(asked.isEmpty());
    controller->toggleSelection(controller->allWords().at(0));
    confirmAnswer = false;
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("delete"))).value);
    EXPECT_TRUE(removed.isEmpty());
    // An unknown action name ends normally and asks nothing. The size of 2 below is still from the
    // declined dialog.
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("unknown"))).value);
    EXPECT_EQ(asked.size(), 2);
}

// Runs four endings of an export over the same selection. Only a result with a path shows success,
// and only an exception shows an error. Dismissing the dialog and cancelling stay silent.
TEST_F(BatchActionsTest, audioExportReportsOnlyASavedFile) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 4));
    auto actions = makeActions(controller.get());
    controller->toggleSelectAll(controller->allWords());

    struct Case {
        const char* name;
        std::optional<WrongWordAudioExportResult> result;
        bool failure;
        int successes;
        int errors;
    };
    const WrongWordAudioExportResult saved{4, 2, {QStringLiteral("w0"), QStringLiteral("w1")},
                                           QStringLiteral("/tmp/a.mp3")};
    // Four of four words were exported, but the empty path means that no file was kept, so no
    // success may be shown.
    const WrongWordAudioExportResult dismissed{4, 4, {}, QString()};
    const std::vector<Case> cases = {
        {"saved", saved, false, 1, 0},
        {"dialogDismissed", dismissed, false, 0, 0},
        {"cancelled", std::nullopt, false, 0, 0},
        {"failed", std::nullopt, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        successes.clear();
        errors.clear();
        exportResult = c.result;
        exportFailure = c.failure;
        ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("export_audio"))).value);
        EXPECT_EQ(successes.size(), c.successes);
        EXPECT_EQ(errors.size(), c.errors);
        // The busy state must end after each case, including the one that throws, or the next
        // action could be held up.
        EXPECT_FALSE(controller->isBusy());
    }
    // Looks at the selection of the last case. The words travel as one section under the corpus
    // "wrong_words", not under the book they were taken from.
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->sections.size(), 1);
    EXPECT_EQ(exported->sections.at(0).corpusName, QStringLiteral("wrong_words"));
    EXPECT_EQ(exported->sections.at(0).entries.size(), 4);
    EXPECT_EQ(exported->sections.at(0).chapterIndex, 0);
}

// The success text is built from two messages: the one about failed downloads receives the count
// "2" and is then put into the progress text after "2" and "4". The words a and b themselves are
// not passed on.
TEST_F(BatchActionsTest, savedExportNamesTheFailedDownloads) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 4));
    auto actions = makeActions(controller.get());
    controller->toggleSelectAll(controller->allWords());
    exportResult = WrongWordAudioExportResult{4, 2, {QStringLiteral("a"), QStringLiteral("b")},
                                              QStringLiteral("/tmp/x.mp3")};
    ASSERT_TRUE(awaitOutcome(actions->exportAudio(controller->selectedWords())).value);
    const QString failures = UiI18n::tr(QStringLiteral("sound.download.failed"), {QStringLiteral("2")});
    ASSERT_EQ(successes.size(), 1);
    EXPECT_EQ(successes.at(0), UiI18n::tr(QStringLiteral("audio.exported.progress"),
                                          {QStringLiteral("2"), QStringLiteral("4"), failures}));
}

// Tries the three answers in turn. The selection has to survive a refusal, so the learner can try
// again, and is cleared once the words were added.
TEST_F(BatchActionsTest, addingToThePersonalVocabularyMarksOrReportsTheFailure) {
    auto controller = makeController(sectionOf(QStringLiteral("book"), 2));
    auto actions = makeActions(controller.get());
    controller->toggleSelection(controller->allWords().at(0));
    addAnswer = false;
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("add_to_personal"))).value);
    // A false answer must not mark the vocabulary as ready, since nothing was added.
    EXPECT_FALSE(controller->personalVocabularyReady());
    EXPECT_EQ(controller->selectedKeys().size(), 1);

    addAnswer = true;
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("add_to_personal"))).value);
    // The added word is known under its text, w0, straight away.
    EXPECT_TRUE(controller->personalWordKeys().contains(QStringLiteral("w0")));
    EXPECT_TRUE(controller->selectedKeys().isEmpty());

    controller->toggleSelection(controller->allWords().at(1));
    // The exception's text, "offline", ends up inside the error message, and the controller must
    // not stay busy after it.
    addFailure = true;
    ASSERT_TRUE(awaitOutcome(actions->runBatchAction(QStringLiteral("add_to_personal"))).value);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0), UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                                       {QStringLiteral("offline")}));
    EXPECT_FALSE(controller->isBusy());
}

}  // namespace
}  // namespace corvanta
