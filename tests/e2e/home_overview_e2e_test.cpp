// The module's entry against the stand-in backend: a fresh start and the demo login land on the
// home page, whose banners turn and open only their web link, whose feature shortcuts open their
// tool pages, every tool destination shows its page (or the pending one), and the account pill
// shows the demo's letter; today's plan section dictated from the practice zone counts in the
// ring and the figures on the home and still does after a restart, and the playback card opens
// a listen-only dictation of the picked section; wide and narrow screenshots.
#include "app_end_to_end.h"

#include "fake_url_launcher.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "pages/home/tool_destination.h"
#include "theme_controller.h"
#include "tools_overview_header_carousel_state.h"

namespace corvanta {
namespace {

class HomeOverviewEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        // No browser here: the launcher records the links it is handed.
        installUrlLauncher(launcher);
    }
    void TearDown() override {
        installUrlLauncher(nullptr);
        AppEndToEnd::TearDown();
    }

    QStringList launchedUrls() const {
        QStringList urls;
        for (const FakeUrlLauncher::Launch& launch : launcher->launches) {
            urls.append(launch.url.toString());
        }
        return urls;
    }

    // Turns the carousel to banner `index` as its dot does, then taps the banner's picture.
    // Taps a feature module until its tool opens: the overview can rebuild its row right after
    // it shows again, and a tap then lands on a neighbour, whose tool is left again.
    void openModule(const QString& module, const QString& route) {
        for (int attempt = 0; attempt < 4 && location() != route; ++attempt) {
            if (location() != QStringLiteral("/")) {
                go(QStringLiteral("/"));
            }
            ASSERT_TRUE(waitFor([&] {
                return location() == QStringLiteral("/") &&
                       shown(QStringLiteral("tools-desktop-overview"));
            })) << location().toStdString();
            ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("tools-feature-module-") + module));
            waitFor([&] { return location() != QStringLiteral("/"); }, 10000);
        }
        EXPECT_EQ(location(), route) << module.toStdString();
    }

    void tapBanner(ToolsOverviewHeaderCarouselState* banners, int index) {
        ASSERT_TRUE(waitFor([&] { return !banners->animating(); }));
        banners->goTo(index);
        ASSERT_TRUE(
            waitFor([&] { return banners->currentIndex() == index && !banners->animating(); }));
        ASSERT_NO_FATAL_FAILURE(
            clickSettled(QStringLiteral("tools-home-announcement-carousel-image-%1").arg(index)));
    }

    QString shownText(const QString& name) const {
        QQuickItem* found = shownOne(name);
        return found ? found->property("text").toString() : QString();
    }

    // The home's learning-data figures as the learner reads them.
    QString practisedWords() const {
        return shownText(QStringLiteral("tools-learning-data-stat-practiced-words-value"));
    }
    QString ringSections() const {
        return shownText(QStringLiteral("tools-learning-data-ring-sections"));
    }
    QString wrongWords() const {
        return shownText(QStringLiteral("tools-learning-data-metric-wrong-words-value"));
    }

    void waitForHome() {
        ASSERT_TRUE(waitFor([&] {
            return shown(QStringLiteral("tools-desktop-overview")) ||
                   shown(QStringLiteral("tools-mobile-overview"));
        }, 30000)) << location().toStdString();
    }

    // The practice cards' picture tiles as drawn: pale in the light theme, dark in the dark one.
    void expectPictureTiles(bool dark) {
        for (int i = 0; i < 3; ++i) {
            testing::waitForFrame(*window, 100);
        }
        const QList<QQuickItem*> tiles = testing::findItems(
            window->contentItem(), QStringLiteral("tools-lifefit-meal-card-picture-tile"));
        ASSERT_EQ(tiles.size(), 3);
        for (QQuickItem* tile : tiles) {
            const double lightness = testing::meanLightness(testing::grabItem(tile));
            if (dark) {
                EXPECT_LT(lightness, 0.4);
            } else {
                EXPECT_GT(lightness, 0.7);
            }
        }
    }

    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();
};

TEST_F(HomeOverviewEndToEnd, startAndDemoLoginLandOnTheOverviewWhoseShortcutsOpenTheirTools) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));
    EXPECT_FALSE(shown(QStringLiteral("app-route-notice-page")));
    EXPECT_EQ(shownText(QStringLiteral("tools-feature-module-subtitle-more-wrong-words")),
              QStringLiteral("0"));
    EXPECT_TRUE(shown(QStringLiteral("home-client-download-button")));
    // A banner still loading shows its ring inside the strip, never beside the header's controls.
    const QQuickItem* strip = shownOne(QStringLiteral("tools-home-announcement-carousel-page-view"));
    ASSERT_TRUE(strip);
    const QRectF stripArea = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    for (QQuickItem* ring :
         testing::findItems(window->contentItem(), QStringLiteral("app-image-loading-indicator"))) {
        if (ring->isVisible()) {
            const QPointF centre = ring->mapToScene(QPointF(ring->width() / 2, ring->height() / 2));
            EXPECT_TRUE(stripArea.contains(centre)) << centre.x() << "," << centre.y();
        }
    }
    screenshot(QStringLiteral("home_overview_e2e_guest_wide.png"));

    // The practice cards' pictures sit on tiles of the theme: no white squares in the dark.
    window->resize(1280, 1200);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-lifefit-meal-card-playback")); }));
    ASSERT_NO_FATAL_FAILURE(expectPictureTiles(false));
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    ASSERT_NO_FATAL_FAILURE(expectPictureTiles(true));
    screenshot(QStringLiteral("home_overview_e2e_guest_dark.png"));
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    window->resize(1280, 800);

    // The banners: next turns the page; the first one's link reaches the URL launcher with the
    // stand-in's welcome page, the third one, without a link, nothing.
    QQuickItem* carousel = shownOne(QStringLiteral("tools-home-announcement-carousel"));
    ASSERT_TRUE(carousel);
    auto* banners = carousel->property("carouselState").value<ToolsOverviewHeaderCarouselState*>();
    ASSERT_TRUE(banners);
    ASSERT_TRUE(waitFor([&] { return banners->count() == 3; }));
    clickSettled(QStringLiteral("tools-home-announcement-carousel-next"));
    EXPECT_TRUE(waitFor([&] { return banners->currentIndex() == 1 && !banners->animating(); }));
    ASSERT_NO_FATAL_FAILURE(tapBanner(banners, 0));
    ASSERT_TRUE(waitFor([&] { return !launcher->launches.isEmpty(); }));
    const QString welcome = server.origin() + QStringLiteral("/pages/welcome.html");
    EXPECT_EQ(launchedUrls(), QStringList{welcome});
    EXPECT_EQ(launcher->launches.first().mode, UrlLaunchMode::externalApplication);
    ASSERT_NO_FATAL_FAILURE(tapBanner(banners, 2));
    // Nothing to open is dropped at once: a tap on the first banner after it is the next launch.
    ASSERT_NO_FATAL_FAILURE(tapBanner(banners, 0));
    ASSERT_TRUE(waitFor([&] { return launcher->launches.size() == 2; }));
    EXPECT_EQ(launchedUrls(), QStringList(2, welcome));
    window->resize(800, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-mobile-overview")); }));
    screenshot(QStringLiteral("home_overview_e2e_guest_narrow.png"));
    window->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));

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
    ASSERT_NO_FATAL_FAILURE(openModule(QStringLiteral("more-wrong-words"),
                                       QStringLiteral("/home/words-card")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-page")); }));
    go(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));

    ASSERT_NO_FATAL_FAILURE(openModule(QStringLiteral("data-backup"),
                                       QStringLiteral("/home/data-backup")));
    // The learning statistics' one way in on a wide window.
    ASSERT_NO_FATAL_FAILURE(openModule(QStringLiteral("learning-statistics"),
                                       QStringLiteral("/home/learning-statistics")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-statistics-page")); }));

    // Every tool destination replaces the location with its route and shows its page, opened
    // as a learner opens it (the rail, else the overview's module).
    using D = ToolDestination;
    const std::pair<D, const char*> pages[] = {
        {D::Overview, "home-page"},
        {D::ArticleListening, "article-listening-page"},
        {D::LearningStatistics, "learning-statistics-page"},
        {D::ReviewManager, "review-plan-page"},
        {D::History, "history-page"},
        {D::PdfWordBook, "pdf-word-book-scaffold"},
        {D::WrongWords, "wrong-words-page"},
        {D::WrongWordExport, "wrong-word-export-page"},
        {D::Notes, "learning-notes-page"},
        {D::DataBackup, "data-backup-page"},
    };
    for (const auto& [destination, page] : pages) {
        const QString route = toolDestinationRoute(destination);
        ASSERT_NO_FATAL_FAILURE(go(route));
        EXPECT_TRUE(waitFor([&] { return location() == route && shown(QString::fromLatin1(page)); }))
            << route.toStdString() << " at " << location().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));

    // Each feature module reaches its destination, and the overview returns; wide enough for
    // the whole row.
    window->resize(1920, 800);
    const std::pair<const char*, const char*> modules[] = {
        {"more-word-dictation", "/study"},
        {"more-article-listening", "/home/article-listening"},
        {"review-plan", "/home/review-manager"},
        {"notes", "/home/notes"},
        {"pdf-word-book", "/home/pdf-word-book"},
        {"more-history", "/home/history"},
        {"more-wrong-words", "/home/words-card"},
        {"wrong-word-export", "/home/wrong-word-export"},
        {"data-backup", "/home/data-backup"},
        {"more-personal-vocabulary", "/vocabulary"},
    };
    for (const auto& [module, route] : modules) {
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/")));
        ASSERT_TRUE(waitFor([&] {
            return location() == QStringLiteral("/") &&
                   shown(QStringLiteral("tools-desktop-overview"));
        })) << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(openModule(QLatin1String(module), QLatin1String(route)));
    }
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-desktop-overview")); }));
    window->resize(1280, 800);

    // Narrow: the banner header with the icon-only download button and no account pill.
    window->resize(700, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-mobile-overview")); }));
    EXPECT_FALSE(shown(QStringLiteral("home-profile-account-button")));
    EXPECT_TRUE(shown(QStringLiteral("tools-feature-modules-card")));
    screenshot(QStringLiteral("home_overview_e2e_narrow.png"));
    // Every shortcut is on screen, whole: none waits beyond the edge for a sideways wheel.
    for (const auto& [module, route] : modules) {
        QQuickItem* shortcut = shownOne(QStringLiteral("tools-feature-module-") + QLatin1String(module));
        ASSERT_TRUE(shortcut) << module;
        const QRectF area = shortcut->mapRectToScene(QRectF(0, 0, shortcut->width(), shortcut->height()));
        EXPECT_GE(area.left(), 0) << module;
        EXPECT_LE(area.right(), window->width()) << module;
    }
    // The article card names what it counts: no "???" and no bare "5+122".
    const QString articles = shownText(QStringLiteral("tools-lifefit-meal-card-tutorial-count"));
    EXPECT_FALSE(articles.contains(QLatin1Char('+')) || articles.contains(QStringLiteral("???")))
        << articles.toStdString();
    window->resize(1280, 800);
}

TEST_F(HomeOverviewEndToEnd, aSectionDictatedFromThePracticeZoneCountsOnTheHomeAndAfterARestart) {
    constexpr const char* kBook = "everyday-english-words";
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    // Tall enough for the practice zone below the learning-data card.
    window->resize(1280, 1300);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitForHome());

    // The header's banners: the stand-in's three, with dots and the next button.
    QQuickItem* carousel = shownOne(QStringLiteral("tools-home-announcement-carousel"));
    ASSERT_TRUE(carousel);
    auto* banners = carousel->property("carouselState").value<ToolsOverviewHeaderCarouselState*>();
    ASSERT_TRUE(banners);
    ASSERT_TRUE(waitFor([&] { return banners->count() == 3; }));
    EXPECT_TRUE(shown(QStringLiteral("tools-home-announcement-carousel-dot-2")));
    clickSettled(QStringLiteral("tools-home-announcement-carousel-next"));
    EXPECT_TRUE(waitFor([&] { return banners->currentIndex() == 1 && !banners->animating(); }));

    ASSERT_TRUE(waitFor([&] { return !practisedWords().isEmpty(); }));
    const int practisedBefore = practisedWords().toInt();
    const int wrongBefore = wrongWords().toInt();

    // Without a plan, today's ring has no section.
    EXPECT_EQ(ringSections(), QStringLiteral("0/0"));

    // The word card leads to the study section; there a plan over the demo book is made and
    // today's section dictated with two wrong answers.
    clickSettled(QStringLiteral("tools-lifefit-meal-card-word-card-start"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study"); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook)));
    click(QStringLiteral("active-plan-start-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    const QList<WordData> words = state()->wordList();
    ASSERT_GT(words.size(), 2);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));
    ASSERT_NO_FATAL_FAILURE(answerTheRestRight(2));
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
    click(QStringLiteral("dictation-completion-close"));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));
    window->resize(1280, 1300);

    // Back on "/", today's ring and the figures count the section.
    go(QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(waitForHome());
    const QString practisedAfter = QString::number(practisedBefore + words.size());
    ASSERT_TRUE(waitFor([&] { return practisedWords() == practisedAfter; }, 30000))
        << practisedWords().toStdString() << " not " << practisedAfter.toStdString();
    EXPECT_TRUE(waitFor([&] { return ringSections() == QStringLiteral("1/1"); }, 30000))
        << ringSections().toStdString();
    EXPECT_TRUE(waitFor([&] { return wrongWords().toInt() >= wrongBefore + 2; }))
        << wrongWords().toStdString();
    const QString wrongAfter = wrongWords();
    screenshot(QStringLiteral("home_overview_e2e_counted_wide.png"));
    window->resize(700, 900);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-mobile-overview")); }));
    ASSERT_TRUE(waitFor([&] { return practisedWords() == practisedAfter; }));
    screenshot(QStringLiteral("home_overview_e2e_counted_narrow.png"));
    window->resize(1280, 1300);

    // The playback card opens the picker; the picked section opens listen-only.
    clickSettled(QStringLiteral("tools-lifefit-meal-card-playback-start"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("word-book-data-selector-confirm")); },
                        30000));
    QQuickItem* picker = shownOne(QStringLiteral("word-book-data-selector-dialog"));
    ASSERT_TRUE(picker);
    QObject* choice = picker->property("selectorState").value<QObject*>();
    ASSERT_TRUE(choice);
    // The demo book's first section (the review plan may be listed before it).
    const int book =
        choice->property("bookLabels").toStringList().indexOf(QStringLiteral("Everyday English Words"));
    ASSERT_GE(book, 0) << choice->property("bookLabels").toStringList().join(',').toStdString();
    ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("words.text"), book));
    ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("chapter.text"), 0));
    ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("section.actions"), 0));
    EXPECT_EQ(choice->property("bookIndex").toInt(), book);
    screenshot(QStringLiteral("home_overview_e2e_playback_picker_wide.png"));
    clickSettled(QStringLiteral("word-book-data-selector-confirm"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    // The plan's dictation page may still be held by the study branch: the one shown counts.
    const auto shownScope = [&]() -> DictationPageScope* {
        QQuickItem* page = shownOne(QStringLiteral("dictation-page"));
        return page ? page->property("scope").value<DictationPageScope*>() : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return shownScope() && shownScope()->listenOnly(); }, 60000));
    screenshot(QStringLiteral("home_overview_e2e_playback_wide.png"));

    // Quit and start again: the figures are read back from the stored data.
    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(1280, 1300);
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance() &&
               AuthSessionController::instance()->isAuthenticated();
    }, 60000));
    go(QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(waitForHome());
    ASSERT_TRUE(waitFor([&] { return practisedWords() == practisedAfter; }, 30000))
        << practisedWords().toStdString();
    EXPECT_EQ(wrongWords(), wrongAfter);
    EXPECT_TRUE(waitFor([&] { return ringSections() == QStringLiteral("1/1"); }, 30000))
        << ringSections().toStdString();
    screenshot(QStringLiteral("home_overview_e2e_restarted_wide.png"));
}

}  // namespace
}  // namespace corvanta
