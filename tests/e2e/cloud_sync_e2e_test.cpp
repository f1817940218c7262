// The module's entry against the stand-in backend with two data folders on the demo account:
// a wrong answer on one folder reaches the cloud by the automatic sync, the other folder's
// start-up sync downloads it, its own practice goes up as a patch, and the first folder then
// takes both sections and, started again, transfers nothing.
#include "app_end_to_end.h"
#include "toast_texts.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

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
    QString answerFirstWordWrong(int testIndex) {
        openSection(QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"), 1280,
                    testIndex);
        if (HasFatalFailure()) {
            return {};
        }
        const QString key = state()->currentDictationSectionKey();
        DictationReviewSession* review = state()->reviewState.reviewSession.get();
        EXPECT_TRUE(review);
        const QString word = state()->wordList().value(0).word;
        answer(QStringLiteral("zzq"), [&] { return review && review->wordsFor(key).size() >= 1; });
        // The practice is stored when the page is left: the store holds it back while a
        // practice runs.
        go(QStringLiteral("/"));
        EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
        return word;
    }

    // The words the wrong-words page lists, once it has loaded.
    QStringList wrongWordsShown() {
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

    QTemporaryDir folderA;
    QTemporaryDir folderB;
};

// GIVEN the demo account on two data folders WHEN folder A answers a word wrong and stays idle,
// folder B starts fresh and practises another section, and A starts again twice THEN A's file
// reaches the cloud by itself, B downloads it at start-up and sends its own change as a patch,
// A then lists both wrong words, and A's second start transfers nothing.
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

    // 3. B practises a second section; its change goes up as a patch.
    const QString secondWord = answerFirstWordWrong(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return calls().filter(QStringLiteral("-v3")).size() == 1; }, 40000))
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

}  // namespace
}  // namespace corvanta
