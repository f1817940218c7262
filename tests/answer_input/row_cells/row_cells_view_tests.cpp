/*
 * Builds a row of dictation cells from inline QML, shows it in a window and waits for a frame,
 * then checks that one cell outgrew its fixed height and saves a screenshot. Heights are read only
 * after that frame, once the layout has settled.
 */
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "qml_module_import.h"
#include "qml_test_helpers.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)

namespace corvanta {
namespace {

TEST(RowCellsView, oneRowOfEveryCellLoadsWithoutWarningsAndDraws) {
    QQmlEngine engine;
    // Must come before the source is created, because its imports are resolved then.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // GIVEN a list row built from the cells, with a saved answer "aple" for "apple"
    auto root = testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle {
            width: 560; height: 120; color: "#F3F4FA"
            Row {
                x: 12; y: 12; spacing: 0
                DictationIndexCell { rowIndex: 4; fixedHeight: 44 }
                DictationReferenceCell { width: 140; fixedHeight: 44; text: "apple" }
                DictationInputShell {
                    width: 160; height: 44; emphasised: true; borderColour: "#5B6CFF"
                    DictationSavedInputCell {
                        objectName: "saved"; anchors.fill: parent
                        answerText: "aple"; targetText: "apple"; readOnly: true
                    }
                }
                DictationInputShell { width: 120; height: 44; readOnly: true }
                DictationPlaybackIndicator { objectName: "indicator"; fixedHeight: 44; playing: true }
            }
            DictationCell {
                objectName: "growing"; y: 64; x: 12; width: 200
                fixedHeight: 40; minimumHeight: 40
                Text { width: 180; wrapMode: Text.Wrap; font.pixelSize: 20; text: "a long reference text that wraps to more lines" }
            }
        })");
    ASSERT_TRUE(root);
    // Declared after the engine and the root, so it is destroyed before them. The root is only its
    // visual child and stays owned by the smart pointer.
    QQuickWindow window;
    qobject_cast<QQuickItem*>(root.get())->setParentItem(window.contentItem());
    // Taller than the 120 high root, leaving room for the growing cell, which starts at y 64.
    window.resize(560, 160);
    window.show();
    ASSERT_TRUE(testing::waitForFrame(window));
    // THEN a cell with equal height and minimum height grows with its content
    QQuickItem* growing = testing::findItem(window.contentItem(), QStringLiteral("growing"));
    ASSERT_TRUE(growing);
    // Wrapped at 180 wide, the 20 pixel text needs several lines, so 40 acts as a floor here and
    // not as the final height.
    EXPECT_GT(growing->height(), 40);
    testing::saveScreenshot(window, QStringLiteral("answer_row_cells.png"), 100);
}

}  // namespace
}  // namespace corvanta
