/*
 * Shows the shortcuts card in a real QML window, changes its properties from C++ as a reload
 * would, and compares the items found by name before and after. The identity checks rest on
 * guarded pointers taken before the change and on deferred deletions being carried out before the
 * comparison.
 */
#include "chinese_texts.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "theme/app_theme_builder.h"
#include "theme_controller.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::findItem;

// GIVEN the shortcuts row on show WHEN the overview reloads (new learning data, loading ending)
// THEN each shortcut is still the item it was, showing the new figure: a tap aimed at it during
// a reload lands on it, not on a rebuilt neighbour.
TEST(FeatureModulesCard, aReloadKeepsTheShortcutItemsAndUpdatesTheirFigures) {
    AppThemeBuilder::attach(ThemeController::instance());
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Attached before the source is loaded, so that warnings raised while the card is being
    // created count too.
    testing::QmlWarningCollector warnings(&engine);
    const QByteArray source = R"(
import QtQuick
import Corvanta.Home
Window {
    width: 1000
    height: 200
    visible: true
    property alias card: card
    ToolsOverviewRedesignFeatureModulesCard {
        id: card
        width: parent.width
        loading: true
        learningData: ({ noteCount: 1, wrongWordCount: 4 })
    }
}
)";
    std::unique_ptr<QObject> object = testing::createQmlObjectFromSource(engine, source);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testing::waitForFrame(*window));
    QObject* card = object->property("card").value<QObject*>();
    ASSERT_TRUE(card);
    // A QPointer turns null when its item is destroyed, so a rebuilt row shows up as a null
    // pointer instead of a dangling one.
    QPointer<QQuickItem> notes =
        findItem(window->contentItem(), QStringLiteral("tools-feature-module-notes"));
    QPointer<QQuickItem> backup =
        findItem(window->contentItem(), QStringLiteral("tools-feature-module-data-backup"));
    ASSERT_TRUE(notes && backup);

    // Only the note count moves, from 1 to 2; the wrong word count stays at 4. The whole map is
    // replaced, as the property holds it as one value.
    card->setProperty("learningData", QVariantMap{{"noteCount", 2}, {"wrongWordCount", 4}});
    card->setProperty("loading", false);
    ASSERT_TRUE(testing::waitForFrame(*window));
    // Items dropped with deleteLater() live until this event is delivered. Without this line an
    // old item could still be there, and the checks below would pass on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(notes);
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("tools-feature-module-notes")),
              notes.data());
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("tools-feature-module-data-backup")),
              backup.data());
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("tools-feature-module-subtitle-notes"))
                  ->property("text")
                  .toString(),
              QStringLiteral("2"));
    // A single lookup would not reveal a second item of the same name, so the matches are counted.
    EXPECT_EQ(
        testing::findItems(window->contentItem(), QStringLiteral("tools-feature-module-notes"))
            .size(),
        1);
    // Destroyed before the warnings are read, so that those raised while the window is torn down
    // are included.
    object.reset();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace corvanta
