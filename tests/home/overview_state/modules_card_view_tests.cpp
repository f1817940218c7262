// The home's shortcut row in QML: the summary landing after the first frame leaves every
// shortcut where the learner saw it.
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "tool_destination.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Home)

namespace corvanta {
namespace {

// The row as the overview makes it, while the summary loads; `opened` lists what it opened.
constexpr char kShortcutRow[] = R"(
import QtQuick
import Corvanta.Home
Window {
    id: w
    width: 900
    height: 400
    visible: true
    property var opened: []
    ToolsOverviewRedesignFeatureModulesCard {
        objectName: "card"
        width: 700
        loading: true
        onOpen: destination => w.opened = w.opened.concat([destination])
    }
}
)";

// GIVEN the shortcut row drawn while the summary loads WHEN the summary lands and, before the
// next frame, the learner clicks where the history shortcut stood THEN every shortcut is still
// where it was drawn and the click opens the history
TEST(HomeShortcutRow, aSummaryLandingAfterTheFirstFrameMovesNoShortcut) {
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    testing::QmlWarningCollector warnings(&engine);
    testing::QmlSourceWindow view;
    ASSERT_TRUE(view.open(engine, kShortcutRow, 900,
                          QStringLiteral("tools-feature-module-more-history"), 400));
    QQuickItem* card = view.item(QStringLiteral("card"));
    ASSERT_TRUE(card);
    const QStringList ids = {QStringLiteral("more-word-dictation"), QStringLiteral("notes"),
                             QStringLiteral("more-history"), QStringLiteral("data-backup"),
                             QStringLiteral("more-personal-vocabulary")};
    QMap<QString, QRectF> drawn;
    for (const QString& id : ids) {
        QQuickItem* cell = view.item(QStringLiteral("tools-feature-module-") + id);
        ASSERT_TRUE(cell) << id.toStdString();
        drawn.insert(id, cell->mapRectToScene(cell->boundingRect()));
    }

    card->setProperty("learningData", QVariantMap{{QStringLiteral("studyWordCount"), 12},
                                                  {QStringLiteral("wrongWordCount"), 3}});
    card->setProperty("loading", false);
    for (const QString& id : ids) {
        QQuickItem* cell = view.item(QStringLiteral("tools-feature-module-") + id);
        ASSERT_TRUE(cell) << id.toStdString();
        EXPECT_EQ(cell->mapRectToScene(cell->boundingRect()), drawn.value(id)) << id.toStdString();
    }
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier,
                      drawn.value(QStringLiteral("more-history")).center().toPoint());
    EXPECT_EQ(view.window()->property("opened").toList(),
              QVariantList({QVariant(int(ToolDestination::History))}));
    // The new figures show in place.
    EXPECT_TRUE(testing::waitForFrame(*view.window()));
    const QString wrongWords =
        view.text(QStringLiteral("tools-feature-module-subtitle-more-wrong-words"));
    EXPECT_TRUE(wrongWords.contains(u'3')) << wrongWords.toStdString();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
