// The module's entry against the stand-in backend on the offscreen platform, from a fresh start
// without a session: a visitor reaches the login page from the shell (the rail's login button,
// the plan's add-a-word-book prompt, a dictation asked for), signs in with the demo account and
// lands where the learner was going.
#include "app_end_to_end.h"

#include "pages/dictation/navigation/dictation_launcher.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class GuestLoginEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    bool signedIn() const {
        return AuthSessionController::instance() &&
               AuthSessionController::instance()->isAuthenticated();
    }

    // The login page as the visitor reached it, with the hint that sent them there.
    void expectLoginPage(const QString& shot) {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }))
            << location().toStdString();
        EXPECT_EQ(location(), QStringLiteral("/login"));
        EXPECT_FALSE(signedIn());
        screenshot(shot);
    }
};

// GIVEN a fresh start without a session WHEN the visitor taps the rail's login button, then the
// account centre's sign-in, and signs in THEN the shell shows again, now with the account's
// button at the rail's foot.
TEST_F(GuestLoginEndToEnd, theRailsLoginButtonLeadsToTheLoginAndBack) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("main-page-login-button")); }));
    EXPECT_FALSE(shown(QStringLiteral("main-page-account-button")));
    screenshot(QStringLiteral("guest_login_e2e_shell_signed_out.png"));

    // The rail's button opens the account centre, whose sign-in row sits at the menu's foot: a
    // tall window shows it without scrolling.
    window->resize(1280, 1100);
    click(QStringLiteral("main-page-login-button"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("profile-login-row")); }))
        << location().toStdString();
    EXPECT_EQ(location(), QStringLiteral("/profile"));
    screenshot(QStringLiteral("guest_login_e2e_account_centre.png"));
    click(QStringLiteral("profile-login-row"));
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(expectLoginPage(QStringLiteral("guest_login_e2e_from_rail.png")));

    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/login"); }, 60000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("main-page-account-button")); }));
    EXPECT_FALSE(shown(QStringLiteral("main-page-login-button")));
    screenshot(QStringLiteral("guest_login_e2e_rail_signed_in.png"));
}

// GIVEN a fresh start without a session WHEN the visitor opens the dictation entry of the rail,
// taps anywhere on the empty plan to add a word book and picks a book THEN the login page asks
// for the account; after signing in the plan's book selection is one tap away again.
TEST_F(GuestLoginEndToEnd, addingAWordBookAsAVisitorAsksForTheLogin) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    click(QStringLiteral("primary-navigation-item:/study"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study"); }))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("plan-empty-books-state")); }, 30000));
    screenshot(QStringLiteral("guest_login_e2e_empty_plan.png"));

    click(QStringLiteral("empty-plan-tap-area"));
    const QString book = QStringLiteral("book-selection-card-") + QLatin1String(kBook);
    ASSERT_TRUE(waitFor([&] { return shown(book); }, 30000)) << location().toStdString();
    EXPECT_EQ(location(), QStringLiteral("/study/plan/book-selection"));
    click(book);
    ASSERT_NO_FATAL_FAILURE(expectLoginPage(QStringLiteral("guest_login_e2e_from_add_book.png")));

    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 60000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("main-page-account-button")); }));
}

// GIVEN a fresh start without a session WHEN a page asks for a demo section's dictation THEN the
// login page opens; after signing in the dictation opens on that section, without asking again.
TEST_F(GuestLoginEndToEnd, aDictationAskedForBeforeTheLoginOpensAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    // The launcher's own contract: a request (as a link carries it) kept across the login.
    auto* launcher = new DictationLauncher(window->contentItem());
    launcher->open(QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"),
                   {{QStringLiteral("chapterIndex"), 0}, {QStringLiteral("testIndex"), 1}});
    ASSERT_NO_FATAL_FAILURE(expectLoginPage(QStringLiteral("guest_login_e2e_from_dictation.png")));

    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 60000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    ASSERT_TRUE(scope()->loadError().isEmpty()) << scope()->loadError().toStdString();
    EXPECT_EQ(state()->chapterIndex, 0);
    EXPECT_EQ(state()->testIndex, 1);
    EXPECT_EQ(state()->wordList().size(), 10);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-page")); }));
    screenshot(QStringLiteral("guest_login_e2e_dictation_after_login.png"));
}

}  // namespace
}  // namespace corvanta
