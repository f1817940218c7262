// The module's entry against the stand-in backend: the demo account finishes the first section
// of its plan ("Fruit") by typing, two answers wrong, and every page that shows the result reads
// the same one: the practice history, the active plan, the hub's card, the home's learning data
// and the statistics; one back tap leaves the finished dictation, and the plan's start button
// continues with the next section. All of it again after a restart; wide and narrow.
#include "app_end_to_end.h"
#include "virtual_display.h"

#include "pages/learning_plan/active/active_plan_home_model.h"
#include "services/statistics/service/learning_statistics_service.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";
constexpr const char* kBookLabel = "Everyday English Words";
constexpr int kBookWords = 90;

class FinishedSectionEndToEnd : public AppEndToEnd, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    QString tag() const { return GetParam() >= 700 ? QStringLiteral("wide") : QStringLiteral("narrow"); }

    void shot(const QString& step) {
        screenshot(QStringLiteral("finished_section_e2e_%1_%2.png").arg(step, tag()));
    }


    // The active plan: the hero's percent and learned words, and today's section at 10 of 10.
    void expectActivePlan(const QString& step) {
        ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-progress-percent")); },
                            30000))
            << location().toStdString();
        const QString percent = activePlanPercentText(double(kWords) / kBookWords);
        EXPECT_TRUE(waitFor([&] {
            return shownText(QStringLiteral("active-plan-progress-percent")) == percent;
        }, 30000)) << shownText(QStringLiteral("active-plan-progress-percent")).toStdString();
        const QString learned =
            UiI18n::tr(QStringLiteral("learningPlan.active.learnedWords"), {kWords, kBookWords});
        EXPECT_TRUE(waitFor([&] {
            return shownText(QStringLiteral("active-plan-learned-words")) == learned;
        })) << shownText(QStringLiteral("active-plan-learned-words")).toStdString();
        // Today's one section is done: "1/1" and "100%" beside "Today", in the wide strip.
        EXPECT_TRUE(GetParam() < 700 || waitFor([&] {
            const QStringList texts = testing::visibleTexts(*window);
            const qsizetype today = texts.indexOf(UiI18n::tr(QStringLiteral("common.today")));
            return today > 0 && texts.at(today - 1) == QStringLiteral("1/1") &&
                   texts.value(today + 1) == QStringLiteral("100%");
        })) << testing::visibleTexts(*window).join(u'|').toStdString();
        shot(step + QStringLiteral("_plan"));
    }

    // The hub's card of the book: one section of nine done, 11 % of its words.
    void expectHubCard(const QString& step) {
        // Tall enough for the card below the day strip of the narrow layout.
        window->resize(GetParam(), 1300);
        go(QStringLiteral("/study"));
        const QString card = QStringLiteral("word-book-grid-card-") + QLatin1String(kBook);
        ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
        EXPECT_TRUE(waitFor([&] {
            const QStringList texts = testing::visibleTextsUnder(shownOne(card));
            return texts.contains(QStringLiteral("1/9")) && texts.contains(QStringLiteral("11%"));
        }, 30000)) << testing::visibleTextsUnder(shownOne(card)).join(u'|').toStdString();
        shot(step + QStringLiteral("_hub"));
        window->resize(GetParam(), 800);
    }

    // The history of the section: every word practised once, the two wrong ones at 0 % with
    // what was typed, the others at 100 %.
    void expectHistory(const QString& step) {
        QObject* history = nullptr;
        ASSERT_NO_FATAL_FAILURE(openHistoryWrongWords(
            kBookLabel, false,
            QStringLiteral("finished_section_e2e_%1_history_%2_%3.png")
                .arg(step, QStringLiteral("%1"), tag()),
            history));
        // Back to every word of the section, by the range's "all" option.
        ASSERT_NO_FATAL_FAILURE(chooseHistoryWordRange(QStringLiteral("all")));
        const auto rowsText = [&] {
            QStringList rows;
            for (const QVariant& row : history->property("pageRows").toList()) {
                const QVariantMap fields = row.toMap();
                rows << fields.value(QStringLiteral("word")).toString() + u' ' +
                            fields.value(QStringLiteral("practiceCount")).toString() + u' ' +
                            fields.value(QStringLiteral("correctRate")).toString() + u' ' +
                            fields.value(QStringLiteral("latestInput")).toString();
            }
            return rows;
        };
        QStringList expected;
        for (int i = 0; i < m_words.size(); ++i) {
            const bool wrong = m_wrong.contains(m_words.at(i));
            expected << m_words.at(i) + (wrong ? QStringLiteral(" 1 0.00% zzq")
                                               : QStringLiteral(" 1 100.00% ") + m_words.at(i));
        }
        EXPECT_TRUE(waitFor([&] { return rowsText() == expected; }, 30000))
            << rowsText().join(u',').toStdString() << "\ninstead of\n"
            << expected.join(u',').toStdString();
        shot(step + QStringLiteral("_history"));
    }

    // The home's learning data: the words practised and today's plan ring.
    void expectHome(const QString& step) {
        window->resize(GetParam(), 1300);
        go(QStringLiteral("/"));
        ASSERT_TRUE(waitFor([&] {
            return shown(QStringLiteral("tools-desktop-overview")) ||
                   shown(QStringLiteral("tools-mobile-overview"));
        }, 30000)) << location().toStdString();
        const QString practised = QString::number(m_practisedBefore + kWords);
        EXPECT_TRUE(waitFor([&] {
            return shownText(QStringLiteral("tools-learning-data-stat-practiced-words-value")) ==
                   practised;
        }, 30000)) << shownText(QStringLiteral("tools-learning-data-stat-practiced-words-value"))
                          .toStdString();
        EXPECT_TRUE(waitFor([&] {
            return shownText(QStringLiteral("tools-learning-data-ring-sections")) ==
                   QStringLiteral("1/1");
        }, 30000)) << shownText(QStringLiteral("tools-learning-data-ring-sections")).toStdString();
        shot(step + QStringLiteral("_home"));
        window->resize(GetParam(), 800);
    }

    // The statistics page: today's learned words are the section's, none reviewed; the two
    // wrong answers are among today's attempts.
    void expectStatistics(const QString& step) {
        ASSERT_NO_FATAL_FAILURE(openLearningStatisticsPage());
        const auto tileValue = [&](int tile) {
            QQuickItem* item = shownOne(QStringLiteral("learning-statistics-metric-%1").arg(tile));
            QQuickItem* value =
                item ? testing::findItem(item, QStringLiteral("learning-statistics-metric-value"))
                     : nullptr;
            return value ? value->property("text").toString() : QString();
        };
        const auto words = [](qint64 count) {
            return UiI18n::tr(QStringLiteral("common.value.words.text"), {QString::number(count)});
        };
        EXPECT_TRUE(waitFor([&] { return tileValue(0) == words(kWords); }, 30000))
            << tileValue(0).toStdString();
        EXPECT_TRUE(waitFor([&] { return tileValue(1) == words(0); }))
            << tileValue(1).toStdString();
        const LearningStatisticsDay day = statisticsToday(QString::fromLatin1(kBook));
        const auto record = [] {
            const auto stored = test::awaitOutcome(PracticeDataStorage::readCorpusField(
                QString::fromLatin1(LearningStatisticsStorage::kFieldKey)));
            return stored.value && *stored.value ? jsonDump(**stored.value) : std::string("none");
        };
        EXPECT_EQ(day.learnedWords, kWords) << record();
        EXPECT_EQ(day.reviewedWords, 0) << record();
        EXPECT_EQ(day.practiceAttempts - day.correctAttempts, 2);
        shot(step + QStringLiteral("_statistics"));
    }

    void expectEverywhere(const QString& step) {
        ASSERT_NO_FATAL_FAILURE(expectHistory(step));
        ASSERT_NO_FATAL_FAILURE(expectActivePlan(step));
        ASSERT_NO_FATAL_FAILURE(expectHubCard(step));
        ASSERT_NO_FATAL_FAILURE(expectHome(step));
        ASSERT_NO_FATAL_FAILURE(expectStatistics(step));
    }

    static constexpr int kWords = 10;
    int m_practisedBefore = 0;
    QStringList m_words;
    QStringList m_wrong;
};

// GIVEN the demo account with a plan over "Everyday English Words" WHEN it starts the plan and
// types the first section, "Fruit", with two wrong answers to the end THEN the completion
// dialog shows 8 right and 2 wrong, one back tap leaves the dictation for the plan, and the
// history, the active plan, the hub's card, the home and the statistics all show the ten words
// practised, the two wrong ones wrong; the plan's start button opens the next section; after a
// restart all of it is still there.
TEST_P(FinishedSectionEndToEnd, aFinishedSectionShowsOnEveryPageAndContinueGoesOn) {
    const int width = GetParam();
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(width, 1300);
    ASSERT_TRUE(waitFor([&] {
        return !shownText(QStringLiteral("tools-learning-data-stat-practiced-words-value")).isEmpty();
    }, 30000));
    m_practisedBefore =
        shownText(QStringLiteral("tools-learning-data-stat-practiced-words-value")).toInt();
    window->resize(width, 800);

    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook)));
    click(QStringLiteral("active-plan-start-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    ASSERT_TRUE(state()->currentTest);
    EXPECT_EQ(state()->currentTest->name, QStringLiteral("Fruit"));
    const int firstSection = state()->testIndex;
    for (const WordData& word : state()->wordList()) {
        m_words << word.word;
    }
    ASSERT_EQ(m_words.size(), kWords);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, m_wrong));
    ASSERT_NO_FATAL_FAILURE(answerTheRestRight(2));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
    shot(QStringLiteral("1_completion"));
    click(QStringLiteral("dictation-completion-close"));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));

    // One tap on back leaves the finished section for the plan.
    click(QStringLiteral("dictation-back-button"));
    EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
        << location().toStdString() << " at word " << (state() ? state()->currentIndex : -1);
    shot(QStringLiteral("2_after_back"));
    if (location() == QStringLiteral("/dictation")) {
        click(QStringLiteral("dictation-back-button"));
        ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    }

    ASSERT_NO_FATAL_FAILURE(expectEverywhere(QStringLiteral("3")));

    // The plan's start button continues with the next section, at its first word.
    ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-start-button")); }, 30000));
    click(QStringLiteral("active-plan-start-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    EXPECT_EQ(state()->testIndex, firstSection + 1);
    EXPECT_EQ(state()->currentIndex, 0);
    shot(QStringLiteral("4_continue"));
    scope()->exit();
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));

    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restartSignedIn(width, 800));
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] {
        return shown(QStringLiteral("word-book-grid-card-") + QLatin1String(kBook));
    }, 30000));
    ASSERT_NO_FATAL_FAILURE(expectEverywhere(QStringLiteral("5_restarted")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FinishedSectionEndToEnd, ::testing::Values(1280, 600));

// The wide road again on a desktop display, where a second root view's stale session once wrote
// over the finished result and the first back tap only reset the page.
TEST(FinishedSectionOnDisplay, theWideRoadHoldsOnADesktopDisplay) {
    testing::runOnVirtualDisplay(QStringLiteral(
        "Layouts/FinishedSectionEndToEnd.aFinishedSectionShowsOnEveryPageAndContinueGoesOn/0"));
}

}  // namespace
}  // namespace corvanta
