// The heavy learner in the running application against the stand-in backend: the demo account
// with 40 word books of its own, 3000 words each, every book planned and every word answered
// wrong once. Opening the plan page, the wrong-words page and a dictation, it prints the longest
// UI-thread stall of each (goal ≤ 16 ms, one frame), and, with the plan page and a dictation
// open, the heap the learner added beside the heap of its practice data parsed once (goal ≤ 3×).
// Before that, on the home after start-up, the longest UI-thread turn that loaded the pages'
// documents ahead of their first opening (goal ≤ 16 ms too).
// The end-to-end fixture drives the application; its checks only stop a run that went astray.
#include "app_end_to_end.h"

#include "floor_reporter.h"
#include "practice_books.h"
#include "ui_thread_watch.h"

#include "services/utils/json_parse.h"
#include "sliced_document_preload.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>

#include <algorithm>

#include <malloc.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace corvanta {
namespace {

constexpr int kBooks = 40;
constexpr double kFrameMs = 16;
constexpr double kMemoryGoal = 3;
constexpr int kGlanceMs = 1500;

std::string bookId(int book) {
    return "heavy_book_" + std::to_string(book);
}

// The books, each listed as the learner's own with a plan of two sections a day.
Json heavyLearner() {
    Json data = Json::object();
    Json rows = Json::array();
    Json ids = Json::array();
    Json plans = Json::array();
    for (int b = 0; b < kBooks; ++b) {
        const std::string id = bookId(b);
        data[id] = bench::makePracticeBook(b, "chapter_name", std::nullopt, true);
        rows.push_back({{"corpus_name", id},
                        {"corpus_label", "Heavy Book " + std::to_string(b)},
                        {"type", "word"},
                        {"language", "english"},
                        {"corpus_number", bench::kChapters * bench::kSections},
                        {"words_number", bench::kChapters * bench::kSections * bench::kWords}});
        ids.push_back(id);
        plans.push_back({{"book_id", id}, {"daily_sections", 2}, {"start_date", "2025-03-01"}});
    }
    data["corpus_info"] = std::move(rows);
    data["personal_book_ids"] = std::move(ids);
    data["learning_plans"] = {{"version", 1}, {"plans", std::move(plans)}};
    return data;
}

// Bytes the allocator holds for the program, in every arena and in mapped blocks.
double heapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

class HeavyLearner : public AppEndToEnd {
protected:
    // The loads of the pages' documents after start-up, the plan page's once it has begun.
    QList<velo::SlicedDocumentPreload*> preloads() const {
        return engine ? engine->findChildren<velo::SlicedDocumentPreload*>(
                            Qt::FindDirectChildrenOnly)
                      : QList<velo::SlicedDocumentPreload*>();
    }

    // The longest stall from `open` until `shows` holds, or -1 when it never does.
    double longestStallOpening(const std::function<void()>& open,
                               const std::function<bool()>& shows) {
        // A learner looks at the page a moment before the next tap: the engine's garbage from
        // making it is collected then, while the window is still (IdleGarbageCollector).
        QElapsedTimer glance;
        glance.start();
        bench::UiThreadStallWatch::runUntil([&] { return glance.elapsed() >= kGlanceMs; },
                                            2 * kGlanceMs);
        bench::UiThreadStallWatch watch;
        watch.start();
        open();
        const bool reached = bench::UiThreadStallWatch::runUntil(shows, 120000);
        const double stall = watch.stop();
        std::printf("longest stall %.1f ms, from %.3f s to %.3f s of CLOCK_MONOTONIC\n", stall,
                    watch.longestFromSeconds(), watch.longestToSeconds());
        EXPECT_TRUE(reached) << location().toStdString();
        return reached ? stall : -1;
    }

    // Waits for the store's writes of the seeded data to land, so that they fall on no figure.
    void waitForQuietStore() {
        ASSERT_TRUE(waitFor(
            [&] {
                for (const auto& [path, bytes] :
                     testing::snapshotFolder(AppDirectories::applicationSupport())) {
                    if (path.contains(QLatin1String(".json."))) {
                        return false;
                    }
                }
                return true;
            },
            120000));
        for (int i = 0; i < 10; ++i) {
            testing::waitForFrame(*window, 100);
        }
    }
};

TEST_F(HeavyLearner, opensItsPagesWithoutStallsAndFitsInMemory) {
    double parsedMiB = 0;
    {
        const std::string text = jsonDump(heavyLearner());
        const double before = heapMiB();
        const Json parsed = jsonParse(text);
        parsedMiB = heapMiB() - before;
        std::printf("practice data: %.1f MiB of text, %.1f MiB parsed\n",
                    static_cast<double>(text.size()) / (1024.0 * 1024.0), parsedMiB);
    }
    malloc_trim(0);

    // A guest's fresh start ends on the home, where the pages' documents load meanwhile, a few
    // a turn: each turn is timed from its timer's event to its last load.
    QList<QPointer<velo::SlicedDocumentPreload>> timed;
    bench::UiThreadWorkTurns preloadTurns([&](QObject* receiver, QEvent* event) {
        auto* preload = event->type() == QEvent::Timer
                            ? qobject_cast<velo::SlicedDocumentPreload*>(receiver)
                            : nullptr;
        if (preload && !timed.contains(preload)) {
            timed.append(preload);
            QObject::connect(preload, &velo::SlicedDocumentPreload::documentLoaded,
                             &preloadTurns, [&] { preloadTurns.end(); });
        }
        return preload != nullptr;
    });
    ASSERT_NO_FATAL_FAILURE(startApp());
    const bool preloaded = bench::UiThreadStallWatch::runUntil(
        [&] {
            const auto all = preloads();
            return all.size() == 2 && std::all_of(all.cbegin(), all.cend(), [](const auto* p) {
                       return p->isFinished();
                   });
        },
        60000);
    const double preloadTurn = preloadTurns.longestMs();
    std::printf("longest preload turn %.1f ms, from %.3f s to %.3f s of CLOCK_MONOTONIC\n",
                preloadTurn, preloadTurns.longestFromSeconds(), preloadTurns.longestToSeconds());
    EXPECT_TRUE(preloaded);
    for (const velo::SlicedDocumentPreload* preload : preloads()) {
        for (const QQmlComponent* component : preload->findChildren<QQmlComponent*>()) {
            EXPECT_FALSE(component->isError()) << component->errorString().toStdString();
        }
    }
    go(QStringLiteral("/login"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("login-page")); }));
    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(waitForQuietStore());
    malloc_trim(0);
    const double heapBefore = heapMiB();
    const double residentBefore = residentMiB();

    {
        PracticeDataStorage storage;
        const auto saved =
            test::awaitOutcome(storage.saveCorpusData(heavyLearner()), std::chrono::minutes(5));
        ASSERT_TRUE(saved.value.value_or(false));
    }
    PracticeDataStorage::notifyCorpusDataReplaced();
    ASSERT_NO_FATAL_FAILURE(waitForQuietStore());

    const QString firstCard =
        QStringLiteral("word-book-grid-card-") + QString::fromStdString(bookId(0));
    // The page may make its cards over several frames: it is open once the last one shows too.
    const QString lastCard =
        QStringLiteral("word-book-grid-card-") + QString::fromStdString(bookId(kBooks - 1));
    const double planStall =
        longestStallOpening([&] { go(QStringLiteral("/study")); },
                            [&] { return shown(firstCard) && shown(lastCard); });
    screenshot(QStringLiteral("heavy_learner_plan.png"));

    // The card is looked for in the page only, once the page is found: a look over the whole
    // item tree, the plan page's behind it included, took a few milliseconds of the turns it
    // measures.
    QPointer<QQuickItem> wrongWordsPage;
    const auto firstWrongWordShows = [&] {
        if (!wrongWordsPage) {
            wrongWordsPage = item(QStringLiteral("wrong-words-page"));
        }
        if (!wrongWordsPage) {
            return false;
        }
        for (QQuickItem* card : testing::findItems(
                 wrongWordsPage, QStringLiteral("wrong-word-card-wrong-input-0"))) {
            if (card->isVisible() && card->width() > 0) {
                return true;
            }
        }
        return false;
    };
    const double wrongWordsStall =
        longestStallOpening([&] { go(QStringLiteral("/home/words-card")); }, firstWrongWordShows);
    screenshot(QStringLiteral("heavy_learner_wrong_words.png"));

    // Left for the plan page, a learner staying there a moment, and opened again: the page kept
    // in its branch may let go of what it holds while hidden and make it again when it shows.
    QElapsedTimer stay;
    stay.start();
    const double leavingStall = longestStallOpening(
        [&] { go(QStringLiteral("/study")); },
        [&] {
            return stay.elapsed() > 500 && shown(firstCard) && wrongWordsPage &&
                   !wrongWordsPage->isVisible();
        });
    const double wrongWordsAgainStall =
        longestStallOpening([&] { go(QStringLiteral("/home/words-card")); }, firstWrongWordShows);
    screenshot(QStringLiteral("heavy_learner_wrong_words_again.png"));

    // The plan page stays in its branch while the dictation opens over the shell; the dictation
    // is open once its section has loaded and its settings panel shows with its tab made.
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] { return shown(firstCard); }, 120000));
    // The page and the tab are looked up once found: each look walks the whole item tree, the
    // plan page's behind the dictation, and took several milliseconds of the window it measures.
    // The route's page is taken from the root stack's top page: a look over the whole item tree
    // for it, the plan page's items, took 3 to 4 ms of the window it measures in the turns
    // before the route's page is made.
    const QPointer<QQuickItem> rootStack = item(QStringLiteral("app-root-stack"));
    ASSERT_TRUE(rootStack);
    QPointer<QQuickItem> routePage;
    QPointer<DictationPageScope> page;
    QPointer<QQuickItem> tab;
    const double dictationStall = longestStallOpening(
        [&] {
            auto* launcher = new DictationLauncher(window->contentItem());
            launcher->open(QString::fromStdString(bookId(0)), QStringLiteral("Heavy Book 0"),
                           {{QStringLiteral("chapterIndex"), 0}, {QStringLiteral("testIndex"), 0}});
        },
        [&] {
            if (location() != QStringLiteral("/dictation")) {
                return false;
            }
            if (!page) {
                // The page is looked for in its route's page only: until the page is made, a
                // look over the whole item tree walked the plan page's items every 20 ms.
                if (!routePage && rootStack) {
                    auto* host = rootStack->property("currentItem").value<QQuickItem*>();
                    routePage = host ? testing::findItem(host, QStringLiteral("dictation-route-page"))
                                     : nullptr;
                }
                QQuickItem* found =
                    routePage ? testing::findItem(routePage, QStringLiteral("dictation-page"))
                              : nullptr;
                page = found ? found->property("scope").value<DictationPageScope*>() : nullptr;
            }
            if (!page || !page->state() || page->state()->isLoading || !page->settingsPanel() ||
                !page->settingsPanel()->property("open").toBool()) {
                return false;
            }
            if (!tab) {
                // The panel is a popup in the window's overlay, its last child: looked for
                // there first, the one look does not walk the plan page's items before it.
                const QList<QQuickItem*> layers = window->contentItem()->childItems();
                for (auto it = layers.crbegin(); !tab && it != layers.crend(); ++it) {
                    tab = testing::findItem(*it, QStringLiteral("dictation-settings-tab-1"));
                }
            }
            // Loader.Ready once the tab is whole; it shows from then on.
            return tab && tab->isVisible() && tab->property("status").toInt() == 1;
        });
    ASSERT_TRUE(scope() && scope()->loadError().isEmpty());
    screenshot(QStringLiteral("heavy_learner_dictation.png"));
    ASSERT_FALSE(HasFatalFailure());

    malloc_trim(0);
    const double heapAfter = heapMiB();
    std::printf("heap %.1f MiB before the learner, %.1f MiB after; resident %.1f MiB, %.1f MiB\n",
                heapBefore, heapAfter, residentBefore, residentMiB());
    if (qEnvironmentVariableIsSet("CORVANTA_BENCH_HOLD_HEAP")) {
        // A heap profiler's view of what is live here: the profiling script ends the process
        // while it waits, before anything is torn down.
        std::printf("holding the heap\n");
        std::fflush(stdout);
        for (;;) {
            pause();
        }
    }

    if (preloaded) {
        bench::printAgainstGoal(
            "longest UI-thread turn, loading the pages' documents on the home after start-up",
            preloadTurn, "ms", kFrameMs);
    }
    for (const auto& [page, stall] :
         {std::pair{"the plan page", planStall}, std::pair{"the wrong-words page", wrongWordsStall},
          std::pair{"the plan page from the wrong-words page", leavingStall},
          std::pair{"the wrong-words page again", wrongWordsAgainStall},
          std::pair{"a dictation", dictationStall}}) {
        if (stall >= 0) {
            bench::printAgainstGoal(std::string("longest UI-thread stall, opening ") + page, stall,
                                    "ms", kFrameMs);
        }
    }
    const double learnerMiB = heapAfter - heapBefore;
    std::printf(
        "heavy learner's heap, plan page and a dictation open: %.1f MiB, its practice "
        "data parsed %.1f MiB, %.2f× (goal ≤ %.0f×)\n",
        learnerMiB, parsedMiB, learnerMiB / parsedMiB, kMemoryGoal);
    bench::printFigureLine("heavy learner's heap, plan page and a dictation open", learnerMiB,
                           "MiB", "its practice data parsed", parsedMiB, kMemoryGoal);
}

}  // namespace
}  // namespace corvanta
