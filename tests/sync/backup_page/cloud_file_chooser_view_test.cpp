// The cloud file chooser over a window: it lists the files newest first with their count, closes
// only by its buttons, and answers the chosen file or none.
#include "widgets/practice_data_cloud_import_dialog/practice_data_cloud_import_dialog.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "eventually.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// Shows the real chooser in a QML window and drives it with mouse clicks.
class CloudFileChooserView : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped, so no test runs without texts or a
    // window.
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        ASSERT_TRUE(view.open(engine,
                              testing::overlayWindowSource(
                                  {}, R"(Item { objectName: "chooser-host"; anchors.fill: parent })",
                                  QSize(1000, 700)),
                              1000, QStringLiteral("chooser-host")));
    }
    void TearDown() override { view.close(); }

    // Opens the chooser on `files` and runs `act` once it shows; gives its answer.
    std::optional<PracticeDataFile> choose(std::vector<PracticeDataFile> files,
                                           const std::function<void()>& act) {
        // The outer optional tells whether the dialog has answered, the inner one which file it
        // gave; declining fills the outer and leaves the inner empty.
        std::optional<std::optional<PracticeDataFile>> answer;
        auto run = [&]() -> QCoro::Task<> {
            answer = co_await showPracticeDataCloudImportDialog(view.item("chooser-host"),
                                                                std::move(files));
        };
        // The coroutine reads its captures through `run`, so both `run` and `answer` must stay
        // alive until the dialog has answered.
        QCoro::Task<> task = run();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view.shown("practice-data-cloud-import-decline"); }, 5000));
        act();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        // A timeout also returns no file, but the check above has failed the test by then.
        return answer.value_or(std::nullopt);
    }

    // Declared before the window, so the engine is destroyed after it.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(CloudFileChooserView, anEmptyListShowsTheCountAndOnlyTheDeclineClosesIt) {
    const auto chosen = choose({}, [&] {
        EXPECT_TRUE(view.text("practice-data-cloud-import-count").contains(u'0'));
        // A tap outside the dialog leaves it open.
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, QPoint(5, 5));
        // Still shown after the outside click, so the answer below can only come from the button.
        EXPECT_TRUE(view.shown("practice-data-cloud-import-decline"));
        testing::clickCentre(view.window(), view.item("practice-data-cloud-import-decline"));
    });
    EXPECT_EQ(chosen, std::nullopt);
}

// The files are passed oldest first, so the newest one in row 0 proves that the dialog sorts them
// itself.
TEST_F(CloudFileChooserView, theFirstRowImportsTheNewestFile) {
    const auto chosen = choose(
        {PracticeDataFile{"1700000000.json", "", "", 10},
         PracticeDataFile{"1800000000.json", "", "", 20}},
        [&] {
            testing::saveScreenshot(*view.window(), QStringLiteral("cloud_file_chooser.png"), 200);
            testing::clickCentre(view.window(), view.item("practice-data-cloud-import-row-0"));
        });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("1800000000.json"));
}

}  // namespace
}  // namespace corvanta
