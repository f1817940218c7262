// The display tab's rows in the longest languages: the label, the hint chip and its text stay
// inside the row and apart, at the narrowest width that shows a hint and at the panel's widest.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "chinese_texts.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The display tab's text hints with their labels, and its longest label with a key combination.
const char* const kRows[][2] = {
    {"common.shortcut.toggle.originalAfterSkip", "Alt/Option+E"},
    {"example.sentence.label", "common.blank.original.wordDefault"},
    {"audioWaveform.diagram", "common.displays.original.soundRecordedWaveform"},
    {"common.shortcut.toggle.progressTimer", "progress.and.timer.operations"},
    {"common.long.sentence.dictation", "common.shortcut.split.longSentenceHint"},
};

// GIVEN German or Russian WHEN each row shows in the panel of a 600 wide window (the first that
// shows hints: the rows get 313) or of a wide one (553) THEN its label and hint read in full
// inside the row, apart.
TEST(SettingsDisplayOptionRow, aLongHintWrapsUnderItsLabelInsideTheRow) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    int shot = 0;
    for (const char* language : {"de", "ru"}) {
        ASSERT_FALSE(test::awaitOutcome(test::loadInterfaceTexts(QString::fromLatin1(language))).error);
        for (const auto [width, rowWidth] : {std::pair{600, 313}, std::pair{1280, 553}}) {
            SCOPED_TRACE(language);
            SCOPED_TRACE(width);
            QByteArray rows;
            int index = 0;
            for (const auto& row : kRows) {
                const bool key = QByteArray(row[1]).contains('+');
                rows += "SettingsDisplayOptionRow { objectName: 'row-" + QByteArray::number(index++) +
                        "'; label: UiTexts.tr('" + row[0] + "'); hint: '" + row[1] +
                        "'; hintIsKey: " + (key ? "true" : "false") + "; Layout.fillWidth: true }\n";
            }
            auto object = testing::createQmlObjectFromSource(
                engine, "import QtQuick\nimport QtQuick.Layouts\nimport Corvanta.Shell\n"
                        "import Corvanta.DictationSettings\n"
                        "Window { width: " + QByteArray::number(width) +
                            "; height: 520; visible: true; color: 'white'\n"
                            "ColumnLayout { x: 28; width: " + QByteArray::number(rowWidth) +
                            "; spacing: 8\n" +
                            rows + "} }");
            auto* window = qobject_cast<QQuickWindow*>(object.get());
            ASSERT_TRUE(window);
            ASSERT_TRUE(testing::waitForFrame(*window));
            for (int i = 0; i < index; ++i) {
                const QString name = QStringLiteral("row-%1").arg(i);
                SCOPED_TRACE(name.toStdString());
                QQuickItem* row = testing::findItem(window->contentItem(), name);
                ASSERT_TRUE(row);
                QQuickItem* hint = testing::findItem(row, name + QStringLiteral("-hint"));
                QQuickItem* below = testing::findItem(row, name + QStringLiteral("-hint-below"));
                ASSERT_TRUE(hint && below);
                QQuickItem* chip = hint->isVisible() ? hint : below;
                ASSERT_TRUE(chip->isVisible());
                QQuickItem* chipText = testing::findItem(chip, name + QStringLiteral("-hint-text"));
                ASSERT_TRUE(chipText);
                EXPECT_FALSE(chipText->property("text").toString().isEmpty());
                const QRectF rowBox = testing::drawnSceneRect(row);
                const QRectF label =
                    testing::drawnSceneRect(testing::findItem(row, name + QStringLiteral("-label")));
                const QRectF chipBox = testing::drawnSceneRect(chip);
                EXPECT_TRUE(rowBox.contains(label));
                EXPECT_TRUE(rowBox.contains(chipBox));
                EXPECT_TRUE(chipBox.contains(testing::drawnSceneRect(chipText)));
                EXPECT_FALSE(label.intersects(chipBox));
            }
            testing::saveScreenshot(*window, QStringLiteral("display_tab_hints_%1.png").arg(shot++),
                                    50);
        }
    }
}

}  // namespace
}  // namespace corvanta
