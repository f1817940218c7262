// The module's entry against the stand-in backend, walked signed out and signed in: every route
// of the route table, every destination of the main rail, the narrow bottom bar and the tool
// rail, the account menu, the home's cards, the plan screens, the vocabulary page and the
// wrong-words page. Every page reached shows its own content: never the pending page's text,
// never an empty page or pane, never a page left loading, and no warning on the way. A
// screenshot of every page reached.
#include "vocabulary_end_to_end.h"

#include "pages/home/tool_destination.h"
#include "pages/main/main_page_layout_state.h"
#include "router/app_route_pages.h"
#include "router/app_routes.h"

#include <QRegularExpression>

namespace corvanta {
namespace {

const QString kPendingText = QStringLiteral("This page is not available yet.");
constexpr const char* kBook = "everyday-english-words";

// Every item under `root` whose object name matches and that shows.
void collectShown(QQuickItem* root, const std::function<bool(const QString&)>& matches,
                  QList<QQuickItem*>& found) {
    if (!root->isVisible() || root->opacity() <= 0) {
        return;
    }
    if (matches(root->objectName()) && root->width() > 0 && root->height() > 0) {
        found.append(root);
    }
    for (QQuickItem* child : root->childItems()) {
        collectShown(child, matches, found);
    }
}

void collectShown(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& found) {
    collectShown(root, [&](const QString& name) { return name.startsWith(prefix); }, found);
}

// The vocabulary fixture's file pickers and helpers serve the walk of the vocabulary page.
class AppWalkEndToEnd : public VocabularyEndToEnd {
protected:
    void TearDown() override {
        if (warnings) {
            QStringList seen = warnings->warnings();
            for (const QString& provoked : provokedWarnings) {
                seen.removeAll(provoked);
            }
            EXPECT_TRUE(seen.isEmpty()) << "QML warnings:\n"
                                        << seen.join(QLatin1Char('\n')).toStdString();
            const QStringList missing = requestsTheStandInCouldNotAnswer();
            EXPECT_TRUE(missing.isEmpty()) << "asked the stand-in for what it has not:\n"
                                           << missing.join(QLatin1Char('\n')).toStdString();
        }
        VocabularyEndToEnd::TearDown();
        warnings.reset();
    }

    void engineMade() override {
        warnings = std::make_unique<testing::QmlWarningCollector>(engine->qmlEngine());
    }

    // The host of the page on top, once that page is made.
    QQuickItem* topPageHost() const {
        const QString name = QStringLiteral("app-route-page:") + location();
        for (QQuickItem* host : testing::findItems(window->contentItem(), name)) {
            if (host->isVisible() && host->width() > 0 && host->property("ready").toBool()) {
                return host;
            }
        }
        return nullptr;
    }

    // The page's panes (the plan's) that show nothing.
    QStringList emptyPanes(QQuickItem* host) const {
        QList<QQuickItem*> panes;
        collectShown(host, QStringLiteral("learning-plan-pane:"), panes);
        QStringList empty;
        for (QQuickItem* pane : panes) {
            if (testing::visibleTextsUnder(pane).isEmpty()) {
                empty << pane->objectName();
            }
        }
        return empty;
    }

    // The page's loading views that show ("learning-plan-loading", "dictation-route-restoring").
    static QStringList loadingViews(QQuickItem* host) {
        static const QRegularExpression loading(
            QStringLiteral("-(loading|loading-page|restoring|preparing)$"));
        QList<QQuickItem*> found;
        collectShown(host, [](const QString& name) { return loading.match(name).hasMatch(); },
                     found);
        QStringList names;
        for (QQuickItem* view : found) {
            names << view->objectName();
        }
        return names;
    }

    // The page on top as the learner reached it by `step`: at `expected` when given, done
    // loading, with text of its own in the page and in each of its panes, and never the pending
    // page's text.
    void expectRealPage(const QString& step, const QString& expected = {}) {
        if (!expected.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return location() == expected; }, 15000))
                << step.toStdString() << " ends on " << location().toStdString();
        }
        QStringList texts;
        QStringList empty;
        QStringList loading;
        const bool filled = waitFor(
            [&] {
                QQuickItem* host = topPageHost();
                texts = host ? testing::visibleWordsUnder(host) : QStringList();
                empty = host ? emptyPanes(host) : QStringList();
                loading = host ? loadingViews(host) : QStringList();
                return !texts.isEmpty() && empty.isEmpty() && loading.isEmpty() &&
                       !texts.contains(kPendingText);
            },
            15000);
        QString file = step;
        file.replace(QRegularExpression(QStringLiteral(" /$")), QStringLiteral(" root"));
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        testing::waitForFrame(*window, 200);
        const QImage image = window->grabWindow();
        EXPECT_TRUE(image.save(QStringLiteral("app_walk_%1.png").arg(file)));
        EXPECT_TRUE(filled) << step.toStdString() << " at " << location().toStdString()
                            << ": texts [" << texts.join(u'|').toStdString() << "] empty panes ["
                            << empty.join(u',').toStdString() << "] loading ["
                            << loading.join(u',').toStdString() << "]";
        EXPECT_FALSE(testing::visibleTexts(*window).contains(kPendingText))
            << step.toStdString() << " at " << location().toStdString();
        // One state at a time: never still loading and failed together.
        const QStringList shownTexts = testing::visibleTexts(*window);
        EXPECT_FALSE(shownTexts.contains(UiI18n::tr(QStringLiteral("loading.page.data"))) &&
                     shownTexts.contains(UiI18n::tr(QStringLiteral("client.list.load.failed"))))
            << step.toStdString() << " at " << location().toStdString();
    }

    // Every location of the route table: each pattern once, each plan stage, the redirect.
    static QStringList routeLocations() {
        QStringList locations;
        for (const QString& pattern : AppRoutePages::pagePatterns()) {
            if (pattern == QStringLiteral("/study/plan/:stage")) {
                for (int stage = 0; stage <= static_cast<int>(LearningPlanStage::settings);
                     ++stage) {
                    locations << QStringLiteral("/study/plan/") +
                                     learningPlanStageName(static_cast<LearningPlanStage>(stage));
                }
                continue;
            }
            locations << pattern;
        }
        locations << QStringLiteral("/home/wrong-words");
        return locations;
    }

    // The login page has no control that leads back into the app: a visitor sent there (or on
    // the way) goes home by its address.
    void leaveTheLogin() {
        if (waitFor([&] { return location() == QStringLiteral("/login"); }, 1000)) {
            goToAddress(QStringLiteral("/"));
            waitFor([&] { return location() == QStringLiteral("/"); }, 5000);
        }
    }

    // Each route, by the clicks that reach it, else by its address: the start's loading page,
    // the not-found page, the dictation without a chosen section, the review page's calendar
    // and guide (its tabs keep the page's location; the tool walk clicks them), the wrong-words
    // alias, the plan's stages (a learner without a plan has no card to open them by; the plan
    // walk clicks those a plan gives), and the login signed in (reached by logging out, last) or
    // from the network card (whose way there gives the session up; every sign-in takes the
    // login button's).
    // The redirect may send it elsewhere (a visitor's "/dictation" to the login), and wherever
    // it ends is a real page.
    void walkRoutes(const QString& tag) {
        static const QStringList byAddress = {
            QStringLiteral("/loading"), QStringLiteral("/404"), QStringLiteral("/dictation"),
            QStringLiteral("/home/review-calendar"), QStringLiteral("/home/review-guide"),
            QStringLiteral("/home/wrong-words")};
        const bool signedIn = AuthSessionController::instance() &&
                              AuthSessionController::instance()->isAuthenticated();
        for (const QString& route : routeLocations()) {
            const bool planStage = route.startsWith(QStringLiteral("/study/plan/")) &&
                                   route != QStringLiteral("/study/plan/book-selection");
            if (byAddress.contains(route) || planStage ||
                (route == QStringLiteral("/login") &&
                 (signedIn || location() == QStringLiteral("/404")))) {
                goToAddress(route);
            } else {
                leaveTheLogin();
                ASSERT_NO_FATAL_FAILURE(go(route)) << route.toStdString();
            }
            ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" route ") + route));
        }
        go(QStringLiteral("/"));
    }

    // The rail's eight entries, tapped as the learner taps them.
    void walkMainRail(const QString& tag) {
        window->resize(1280, 800);
        const auto& items = mainPageDesktopItems();
        for (qsizetype i = 0; i < items.size(); ++i) {
            go(QStringLiteral("/"));
            const QString entry = QStringLiteral("primary-navigation-item:") + items[i].path;
            ASSERT_TRUE(waitFor([&] { return shown(entry); })) << entry.toStdString();
            for (int attempt = 0; attempt < 5 && location() != items[i].path; ++attempt) {
                click(entry);
                waitFor([&] { return location() == items[i].path; }, 3000);
            }
            ASSERT_NO_FATAL_FAILURE(
                expectRealPage(tag + QStringLiteral(" rail ") + items[i].path, items[i].path));
        }
    }

    // The narrow window's bottom bar: one entry per branch.
    void walkBottomBar(const QString& tag) {
        window->resize(600, 800);
        for (int branch = 0; branch < kMainPageBranchCount; ++branch) {
            go(QStringLiteral("/"));
            ASSERT_NO_FATAL_FAILURE(tapBottomBarEntry(branch));
            const QString root = mainPageBranchRootPath(branch);
            ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" bar ") + root, root));
        }
        window->resize(1280, 800);
    }

    // The tool destinations, each opened as a learner opens it (the rail, else the overview's
    // module; the review calendar and guide by the review page's tab strip); a visitor's
    // statistics ask for the login.
    void walkToolRail(const QString& tag) {
        const bool signedIn = AuthSessionController::instance() &&
                              AuthSessionController::instance()->isAuthenticated();
        for (int value = 0; value < kToolDestinationCount; ++value) {
            const auto destination = static_cast<ToolDestination>(value);
            const QString route = toolDestinationRoute(destination);
            leaveTheLogin();
            if (destination == ToolDestination::ReviewCalendar ||
                destination == ToolDestination::ReviewGuide) {
                ASSERT_NO_FATAL_FAILURE(
                    openReviewTab(destination == ToolDestination::ReviewCalendar ? 2 : 0));
                ASSERT_NO_FATAL_FAILURE(
                    expectRealPage(tag + QStringLiteral(" tool ") + route,
                                   toolDestinationRoute(ToolDestination::ReviewManager)));
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(go(route));
            const QString expected =
                signedIn || appRouteAllowsGuest(route) ? route : QStringLiteral("/login");
            ASSERT_NO_FATAL_FAILURE(
                expectRealPage(tag + QStringLiteral(" tool ") + route, expected));
        }
    }

    // The home's cards: each feature module, the learning-data card's entries and the practice
    // zone's cards, tapped on the wide overview.
    void walkHomeCards(const QString& tag) {
        window->resize(1920, 1000);
        const QStringList cards = {
            QStringLiteral("tools-feature-module-more-word-dictation"),
            QStringLiteral("tools-feature-module-more-article-listening"),
            QStringLiteral("tools-feature-module-review-plan"),
            QStringLiteral("tools-feature-module-notes"),
            QStringLiteral("tools-feature-module-pdf-word-book"),
            QStringLiteral("tools-feature-module-more-history"),
            QStringLiteral("tools-feature-module-more-wrong-words"),
            QStringLiteral("tools-feature-module-wrong-word-export"),
            QStringLiteral("tools-feature-module-data-backup"),
            QStringLiteral("tools-feature-module-more-personal-vocabulary"),
            QStringLiteral("tools-learning-data-content-card"),
            QStringLiteral("tools-learning-data-metric-history"),
            QStringLiteral("tools-learning-data-metric-wrong-words"),
            QStringLiteral("tools-learning-data-metric-review-plan"),
            QStringLiteral("tools-learning-data-stat-practiced-words"),
            QStringLiteral("tools-learning-data-stat-personal-vocabulary"),
            QStringLiteral("tools-lifefit-meal-card-word-card-start"),
            QStringLiteral("tools-lifefit-meal-card-tutorial-start"),
        };
        for (const QString& card : cards) {
            for (int attempt = 0; attempt < 4; ++attempt) {
                go(QStringLiteral("/"));
                ASSERT_TRUE(waitFor([&] {
                    return location() == QStringLiteral("/") && shown(card);
                })) << card.toStdString();
                ASSERT_NO_FATAL_FAILURE(clickSettled(card));
                if (waitFor([&] { return location() != QStringLiteral("/"); }, 5000)) {
                    break;
                }
            }
            EXPECT_NE(location(), QStringLiteral("/")) << card.toStdString();
            ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" card ") + card));
        }
        window->resize(1280, 800);
    }

    // The first shown item whose name starts with `prefix`, or null.
    QQuickItem* firstShown(const QString& prefix) const {
        QList<QQuickItem*> found;
        collectShown(window->contentItem(), prefix, found);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The active plan's other-sections popup, its first chapter open.
    void openOtherSections() {
        ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
        ASSERT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("active-plan-other-sections-button")); }, 30000));
        const QString chapter = QStringLiteral("dictation-chapter-header-") +
                                QLatin1String(kBook) + QStringLiteral("-0");
        for (int attempt = 0; attempt < 5 && !shown(chapter); ++attempt) {
            click(QStringLiteral("active-plan-other-sections-button"));
            waitFor([&] { return shown(chapter); }, 5000);
        }
        const QString prefix = QStringLiteral("dictation-section-actions-");
        for (int attempt = 0; attempt < 5 && !firstShown(prefix); ++attempt) {
            click(chapter);
            waitFor([&] { return firstShown(prefix) != nullptr; }, 5000);
        }
        ASSERT_TRUE(firstShown(prefix));
    }

    // From the other-sections popup: the first chapter's first section's action.
    void openFirstSectionAction(const QString& action) {
        ASSERT_NO_FATAL_FAILURE(openOtherSections());
        QQuickItem* menu = firstShown(QStringLiteral("dictation-section-actions-"));
        ASSERT_TRUE(menu);
        const QString entry = QStringLiteral("dictation-section-action-") + action;
        ASSERT_NO_FATAL_FAILURE(openMenuTo(menu->objectName(), entry));
        ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
    }

    std::unique_ptr<testing::QmlWarningCollector> warnings;
    // What the walk provokes on purpose (an unknown location).
    QStringList provokedWarnings;
};

// GIVEN a fresh start without a session WHEN the visitor walks every route, the rail, the tool
// destinations and the home's cards THEN each shows a real page.
TEST_F(AppWalkEndToEnd, aVisitorReachesOnlyRealPages) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("guest start"), QStringLiteral("/")));
    ASSERT_NO_FATAL_FAILURE(walkRoutes(QStringLiteral("guest")));
    ASSERT_NO_FATAL_FAILURE(walkMainRail(QStringLiteral("guest")));
    ASSERT_NO_FATAL_FAILURE(walkBottomBar(QStringLiteral("guest")));
    go(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("main-page-login-button")); }));
    // A tap while the home is still settling is lost: tap again until it leads on.
    for (int attempt = 0; attempt < 5; ++attempt) {
        click(QStringLiteral("main-page-login-button"));
        if (waitFor([&] { return location() == QStringLiteral("/profile"); }, 3000)) {
            break;
        }
    }
    ASSERT_NO_FATAL_FAILURE(
        expectRealPage(QStringLiteral("guest login button"), QStringLiteral("/profile")));
    ASSERT_NO_FATAL_FAILURE(walkToolRail(QStringLiteral("guest")));
    ASSERT_NO_FATAL_FAILURE(walkHomeCards(QStringLiteral("guest")));
}

// GIVEN the demo account signed in WHEN it walks every route, the rail, the tool destinations,
// the home's cards and the account menu THEN each shows a real page, and an unknown location
// shows the not-found card with the way home.
TEST_F(AppWalkEndToEnd, aLearnerReachesOnlyRealPages) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(walkRoutes(QStringLiteral("learner")));
    ASSERT_NO_FATAL_FAILURE(walkMainRail(QStringLiteral("learner")));
    ASSERT_NO_FATAL_FAILURE(walkBottomBar(QStringLiteral("learner")));
    ASSERT_NO_FATAL_FAILURE(walkToolRail(QStringLiteral("learner")));
    ASSERT_NO_FATAL_FAILURE(walkHomeCards(QStringLiteral("learner")));

    // The account menu's pages; the appearance panel and the client download are dialogs over
    // the page.
    const std::pair<const char*, const char*> pages[] = {
        {"account-menu-profile", "/profile"},
        {"account-menu-settings", "/secondary/settings.label"},
        {"account-menu-help", "/secondary/help-center"},
    };
    for (const auto& [entry, route] : pages) {
        go(QStringLiteral("/"));
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(QStringLiteral("main-page-account-button"), QString::fromLatin1(entry)));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QString::fromLatin1(entry)));
        ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("learner menu ") + entry,
                                               QString::fromLatin1(route)));
    }
    go(QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-color-config")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-color-config")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tessera-configuration-drawer")); }));
    screenshot(QStringLiteral("app_walk_learner_menu_appearance.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-configuration-close")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("tessera-configuration-drawer")); }));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-client-download")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-client-download")));
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("client-download-option-windows")); }, 30000));
    screenshot(QStringLiteral("app_walk_learner_menu_client_download.png"));
    click(QStringLiteral("p-dialog-close"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("client-download-option-windows")); }));

    // A tool page reached straight, with nothing to pop, goes back to the overview.
    const std::pair<ToolDestination, const char*> backs[] = {
        {ToolDestination::History, "history-back-button"},
        {ToolDestination::WrongWords, "wrong-words-back"},
        {ToolDestination::WrongWordExport, "wrong-word-export-back-button"},
        {ToolDestination::DataBackup, "data-backup-back-button"},
    };
    for (const auto& [destination, back] : backs) {
        const QString route = toolDestinationRoute(destination);
        go(route);
        ASSERT_TRUE(waitFor([&] { return location() == route && shown(QLatin1String(back)); }))
            << back << " at " << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(clickShown(QLatin1String(back)));
        ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("learner back from ") + route,
                                               toolDestinationRoute(ToolDestination::Overview)));
    }

    // The update page the settings page pushes, and the download page of the profile hub.
    go(QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-settings")));
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("account-menu-settings")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("settings-software-update-row")); }));
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("settings-software-update-row")));
    EXPECT_TRUE(location().endsWith(QStringLiteral("/secondary/software-update")))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("learner page software-update")));
    EXPECT_TRUE(shown(QStringLiteral("software-update-page")));
    go(QStringLiteral("/profile"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(QStringLiteral("profile-menu-client-download")));
    ASSERT_NO_FATAL_FAILURE(tapUntilShown(QStringLiteral("profile-menu-client-download"),
                                          QStringLiteral("client-download-page")));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("learner page client-download")));

    // An unknown location: the not-found card, whose button leads home.
    provokedWarnings << QStringLiteral("routing error: no route for location /no-such-page");
    goToAddress(QStringLiteral("/no-such-page"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-route-notice-page")); }));
    EXPECT_TRUE(testing::visibleTexts(*window).contains(QStringLiteral("This page could not be found.")));
    screenshot(QStringLiteral("app_walk_learner_unknown_route.png"));
    click(QStringLiteral("app-route-notice-home"));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("learner not found home"),
                                           QStringLiteral("/")));

    // Logout last: the login page.
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                       QStringLiteral("account-menu-logout")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-logout")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    click(QStringLiteral("app-confirm-confirm"));
    ASSERT_NO_FATAL_FAILURE(
        expectRealPage(QStringLiteral("learner logout"), QStringLiteral("/login")));
}

// GIVEN the demo account WHEN it creates a plan from the empty hub and walks the plan's stages,
// today's plan, the book detail and a section's word cards and editor THEN each is a real page,
// in the wide layout and in the narrow one.
class AppWalkPlan : public AppWalkEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(AppWalkPlan, thePlanScreensAreRealPages) {
    const int width = GetParam();
    const QString tag = QStringLiteral("plan %1").arg(width);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(width, 800);
    ASSERT_NO_FATAL_FAILURE(
        createPlanFromTheHub(QLatin1String(kBook), [&](const QString& step) {
            expectRealPage(tag + u' ' + step);
        }));
    // The plan's stages: the hub by the active plan's back, the settings by the hero's gear and
    // back to the active plan by the settings' back. No control leads to the section list and
    // the calendar stages: those by their addresses.
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("active-plan-back-button")));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" hub"), QStringLiteral("/study")));
    for (const char* stage : {"sections", "calendar"}) {
        const QString route = QStringLiteral("/study/plan/") + QLatin1String(stage);
        goToAddress(route);
        ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + u' ' + route, route));
    }
    ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("book-detail-hero-settings-2")));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" /study/plan/settings"),
                                           QStringLiteral("/study/plan/settings")));
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("plan-settings-back")));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" /study/plan/active"),
                                           QStringLiteral("/study/plan/active")));

    // The hero's title opens the book: in its pane when wide, pushed when narrow.
    click(QStringLiteral("book-detail-hero-title"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("chapter-collapsible-0")); }, 30000));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" book detail")));
    if (location() != QStringLiteral("/study/plan/active")) {
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/study/plan/active")));
    }

    // A section's actions in the other-sections popup: its word cards and its editor.
    for (const char* action : {"wordCardStudy", "edit"}) {
        ASSERT_NO_FATAL_FAILURE(openFirstSectionAction(QString::fromLatin1(action)));
        ASSERT_TRUE(waitFor([&] { return location().contains(QStringLiteral("/secondary/")); },
                            15000))
            << action << " at " << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" section ") + action));
    }

    // The popup's wrong-word export of a ticked section opens the PDF word book page. The
    // editor's action closed the popup for good, and once opened again it stays open while the
    // learner ticks a section and opens the export menu from it.
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/study/plan/active")));
    const QString title = QStringLiteral("active-plan-other-sections-title");
    EXPECT_FALSE(shown(title)) << "the popup the editor's action closed is still on screen";
    const QString tick = QStringLiteral("dictation-section-select-");
    const QString exportMenu = QStringLiteral("dictation-wrong-words-export");
    const QString pdf = QStringLiteral("dictation-wrong-words-export-pdf");
    const QString book = QStringLiteral("pdf-word-book-scaffold");
    ASSERT_NO_FATAL_FAILURE(openOtherSections());
    QQuickItem* box = firstShown(tick);
    ASSERT_TRUE(box);
    // A second tap would untick it.
    if (!box->property("checked").toBool()) {
        testing::clickCentre(window.get(), box);
    }
    ASSERT_TRUE(waitFor([&] { return shown(exportMenu); }, 3000));
    ASSERT_TRUE(shown(title)) << "the popup closed after the tick";
    ASSERT_NO_FATAL_FAILURE(openMenuTo(exportMenu, pdf));
    ASSERT_TRUE(shown(title)) << "the popup closed under the export menu";
    ASSERT_NO_FATAL_FAILURE(clickSettled(pdf));
    ASSERT_TRUE(waitFor([&] { return shown(book); }, 5000))
        << "wrong words pdf at " << location().toStdString();
    EXPECT_TRUE(waitFor([&] { return !shown(title); })) << "the popup stays over the word book";
    ASSERT_NO_FATAL_FAILURE(expectRealPage(tag + QStringLiteral(" wrong words pdf")));
}

INSTANTIATE_TEST_SUITE_P(Widths, AppWalkPlan, ::testing::Values(1280, 600));

// GIVEN the demo account with wrong answers WHEN it walks the vocabulary page (a chapter, a
// section opened in the editor, the chapter's PDF) and the wrong-words page (its cards and the
// batch menu's PDF) THEN each page opened is a real page.
TEST_F(AppWalkEndToEnd, theVocabularyAndWrongWordsPagesOpenRealPages) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    window->resize(1280, 800);

    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("vocabulary empty"),
                                           QStringLiteral("/vocabulary")));
    ASSERT_NO_FATAL_FAILURE(addChapter(QStringLiteral("Walk")));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("vocabulary chapter"),
                                           QStringLiteral("/vocabulary")));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("personal-vocabulary-add-section"),
                                       QStringLiteral("personal-add-section-new_empty_section")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-add-section-new_empty_section")));
    ASSERT_NO_FATAL_FAILURE(answerNameDialog(QStringLiteral("Walk one")));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/vocabulary"); }, 15000));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("vocabulary section editor")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/vocabulary")));
    ASSERT_NO_FATAL_FAILURE(openSectionImport());
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("vocabulary section import")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/vocabulary")));

    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-wrong-input-0")); },
                        30000));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("wrong words cards"),
                                           QStringLiteral("/home/words-card")));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("wrong-words-batch-actions-menu"),
                                       QStringLiteral("wrong-words-export-selected")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("wrong-words-export-selected")));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/home/words-card"); }, 15000));
    ASSERT_NO_FATAL_FAILURE(expectRealPage(QStringLiteral("wrong words pdf")));
}

}  // namespace
}  // namespace corvanta
