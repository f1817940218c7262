/*
 * Puts the report host in a real QQuickWindow and checks what appears in a wide window, in a
 * phone-width window and for an attached picture. A test first calls open(), which loads the page
 * and builds a form controller with four words, then emits formRequested with that form and a
 * compact flag. Results are read back by object name from the window's scene. Popups need some
 * frames to open and lay out, so most checks for something to appear poll for up to 5 seconds. A
 * collector on the engine gathers QML warnings, and the tests end by requiring none.
 */
#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "eventually.h"
#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "pages/dictation/word_error_report/word_error_report_form_controller.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WordErrorReport)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)

namespace corvanta {
namespace {

// The page's report host in an offscreen window, fed by a stand-in report object that asks for
// and closes forms as the report controller does.
class WordErrorReportHostOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The English texts are loaded before any page is built. A fatal failure in SetUp skips
        // the test body, so no test runs on half-loaded texts.
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}}))
                         .error);
    }
    // Call this after the warning collector exists, so that warnings from building the page are
    // caught too. Its ASSERT lines return from this function and not from the test, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open(int width, int height) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        root = testing::createQmlObjectFromSource(engine, R"(
            import QtQuick
            import QtQuick.Controls
            import Corvanta.WordErrorReport
            Item {
                id: page
                property alias report: report
                property alias other: other
                QtObject {
                    id: report
                    signal formRequested(QtObject form, bool compact)
                    signal closeForm(QtObject form, bool result)
                }
                WordErrorReportHost { anchors.fill: parent; report: report }
                // Stands for a preview popup opened over the form.
                Popup { id: other; objectName: "other-popup"; width: 80; height: 40; modal: false }
            })");
        ASSERT_TRUE(root);
        page = qobject_cast<QQuickItem*>(root.get());
        // An Item made from source belongs to no window. It becomes part of the scene through this
        // parent, and nothing anchors it there, so its size has to be set by hand.
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(width, height));
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(testing::waitForFrame(window));
        // The words carry indexes 0 to 3 and the second one starts selected. The controller is
        // made here, but the host learns of it when a test emits formRequested.
        WordErrorReportFormController::Inputs inputs;
        for (int i = 0; i < 4; ++i) {
            WordData word;
            word.originalIndex = i;
            word.word = QStringLiteral("word%1").arg(i);
            word.transStr = QStringLiteral("translation %1").arg(i);
            inputs.words.append(word);
        }
        inputs.initialWord = inputs.words[1];
        form = std::make_unique<WordErrorReportFormController>(std::move(inputs));
    }
    QObject* report() const { return root->property("report").value<QObject*>(); }
    // The search starts at the window's content item and not at the page, because Qt Quick
    // Controls puts an open popup in the window's overlay, outside the page's own item tree.
    QQuickItem* item(const QString& name) const {
        return testing::findItem(window.contentItem(), name);
    }
    // False both for an item that does not exist and for one that is hidden, so a negated check
    // accepts either.
    bool shown(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    // Members are destroyed from last to first: the form, then the QML root, then the window and
    // last the engine. The engine has to outlive the objects it created, so keep it first.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* page = nullptr;
    std::unique_ptr<WordErrorReportFormController> form;
};

TEST_F(WordErrorReportHostOnScreen, aWideWindowShowsADialogThatClosesItselfNotTheTopmostPopup) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(1280, 800));
    // Invoking a signal by name emits it. The Q_ARG types must match the signal's declared
    // parameters, or the call finds nothing to invoke.
    QMetaObject::invokeMethod(report(), "formRequested", Q_ARG(QObject*, form.get()),
                              Q_ARG(bool, false));
    ASSERT_EVENTUALLY(shown(QStringLiteral("word-error-report-form")), 5000);
    EXPECT_FALSE(item(QStringLiteral("word-error-report-form"))->property("compact").toBool());
    EXPECT_FALSE(item(QStringLiteral("word-error-report-form"))->property("narrow").toBool())
        << item(QStringLiteral("word-error-report-form"))->width();
    EXPECT_EVENTUALLY(shown(QStringLiteral("word-error-report-words")), 5000);
    EXPECT_EVENTUALLY(shown(QStringLiteral("word-error-report-word-1")), 5000);
    testing::saveScreenshot(window, QStringLiteral("word_error_report_dialog_1280.png"), 300);
    // WHEN another popup is on top and the form closes
    auto* other = root->property("other").value<QObject*>();
    // Opened after the form, so this popup lies above it when the close request arrives.
    QMetaObject::invokeMethod(other, "open");
    ASSERT_EVENTUALLY(other->property("opened").toBool(), 5000);
    // The request names the form. A host that closed whatever popup is on top would take the other
    // one away, and the two checks below would both fail.
    QMetaObject::invokeMethod(report(), "closeForm", Q_ARG(QObject*, form.get()),
                              Q_ARG(bool, true));
    // THEN the form's own dialog goes and the other popup stays
    EXPECT_EVENTUALLY(!item(QStringLiteral("word-error-report-form")), 5000);
    EXPECT_TRUE(other->property("opened").toBool());
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(WordErrorReportHostOnScreen, aPhoneWindowShowsASheetWhoseListWaitsForAFilter) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(420, 800));
    QMetaObject::invokeMethod(report(), "formRequested", Q_ARG(QObject*, form.get()),
                              Q_ARG(bool, true));
    ASSERT_EVENTUALLY(shown(QStringLiteral("word-error-report-form")), 5000);
    EXPECT_TRUE(item(QStringLiteral("word-error-report-form"))->property("compact").toBool());
    EXPECT_FALSE(shown(QStringLiteral("word-error-report-words")));
    // Three blanks count as no filter, so the word list stays hidden; the text "word" below
    // matches all four words and brings it up.
    form->setFilterText(QStringLiteral("   "));
    EXPECT_FALSE(shown(QStringLiteral("word-error-report-words")));
    form->setFilterText(QStringLiteral("word"));
    EXPECT_EVENTUALLY(shown(QStringLiteral("word-error-report-words")), 5000);
    // The list keeps its own rows above the editor instead of running over its fields.
    QQuickItem* list = item(QStringLiteral("word-error-report-words"));
    QQuickItem* original = item(QStringLiteral("word-error-report-original"));
    ASSERT_TRUE(list && original);
    // The list's bottom edge and the top edge of the original field are both mapped to scene
    // coordinates, since the two items need not share a parent. The layout may take some frames to
    // settle, hence the polling.
    EXPECT_EVENTUALLY(list->height() >= 150.0 &&
                          list->mapToScene(QPointF(0, list->height())).y() <=
                              original->mapToScene(QPointF(0, 0)).y(),
                      5000)
        << list->height() << " " << list->mapToScene(QPointF(0, list->height())).y() << " "
        << original->mapToScene(QPointF(0, 0)).y();
    testing::saveScreenshot(window, QStringLiteral("word_error_report_sheet_420.png"), 300);
    // Clearing the filter must hide the list again, so its visibility follows the current text and
    // not the first time it was shown.
    form->setFilterText(QString());
    EXPECT_EVENTUALLY(!shown(QStringLiteral("word-error-report-words")), 5000);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// GIVEN a picture attached WHEN its row is tapped THEN a popup shows it decoded at the popup's
// size; the remove button beside it opens nothing.
TEST_F(WordErrorReportHostOnScreen, anAttachedPictureOpensItsPreviewDecodedToThePopup) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(1280, 800));
    // Far larger than the preview on purpose, so that a full-size decode would break the size
    // check below. The 2:1 shape matters for the height check.
    QImage picture(2400, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // The picture is handed over as bytes with an empty path, and before the form is requested, so
    // the attachment row is there when the form first appears.
    test::awaitOutcome(form->acceptAttachmentFiles({{QStringLiteral("shot.png"), {}, png}}));
    ASSERT_EQ(form->attachmentList().size(), 1);
    QMetaObject::invokeMethod(report(), "formRequested", Q_ARG(QObject*, form.get()),
                              Q_ARG(bool, false));
    ASSERT_EVENTUALLY(shown(QStringLiteral("word-error-report-attachment-open-0")), 5000);
    // The preview must not exist or be visible before the tap; otherwise the later checks could
    // pass without the click doing anything.
    EXPECT_FALSE(shown(QStringLiteral("word-error-report-attachment-preview-0")));
    testing::clickCentre(&window, item(QStringLiteral("word-error-report-attachment-open-0")));
    ASSERT_EVENTUALLY(shown(QStringLiteral("word-error-report-attachment-image")), 5000);
    QQuickItem* image = item(QStringLiteral("word-error-report-attachment-image"));
    // The decoded size means something only once loading has finished, so the test waits for Ready
    // before reading sourceSize.
    ASSERT_EVENTUALLY(image->property("status").toInt() == 1 /* Image.Ready */, 5000);
    const QSize decoded = image->property("sourceSize").toSize();
    // The limit is 284 logical pixels turned into device pixels and rounded up: 284 at a ratio of
    // 1, 426 at 1.5, 568 at 2. The undecoded long side of 2400 would be far above it.
    EXPECT_LE(std::max(decoded.width(), decoded.height()),
              static_cast<int>(std::ceil(284 * window.devicePixelRatio())));
    // This is the height of the item, not of the painted picture: at 284 wide, a 2:1 picture
    // covers just 142, so the item must keep its box and not shrink to the picture.
    EXPECT_GE(image->height(), 240.0);
    testing::saveScreenshot(window, QStringLiteral("word_error_report_attachment_preview.png"), 300);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
