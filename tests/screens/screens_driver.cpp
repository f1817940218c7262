// Pictures of every page of the running application: the module's entry against the stand-in
// backend, as the end-to-end tests run it, signed out and then signed in with the demo account,
// at one window width and one theme. scripts/screens runs it once per width and theme:
//   CORVANTA_SCREENS_DIR    the folder the pictures go to
//   CORVANTA_SCREENS_WIDTH  the window width (1280 for the wide layout, 600 for the narrow one)
//   CORVANTA_SCREENS_THEME  "light" or "dark"
// Each page is saved as <page>-<wide|narrow>-<light|dark>.png; pages-<variant>.tsv lists every
// page with its description and how its visit went (ok, failed, pending, still loading, not
// reached at this width) and warnings-<variant>.txt the warnings logged on each page. A page
// that fails is noted and the walk goes on; the run fails when any page did.
#include "app_end_to_end.h"

#include "qt_web_engine_view_platform.h"
#include "theme_controller.h"
#include "web_engine_setup.h"
#include "web_view_platform.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

// Emits the control block of a shared bool in this program, which exports it ahead of the web
// engine's copy (see tests/screens/CMakeLists.txt).
[[maybe_unused]] const std::shared_ptr<bool> kProgramsOwnControlBlock =
    std::make_shared<bool>(false);

namespace corvanta {
namespace {

// Set up as the host does, before the shared main makes the application object.
const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

// walkTheTools() later picks this book in the history by its title, "Everyday English Words", so a
// change here needs the same change there.
constexpr const char* kBook = "everyday-english-words";
constexpr int kWindowHeight = 800;
// A width of exactly 700 counts as wide: 600 gives "narrow", 700 and 1280 give "wide". This
// decides the file names and which steps the walk takes; the window is just given the width.
constexpr int kNarrowBelow = 700;

// Warnings logged while a page is visited, kept for its line in the warnings file.
QMutex warningsMutex;
// Guarded by warningsMutex. It points into the current visit's record while that visit's body runs
// and is null otherwise, so a warning logged between visits is passed on but not recorded.
QStringList* warningsSink = nullptr;
QtMessageHandler previousHandler = nullptr;

// Replaces Qt's message handler from SetUp() to TearDown(). Qt may call it from any thread, hence
// the lock. simplified() turns tabs and line breaks into single spaces, which keeps each warning
// on one line of the tab-separated file.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&warningsMutex);
        if (warningsSink) {
            warningsSink->append(message.simplified());
        }
    }
    // The lock is already released here, so a slow handler, or one that logs in turn, cannot block
    // on the mutex.
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

// One line of the report. The name is also the start of the picture's file name. The status stays
// empty while the visit runs unless note() adds a finding, and visit() settles it at the end.
struct PageVisit {
    QString name;
    QString description;
    QString status;
    QStringList warnings;
};

// Drives the running application through its pages and keeps a report of the walk. Each walk
// method is a series of visit() calls; visit() fills m_current, the body navigates and takes
// pictures, and the finished record moves to m_visits, from which writeReport() rewrites both
// files. Pass or fail comes from counting the test's failed parts before and after a body, so one
// failed page does not taint the next. Visits must not be nested, since they share m_current and
// the warnings sink.
class ScreensDriver : public AppEndToEnd {
protected:
    void SetUp() override {
        m_folder = qEnvironmentVariable("CORVANTA_SCREENS_DIR");
        // Gives 0 when the variable is unset or not a number, so the lower limit of 320 below
        // catches both cases.
        m_width = qEnvironmentVariableIntValue("CORVANTA_SCREENS_WIDTH");
        m_theme = qEnvironmentVariable("CORVANTA_SCREENS_THEME", QStringLiteral("light"));
        // Only the theme has a default, so an unset theme passes as light while a misspelt one
        // skips the test. The check comes before the base fixture is set up, so a skipped run
        // starts nothing.
        if (m_folder.isEmpty() || m_width < 320 ||
            (m_theme != QStringLiteral("light") && m_theme != QStringLiteral("dark"))) {
            GTEST_SKIP() << "set CORVANTA_SCREENS_DIR, CORVANTA_SCREENS_WIDTH and "
                            "CORVANTA_SCREENS_THEME (light or dark); scripts/screens does";
        }
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // For example, width 600 with the dark theme gives "narrow-dark". The variant ends every
        // picture and report name, so runs of different variants can share a folder, while two
        // widths on the same side of the limit overwrite each other's files.
        m_variant = (m_width < kNarrowBelow ? QStringLiteral("narrow") : QStringLiteral("wide")) +
                    u'-' + m_theme;
        AppEndToEnd::SetUp();
        // Must be in place before the test body starts the application; the privacy policy visit
        // waits for a document to load in a web view.
        installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
        previousHandler = qInstallMessageHandler(collectWarnings);
    }

    // GoogleTest calls this after a skip in SetUp() too; previousHandler is then still null, which
    // makes Qt restore its default handler. The handler goes first, so messages logged while the
    // application shuts down no longer reach collectWarnings().
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        AppEndToEnd::TearDown();
        installWebViewPlatform(nullptr);
    }

    bool wide() const { return m_width >= kNarrowBelow; }

    // Needs the window, so it can run only after startApp(). Anything but "dark" means light here,
    // because SetUp() has refused other values.
    void applyLayoutAndTheme() {
        window->resize(m_width, kWindowHeight);
        ThemeController::instance()->setThemeMode(m_theme == QStringLiteral("dark")
                                                      ? ThemeController::ThemeMode::Dark
                                                      : ThemeController::ThemeMode::Light);
    }

    // Counts the failed checks of the running test so far, from both EXPECT and ASSERT. Callers
    // compare two counts, because GoogleTest's own HasFailure() would stay true for every page
    // after the first failed one.
    static int failedParts() {
        const ::testing::TestResult* result =
            ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int i = 0; i < result->total_part_count(); ++i) {
            failed += result->GetTestPartResult(i).failed() ? 1 : 0;
        }
        return failed;
    }

    // Runs `body`, which opens the page and calls shot() for it (or for the pages it passes
    // through), and records how it went. Gives whether it went without a failure.
    bool visit(const QString& name, const QString& description, const std::function<void()>& body) {
        // A fresh record with an empty status; shot() and note() work on it until the body
        // returns.
        m_current = PageVisit{name, description, QString(), {}};
        {
            QMutexLocker lock(&warningsMutex);
            // The handler now writes straight into m_current, so the record must not be replaced
            // while the body runs.
            warningsSink = &m_current.warnings;
        }
        // An ASSERT that fails in the body returns from that body alone, so the count is what
        // tells. With 2 failed parts before and 3 after, this page failed; with 2 and 2 it went
        // well, although earlier pages did not.
        const int before = failedParts();
        body();
        const bool ok = failedParts() == before;
        {
            // The sink is cleared before the record is read and copied, since another thread could
            // still be adding a warning.
            QMutexLocker lock(&warningsMutex);
            warningsSink = nullptr;
        }
        if (!ok) {
            // "failed" replaces whatever note() had collected. The picture is taken at once,
            // without waiting for loading to end, and replaces one the body already saved under
            // this name.
            m_current.status = QStringLiteral("failed");
            screenshotAs(name);
        } else if (m_current.status.isEmpty()) {
            m_current.status = QStringLiteral("ok");
        }
        m_visits.append(m_current);
        // The report is written again after each visit, so a crash or hang later in the walk still
        // leaves the pages visited so far.
        writeReport();
        return ok;
    }

    // A page this layout does not offer (the account menu lives in the wide layout's rail).
    void notReached(const QString& name, const QString& description) {
        // Adds no test failure, so a layout without this page does not make the run fail.
        m_visits.append({name, description, QStringLiteral("not reached at this width"), {}});
        writeReport();
    }

    // Any loading indicator still shown (a picture's too), or the processing barrier.
    bool loading() const {
        if (AppProcessingController::instance() &&
            AppProcessingController::instance()->showsBarrier()) {
            return true;
        }
        // A std::function rather than auto, because the lambda has to call itself by name. An
        // invisible item ends the search of its whole branch, as its children cannot be visible
        // either.
        std::function<bool(QQuickItem*)> anyLoading = [&](QQuickItem* at) {
            if (!at->isVisible()) {
                return false;
            }
            // Indicators are found by object name, so a new one has to end in "-loading" to be
            // waited for. One collapsed to zero width does not count, but one scrolled out of view
            // does.
            const QString name = at->objectName();
            if ((name.endsWith(QLatin1String("-loading")) ||
                 name == QLatin1String("app-image-loading-indicator")) &&
                at->width() > 0) {
                return true;
            }
            const QList<QQuickItem*> children = at->childItems();
            return std::any_of(children.begin(), children.end(), anyLoading);
        };
        return anyLoading(window->contentItem());
    }

    // Saves the window as the current page's picture once its loading has ended (or noted as
    // still loading after a while) and a few frames have settled.
    void shot() { shotAs(m_current.name); }

    void shotAs(const QString& name) {
        // Running out of the 20 seconds is noted in the status but is not a failure; the picture
        // is taken anyway.
        if (!waitFor([&] { return !loading(); }, 20000)) {
            note(QStringLiteral("still loading"));
        }
        if (shown(QStringLiteral("app-pending-page"))) {
            note(QStringLiteral("pending page"));
        }
        screenshotAs(name);
    }

    // Takes the picture without looking at loading(), which is why visit() can use it for a page
    // that failed.
    void screenshotAs(const QString& name) {
        for (int i = 0; i < 5; ++i) {
            testing::waitForFrame(*window, 100);
        }
        // qWait() keeps handling events, so animations started by the last tap can finish before
        // the final frame is awaited and grabbed.
        QTest::qWait(400);
        testing::waitForFrame(*window, 1000);
        const QImage image = window->grabWindow();
        // For example, the page "home" in a wide, light run becomes home-wide-light.png.
        const QString file = QDir(m_folder).filePath(name + u'-' + m_variant + QStringLiteral(".png"));
        // A picture that cannot be grabbed or saved counts as a failure of the visit when the body
        // took it. As an EXPECT, it does not end the calling function.
        EXPECT_TRUE(!image.isNull() && image.save(file)) << file.toStdString();
    }

    // Findings are joined by commas, as in "still loading, pending page". One already in the
    // status is not added again, which matters when one visit takes several pictures. A status
    // that is not empty also keeps visit() from writing "ok".
    void note(const QString& finding) {
        if (!m_current.status.contains(finding)) {
            m_current.status += (m_current.status.isEmpty() ? QString() : QStringLiteral(", ")) +
                                finding;
        }
    }

    // Goes to `location` and waits until the page's item `pageItem` shows.
    void open(const QString& location, const QString& pageItem) {
        // The ASSERT below leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        go(location);
        // On failure the message gives the location really reached, which reveals a redirect. The
        // parameter hides the method of the same name, hence this->location().
        ASSERT_TRUE(waitFor([&] { return shown(pageItem); }, 30000))
            << location.toStdString() << " showed " << this->location().toStdString();
    }

    // When the page does not show, no picture is taken here; visit() saves one of whatever is on
    // screen.
    void openAndShoot(const QString& location, const QString& pageItem) {
        ASSERT_NO_FATAL_FAILURE(open(location, pageItem));
        shot();
    }


    // Rewrites both files from the whole list rather than appending, because the walks also remove
    // and insert earlier lines. A page without warnings gets no line in the warnings file.
    void writeReport() const {
        QFile pages(QDir(m_folder).filePath(QStringLiteral("pages-%1.tsv").arg(m_variant)));
        QFile warnings(QDir(m_folder).filePath(QStringLiteral("warnings-%1.txt").arg(m_variant)));
        if (!pages.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !warnings.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // visit() has already judged its page by now, so this fails the run without marking
            // the page as failed.
            ADD_FAILURE() << "cannot write the report in " << m_folder.toStdString();
            return;
        }
        QTextStream pageLines(&pages);
        QTextStream warningLines(&warnings);
        for (const PageVisit& visit : m_visits) {
            pageLines << visit.name << u'\t' << visit.description << u'\t' << visit.status
                      << u'\n';
            for (const QString& warning : visit.warnings) {
                warningLines << visit.name << u'\t' << warning << u'\n';
            }
        }
    }

    void walkSignedOut();
    bool signIn();
    void walkThePlanAndADictation();
    void walkTheTools();
    void walkTheProfile();
    void walkTheAccountMenu();

    QString m_folder;
    int m_width = 0;
    QString m_theme;
    QString m_variant;
    // Keeps the last visit's record after visit() returns; walkThePlanAndADictation() reads its
    // warnings from there.
    PageVisit m_current;
    // In the order of the report's lines.
    QList<PageVisit> m_visits;
};

// Must run before signIn(). The login page comes last because signIn() carries on from it without
// navigating there itself.
void ScreensDriver::walkSignedOut() {
    visit(QStringLiteral("home-guest"), QStringLiteral("The home page of a visitor not signed in"),
          [&] { openAndShoot(QStringLiteral("/"), QStringLiteral("home-page")); });
    visit(QStringLiteral("study-guest"),
          QStringLiteral("The study branch of a visitor: the prompt to add a word book"),
          [&] { openAndShoot(QStringLiteral("/study"), QStringLiteral("learning-plan-page")); });
    visit(QStringLiteral("profile-guest"),
          QStringLiteral("The profile branch of a visitor (the account centre): the way to sign in"),
          [&] { openAndShoot(QStringLiteral("/profile"), QStringLiteral("profile-page")); });
    visit(QStringLiteral("network-unavailable"),
          QStringLiteral("The card shown when the backend cannot be reached (\"/404\")"), [&] {
              openAndShoot(QStringLiteral("/404"), QStringLiteral("network-unavailable-page"));
          });
    visit(QStringLiteral("login"), QStringLiteral("The login page: e-mail code and WeChat QR code"),
          [&] { openAndShoot(QStringLiteral("/login"), QStringLiteral("login-page")); });
}

// Gives false when the form or the sign-in fails, and the test then stops, since the later walks
// need the account.
bool ScreensDriver::signIn() {
    const QString form = QStringLiteral(
        "The e-mail sign-in form, which the narrow login page opens from its choice of ways (the "
        "wide one shows it at once)");
    if (wide()) {
        notReached(QStringLiteral("login-email"), form);
    } else if (!visit(QStringLiteral("login-email"), form, [&] {
                   // The terms come first, in a sheet, until they are accepted.
                   const QString terms = QStringLiteral("agreement-continue-button");
                   const QString field = QStringLiteral("login-email-field");
                   ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("mobile-email-login")));
                   // Either the sheet or the form may come up first, so the wait accepts both and
                   // the sheet is dealt with only if it is there.
                   ASSERT_TRUE(waitFor([&] { return shown(terms) || shown(field); }));
                   if (shown(terms)) {
                       ASSERT_NO_FATAL_FAILURE(clickSettled(terms));
                   }
                   ASSERT_TRUE(waitFor([&] { return shown(field); })) << field.toStdString();
                   shot();
               })) {
        return false;
    }
    // The sign-in is not a page of the report, so its failures are counted by hand in the way
    // visit() does it.
    const int before = failedParts();
    // ASSERT needs a function that returns void and signIn() returns bool, so the checks run in a
    // lambda called on the spot.
    [&] {
        ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000))
            << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    }();
    if (failedParts() != before) {
        // This picture has no line in the report.
        screenshotAs(QStringLiteral("login-failed"));
        return false;
    }
    return true;
}

// Builds a plan, then runs a dictation from it. Each part needs the one before, so it returns
// early when the plan, the opening or the first answers fail; pages not reached that way get no
// line in the report.
void ScreensDriver::walkThePlanAndADictation() {
    // These three lists run in parallel: the step "hub" is at index 2 and gives the page
    // "study-hub" and the third description. A new step needs an entry at the same place in all
    // three.
    const QStringList steps = {"empty_hub", "book_selection", "hub", "settings", "active"};
    const QStringList names = {"study-empty", "book-selection", "study-hub", "plan-target",
                               "plan-active"};
    const QStringList descriptions = {
        QStringLiteral("The study branch with no word book yet"),
        QStringLiteral("The book selection with a book picked"),
        QStringLiteral("The study hub with the book added"),
        QStringLiteral("The daily target of a new plan"),
        QStringLiteral("The active plan: today's sections and the progress"),
    };
    // One visit for the road; each step's picture under its own name, listed as its own page.
    const bool planned =
        visit(QStringLiteral("plan-road"), QStringLiteral("The road to a plan"), [&] {
            ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook), [&](const QString& step) {
                // Every step name handed to this callback must be in `steps`; an unknown one would
                // give index -1, which at() does not accept.
                shotAs(names.at(steps.indexOf(step)));
            }));
        });
    // visit() has just added the line "plan-road"; it is taken out and the five pages go in its
    // place.
    m_visits.removeLast();
    for (int i = 0; i < names.size(); ++i) {
        // The steps share one result, so a failure at the last step marks all five as failed. The
        // warnings of the whole road were collected together and are listed under the first page.
        m_visits.append({names.at(i), descriptions.at(i),
                         planned ? QStringLiteral("ok") : QStringLiteral("failed"),
                         i == 0 ? m_current.warnings : QStringList()});
    }
    // The file written by visit() still holds the "plan-road" line, so it is written once more.
    writeReport();
    if (!planned) {
        return;
    }
    visit(QStringLiteral("plan-sections"), QStringLiteral("The plan's list of sections"), [&] {
        ASSERT_NO_FATAL_FAILURE(
            open(QStringLiteral("/study/plan/sections"), QStringLiteral("section-list-card-0")));
        shot();
    });
    visit(QStringLiteral("plan-calendar"), QStringLiteral("The plan's calendar"), [&] {
        go(QStringLiteral("/study/plan/calendar"));
        // No page item is awaited here, just the location; shot() then waits for loading to end.
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/calendar"); }));
        shot();
    });
    visit(QStringLiteral("plan-settings"), QStringLiteral("The plan's settings"), [&] {
        go(QStringLiteral("/study/plan/settings"));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/settings"); }));
        shot();
    });

    const bool opened = visit(
        QStringLiteral("dictation-settings"),
        QStringLiteral("A dictation entered from the plan: its mode settings before the start"), [&] {
            ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/study/plan/active"),
                                         QStringLiteral("active-plan-start-button")));
            click(QStringLiteral("active-plan-start-button"));
            ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
                << location().toStdString();
            // state() may still be null just after the location changes, so it is tested before
            // its loading flag is read.
            ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
            ASSERT_TRUE(waitFor(
                [&] { return shown(QStringLiteral("dictation-settings-start-button")); }, 30000));
            shot();
        });
    if (!opened) {
        return;
    }
    const bool practised = visit(
        QStringLiteral("dictation"),
        QStringLiteral("The dictation under way, after three words answered wrong"), [&] {
            ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
            QStringList wrong;
            // These three wrong answers come back later: answerTheRestRight() is given the same 3,
            // and the history visit in walkTheTools() expects exactly 3 words.
            ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(3, wrong));
            shot();
        });
    if (!practised) {
        return;
    }
    visit(QStringLiteral("dictation-finished"),
          QStringLiteral("The dictation finished: the section's result"), [&] {
              ASSERT_NO_FATAL_FAILURE(answerTheRestRight(3));
              ASSERT_TRUE(waitFor(
                  [&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
              shot();
          });
    visit(QStringLiteral("plan-after-dictation"),
          QStringLiteral("The active plan after the first section"), [&] {
              // The result is closed only if it shows, because this visit runs even when the one
              // before failed.
              if (shown(QStringLiteral("dictation-completion-close"))) {
                  click(QStringLiteral("dictation-completion-close"));
                  ASSERT_TRUE(
                      waitFor([&] { return !shown(QStringLiteral("dictation-completion-retry")); }));
              }
              ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/study/plan/active"),
                                           QStringLiteral("active-plan-start-button")));
              shot();
          });
}

// Runs after the dictation, whose wrong answers fill the history visit at the end.
void ScreensDriver::walkTheTools() {
    visit(QStringLiteral("home"), QStringLiteral("The home page: the overview of the tools"),
          [&] { openAndShoot(QStringLiteral("/"), QStringLiteral("home-page")); });
    const struct {
        const char* name;
        const char* location;
        const char* pageItem;
        const char* description;
    } tools[] = {
        {"article-listening", "/home/article-listening", "article-listening-page",
         "Article listening: the article catalogue"},
        {"learning-statistics", "/home/learning-statistics", "learning-statistics-page",
         "The learning statistics"},
        {"review-manager", "/home/review-manager", "review-plan-page",
         "The review plan: the words due for review"},
        {"review-calendar", "/home/review-calendar", "review-plan-page",
         "The review plan's calendar"},
        {"review-guide", "/home/review-guide", "review-plan-page",
         "The review plan's guide"},
        {"history", "/home/history", "history-page", "The practice history"},
        {"pdf-word-book", "/home/pdf-word-book", "pdf-word-book-scaffold",
         "The PDF word book"},
        {"wrong-words", "/home/words-card", "wrong-words-page",
         "The wrong words as cards"},
        {"wrong-word-export", "/home/wrong-word-export", "wrong-word-export-page",
         "The wrong words' audio export"},
        {"notes", "/home/notes", "learning-notes-page", "The learning notes"},
        {"data-backup", "/home/data-backup", "data-backup-page",
         "The data backup, local and in the cloud"},
        {"vocabulary", "/vocabulary", "personal-vocabulary-page",
         "The personal vocabulary"},
    };
    for (const auto& tool : tools) {
        // The result is ignored on purpose: the tools do not depend on each other, so the loop
        // goes on after a failed one.
        visit(QLatin1String(tool.name), QLatin1String(tool.description), [&] {
            openAndShoot(QLatin1String(tool.location), QLatin1String(tool.pageItem));
        });
    }
    // The history shows a section's words once its picker has chosen one; the picker's picture
    // is taken on the way.
    const bool picked = visit(
        QStringLiteral("history-words"),
        QStringLiteral("The practice history of the dictated section's wrong words"), [&] {
            QObject* history = nullptr;
            // The %1 is left unfilled here and goes to openHistoryWrongWords() as it is.
            const QString pickerShot =
                QDir(m_folder).filePath(QStringLiteral("history-%1-") + m_variant + QStringLiteral(".png"));
            ASSERT_NO_FATAL_FAILURE(openHistoryWrongWords(QStringLiteral("Everyday English Words"),
                                                          false, pickerShot, history));
            // The three words answered wrong in the dictation; a different number there has to be
            // matched here.
            ASSERT_TRUE(waitFor([&] { return history->property("totalCount").toInt() == 3; }))
                << history->property("totalCount").toInt();
            shot();
        });
    // Puts the picker just before the words, in the order they appear on screen. With 20 lines in
    // the list, it goes in at index 19 and the words move to index 20.
    m_visits.insert(m_visits.size() - 1,
                    {QStringLiteral("history-picker"),
                     QStringLiteral("The history's picker of a book, chapter and section"),
                     picked ? QStringLiteral("ok") : QStringLiteral("failed"), {}});
    writeReport();
}

// Visits the profile hub, then each entry of its menu. If the hub itself fails, the entries and
// the privacy policy are left out, as they are reached through it.
void ScreensDriver::walkTheProfile() {
    const bool hub = visit(QStringLiteral("profile"), QStringLiteral("The profile hub"), [&] {
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/profile"), QStringLiteral("profile-menu-pane")));
        shot();
    });
    if (!hub) {
        return;
    }
    const struct {
        const char* id;
        const char* description;
    } entries[] = {
        {"wechat-binding", "The profile's WeChat binding"},
        {"data-backup", "The profile's data backup"},
        {"cache", "The profile's cache management"},
        {"devices", "The profile's devices"},
        {"language.label", "The profile's interface language"},
        {"configuration", "The profile's colour configuration"},
        {"software-update", "The profile's software update"},
        {"client-download", "The profile's download of the app"},
        {"help", "The profile's help centre"},
        {"about-agreements", "The profile's about and agreements"},
    };
    for (const auto& entry : entries) {
        // The id makes two names. "language.label" gives the menu row
        // "profile-menu-language.label" and, with ".label" removed, the page "profile-language".
        const QString id = QLatin1String(entry.id);
        QString name = QStringLiteral("profile-") + id;
        name.remove(QStringLiteral(".label"));
        visit(name, QLatin1String(entry.description), [&] {
            // A destination shown beside the menu can leave the location at "/profile", with the
            // menu still in reach; only otherwise is the hub opened again.
            if (location() != QStringLiteral("/profile")) {
                ASSERT_NO_FATAL_FAILURE(
                    open(QStringLiteral("/profile"), QStringLiteral("profile-menu-pane")));
            }
            const QString row = QStringLiteral("profile-menu-") + id;
            ASSERT_TRUE(waitFor([&] { return shown(row); })) << row.toStdString();
            scrollIntoView(row);
            // Wide, the destination fills the pane beside the menu or is pushed; narrow, it is
            // pushed as a page of its own.
            ASSERT_NO_FATAL_FAILURE(clickShown(row));
            // The result is ignored because a destination that fills the pane need not change the
            // location; the wait then simply runs out after two seconds.
            waitFor([&] { return location() != QStringLiteral("/profile"); }, 2000);
            shot();
        });
    }
    visit(QStringLiteral("privacy-policy"),
          QStringLiteral("The privacy policy, from about and agreements, in the web view"), [&] {
              // The walk above ends on about and agreements.
              const QString row = QStringLiteral("about-row-privacy-policy");
              // If the last entry's visit failed, the row is missing, and the way through the
              // profile menu is taken from the start.
              if (!waitFor([&] { return shown(row); }, 5000)) {
                  ASSERT_NO_FATAL_FAILURE(
                      open(QStringLiteral("/profile"), QStringLiteral("profile-menu-pane")));
                  ASSERT_TRUE(waitFor(
                      [&] { return shown(QStringLiteral("profile-menu-about-agreements")); }));
                  scrollIntoView(QStringLiteral("profile-menu-about-agreements"));
                  ASSERT_NO_FATAL_FAILURE(
                      tapUntilShown(QStringLiteral("profile-menu-about-agreements"), row));
              }
              const QString page = QStringLiteral("legal-document-page-privacyPolicy");
              scrollIntoView(row);
              ASSERT_NO_FATAL_FAILURE(tapUntilShown(row, page));
              ASSERT_TRUE(waitFor(
                  [&] {
                      // The web view may not exist yet, so the pointer is tested first. A title
                      // together with a vanished loading bar is taken as the sign that the
                      // document has loaded.
                      QQuickItem* view = testing::findItem(
                          shownOne(page), QStringLiteral("legal-document-webview"));
                      return view && !view->property("title").toString().isEmpty() &&
                             !shown(QStringLiteral("legal-document-loading-bar"));
                  },
                  30000));
              shot();
          });
}

// The texts are set up before the width is checked because both layouts list the same three pages,
// the narrow one as not reached.
void ScreensDriver::walkTheAccountMenu() {
    const QString menu = QStringLiteral("The account menu, from the rail's account button");
    const QString drawer = QStringLiteral("The theme panel, from the account menu");
    const QString help = QStringLiteral("The help centre, from the account menu");
    if (!wide()) {
        notReached(QStringLiteral("account-menu"), menu);
        notReached(QStringLiteral("theme-panel"), drawer);
        notReached(QStringLiteral("help-centre"), help);
        return;
    }
    // Starts from the home page each time, so a visit does not depend on where the one before
    // ended.
    const auto openMenu = [&] {
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/"), QStringLiteral("home-page")));
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                           QStringLiteral("account-menu-profile")));
    };
    visit(QStringLiteral("account-menu"), menu, [&] {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        shot();
        // The menu is closed again and checked, so that it does not cover the next visit. The
        // picture is already taken, but a menu that stays open still fails this page.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("account-menu-profile")); }));
    });
    visit(QStringLiteral("theme-panel"), drawer, [&] {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-color-config")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tessera-configuration-drawer")); }));
        shot();
        // Closed for the same reason as the menu above; the next visit has to reach the account
        // button.
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("tessera-configuration-close")));
        ASSERT_TRUE(
            waitFor([&] { return !shown(QStringLiteral("tessera-configuration-drawer")); }));
    });
    visit(QStringLiteral("help-centre"), help, [&] {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("account-menu-help")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("help-center-page")); }));
        shot();
    });
}

// The order matters: the visitor's pages come before the sign-in, and the plan and dictation
// before the tools, whose history visit needs the wrong words.
TEST_F(ScreensDriver, everyPage) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    applyLayoutAndTheme();
    walkSignedOut();
    // The visitor's pages are already in the report when the sign-in fails, so the run still
    // leaves something to look at.
    ASSERT_TRUE(signIn()) << "signed out only; see " << m_folder.toStdString();
    // The interface language and the theme stay as chosen here, whatever the walk taps.
    applyLayoutAndTheme();
    walkThePlanAndADictation();
    walkTheTools();
    walkTheAccountMenu();
    walkTheProfile();
    applyLayoutAndTheme();
}

}  // namespace
}  // namespace corvanta
