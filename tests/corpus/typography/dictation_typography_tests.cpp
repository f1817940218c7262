/*
 * Checks that a stored dictation font scale is held within bounds, that it is read from the
 * preferences a single time, and that a scale change rebuilds the QML page inside the outermost
 * scope. The scale is shared by the whole process: DictationTypographyController::update() sets
 * it, while AppFontSizes::scale() and the sizes bound in QML read it. Tests therefore put it back
 * to 1.0 when they end, or the next one would start with scaled sizes. The loading test also needs
 * to be the first caller of ensureLoaded() in its process, because a later call does not read the
 * store again.
 */
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "app_font_sizes.h"
#include "case_names.h"
#include "dictation_font_scale_scope.h"
#include "dictation_typography_controller.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

const QString kScaleKey = QLatin1String(DictationTypographyController::kFontScalePreferenceKey);

struct ScaleCase {
    std::string name;
    // An empty value leaves the key unwritten, which is a different path from storing 1.0.
    std::optional<double> stored;
    double applied;
};

class FontScaleClampTest : public ::testing::TestWithParam<ScaleCase> {
protected:
    void TearDown() override { DictationTypographyController::update(1.0); }
};

TEST_P(FontScaleClampTest, appliesTheStoredScaleWithinBounds) {
    MemoryPreferenceStore preferences;
    if (GetParam().stored) {
        preferences.setDouble(kScaleKey, *GetParam().stored);
    }
    // Reading and applying are checked as one path, so it does not matter here which of the two
    // calls does the clamping. A stored 2.0 ends as 1.25, 0.5 ends as 0.75, and 1.1 passes
    // unchanged.
    DictationTypographyController::update(DictationTypographyController::storedScale(preferences));
    EXPECT_DOUBLE_EQ(AppFontSizes::scale(), GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontScaleClampTest,
                         ::testing::Values(ScaleCase{"above", 2.0, 1.25},
                                           ScaleCase{"below", 0.5, 0.75},
                                           ScaleCase{"absent", std::nullopt, 1.0},
                                           ScaleCase{"inside", 1.1, 1.1}),
                         testing::NameOfCase{});

TEST(DictationTypographyLoadTest, ensureLoadedReadsThePreferenceOnce) {
    // GIVEN a stored scale WHEN loaded THEN it applies
    auto preferences = std::make_unique<MemoryPreferenceStore>();
    // Ownership moves to the app-wide store on the next line; this raw pointer stays usable only
    // while that store remains installed.
    MemoryPreferenceStore* stored = preferences.get();
    installAppPreferenceStore(std::move(preferences));
    stored->setDouble(kScaleKey, 0.8);
    ASSERT_FALSE(test::awaitOutcome(DictationTypographyController::ensureLoaded()).error);
    EXPECT_DOUBLE_EQ(AppFontSizes::scale(), 0.8);
    // WHEN the preference changes and the load is asked for again THEN it is not read again
    stored->setDouble(kScaleKey, 1.2);
    // The new value 1.2 lies inside the 0.75 to 1.25 bounds, so a second read would show up as 1.2
    // and could not be hidden by clamping.
    ASSERT_FALSE(test::awaitOutcome(DictationTypographyController::ensureLoaded()).error);
    EXPECT_DOUBLE_EQ(AppFontSizes::scale(), 0.8);
    // There is no fixture here to reset the shared scale.
    DictationTypographyController::update(1.0);
}

// The page stores its font size in builtSize, so a test can tell under which scale it was built:
// 20 at scale 1.0 and 25 at 1.25.
const QByteArray kScopes = R"(
import QtQuick
import Corvanta.Shell
import Corvanta.Corpus

Window {
    width: 360
    height: 160
    visible: true
    color: "white"

    DictationFontScaleScope {
        objectName: "outer"
        anchors.fill: parent
        Rectangle {
            objectName: "page"
            color: "#f4f1ea"
            property int builtSize: AppFontSizes.s20
            DictationFontScaleScope {
                objectName: "inner"
                anchors.fill: parent
                Text {
                    objectName: "label"
                    x: 16; y: 16
                    text: "单词 apple"
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s20
                }
            }
        }
    }
}
)";

class FontScaleScopeViewTest : public ::testing::Test {
protected:
    void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/")); }
    void TearDown() override { DictationTypographyController::update(1.0); }

    // As a fixture member the engine outlives the QML object, which is local to the test body.
    QQmlEngine engine;
};

TEST_F(FontScaleScopeViewTest, onlyTheOuterScopeListensAndRebuildsItsPageOnAScaleChange) {
    // GIVEN a page wrapped in two nested scopes
    auto object = testing::createQmlObjectFromSource(engine, kScopes);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_NE(window, nullptr);
    auto* outer = qobject_cast<DictationFontScaleScope*>(
        testing::findItem(window->contentItem(), QStringLiteral("outer")));
    auto* inner = qobject_cast<DictationFontScaleScope*>(
        testing::findItem(window->contentItem(), QStringLiteral("inner")));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // THEN only the outer one listens, and the page fills it
    EXPECT_TRUE(outer->isListening());
    EXPECT_FALSE(inner->isListening());
    QQuickItem* page = outer->contentItem();
    ASSERT_NE(page, nullptr);
    // The page sets no size of its own, so 360 shows that the scope stretched it to the window's
    // width.
    EXPECT_EQ(page->width(), 360);
    EXPECT_EQ(page->property("builtSize").toInt(), 20);
    testing::saveScreenshot(*window, QStringLiteral("dictation_font_scale_scope.png"), 0);

    // WHEN the font scale changes
    const QPointer<QQuickItem> oldPage = page;
    // The new page is expected as soon as this call returns: contentItem() is read next without
    // running the event loop.
    DictationTypographyController::update(1.25);
    // THEN the page is built again once, under the new scale, with a fresh inner scope
    QQuickItem* rebuilt = outer->contentItem();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, oldPage.data());
    EXPECT_EQ(rebuilt->property("builtSize").toInt(), 25);
    auto* newInner =
        qobject_cast<DictationFontScaleScope*>(testing::findItem(rebuilt, QStringLiteral("inner")));
    ASSERT_NE(newInner, nullptr);
    EXPECT_FALSE(newInner->isListening());
    // The old page may be destroyed later than the swap, so the event loop runs for up to two
    // seconds until the QPointer turns null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return oldPage.isNull(); }, 2000));
    testing::saveScreenshot(*window, QStringLiteral("dictation_font_scale_scope_rebuilt.png"), 0);
}

}  // namespace
}  // namespace corvanta
