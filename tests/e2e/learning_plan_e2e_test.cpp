// The module's entry against the stand-in backend on the offscreen platform: the demo account
// adds a book in the book selection and creates its plan, in both layouts, and keeps both over
// a restart.
#include "app_end_to_end.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/dictation_typography_controller.h"

namespace corvanta {
namespace {

class LearningPlanEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    QObject* pageController() const {
        QQuickItem* page = item(QStringLiteral("learning-plan-page"));
        return page ? page->property("controller").value<QObject*>() : nullptr;
    }

    int width = 1280;

};


constexpr const char* kBook = "everyday-english-words";

// GIVEN the demo account WHEN it adds "Everyday English Words" in the book selection, sets up
// its plan and creates it THEN the active plan opens, and after a restart the book and the plan
// are still there; in the wide and in the narrow layout.
class LearningPlanLayouts : public LearningPlanEndToEnd,
                            public ::testing::WithParamInterface<int> {};

TEST_P(LearningPlanLayouts, addABookAndCreateItsPlan) {
    width = GetParam();
    const QString tag = width >= 700 ? QStringLiteral("wide") : QStringLiteral("narrow");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(width, 800);

    go(QStringLiteral("/study/plan/book-selection"));
    const QString book = QStringLiteral("book-selection-card-") + QLatin1String(kBook);
    ASSERT_TRUE(waitFor([&] { return shown(book); }, 30000)) << location().toStdString();
    click(book);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("book-selection-add")); }));
    screenshot(QStringLiteral("learning_plan_e2e_book_selection_%1.png").arg(tag));
    click(QStringLiteral("book-selection-add"));
    const QString ribbon = QStringLiteral("book-added-ribbon-") + QLatin1String(kBook);
    ASSERT_TRUE(waitFor([&] { return shown(ribbon); }, 30000));

    // Back on the hub, the added book's card opens its plan set-up.
    go(QStringLiteral("/study"));
    const QString card = QStringLiteral("word-book-grid-card-") + QLatin1String(kBook);
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapUntilMoved(card));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/target"); }))
        << location().toStdString();
    const QString primary = QStringLiteral("daily-target-primary-action");
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* button = item(primary);
        return button && button->isVisible() && !button->property("disabled").toBool();
    }, 30000));
    click(QStringLiteral("daily-target-step-2"));
    screenshot(QStringLiteral("learning_plan_e2e_settings_%1.png").arg(tag));
    click(primary);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
        << location().toStdString();
    screenshot(QStringLiteral("learning_plan_e2e_active_%1.png").arg(tag));

    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(width, 800);
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance()
               && AuthSessionController::instance()->isAuthenticated();
    }, 60000));
    // The kept plan opens from its card, and its active stage holds (it would fall back to the
    // hub for a book without a saved plan).
    ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
    EXPECT_FALSE(waitFor([&] { return location() != QStringLiteral("/study/plan/active"); }, 2000))
        << location().toStdString();
    go(QStringLiteral("/study/plan/book-selection"));
    EXPECT_TRUE(waitFor([&] { return shown(ribbon); }, 30000));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LearningPlanLayouts, ::testing::Values(1280, 600));

// GIVEN a fresh start WHEN the demo account adds "Everyday English Words" from the hub, creates
// its plan, continues on the active plan and types every answer of the first section THEN back
// on the plan the hero card shows progress, and after a restart the hub's card, the hero card
// and the section list still show the section completed, and the hero card's catalogue opens
// that section's dictation; in the wide and the narrow layout.
class LearningPlanRoad : public LearningPlanEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(LearningPlanRoad, fromTheHubThroughTheFirstSectionAndBackAfterARestart) {
    width = GetParam();
    const QString tag = width >= 700 ? QStringLiteral("wide") : QStringLiteral("narrow");
    const QString shot = QStringLiteral("learning_plan_road_%1_%2.png");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(width, 800);

    const QStringList steps = {"empty_hub", "book_selection", "hub", "settings", "active"};
    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook), [&](const QString& step) {
        screenshot(shot.arg(QString::number(steps.indexOf(step) + 1) + u'_' + step, tag));
    }));
    const QString card = QStringLiteral("word-book-grid-card-") + QLatin1String(kBook);

    click(QStringLiteral("active-plan-start-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    const QList<WordData> words = state()->wordList();
    ASSERT_FALSE(words.isEmpty());
    ASSERT_TRUE(state()->currentTest);
    const QString firstSectionId = state()->currentTest->id;
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    screenshot(shot.arg(QStringLiteral("6_dictation"), tag));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    ASSERT_NO_FATAL_FAILURE(answerTheRestRight(0));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
    screenshot(shot.arg(QStringLiteral("7_completion"), tag));
    click(QStringLiteral("dictation-completion-close"));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
        << location().toStdString();
    const auto percent = [&] {
        QQuickItem* text = item(QStringLiteral("active-plan-progress-percent"));
        return text ? text->property("text").toString() : QString();
    };
    EXPECT_TRUE(waitFor([&] { return !percent().isEmpty() && percent() != "0.00%"; }, 30000))
        << percent().toStdString();
    screenshot(shot.arg(QStringLiteral("8_back_on_plan"), tag));

    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(width, 800);
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance()
               && AuthSessionController::instance()->isAuthenticated();
    }, 60000));
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
    const QString count = QStringLiteral("word-book-grid-count-") + QLatin1String(kBook);
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* text = item(count);
        return text && !text->property("text").toString().startsWith(QLatin1String("0/"));
    }, 30000));
    screenshot(shot.arg(QStringLiteral("9_hub_after_restart"), tag));
    click(card);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
        << location().toStdString();
    EXPECT_TRUE(waitFor([&] { return !percent().isEmpty() && percent() != "0.00%"; }, 30000))
        << percent().toStdString();
    screenshot(shot.arg(QStringLiteral("10_active_after_restart"), tag));
    // The hero's title opens the book: in its pane when wide, pushed when narrow.
    click(QStringLiteral("book-detail-hero-title"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("chapter-collapsible-0")); }, 30000))
        << location().toStdString();
    screenshot(shot.arg(QStringLiteral("11_book_detail_after_restart"), tag));
    if (width < 700) {
        click(QStringLiteral("learning-plan-book-detail-back"));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); },
                            30000))
            << location().toStdString();
    }
    // No click leads to the section list stage: its address.
    goToAddress(QStringLiteral("/study/plan/sections"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-list-card-0")); }, 30000))
        << location().toStdString();
    screenshot(shot.arg(QStringLiteral("12_sections_after_restart"), tag));

    // The hero card's catalogue lists the book's chapters; a section's dictate button closes the
    // popup and opens that section's dictation.
    ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-other-sections-button")); },
                        30000));
    click(QStringLiteral("active-plan-other-sections-button"));
    const QString chapter =
        QStringLiteral("dictation-chapter-header-") + QLatin1String(kBook) + QStringLiteral("-0");
    ASSERT_TRUE(waitFor([&] { return shown(chapter); }, 30000));
    EXPECT_TRUE(shown(QStringLiteral("active-plan-other-sections-title")));
    click(chapter);
    const QString practice = QStringLiteral("dictation-section-practice-") + firstSectionId;
    ASSERT_TRUE(waitFor([&] { return shown(practice); }, 30000));
    screenshot(shot.arg(QStringLiteral("13_other_sections"), tag));
    click(practice);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    EXPECT_EQ(state()->corpusName, QLatin1String(kBook));
    ASSERT_TRUE(state()->currentTest);
    EXPECT_EQ(state()->currentTest->id, firstSectionId);
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("active-plan-other-sections-title")); }));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LearningPlanRoad, ::testing::Values(1280, 600));

// GIVEN the demo account on the study page WHEN the dictation font scale changes THEN the page's
// views are built again at the new sizes under the same controller and route; and the page
// warmed up the book index for the account when it was made.
TEST_F(LearningPlanEndToEnd, theStudyPageFollowsTheDictationFontScale) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] {
        QObject* page = pageController();
        return page && !page->property("planLoading").toBool();
    }, 30000));
    // The book index cache holds the stand-in's books.
    ASSERT_TRUE(waitFor([] {
        const auto all = test::awaitOutcome(CorpusBookIndexMetadataCache().readAll());
        return all.value && all.value->find(QString::fromLatin1(kBook)) != nullptr;
    }, 30000));

    QQuickItem* scope = item(QStringLiteral("learning-plan-font-scale-scope"));
    ASSERT_TRUE(scope);
    const QPointer<QQuickItem> before = scope->property("contentItem").value<QQuickItem*>();
    QObject* controller = pageController();
    ASSERT_TRUE(before);
    DictationTypographyController::update(1.2);
    ASSERT_TRUE(waitFor([&] {
        return scope->property("contentItem").value<QQuickItem*>() != before.data();
    }));
    EXPECT_EQ(pageController(), controller);
    EXPECT_EQ(location(), QStringLiteral("/study"));
    screenshot(QStringLiteral("learning_plan_e2e_font_scale_1_2.png"));
    DictationTypographyController::update(1.0);
}

}  // namespace
}  // namespace corvanta
