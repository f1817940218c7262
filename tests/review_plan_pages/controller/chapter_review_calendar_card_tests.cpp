// The chapter calendar card's model over a store in memory: the reload after a page above it is
// popped, once even when a reload was running as the page was pushed, and none for dialogs.
#include "pages/review_plan/chapter_review_calendar_model.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "review_plan_fixture.h"
#include "router/app_route_observer.h"
#include "task_gate.h"

namespace corvanta {
namespace {

using testing::FakeReviewPlanStorage;

const AppObservedRoute calendarRoute{AppObservedRoute::Kind::page,
                                     QStringLiteral("/home/review-calendar")};
const AppObservedRoute dictationRoute{AppObservedRoute::Kind::page, QStringLiteral("/dictation")};
const AppObservedRoute menuRoute{AppObservedRoute::Kind::dialog, QStringLiteral("menu")};

struct CardUnderTest {
    std::shared_ptr<FakeReviewPlanStorage> storage = std::make_shared<FakeReviewPlanStorage>();
    test::TaskGate gate;
    std::unique_ptr<ChapterReviewCalendarModel> model;

    CardUnderTest() {
        storage->data["review_data"] = Json::object();
        storage->data["review_corpus"] = Json::array();
        const Clock clock = [] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); };
        model = std::make_unique<ChapterReviewCalendarModel>(
            std::make_shared<ReviewPlanService>(storage, clock), clock);
        model->setMonthKey(QStringLiteral("202403"));
        model->setRouteName(calendarRoute.name);
        model->componentComplete();
    }

    bool readsReach(int count) {
        return QTest::qWaitFor([&] { return storage->reads >= count && !model->isLoading(); },
                               5000);
    }
};

TEST(ChapterReviewCalendarCard, reloadsOnceWhenThePageAboveItIsPopped) {
    CardUnderTest card;
    ASSERT_TRUE(card.readsReach(1));

    // A reload is running (held at the store) when the dictation opens above the card.
    card.storage->readGate = &card.gate;
    card.model->setRefreshToken(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.storage->reads == 2; }, 5000));
    appRouteObserver().didPush(dictationRoute, calendarRoute);
    appRouteObserver().didPop(dictationRoute, calendarRoute);
    // The store's reads run one at a time: the return's reload follows the held one.
    card.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.storage->reads == 3; }, 5000));
    card.gate.release();
    card.storage->readGate = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(card.storage->reads, 3);

    // Menus and other dialogs above the card leave it alone.
    appRouteObserver().didPush(menuRoute, calendarRoute);
    appRouteObserver().didPop(menuRoute, calendarRoute);
    QCoreApplication::processEvents();
    EXPECT_EQ(card.storage->reads, 3);

    // Another route's pops are not the card's.
    appRouteObserver().didPop(dictationRoute,
                              AppObservedRoute{AppObservedRoute::Kind::page, QStringLiteral("/")});
    QCoreApplication::processEvents();
    EXPECT_EQ(card.storage->reads, 3);
}

TEST(ChapterReviewCalendarCard, aDestroyedCardHearsNoMoreOfTheRoutes) {
    auto card = std::make_unique<CardUnderTest>();
    ASSERT_TRUE(card->readsReach(1));
    card->model.reset();
    appRouteObserver().didPush(dictationRoute, calendarRoute);
    appRouteObserver().didPop(dictationRoute, calendarRoute);
    appRouteObserver().notifyNavigationChanged();
    EXPECT_EQ(card->storage->reads, 1);
}

}  // namespace
}  // namespace corvanta
