// The module's entry against the stand-in backend: a fresh start and the demo login land on the
// home page, whose feature shortcuts open their tool pages, every tool destination shows its page
// (or the pending one), and the account pill shows the demo's letter; wide and narrow screenshots.
#include "app_end_to_end.h"

#include "pages/home/tool_destination.h"

namespace corvanta {
namespace {

class HomeOverviewEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    QString shownText(const QString& name) const {
        QQuickItem* found = shownOne(name);
        return found ? found->property("text").toString() : QString();
    }
};

TEST_F(HomeOverviewEndToEnd, startAndDemoLoginLandOnTheOverviewWhoseShortcutsOpenTheirTools) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));
    EXPECT_FALSE(shown(QStringLiteral("app-pending-page")));
    EXPECT_EQ(shownText(QStringLiteral("tools-feature-module-subtitle-more-wrong-words")),
              QStringLiteral("0"));
    EXPECT_TRUE(shown(QStringLiteral("home-client-download-button")));
    screenshot(QStringLiteral("home_overview_e2e_guest_wide.png"));

    // A guest's pill leads to the account centre, or to the login while that page is missing.
    clickSettled(QStringLiteral("home-profile-account-button"));
    ASSERT_TRUE(waitFor([&] {
        return location() == QStringLiteral("/profile") || location() == QStringLiteral("/login");
    })) << location().toStdString();
    go(QStringLiteral("/login"));
    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("home-profile-avatar-letter")) == QStringLiteral("D");
    }));
    screenshot(QStringLiteral("home_overview_e2e_wide.png"));

    // A shortcut replaces the location with its tool, whose page shows; back on "/" the
    // overview shows again.
    clickSettled(QStringLiteral("tools-feature-module-more-wrong-words"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/home/words-card"); }))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-page")); }));
    go(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));

    clickSettled(QStringLiteral("tools-feature-module-data-backup"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/home/data-backup"); }))
        << location().toStdString();

    // Every destination replaces the location with its route and shows its page: the built
    // ones, else the router's pending page until its tool lands.
    using D = ToolDestination;
    const std::pair<D, const char*> pages[] = {
        {D::Overview, "home-page"},
        {D::ArticleListening, "article-listening-page"},
        {D::LearningStatistics, "app-pending-page"},
        {D::ReviewManager, "review-plan-page"},
        {D::ReviewCalendar, "review-plan-page"},
        {D::ReviewGuide, "review-plan-page"},
        {D::History, "history-page"},
        {D::PdfWordBook, "app-pending-page"},
        {D::WrongWords, "wrong-words-page"},
        {D::WrongWordExport, "wrong-word-export-page"},
        {D::Notes, "learning-notes-page"},
        {D::DataBackup, "data-backup-page"},
    };
    for (const auto& [destination, page] : pages) {
        goToTool(destination);
        const QString route = toolDestinationRoute(destination);
        EXPECT_TRUE(waitFor([&] { return location() == route && shown(QString::fromLatin1(page)); }))
            << route.toStdString() << " at " << location().toStdString();
    }
    goToTool(D::Overview);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));

    // Narrow: the banner header with the icon-only download button and no account pill.
    window->resize(700, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-mobile-overview")); }));
    EXPECT_FALSE(shown(QStringLiteral("home-profile-account-button")));
    EXPECT_TRUE(shown(QStringLiteral("tools-feature-modules-card")));
    screenshot(QStringLiteral("home_overview_e2e_narrow.png"));
    window->resize(1280, 800);
}

}  // namespace
}  // namespace corvanta
