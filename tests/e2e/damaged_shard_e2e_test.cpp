// The module's entry over a practice store damaged while the program was closed: the book's
// shard cut short after a practised section; the next start loses no answer and says so.
#include "app_end_to_end.h"
#include "toast_texts.h"
#include "p_toast_controller.h"

#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"

#include <QDirIterator>

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class DamagedShardEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    void openFirstSection() {
        ASSERT_NO_FATAL_FAILURE(
            enterSection(QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"),
                         window->width(), 0));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    }

    // Every answer the section's words hold, as "<word index>:<answer>".
    QStringList storedAnswers() const {
        QStringList answers;
        const QList<WordData> words = state()->wordList();
        for (int i = 0; i < words.size(); ++i) {
            for (const InputHistory& entry : words.at(i).inputHistory) {
                answers << QString::number(i) + QLatin1Char(':') + entry.value;
            }
        }
        return answers;
    }

    // The files of the book's own shard (not its section shards) in the practice store.
    static QStringList bookShards(const QString& suffix = QString()) {
        QStringList found;
        QDirIterator it(AppDirectories::applicationSupport(),
                        {QStringLiteral("corvanta_corpus_shard_*everyday*.json") + suffix},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found << it.next();
        }
        return found;
    }
};

// GIVEN the demo account's first section practised to its end, every other word wrong, and the
// program closed WHEN the book's shard is cut short and the program starts again THEN the section
// opens with every answer it had, the learner is told the practice data was recovered, and the
// damaged file is kept beside the rebuilt one.
TEST_F(DamagedShardEndToEnd, aShardCutShortWhileClosedLosesNoAnswerAndIsReported) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection());
    const QList<WordData> words = state()->wordList();
    ASSERT_EQ(words.size(), 10);
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    for (int i = 0; i < words.size(); ++i) {
        ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000));
        const bool last = i + 1 == words.size();
        const QString typed = i % 2 == 0 ? words.at(i).word : QStringLiteral("wrong");
        ASSERT_NO_FATAL_FAILURE(answer(typed, [&] {
            return last ? state()->modeState->sectionCompleted : state()->currentIndex > i;
        }));
    }
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
    const QStringList answers = storedAnswers();
    ASSERT_GE(answers.size(), 10);
    click(QStringLiteral("dictation-completion-close"));
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-page")); }, 30000));

    // The program closes; the next start reads the disk, not this run's memory.
    engine.reset();
    window.reset();
    PracticeDataStorage::clearMemoryCacheOnly();
    const QStringList shards = bookShards();
    ASSERT_EQ(shards.size(), 1) << shards.join(' ').toStdString();
    QFile shard(shards.front());
    ASSERT_TRUE(shard.open(QIODevice::ReadWrite));
    ASSERT_GT(shard.size(), 100);
    ASSERT_TRUE(shard.resize(shard.size() / 2));
    shard.close();
    testing::clearToasts();
    // A toast goes after its time, and on a busy machine opening the section can outlast it:
    // every toast the start shows is kept here.
    QStringList shownToasts;
    const QMetaObject::Connection keepToasts = QObject::connect(
        AppInfoMessage::controller(), &tessera::PToastController::changed,
        [&] { shownToasts << testing::toastTexts(); });

    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(waitFor(
        [&] {
            return AuthSessionController::instance() &&
                   AuthSessionController::instance()->isAuthenticated();
        },
        60000));
    ASSERT_NO_FATAL_FAILURE(openFirstSection());
    EXPECT_EQ(storedAnswers(), answers);
    const QString message = UiI18n::tr(QStringLiteral("storage.practiceData.damagedRecovered"));
    EXPECT_TRUE(waitFor([&] { return shownToasts.join(u'|').contains(message); }, 30000))
        << shownToasts.join(u'|').toStdString();
    QObject::disconnect(keepToasts);
    EXPECT_EQ(bookShards(QStringLiteral(".damaged-*")).size(), 1);
    EXPECT_EQ(bookShards().size(), 1);
    screenshot(QStringLiteral("damaged_shard_e2e_section.png"));
}

}  // namespace
}  // namespace corvanta
