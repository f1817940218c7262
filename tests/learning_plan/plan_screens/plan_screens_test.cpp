// The plan screens' models over a loaded plan controller: the hub's derivations, the learning
// calendar's month, reloads and day statuses, the active plan's day list and review rows, and
// the book detail's chapter sources and accuracy text.

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "learning_plan_fixture.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/learning_plan/active/active_plan_controller.h"
#include "pages/learning_plan/active/active_plan_home_model.h"
#include "pages/learning_plan/book_detail/book_detail_page_model.h"
#include "pages/learning_plan/book_detail/book_detail_sections.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "router/app_route_observer.h"
#include "services/dictation/corpus_book_index_update_dialog_state.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/practice_data/practice_data_storage.h"
#include "pages/learning_plan/calendar/learning_calendar_controller.h"
#include "pages/learning_plan/calendar/view/learning_calendar_section_model.h"
#include "pages/learning_plan/hub/plan_hub_controller.h"
#include "pages/learning_plan/hub/plan_hub_page_model.h"
#include "practice_account_fixture.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// Gives yyyy-MM-dd, the form in which the stored plan keeps its start_date.
QString isoDay(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// cet4 is planned from `start` with one section a day, its first `practised` sections practised;
// toefl is a listed book without a plan or known sections; "ghost" has a plan but no book.
Json storedPractice(const QDate& start, int practised = 0) {
    // The third section has no name and no word entries, only a words_number of 4. The tests lean
    // on that for its numbered title and its word count. The tag " exam " differs from "Exam" in
    // case and in spaces, so it shows where tags are normalised and where they are compared as
    // written.
    Json data = Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 3,
                         "words_number": 6, "tags": ["Exam", "Core"]},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL",
                         "tags": [" exam ", "Abroad"]}],
        "personal_book_ids": ["toefl"],
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_name": "Unit", "chapter_data": [
            {"id": "s1", "name": "S1", "words_data": [{"word": "a"}, {"word": "b"}]},
            {"id": "s2", "name": "S2", "words_data": [{"word": "c"}, {"word": "d"}]},
            {"id": "s3", "name": "", "words_number": 4, "words_data": []}]}]})");
    // With an empty order, no start key and no filtered keys, the sections fall on the days in
    // stored order: S1 on the start date, S2 a day later, S3 two days later.
    Json plan = Json::parse(R"({"book_id": "cet4", "daily_sections": 1, "section_order": [],
        "start_section_key": null, "filtered_section_keys": []})");
    plan["start_date"] = isoDay(start).toStdString();
    // The saved count stays 0 even when sections are practised. A figure such as 1 of 3 in the hub
    // tests therefore has to come from the practised sections, not from this number.
    plan["completed_sections"] = 0;
    // A value of 1 or 2 marks whole sections, every word practised and correct. The third section
    // has no word entries, so a value of 3 would give it a record time and no practised word.
    for (int i = 0; i < practised; ++i) {
        Json& section = data["cet4"][0]["chapter_data"][std::size_t(i)];
        for (Json& word : section["words_data"]) {
            word["is_practiced"] = true;
            word["is_correct"] = true;
        }
        // A fixed time long before the start dates used here, so the day of practice never
        // coincides with a planned day.
        section["record_time"] = "2020-01-01 10:00:00";
    }
    // The copy differs from cet4's plan in its book id alone, so when it is left out of a list,
    // the missing book is the reason.
    Json ghost = plan;
    ghost["book_id"] = "ghost";
    data["learning_plans"] = {{"version", 1},
                              {"book_order", Json::array({"cet4", "toefl"})},
                              {"plans", Json::array({plan, ghost})}};
    return data;
}

// The members depend on their order: `processing` is built from `timers`, and the controller is
// given both, so they are declared before it and outlive it. A test chooses its own stored data by
// calling loadWith first.
class PlanScreens : public ::testing::Test {
protected:
    // A test that loads a second time resets the controller and clears planBooks() beforehand,
    // because the assignment would otherwise build the new controller while the old one and its
    // books still exist.
    void loadWith(const Json& stored) {
        plan = testing::loadedPlanController(stored, timers, processing);
    }
    // planBooks() lives outside the fixture, so the books of one test would still be there for the
    // next if they were not cleared. The controller is destroyed before the list is emptied.
    void TearDown() override {
        plan.reset();
        planBooks().clear();
    }

    testing::PracticeAccountFixture account{"screens@example.com"};
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
};

// Order and repeats are kept, so comparing the result also checks the sequence of the categories
// and that none is listed twice.
QStringList keysOf(const QList<PlanHubCategory>& categories) {
    QStringList keys;
    for (const auto& category : categories) {
        keys << category.key;
    }
    return keys;
}

QStringList idsOf(const QList<PlanHubEntry>& entries) {
    QStringList ids;
    for (const auto& entry : entries) {
        ids << entry.book.id;
    }
    return ids;
}

// ---- Hub ----

TEST_F(PlanScreens, HubListsEachKnownBookOnceAndDropsPlansWithoutBooks) {
    loadWith(storedPractice(QDate::currentDate()));
    PlanHubController hub;
    const auto entries = hub.entries(*plan);
    // cet4 comes in through its plan and toefl through the personal list, planned book first. The
    // plan for "ghost" finds no book and leaves no entry.
    EXPECT_EQ(idsOf(entries), (QStringList{"cet4", "toefl"}));
    ASSERT_TRUE(entries[0].savedPlan.has_value());
    EXPECT_FALSE(entries[1].savedPlan.has_value());
    // The item key depends on the saved plan and on the current book's id: a planned book that is
    // current gets the "current-" prefix, the same book without a current id loses it, and a book
    // without a plan is a personal card.
    EXPECT_EQ(PlanHubController::entryItemKey(entries[0], QStringLiteral("cet4")),
              "current-plan-book-card-cet4");
    EXPECT_EQ(PlanHubController::entryItemKey(entries[0], std::nullopt), "plan-book-card-cet4");
    EXPECT_EQ(PlanHubController::entryItemKey(entries[1], QStringLiteral("cet4")),
              "personal-book-card-toefl");
    EXPECT_EQ(PlanHubController::primaryPlanBookId(*plan), std::optional<QString>("cet4"));

    QStringList opened;
    // Each callback writes its own prefix, so the recorded list shows which of the two was chosen
    // as well as for which book.
    const PlanHubController::EntryCallbacks callbacks{
        [&](const SavedPlan& saved) { opened << "plan:" + saved.bookId(); },
        [&](const PlanBook& book) { opened << "book:" + book.id; }};
    // resolveEntryAction only picks and returns the action; the trailing parentheses run it. An
    // entry with a saved plan leads to the plan callback, one without to the book callback.
    PlanHubController::resolveEntryAction(entries[0], callbacks)();
    PlanHubController::resolveEntryAction(entries[1], callbacks)();
    EXPECT_EQ(opened, (QStringList{"plan:cet4", "book:toefl"}));
}

// GIVEN the review book among the priority books and with a plan of its own WHEN the hub lists
// its books THEN the review book is listed once, first, as a planned book.
TEST_F(PlanScreens, HubListsAPriorityBookWithAPlanOnce) {
    Json data = storedPractice(QDate::currentDate());
    // The review book is described by its own data alone. It gets no corpus_info entry, and
    // book_order still names just cet4 and toefl, so its first place in the list does not come
    // from the stored order.
    data["review_corpus"] = Json::parse(
        R"([{"chapter_data": [{"id": "r1", "name": "R1", "words_data": [{"word": "x"}]}]}])");
    // cet4's plan serves as the template, and only the book id changes.
    Json review = data["learning_plans"]["plans"][0];
    review["book_id"] = "review_corpus";
    data["learning_plans"]["plans"].push_back(review);
    loadWith(data);
    const auto entries = PlanHubController().entries(*plan);
    const QStringList ids = idsOf(entries);
    // Counting the id, not comparing the whole list, keeps this check about the duplicate; the
    // joined ids are printed if it fails.
    EXPECT_EQ(ids.count(QStringLiteral("review_corpus")), 1) << ids.join(u',').toStdString();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].book.id, "review_corpus");
    EXPECT_TRUE(entries[0].savedPlan.has_value());
}

TEST_F(PlanScreens, HubCategoriesFollowTodaysSchedule) {
    // Scheduled today: "today" and one category per section.
    loadWith(storedPractice(QDate::currentDate()));
    PlanHubController hub;
    auto categories = hub.categories(*plan, hub.entries(*plan));
    // The section key inside the category key is book id, chapter index and section index, both
    // counted from zero, so cet4:0:0 is S1.
    EXPECT_EQ(keysOf(categories), (QStringList{"today", "today-section-cet4:0:0"}));
    // The "today" category counts sections and reads as a fraction: one section is due and none is
    // done, hence 0/1. The section category below counts words instead, 0 of the two words in S1.
    EXPECT_EQ(PlanHubController::categoryProgressLabel(categories[0], 0), "0/1");
    EXPECT_EQ(categories[1].label, "S1");
    EXPECT_EQ(categories[1].progress, (PlanHubProgress{0, 2}));
    ASSERT_TRUE(categories[1].section.has_value());
    EXPECT_EQ(categories[0].color, QColor::fromRgba(kPlanHubTodayColor));
    // The same order as in TearDown, done by hand because this test loads a second set of data.
    plan.reset();
    planBooks().clear();

    // Nothing scheduled today: one group per cover category of the planned books.
    loadWith(storedPractice(QDate::currentDate().addDays(5), 1));
    categories = hub.categories(*plan, hub.entries(*plan));
    EXPECT_EQ(keysOf(categories), (QStringList{"today", "Exam"}));
    EXPECT_EQ(categories[1].label, "Exam");
    // A cover group counts the sections of its planned books: one practised of three. Its label is
    // a percentage, 1/3 rounded to 33%, unlike the fraction of the "today" category.
    EXPECT_EQ(categories[1].progress, (PlanHubProgress{1, 3}));
    EXPECT_EQ(PlanHubController::categoryProgressLabel(categories[1], 1), "33%");
    EXPECT_EQ(categories[1].color, planHubPaletteColor(0));
}

TEST_F(PlanScreens, HubWithoutPlansShowsOnlyToday) {
    Json stored = storedPractice(QDate::currentDate());
    stored.erase("learning_plans");
    // cet4 joins the personal list now that no plan names it. The order of this list is the order
    // expected below.
    stored["personal_book_ids"] = Json::array({"cet4", "toefl"});
    loadWith(stored);
    PlanHubController hub;
    const auto entries = hub.entries(*plan);
    EXPECT_EQ(idsOf(entries), (QStringList{"cet4", "toefl"}));
    // cet4 still carries the tag "Exam", but cover groups are made from planned books only, so no
    // group appears for it.
    EXPECT_EQ(keysOf(hub.categories(*plan, entries)), (QStringList{"today"}));
    EXPECT_EQ(PlanHubController::primaryPlanBookId(*plan), std::nullopt);
}

TEST_F(PlanScreens, HubProgressIsClampedToTheSectionCount) {
    // Two sections are practised while the saved count is 0, and the progress reads 2 of 3.
    loadWith(storedPractice(QDate::currentDate(), 2));
    PlanHubController hub;
    const auto entries = hub.entries(*plan);
    EXPECT_EQ(hub.progress(entries[0], *plan), (PlanHubProgress{2, 3}));
    // A plan that claims more sections than the book has shows them all done.
    const PlanHubEntry claimed = PlanHubEntry::plan(
        entries[0].book, entries[0].savedPlan->withCompletedSections(9));
    EXPECT_EQ(hub.progress(claimed, *plan), (PlanHubProgress{3, 3}));
    // A listed book without any known section has the zero progress.
    EXPECT_EQ(hub.progress(entries[1], *plan), PlanHubProgress::zero());
}

// 1/8 is 12.5 percent and rounds up to 13%. A total of zero gives 0% without dividing. With 5 of 4
// the percentage stops at 100% while the fraction keeps 5/4, so the controller's own clamping is
// what keeps a fraction within its total.
TEST(PlanHubProgressLabels, RoundHalvesAwayAndShowZeroForNothing) {
    const struct {
        int completed, total;
        const char* percent;
        const char* fraction;
    } cases[] = {{1, 3, "33%", "1/3"}, {2, 3, "67%", "2/3"}, {1, 8, "13%", "1/8"},
                 {0, 0, "0%", "0/0"},  {1, 2, "50%", "1/2"}, {5, 4, "100%", "5/4"}};
    for (const auto& c : cases) {
        const PlanHubProgress progress{c.completed, c.total};
        EXPECT_EQ(progress.percentLabel(), c.percent) << c.completed << "/" << c.total;
        EXPECT_EQ(progress.fractionLabel(), c.fraction);
    }
}

TEST(PlanHubTags, ToggleAndValidIndices) {
    PlanHubController hub;
    QSignalSpy spy(&hub, &PlanHubController::changed);
    // Index 0 stands for all tags. Choosing another tag takes it out of the selection, which is
    // why the set is {2, 5} and not {0, 2, 5}.
    hub.toggleTag(2);
    hub.toggleTag(5);
    EXPECT_EQ(hub.selectedTagIndices(), (QSet<int>{2, 5}));
    // With four filters the valid indices are 0 to 3, so 5 is left out. With two filters neither
    // choice is valid and the answer falls back to {0}. The stored selection itself is not changed
    // by asking, as the toggles that follow show.
    EXPECT_EQ(hub.validSelectedTagIndices(4), (QSet<int>{2}));
    EXPECT_EQ(hub.validSelectedTagIndices(2), (QSet<int>{0}));
    hub.toggleTag(2);
    hub.toggleTag(5);
    EXPECT_EQ(hub.selectedTagIndices(), (QSet<int>{0}));  // the last one off falls back to all
    hub.toggleTag(3);
    // Choosing index 0 clears every other tag, here 3.
    hub.toggleTag(0);
    EXPECT_EQ(hub.selectedTagIndices(), (QSet<int>{0}));
    // One signal for each of the six toggles, including those that end in the same selection as
    // before.
    EXPECT_EQ(spy.count(), 6);
    // The key is the tag trimmed and in lower case. Two spellings with the same key are one
    // filter.
    EXPECT_EQ(PlanHubController::tagKey(QStringLiteral("  Exam ")), "exam");
}

TEST_F(PlanScreens, HubFiltersBySearchTagsAndCategory) {
    // The plan starts in five days, so nothing is scheduled today and the categories used further
    // down are the cover groups.
    loadWith(storedPractice(QDate::currentDate().addDays(5)));
    PlanHubController hub;
    const auto entries = hub.entries(*plan);
    const auto filters = PlanHubController::tagFilters(entries);
    QStringList labels;
    for (const auto& filter : filters) {
        labels << filter.label;
    }
    // " exam " of toefl is the same tag as cet4's "Exam": listed once, as first met.
    EXPECT_EQ(labels, (QStringList{UiI18n::tr("common.all"), "Exam", "Core", "Abroad"}));
    // The first filter has no key: it is the one for all books. Exam, Core and Abroad follow as 1,
    // 2 and 3, the indices used in the selections below.
    EXPECT_FALSE(filters[0].key.has_value());
    // The style is looked up by the normalised key but belongs to the label as it was first
    // written.
    EXPECT_EQ(PlanHubController::tagStyles(filters).value("exam"), bookTagStyleFor("Exam"));

    // A null category means that no category restricts the list. The query is not a parameter: it
    // is state of the hub, so updateSearch changes what later calls return.
    const auto filtered = [&](const QSet<int>& tags, const PlanHubCategory* category = nullptr) {
        return idsOf(hub.filterEntries(entries, filters, category, tags));
    };
    EXPECT_EQ(filtered({0}), (QStringList{"cet4", "toefl"}));
    EXPECT_EQ(filtered({1}), (QStringList{"cet4", "toefl"}));
    EXPECT_EQ(filtered({1, 2}), (QStringList{"cet4"}));  // every selected tag
    // Core belongs to cet4 alone and Abroad to toefl alone, so no book carries both.
    EXPECT_EQ(filtered({2, 3}), QStringList());

    const auto categories = hub.categories(*plan, entries);
    // The cover category is compared as written: toefl's " exam " is another group.
    EXPECT_EQ(filtered({0}, &categories[1]), (QStringList{"cet4"}));
    PlanHubCategory other{"Other", "Other", {}, {}, std::nullopt};
    EXPECT_EQ(filtered({0}, &other), QStringList());
    // The "today" category does not narrow the list, even though nothing is due today.
    EXPECT_EQ(filtered({0}, &categories[0]), (QStringList{"cet4", "toefl"}));

    QSignalSpy spy(&hub, &PlanHubController::changed);
    hub.updateSearch(QStringLiteral("  ABROAD "));
    // The query used for matching is trimmed and in lower case, while the text stays exactly as
    // typed, so a field bound to it does not change under the learner's cursor.
    EXPECT_EQ(hub.searchQuery(), "abroad");
    EXPECT_EQ(hub.searchText(), "  ABROAD ");
    hub.updateSearch(QStringLiteral("abroad"));  // the same query: nothing happens
    EXPECT_EQ(spy.count(), 1);
    // The word occurs only among toefl's tags, so tags are searched along with the label.
    EXPECT_EQ(filtered({0}), (QStringList{"toefl"}));
    hub.updateSearch(QStringLiteral("cet-4"));  // the label
    EXPECT_EQ(filtered({0}), (QStringList{"cet4"}));
    hub.updateSearch(QStringLiteral("nothing"));
    EXPECT_EQ(filtered({0}), QStringList());
}

// The hub's model raises a property's signal only when the property reads differently: the plan
// notifies on every change of its own, and each signal makes QML convert and bind a list anew.
TEST_F(PlanScreens, HubModelNotifiesOnlyThePropertiesThatChanged) {
    // Starting in five days gives the model a second category, "Exam", which selectCategory(1)
    // needs below.
    loadWith(storedPractice(QDate::currentDate().addDays(5)));
    LoginUser user;
    user.email = QStringLiteral("screens@example.com");
    LearningPlanPageController page([] {}, [](const LoginUser&) {}, plan.get(), user);
    QJSEngine script;
    PlanHubPageModel model;
    model.setPageControllerObject(&page);
    // newQObject would otherwise hand a parentless object to the engine, whose garbage collector
    // could delete a model that lives on the stack. The ownership is set before the wrapper is
    // made, and wrapping ties the model to an engine in which it can build script arrays.
    QJSEngine::setObjectOwnership(&model, QJSEngine::CppOwnership);
    script.newQObject(&model);

    // The names come back in the order of this table and not in the order of the signals, so the
    // expected lists below have to follow it.
    const QList<std::pair<const char*, void (PlanHubPageModel::*)()>> notifiers{
        {"loading", &PlanHubPageModel::loadingChanged},
        {"empty", &PlanHubPageModel::emptyChanged},
        {"categories", &PlanHubPageModel::categoriesChanged},
        {"selectedCategoryIndex", &PlanHubPageModel::selectedCategoryIndexChanged},
        {"tagLabels", &PlanHubPageModel::tagLabelsChanged},
        {"selectedTagIndexes", &PlanHubPageModel::selectedTagIndexesChanged},
        {"items", &PlanHubPageModel::itemsChanged},
        {"onlineBookCount", &PlanHubPageModel::onlineBookCountChanged}};
    // Reads every property as QML's bindings do, then records which signals `change` raises.
    const auto notifiedBy = [&](const std::function<void()>& change) {
        model.loading();
        model.empty();
        model.categories();
        model.selectedCategoryIndex();
        model.tagLabels();
        model.selectedTagIndexes();
        model.items();
        model.onlineBookCount();
        // QSignalSpy cannot be copied, so the vector holds pointers. The spies are made after the
        // reads, which keeps a signal caused by reading out of the result.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [name, notifier] : notifiers) {
            spies.push_back(std::make_unique<QSignalSpy>(&model, notifier));
        }
        QSignalSpy changed(&model, &PlanHubPageModel::changed);
        change();
        // `changed` ends the wait because it is raised even when no property reads differently. An
        // empty list of names is thus a real answer and not a timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 5000));
        QStringList names;
        for (std::size_t i = 0; i < spies.size(); ++i) {
            if (spies[i]->count() > 0) {
                names << notifiers[int(i)].first;
            }
        }
        return names;
    };
    // The item keys identify both the books and the kind of card, so one comparison covers the
    // filter and the order.
    const auto itemKeys = [&] {
        QStringList keys;
        for (const QVariant& item : model.items()) {
            keys << item.toMap().value("itemKey").toString();
        }
        return keys;
    };

    // GIVEN both books listed; WHEN the plan notifies without a change, THEN nothing is notified
    ASSERT_EQ(itemKeys(), (QStringList{"current-plan-book-card-cet4", "personal-book-card-toefl"}));
    // This array is kept to compare with a later one. For arrays strictlyEquals asks whether they
    // are the same object, so equal contents converted again would fail.
    const QJSValue shown = model.itemsForQml();
    ASSERT_TRUE(shown.isArray());
    EXPECT_EQ(notifiedBy([&] { plan->notifyListeners(); }), QStringList());
    EXPECT_TRUE(model.itemsForQml().strictlyEquals(shown));  // not converted again

    // WHEN the learner filters, THEN the filter's own property and the books follow
    EXPECT_EQ(notifiedBy([&] { model.toggleTag(3); }),
              (QStringList{"selectedTagIndexes", "items"}));
    EXPECT_EQ(itemKeys(), QStringList{"personal-book-card-toefl"});
    EXPECT_EQ(model.itemsForQml().property("length").toInt(), 1);
    EXPECT_EQ(notifiedBy([&] { model.toggleTag(0); }),
              (QStringList{"selectedTagIndexes", "items"}));
    // Category 1 is "Exam" as cet4 writes it. toefl's " exam " does not match, so one card stays.
    EXPECT_EQ(notifiedBy([&] { model.selectCategory(1); }),
              (QStringList{"selectedCategoryIndex", "items"}));
    EXPECT_EQ(itemKeys(), QStringList{"current-plan-book-card-cet4"});
    // The search text has no entry in the table, so a search shows up through the books alone.
    EXPECT_EQ(notifiedBy([&] { model.updateSearch(QStringLiteral("nothing")); }),
              QStringList{"items"});
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(notifiedBy([&] { model.updateSearch(QString()); }), QStringList{"items"});
    EXPECT_EQ(notifiedBy([&] { model.selectCategory(0); }),
              (QStringList{"selectedCategoryIndex", "items"}));

    // WHEN a book's sections become known, THEN its card's progress follows; the categories,
    // which count planned books only, stay
    const QString before = model.items()[1].toMap().value("progressText").toString();
    // Both category and search were reset above, so item 1 is toefl again. The two index rows give
    // it known sections, and its progress text moves away from the zero form. ASSERT_TRUE works
    // inside this lambda because it returns void.
    EXPECT_EQ(notifiedBy([&] {
                  ASSERT_TRUE(plan->learningPlanFeatureApplyBookIndex(
                      "toefl", Json::parse(R"([{"corpus_name": "toefl", "corpus_id": "t1"},
                                               {"corpus_name": "toefl", "corpus_id": "t2"}])")));
              }),
              QStringList{"items"});
    EXPECT_NE(model.items()[1].toMap().value("progressText").toString(), before);
}

// ---- Learning calendar ----

TEST(LearningCalendar, MonthChangesAndTheDefaultDay) {
    // The clock is passed in as a function, so the expectations hold whatever day the test runs.
    const QDate today(2026, 3, 18);
    // Only the month of the given date counts: 10 February becomes 1 February, and day 1 is
    // selected because the month is not today's.
    LearningCalendarController calendar(QDate(2026, 2, 10), nullptr, [today] { return today; });
    EXPECT_EQ(calendar.visibleMonth(), QDate(2026, 2, 1));
    EXPECT_EQ(calendar.selectedDay(), 1);
    QSignalSpy spy(&calendar, &LearningCalendarController::changed);

    // changeMonth selects day 1 even in today's month, whereas updateVisibleMonth selects today's
    // day when it moves there. The two calls differ on purpose in the checks that follow.
    calendar.changeMonth(1);  // into today's month: still day 1
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 3, 1));
    calendar.updateVisibleMonth(QDate(2026, 3, 30));  // the month shown: nothing
    EXPECT_EQ(spy.count(), 1);
    calendar.updateVisibleMonth(QDate(2026, 1, 30));
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 1, 1));
    calendar.updateVisibleMonth(QDate(2026, 3, 2));  // today's month: today's day
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 3, 18));

    calendar.updateVisibleMonth(QDate(2026, 1, 9));
    calendar.changeMonth(-1);
    EXPECT_EQ(calendar.visibleMonth(), QDate(2025, 12, 1));
    // Thirteen months from December 2025 cross two year ends and reach January 2027.
    calendar.changeMonth(13);
    EXPECT_EQ(calendar.visibleMonth(), QDate(2027, 1, 1));
    const int before = spy.count();
    calendar.selectDay(1);  // also when already selected
    EXPECT_EQ(spy.count(), before + 1);

    // Without an initial date the calendar opens on today's month with today's day selected.
    LearningCalendarController current(std::nullopt, nullptr, [today] { return today; });
    EXPECT_EQ(current.selectedDate(), today);
}

TEST_F(PlanScreens, CalendarAppliesOnlyTheNewestReload) {
    loadWith(storedPractice(QDate::currentDate()));
    LearningCalendarController calendar;
    test::TaskGate first;
    test::TaskGate second;
    QList<std::optional<QStringList>> asked;
    int call = 0;
    // Each call takes its number before it suspends, and the number picks the gate and the result,
    // so the test decides in which order the two loads finish. The coroutine refers to locals of
    // the test, so both gates have to be released before the test ends.
    calendar.setLoader([&](std::optional<QStringList> ids) -> QCoro::Task<LearningPlanCalendarData> {
        asked << ids;
        const int mine = call++;
        test::TaskGate& gate = mine == 0 ? first : second;
        co_await gate.wait();
        LearningPlanCalendarDay day;
        day.completedSections = mine + 1;
        co_return LearningPlanCalendarData({{QStringLiteral("20260301"), day}});
    });
    QSignalSpy spy(&calendar, &LearningCalendarController::changed);
    calendar.reloadCalendarData(*plan);
    // The second load begins while the first is still waiting. Its ids also check the clean-up: "
    // toefl " is trimmed and the blank one is dropped.
    calendar.reloadCalendarData(*plan, QStringList{" toefl ", " "});
    // The newer load finishes first and is applied. The older one finishes afterwards with a count
    // of 1 and must neither raise a signal nor replace the data, or the calendar would show the
    // result of an outdated request.
    second.release();
    ASSERT_EVENTUALLY_EQ(spy.count(), 1, 5000);
    first.release();
    QTest::qWait(0);
    EXPECT_EQ(spy.count(), 1);
    // The second call has the number 1 and stores 1 + 1, so a 2 here identifies its data.
    EXPECT_EQ(calendar.calendarData().dayFor(QDate(2026, 3, 1)).completedSections, 2);
    // The planned books, then the given set trimmed.
    ASSERT_EQ(asked.size(), 2);
    // "ghost" has a plan too, but it has no book and is not asked for.
    EXPECT_EQ(asked[0], (QStringList{"cet4"}));
    EXPECT_EQ(asked[1], (QStringList{"toefl"}));
}

TEST_F(PlanScreens, CalendarReloadIdsFallBackToEveryBook) {
    Json stored = storedPractice(QDate::currentDate());
    stored.erase("learning_plans");
    loadWith(stored);
    // No plans: the current book; blank ids given: every book, the current one not added.
    EXPECT_EQ(LearningCalendarController::bookIdsToLoad(*plan, std::nullopt),
              (QStringList{"cet4"}));
    EXPECT_EQ(LearningCalendarController::bookIdsToLoad(*plan, QStringList{" ", ""}),
              std::nullopt);
}

TEST_F(PlanScreens, CalendarDayStatusFollowsThePlan) {
    const QDate today = QDate::currentDate();
    // Three sections from two days ago, one a day: the first completed, the others open.
    loadWith(storedPractice(today.addDays(-2), 1));
    // The clock returns the same date that the expectations are built from, so a run across
    // midnight does not shift the offsets.
    LearningCalendarController calendar(today, nullptr, [today] { return today; });
    // S1 falls on day -2 and is practised, S2 on day -1 is open in the past, and S3 is due today.
    // Day -3 lies before the start and day 5 after the last section, so both are unstudied.
    const struct {
        int offset;
        LearningCalendarDayStatus status;
    } cases[] = {{-3, LearningCalendarDayStatus::unstudied},
                 {-2, LearningCalendarDayStatus::completed},
                 {-1, LearningCalendarDayStatus::incomplete},
                 {0, LearningCalendarDayStatus::newPlan},
                 {5, LearningCalendarDayStatus::unstudied}};
    for (const auto& c : cases) {
        // Comparing the names makes a failure print a readable status.
        EXPECT_EQ(learningCalendarDayStatusName(calendar.dayStatus(*plan, today.addDays(c.offset))),
                  learningCalendarDayStatusName(c.status))
            << c.offset;
    }
    // Cached per date: asked again, the same answers.
    EXPECT_EQ(calendar.dayStatus(*plan, today.addDays(-2)), LearningCalendarDayStatus::completed);

    // A current book without a plan: every day unstudied.
    plan->selectBook(*plan->learningPlanFeatureBookById("toefl"));
    // Today was asked above and answered newPlan. The cached answer therefore must not survive a
    // change of the current book.
    EXPECT_EQ(calendar.dayStatus(*plan, today), LearningCalendarDayStatus::unstudied);
}

TEST(LearningCalendarGrid, WeeksStartOnMondayAndThePickerSpansItsYears) {
    // June 2026 begins on a Monday, March 2026 on a Sunday; February 2028 has 29 days.
    EXPECT_EQ(learningCalendarLeadingBlanks(QDate(2026, 6, 1)), 0);
    // 1 March 2026 is a Sunday, the last column, so six cells stay blank before it. Any day of the
    // month may be passed: the 15th gives the offset of the 1st.
    EXPECT_EQ(learningCalendarLeadingBlanks(QDate(2026, 3, 15)), 6);
    EXPECT_EQ(QDate(2028, 2, 1).daysInMonth(), 29);
    // The years run one past 2026 and reach down to include 2019. In the next check 2030 lies
    // beyond 2028 and widens the range upwards, while it still begins at 2024.
    EXPECT_EQ(learningCalendarPickerYears(2019, 2026), (QList<int>{2019, 2020, 2021, 2022, 2023,
                                                                  2024, 2025, 2026, 2027}));
    EXPECT_EQ(learningCalendarPickerYears(2030, 2028), (QList<int>{2024, 2025, 2026, 2027, 2028,
                                                                  2029, 2030}));
    EXPECT_EQ(learningCalendarDayColor(LearningCalendarDayStatus::unstudied, false),
              QColor(Qt::transparent));
    EXPECT_EQ(learningCalendarDayColor(LearningCalendarDayStatus::newPlan, true),
              QColor::fromRgba(0xFF4A3821));
    EXPECT_EQ(learningCalendarActivityColor(0, false), QColor(Qt::transparent));
    EXPECT_EQ(learningCalendarActivityColor(59, false), QColor::fromRgba(0xFFE7F6F0));
    // Book-id sets: the same ids in another order are the same set; none differs from a set.
    EXPECT_TRUE(learningCalendarSameBookIds(std::nullopt, std::nullopt));
    EXPECT_TRUE(learningCalendarSameBookIds(QStringList{"a", "b"}, QStringList{"b", "a"}));
    EXPECT_FALSE(learningCalendarSameBookIds(QStringList{}, std::nullopt));
    EXPECT_FALSE(learningCalendarSameBookIds(QStringList{"a"}, QStringList{"a", "b"}));
}

// ---- Active plan ----

ActivePlanReviewSource reviewSource(QList<ReviewCalendarRow> rows, int* refreshes = nullptr,
                                    ReviewPlanState state = {}) {
    // The three functions load the state, refresh it and give the rows. The refresh returns the
    // same state again, so an index that was stale stays stale, and the rows ignore the state and
    // both strings. The counter is kept as a pointer and has to outlive the controller.
    return ActivePlanReviewSource{
        [state]() -> QCoro::Task<ReviewPlanState> { co_return state; },
        [refreshes, state]() -> QCoro::Task<ReviewPlanState> {
            if (refreshes != nullptr) {
                ++*refreshes;
            }
            co_return state;
        },
        [rows](const ReviewPlanState&, const QString&, const QString&) { return rows; }};
}

// The row has a cell for the day before and one for the day itself, and only the second takes the
// flag. Reading the wrong cell would show in completedOnDate.
ReviewCalendarRow reviewRow(const char* record, const QDate& day, bool practiced = false) {
    return ReviewCalendarRow{0, Json::parse(record),
                             {ReviewCalendarCell{day.addDays(-1).toString("yyyyMMdd"), true, false},
                              ReviewCalendarCell{day.toString("yyyyMMdd"), true, practiced}}};
}

TEST_F(PlanScreens, ActiveDayListPutsDueReviewsAfterPlannedSectionsOnce) {
    const QDate today = QDate::currentDate();
    loadWith(storedPractice(today));
    // S1 is planned today and also due for review; S2 is only due.
    ActivePlanController active(nullptr, reviewSource({reviewRow(R"({"id": "s1"})", today),
                                                       reviewRow(R"({"id": "s2"})", today, true),
                                                       reviewRow(R"({"id": "zz"})", today)}));
    const auto entries = active.buildTodayPlanEntries(*plan, ReviewPlanState{}, std::nullopt);
    // Three rows go in, but "zz" matches no section and is dropped, and s1 joins the planned entry
    // for the same section.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].section.key(), "cet4:0:0");
    // The planned section keeps its first place and is marked as a review as well, so the learner
    // sees it once.
    EXPECT_TRUE(entries[0].isReview);
    EXPECT_EQ(entries[1].section.key(), "cet4:0:1");
    EXPECT_TRUE(entries[1].section.completedOnDate);

    // Without a review state only the current book's planned sections.
    const auto planned = active.buildTodayPlanEntries(*plan, std::nullopt, std::nullopt);
    ASSERT_EQ(planned.size(), 1);
    EXPECT_FALSE(planned[0].isReview);
    EXPECT_EQ(planned[0].section.key(), "cet4:0:0");
    // The progress counts words, and none of the two in S1 is practised.
    EXPECT_EQ(ActivePlanController::todayPlanProgressText(planned[0]), "0/2");
    // A picked day lists that day's section.
    EXPECT_EQ(active.buildTodayPlanEntries(*plan, std::nullopt, today.addDays(1))[0].section.key(),
              "cet4:0:1");
}

TEST_F(PlanScreens, ReviewRowsFindTheirSectionByIdOrTitles) {
    loadWith(storedPractice(QDate::currentDate()));
    // The cell is marked practised, which makes every section found below completed although no
    // word in the stored data is practised.
    const ReviewCalendarCell cell{"20260301", true, true};
    const auto sectionFor = [&](const char* record) {
        return ActivePlanController::sectionForReviewRow(cell, *plan,
                                                         ReviewCalendarRow{0, Json::parse(record), {}});
    };
    // The id is tried first and is trimmed. An unknown or missing id falls back to the titles,
    // where a chapter name that is given has to agree: S2 under "Other" finds nothing, while S2
    // without a chapter is found. A blank id and name match nothing, not even the untitled
    // section.
    const struct {
        const char* record;
        const char* key;  // "" for no section
        int words;
    } cases[] = {
        {R"({"id": " s2 "})", "cet4:0:1", 2},
        {R"({"id": "nope", "name": "S2", "chapter_name": "Unit"})", "cet4:0:1", 2},
        {R"({"id": "nope", "name": "S2"})", "cet4:0:1", 2},
        {R"({"name": "S2", "chapter_name": "Other"})", "", 0},
        {R"({"name": "Nothing"})", "cet4:0:2", 4},  // an untitled section matches by name
        {R"({"id": "", "name": ""})", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const auto section = sectionFor(c.record);
        // An empty key in the table stands for no section. The assertion comes before the section
        // is read, so a mismatch ends the test here.
        ASSERT_EQ(section.has_value(), QByteArray(c.key).size() > 0);
        if (section) {
            EXPECT_EQ(section->key(), c.key);
            EXPECT_EQ(section->wordCount, c.words);
            EXPECT_TRUE(section->completed);
        }
    }
    // Without words of its own a section takes the record's count.
    EXPECT_EQ(sectionFor(R"({"id": "s3", "words_number": "7"})")->wordCount, 4);
    // A section without a name is titled by its position counted from one, so index 2 reads as 3.
    EXPECT_EQ(sectionFor(R"({"id": "s3"})")->sectionName,
              UiI18n::tr("learningPlan.active.sectionTitle", {3}));
}

TEST(ActivePlanStaleness, ComparesTheReviewIndexWithThePracticeData) {
    // The index is stale when the practice data has a later time. corpus_timestamp wins over
    // timestamp where both exist: with 10 against 9 and 12 the index is stale, though 12 alone
    // would make it current. Zero and unreadable text count as no time, and digits in a string are
    // read as a number.
    const struct {
        const char* corpus;
        const char* review;
        bool stale;
    } cases[] = {
        {R"({})", R"({})", false},
        {R"({"timestamp": 0})", R"({})", false},
        {R"({"timestamp": "abc"})", R"({})", false},
        {R"({"timestamp": 10})", R"({})", true},
        {R"({"timestamp": 10})", R"({"corpus_timestamp": 9})", true},
        {R"({"timestamp": "10"})", R"({"corpus_timestamp": "10"})", false},
        {R"({"timestamp": 10})", R"({"timestamp": 12})", false},
        {R"({"timestamp": 10})", R"({"corpus_timestamp": 9, "timestamp": 12})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivePlanController::reviewIndexMayBeStale(
                      ReviewPlanState{Json::parse(c.corpus), Json::parse(c.review)}),
                  c.stale)
            << c.corpus << " " << c.review;
    }
}

TEST(ActivePlanReviewState, RefreshesOnlyAStaleIndexAndOnlyOnReload) {
    int refreshes = 0;
    ActivePlanController active(
        nullptr, reviewSource({}, &refreshes,
                              ReviewPlanState{Json::parse(R"({"timestamp": 5})"), Json::object()}));
    // No call starts this load: creating the controller does, and the state arrives later through
    // the event loop.
    ASSERT_EVENTUALLY(active.reviewState().has_value(), 5000);
    EXPECT_EQ(refreshes, 0);  // the first load never refreshes
    active.reloadReviewState();
    // The stored state has the time 5 and an empty review index, which is stale, so an explicit
    // reload refreshes once.
    ASSERT_EVENTUALLY_EQ(refreshes, 1, 5000);

    QSignalSpy spy(&active, &ActivePlanController::changed);
    // Picking the date that is already picked raises no second signal.
    active.selectDate(QDate(2026, 3, 1));
    active.selectDate(QDate(2026, 3, 1));
    EXPECT_EQ(spy.count(), 1);

    active.dispose();
    // After dispose a reload does nothing, although the state is still stale. The short wait lets
    // a refresh that was wrongly started show up in the counter.
    active.reloadReviewState();
    QTest::qWait(0);
    EXPECT_EQ(refreshes, 1);
}

TEST(ActivePlanHero, PositionAndPercentTexts) {
    EXPECT_EQ(activePlanPositionText(std::nullopt), UiI18n::tr("common.yet.started.write"));
    // Positions are stored from zero and shown from one: 1, 2 and 3 read as chapter 2, section 3
    // and word 4. A blank chapter name counts as missing and gets its numbered label, and an empty
    // word adds nothing at the end.
    EXPECT_EQ(activePlanPositionText(PlanPracticeLocation{1, 2, 3, " ", "", ""}),
              UiI18n::tr("chapter.label", {2}) + " · " +
                  UiI18n::tr("learningPlan.active.sectionTitle", {3}) + " · " +
                  UiI18n::tr("word.ordinal", {4}));
    // Given names replace the numbered labels and are trimmed. The word follows its ordinal and
    // does not replace it.
    EXPECT_EQ(activePlanPositionText(PlanPracticeLocation{0, 0, 0, " Unit ", "S1", " apple "}),
              "Unit · S1 · " + UiI18n::tr("word.ordinal", {1}) + " · apple");
    // The fraction is held between 0 and 1 before formatting, so figures outside that range show
    // as full or as nothing.
    EXPECT_EQ(activePlanPercentText(1.5), "100.00%");
    EXPECT_EQ(activePlanPercentText(-0.2), "0.00%");
    EXPECT_EQ(activePlanPercentText(1.0 / 3), "33.33%");
}

// ---- Book detail ----

DictationCorpusGroup groupOf(const QString& corpus, int chapters) {
    // The chapters have an index and nothing else: in these tests the number of chapters tells
    // which source a group came from.
    DictationCorpusGroup group;
    group.corpusName = corpus;
    for (int i = 0; i < chapters; ++i) {
        DictationChapterEntry chapter;
        chapter.chapterIndex = i;
        group.chapters << chapter;
    }
    return group;
}

TEST(BookDetailSources, TakeTheFirstSourceThatGivesChapters) {
    PlanBook book;
    book.id = QStringLiteral("cet4");
    const Json rows = Json::parse(R"([{"corpus_id": "a1", "chapter_name": "A", "name": "First"}])");
    // `calls` lists the sources in the order asked, so a case fails both when a source is skipped
    // and when one is asked needlessly.
    struct Case {
        const char* name;
        bool stored, cached, removed, fetched, withPlan;
        const char* expected;  // the source that answered
        const char* calls;
    };
    // Each source is asked only if those before it gave nothing. A removed book ends the search
    // with no groups, so it is not fetched again. Without a plan there is no fetch, and the search
    // goes straight to all groups.
    const Case cases[] = {
        {"stored", true, true, false, true, true, "stored", "stored"},
        {"cached", false, true, false, true, true, "index", "stored,cached"},
        {"fetched", false, false, false, true, true, "index", "stored,cached,removed,fetch"},
        {"removed", false, false, true, true, true, "none", "stored,cached,removed"},
        {"no plan", false, false, false, true, false, "all", "stored,cached,removed,all"},
        {"nothing", false, false, false, false, true, "all", "stored,cached,removed,fetch,all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        LearningPlanBookDetailSources sources;
        sources.storedGroup = [&]() -> QCoro::Task<std::optional<DictationCorpusGroup>> {
            calls << "stored";
            // A missing stored book is played by a group without chapters, not by an empty
            // optional, so the search must look at the chapters and not just at whether a group
            // came back.
            co_return c.stored ? groupOf("cet4", 2) : groupOf("cet4", 0);
        };
        sources.cachedIndexRows = [&]() -> std::optional<Json> {
            calls << "cached";
            return c.cached ? std::optional<Json>(rows) : std::nullopt;
        };
        sources.removed = [&] {
            calls << "removed";
            return c.removed;
        };
        // Left unset, the function is empty, which is how a book detail without a plan appears to
        // the loader.
        if (c.withPlan) {
            sources.fetchIndex = [&]() -> QCoro::Task<Json> {
                calls << "fetch";
                co_return c.fetched ? rows : Json::array();
            };
        }
        sources.allGroups = [&]() -> QCoro::Task<QList<DictationCorpusGroup>> {
            calls << "all";
            // "other" comes first, so a single result with three chapters shows that the group was
            // chosen by the book's id.
            co_return QList<DictationCorpusGroup>{groupOf("other", 1), groupOf("cet4", 3)};
        };
        // The functions refer to locals of this loop pass, and waiting here finishes the load
        // before those go out of scope.
        const auto groups = awaitOutcome(learningPlanBookDetailLoadGroups(book, sources));
        ASSERT_TRUE(groups.value.has_value());
        EXPECT_EQ(calls.join(","), c.calls);
        const QString expected = c.expected;
        if (expected == "none") {
            EXPECT_TRUE(groups.value->isEmpty());
        } else {
            ASSERT_EQ(groups.value->size(), 1);
            // The counts identify the source: 2 chapters for the stored group, 3 for all groups
            // and 1 for the index, whose single row makes one chapter.
            EXPECT_EQ(groups.value->first().chapters.size(),
                      expected == "stored" ? 2 : expected == "all" ? 3 : 1);
        }
    }
}

// GIVEN a stored book WHEN the detail page loads it for a kind THEN its sections carry the
// article flag of the plan's explicit article mode: "article" or "book", any case, trimmed.
TEST_F(PlanScreens, BookDetailArticleFlagFollowsTheExplicitArticleMode) {
    loadWith(storedPractice(QDate::currentDate()));
    DictationCorpusLoader loader;
    // The match is on the whole word: "books" and an empty kind are not articles.
    const struct {
        const char* kind;
        bool article;
    } cases[] = {{"article", true}, {" Book ", true}, {"ARTICLE", true},
                 {"vocabulary", false}, {"books", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PlanBook book;
        book.id = QStringLiteral("cet4");
        book.label = QStringLiteral("CET-4");
        book.kind = QString::fromUtf8(c.kind);
        const auto sources = LearningPlanBookDetailSources::over(book, &loader, plan.get(), {});
        const auto group = awaitOutcome(sources.storedGroup());
        // The first check is for an outcome without failure, the second for a stored group inside
        // it; both are needed before the value is read.
        ASSERT_TRUE(group.value && *group.value);
        EXPECT_EQ((*group.value)->isArticle, c.article);
    }
}

// The detail page's model over the plan page controller showing cet4, on the route "/study".
class BookDetailPage : public PlanScreens {
protected:
    // The page controller is told which book to show before the model is attached to it, and the
    // route is set before a test calls start, since the model compares popped routes with it.
    // Every test of this fixture has to call open, because TearDown uses the page.
    void open(const Json& stored) {
        loadWith(stored);
        LoginUser user;
        user.email = QStringLiteral("screens@example.com");
        page = std::make_unique<LearningPlanPageController>([] {}, [](const LoginUser&) {},
                                                            plan.get(), user);
        page->viewBook(nullptr, *plan->learningPlanFeatureBookById("cet4"));
        model = std::make_unique<BookDetailPageModel>();
        model->setPageControllerObject(page.get());
        model->setView(&view);
        model->setRouteName(QStringLiteral("/study"));
    }
    // The order runs against the construction: the model uses the page, and the page uses the plan
    // controller that the base class destroys last.
    void TearDown() override {
        model.reset();
        page->dispose();
        page.reset();
        // The presenter is shared by the whole process. Left in place, a test's scripted prompt
        // would answer for later tests.
        CorpusBookIndexUpdatePrompt::setPresenter({});
        PlanScreens::TearDown();
    }
    bool ready() const { return model->state() == QLatin1String("ready"); }
    // The practised and total counts of the first chapter's sections.
    QString counts() const {
        QStringList out;
        const QVariantList chapters = model->chapters();
        if (!chapters.isEmpty()) {
            for (const QVariant& section : chapters.first().toMap().value("sections").toList()) {
                out << section.toMap().value("counts").toString();
            }
        }
        return out.join(",");
    }

    QQuickItem view;
    std::unique_ptr<LearningPlanPageController> page;
    std::unique_ptr<BookDetailPageModel> model;
};

TEST_F(BookDetailPage, ReloadsWhenAPageAboveItsRouteIsPopped) {
    open(storedPractice(QDate::currentDate()));
    model->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(); }, 5000));
    // Only the start is compared: the third section adds its own figures after these two.
    EXPECT_TRUE(counts().startsWith("0/2,0/2")) << counts().toStdString();
    // The learner practises the second section on the page pushed above.
    const AppObservedRoute detail{AppObservedRoute::Kind::page, QStringLiteral("/study")};
    const AppObservedRoute dictation{AppObservedRoute::Kind::page, QStringLiteral("/dictation")};
    // The observer is driven directly with the route and the one beneath it, so no real pages are
    // needed.
    appRouteObserver().didPush(dictation, detail);
    PracticeDataSaveOptions options;
    options.notifyCloudSync = false;
    // The same book is saved with two practised sections, past the page's model, so the page has
    // new figures to pick up.
    ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveCorpusData(
                                 storedPractice(QDate::currentDate(), 2), options))
                    .value.value_or(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(); }, 5000));

    // Neither a closed dialog nor a page popped above another route reloads.
    const struct {
        const char* name;
        AppObservedRoute popped, under;
    } others[] = {
        {"dialog", {AppObservedRoute::Kind::dialog, QStringLiteral("prompt")}, detail},
        {"sheet", {AppObservedRoute::Kind::bottomSheet, QStringLiteral("sheet")}, detail},
        {"other route", dictation, {AppObservedRoute::Kind::page, QStringLiteral("/tools")}},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        appRouteObserver().didPop(c.popped, c.under);
        // A reload sets the state to "loading" at once, as the check after the next pop shows, so
        // still being ready right here means that none was started.
        EXPECT_TRUE(ready());
    }

    // Back on the detail page: a new load with the current figures.
    appRouteObserver().didPop(dictation, detail);
    // Checked before any event runs: waiting for ready alone could succeed on the earlier load.
    EXPECT_EQ(model->state(), "loading");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(); }, 5000));
    EXPECT_TRUE(counts().startsWith("2/2,2/2")) << counts().toStdString();

    // Under a new route it follows that route only.
    model->setRouteName(QStringLiteral("/study/plan/active"));
    appRouteObserver().didPop(dictation, detail);
    // The pop above the old route is ignored once the route name has changed, and only the pop
    // above the new one reloads.
    EXPECT_TRUE(ready());
    appRouteObserver().didPop(
        dictation, AppObservedRoute{AppObservedRoute::Kind::page, QStringLiteral("/study/plan/active")});
    EXPECT_EQ(model->state(), "loading");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(); }, 5000));
}

// The index prompt as the test drives it: it stays open until the test closes it.
struct IndexPromptScript {
    int shown = 0;
    // Turns null when the dialog state is deleted, so the test can check it before use.
    QPointer<CorpusBookIndexUpdateDialogState> state;
    test::TaskGate close;
};

// The script comes by value, so the suspended coroutine keeps its own share and the gate it waits
// on stays alive.
QCoro::Task<> scriptedIndexPrompt(std::shared_ptr<IndexPromptScript> script,
                                  CorpusBookIndexUpdateDialogState* state) {
    ++script->shown;
    script->state = state;
    co_await script->close.wait();
}

TEST_F(BookDetailPage, OffersAChangedOnlineIndexOnceAndReloadsAfterTheUpdate) {
    open(storedPractice(QDate::currentDate()));
    // Online, the third section is gone and a chapter was added.
    int fetches = 0;
    // The counter is captured by reference and tells a fresh fetch from an answer that was already
    // held.
    plan->setBookIndexFetch([&fetches](QString, QString, QString) -> QCoro::Task<Json> {
        ++fetches;
        co_return Json::parse(R"([
            {"corpus_id": "s1", "chapter_name": "Unit", "name": "S1"},
            {"corpus_id": "s2", "chapter_name": "Unit", "name": "S2"},
            {"corpus_id": "s4", "chapter_name": "Extra", "name": "S4"}])");
    });
    auto script = std::make_shared<IndexPromptScript>();
    CorpusBookIndexUpdatePrompt::setPresenter(
        [script](QQuickItem*, CorpusBookIndexUpdateDialogState* state) {
            // The lambda hands over to a separate coroutine that takes the script as a parameter.
            // Were the lambda itself a coroutine, its capture would live only as long as the
            // lambda object.
            return scriptedIndexPrompt(script, state);
        });

    model->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->shown == 1; }, 5000));
    // The stored book was shown first, and the check fetched the index afresh.
    EXPECT_EQ(model->chapters().size(), 1);
    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(script->state);
    // The online rows name two chapters, Unit and Extra, while the stored book has one.
    EXPECT_EQ(script->state->update().chapterCount, 2);

    // "Update now": the stored book follows the index and the page loads it again.
    QSignalSpy closed(script->state.data(), &CorpusBookIndexUpdateDialogState::closeRequested);
    // The spy is in place before the update is confirmed, so a close request raised straight away
    // is counted too.
    script->state->confirmUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, 5000));
    // Both conditions are needed, because the page may already be ready with the single stored
    // chapter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready() && model->chapters().size() == 2; }, 5000));
    // Lets the waiting prompt coroutine finish; until then the prompt counts as open.
    script->close.release();

    // Later starts and reloads of the same book offer nothing more.
    model->start();
    appRouteObserver().didPop(
        AppObservedRoute{AppObservedRoute::Kind::page, QStringLiteral("/dictation")},
        AppObservedRoute{AppObservedRoute::Kind::page, QStringLiteral("/study")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(); }, 5000));
    // Handles events still queued after the load, so a second prompt or fetch would show in the
    // counters below.
    QCoreApplication::processEvents();
    EXPECT_EQ(script->shown, 1);
    EXPECT_EQ(fetches, 1);
}

TEST(BookDetailAccuracy, ShowsWholeRatesWholeAndCutsTrailingZeros) {
    // Rates are rounded to two decimals and then lose the zeros at the end: 85.999 becomes 86.00
    // and reads 86, 12.10 reads 12.1. Zeros before the decimal point stay, so 100 does not shrink
    // to 1.
    const struct {
        double rate;
        const char* text;
    } cases[] = {{85, "85"},      {85.5, "85.5"}, {85.25, "85.25"}, {85.999, "86"},
                 {0, "0"},        {100, "100"},   {33.333, "33.33"},
                 {12.10, "12.1"}, {0.05, "0.05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(learningPlanBookDetailAccuracyText(c.rate), c.text) << c.rate;
    }
}

}  // namespace
}  // namespace corvanta
