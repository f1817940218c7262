// What the tests that run the module's entry against the stand-in backend share: the window and
// engine, the router, waiting with repaints, finding, clicking and typing into named items.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "asset_writer_plugin.h"
#include "audio_player_plugin.h"
#include "ffmpeg_asset_writer.h"
#include "devserver_fixture.h"
#include "engine.h"
#include "folder_snapshot.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "memory_preference_store.h"
#include "memory_secure_store.h"
#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/dictation/navigator/dictation_word_list_controller.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "pages/home/tool_destination.h"
#include "qml_test_helpers.h"
#include "router/app_routes.h"
#include "services/auth/app_secure_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/corvanta_authorization.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/detached_task.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "widgets/app_processing_controller.h"

extern "C" int velo_module_main(velo::Engine* engine, int argc, const char* const* argv);

namespace corvanta {

class AppEndToEnd : public ::testing::Test {
protected:
    AppEndToEnd() = default;
    explicit AppEndToEnd(testing::DevServer::Books books) : server(books) {}

    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        server.exportAppEnvironment();
        installAppSecureStore(std::make_unique<MemorySecureStore>());
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    }

    void TearDown() override {
        engine.reset();
        window.reset();
        clearCorvantaAuthorization();
    }

    // Fails the case on any reply Qt saw end in error twice: the app gave up a reply whose own
    // error had already come or was on its way.
    void expectNoSecondReplyError() const {
        const QStringList twice = qtLog.warnings().filter(QStringLiteral("must only be called once"));
        EXPECT_TRUE(twice.isEmpty()) << twice.size() << " x " << twice.value(0).toStdString();
    }

    // The app reads its backend address once per process, so a second stand-in in the same
    // process is never reached. CTest runs each case in a process of its own.
    bool isFirstServerOfProcess() const {
        static const QString firstServer = server.baseUrl();
        return firstServer == server.baseUrl();
    }

    QObject* router() const {
        auto* root = testing::findItem(window->contentItem(), QStringLiteral("corvanta-root-view"));
        QObject* controller = root ? root->property("routerController").value<QObject*>() : nullptr;
        return controller ? controller->property("router").value<QObject*>() : nullptr;
    }

    QString location() const {
        QObject* current = router();
        return current ? current->property("location").toString() : QString();
    }

    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
        return QTest::qWaitFor(
            [&] {
                window->update();
                return condition();
            },
            timeoutMs);
    }

    QQuickItem* item(const QString& name) const {
        return testing::findItem(window->contentItem(), name);
    }
    // Any item of that name on screen: pages kept alive in a stack hold hidden copies.
    bool shown(const QString& name) const { return shownOne(name) != nullptr; }

    // The copy on screen, as `shown` finds it; else the first one.
    void click(const QString& name) {
        QQuickItem* target = shownOne(name);
        if (!target) {
            target = item(name);
        }
        ASSERT_TRUE(target) << name.toStdString();
        testing::clickCentre(window.get(), target);
        QCoreApplication::processEvents();
    }

    // Taps `name` until `done` holds: a tap during a layout, or on a busy machine before the
    // control takes input, is lost. A toast over the control is closed first (a tap on a toast
    // pins it open).
    void tapUntil(const QString& name, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
            if (QQuickItem* target = shownOne(name)) {
                closeToastsOver(target);
                if ((target = shownOne(name))) {
                    testing::clickCentre(window.get(), target);
                    QCoreApplication::processEvents();
                }
            }
            if (waitFor(done, 5000)) {
                return;
            }
        }
        ASSERT_TRUE(done()) << name.toStdString() << " was not taken at "
                            << location().toStdString() << "; toasts: "
                            << testing::toastTexts().toStdString();
    }

    // Taps `name` until `shownName` shows.
    void tapUntilShown(const QString& name, const QString& shownName) {
        tapUntil(name, [&] { return shown(shownName); });
    }

    // Taps the main rail's entry for `path` until the router is there: a tap during the
    // layout's settling is lost.
    void clickRailEntry(const QString& path) {
        const QString entry = QStringLiteral("primary-navigation-item:") + path;
        ASSERT_TRUE(waitFor([&] { return shown(entry); })) << entry.toStdString();
        for (int attempt = 0; attempt < 5 && location() != path; ++attempt) {
            click(entry);
            waitFor([&] { return location() == path; }, 3000);
        }
        ASSERT_EQ(location(), path);
    }

    // Taps the narrow window's bottom-bar entry of `branch` until its root page is on top; a tap
    // while the bar still settles is lost.
    void tapBottomBarEntry(int branch) {
        const QString root = mainPageBranchRootPath(branch);
        const QString entry = QStringLiteral("primary-navigation-bar-item:") + root;
        ASSERT_TRUE(waitFor([&] { return shown(entry); })) << entry.toStdString();
        for (int attempt = 0; attempt < 5 && location() != root; ++attempt) {
            click(entry);
            waitFor([&] { return location() == root; }, 3000);
        }
    }

    // Opens the menu behind `menuButton` until its item `itemName` shows. The button may still
    // be sliding in when first clicked, and a click that lands on it then is lost.
    void openMenuTo(const QString& menuButton, const QString& itemName) {
        ASSERT_TRUE(waitFor([&] { return shown(menuButton); }));
        for (int attempt = 0; attempt < 5 && !shown(itemName); ++attempt) {
            click(menuButton);
            if (waitFor([&] { return shown(itemName); }, 3000)) {
                break;
            }
        }
        ASSERT_TRUE(shown(itemName)) << itemName.toStdString();
    }

    // Ticks the wrong-word card at `index` on the wrong-words page; a tap that lands while the
    // page is still laying out or busy is lost, so it taps until the card shows ticked.
    void selectWrongWordCard(int index) {
        const QString number = QStringLiteral("pdf-word-card-number-%1").arg(index);
        const QString ticked = QStringLiteral("pdf-word-card-selection-%1").arg(index);
        ASSERT_TRUE(waitFor([&] { return shown(number) || shown(ticked); }, 30000)) << index;
        for (int attempt = 0; attempt < 5 && !shown(ticked); ++attempt) {
            if (shown(number)) {
                click(number);
            }
            if (waitFor([&] { return shown(ticked); }, 3000)) {
                break;
            }
        }
        ASSERT_TRUE(shown(ticked)) << index;
    }

    // Types into a kit text field (its field key) or a plain text area with real key events.
    void type(const QString& fieldName, const QString& text) {
        QQuickItem* box = item(fieldName);
        ASSERT_TRUE(box) << fieldName.toStdString();
        QQuickItem* field = box->inherits("QQuickTextEdit")
                                ? box
                                : testing::findItem(box, QStringLiteral("p-input-text-field"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        testing::waitForFrame(*window, 100);
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    // Replaces the text of a kit search field (its field key) with real key events.
    void search(const QString& fieldName, const QString& text) {
        QQuickItem* box = item(fieldName);
        ASSERT_TRUE(box) << fieldName.toStdString();
        QQuickItem* field = testing::findItem(box, QStringLiteral("p-search-field-input"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        QTest::keySequence(window.get(), QKeySequence::SelectAll);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    void startApp() {
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 800);
        engine = std::make_unique<velo::Engine>(velo::Project(QDir::tempPath()), window.get());
        engineMade();
        // The host publishes its players before the module starts; here they are the real Qt
        // players, so the word audio comes from the stand-in.
        registerAudioPlayerPlugin(
            engine->registrarForPlugin(QLatin1String(kAudioPlayerPluginName)));
        registerMediaPlayerPlugin(
            engine->registrarForPlugin(QLatin1String(kMediaPlayerPluginName)));
        // And its video writer behind the recorder's channel, on the real ffmpeg.
        registerAssetWriterPlugin(
            engine->registrarForPlugin(QLatin1String(kAssetWriterPluginName)));
        ASSERT_EQ(velo_module_main(engine.get(), 0, nullptr), 0);
        window->show();
        ASSERT_TRUE(waitFor([&] { return router() != nullptr; }));
        // A fresh start ends on the tools home, which guests may see.
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 60000))
            << location().toStdString();
    }

    // Called with each new engine, before the module starts in it.
    virtual void engineMade() {}

    // Quits and starts the module again in this process; stored data and the session stay.
    void restart() {
        engine.reset();
        window.reset();
        ASSERT_NO_FATAL_FAILURE(startApp());
    }

    // Quits the app and points it at a data folder; a fresh start also forgets the login.
    void useFolder(const QString& folder, bool fresh) {
        engine.reset();
        window.reset();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        // Another folder is another computer: the drafts this process keeps in memory for the
        // account it unbinds stay behind (a folder reads its own from its own stores).
        const std::optional<QString> bound = PracticeDataAccountScope::boundEmail();
        PracticeDataStorage::bindAccount(std::nullopt);
        if (bound) {
            PracticeDataDraftStore::forgetAccount(bound->trimmed().toLower());
        }
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(folder);
        if (fresh) {
            installAppSecureStore(std::make_unique<MemorySecureStore>());
            installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
            clearCorvantaAuthorization();
        }
    }

    // As restart, on a window of that size, once the kept session is signed in again.
    void restartSignedIn(int width, int height) {
        ASSERT_NO_FATAL_FAILURE(restart());
        window->resize(width, height);
        ASSERT_TRUE(waitFor([&] {
            return AuthSessionController::instance() &&
                   AuthSessionController::instance()->isAuthenticated();
        }, 60000));
    }

    // A fresh start, then the login as a visitor reaches it: the rail's login button, then the
    // account centre's sign-in row.
    void openLoginPage() {
        ASSERT_NO_FATAL_FAILURE(startApp());
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/login")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }));
    }

    // Taps the first of `names` that shows, brought into view and settled, until the location
    // leaves the one it had: a layout that settles meanwhile can move an entry, or swap the rail
    // for the bottom bar.
    void tapUntilMoved(const QStringList& names) {
        const QString from = location();
        const auto showing = [&]() -> QString {
            for (const QString& name : names) {
                if (shown(name)) {
                    return name;
                }
            }
            return {};
        };
        for (int attempt = 0; attempt < 5 && location() == from; ++attempt) {
            QString name;
            if (!waitFor([&] { return !(name = showing()).isEmpty(); }, 5000)) {
                continue;
            }
            scrollIntoView(name);
            // Settled: fully shown, and in the same place over two frames (a row that lays out
            // again as its page shows would take the tap on another cell).
            const bool settled = waitFor([&] {
                QQuickItem* entry = shownOne(name);
                qreal opacity = 1;
                for (QQuickItem* at = entry; at; at = at->parentItem()) {
                    opacity *= at->opacity() * at->scale();
                }
                if (!entry || !qFuzzyCompare(opacity, 1.0)) {
                    return false;
                }
                const QRectF before = entry->mapRectToScene(entry->boundingRect());
                if (!testing::waitForFrame(*window) || !testing::waitForFrame(*window)) {
                    return false;
                }
                QQuickItem* again = shownOne(name);
                return again == entry && again->mapRectToScene(again->boundingRect()) == before;
            }, 5000);
            if (settled && shown(name)) {
                testing::clickCentre(window.get(), shownOne(name));
                QCoreApplication::processEvents();
            }
            waitFor([&] { return location() != from; }, 3000);
        }
        ASSERT_NE(location(), from) << names.join(u',').toStdString() << " did not move on";
    }
    void tapUntilMoved(const QString& name) { tapUntilMoved(QStringList{name}); }

    // The shell's navigation on screen: the rail on wide windows, the bottom bar on narrow ones.
    bool primaryNavigationShown() const {
        return shown(QStringLiteral("primary-navigation-item:/")) ||
               shown(QStringLiteral("primary-navigation-bar-item:/"));
    }

    // Closes by their close buttons the toasts that lie over `control`, as the learner does
    // before tapping it: a narrow window's toasts span the app bar, and a tap on a toast's card
    // pins it there instead of reaching the control beneath.
    void closeToastsOver(QQuickItem* control) {
        const auto covering = [&]() -> QQuickItem* {
            QQuickItem* stack = shownOne(QStringLiteral("app-toast-stack"));
            if (!stack || !control) {
                return nullptr;
            }
            const QPointF centre =
                control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
            for (QQuickItem* entry : stack->childItems()) {
                if (entry->isVisible() && entry->width() > 0 &&
                    entry->mapRectToScene(entry->boundingRect()).contains(centre)) {
                    return entry;
                }
            }
            return nullptr;
        };
        for (int attempt = 0; attempt < 8; ++attempt) {
            QQuickItem* entry = covering();
            if (!entry) {
                return;
            }
            const QString close = QStringLiteral("app-toast-close-") + entry->objectName();
            if (QQuickItem* button = testing::findItem(entry, close)) {
                testing::clickCentre(window.get(), button);
            }
            waitFor([&] { return covering() != entry; }, 2000);
        }
    }

    // Taps the back control of the page on top, as the learner leaves it; false when none shows.
    bool back() {
        static const char* const backs[] = {
            // The dictation's settings panel is modal over its page: closed first.
            "dictation-settings-close-button", "dictation-back-button", "dictation-listening-back", "dictation-missing-request-back",
            "dictation-section-edit-back-button", "active-plan-back-button",
            "article-listening-back-button", "batch-import-back-button", "client-download-back",
            "data-backup-back-button", "help-center-back", "history-back-button",
            "language-page-back-button", "learning-calendar-back", "learning-note-editor-back-button",
            "learning-notes-back-button", "learning-plan-book-detail-back",
            "learning-statistics-back-button", "legal-document-back", "open-source-licenses-back",
            "pdf-word-book-back-button", "personal-vocabulary-editor-back-button",
            "plan-settings-back", "profile-destination-back", "profile-secondary-page-back",
            "review-plan-mobile-back-button", "review-plan-mobile-detail-back", "section-list-back",
            "settings-page-back", "software-update-back", "today-practice-plan-back",
            "wrong-word-export-back-button", "wrong-word-export-mobile-details-back-button",
            "wrong-words-back", "mobile-tool-navigation-back-button",
            "tool-page-app-bar-back-button",
            // A page still loading (a section made over frames behind it) leaves by its own.
            "app-startup-loading-back-button"};
        for (const char* name : backs) {
            if (shown(QLatin1String(name))) {
                closeToastsOver(shownOne(QLatin1String(name)));
                // A panel can close meanwhile: the caller looks again.
                if (!shown(QLatin1String(name))) {
                    return true;
                }
                testing::clickCentre(window.get(), shownOne(QLatin1String(name)));
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    // Taps the back controls until `target` shows: a tap during a page's settling is lost.
    void backTo(const QString& target) {
        for (int attempt = 0; attempt < 8 && location() != target; ++attempt) {
            back();
            waitFor([&] { return location() == target; }, 3000);
        }
        ASSERT_EQ(location(), target);
    }

    // Leaves pages that cover the shell's navigation through their back controls.
    void backToPrimaryNavigation() {
        for (int attempt = 0; attempt < 8 && !primaryNavigationShown(); ++attempt) {
            if (!back()) {
                return;
            }
            waitFor([&] { return primaryNavigationShown(); }, 3000);
        }
    }

    // The overview's feature module of a tool: the way in for the tools without an entry on the
    // rail, and for every tool on a narrow window, whose bottom bar holds only the branches.
    static QString featureModuleFor(const QString& target) {
        static const std::pair<const char*, const char*> modules[] = {
            {"/home/article-listening", "more-article-listening"},
            {"/home/learning-statistics", "learning-statistics"},
            {"/home/review-manager", "review-plan"},
            {"/home/notes", "notes"},
            {"/home/pdf-word-book", "pdf-word-book"},
            {"/home/history", "more-history"},
            {"/home/words-card", "more-wrong-words"},
            {"/home/wrong-word-export", "wrong-word-export"},
            {"/home/data-backup", "data-backup"},
        };
        for (const auto& [route, module] : modules) {
            if (target == QLatin1String(route)) {
                return QStringLiteral("tools-feature-module-") + QLatin1String(module);
            }
        }
        return {};
    }

    // Opens `target` as a learner does, by clicks: the rail's entry (the bottom bar's on a narrow
    // window), the overview's feature module for a tool without one, the account menu for the
    // profile, the rail's login button and the account centre's sign-in row for the login, the
    // hub's add button for the book selection. A plan's stages open from its book's card
    // (`openPlanOf`), the review page's tabs by their strip (`openReviewTab`). Anything else has
    // no click that reaches it and fails here: a step that means an address says so with
    // `goToAddress`.
    void go(const QString& target) {
        if (location() == target) {
            return;
        }
        // A resize reaches the items a turn later: the layout to click in is the new one.
        waitFor([&] { return window->contentItem()->width() == window->width(); }, 2000);
        testing::waitForFrame(*window);
        ASSERT_NO_FATAL_FAILURE(backToPrimaryNavigation());
        if (location() == target) {
            return;
        }
        const QString rail = QStringLiteral("primary-navigation-item:") + target;
        const QString bar = QStringLiteral("primary-navigation-bar-item:") + target;
        const bool signedIn = AuthSessionController::instance() &&
                              AuthSessionController::instance()->isAuthenticated();
        const QString module = featureModuleFor(target);
        // A layout that has just changed (a resize, a page that closed) shows its navigation a
        // moment later.
        waitFor([&] { return primaryNavigationShown() || shown(rail) || shown(bar); }, 5000);
        if (shown(rail) || shown(bar)) {
            ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringList{rail, bar}));
        } else if (target == QStringLiteral("/profile") && signedIn &&
                   shown(QStringLiteral("main-page-account-button"))) {
            ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("main-page-account-button"),
                                               QStringLiteral("account-menu-profile")));
            ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("account-menu-profile")));
        } else if ((target == QStringLiteral("/profile") || target == QStringLiteral("/login")) &&
                   !signedIn && (shown(QStringLiteral("main-page-login-button")) ||
                                 location() == QStringLiteral("/profile"))) {
            if (location() != QStringLiteral("/profile")) {
                ASSERT_NO_FATAL_FAILURE(tapUntilMoved(QStringLiteral("main-page-login-button")));
            }
            if (target == QStringLiteral("/login") && location() != target) {
                const QString row = QStringLiteral("profile-login-row");
                ASSERT_TRUE(waitFor([&] { return shown(row); })) << location().toStdString();
                ASSERT_NO_FATAL_FAILURE(tapUntilMoved(row));
            }
        } else if (!module.isEmpty()) {
            // A tap the overview's cells took while still moving can land on a neighbour: then
            // the learner comes back and taps again (a tool that asks a visitor to sign in leads
            // to the login instead).
            for (int attempt = 0; attempt < 3 && location() != target &&
                                  (attempt == 0 || location().startsWith(QStringLiteral("/home/")));
                 ++attempt) {
                ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/")));
                ASSERT_TRUE(waitFor([&] { return shown(module); })) << module.toStdString();
                ASSERT_NO_FATAL_FAILURE(tapUntilMoved(module));
            }
        } else if (target == QStringLiteral("/study/plan/book-selection")) {
            // The hub's add button, or with no book yet the empty hub's tap anywhere.
            ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study")));
            ASSERT_TRUE(waitFor([&] {
                return shown(QStringLiteral("add-plan-action")) ||
                       shown(QStringLiteral("empty-plan-tap-area"));
            }, 30000)) << location().toStdString();
            ASSERT_NO_FATAL_FAILURE(tapUntilMoved(
                QStringList{QStringLiteral("add-plan-action"),
                            QStringLiteral("empty-plan-tap-area")}));
        } else {
            FAIL() << "no click reaches " << target.toStdString() << " from "
                   << location().toStdString();
        }
    }

    // Goes to `location` as an address does (a link, a location the app restores), not as a
    // click: for the pages no click reaches.
    void goToAddress(const QString& location) {
        QMetaObject::invokeMethod(router(), "go", Q_ARG(QString, location));
    }

    // The active plan of `bookId` (which has one), by its card on the plan hub.
    void openPlanOf(const QString& bookId) {
        const QString active = QStringLiteral("/study/plan/active");
        if (location() == active) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study")));
        const QString card = QStringLiteral("word-book-grid-card-") + bookId;
        ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(tapUntilMoved(card));
        ASSERT_TRUE(waitFor([&] { return location() == active; }, 30000))
            << location().toStdString();
    }

    // The review page's tab `index` (0 the guide, 1 the plans, 2 the calendar), opened from the
    // overview's review module and the page's tab strip; the location stays the page's.
    void openReviewTab(int index) {
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/home/review-manager")));
        QObject* page = nullptr;
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* view = shownOne(QStringLiteral("review-plan-page"));
            page = view ? view->property("controller").value<QObject*>() : nullptr;
            return page && !page->property("loading").toBool() &&
                   (page->property("hasState").toBool() || page->property("guest").toBool());
        }, 30000)) << location().toStdString();
        const QString tab = QStringLiteral("review-plan-tab-%1").arg(index);
        for (int attempt = 0; attempt < 5 && page->property("tabIndex").toInt() != index;
             ++attempt) {
            ASSERT_TRUE(waitFor([&] { return shown(tab); })) << tab.toStdString();
            click(tab);
            waitFor([&] { return page->property("tabIndex").toInt() == index; }, 3000);
        }
        ASSERT_EQ(page->property("tabIndex").toInt(), index);
    }

    // The statistics page, through the overview's feature module, once its first figure shows.
    void openLearningStatisticsPage() {
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/home/learning-statistics")));
        ASSERT_TRUE(waitFor([&] {
            return location() == QStringLiteral("/home/learning-statistics");
        })) << location().toStdString();
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("learning-statistics-metric-0")); }, 30000));
    }

    // The interface language as the language menu changes it: the catalogue, then the locale.
    void switchLanguage(const AppLocale& locale) {
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(locale)).error);
        ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->changeLocale(locale)).error);
        QCoreApplication::processEvents();
    }

    // The demo account (or another of the stand-in's accounts), signed in by the code the
    // stand-in sends.
    void signInAsDemo(const QString& email = QStringLiteral("demo@corvanta.test")) {
        ASSERT_NO_FATAL_FAILURE(openLoginPage());
        ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage(email));
    }

    // The account signs in on the login page already shown, through its own controls.
    void signInOnTheLoginPage(const QString& email = QStringLiteral("demo@corvanta.test")) {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-email-field")); }));
        type(QStringLiteral("login-email-field"), email);
        const qsizetype seen = server.outputLines().size();
        click(QStringLiteral("login-get-code-button"));
        if (waitFor([&] { return shown(QStringLiteral("agreement-continue-button")); }, 5000)) {
            click(QStringLiteral("agreement-continue-button"));
        }
        if (waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 5000)) {
            click(QStringLiteral("app-confirm-cancel"));
        }
        ASSERT_TRUE(waitFor([&] {
            return server.outputLines().mid(seen).join(QLatin1Char('\n')).contains(email);
        }));
        const QString code = server.lastLoginCode(email, seen);
        ASSERT_FALSE(code.isEmpty());
        type(QStringLiteral("login-code-field"), code);
        click(QStringLiteral("login-submit-button"));
        if (waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 3000)) {
            click(QStringLiteral("app-confirm-cancel"));
        }
        if (waitFor([&] { return shown(QStringLiteral("wechat-binding-skip")); }, 10000)) {
            click(QStringLiteral("wechat-binding-skip"));
        }
        // On a loaded machine the binding offer can come after the wait above.
        const bool signedIn = waitFor(
            [&] {
                if (shown(QStringLiteral("wechat-binding-skip"))) {
                    click(QStringLiteral("wechat-binding-skip"));
                }
                return AuthSessionController::instance() &&
                       AuthSessionController::instance()->isAuthenticated();
            },
            30000);
        if (!signedIn) {
            screenshot(QStringLiteral("e2e_login_stuck.png"));
        }
        ASSERT_TRUE(signedIn)
            << server.outputLines().mid(seen).join(QLatin1Char('\n')).toStdString();
    }

    // A book of the learner's own, "demo_wrong_book": three words of one section, each
    // answered wrong at least once.
    // The home's statistics store their first rebuild after the login; a step that writes or
    // compares stored files waits for it.
    void waitForStoredStatistics() {
        ASSERT_TRUE(waitFor(
            [&] {
                bool statistics = false;
                for (const auto& [path, bytes] :
                     testing::snapshotFolder(AppDirectories::applicationSupport())) {
                    if (path.contains(QLatin1String(".json."))) {
                        return false;  // a write still in flight
                    }
                    statistics = statistics || (path.contains(QLatin1String(
                                                    "corvanta_corpus_shard_learning_statistics")) &&
                                                path.endsWith(QLatin1String(".json")));
                }
                return statistics;
            },
            30000));
    }

    void givenWrongAnswers() {
        ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        Json words = Json::array();
        for (const char* word : {"library", "pilot", "baggage"}) {
            Json entry = Json::object();
            entry["word"] = word;
            entry["trans_str"] = "n. 示例";
            entry["audio_src"] =
                server.baseUrl().toStdString() + "/audios/en-US/en-US-Standard-C/" + word + ".mp3";
            entry["input_history"] = Json::array();
            entry["input_history"].push_back({{"t", now - 60}, {"v", std::string(word) + "x"}});
            words.push_back(entry);
        }
        Json section = Json::object();
        section["name"] = "Lesson 1";
        section["words_data"] = words;
        Json chapter = Json::object();
        chapter["chapter_name"] = "Unit 1";
        chapter["chapter_data"] = Json::array({section});
        PracticeDataStorage storage;
        const auto saved = test::awaitOutcome(
            storage.saveField(QStringLiteral("demo_wrong_book"), Json::array({chapter}), true));
        ASSERT_TRUE(saved.value.value_or(false));
        // A book of the learner's own: a configured row puts it in the plan's book directory,
        // and the replaced-data notice (as a restore sends it) makes the loaded plan read it.
        Json row = Json::object();
        row["corpus_name"] = "demo_wrong_book";
        row["corpus_label"] = "Demo Wrong Words";
        row["type"] = "word";
        row["language"] = "english";
        row["words_number"] = 3;
        ASSERT_TRUE(test::awaitOutcome(
                        storage.saveField(QStringLiteral("corpus_info"), Json::array({row}), true))
                        .value.value_or(false));
        Json ids = Json::array({"demo_wrong_book"});
        ASSERT_TRUE(
            test::awaitOutcome(storage.saveField(QStringLiteral("personal_book_ids"), ids, true))
                .value.value_or(false));
        PracticeDataStorage::notifyCorpusDataReplaced();
    }

    // The day sections of the stored review chapter.
    static int reviewDaysStored() {
        const auto outcome = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        const std::shared_ptr<const Json> data = outcome.value.value_or(nullptr);
        if (!data || !data->contains("review_corpus") || !(*data)["review_corpus"].is_array() ||
            (*data)["review_corpus"].empty()) {
            return 0;
        }
        const Json& chapter = (*data)["review_corpus"][0];
        return chapter.is_object() && chapter.contains("chapter_data") &&
                       chapter["chapter_data"].is_array()
                   ? static_cast<int>(chapter["chapter_data"].size())
                   : 0;
    }

    // Today's figures of a book as the statistics service counts them.
    static LearningStatisticsDay statisticsToday(const QString& book) {
        LearningStatisticsService service;
        const auto days = test::awaitOutcome(service.loadCalendarDays(QSet<QString>{book}));
        const QString key = LearningStatisticsStorage::dayKey(QDateTime::currentDateTime());
        for (const auto& [dayKey, day] : days.value.value_or(LearningStatisticsCalendarDays{})) {
            if (dayKey == key) {
                return day;
            }
        }
        return {};
    }

    DictationPageScope* scope() const {
        QQuickItem* page = item(QStringLiteral("dictation-page"));
        return page ? page->property("scope").value<DictationPageScope*>() : nullptr;
    }
    DictationState* state() const {
        DictationPageScope* current = scope();
        return current ? current->state() : nullptr;
    }

    // Opens the first section of a book at a window width and starts it. Entering a chosen
    // section opens the settings panel on its range once the page is built, a turn after
    // loading. It is a modal popup over every page: waited for and closed here, rather than
    // given a grace period, so that it cannot open later over another page and swallow its
    // clicks.
    // Opens the section editor for the running section as the learner does: the edit entry of
    // the section's menu in the word list; gives the section it was opened for.
    DictationSelection openEditorForTheRunningSection() {
        const DictationSelection selection = DictationSelection::create(
            state()->corpusName, state()->corpusLabel, false, state()->chapterIndex,
            state()->testIndex, *state()->currentChapter, *state()->currentTest);
        [&] {
            ASSERT_NO_FATAL_FAILURE(openTheRunningSectionsMenu(QStringLiteral("edit")));
            ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-section-action-edit")));
        }();
        EXPECT_TRUE(
            waitFor([&] { return shown(QStringLiteral("dictation-section-editor-page")); }, 30000));
        return selection;
    }

    // The copy of `name` that lies in the window: a narrow window keeps the side panel's copy
    // beside it.
    QQuickItem* onScreen(const QString& name) const {
        const QRectF area(0, 0, window->width(), window->height());
        for (QQuickItem* candidate : testing::findItems(window->contentItem(), name)) {
            qreal opacity = 1;
            for (QQuickItem* at = candidate; at; at = at->parentItem()) {
                opacity *= at->opacity();
            }
            if (candidate->isVisible() && opacity > 0 &&
                area.intersects(candidate->mapRectToScene(candidate->boundingRect()))) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Drags across the part `area` of the window from one end to the other, as a finger scrolls
    // a row sideways: towards its left end when `leftwards`.
    void swipeAlong(const QRectF& area, bool leftwards) {
        const QPointF right(area.right() - 10, area.center().y());
        const QPointF left(area.left() + 10, area.center().y());
        const QPointF start = leftwards ? right : left;
        const QPointF end = leftwards ? left : right;
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window.get(), (start + (end - start) * step / 10.0).toPoint(), 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end.toPoint());
        testing::waitForFrame(*window, 400);
    }

    // The part of `target` that lies in the window, in its coordinates.
    QRectF partInTheWindow(QQuickItem* target) const {
        return target->mapRectToScene(target->boundingRect()) &
               QRectF(0, 0, window->width(), window->height());
    }

    // Whether the dictation's study panel shows: the wide window's side panel or the narrow
    // one's sheet.
    bool studyPanelShown() const {
        return onScreen(QStringLiteral("dictation-study-tab-bar")) != nullptr;
    }

    // Whether the wide window's side panel slides, in or out or along with a resize: one
    // sliding out still crosses the window for a moment.
    bool studyPanelSliding() const {
        for (QQuickItem* container : testing::findItems(
                 window->contentItem(), QStringLiteral("dictation-study-panel-container"))) {
            if (container->property("sliding").toBool()) {
                return true;
            }
        }
        return false;
    }

    // Waits until the dictation's top bar takes taps, its wide row of buttons or its menu, or
    // until `done` holds: the bar is built a turn after the page.
    void waitForTheDictationTopBar(const std::function<bool()>& done) {
        ASSERT_TRUE(waitFor(
            [&] {
                return done() || shown(QStringLiteral("dictation-wide-action-buttons")) ||
                       shown(QStringLiteral("dictation-collapsed-menu-button"));
            },
            30000))
            << location().toStdString();
    }

    // Opens from the dictation's top bar as the learner does, until `done` holds: the wide bar's
    // button `button`, else the entry `menuValue` of the bar's menu.
    void openFromTheDictationTopBar(const QString& button, const QString& menuValue,
                                    const std::function<bool()>& done) {
        ASSERT_NO_FATAL_FAILURE(waitForTheDictationTopBar(done));
        if (done()) {
            return;
        }
        if (shown(button)) {
            ASSERT_NO_FATAL_FAILURE(tapUntil(button, done));
        } else {
            const QString entry = QStringLiteral("dictation-collapsed-menu-") + menuValue;
            ASSERT_NO_FATAL_FAILURE(
                openMenuTo(QStringLiteral("dictation-collapsed-menu-button"), entry));
            ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
        }
        ASSERT_TRUE(waitFor(done, 30000)) << location().toStdString();
    }

    // The study panel, opened by the page's panel action unless it shows. The action shuts an
    // open panel, so it is never tapped then.
    void openStudyPanel() {
        testing::waitForFrame(*window);
        waitFor([&] { return !studyPanelSliding(); }, 5000);
        ASSERT_NO_FATAL_FAILURE(waitForTheDictationTopBar([&] { return studyPanelShown(); }));
        if (!studyPanelShown()) {
            ASSERT_NO_FATAL_FAILURE(
                openFromTheDictationTopBar(QStringLiteral("dictation-wide-panel-action"),
                                           QStringLiteral("study_review"),
                                           [&] { return studyPanelShown(); }));
        }
    }

    // The study panel on its tab `index`, as the learner gets there: the panel opened, its tab
    // bar swiped until the tab lies in it, the tab tapped until it is the one underlined.
    void openStudyTab(int index) {
        ASSERT_NO_FATAL_FAILURE(openStudyPanel());
        const QString name = QStringLiteral("dictation-study-tab-%1").arg(index);
        const auto tab = [&]() -> QQuickItem* {
            QQuickItem* bar = onScreen(QStringLiteral("dictation-study-tab-bar"));
            return bar ? testing::findItem(bar, name) : nullptr;
        };
        const auto current = [&] { return tab() && tab()->property("active").toBool(); };
        for (int attempt = 0; attempt < 5 && !current(); ++attempt) {
            // The tab takes the tap only where the bar shows it.
            for (int swipe = 0; swipe < 3 && tab(); ++swipe) {
                const QRectF shownPart =
                    partInTheWindow(onScreen(QStringLiteral("dictation-study-tab-bar")));
                const QPointF place = tab()->mapToScene(tab()->boundingRect().center());
                if (shownPart.contains(place)) {
                    break;
                }
                swipeAlong(shownPart, place.x() > shownPart.right());
            }
            if (QQuickItem* target = tab()) {
                closeToastsOver(target);
                if ((target = tab())) {
                    testing::clickCentre(window.get(), target);
                    QCoreApplication::processEvents();
                }
            }
            waitFor(current, 5000);
        }
        ASSERT_TRUE(current()) << name.toStdString() << " at " << location().toStdString();
    }

    // The study panel's word list, as the learner opens it: the panel's first tab, else the top
    // bar menu's word list.
    void openWordListPanel() {
        const QString header = QStringLiteral("dictation-word-list-header");
        ASSERT_NO_FATAL_FAILURE(waitForTheDictationTopBar([&] { return studyPanelShown(); }));
        if (studyPanelShown() || shown(QStringLiteral("dictation-wide-panel-action"))) {
            ASSERT_NO_FATAL_FAILURE(openStudyTab(0));
        } else if (!shown(header)) {
            ASSERT_NO_FATAL_FAILURE(openFromTheDictationTopBar(
                QStringLiteral("dictation-wide-panel-action"), QStringLiteral("word_list"),
                [&] { return shown(header); }));
        }
        ASSERT_TRUE(waitFor([&] { return shown(header); }, 30000)) << location().toStdString();
    }

    // The word error report's form, opened by the page's feedback action.
    void openWordErrorReport() {
        ASSERT_NO_FATAL_FAILURE(openFromTheDictationTopBar(
            QStringLiteral("dictation-feedback-action"), QStringLiteral("feedback"),
            [&] { return shown(QStringLiteral("word-error-report-form")); }));
    }

    // The running section's menu in the word list, opened until its entry `action` shows: the
    // study panel's word-list tab (the wide top bar's panel button, else the top bar menu's word
    // list), the section's chapter unfolded.
    void openTheRunningSectionsMenu(const QString& action) {
        ASSERT_NO_FATAL_FAILURE(openWordListPanel());
        const QString actions = QStringLiteral("dictation-section-actions-") + state()->currentTest->id;
        if (!waitFor([&] { return shown(actions); }, 5000)) {
            const QString chapter = QStringLiteral("dictation-chapter-header-%1-%2")
                                        .arg(state()->corpusName)
                                        .arg(state()->chapterIndex);
            scrollIntoView(chapter);
            ASSERT_NO_FATAL_FAILURE(tapUntilShown(chapter, actions));
        }
        scrollIntoView(actions);
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(actions, QStringLiteral("dictation-section-action-") + action));
    }

    // Types `name` into the kit's chip field `fieldName` and takes it with Enter once the
    // suggestions offer it first: a new entry, or the one it names.
    void chooseInChipField(const QString& fieldName, const QString& name) {
        QQuickItem* field = nullptr;
        ASSERT_TRUE(waitFor([&] { return (field = shownOne(fieldName)) != nullptr; }))
            << fieldName.toStdString();
        QQuickItem* input = testing::findItem(field, QStringLiteral("p-auto-complete-chip-input"));
        ASSERT_TRUE(input);
        for (int attempt = 0; attempt < 5 && !input->hasActiveFocus(); ++attempt) {
            testing::clickCentre(window.get(), input);
            waitFor([&] { return input->hasActiveFocus(); }, 2000);
        }
        ASSERT_TRUE(input->hasActiveFocus()) << fieldName.toStdString();
        for (const QChar ch : name) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        const QString row = QStringLiteral("p-auto-complete-option-0");
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* option = shownOne(row);
            return option && testing::visibleTextsUnder(option).contains(name);
        })) << name.toStdString();
        QTest::keyClick(window.get(), Qt::Key_Return);
        // Taken: the typed text has left the input for a chip of its own.
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* chips = shownOne(fieldName);
            return chips && input->property("text").toString().isEmpty() &&
                   testing::visibleTextsUnder(chips).contains(name);
        })) << name.toStdString() << " not chosen in " << fieldName.toStdString();
        // The field keeps the focus and may list its suggestions again over the fields below:
        // closed by Escape, as the learner does.
        testing::waitForFrame(*window, 200);
        for (int attempt = 0; attempt < 3 && shown(row); ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Escape);
            waitFor([&] { return !shown(row); }, 2000);
        }
        ASSERT_FALSE(shown(row)) << "the suggestions of " << fieldName.toStdString() << " stay open";
    }

    // Picks the entry `index` of the word-book picker's row titled by `titleKey`, from its
    // dropdown.
    void pickInDataSelector(const QString& titleKey, int index) {
        const QString row = QStringLiteral("word-book-data-selector-") + UiI18n::tr(titleKey);
        const QString option = QStringLiteral("app-popup-menu-option-%1").arg(index);
        // Found afresh at each tap: picking a book builds the rows below it anew.
        const auto trigger = [&]() -> QQuickItem* {
            QQuickItem* box = shownOne(row);
            QQuickItem* found =
                box ? testing::findItem(box, QStringLiteral("p-dropdown-trigger")) : nullptr;
            return found && found->isVisible() ? found : nullptr;
        };
        for (int attempt = 0; attempt < 5 && !shown(option); ++attempt) {
            ASSERT_TRUE(waitFor([&] { return trigger() != nullptr; })) << row.toStdString();
            testing::waitForFrame(*window);
            if (QQuickItem* box = trigger()) {
                testing::clickCentre(window.get(), box);
            }
            waitFor([&] { return shown(option); }, 3000);
        }
        ASSERT_TRUE(shown(option)) << row.toStdString() << " " << index;
        scrollIntoView(option);
        ASSERT_NO_FATAL_FAILURE(clickSettled(option));
        ASSERT_TRUE(waitFor([&] { return !shown(option); })) << row.toStdString();
    }

    void openFirstSection(const QString& book, const QString& label, int width) {
        openSection(book, label, width, 0);
    }

    void openSection(const QString& book, const QString& label, int width, int testIndex) {
        ASSERT_NO_FATAL_FAILURE(enterSection(book, label, width, testIndex));
        ASSERT_NO_FATAL_FAILURE(startFromTheSettings());
    }

    // Starts the section just entered by its mode settings' start button, once they are open (a
    // side bar on wide windows, a sheet with its start button in the top row on narrow ones).
    void startFromTheSettings() {
        QObject* panel = scope()->settingsPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(waitFor([&] { return panel->property("open").toBool(); }));
        const QString start = QStringLiteral("dictation-settings-start-button");
        ASSERT_NO_FATAL_FAILURE(clickShown(start));
        ASSERT_TRUE(waitFor(
            [&] { return !panel->property("open").toBool() && shownOne(start) == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(waitForPracticeAudioPrepared());
    }

    // Enters the section `testIndex` of the book's first chapter as a learner does and stops
    // there, its mode settings open: the book's plan on the study hub (made with the target's
    // defaults, the book added first, when it has none), the plan's contents, the chapter
    // unfolded and the section's dictate button tapped; an article book, which the plans do not
    // offer, from its card on the article listening page. `label` is the book's name as the
    // page shows it.
    void enterSection(const QString& book, const QString& label, int width, int testIndex) {
        window->resize(width, 800);
        bool offered = false;
        ASSERT_NO_FATAL_FAILURE(openPlanMadeIfNone(book, offered));
        if (offered) {
            ASSERT_NO_FATAL_FAILURE(tapSectionInThePlan(book, testIndex));
        } else {
            ASSERT_NO_FATAL_FAILURE(tapArticleSection(book, testIndex));
        }
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
        ASSERT_TRUE(scope()->loadError().isEmpty()) << scope()->loadError().toStdString();
        if (offered) {
            EXPECT_EQ(state()->corpusLabel, label);
        }
        EXPECT_EQ(state()->chapterIndex, 0);
        EXPECT_EQ(state()->testIndex, testIndex);
        // A side bar on wide windows, a sheet with its start button in the top row on narrow
        // ones.
        QObject* panel = scope()->settingsPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(waitFor([&] { return panel->property("open").toBool(); }));
        ASSERT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("dictation-settings-start-button")); }));
    }

    // On the active plan of `book`: its contents (a popup, a bottom sheet on narrow windows),
    // the first chapter unfolded, and the dictate button of the section `testIndex` tapped.
    void tapSectionInThePlan(const QString& book, int testIndex) {
        const QString contents = QStringLiteral("active-plan-other-sections-button");
        const QString chapter = QStringLiteral("dictation-chapter-header-") + book +
                                QStringLiteral("-0");
        ASSERT_TRUE(waitFor([&] { return shown(contents); }, 30000)) << location().toStdString();
        for (int attempt = 0; attempt < 5 && !shown(chapter); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(clickSettled(contents));
            waitFor([&] { return shown(chapter); }, 5000);
        }
        // The section's row by its tick, whose row holds the dictate button.
        const QString tick = QStringLiteral("dictation-section-select-") +
                             DictationWordListController::selectionKey(book, 0, testIndex);
        for (int attempt = 0; attempt < 5 && !shown(tick); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(clickSettled(chapter));
            waitFor([&] { return shown(tick); }, 5000);
        }
        ASSERT_TRUE(shown(tick)) << tick.toStdString();
        QString practice;
        for (QQuickItem* sibling : shownOne(tick)->parentItem()->childItems()) {
            if (sibling->objectName().startsWith(QLatin1String("dictation-section-practice-"))) {
                practice = sibling->objectName();
            }
        }
        ASSERT_FALSE(practice.isEmpty()) << tick.toStdString();
        sectionEnteredFrom = location();
        ASSERT_NO_FATAL_FAILURE(tapUntilMoved(practice));
    }

    // On the article listening page: the book's card opens its chapters' popup, whose section
    // rows follow the chapters; the row of the first chapter's section `testIndex` is tapped.
    void tapArticleSection(const QString& book, int testIndex) {
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/home/article-listening")));
        ASSERT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("article-listening-card-") + book); }, 30000))
            << book.toStdString() << " is neither offered to plans nor listed for listening";
        sectionEnteredFrom = location();
        const QString row = QStringLiteral("p-card-section-row-tap");
        for (int attempt = 0; attempt < 5 && location() == sectionEnteredFrom; ++attempt) {
            // A tap while the catalogue still settles can be lost: tapped until the popup shows.
            if (!shown(row)) {
                click(QStringLiteral("article-listening-book-card-surface-") + book);
                waitFor([&] { return shown(row); }, 3000);
                continue;
            }
            const QList<QQuickItem*> rows = shownAll(row);
            ASSERT_GT(rows.size(), testIndex);
            testing::clickCentre(window.get(), rows.at(testIndex));
            QCoreApplication::processEvents();
            waitFor([&] { return location() != sectionEnteredFrom; }, 5000);
        }
    }

    // The active plan of `bookId` from its card on the study hub; a book without one is added
    // in the book selection if it is not on the hub yet, and its plan made with the target's
    // defaults. `offered` is false for a book the selection does not offer, and nothing is done.
    void openPlanMadeIfNone(const QString& bookId, bool& offered) {
        offered = false;
        ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study")));
        const QString card = QStringLiteral("word-book-grid-card-") + bookId;
        ASSERT_TRUE(waitFor([&] {
            return shown(card) || shown(QStringLiteral("plan-empty-books-hero")) ||
                   shown(QStringLiteral("add-plan-action"));
        }, 30000)) << location().toStdString();
        // The grid's cards are made a moment after the hub shows.
        if (!shown(card) && !waitFor([&] { return shown(card); }, 3000)) {
            ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study/plan/book-selection")));
            ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("book-catalog-list")); }, 30000))
                << location().toStdString();
            const QString choice = QStringLiteral("book-selection-card-") + bookId;
            if (!waitFor([&] { return shown(choice); }, 5000)) {
                return;
            }
            ASSERT_NO_FATAL_FAILURE(addOnTheBookSelection(bookId));
            ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/study")));
            ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
        }
        offered = true;
        ASSERT_NO_FATAL_FAILURE(tapUntilMoved(card));
        ASSERT_TRUE(waitFor([&] {
            return location() == QStringLiteral("/study/plan/target") ||
                   location() == QStringLiteral("/study/plan/active");
        }, 30000)) << location().toStdString();
        if (location() == QStringLiteral("/study/plan/target")) {
            ASSERT_NO_FATAL_FAILURE(makePlanOnItsTarget());
        }
        ASSERT_TRUE(
            waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
            << location().toStdString();
    }

    // Pauses the running practice with its play button, tapped until the flow holds.
    void pauseThePractice() {
        const QString play = QStringLiteral("dictation-bottom-play-button");
        ASSERT_TRUE(waitFor([&] { return shown(play); }));
        for (int attempt = 0; attempt < 5 && !state()->isPracticeFlowPaused(); ++attempt) {
            click(play);
            waitFor([&] { return state()->isPracticeFlowPaused(); }, 3000);
        }
        ASSERT_TRUE(state()->isPracticeFlowPaused());
    }

    // Starting the practice prepares its audio behind the section's blocking overlay, which
    // takes the clicks meant for the page until the first words have loaded.
    void waitForPracticeAudioPrepared() {
        ASSERT_TRUE(waitFor(
            [&] {
                const auto& section = state()->sectionState;
                const auto& task = section.processingTask;
                return section.practiceAudioPreloadStarted && (!task || task->isClosed()) &&
                       !AppProcessingController::instance()->showsBarrier();
            },
            60000));
    }

    // The state of the favourite panel shown in `frame` (the dialog or the bottom sheet), once it
    // has loaded; null when none shows.
    QObject* panelState(const QString& frame) {
        QQuickItem* panel = nullptr;
        if (!waitFor([&] { return (panel = shownOne(frame)) != nullptr; })) {
            return nullptr;
        }
        auto* state = panel->property("panelState").value<QObject*>();
        if (!state || !waitFor([&] { return !state->property("isLoading").toBool(); })) {
            return nullptr;
        }
        return state;
    }

    // Scrolls the lists and flickables holding `name` so that its copy on screen sits in the
    // middle of each view, on the axes each one scrolls: a row below the fold would take a click
    // meant for it to whatever lies over that point (the narrow layout's bottom bar), and a
    // shortcut past the end of a row of them to nothing.
    void scrollIntoView(const QString& name) {
        QPointer<QQuickItem> target = shownOne(name);
        if (!target) {
            return;
        }
        // Guarded: a frame may rebuild the view, and the item with it.
        QList<QPointer<QQuickItem>> views;
        for (QQuickItem* at = target->parentItem(); at; at = at->parentItem()) {
            if (at->inherits("QQuickFlickable")) {
                views.append(at);
            }
        }
        const auto centred = [](qreal at, qreal size, qreal view, qreal content) {
            const qreal most = std::max<qreal>(0, content - view);
            return std::clamp<qreal>(at - (view - size) / 2, 0, most);
        };
        bool nearest = true;
        for (const QPointer<QQuickItem>& view : views) {
            if (!view || !target) {
                return;
            }
            auto* content = view->property("contentItem").value<QQuickItem*>();
            if (!content) {
                return;
            }
            const QPointF place = target->mapToItem(content, QPointF(0, 0));
            const qreal contentHeight = view->property("contentHeight").toReal();
            const qreal contentWidth = view->property("contentWidth").toReal();
            if (nearest || contentHeight > view->height()) {
                view->setProperty("contentY", centred(place.y(), target->height(), view->height(),
                                                      contentHeight));
            }
            if (contentWidth > view->width()) {
                view->setProperty("contentX", centred(place.x(), target->width(), view->width(),
                                                      contentWidth));
            }
            nearest = false;
        }
        testing::waitForFrame(*window, 200);
    }

    // The first of the items with the name that is shown with a width.
    QQuickItem* shownOne(const QString& name) const {
        for (QQuickItem* candidate : testing::findItems(window->contentItem(), name)) {
            if (candidate->isVisible() && candidate->width() > 0) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Every shown item of that name, top to bottom as the learner reads them.
    QList<QQuickItem*> shownAll(const QString& name) const {
        QList<QQuickItem*> found;
        for (QQuickItem* candidate : testing::findItems(window->contentItem(), name)) {
            if (candidate->isVisible() && candidate->width() > 0) {
                found << candidate;
            }
        }
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    // The text of the shown item of that name, or "".
    QString shownText(const QString& name) const {
        QQuickItem* found = shownOne(name);
        return found ? found->property("text").toString() : QString();
    }

    void clickShown(const QString& name) {
        QQuickItem* target = nullptr;
        ASSERT_TRUE(waitFor([&] { return (target = shownOne(name)) != nullptr; }))
            << name.toStdString();
        testing::clickCentre(window.get(), target);
        QCoreApplication::processEvents();
    }

    // Clicks the shown item once it has faded and scaled in fully: menus animate in, and a
    // click before they have settled falls on their barrier and closes them.
    void clickSettled(const QString& name) {
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* entry = shownOne(name);
            qreal opacity = 1;
            for (QQuickItem* at = entry; at; at = at->parentItem()) {
                opacity *= at->opacity() * at->scale();
            }
            return entry && qFuzzyCompare(opacity, 1.0) && testing::waitForFrame(*window);
        })) << name.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickShown(name));
    }

    // Starts the practice of a section just entered: entering asks for its mode settings first,
    // and the panel's start button closes it and starts; without the panel, `playButton` does.
    // Unless told not to, it waits until the practice audio is prepared and the page takes clicks.
    void startPractice(const QString& playButton, bool waitForAudio = true) {
        const bool panelShown =
            waitFor([&] { return shown(QStringLiteral("dictation-settings-start-button")); }, 5000);
        click(panelShown ? QStringLiteral("dictation-settings-start-button") : playButton);
        ASSERT_TRUE(
            waitFor([&] { return !shown(QStringLiteral("dictation-settings-start-button")); }));
        if (waitForAudio) {
            ASSERT_NO_FATAL_FAILURE(waitForPracticeAudioPrepared());
        }
    }

    // Types the answer into the focus surface's field and submits it with Enter. An Enter within
    // 200 ms of the last accepted submit is dropped by the session's throttle, so Enter is
    // pressed again until the session has taken the answer.
    void answer(const QString& text, const std::function<bool()>& taken) {
        QQuickItem* box = item(QStringLiteral("focusModeInput"));
        ASSERT_TRUE(box);
        QQuickItem* editor = testing::findItem(box, QStringLiteral("double-layer-editor"));
        ASSERT_TRUE(editor);
        editor->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return editor->hasActiveFocus(); }));
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            if (waitFor(taken, 300)) {
                return;
            }
        }
        FAIL() << "the answer " << text.toStdString() << " was not taken";
    }

    // Answers the first `count` words of the running section wrong, each taken once the review
    // session holds it; `words` gets them.
    void answerFirstWordsWrong(int count, QStringList& words) {
        const QString key = state()->currentDictationSectionKey();
        DictationReviewSession* review = state()->reviewState.reviewSession.get();
        ASSERT_TRUE(review);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000));
            words << state()->wordList().value(i).word;
            ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("zzq"),
                                           [&] { return review->wordsFor(key).size() >= i + 1; }));
        }
    }

    // From the empty study hub: adds the book in the book selection, opens its card on the hub
    // and creates its plan with the target's defaults, ending on the active plan. `shot`, when
    // given, is called after each step with its name: "empty_hub", "book_selection", "hub",
    // "settings" and "active".
    void createPlanFromTheHub(const QString& bookId,
                              const std::function<void(const QString&)>& shot = {}) {
        const auto step = [&](const char* name) {
            if (shot) {
                shot(QString::fromLatin1(name));
            }
        };
        go(QStringLiteral("/study"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("plan-empty-books-hero")); }, 30000))
            << location().toStdString();
        step("empty_hub");
        // A tap while the branch still settles can be lost: tap until the book selection opens.
        for (int attempt = 0; attempt < 5; ++attempt) {
            click(QStringLiteral("empty-plan-tap-area"));
            if (waitFor([&] { return location() != QStringLiteral("/study"); }, 5000)) {
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(addOnTheBookSelection(bookId, [&] { step("book_selection"); }));
        go(QStringLiteral("/study"));
        const QString card = QStringLiteral("word-book-grid-card-") + bookId;
        ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
        step("hub");
        ASSERT_NO_FATAL_FAILURE(tapUntilMoved(card));
        ASSERT_TRUE(
            waitFor([&] { return location() == QStringLiteral("/study/plan/target"); }, 30000))
            << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(makePlanOnItsTarget([&] { step("settings"); }));
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("active-plan-start-button")); }, 30000));
        step("active");
    }

    // On the book selection: picks the book's card and adds it; `picked` is called between.
    void addOnTheBookSelection(const QString& bookId, const std::function<void()>& picked = {}) {
        const QString book = QStringLiteral("book-selection-card-") + bookId;
        ASSERT_TRUE(waitFor([&] { return shown(book); }, 30000)) << location().toStdString();
        click(book);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("book-selection-add")); }));
        if (picked) {
            picked();
        }
        click(QStringLiteral("book-selection-add"));
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("book-added-ribbon-") + bookId); }, 30000));
    }

    // On the plan's target, once its primary action takes taps: makes the plan with the
    // target's defaults, ending on the active plan. `ready` is called before the tap.
    void makePlanOnItsTarget(const std::function<void()>& ready = {}) {
        const QString primary = QStringLiteral("daily-target-primary-action");
        ASSERT_TRUE(waitFor(
            [&] {
                QQuickItem* button = item(primary);
                return button && button->isVisible() && !button->property("disabled").toBool();
            },
            30000));
        if (ready) {
            ready();
        }
        click(primary);
        ASSERT_TRUE(
            waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
            << location().toStdString();
    }

    // Types the right answer of every word of the running section from `from` on; the last one
    // completes the section.
    void answerTheRestRight(int from) {
        const QList<WordData> words = state()->wordList();
        for (int i = from; i < words.size(); ++i) {
            ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000))
                << "at " << i << " now " << state()->currentIndex;
            const bool last = i + 1 == words.size();
            ASSERT_NO_FATAL_FAILURE(answer(words.at(i).word, [&] {
                return last ? state()->modeState->sectionCompleted : state()->currentIndex > i;
            }));
        }
    }

    // The history page's word-book data picker, once it shows.
    QObject* historyPickerState() const {
        QQuickItem* panel = shownOne(QStringLiteral("word-book-data-selector-dialog"));
        if (!panel) {
            panel = shownOne(QStringLiteral("word-book-data-selector-sheet-content"));
        }
        return panel ? panel->property("selectorState").value<QObject*>() : nullptr;
    }

    // The practice history of the first section of the book `bookLabel` on its wrong-words
    // range: the picker (on that section already when `remembered`) applies it. `history` gets
    // the page's controller; `shot` takes "picker" for the picker's screenshot.
    void openHistoryWrongWords(const QString& bookLabel, bool remembered, const QString& shot,
                               QObject*& history) {
        go(QStringLiteral("/home/history"));
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("history-primary-toolbar")); }, 30000))
            << location().toStdString();
        QQuickItem* page = shownOne(QStringLiteral("history-page"));
        ASSERT_TRUE(page);
        history = page->property("controller").value<QObject*>();
        ASSERT_TRUE(history);
        ASSERT_TRUE(waitFor([&] { return history->property("status").toInt() != 0; }, 30000));
        // The section chooser: the table's button, or the page's prompt while none is chosen.
        const QString chooser = QStringLiteral("history-desktop-data-selector");
        const QString prompt = QStringLiteral("history-selection-empty-state");
        ASSERT_TRUE(waitFor([&] { return shown(chooser) || shown(prompt); }, 30000))
            << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(tapUntil(shown(chooser) ? chooser : prompt,
                                         [&] { return historyPickerState() != nullptr; }));
        QObject* picker = historyPickerState();
        const QStringList books = picker->property("bookLabels").toStringList();
        const int book = books.indexOf(bookLabel);
        ASSERT_GE(book, 0) << books.join(u',').toStdString();
        const QString bookRow = QStringLiteral("word-book-data-selector-") +
                                UiI18n::tr(QStringLiteral("words.text"));
        if (remembered) {
            EXPECT_TRUE(waitFor([&] {
                QQuickItem* row = shownOne(bookRow);
                return row && testing::visibleTextsUnder(row).contains(bookLabel);
            })) << bookLabel.toStdString();
            EXPECT_EQ(picker->property("chapterIndex").toInt(), 0);
            EXPECT_EQ(picker->property("sectionIndex").toInt(), 0);
        } else if (picker->property("bookIndex").toInt() != book) {
            ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("words.text"), book));
        }
        screenshot(shot.arg(QStringLiteral("picker")));
        clickShown(QStringLiteral("word-book-data-selector-confirm"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("history-table-header")); }, 30000));
        ASSERT_NO_FATAL_FAILURE(chooseHistoryWordRange(QStringLiteral("wrong")));
    }

    // As openHistoryWrongWords, on a completed section: its wrong-words range lists the
    // `wrongAnswers` words answered wrong.
    void expectHistoryWrongWords(const QString& bookLabel, qint64 wrongAnswers, bool remembered,
                                 const QString& shot) {
        QObject* history = nullptr;
        ASSERT_NO_FATAL_FAILURE(openHistoryWrongWords(bookLabel, remembered, shot, history));
        EXPECT_TRUE(waitFor([&] {
            return history->property("totalCount").toInt() == wrongAnswers;
        })) << history->property("totalCount").toInt();
        screenshot(shot.arg(QStringLiteral("wrong_words")));
    }

    // Taps the option `label` of the kit's select button `control` until it shows chosen and
    // `done` holds: a tap while the row still lays out is lost, and a tap on the chosen option
    // could clear it, so that one is left alone.
    void chooseSelectOption(const QString& control, const QString& label,
                            const std::function<bool()>& done = {}) {
        const QString name = QStringLiteral("select-button-option-") + label;
        const auto option = [&]() -> QQuickItem* {
            QQuickItem* box = shownOne(control);
            QQuickItem* found = box ? testing::findItem(box, name) : nullptr;
            return found && found->isVisible() && found->width() > 0 ? found : nullptr;
        };
        const auto selected = [&] {
            QQuickItem* found = option();
            return found && found->property("selected").toBool();
        };
        const auto chosen = [&] { return selected() && (!done || done()); };
        for (int attempt = 0; attempt < 5 && !chosen(); ++attempt) {
            ASSERT_TRUE(waitFor([&] { return option() != nullptr; }, 30000))
                << name.toStdString() << " in " << control.toStdString();
            if (!selected()) {
                scrollIntoView(control);
                closeToastsOver(option());
                if (QQuickItem* found = option()) {
                    testing::clickCentre(window.get(), found);
                    QCoreApplication::processEvents();
                }
            }
            waitFor(chosen, 5000);
        }
        ASSERT_TRUE(chosen()) << name.toStdString() << " in " << control.toStdString()
                              << " was not taken at " << location().toStdString();
    }

    // The history page's word range, "all" or "wrong", by its select button.
    void chooseHistoryWordRange(const QString& range) {
        ASSERT_NO_FATAL_FAILURE(chooseSelectOption(
            QStringLiteral("history-word-range-select"),
            UiI18n::tr(range == QStringLiteral("wrong") ? QStringLiteral("range.wrong")
                                                        : QStringLiteral("dictation.range.all"))));
    }

    // Turns a switch of the dictation's settings `on` or off as the learner does: the settings
    // opened, their tab `tab` (0 playback … 4 shortcuts) chosen in the sidebar or, narrow, the top
    // bar, and `target` tapped until the row `row` shows the value; settings it opened it closes.
    void switchDictationSetting(int tab, const QString& row, const QString& target, bool on) {
        const bool wasOpen = shown(QStringLiteral("dictation-settings-panel-content"));
        if (!wasOpen) {
            ASSERT_NO_FATAL_FAILURE(openModeSettings());
        }
        const QString wide = QStringLiteral("dictation-settings-sidebar-item-%1").arg(tab);
        const QString narrow = QStringLiteral("dictation-settings-top-item-%1").arg(tab);
        ASSERT_TRUE(waitFor([&] { return shown(wide) || shown(narrow); }, 30000));
        ASSERT_NO_FATAL_FAILURE(tapUntil(shown(wide) ? wide : narrow, [&] { return shown(row); }));
        scrollIntoView(row);
        ASSERT_NO_FATAL_FAILURE(tapUntil(target, [&] {
            QQuickItem* found = shownOne(row);
            return found && found->property("value").toBool() == on;
        }));
        if (!wasOpen) {
            ASSERT_NO_FATAL_FAILURE(closeDictationSettings());
        }
    }

    // The dictation's mode settings on screen: the top bar's mode button, or on narrow windows
    // its menu's mode entry, unless they are open already.
    void openModeSettings() {
        const QString modes = QStringLiteral("dictation-practice-mode-select-control");
        if (waitFor([&] { return shown(modes); }, 1000)) {
            return;
        }
        const QString wide = QStringLiteral("dictation-wide-mode-action");
        if (shown(wide)) {
            ASSERT_NO_FATAL_FAILURE(tapUntilShown(wide, modes));
        } else {
            const QString entry = QStringLiteral("dictation-collapsed-menu-settings");
            ASSERT_NO_FATAL_FAILURE(
                openMenuTo(QStringLiteral("dictation-collapsed-menu-button"), entry));
            ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
        }
        ASSERT_TRUE(waitFor([&] { return shown(modes); }, 30000)) << location().toStdString();
    }

    // Closes the dictation's settings: the dialog by its close button, the narrow window's sheet
    // by a tap above it.
    void closeDictationSettings() {
        const QString panel = QStringLiteral("dictation-settings-panel-content");
        const QString close = QStringLiteral("dictation-settings-close-button");
        for (int attempt = 0; attempt < 5 && shown(panel); ++attempt) {
            if (shown(close)) {
                closeToastsOver(shownOne(close));
                if (QQuickItem* button = shownOne(close)) {
                    testing::clickCentre(window.get(), button);
                }
            } else {
                QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(window->width() / 2, 4));
            }
            QCoreApplication::processEvents();
            waitFor([&] { return !shown(panel); }, 3000);
        }
        ASSERT_FALSE(shown(panel)) << "the dictation settings stay open";
    }

    // Chooses the dictation's practice mode, "focus", "list" or "listen" (listen-only), in its
    // mode settings until the page shows that mode's view; settings it opened for this it closes.
    void chooseDictationMode(const QString& mode) {
        static const QMap<QString, QString> views{
            {QStringLiteral("focus"), QStringLiteral("focusModeInput")},
            {QStringLiteral("list"), QStringLiteral("list-mode-word-list")},
            {QStringLiteral("listen"), QStringLiteral("dictation-listening-view")}};
        ASSERT_TRUE(views.contains(mode)) << mode.toStdString();
        const bool wasOpen = shown(QStringLiteral("dictation-settings-panel-content"));
        ASSERT_NO_FATAL_FAILURE(openModeSettings());
        ASSERT_NO_FATAL_FAILURE(chooseSelectOption(
            QStringLiteral("dictation-practice-mode-select-control"),
            UiI18n::tr(QStringLiteral("dictation.mode.") + mode),
            [&] { return shown(views.value(mode)); }));
        if (!wasOpen) {
            ASSERT_NO_FATAL_FAILURE(closeDictationSettings());
        }
    }

    // Moves the practice to the word at `position` as the learner does: its row in the mode
    // settings' start-word list, tapped until the start-word button names it; settings it opened
    // for this it closes.
    void chooseStartWord(int position) {
        const QString button = QStringLiteral("dictation-start-word-button");
        const QString list = QStringLiteral("dictation-filtered-word-list");
        const bool wasOpen = shown(QStringLiteral("dictation-settings-panel-content"));
        ASSERT_NO_FATAL_FAILURE(openModeSettings());
        // The rows read "N. word", as the button does once it is there.
        const QString number = QString::number(position + 1) + QStringLiteral(". ");
        QString title;
        const auto row = [&]() -> QQuickItem* {
            for (QQuickItem* found : shownAll(QStringLiteral("dictation-filtered-word-title"))) {
                if (found->property("text").toString().startsWith(number)) {
                    return found;
                }
            }
            return nullptr;
        };
        const auto moved = [&] {
            QQuickItem* named = shownOne(button);
            return !title.isEmpty() && !shown(list) && named &&
                   testing::visibleTextsUnder(named).contains(title);
        };
        for (int attempt = 0; attempt < 5 && !moved(); ++attempt) {
            if (!shown(list)) {
                ASSERT_NO_FATAL_FAILURE(tapUntilShown(button, list));
            }
            ASSERT_TRUE(waitFor([&] { return row() != nullptr; })) << number.toStdString();
            if (QQuickItem* found = row()) {
                title = found->property("text").toString();
                testing::clickCentre(window.get(), found);
                QCoreApplication::processEvents();
            }
            waitFor(moved, 5000);
        }
        ASSERT_TRUE(moved()) << title.toStdString() << " was not taken";
        if (!wasOpen) {
            ASSERT_NO_FATAL_FAILURE(closeDictationSettings());
        }
    }

    // The requests the stand-in had nothing for, from its log: what a learner's way through the
    // demo asks for should all be there.
    QStringList requestsTheStandInCouldNotAnswer() {
        return server.outputLines().filter(QStringLiteral("-> 404"));
    }

    // The words the wrong-words page lists, once it has loaded. The page is opened afresh, so
    // that it reads the stored data as it is now.
    QStringList wrongWordsShown() {
        if (location() == QStringLiteral("/home/words-card")) {
            go(QStringLiteral("/"));
            EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
        }
        go(QStringLiteral("/home/words-card"));
        QObject* controller = nullptr;
        const bool loaded = waitFor(
            [&] {
                QObject* page = item(QStringLiteral("wrong-words-page"));
                controller = page ? page->property("controller").value<QObject*>() : nullptr;
                return controller && !controller->property("isBusy").toBool() &&
                       !controller->property("isLoading").toBool();
            },
            30000);
        EXPECT_TRUE(loaded);
        QStringList words;
        for (const QVariant& card :
             controller ? controller->property("pageCards").toList() : QVariantList()) {
            words << card.toMap().value(QStringLiteral("word")).toString();
        }
        return words;
    }

    // How often each typed text is among the answers of the data.
    static QMap<QString, int> answersTyped(const Json& data) {
        QMap<QString, int> counts;
        std::function<void(const Json&)> walk = [&](const Json& value) {
            if (value.is_object()) {
                for (const auto& [key, member] : value.items()) {
                    if (key == "input_history" && member.is_array()) {
                        for (const Json& entry : member) {
                            counts[QString::fromStdString(entry.value("v", std::string()))] += 1;
                        }
                    } else {
                        walk(member);
                    }
                }
            } else if (value.is_array()) {
                for (const Json& element : value) {
                    walk(element);
                }
            }
        };
        walk(data);
        return counts;
    }

    static Json storedData() {
        const auto outcome = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        const std::shared_ptr<const Json> data = outcome.value.value_or(nullptr);
        return data ? *data : Json::object();
    }

    void screenshot(const QString& fileName) {
        for (int i = 0; i < 5; ++i) {
            testing::waitForFrame(*window, 100);
        }
        testing::saveScreenshot(*window, fileName, 300);
    }

    // Every Qt warning of the case, from before the stand-in starts.
    testing::QmlWarningCollector qtLog{nullptr};
    testing::DevServer server;
    // Where the last `enterSection` left for the dictation: its back control returns there.
    QString sectionEnteredFrom;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<velo::Engine> engine;
};

}  // namespace corvanta
