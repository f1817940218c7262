// The batch import's view: its size rules, its messages (a toast on the page, one alert at a time
// in the dialog), the close once the editor took the words, and the view in QML as a dialog and
// as a page with the scripted picker and a fake clipboard, loading without a warning.
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_view_state.h"

#include "l10n/uii18n.h"
#include "p_text_controller.h"
#include "router/app_route_observer.h"
#include "widgets/app_processing_controller.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "eventually.h"
#include "fixture_files.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "scripted_file_dialogs.h"
#include "task_outcome.h"
#include "toast_texts.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyBatchImport)

namespace corvanta {
namespace {

TEST(BatchImportLayout, theDialogKeepsItsMarginsAndNarrowWindowsGetThePage) {
    // The expected sizes follow one rule: the window less 32 in each direction, and less the
    // keyboard in height, capped at 860 by 620. In the second case 700 by 500 gives 668 by 468; in
    // the third 700 - 300 - 32 gives 368. In the last case 200 - 32 would be 168, but the height
    // does not drop below 220, so the card may be taller than its window.
    struct Case {
        double width, height, keyboard, cardWidth, cardHeight;
    };
    for (const Case& c : {Case{1000, 700, 0, 860, 620}, Case{700, 500, 0, 668, 468},
                          Case{700, 700, 300, 668, 368}, Case{700, 200, 0, 668, 220}}) {
        const QSizeF size =
            BatchVocabularyImportViewState::dialogSize(c.width, c.height, c.keyboard);
        EXPECT_EQ(size, QSizeF(c.cardWidth, c.cardHeight)) << c.width << "×" << c.height;
    }
    // Both limits are exclusive. At exactly 600 wide the view is a dialog again, and at exactly
    // 620 it is no longer compact, so a width from 600 to 619 gives a dialog in its compact form.
    EXPECT_TRUE(BatchVocabularyImportViewState::showsAsPage(590));
    EXPECT_TRUE(BatchVocabularyImportViewState::showsAsPage(599));
    EXPECT_FALSE(BatchVocabularyImportViewState::showsAsPage(600));
    EXPECT_TRUE(BatchVocabularyImportViewState::isCompact(619));
    EXPECT_FALSE(BatchVocabularyImportViewState::isCompact(620));
}

// Ties a real controller and view state to scripted surroundings. The two gates hold a submit or
// an alert open for as long as a test needs, so the states in between can be checked without
// timing tricks.
class BatchImportViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts have to be in place before a test runs, because the expectations look messages
        // up through the same translation keys as the view.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        testing::clearToasts();
        ASSERT_TRUE(folder.isValid());
        dialogs = std::make_shared<testing::ScriptedFileDialogs>();
        BatchVocabularyImportEnvironment environment;
        environment.dialogs = dialogs;
        environment.processing = &overlay;
        // Reads the field when the paste happens, not when the fixture is built, so a test sets
        // clipboard just before it pastes. While the field is empty the controller receives no
        // text at all.
        environment.readClipboard = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return clipboard;
        };
        // Stands in for the editor. It counts a submit on entry and an answer only when it is
        // about to return, so submits ahead of answers means a call is still parked at the gate.
        // It always accepts the words.
        controller = new BatchVocabularyImportController(
            QStringLiteral("Unit 1"),
            [this](BatchVocabularyImportResult result) -> QCoro::Task<bool> {
                ++submits;
                lastWordCount = result.wordCount;
                if (holdSubmit) {
                    auto wait = submitGate.wait();
                    co_await wait;
                }
                ++answers;
                co_return true;
            },
            std::move(environment));
        // The alert is recorded at once but ends only when the gate is released, which keeps
        // alertOpen() true in the meantime.
        state.setAlert([this](QQuickItem*, QString text) -> QCoro::Task<> {
            alerts << text;
            auto wait = alertGate.wait();
            co_await wait;
        });
        state.setController(controller);
    }
    // The state lets go of the controller first, then the owner releases it. The null check is
    // needed because a QPointer clears itself once its object has been destroyed.
    void TearDown() override {
        state.release();
        if (controller) {
            controller->releaseByOwner();
        }
    }
    QString file(const QString& name, const QByteArray& content) {
        return testing::writeFixtureFile(folder.filePath(name), content);
    }

    QTemporaryDir folder;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs;
    // The environment keeps only the address of this overlay, so it has to stay alive until
    // TearDown has released the controller.
    AppProcessingController overlay{nullptr, qtTimerFactory()};
    // Does not own the controller. It was made with new, and releaseByOwner() in TearDown is what
    // gives it up.
    QPointer<BatchVocabularyImportController> controller;
    BatchVocabularyImportViewState state;
    std::optional<QString> clipboard;
    int submits = 0;
    int lastWordCount = 0;
    int answers = 0;
    // Looked at when a submit starts. Turning it off later does not free a call that already
    // waits; only submitGate does that.
    bool holdSubmit = false;
    testing::CoroutineGate submitGate;
    QStringList alerts;
    testing::CoroutineGate alertGate;
};

TEST_F(BatchImportViewTest, ADialogShowsOneAlertAtATimeAndAPageShowsToasts) {
    // Two failures in a row while the first alert is open show one alert.
    controller->clearInput();
    // With the input cleared, generate() ends in a message instead of reaching the editor. The
    // second call runs into the open alert, and its message is dropped rather than queued.
    state.generate();
    state.generate();
    ASSERT_EVENTUALLY(state.alertOpen(), 2000);
    EXPECT_EQ(alerts, QStringList{UiI18n::tr("common.first.paste.importWordContent")});
    alertGate.release();
    // The flag clears only after the alert's task has resumed and ended, so the test waits for
    // that before it switches the view to a page.
    ASSERT_EVENTUALLY(!state.alertOpen(), 2000);

    // A message of spaces shows the fallback text; on a page it is an error toast.
    state.setShowAsPage(true);
    controller->showMessage(QStringLiteral("   "));
    EXPECT_EQ(testing::toastTexts(), UiI18n::tr("operation.completed.check.inputReExamination"));
    // Still the one alert from the dialog part: on a page the message went to the toast alone.
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(BatchImportViewTest, AFailedReDecodeIsSaidAndATakenListClosesTheView) {
    state.setShowAsPage(true);
    // The byte 0x81 is not valid UTF-8 on its own and has no character in windows-1252. The first
    // import still yields a file, and the change of encoding below then fails. The explicit length
    // keeps exactly these two bytes.
    dialogs->openPaths = {file("bad.txt", QByteArray("A\x81", 2))};
    state.pickFiles();
    // Both conditions matter: the picking flag alone is also false before picking has begun.
    ASSERT_EVENTUALLY(!controller->isPickingFiles() && !controller->importedFiles().empty(), 2000);
    const QString text = controller->inputText();
    state.changeEncoding(QStringLiteral("windows-1252"));
    ASSERT_EVENTUALLY(testing::toastTexts().contains(UiI18n::tr("import.json.failed", {QString()})),
                      2000);
    // A failed decode leaves the old text in place, yet the chosen encoding stays selected. Text
    // and encodingId() can therefore disagree after a failure.
    EXPECT_EQ(controller->inputText(), text);
    EXPECT_EQ(controller->encodingId(), QStringLiteral("windows-1252"));

    // The editor took the words: the view closes with true.
    QSignalSpy closed(&state, &BatchVocabularyImportViewState::closeRequested);
    // The spy stays attached to the end of the test, so its count of one also covers the two
    // interrupted submits further down.
    controller->setInputText(QStringLiteral("owl\nfox"));
    state.generate();
    ASSERT_EVENTUALLY(closed.size() == 1, 2000);
    EXPECT_TRUE(closed[0][0].toBool());
    EXPECT_EQ(lastWordCount, 2);

    // A navigation, or the view going, while the editor still answers closes nothing.
    holdSubmit = true;
    // This submit stays parked at the gate. The navigation resets isGenerating() without waiting
    // for the editor, which is why a second submit can start right after it. The second one is
    // then cut off by release().
    state.generate();
    ASSERT_EVENTUALLY(controller->isGenerating(), 2000);
    appRouteObserver().notifyNavigationChanged();
    EXPECT_FALSE(controller->isGenerating());
    state.generate();
    ASSERT_EVENTUALLY(controller->isGenerating(), 2000);
    state.release();
    EXPECT_FALSE(controller->isGenerating());
    // One release lets both parked submits go on: the accepted one from before plus these two make
    // three answers. Without waiting for the third, the check on closed could pass simply because
    // the late answers had not arrived yet.
    submitGate.release();
    // Both late answers have come back, and the step that asked has ended.
    ASSERT_EVENTUALLY(answers == 3, 2000);
    EXPECT_EQ(closed.size(), 1);
}

// Runs the same controller behind the real QML view instead of the C++ view state.
class BatchImportQmlTest : public BatchImportViewTest {
protected:
    void SetUp() override {
        BatchImportViewTest::SetUp();
        // The base fixture has attached its own state, which has to let go so that the QML view is
        // the one showing the controller's messages. The base TearDown releases it a second time,
        // so release() must bear being repeated.
        state.release();
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Must be set before source() is loaded, since the QML there binds its controller to the
        // name given.
        engine.rootContext()->setContextProperty(QStringLiteral("given"), controller.data());
    }
    void TearDown() override {
        // The view is bound to the controller, so the window closes before the base class releases
        // it.
        view.close();
        BatchImportViewTest::TearDown();
    }
    // Builds the window for one layout. The page is 590 wide, under the limit of 600, and fills
    // its parent. The dialog takes its implicit size and is centred by hand: (1000 - 860) / 2
    // gives x 70 and (700 - 620) / 2 gives y 40.
    QByteArray source(bool asPage, bool addsToExisting) const {
        return QByteArray(R"(
import QtQuick
import Corvanta.Shell
import Corvanta.PersonalVocabularyBatchImport
Window {
    width: )") +
               (asPage ? "590" : "1000") + R"(
    height: 700
    visible: true
    color: AppDesignTheme.canvas
    AppRootOverlays {
        anchors.fill: parent
        page: Item {
            BatchVocabularyImportView {
                x: )" +
               (asPage ? "0" : "70") + R"(
                y: )" +
               (asPage ? "0" : "40") + R"(
                width: )" +
               (asPage ? "parent.width" : "implicitWidth") + R"(
                height: )" +
               (asPage ? "parent.height" : "implicitHeight") + R"(
                controller: given
                showAsPage: )" +
               (asPage ? "true" : "false") + R"(
                addsToExistingChapter: )" +
               (addsToExisting ? "true" : "false") + R"(
            }
        }
    }
}
)";
    }

    // Declared before view, so that on destruction the window goes first and its engine after it.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(BatchImportQmlTest, TheDialogAndThePageReadPickedFilesAndLockWhileBusy) {
    struct Case {
        bool asPage;
        bool addsToExisting;
        const char* shot;
    };
    for (const Case& c : {Case{false, false, "batch_import_dialog_wide.png"},
                          Case{true, true, "batch_import_page_narrow.png"}}) {
        SCOPED_TRACE(c.shot);
        // Both rounds share one controller, and the first ends with owl in it, so each round has
        // to set its starting text again.
        controller->setInputText(UiI18n::tr("common.vocabulary.import.exampleText"));
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_TRUE(view.open(engine, source(c.asPage, c.addsToExisting), c.asPage ? 590 : 1000,
                              QStringLiteral("batch-import-content-field"), 700));
        QQuickItem* field = view.item(QStringLiteral("batch-import-content-field"));
        EXPECT_EQ(field->property("text").toString(),
                  UiI18n::tr("common.vocabulary.import.exampleText"));
        // The dialog's card follows the size rule; its heading only while a new chapter comes in.
        if (!c.asPage) {
            QQuickItem* card = view.item(QStringLiteral("batch-vocabulary-import-card"));
            // The same numbers as dialogSize(1000, 700, 0) in the layout test, here reached
            // through the view's implicit size.
            EXPECT_EQ(card->width(), 860);
            EXPECT_EQ(card->height(), 620);
        }
        EXPECT_EQ(view.shown(QStringLiteral("batch-import-heading")), !c.addsToExisting);

        // Two picked files show under their headings.
        dialogs->openPaths = {file("a.txt", "apple"), file("b.csv", "pear")};
        testing::clickCentre(view.window(),
                             view.item(QStringLiteral("batch-import-import-button")));
        // Each file's name without its extension becomes a heading, and a blank line parts the
        // files. The picked files replace the example text instead of following it.
        ASSERT_EVENTUALLY(
            field->property("text").toString() == QStringLiteral("## a\napple\n\n## b\npear"),
            3000);
        // The preview shows the headings and the words as the list will have them.
        QStringList previewed;
        // Polled until it holds, so it starts from an empty list each time. Hidden and empty items
        // are left out, and sorting makes the check independent of the order in which the items
        // are found. The list lives outside the lambda so that a failure can print it.
        const auto previewShowsTheWords = [&] {
            previewed.clear();
            for (QQuickItem* item : testing::findItems(
                     view.window()->contentItem(), QStringLiteral("batch-import-preview-word"))) {
                if (item->isVisible() && !item->property("text").toString().isEmpty()) {
                    previewed << item->property("text").toString();
                }
            }
            previewed.sort();
            return previewed == QStringList{QStringLiteral("apple"), QStringLiteral("pear")};
        };
        ASSERT_EVENTUALLY(previewShowsTheWords(), 3000) << previewed.join(u',').toStdString();

        // While the editor answers, the field and the buttons are locked.
        holdSubmit = true;
        testing::clickCentre(view.window(),
                             view.item(QStringLiteral("batch-import-generate-button")));
        ASSERT_EVENTUALLY(controller->isGenerating(), 3000);
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(
            view.item(QStringLiteral("batch-import-paste-button"))->property("disabled").toBool());
        // Taken while the submit is still held, so the picture shows the locked state.
        testing::saveScreenshot(*view.window(), QString::fromLatin1(c.shot), 100);
        submitGate.release();
        ASSERT_EVENTUALLY(!controller->isGenerating(), 3000);
        holdSubmit = false;
        EXPECT_TRUE(field->isEnabled());

        // A paste replaces the text the field shows.
        clipboard = QStringLiteral("owl");
        testing::clickCentre(view.window(), view.item(QStringLiteral("batch-import-paste-button")));
        ASSERT_EVENTUALLY(field->property("text").toString() == QStringLiteral("owl"), 3000);

        // A text too long to lay out leaves the field for a line count; it is still imported.
        controller->setInputText(
            QString(BatchVocabularyImportController::kMaxEditableTextLength, u'a') +
            QStringLiteral("\nb"));
        ASSERT_EVENTUALLY(view.shown(QStringLiteral("batch-import-content-summary")), 3000);
        EXPECT_TRUE(field->property("text").toString().isEmpty());
        // The limit counts one run of letters, and the line break and b add 2, which puts the text
        // just over it. Only the field is emptied; the controller keeps the whole text, so what
        // the field shows must not be written back as the input.
        EXPECT_EQ(controller->inputText().size(),
                  BatchVocabularyImportController::kMaxEditableTextLength + 2);
        controller->setInputText(QStringLiteral("owl"));
        ASSERT_EVENTUALLY(field->property("text").toString() == QStringLiteral("owl"), 3000);
        // Closed before the warnings are read, so that warnings raised while the view is torn down
        // count too.
        view.close();
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace corvanta
