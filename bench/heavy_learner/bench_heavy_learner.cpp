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
#include "heavy_learner_data.h"
#include "ui_thread_watch.h"

#include "pages/personal_vocabulary/editor/view/personal_vocabulary_editor_page_state.h"
#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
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

constexpr int kBooks = bench::kHeavyBooks;
constexpr double kFrameMs = 16;
constexpr double kMemoryGoal = 3;
constexpr int kGlanceMs = 1500;
// The dictation's and the plan page's documents, then the four tool pages', the history's,
// the vocabulary's and its editor's after the plan's.
constexpr qsizetype kPreloads = 9;

using bench::heavyBookId;
using bench::heavyLearner;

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

constexpr int kVocabularyChapters = 40;
constexpr int kNotes = 3000;
constexpr int kEditorSectionWords = 3000;

// The learner's own vocabulary: 40 chapters of five sections of 20 words, the first section of
// the first chapter holding 3000 words, which the editor opens.
std::vector<PersonalChapter> heavyVocabulary() {
    std::vector<PersonalChapter> chapters;
    std::size_t next = 0;
    for (int c = 0; c < kVocabularyChapters; ++c) {
        std::vector<PersonalTest> sections;
        for (int t = 0; t < 5; ++t) {
            std::vector<PersonalWord> words;
            const int count = c == 0 && t == 0 ? kEditorSectionWords : 20;
            for (int w = 0; w < count; ++w) {
                const bench::DemoWord& demo = bench::demoWord(next);
                PersonalWord word(QString::fromStdString(bench::distinctDemoWord(next++)));
                word.phonetic = QString::fromStdString(demo.phonetic);
                word.trans = QString::fromStdString(demo.translation);
                words.push_back(std::move(word));
            }
            sections.emplace_back(QStringLiteral("Section %1").arg(t), std::move(words));
        }
        chapters.emplace_back(std::move(sections), QStringLiteral("My Book %1").arg(c));
    }
    return chapters;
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

    // Whether the list holds rows and each of them its button group (its fields are made with it).
    static bool shownRowsAreWhole(QQuickItem* list) {
        if (!list) {
            return false;
        }
        int rows = 0;
        int whole = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            const QString name = at->objectName();
            if (name.startsWith(QLatin1String("personal-word-row-"))) {
                ++rows;
            } else if (name.startsWith(QLatin1String("editor-word-button-group-"))) {
                ++whole;
            }
            for (QQuickItem* child : at->childItems()) {
                walk(child);
            }
        };
        walk(list);
        return rows > 0 && whole == rows;
    }

    // A page of the home tools or a tab is open once `ready` shows inside it: the page is
    // looked for once, in the whole tree, and the item in the page only from then on, so that
    // the looks every 20 ms do not walk the other pages' items in the window they measure.
    std::function<bool()> pageShows(const QString& page, const QStringList& ready) {
        auto found = std::make_shared<QPointer<QQuickItem>>();
        return [this, page, ready, found] {
            if (!*found || !(*found)->isVisible()) {
                *found = shownOne(page);
            }
            if (!*found) {
                return false;
            }
            for (const QString& name : ready) {
                for (QQuickItem* candidate : testing::findItems(*found, name)) {
                    if (candidate->isVisible() && candidate->width() > 0) {
                        return true;
                    }
                }
            }
            return false;
        };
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
    // a turn: each turn is timed from its timer's event to its last load, until every page's
    // preload has ended.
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
            return all.size() == kPreloads &&
                   std::all_of(all.cbegin(), all.cend(), [](const auto* p) {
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
        QStringLiteral("word-book-grid-card-") + QString::fromStdString(heavyBookId(0));
    // The page may make its cards over several frames: it is open once the last one shows too.
    const QString lastCard =
        QStringLiteral("word-book-grid-card-") + QString::fromStdString(heavyBookId(kBooks - 1));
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
            launcher->open(QString::fromStdString(heavyBookId(0)), QStringLiteral("Heavy Book 0"),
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

    // The pages the home's tools open, at the heavy learner's size: its vocabulary of 40
    // chapters, one section of 3000 words, saved now so that the heap above does not hold it.
    {
        StoredPersonalCorpusRepository repository;
        const auto written =
            test::awaitOutcome(repository.writeChapters(heavyVocabulary(), true),
                               std::chrono::minutes(2));
        ASSERT_TRUE(written.value.value_or(false));
    }
    // And the notes of a learner who wrote one on each of 3000 words, on the stand-in.
    ASSERT_TRUE(server.seedNotes(QStringLiteral("demo@corvanta.test"), kNotes));
    ASSERT_NO_FATAL_FAILURE(waitForQuietStore());
    std::vector<std::pair<std::string, double>> toolStalls;
    const auto openTool = [&](const char* figure, const QString& location,
                              std::function<bool()> shows, const QString& shot) {
        const double stall = longestStallOpening([&] { go(location); }, std::move(shows));
        screenshot(shot);
        toolStalls.emplace_back(figure, stall);
    };
    openTool("the home", QStringLiteral("/"),
             pageShows(QStringLiteral("home-page"), {QStringLiteral("tools-desktop-overview")}),
             QStringLiteral("heavy_learner_home.png"));
    QPointer<PersonalVocabularyController> vocabulary;
    const auto vocabularyShows = pageShows(QStringLiteral("personal-vocabulary-page"),
                                           {QStringLiteral("p-vocabulary-book-card-menu-button")});
    openTool("the vocabulary page", QStringLiteral("/vocabulary"),
             [&] {
                 if (!vocabulary) {
                     QQuickItem* page = shownOne(QStringLiteral("personal-vocabulary-page"));
                     vocabulary = page ? page->property("controller")
                                             .value<PersonalVocabularyController*>()
                                       : nullptr;
                 }
                 if (!vocabulary || !vocabulary->isLoaded() || vocabulary->showsLoading() ||
                     !vocabularyShows() || vocabulary->manager().chapters().empty()) {
                     return false;
                 }
                 // The cards are made over frames: open once the last one shows, as the plan
                 // page is.
                 // The first chapter's section cards too: open once its last one shows.
                 QQuickItem* page = shownOne(QStringLiteral("personal-vocabulary-page"));
                 const auto showsIn = [page](const QString& name) {
                     for (QQuickItem* card :
                          page ? testing::findItems(page, name) : QList<QQuickItem*>{}) {
                         if (card->isVisible() && card->width() > 0) {
                             return true;
                         }
                     }
                     return false;
                 };
                 const std::vector<PersonalChapter>& chapters = vocabulary->manager().chapters();
                 const std::vector<PersonalTest>& sections = chapters.front().chapterData;
                 return showsIn(QStringLiteral("personal-vocabulary-book-card-") +
                                QString::number(chapters.back().screenIdentity())) &&
                        (sections.empty() ||
                         showsIn(QStringLiteral("personal-vocabulary-section-card-") +
                                 QString::number(sections.back().screenIdentity())));
             },
             QStringLiteral("heavy_learner_vocabulary.png"));

    // The editor on the 3000-word section, from its card's menu as the learner opens it; the
    // menu is opened before the watch starts, the tap on "edit" is what it times.
    double editorStall = -1;
    if (vocabulary && !vocabulary->manager().chapters().empty()) {
        const PersonalChapter& first = vocabulary->manager().chapters()[0];
        const QString book = QStringLiteral("personal-vocabulary-book-card-") +
                             QString::number(first.screenIdentity());
        const QString card = QStringLiteral("personal-vocabulary-section-card-") +
                             QString::number(first.chapterData[0].screenIdentity());
        if (!shown(card) && shown(book)) {
            click(book);
        }
        ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << card.toStdString();
        const QString entry = QStringLiteral("personal-section-menu-edit_test");
        for (int attempt = 0; attempt < 5 && !shownOne(entry); ++attempt) {
            click(card);
            waitFor([&] { return shownOne(entry) != nullptr; }, 3000);
        }
        ASSERT_TRUE(waitFor([&] { return shownOne(entry) != nullptr; }));
        QQuickItem* tap = shownOne(entry);
        ASSERT_TRUE(waitFor([&] {
            return tap->property("opacity").toDouble() == 1.0 && tap->isEnabled();
        }));
        QPointer<PersonalVocabularyEditorPageState> editor;
        editorStall = longestStallOpening(
            [&] { testing::clickCentre(window.get(), tap); },
            [&] {
                if (!editor) {
                    QQuickItem* page = shownOne(QStringLiteral("personal-vocabulary-editor-page"));
                    editor = page ? page->property("pageState")
                                        .value<PersonalVocabularyEditorPageState*>()
                                  : nullptr;
                }
                if (!editor || !editor->isReady() || editor->rowCount() != kEditorSectionWords) {
                    return false;
                }
                // A row's fields are made over frames: open once every row made has them.
                return shownRowsAreWhole(shownOne(QStringLiteral("personal-vocabulary-editor-word-list")));
            });
        screenshot(QStringLiteral("heavy_learner_editor.png"));
        QMetaObject::invokeMethod(router(), "maybePop");
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }, 30000))
            << location().toStdString();
    }
    toolStalls.emplace_back("the editor on a 3000-word section", editorStall);

    openTool("the review plan", QStringLiteral("/home/review-manager"),
             pageShows(QStringLiteral("review-plan-page"),
                       {QStringLiteral("review-plan-guide-view"),
                        QStringLiteral("review-plan-manager-view"),
                        QStringLiteral("review-plan-calendar-view")}),
             QStringLiteral("heavy_learner_review_plan.png"));
    openTool("the statistics page", QStringLiteral("/home/learning-statistics"),
             pageShows(QStringLiteral("learning-statistics-page"),
                       {QStringLiteral("learning-statistics-metric-0")}),
             QStringLiteral("heavy_learner_statistics.png"));
    openTool("the history", QStringLiteral("/home/history"),
             pageShows(QStringLiteral("history-page"),
                       {QStringLiteral("history-table"), QStringLiteral("history-selection-empty-state"),
                        QStringLiteral("history-empty-books")}),
             QStringLiteral("heavy_learner_history.png"));
    // Open once the first page's last card shows (20 a page).
    openTool("the notes list", QStringLiteral("/home/notes"),
             pageShows(QStringLiteral("learning-notes-page"),
                       {QStringLiteral("learning-note-card-20"),
                        QStringLiteral("learning-notes-empty-hero")}),
             QStringLiteral("heavy_learner_notes.png"));
    openTool("the data backup page", QStringLiteral("/home/data-backup"),
             pageShows(QStringLiteral("data-backup-page"),
                       {QStringLiteral("data-backup-local-row-0")}),
             QStringLiteral("heavy_learner_data_backup.png"));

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
    for (const auto& [page, stall] : toolStalls) {
        if (stall >= 0) {
            bench::printAgainstGoal("longest UI-thread stall, opening " + page, stall, "ms",
                                    kFrameMs);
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
