// The module's entry against the stand-in backend with two data folders on the demo account:
// a wrong answer on one folder reaches the cloud by the automatic sync, the other folder's
// start-up sync downloads it, its own practice goes up as a patch, and the first folder then
// takes both sections and, started again, transfers nothing.
#include "app_end_to_end.h"
#include "toast_texts.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/storage/app_directories.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";
const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

class CloudSyncEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        ASSERT_TRUE(folderA.isValid() && folderB.isValid());
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
    }

    QStringList cloudFiles() { return server.practiceFileNames(kDemoEmail); }
    QStringList calls() { return server.practiceCallPaths(kDemoEmail); }

    // Opens a section, answers its first word wrong, leaves it and gives that word.
    QString answerFirstWordWrong(int testIndex, const QString& typed = QStringLiteral("zzq")) {
        openSection(QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"), 1280,
                    testIndex);
        if (HasFatalFailure()) {
            return {};
        }
        const QString key = state()->currentDictationSectionKey();
        DictationReviewSession* review = state()->reviewState.reviewSession.get();
        EXPECT_TRUE(review);
        const QString word = state()->wordList().value(state()->currentIndex).word;
        // A word already wrong from before is not listed twice: the move to the next word
        // tells that the answer was taken as well.
        const qsizetype before = review ? review->wordsFor(key).size() : 0;
        const int index = state()->currentIndex;
        answer(typed, [&] {
            return (review && review->wordsFor(key).size() > before) ||
                   state()->currentIndex != index;
        });
        // The practice is stored when the page is left: the store holds it back while a
        // practice runs.
        go(QStringLiteral("/"));
        EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
        return word;
    }

    void screenshotsOfWrongWords(const QString& stem) {
        screenshot(stem + QStringLiteral("_1280.png"));
        window->resize(420, 800);
        screenshot(stem + QStringLiteral("_420.png"));
        window->resize(1280, 800);
    }

    bool syncedAfterStart(qsizetype historyCallsBefore) {
        return waitFor(
            [&] {
                AuthSessionController* session = AuthSessionController::instance();
                return session && session->isAuthenticated() && !session->isLoadingAccountData() &&
                       calls().count(QStringLiteral("/member/get-history-files")) >
                           historyCallsBefore;
            },
            60000);
    }

    // The uploads of the demo account fail, as on a computer without a network, or work again.
    void setUploadsRefused(bool refused) {
        for (const char* path :
             {"/member/upload-practiced-data-v3", "/member/new-upload-practiced-data"}) {
            ASSERT_TRUE(server.failNextPracticeCalls(QString::fromLatin1(path), 500,
                                                     refused ? 1000 : 0));
        }
    }

    // The answers of the practised book (the review chapter holds copies of its words).
    static QMap<QString, int> answersInBook(const Json& data) {
        return answersTyped(data.is_object() && data.contains(kBook) ? data[kBook] : Json());
    }

    Json newestCloudData() {
        const QStringList files = cloudFiles();
        if (files.isEmpty()) {
            return Json::object();
        }
        const Json file = Json::parse(server.practiceFile(kDemoEmail, files.last()).toStdString(),
                                      nullptr, false);
        return file.is_object() && file.contains("corpus_data") ? file["corpus_data"] : file;
    }

    // Waits until the automatic sync has nothing left to send: no practice call for longer than
    // its wait after a change, and the cloud's newest file holds each answer given once.
    bool cloudSettles(const QStringList& typed) {
        qsizetype lastCalls = -1;
        QElapsedTimer quiet;
        return waitFor(
            [&] {
                QThread::msleep(50);
                const qsizetype now = calls().size();
                if (now != lastCalls) {
                    lastCalls = now;
                    quiet.start();
                    return false;
                }
                if (quiet.elapsed() < 9000) {
                    return false;
                }
                quiet.start();
                const QMap<QString, int> counts = answersInBook(newestCloudData());
                return std::all_of(typed.begin(), typed.end(), [&](const QString& text) {
                    return counts.value(text) == 1;
                });
            },
            90000);
    }

    // For a failure message: the answers here and in the cloud's newest file, and the calls.
    std::string whereAnswersAre() {
        const auto list = [](const QMap<QString, int>& counts) {
            QStringList parts;
            for (auto it = counts.begin(); it != counts.end(); ++it) {
                parts << it.key() + QLatin1Char('=') + QString::number(it.value());
            }
            return parts.join(QLatin1Char(','));
        };
        return (QStringLiteral("here: ") + list(answersInBook(storedData())) +
                QStringLiteral("; cloud: ") + list(answersInBook(newestCloudData())) +
                QStringLiteral("; calls: ") + calls().join(QLatin1Char(' ')))
            .toStdString();
    }

    // What a folder shows of the learner's practice once signed in: the records (without the
    // sync keys), the wrong words, today's figures of the book and the review days.
    struct FolderView {
        Json records;
        QStringList wrongWords;
        LearningStatisticsDay today;
        int reviewDays = 0;
    };
    FolderView viewOfFolder() {
        FolderView view;
        view.wrongWords = wrongWordsShown();
        view.wrongWords.sort();
        view.records = storedData();
        view.records.erase("timestamp");
        view.records.erase("cloud_file_name");
        // Its figures are compared as the statistics service counts them; the stored rebuild
        // also keeps this folder's own revision counters.
        view.records.erase("learning_statistics");
        view.today = statisticsToday(QString::fromLatin1(kBook));
        view.reviewDays = reviewDaysStored();
        return view;
    }

    // What the learner sees of the plan and the review plan: the active plan's position, learned
    // words and progress on its hero card, and the day plans of the review page.
    struct PlanView {
        QStringList hero;
        QStringList reviewPlans;
    };
    PlanView viewOfPlans() {
        PlanView view;
        openPlanOf(QString::fromLatin1(kBook));
        if (HasFatalFailure()) {
            return view;
        }
        const auto text = [&](const char* name) {
            QQuickItem* found = shownOne(QString::fromLatin1(name));
            return found ? found->property("text").toString() : QString();
        };
        const QStringList names{"active-plan-position", "active-plan-learned-words",
                                "active-plan-progress-percent"};
        const auto hero = [&] {
            QStringList texts;
            for (const QString& name : names) {
                texts << text(name.toLatin1().constData());
            }
            return texts;
        };
        // The hero fills in once the plan's progress is read.
        EXPECT_TRUE(waitFor([&] { return !hero().contains(QString()); }, 30000))
            << hero().join(u'|').toStdString();
        testing::waitForFrame(*window, 500);
        view.hero = hero();
        openReviewTab(1);
        if (HasFatalFailure()) {
            return view;
        }
        QObject* page = shownOne(QStringLiteral("review-plan-page"))
                            ->property("controller").value<QObject*>();
        const auto plans = [&] {
            QStringList ids;
            for (const QVariant& tile : page->property("planTiles").toList()) {
                ids << tile.toMap().value(QStringLiteral("id")).toString();
            }
            return ids;
        };
        EXPECT_TRUE(waitFor([&] { return !plans().isEmpty(); }, 30000));
        view.reviewPlans = plans();
        EXPECT_TRUE(waitFor([&] {
            return !view.reviewPlans.isEmpty() &&
                   shown(QStringLiteral("review-plan-tile-") + view.reviewPlans.first());
        }));
        return view;
    }

    // Both folders start in step on the answer aaqa; then, without a network, B answers bbqb
    // and A answers ccqc. `first` syncs first, the other second, and `first` once more.
    void bothFoldersAnswerOffline(QTemporaryDir& first, QTemporaryDir& second) {
        ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), true));
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        ASSERT_FALSE(answerFirstWordWrong(0, QStringLiteral("aaqa")).isEmpty());
        ASSERT_TRUE(cloudSettles({QStringLiteral("aaqa")})) << whereAnswersAre();
        ASSERT_NO_FATAL_FAILURE(useFolder(folderB.path(), true));
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        ASSERT_TRUE(waitFor([&] { return answersInBook(storedData()).value("aaqa") == 1; }, 60000))
            << whereAnswersAre();
        ASSERT_TRUE(cloudSettles({QStringLiteral("aaqa")})) << whereAnswersAre();

        // Each answer is in the folder's data before the folder is left.
        const auto stored = [&](const char* typed) {
            return waitFor([&] { return answersInBook(storedData()).value(typed) == 1; }, 30000);
        };
        ASSERT_NO_FATAL_FAILURE(setUploadsRefused(true));
        ASSERT_FALSE(answerFirstWordWrong(0, QStringLiteral("bbqb")).isEmpty());
        ASSERT_TRUE(stored("bbqb")) << whereAnswersAre();
        ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), true));
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        ASSERT_FALSE(answerFirstWordWrong(0, QStringLiteral("ccqc")).isEmpty());
        ASSERT_TRUE(stored("ccqc")) << whereAnswersAre();
        ASSERT_NO_FATAL_FAILURE(useFolder(first.path(), true));
        ASSERT_NO_FATAL_FAILURE(setUploadsRefused(false));

        // The first to sync sends its answer; the second merges, says so, and sends both.
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        const QString mine = &first == &folderA ? QStringLiteral("ccqc") : QStringLiteral("bbqb");
        ASSERT_TRUE(cloudSettles({QStringLiteral("aaqa"), mine})) << whereAnswersAre();
        ASSERT_NO_FATAL_FAILURE(useFolder(second.path(), true));
        auto toastsOnSecond = std::make_unique<testing::ToastLog>();
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        const QString merged = UiI18n::tr(QStringLiteral("cloudData.sync.answersMerged"));
        EXPECT_TRUE(waitFor([&] { return toastsOnSecond->count(merged) > 0; }, 60000))
            << toastsOnSecond->all().toStdString();
        screenshot(QStringLiteral("cloud_sync_merged_answers.png"));
        const QStringList all{QStringLiteral("aaqa"), QStringLiteral("bbqb"),
                              QStringLiteral("ccqc")};
        ASSERT_TRUE(cloudSettles(all)) << whereAnswersAre();
        EXPECT_EQ(toastsOnSecond->count(merged), 1) << toastsOnSecond->all().toStdString();
        toastsOnSecond.reset();
        const FolderView onSecond = viewOfFolder();

        // The first takes the merged file at its next start, without a word of merging.
        ASSERT_NO_FATAL_FAILURE(useFolder(first.path(), true));
        const testing::ToastLog toastsOnFirst;
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        ASSERT_TRUE(waitFor([&] { return answersInBook(storedData()).value("bbqb") == 1 &&
                                         answersInBook(storedData()).value("ccqc") == 1; },
                            60000));
        ASSERT_TRUE(cloudSettles(all)) << whereAnswersAre();
        EXPECT_EQ(toastsOnFirst.count(merged), 0) << toastsOnFirst.all().toStdString();
        const FolderView onFirst = viewOfFolder();

        for (const Json* data : {&onFirst.records, &onSecond.records}) {
            const QMap<QString, int> counts = answersInBook(*data);
            for (const QString& typed : all) {
                EXPECT_EQ(counts.value(typed), 1) << typed.toStdString();
            }
        }
        const QMap<QString, int> inCloud = answersInBook(newestCloudData());
        for (const QString& typed : all) {
            EXPECT_EQ(inCloud.value(typed), 1) << typed.toStdString();
        }
        EXPECT_EQ(jsonDump(onFirst.records), jsonDump(onSecond.records));
        EXPECT_EQ(onFirst.wrongWords, onSecond.wrongWords);
        EXPECT_FALSE(onFirst.wrongWords.isEmpty());
        EXPECT_EQ(onFirst.today.practiceAttempts, onSecond.today.practiceAttempts);
        EXPECT_EQ(onFirst.today.correctAttempts, onSecond.today.correctAttempts);
        EXPECT_EQ(onFirst.today.learnedWords, onSecond.today.learnedWords);
        EXPECT_EQ(onFirst.today.reviewedWords, onSecond.today.reviewedWords);
        EXPECT_EQ(onFirst.reviewDays, onSecond.reviewDays);
    }

    QTemporaryDir folderA;
    QTemporaryDir folderB;
};

// GIVEN the demo account on two data folders WHEN folder A makes a plan, answers a word wrong in
// it and stays idle, folder B starts fresh and practises another section, and A starts again twice THEN
// A's file reaches the cloud by itself, B downloads it at start-up (its wrong words, plan and
// review plan show as on A) and sends its own change as a patch, A then lists both wrong words,
// and A's second start transfers nothing.
TEST_F(CloudSyncEndToEnd, twoFoldersMeetThroughTheCloud) {
    // 1. Folder A: a wrong answer, then idle until the automatic sync has stored it.
    ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    const QString firstWord = answerFirstWordWrong(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(firstWord.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !cloudFiles().isEmpty(); }, 40000))
        << calls().join(' ').toStdString();
    const QStringList afterA = cloudFiles();
    ASSERT_EQ(afterA.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{10}\\.json$")).match(afterA.first()).hasMatch())
        << afterA.first().toStdString();
    // The book's plan, made on the way to the section; A's plan and review plan, once the sync
    // has sent them.
    const PlanView plansOnA = viewOfPlans();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(cloudSettles({QStringLiteral("zzq")})) << whereAnswersAre();

    // 2. Folder B: a fresh start downloads A's file; the wrong-words page shows A's word.
    ASSERT_NO_FATAL_FAILURE(useFolder(folderB.path(), true));
    const qsizetype downloadsBefore =
        calls().count(QStringLiteral("/member/get-practiced-data-from-name"));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor(
        [&] {
            return calls().count(QStringLiteral("/member/get-practiced-data-from-name")) >
                   downloadsBefore;
        },
        60000));
    QStringList onB;
    ASSERT_TRUE(waitFor([&] { return (onB = wrongWordsShown()).contains(firstWord); }, 30000))
        << onB.join(',').toStdString();
    screenshotsOfWrongWords(QStringLiteral("cloud_sync_e2e_b_downloaded"));
    // The plan and the review plan show on B as on A.
    const PlanView plansOnB = viewOfPlans();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(plansOnB.hero, plansOnA.hero);
    EXPECT_EQ(plansOnB.reviewPlans, plansOnA.reviewPlans);
    screenshot(QStringLiteral("cloud_sync_e2e_b_review_plans.png"));

    // 3. B practises a second section; its change goes up as a patch.
    const qsizetype patchesBefore = calls().filter(QStringLiteral("-v3")).size();
    const QString secondWord = answerFirstWordWrong(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor(
        [&] { return calls().filter(QStringLiteral("-v3")).size() == patchesBefore + 1; },
        40000))
        << calls().join(' ').toStdString();

    // 4. A starts again and signs in: both wrong words are there.
    ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    QStringList onA;
    ASSERT_TRUE(waitFor(
        [&] {
            onA = wrongWordsShown();
            return onA.contains(firstWord) && onA.contains(secondWord);
        },
        60000))
        << onA.join(',').toStdString();
    screenshotsOfWrongWords(QStringLiteral("cloud_sync_e2e_a_both"));

    // And started once more on the same login, A transfers nothing.
    const qsizetype historyBefore = calls().count(QStringLiteral("/member/get-history-files"));
    ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), false));
    const qsizetype callsBefore = calls().size();
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(syncedAfterStart(historyBefore)) << calls().join(' ').toStdString();
    const QStringList sinceStart = calls().mid(callsBefore);
    EXPECT_EQ(sinceStart.filter(QStringLiteral("upload")).size(), 0)
        << sinceStart.join(' ').toStdString();
    EXPECT_EQ(sinceStart.filter(QStringLiteral("get-practiced-data-from-name")).size(), 0)
        << sinceStart.join(' ').toStdString();
}

// GIVEN the demo account with answers of its own on this computer and a newer cloud file whose
// download reply is cut short WHEN the app starts again THEN the start reaches the home with the
// learner's answers, and says in the interface's language that the cloud file was skipped
TEST_F(CloudSyncEndToEnd, aNewerCloudFileWithABadReplyIsSkippedAtStart) {
    ASSERT_NO_FATAL_FAILURE(useFolder(folderA.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    const QString future = QString::number(QDateTime::currentSecsSinceEpoch() + 100000);
    ASSERT_TRUE(server.seedPracticeFile(
        kDemoEmail, future + QStringLiteral(".json"), QString(),
        QStringLiteral(R"({"corpus_data": {"timestamp": "%1", "review_data": {"pear": 4}}})")
            .arg(future)
            .toUtf8()));
    ASSERT_TRUE(server.serveBadReplies(QStringLiteral("/member/get-practiced-data-from-name"),
                                       {QStringLiteral("truncated")}));
    testing::clearToasts();
    const qsizetype historyCalls = calls().count(QStringLiteral("/member/get-history-files"));

    ASSERT_NO_FATAL_FAILURE(restart());

    ASSERT_TRUE(syncedAfterStart(historyCalls));
    const QString message = UiI18n::tr(QStringLiteral("cloudData.sync.fileSkipped"));
    EXPECT_TRUE(waitFor([&] { return testing::toastTexts().contains(message); }, 20000))
        << testing::toastTexts().toStdString();
    EXPECT_EQ(location(), QStringLiteral("/"));
    screenshot(QStringLiteral("cloud_sync_bad_file_skipped.png"));
    const auto field =
        test::awaitOutcome(PracticeDataStorage::readCorpusField(QStringLiteral("demo_wrong_book")));
    ASSERT_TRUE(field.value && *field.value);
    EXPECT_EQ((**field.value)[0]["chapter_data"][0]["words_data"][0].value("word", ""), "library");
}

// GIVEN two folders in step, each given an answer without a network WHEN A syncs first, then B,
// then A again THEN both folders and the cloud's newest file hold aaqa, bbqb and ccqc once each,
// the folders agree, and only B, which merged, said so
TEST_F(CloudSyncEndToEnd, answersOfBothFoldersAreMergedWhenASyncsFirst) {
    bothFoldersAnswerOffline(folderA, folderB);
}

// The same with B syncing first.
TEST_F(CloudSyncEndToEnd, answersOfBothFoldersAreMergedWhenBSyncsFirst) {
    bothFoldersAnswerOffline(folderB, folderA);
}

}  // namespace
}  // namespace corvanta
