// The plan order: items in the saved order, chapter moves, the start and exclusion rules with
// the card's warnings and saves, and the load that falls back to the book's online index.

#include <gtest/gtest.h>

#include <QTest>

#include "l10n/uii18n.h"
#include "learning_plan_fixture.h"
#include "no_frames.h"
#include "pages/learning_plan/settings/plan_order_card_state.h"
#include "pages/learning_plan/settings/plan_order_controller.h"
#include "practice_account_fixture.h"
#include "task_outcome.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// A group of the given chapters, each a list of section names.
DictationCorpusGroup groupOf(const QString& corpus, const QList<QStringList>& chapters) {
    // Positions in the lists become the indexes from which item keys are made: the first section
    // of the second chapter is "1:0".
    DictationCorpusGroup group;
    group.corpusName = corpus;
    group.corpusLabel = corpus.toUpper();
    for (int c = 0; c < chapters.size(); ++c) {
        DictationChapterEntry entry;
        entry.chapterIndex = c;
        entry.chapter.chapterName = QStringLiteral("C%1").arg(c);
        for (int s = 0; s < chapters[c].size(); ++s) {
            TestData test;
            test.name = chapters[c][s];
            test.wordsNumber = 2;
            entry.tests.append(DictationTestEntry{s, test});
        }
        group.chapters.append(entry);
    }
    return group;
}

QStringList keysOf(const std::optional<QList<PlanOrderItem>>& items) {
    QStringList keys;
    // Items that were never prepared come out as an empty list here, so a test that must tell the
    // two apart has to look at the optional itself.
    for (const PlanOrderItem& item : items.value_or(QList<PlanOrderItem>())) {
        keys << item.key();
    }
    return keys;
}

// One plan exists, for cet4, with no saved order, start or exclusions. The toefl book is listed in
// corpus_info but has no chapters of its own, which the online index test relies on.
Json storedPractice() {
    return Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 3},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL", "corpus_number": 2}],
        "learning_plans": {"version": 1, "book_order": ["cet4"], "plans": [
            {"book_id": "cet4", "daily_sections": 1, "completed_sections": 0,
             "start_date": "2025-03-01", "section_order": [], "start_section_key": null,
             "filtered_section_keys": []}]},
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_name": "A", "chapter_data": [
                     {"name": "S1", "words_data": [{"word": "a"}]},
                     {"name": "S2", "words_data": [{"word": "b"}]}]},
                 {"chapter_name": "B", "chapter_data": [
                     {"name": "S3", "words_data": [{"word": "c"}]}]}]})");
}

// The timers are declared before the processing controller built from them, and both before the
// plan controller that uses them, so destruction runs in the opposite order.
class PlanOrder : public ::testing::Test {
protected:
    void SetUp() override {
        plan = testing::loadedPlanController(storedPractice(), timers, processing);
        plan->openPlan(plan->state().plans[0]);
    }
    void TearDown() override {
        plan.reset();
        // The book list is reached without the controller and would otherwise carry its contents
        // into the next test.
        planBooks().clear();
    }
    // Call this before prepareItems, which takes the order, start and exclusions from these
    // values.
    void givenEdit(QStringList order, std::optional<QString> start, QStringList filtered) {
        plan->editValues().sectionOrder = std::move(order);
        plan->editValues().startSectionKey = std::move(start);
        plan->editValues().filteredSectionKeys = std::move(filtered);
    }

    testing::PracticeAccountFixture account{"order@example.com"};
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    PlanOrderController order;
};

TEST_F(PlanOrder, savedOrderPlacesNamedSectionsFirstOnceEach) {
    // GIVEN a saved order naming a section twice and one the book lacks
    givenEdit({"1:0", "9:9", "0:1", "1:0"}, QStringLiteral("0:1"), {"0:1", "0:0"});
    order.prepareItems(groupOf("cet4", {{"S1", "S2"}, {"S3"}}), *plan);

    // THEN named sections lead in their order, the rest follow, and the start is no exclusion
    EXPECT_EQ(keysOf(order.items()), QStringList({"1:0", "0:1", "0:0"}));
    EXPECT_EQ(order.filteredKeys(), QStringList({"0:0"}));
    // Chapters follow the items and not their own indexes: "1:0" leads the items, so chapter 1
    // comes first.
    const QList<PlanOrderChapter> chapters = PlanOrderController::buildChapterGroups(*order.items());
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].chapterIndex, 1);
    EXPECT_EQ(keysOf(chapters[1].items), QStringList({"0:1", "0:0"}));

    // AND preparing the same book again keeps what the learner changed since
    order.selectStartKey(QStringLiteral("1:0"));
    // The edit values still name "0:1" as the start, so reading them afresh here would undo the
    // selection.
    order.prepareItems(groupOf("cet4", {{"S1", "S2"}, {"S3"}}), *plan);
    EXPECT_EQ(order.startKey(), "1:0");
}

TEST_F(PlanOrder, startFallsBackToTheFirstItem) {
    // "7:7" matches no section, so "0:0" becomes the start. It then has to leave the exclusions as
    // well, which leaves only "0:1".
    givenEdit({}, QStringLiteral("7:7"), {"0:0", "0:1"});
    order.prepareItems(groupOf("cet4", {{"S1", "S2"}}), *plan);
    EXPECT_EQ(order.startKey(), "0:0");
    EXPECT_EQ(order.filteredKeys(), QStringList({"0:1"}));

    // Without the reset, the second call would count as the same book and keep the earlier items.
    order.reset();
    order.prepareItems(groupOf("cet4", {}), *plan);
    EXPECT_FALSE(order.startKey());
    // A book without sections is still prepared: the items are an empty list, not an absent one,
    // and there is no start to fall back to.
    EXPECT_TRUE(order.items()->isEmpty());
}

// A slot is a gap in the list as it stands before the move. From 0 to 2 means the gap ahead of
// chapter 2, which is position 1 once chapter 0 is taken out, giving 1, 0, 2. Slot 3 is the end of
// the list. Moving towards the front needs no such correction.
TEST_F(PlanOrder, chaptersMoveBySlotsCountedBeforeTheRemoval) {
    const struct {
        int from;
        int to;
        QStringList chapters;
    } cases[] = {
        {0, 2, {"1", "0", "2"}},
        {0, 3, {"1", "2", "0"}},
        {2, 0, {"2", "0", "1"}},
        {1, 1, {"0", "1", "2"}},
    };
    for (const auto& c : cases) {
        // The two numbers are packed into one for the failure message: 2 to 0 shows as 20, and 0
        // to 3 as 3.
        SCOPED_TRACE(c.from * 10 + c.to);
        order.reset();
        givenEdit({}, std::nullopt, {});
        // With one section per chapter, the items' chapter indexes spell out the chapter order
        // directly.
        order.prepareItems(groupOf("cet4", {{"a"}, {"b"}, {"c"}}), *plan);
        order.reorderChapters(c.from, c.to, PlanOrderController::buildChapterGroups(*order.items()));
        QStringList chapters;
        for (const PlanOrderItem& item : *order.items()) {
            chapters << QString::number(item.chapterIndex);
        }
        EXPECT_EQ(chapters, c.chapters);
    }
}

TEST(PlanOrderDrag, aDraggedCardLandsInTheSlotItsCentrePointsAt) {
    // Three cards centred at 50, 150 and 250.
    const QVariantList centres{50.0, 150.0, 250.0};
    // In these cases the slot is the index of the first other card centred beyond the dragged one,
    // or the list's length if there is none. The dragged card's own centre is skipped: card 1 at
    // 140 passes 50, ignores its own 150 and stops at 250, giving slot 2. That slot, like card 0's
    // slot 1, leaves the card where it was.
    const struct {
        int from;
        double centre;
        int slot;
    } cases[] = {{0, 200, 2}, {0, 300, 3}, {0, 60, 1}, {2, 10, 0}, {2, 120, 1}, {1, 140, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlanOrderCardState::dropSlot(c.from, centres, c.centre), c.slot)
            << c.from << " at " << c.centre;
    }
}

TEST_F(PlanOrder, sectionsBeforeTheStartCountAsExcluded) {
    // The exclusion list is empty, so whatever counts as excluded below comes from the position of
    // the start alone.
    givenEdit({}, QStringLiteral("0:2"), {});
    order.prepareItems(groupOf("cet4", {{"a", "b", "c", "d"}}), *plan);
    const struct {
        const char* key;
        bool beforeStart;
        bool excluded;
    } rows[] = {{"0:0", true, true}, {"0:1", true, true}, {"0:2", false, false},
                {"0:3", false, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(order.isBeforeStart(QString::fromLatin1(row.key)), row.beforeStart) << row.key;
        EXPECT_EQ(order.isExcluded(QString::fromLatin1(row.key)), row.excluded) << row.key;
    }
    // The start never joins the exclusions; an excluded section chosen as start leaves them.
    order.setFilteredKeys({"0:2", "0:3"}, true);
    EXPECT_EQ(order.filteredKeys(), QStringList({"0:3"}));
    order.selectStartKey(QStringLiteral("0:3"));
    EXPECT_TRUE(order.filteredKeys().isEmpty());
    // Exclusion by position is worked out from the current start and never stored. With "0:0" as
    // start nothing lies before it, so "0:1" is included again without being touched.
    order.selectStartKey(QStringLiteral("0:0"));
    EXPECT_FALSE(order.isExcluded(QStringLiteral("0:1")));
}

// The card keeps an order of its own, so tests built on this fixture check card.order() and not
// the inherited controller.
class PlanOrderCard : public PlanOrder {
protected:
    void givenCard(QList<DictationCorpusGroup> groups) {
        // The groups are captured by value, because the card keeps the loader and a reference to
        // this parameter would dangle on a later call.
        card.setGroupsLoader([groups]() -> QCoro::Task<QList<DictationCorpusGroup>> {
            co_return groups;
        });
        // The loader goes in first, so that the load for this plan already uses the given groups.
        card.setPlanController(plan.get());
        // The load is a coroutine, so the event loop has to run while waiting. A failed assertion
        // here only leaves this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return card.status() != PlanOrderCardState::Status::Loading; }, 5000));
    }
    PlanOrderCardState card;
};

TEST_F(PlanOrderCard, refusedSwitchesWarnAndChangeNothing) {
    givenEdit({}, QStringLiteral("1:0"), {});
    givenCard({groupOf("cet4", {{"S1", "S2"}, {"S3"}})});
    ASSERT_EQ(card.status(), PlanOrderCardState::Status::Ready);
    // Only "1:0" is counted, since both sections of chapter 0 lie before the start. The label is
    // the group's "CET4", not the stored "CET-4".
    const QString texts = UiI18n::tr(QStringLiteral("common.group.plan.sectionsCount"), {"CET4", 1});
    EXPECT_EQ(card.title(), texts);

    // Each call breaks a rule: the start cannot be excluded, a section before it cannot be
    // included, chapter 1 holds the start, and chapter 0 lies wholly before it.
    card.setSectionExcluded(QStringLiteral("1:0"), true);
    card.setSectionExcluded(QStringLiteral("0:0"), false);
    card.setChapterExcluded(1, true);
    card.setChapterExcluded(0, true);
    EXPECT_TRUE(card.order().filteredKeys().isEmpty());
    // The toasts are searched as one text, so neither their order nor their number is checked.
    const QString toasts = testing::toastTexts();
    for (const char* key : {"common.cannot.exclude.planStartSection",
                            "section.before.plan.startNotice", "common.cannot.exclude.planStart"}) {
        EXPECT_TRUE(toasts.contains(UiI18n::tr(QString::fromLatin1(key)))) << key;
    }
}

TEST_F(PlanOrderCard, eachChangeIsSavedIntoThePlan) {
    givenEdit({}, std::nullopt, {});
    // The toefl group comes first, so a card that simply took the first group would fail.
    givenCard({groupOf("toefl", {}), groupOf("cet4", {{"S1", "S2"}, {"S3"}})});
    // The order of calls matters. Moving chapter 1 to the front means that choosing "1:0" as start
    // puts nothing before it, and "0:0" must stop being the default start before its chapter can
    // be excluded.
    card.moveChapter(1, 0);
    card.selectStart(QStringLiteral("1:0"));
    // The argument is the chapter's own index, not its place in the list. Chapter 0 now stands
    // second, and its sections "0:0" and "0:1" are the ones excluded.
    card.setChapterExcluded(0, true);
    // Saving finishes some time after the calls return. The exclusions are changed last, so once
    // they show up, the order and start can be read without waiting.
    ASSERT_EVENTUALLY_EQ(plan->state().plans[0].filteredSectionKeys(), QStringList({"0:0", "0:1"}), 10000);
    EXPECT_EQ(plan->state().plans[0].sectionOrder(), QStringList({"1:0", "0:0", "0:1"}));
    EXPECT_EQ(plan->state().plans[0].startSectionKey(), "1:0");

    // A book without its own group says so.
    PlanOrderCardState other;
    other.setGroupsLoader([]() -> QCoro::Task<QList<DictationCorpusGroup>> {
        co_return QList<DictationCorpusGroup>{groupOf("toefl", {{"x"}})};
    });
    other.setPlanController(plan.get());
    ASSERT_EVENTUALLY_EQ(other.status(), PlanOrderCardState::Status::NoGroup, 5000);
}

TEST_F(PlanOrder, aBookMissingLocallyIsListedFromItsOnlineIndex) {
    // The selected book becomes toefl, while the stored groups below hold only cet4, so the local
    // lookup cannot find it.
    plan->selectBook(*plan->learningPlanFeatureBookById(QStringLiteral("toefl")));
    int loads = 0;
    // The counter is captured by reference and shows how often the stored groups are asked for
    // over both loads.
    auto stored = [&loads]() -> QCoro::Task<QList<DictationCorpusGroup>> {
        ++loads;
        co_return QList<DictationCorpusGroup>{groupOf("cet4", {{"S1"}})};
    };
    // While the index request fails, the stored groups stay.
    const auto offline = awaitOutcome(planOrderLoadGroupsWithFallback(plan.get(), stored));
    ASSERT_FALSE(offline.error);
    EXPECT_EQ(offline.value->first().corpusName, "cet4");

    // From here the index request answers with two rows of one chapter, so the same call now
    // succeeds online.
    plan->setBookIndexFetch([](QString, QString, QString) -> QCoro::Task<Json> {
        co_return Json::parse(R"([{"corpus_id": "t1", "corpus_name": "toefl", "chapter_name": "A",
                                    "name": "One", "words_number": 3},
                                   {"corpus_id": "t2", "corpus_name": "toefl", "chapter_name": "A",
                                    "name": "Two", "words_number": 4}])");
    });
    const auto groups = awaitOutcome(planOrderLoadGroupsWithFallback(plan.get(), stored));
    ASSERT_FALSE(groups.error);
    // The online group replaces the stored cet4 group instead of being added to it.
    ASSERT_EQ(groups.value->size(), 1);
    const DictationCorpusGroup& group = groups.value->first();
    EXPECT_EQ(group.corpusName, "toefl");
    ASSERT_EQ(group.chapters.size(), 1);
    EXPECT_EQ(group.chapters[0].tests.size(), 2);
    // One load per call: the stored groups are read even when the online index supplies the
    // result.
    EXPECT_EQ(loads, 2);

}

}  // namespace
}  // namespace corvanta
