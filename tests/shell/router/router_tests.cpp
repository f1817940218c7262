/*
 * Checks routing from the plain functions up to the router: redirect decisions, pattern matching,
 * stacks and branches, secondary pages, the route observer and the edge swipe. The router reads
 * its session through a callback, so a test assigns the fixture's session and then navigates or
 * calls refresh() for it to take effect. The login mark, the page registry, the registered pages
 * and appRouteObserver() belong to the process and outlive a test. That is why tests clear them,
 * compare with a value taken just before, or undo what they registered. Redirects and swipes are
 * tables of cases, where each row runs as a test of its own.
 */
#include "qml_module_import.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

#include "app_edge_back_swipe.h"
#include "app_route_observer.h"
#include "app_route_pages.h"
#include "app_router.h"
#include "app_routes.h"
#include "dictation_route_request_store.h"
#include "secondary_page_registry.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)

namespace corvanta {
namespace {

// ---- Redirect ----------------------------------------------------------------------------

struct RedirectCase {
    // Also becomes the name of the generated test, so it must be unique in the table and made of
    // plain letters and digits.
    const char* name;
    AppRouteSessionState session;
    const char* location;
    // Whether the store already remembers a dictation that waits for login when the redirect is
    // asked for.
    bool pendingBefore;
    const char* expected;  // nullptr: no redirect
    // Checked with and without a redirect, because the call can set the mark, clear it or leave it
    // as it was.
    bool pendingAfter;
};

// Every field stays at its default; the cases below treat this as a guest without a user.
AppRouteSessionState visitor() {
    return {};
}
AppRouteSessionState restoring() {
    return {.isRestoring = true};
}
AppRouteSessionState signedIn() {
    return {.hasUser = true};
}
// Having a user is not enough to enter: with this flag "/" leads to "/loading", as it does while a
// session is being restored.
AppRouteSessionState loadingData() {
    return {.hasUser = true, .isLoadingAccountData = true};
}
AppRouteSessionState syncFailed() {
    return {.hasUser = true, .accountDataSyncFailed = true};
}
AppRouteSessionState sessionFailed() {
    return {.sessionFailed = true};
}
// Differs from visitor() in this one flag, and that alone closes the guest pages: "/home/history"
// opens for a visitor but leads to "/login" here.
AppRouteSessionState loggedOut() {
    return {.loginRequired = true};
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RedirectCase.
// Without it a failure would print the case as raw bytes.
void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.name;
}

class RedirectTable : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectTable, givesTheDestinationAndKeepsThePendingMark) {
    const RedirectCase& c = GetParam();
    // A store for this case alone, so that a mark set by one row can't reach the next row or the
    // process-wide store used by the router tests.
    DictationRouteRequestStore store;
    if (c.pendingBefore) {
        store.markLoginPending();
    }
    const auto result = redirectAppRoute(c.session, QString::fromUtf8(c.location), store);
    if (c.expected) {
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, QString::fromUtf8(c.expected)) << c.name;
    } else {
        // The streamed text is evaluated only when the expectation fails, and then result holds a
        // value, so the dereference never meets an empty optional.
        EXPECT_FALSE(result.has_value()) << c.name << " -> " << result->toStdString();
    }
    EXPECT_EQ(store.isLoginPending(), c.pendingAfter) << c.name;
}

// Two rows show how the mark works. In userLoginPending it is set, a user asks for "/login", the
// answer is "/dictation" and the mark is used up. In visitorLoadingPending there is still no user,
// so the answer is "/login" and the mark survives. Pages below "/login" are judged apart from
// "/login" itself: a signed-in user may stay on "/login/secondary/terms" but is sent away from
// "/login".
INSTANTIATE_TEST_SUITE_P(
    Router, RedirectTable,
    ::testing::Values(
        // Visitors: the guest whitelist decides.
        RedirectCase{"visitorStatistics", visitor(), "/home/learning-statistics", false, "/login",
                     false},
        RedirectCase{"visitorHistory", visitor(), "/home/history", false, nullptr, false},
        RedirectCase{"visitorHome", visitor(), "/", false, nullptr, false},
        RedirectCase{"visitorPlanStage", visitor(), "/study/plan/calendar", false, nullptr, false},
        RedirectCase{"visitorSecondary", visitor(), "/profile/secondary/help", false, nullptr,
                     false},
        RedirectCase{"visitorLoginChild", visitor(), "/login/secondary/terms", false, nullptr,
                     false},
        RedirectCase{"visitorLoadingDone", visitor(), "/loading", false, "/", false},
        RedirectCase{"visitorUnknown", visitor(), "/elsewhere", false, "/login", false},
        // Restoring: everything waits on "/loading"; a dictation is remembered.
        RedirectCase{"restoringHome", restoring(), "/", false, "/loading", false},
        RedirectCase{"restoringLoading", restoring(), "/loading", false, nullptr, false},
        RedirectCase{"restoringDictation", restoring(), "/dictation", false, "/loading", true},
        RedirectCase{"restoringLoadingPending", restoring(), "/loading", true, nullptr, true},
        // Signed in.
        RedirectCase{"userLogin", signedIn(), "/login", false, "/", false},
        RedirectCase{"userLoginPending", signedIn(), "/login", true, "/dictation", false},
        RedirectCase{"userLoginChild", signedIn(), "/login/secondary/terms", false, nullptr, false},
        RedirectCase{"userLoading", signedIn(), "/loading", false, "/", false},
        RedirectCase{"userLoadingPending", signedIn(), "/loading", true, "/dictation", false},
        RedirectCase{"userStatistics", signedIn(), "/home/learning-statistics", false, nullptr,
                     false},
        RedirectCase{"userDictation", signedIn(), "/dictation", false, nullptr, false},
        // Leaving for elsewhere drops the pending dictation.
        RedirectCase{"pendingLeftForHome", signedIn(), "/", true, nullptr, false},
        // A direct visit to "/dictation" without a user is remembered and sent to log in.
        RedirectCase{"visitorDictation", visitor(), "/dictation", false, "/login", true},
        RedirectCase{"visitorLoadingPending", visitor(), "/loading", true, "/login", true},
        // Account data.
        RedirectCase{"loadingDataHome", loadingData(), "/", false, "/loading", false},
        RedirectCase{"loadingDataLoading", loadingData(), "/loading", false, nullptr, false},
        RedirectCase{"syncFailedProfile", syncFailed(), "/profile", false, "/loading", false},
        RedirectCase{"syncFailedLoading", syncFailed(), "/loading", false, nullptr, false},
        // Failed session.
        RedirectCase{"sessionFailedHome", sessionFailed(), "/", false, "/login", false},
        RedirectCase{"sessionFailedLogin", sessionFailed(), "/login", false, nullptr, false},
        // After returnToLogin even whitelisted places go to "/login".
        RedirectCase{"loggedOutHome", loggedOut(), "/", false, "/login", false},
        RedirectCase{"loggedOutHistory", loggedOut(), "/home/history", false, "/login", false},
        RedirectCase{"loggedOutLoginChild", loggedOut(), "/login/secondary/x", false, nullptr,
                     false},
        RedirectCase{"loggedOutLogin", loggedOut(), "/login", false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Route table -------------------------------------------------------------------------

TEST(RouteTable, matchesPatternsBranchesAndMetadata) {
    // The expected pattern shows which one wins where several could match: the literal
    // "/study/plan/book-selection" goes before "/study/plan/:stage", while "calendar" falls to the
    // parameter. The row with "?x=1" shows that a query takes no part in the match.
    struct Row {
        const char* location;
        const char* pattern;
        // Index of the branch that holds the page, or -1 for a route outside the branches, such as
        // "/dictation" or "/login".
        int branch;
        bool hidePrimary;
        bool hideBottom;
    } rows[] = {
        {"/", "/", 0, false, false},
        {"/home/history", "/home/history", 0, false, true},
        {"/secondary/settings", "/secondary/:pageId", 0, false, true},
        {"/secondary/immersive/editor", "/secondary/immersive/:pageId", 0, true, true},
        {"/study", "/study", 1, false, false},
        {"/study/plan/book-selection", "/study/plan/book-selection", 1, false, true},
        {"/study/plan/calendar", "/study/plan/:stage", 1, false, true},
        {"/vocabulary/secondary/x", "/vocabulary/secondary/:pageId", 2, false, true},
        {"/profile", "/profile", 3, false, false},
        {"/dictation", "/dictation", -1, true, true},
        {"/dictation/secondary/immersive/x", "/dictation/secondary/immersive/:pageId", -1, true,
         true},
        {"/login/secondary/terms?x=1", "/login/secondary/:pageId", -1, false, true},
        {"/loading", "/loading", -1, false, false},
    };
    for (const Row& row : rows) {
        const auto match = matchAppRoute(QString::fromUtf8(row.location));
        // The checks below read through match, so a location without a match has to end the test
        // here; the rows after it are then not tried.
        ASSERT_TRUE(match) << row.location;
        EXPECT_EQ(match->pattern, QString::fromUtf8(row.pattern)) << row.location;
        EXPECT_EQ(match->branch, row.branch) << row.location;
        EXPECT_EQ(match->hidePrimaryNavigation, row.hidePrimary) << row.location;
        EXPECT_EQ(match->hideMobileBottomNavigation, row.hideBottom) << row.location;
    }
    // "/secondary/" is listed because an empty segment doesn't fill ":pageId", and "/study/other"
    // because a known first segment is not enough for a match.
    for (const char* unknown : {"/home/unknown", "/secondary/", "/study/other", "/nowhere"}) {
        EXPECT_FALSE(matchAppRoute(QString::fromUtf8(unknown))) << unknown;
    }
}

TEST(RouteTable, planStageNamesFallBackToTheHub) {
    EXPECT_EQ(learningPlanStageFromName("calendar"), LearningPlanStage::calendar);
    EXPECT_EQ(learningPlanStageFromName("settings"), LearningPlanStage::settings);
    // The lookup is case-sensitive: one capital letter already leads to the hub, just like a name
    // that doesn't exist.
    EXPECT_EQ(learningPlanStageFromName("Calendar"), LearningPlanStage::hub);
    EXPECT_EQ(learningPlanStageFromName("nonsense"), LearningPlanStage::hub);
}

// ---- Router ------------------------------------------------------------------------------

class RouterTest : public ::testing::Test {
protected:
    // The router keeps the login mark in the process-wide store. A mark left by an earlier test
    // would send a signed-in router from "/loading" to "/dictation" instead of "/".
    void SetUp() override { DictationRouteRequestStore::instance().clear(); }

    // The callback captures this and reads session at the moment it is called, so the router sees
    // a new session without being rebuilt. The fixture must outlive the router, which holds while
    // tests keep it in a local variable.
    std::unique_ptr<AppRouter> makeRouter(QString initial = {}) {
        return std::make_unique<AppRouter>([this] { return session; }, std::move(initial));
    }

    // Begins as restoring, so a test that needs any other page than "/loading" must assign a
    // session first.
    AppRouteSessionState session{.isRestoring = true};
};

TEST_F(RouterTest, coldStartWaitsOnLoadingThenFollowsTheSession) {
    // GIVEN a restoring session
    auto router = makeRouter();
    EXPECT_EQ(router->location(), "/loading");

    // WHEN the restore ends without a user THEN the guest home shows
    session = {};
    // Assigning session notifies no one; refresh() makes the router judge its current location
    // again. "/loading" without a user then leads to "/", the same decision as in the
    // visitorLoadingDone row.
    router->refresh();
    EXPECT_EQ(router->location(), "/");
    EXPECT_EQ(router->currentBranchIndex(), 0);

    // WHEN the learner logs out for good THEN only "/login" is left
    session = {.loginRequired = true};
    router->refresh();
    EXPECT_EQ(router->location(), "/login");
    EXPECT_EQ(router->currentBranchIndex(), -1);
}

TEST_F(RouterTest, dictationRequestedBeforeLoginOpensAfterLogin) {
    session = {};
    auto router = makeRouter();
    // The request passes through two decisions of the redirect table. Without a user "/dictation"
    // becomes "/login" and the mark is set; after the refresh with a user "/login" plus the mark
    // becomes "/dictation", and the mark is cleared so that it works only once.
    router->go("/dictation");
    EXPECT_EQ(router->location(), "/login");
    EXPECT_TRUE(DictationRouteRequestStore::instance().isLoginPending());

    session = {.hasUser = true};
    router->refresh();
    EXPECT_EQ(router->location(), "/dictation");
    EXPECT_FALSE(DictationRouteRequestStore::instance().isLoginPending());
}

TEST_F(RouterTest, wrongWordsEndsOnWordsCard) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/home/wrong-words");
    EXPECT_EQ(router->location(), "/home/words-card");
    // The pattern changes along with the location, so the old address is really left and not just
    // shown with another page.
    EXPECT_EQ(router->matchedPattern(), "/home/words-card");
}

TEST_F(RouterTest, unknownLocationShowsTheRoutingError) {
    // A user is needed here: a visitor who asks for an unknown place is sent to "/login" and would
    // not get to the routing error.
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/nowhere");
    EXPECT_FALSE(router->routingError().isEmpty());
    // Must stop the test if it fails, as first() below requires a list that isn't empty.
    ASSERT_EQ(router->rootStack().size(), 1);
    EXPECT_EQ(router->pageFor(router->rootStack().first().toVariant()).toMap().value("kind"),
              "error");
}

TEST_F(RouterTest, branchesKeepTheirStacks) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/");
    router->push("/home/history");
    ASSERT_EQ(router->branchStack(0).size(), 2);
    // The key identifies one entry on a stack. Comparing it after the round trip tells the kept
    // page from a new one at the same location.
    const QString historyKey = router->branchStack(0).last().pageKey;

    router->goBranch(3);
    EXPECT_EQ(router->location(), "/profile");
    // Branch 3 has only its root page, and the two pages of branch 0 don't count: canPop() answers
    // for what is shown.
    EXPECT_FALSE(router->canPop());

    router->goBranch(0);
    EXPECT_EQ(router->location(), "/home/history");
    EXPECT_EQ(router->branchStack(0).last().pageKey, historyKey);
    EXPECT_EQ(router->branchStack(3).size(), 1);
    ASSERT_TRUE(router->canPop());
    router->pop();
    EXPECT_EQ(router->location(), "/");
}

TEST_F(RouterTest, goingToASiblingKeepsTheBranchRootPage) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/");
    const QString rootKey = router->branchStack(0).first().pageKey;
    router->go("/home/notes");
    // go() to a page within the branch places it above the branch root, which gives two entries.
    // The equal key below means that the root entry was kept and not made anew.
    ASSERT_EQ(router->branchStack(0).size(), 2);
    EXPECT_EQ(router->branchStack(0).first().pageKey, rootKey);
}

TEST_F(RouterTest, leavingTheShellDropsTheBranches) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/profile");
    router->push("/dictation");
    // The whole shell is one entry of the root stack, with the branch stacks inside it, so
    // "/dictation" is the second.
    EXPECT_EQ(router->rootStack().size(), 2);  // above the shell
    router->pop();
    EXPECT_EQ(router->location(), "/profile");

    session = {.loginRequired = true};
    router->refresh();
    // Here the shell itself is gone and its branches are emptied. With "/dictation" above it
    // stayed underneath, which is why the pop could return to "/profile".
    EXPECT_EQ(router->rootStack().size(), 1);
    for (int branch = 0; branch < kMainPageBranchCount; ++branch) {
        EXPECT_TRUE(router->branchStack(branch).isEmpty());
    }
}

// ---- Secondary pages ---------------------------------------------------------------------

TEST(SecondaryLocation, buildsUnderTheCurrentBranch) {
    // The first segment of the current location chooses the prefix, and "/", "/home/history" and
    // "/loading" share the bare "/secondary/". "/profiles" would catch a plain comparison of
    // leading characters, which would take it for "/profile". "/vocabulary/secondary/a" shows that
    // a secondary page opened from another one replaces that part and isn't nested below it.
    struct Row {
        const char* current;
        bool immersive;
        const char* expected;
    } rows[] = {
        {"/", false, "/secondary/settings"},
        {"/home/history", false, "/secondary/settings"},
        {"/secondary/other", false, "/secondary/settings"},
        {"/study/plan/hub", false, "/study/secondary/settings"},
        {"/study", true, "/study/secondary/immersive/settings"},
        {"/dictation", true, "/dictation/secondary/immersive/settings"},
        {"/login", false, "/login/secondary/settings"},
        {"/vocabulary/secondary/a", false, "/vocabulary/secondary/settings"},
        {"/profile", false, "/profile/secondary/settings"},
        {"/loading", false, "/secondary/settings"},
        {"/profiles", false, "/secondary/settings"},
    };
    for (const Row& row : rows) {
        // The id goes in with spaces around it and is expected without them, so each row also
        // checks the trimming.
        EXPECT_EQ(
            appSecondaryPageLocation(row.current, QStringLiteral("  settings "), row.immersive),
            QString::fromUtf8(row.expected))
            << row.current;
    }
}

TEST(SecondaryLocation, rejectsIdsThatAreNoSlug) {
    for (const char* bad : {"", "   ", "a/b", "/x", "\u3000"}) {
        try {
            appSecondaryPageLocation("/", QString::fromUtf8(bad), false);
            // Reached only when nothing was thrown; without it an accepted id would pass
            // unnoticed.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const AppRouteArgumentError& error) {
            EXPECT_EQ(error.name, "pageId");
            EXPECT_EQ(error.message, "Expected a non-empty slug.");
            // The error carries the id as it was given, before trimming: three spaces come back as
            // three spaces.
            EXPECT_EQ(error.value, QString::fromUtf8(bad));
        }
    }
}

TEST_F(RouterTest, pushAppPageStacksSecondaryPagesWithTheirBuilders) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/home/history");
    const QUrl page(QStringLiteral("qrc:/a.qml"));
    router->pushSecondaryPage(page, "detail");
    router->pushSecondaryPage(page, "detail");
    // "/home/history" stands above the branch root, which makes two entries, and each push adds
    // one. The repeated id is not merged into the page already there.
    ASSERT_EQ(router->branchStack(0).size(), 4);
    const AppRouteEntry& top = router->branchStack(0).last();
    EXPECT_EQ(top.location, "/secondary/detail");
    EXPECT_TRUE(top.extra.toString().startsWith("secondary-page-"));
    // Both entries have the location "/secondary/detail", so extra, the key from the registry, is
    // the only thing here that ties each one to its own builder.
    EXPECT_NE(router->branchStack(0)[2].extra, top.extra);
    const QVariantMap shown = router->pageFor(top.toVariant()).toMap();
    EXPECT_EQ(shown.value("kind"), "secondary");
    EXPECT_EQ(shown.value("url").toUrl(), page);
    EXPECT_TRUE(router->hideMobileBottomNavigation());
    EXPECT_FALSE(router->hidePrimaryNavigation());
}

TEST_F(RouterTest, badPageIdPushesAndRegistersNothing) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/profile");
    // Other tests register pages too, so the size is compared with the one just before the call
    // and not with zero.
    const int before = SecondaryPageRegistry::instance().size();
    // The id has to be checked before the page is registered. Otherwise a failed push would leave
    // a builder that no entry refers to, taking up room in a registry of limited size.
    EXPECT_THROW(router->pushSecondaryPage(QUrl("qrc:/a.qml"), "a/b"), AppRouteArgumentError);
    EXPECT_EQ(SecondaryPageRegistry::instance().size(), before);
    EXPECT_EQ(router->location(), "/profile");
}

TEST_F(RouterTest, evictedBuilderShowsTheInvalidStatePage) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/");
    router->pushSecondaryPage(QUrl("qrc:/first.qml"), "first");
    const AppRouteEntry first = router->branchStack(0).last();
    // The push registered one builder, and kCapacity - 1 more bring the count since then to
    // exactly kCapacity, so the first one still fits. Builders left by earlier tests are older and
    // give way before it.
    for (int i = 0; i < SecondaryPageRegistry::kCapacity - 1; ++i) {
        SecondaryPageRegistry::instance().registerBuilder(QUrl("qrc:/other.qml"));
    }
    EXPECT_EQ(router->pageFor(first.toVariant()).toMap().value("kind"), "secondary");
    // One registration more evicts the first builder, although pageFor() has just looked it up:
    // age counts from registering and not from the last use.
    SecondaryPageRegistry::instance().registerBuilder(QUrl("qrc:/65th.qml"));
    EXPECT_EQ(SecondaryPageRegistry::instance().size(), SecondaryPageRegistry::kCapacity);
    // The entry holds only the key, so it outlives its builder, and pageFor() must have an answer
    // for a key that leads nowhere.
    EXPECT_EQ(router->pageFor(first.toVariant()).toMap().value("kind"), "invalid");
}

TEST(SecondaryPageRegistryTest, keysCarryTheTimeAndAGrowingSequence) {
    auto& registry = SecondaryPageRegistry::instance();
    // A fixed clock makes the time part of the key predictable and equal for both keys, so that
    // only the sequence can tell them apart.
    registry.setClock([] { return qint64(1'700'000'000'123'456); });
    const QString first = registry.registerBuilder(QUrl("qrc:/a.qml"));
    const QString second = registry.registerBuilder(QUrl("qrc:/a.qml"));
    // Put back before the first ASSERT, which could leave the test early and keep the fixed clock
    // in the shared registry.
    registry.setClock(nullptr);
    const QRegularExpression form(QStringLiteral("^secondary-page-1700000000123456-(\\d+)$"));
    const auto a = form.match(first);
    const auto b = form.match(second);
    ASSERT_TRUE(a.hasMatch()) << first.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second.toStdString();
    // The sequence goes on from whatever earlier registrations used, so only the step of one
    // between the two keys can be expected, not the numbers themselves.
    EXPECT_EQ(b.captured(1).toInt(), a.captured(1).toInt() + 1);
    EXPECT_EQ(registry.builder(first).toUrl(), QUrl("qrc:/a.qml"));
}

TEST_F(RouterTest, aRouteWithoutAPageShowsTheNotFoundNotice) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/home/notes");
    // The same entry is asked for its page twice. The route is known but has no page at first, and
    // registering one changes the answer, so the page is looked up on each request and isn't fixed
    // in the entry.
    const QVariantMap entry = router->branchStack(0).last().toVariant();
    EXPECT_EQ(router->pageFor(entry).toMap().value("kind"), "error");
    AppRoutePages::registerPage("/home/notes", QUrl("qrc:/notes.qml"));
    EXPECT_EQ(router->pageFor(entry).toMap().value("kind"), "page");
    // Pages are registered for the whole process; left in place, this one would break the "error"
    // expectation above if the test ran again.
    AppRoutePages::unregisterPage("/home/notes");
}

// ---- Observer ----------------------------------------------------------------------------

class RecordingAware : public AppRouteAware {
public:
    explicit RecordingAware(QStringList& log) : m_log(log) {}
    void didPush() override { m_log << "aware.didPush"; }
    void didPushNext() override {
        // Reads the process-wide observer, so this recorder suits only subscriptions made there.
        // The route must be read during the callback: after the transition the tests find it
        // empty.
        const auto& route = appRouteObserver().transitionRoute();
        m_log << "aware.didPushNext:" + (route ? route->name : QStringLiteral("none"));
    }
    void didPopNext() override { m_log << "aware.didPopNext"; }
    void didPop() override { m_log << "aware.didPop"; }

private:
    // Only a reference, so the list must be declared before the recorder and outlive it.
    QStringList& m_log;
};

TEST(RouteObserver, announcesLifecycleBeforeNavigationAndSparesNavigationOnDialogs) {
    AppRouteObserver observer;  // a private one: the process's stays untouched
    QStringList log;
    // The two kinds are added in turn, so the expected log can't come from the order of adding
    // alone: all lifecycle listeners run first, then the navigation listeners, each kind in its
    // own order.
    observer.addLifecycleListener([&] { log << "lifecycle1"; });
    observer.addNavigationListener([&] { log << "navigation1"; });
    observer.addLifecycleListener([&] { log << "lifecycle2"; });
    observer.addNavigationListener([&] { log << "navigation2"; });

    observer.notifyNavigationChanged();
    EXPECT_EQ(log, QStringList({"lifecycle1", "lifecycle2", "navigation1", "navigation2"}));

    log.clear();
    const AppObservedRoute page{AppObservedRoute::Kind::page, "/"};
    const AppObservedRoute dialog{AppObservedRoute::Kind::dialog, "confirm"};
    // Opening and closing a dialog each run the two lifecycle listeners and no navigation
    // listener, which gives the same pair twice in the log.
    observer.didPush(dialog, page);
    observer.didPop(dialog, page);
    EXPECT_EQ(log, QStringList({"lifecycle1", "lifecycle2", "lifecycle1", "lifecycle2"}));
    EXPECT_FALSE(observer.transitionRoute());
}

TEST(RouteObserver, routeAwareSubscribersSeeTheTransitionRoute) {
    QStringList log;
    RecordingAware aware(log);
    const AppObservedRoute page{AppObservedRoute::Kind::page, "/study"};
    const AppObservedRoute sheet{AppObservedRoute::Kind::bottomSheet, "picker"};
    // Subscribing reports nothing by itself; the "aware.didPush" entry comes from the push of the
    // page in the next call. The sheet above it then arrives as didPushNext, and its closing as
    // didPopNext.
    appRouteObserver().subscribe(&aware, page);
    appRouteObserver().didPush(page, std::nullopt);
    appRouteObserver().didPush(sheet, page);
    appRouteObserver().didPop(sheet, page);
    // The observer outlives this test and was given a pointer to a local object, so the
    // subscription must end here. The push that follows must leave no trace in the log.
    appRouteObserver().unsubscribe(&aware);
    appRouteObserver().didPush(sheet, page);
    EXPECT_EQ(log, QStringList({"aware.didPush", "aware.didPushNext:picker", "aware.didPopNext"}));
    EXPECT_FALSE(appRouteObserver().transitionRoute());
}

TEST(RouteObserver, aThrowingListenerDoesNotStopTheOthers) {
    AppRouteObserver observer;
    QStringList log;
    // Declared ahead of both listeners because the first one removes the second, whose id doesn't
    // exist yet. The lambda captures it by reference and so sees the real id when it runs.
    AppRouteObserver::ListenerId second = 0;
    observer.addNavigationListener([&] {
        log << "first";
        observer.removeNavigationListener(second);  // takes effect from the next call
        throw std::runtime_error("boom");
    });
    second = observer.addNavigationListener([&] { log << "second"; });
    // In the first call "first" removes the other listener and throws, yet "second" still runs; in
    // the second call only "first" is left. The exception must not come out of the notification,
    // or the test would end here.
    observer.notifyNavigationChanged();
    observer.notifyNavigationChanged();
    EXPECT_EQ(log, QStringList({"first", "second", "first"}));
}

TEST_F(RouterTest, pushAndPopAreReportedToTheObserver) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/");
    QStringList log;
    RecordingAware aware(log);
    // Subscribed for the page named "/", which the router is showing, so the push above it arrives
    // as didPushNext and the pop as didPopNext. The push of "/" itself came earlier and isn't
    // repeated for a late subscriber.
    appRouteObserver().subscribe(&aware, {AppObservedRoute::Kind::page, "/"});
    router->push("/home/history");
    router->pop();
    appRouteObserver().unsubscribe(&aware);
    EXPECT_EQ(log, QStringList({"aware.didPushNext:/home/history", "aware.didPopNext"}));
}

// GIVEN pages pushed on a branch WHEN one below the top is popped by its key THEN only that
// page goes, the pages above it stay, and its opener hears of it; the root of a stack and a key
// that is gone pop nothing.
TEST_F(RouterTest, popPageTakesOnlyThePageWithTheKey) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/home/history");
    const QUrl page(QStringLiteral("qrc:/a.qml"));
    const QString editor = router->pushSecondaryPage(page, "editor");
    const QString above = router->pushSecondaryPage(page, "above");
    QStringList popped;
    // The signal carries the key of the page that went, which lets an opener tell its own page
    // from others.
    QObject::connect(router.get(), &AppRouter::popped,
                     [&](const QString& key, const QVariant&) { popped << key; });
    int navigations = 0;
    // Added after the pushes, so that the count holds only what popPage() causes.
    const auto listener = appRouteObserver().addNavigationListener([&] { ++navigations; });

    // The branch holds its root, the history page, editor and above. Taking out the third leaves
    // three entries, with the same page on top and the same location.
    EXPECT_TRUE(router->popPage(editor));
    EXPECT_EQ(popped, QStringList{editor});
    EXPECT_FALSE(router->containsPage(editor));
    EXPECT_EQ(router->branchStack(0).last().pageKey, above);
    EXPECT_EQ(router->branchStack(0).size(), 3);
    EXPECT_EQ(router->location(), "/secondary/above");
    // The navigation listeners are told once, even though the page on show has not changed.
    EXPECT_EQ(navigations, 1);
    // The listener refers to a local counter, so it must be gone from the process-wide observer
    // before the test ends.
    appRouteObserver().removeNavigationListener(listener);

    EXPECT_FALSE(router->popPage(editor));
    EXPECT_FALSE(router->popPage(router->branchStack(0).first().pageKey));
    EXPECT_FALSE(router->popPage(router->rootStack().first().pageKey));
    // An empty key is treated like one that is gone; it doesn't stand for the top page.
    EXPECT_FALSE(router->popPage({}));
    EXPECT_EQ(router->branchStack(0).size(), 3);

    // The top page by its key is an ordinary pop.
    EXPECT_TRUE(router->popPage(above));
    EXPECT_EQ(router->location(), "/home/history");
    // The four refused calls have emitted nothing: the list holds just the two real pops, in
    // order.
    EXPECT_EQ(popped, (QStringList{editor, above}));
}

// GIVEN an editor pushed on a branch and then the dictation route over the shell, or another
// branch shown WHEN the editor is popped by its key THEN what is shown stays.
TEST_F(RouterTest, popPageReachesABranchThatIsNotShown) {
    session = {.hasUser = true};
    auto router = makeRouter();
    router->go("/study");
    const QUrl page(QStringLiteral("qrc:/a.qml"));
    QString editor = router->pushSecondaryPage(page, "editor");
    // Goes above the shell on the root stack, so branch 1 keeps the editor underneath while it
    // isn't on show.
    router->push("/dictation");
    ASSERT_EQ(router->location(), "/dictation");

    EXPECT_TRUE(router->popPage(editor));
    EXPECT_EQ(router->location(), "/dictation");
    // Only "/study" is left in the branch, so the pop below lands there and not on the removed
    // editor.
    EXPECT_EQ(router->branchStack(1).size(), 1);
    router->pop();
    EXPECT_EQ(router->location(), "/study");

    editor = router->pushSecondaryPage(page, "editor");
    // The other way to be out of sight: the shell is on top, but it shows another branch than the
    // editor's.
    router->goBranch(0);
    router->pushSecondaryPage(page, "history-detail");
    EXPECT_TRUE(router->popPage(editor));
    EXPECT_EQ(router->location(), "/secondary/history-detail");
    EXPECT_EQ(router->branchStack(1).size(), 1);
}

// ---- Edge back swipe ---------------------------------------------------------------------

struct SwipeStep {
    enum Kind { down, move, up } kind;
    // Position in px. An "up" step passes only its time to the tracker, so the tables write 0, 0
    // there.
    double x, y;
    // Time in microseconds, counted from the press in each case.
    qint64 us;
};

struct SwipeCase {
    const char* name;
    std::vector<SwipeStep> steps;
    bool fires;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeSwipeTable : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(EdgeSwipeTable, firesOnlyForAcceptedFarOrFastSwipes) {
    // Presses at x 10 begin a gesture with this tracker, while the press at x 100 begins none,
    // even though it then travels 200 px.
    AppEdgeBackSwipeTracker tracker(96);
    bool fired = false;
    for (const SwipeStep& step : GetParam().steps) {
        switch (step.kind) {
            case SwipeStep::down:
                tracker.pointerDown(1, {step.x, step.y}, step.us);
                break;
            case SwipeStep::move:
                tracker.pointerMove(1, {step.x, step.y}, step.us);
                break;
            case SwipeStep::up:
                // Only the release can fire; moves just feed the decision.
                fired = tracker.pointerUp(1, step.us);
                break;
        }
    }
    EXPECT_EQ(fired, GetParam().fires);
    // Holds for rejected and undecided gestures too. A tracker that went on tracking would ignore
    // the next press, as the test below shows for a second pointer.
    EXPECT_FALSE(tracker.isTracking());
}

using S = SwipeStep;
// Distance or speed can fire a swipe: 80 px are enough at any pace here, 60 px only with speed.
// fastShort and shortWithoutElapsedTime differ only in the release, 20 ms after the last move
// against 0, and without elapsed time the same 60 px don't fire. In rejectedThenSideways the first
// move goes 5 px right and 20 px up, so the 185 px to the right that follow come too late.
INSTANTIATE_TEST_SUITE_P(
    Router, EdgeSwipeTable,
    ::testing::Values(
        // 80 px over a second: slow but far.
        SwipeCase{"slowFar",
                  {{S::down, 10, 300, 0},
                   {S::move, 50, 300, 500'000},
                   {S::move, 90, 300, 1'000'000},
                   {S::up, 0, 0, 1'000'000}},
                  true},
        // 60 px, the last step 10 px in 100 ms = 100 px/s.
        SwipeCase{"slowShort",
                  {{S::down, 10, 300, 0},
                   {S::move, 60, 300, 900'000},
                   {S::move, 70, 300, 1'000'000},
                   {S::up, 0, 0, 1'050'000}},
                  false},
        // 60 px, the last step 20 px over the 20 ms to the release: 1000 px/s.
        SwipeCase{"fastShort",
                  {{S::down, 10, 300, 0},
                   {S::move, 50, 300, 100'000},
                   {S::move, 70, 300, 120'000},
                   {S::up, 0, 0, 140'000}},
                  true},
        // Released in the same µs as the last move: no velocity to speak of.
        SwipeCase{"shortWithoutElapsedTime",
                  {{S::down, 10, 300, 0},
                   {S::move, 50, 300, 100'000},
                   {S::move, 70, 300, 120'000},
                   {S::up, 0, 0, 120'000}},
                  false},
        SwipeCase{"startsOutsideTheEdge",
                  {{S::down, 100, 300, 0}, {S::move, 300, 300, 100'000}, {S::up, 0, 0, 100'000}},
                  false},
        // 11 px is undecided; the release then does nothing.
        SwipeCase{"undecided",
                  {{S::down, 10, 300, 0}, {S::move, 21, 300, 1'000}, {S::up, 0, 0, 2'000}},
                  false},
        // Mostly upwards first: rejected for the rest of the gesture.
        SwipeCase{"rejectedThenSideways",
                  {{S::down, 10, 300, 0},
                   {S::move, 15, 280, 10'000},
                   {S::move, 200, 280, 20'000},
                   {S::up, 0, 0, 20'000}},
                  false},
        SwipeCase{"leftwards",
                  {{S::down, 90, 300, 0}, {S::move, 40, 300, 10'000}, {S::up, 0, 0, 10'000}},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeSwipe, tracksOnePointerAndResetsOnCancel) {
    AppEdgeBackSwipeTracker tracker(96);
    tracker.pointerDown(1, {10, 100}, 0);
    tracker.pointerDown(2, {20, 100}, 0);  // ignored while 1 is tracked
    // 180 px to the right would be accepted at once if this pointer counted.
    tracker.pointerMove(2, {200, 100}, 10);
    EXPECT_FALSE(tracker.isAccepted());
    // 30 px straight to the right are enough to accept, where 11 px in the table above are still
    // undecided.
    tracker.pointerMove(1, {40, 100}, 10);
    EXPECT_TRUE(tracker.isAccepted());
    tracker.pointerCancel(1);
    EXPECT_FALSE(tracker.isTracking());
    // The gesture was accepted before the cancel, yet its release must not fire, because the
    // tracker no longer knows the pointer.
    EXPECT_FALSE(tracker.pointerUp(1, 20));
}

}  // namespace
}  // namespace corvanta
