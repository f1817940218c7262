// The data backup page in QML over a state on a fake service: it loads without a warning, puts
// the two panels side by side from 900 pixels and behind tabs below, with screenshots.
#include "pages/data_backup/data_backup_page_state.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "eventually.h"
#include "practice_account_fixture.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

const QString kLearner = QStringLiteral("learner@corvanta.test");

// Both calls finish without suspending, and each returns two entries, so the page has rows 0 and 1
// to look up in either list.
class ListedBackups final : public DataBackupService {
public:
    QCoro::Task<std::vector<LocalBackupFile>> loadLocalBackups() override {
        co_return std::vector<LocalBackupFile>{
            {"current", "", 52000, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), true},
            {"a.json", "/b/a.json", 1500000, QDateTime(QDate(2024, 3, 4), QTime(20, 0)), false}};
    }
    QCoro::Task<std::vector<PracticeDataFile>> loadCloudHistory(LoginUser) override {
        co_return std::vector<PracticeDataFile>{
            PracticeDataFile{"1709600000.json", "", "", 2048},
            PracticeDataFile{"1709500000.json", "BRIMWELL", "", 999}};
    }
};

class DataBackupPageView : public ::testing::TestWithParam<int> {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the page is never opened over a
    // state whose loadUser did not give true.
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        LoginUser user;
        user.email = kLearner;
        state.setUser(user);
        state.setServiceFactory([] { return std::make_shared<ListedBackups>(); });
        ASSERT_TRUE(test::awaitOutcome(state.loadUser()).value);
    }

    // Members are destroyed in reverse order: the view goes first, then the engine, and only then
    // the state that the QML reads through a raw pointer. Keep this order.
    testing::PracticeAccountFixture account{kLearner};
    DataBackupPageState state;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_P(DataBackupPageView, showsBothListsSideBySideWhenWideAndAsTabsWhenNarrow) {
    const int width = GetParam();
    const bool wide = width >= 900;
    // Must come before open, because the page source reads "given" when it is created. The engine
    // does not take ownership of the state.
    engine.rootContext()->setContextProperty(QStringLiteral("given"), &state);
    {
        // Created before the page loads, so that loading warnings are caught too.
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_TRUE(view.open(engine,
                              testing::overlayWindowSource(
                                  "Corvanta.DataBackup", "DataBackupPage { givenState: given }"),
                              width,
                              wide ? "data-backup-cloud-row-0" : "data-backup-mobile-tab-menu"));
        EXPECT_EQ(view.shown("data-backup-desktop-body"), wide);
        EXPECT_EQ(view.shown("data-backup-mobile-body"), !wide);
        EXPECT_TRUE(view.shown("data-backup-primary-toolbar"));
        if (wide) {
            EXPECT_TRUE(view.shown("data-backup-local-row-1"));
            EXPECT_TRUE(view.shown("data-backup-current-backup"));
            EXPECT_TRUE(view.shown("data-backup-local-use-1"));
            const QQuickItem* cloud = view.item("data-backup-cloud-panel");
            const QQuickItem* local = view.item("data-backup-local-panel");
            ASSERT_TRUE(cloud && local);
            // x() alone is relative to each item's own parent, so both origins are mapped into the
            // scene before they are compared.
            EXPECT_LT(cloud->mapToScene({0, 0}).x(), local->mapToScene({0, 0}).x());
        } else {
            EXPECT_TRUE(view.shown("data-backup-cloud-row-0"));
            EXPECT_FALSE(view.shown("data-backup-local-row-0"));
            // The tab is changed through the state, not by a click, and the local rows may appear
            // only after events have run, hence the polling for up to 5 s.
            state.setMobileTab(1);
            ASSERT_EVENTUALLY(view.shown("data-backup-local-row-1"), 5000);
        }
        // In the narrow run this comes after the tab change, so data_backup_page_700.png shows the
        // local list.
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("data_backup_page_%1.png").arg(width), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
    }
    view.close();
}

// One width on each side of the 900 limit: 1200 takes the wide branch, 700 the tabs.
INSTANTIATE_TEST_SUITE_P(Widths, DataBackupPageView, ::testing::Values(1200, 700));

}  // namespace
}  // namespace corvanta
