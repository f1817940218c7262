/*
 * Runs the state of the export page against fake loaders, exporters and message sinks, without a
 * view. The fixture's fields are both the input and the record: a test fills in chapters, tags and
 * a plan, builds the state, awaits a load, and then reads what the state lists or what the fakes
 * were handed. Loading comes first, since choosing books and sections works on the loaded list.
 * The fakes look at the fields when they are called, so a test can change the data or switch on a
 * failure between two calls on one state.
 */
#include "pages/wrong_words/export/wrong_word_export_page_state.h"

#include "practice_json.h"
#include "services/utils/completion_latch.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing_json::j;

// The section claims ten words whatever the number of entries, so zero entries gives a section
// that has words but none answered wrong. Indexes count from 0 and names from 1: test index 1 is
// named S2.
WrongWordSection sectionOf(const QString& corpus, int chapter, int test, int entries) {
    WrongWordSection section;
    section.corpusName = corpus;
    section.chapterIndex = chapter;
    section.testIndex = test;
    section.sectionName = QStringLiteral("S%1").arg(test + 1);
    section.wordCount = 10;
    section.hasWords = true;
    for (int i = 0; i < entries; ++i) {
        WrongWordEntry entry;
        entry.corpusName = corpus;
        entry.chapterIndex = chapter;
        entry.testIndex = test;
        entry.word.word = QStringLiteral("%1-%2-%3").arg(corpus).arg(test).arg(i);
        section.entries.append(entry);
    }
    return section;
}

// The label ends in "label" while a plan book's ends in "plan", which lets a test see which source
// a shown label came from. The sections bring their own book and chapter index, so the caller must
// pass the same values to both builders.
WrongWordChapter chapterOf(const QString& corpus, int index, QList<WrongWordSection> sections) {
    WrongWordChapter chapter;
    chapter.corpusName = corpus;
    chapter.corpusLabel = corpus + QStringLiteral(" label");
    chapter.chapterIndex = index;
    chapter.chapterName = QStringLiteral("C%1").arg(index + 1);
    chapter.sections = std::move(sections);
    return chapter;
}

PlanBook planBook(const QString& id, const QStringList& tags = {}) {
    PlanBook book;
    book.id = id;
    book.label = id + QStringLiteral(" plan");
    book.tags = tags;
    return book;
}

// The state is a local of the test body and the fakes point back into this fixture, which outlives
// it.
class ExportPageTest : public ::testing::Test {
protected:
    // Wires a state to the fixture. The lambdas capture the fixture and not its values, so fields
    // set after this call still take effect at the next load or export.
    std::unique_ptr<WrongWordExportPageState> make(const QString& initial = QString()) {
        WrongWordExportPageDependencies d;
        d.loadChapters = [this]() -> QCoro::Task<QList<WrongWordChapter>> {
            if (loadFailure) {
                // Thrown inside a coroutine, the exception is kept in the task and reaches the
                // state where it awaits the load, as a failing request would.
                throw std::runtime_error("offline");
            }
            co_return QList<WrongWordChapter>(chapters);
        };
        d.readBookTags = [this]() -> QCoro::Task<QHash<QString, QStringList>> {
            co_return QHash<QString, QStringList>(bookTags);
        };
        d.planBooks = [this] { return plan; };
        d.exportAudio = [this](WrongWordExportSelection selection, const void*)
            -> QCoro::Task<std::optional<WrongWordAudioExportResult>> {
            // Recorded before the wait, so the selection can be read even while the export is
            // held.
            exported = selection;
            if (holdExport) {
                co_await release.wait();
            }
            co_return std::optional<WrongWordAudioExportResult>(exportResult);
        };
        d.cancelOwnedTasks = [this](const void*) {
            ++cancels;
            // Opening the latch lets a held export run on to its result. Without it, a test that
            // awaits the cancelled export would never finish.
            release.open();
        };
        d.openPdfWordBook = [this](WrongWordExportSelection selection) -> QCoro::Task<> {
            pdf = selection;
            co_return;
        };
        d.showError = [this](const QString& text) { errors.append(text); };
        d.showSuccess = [this](const QString& text) { successes.append(text); };
        return std::make_unique<WrongWordExportPageState>(
            LoginUser::fromJson(j(R"({"id":"u","cookie":"c"})")), initial, d);
    }

    QList<WrongWordChapter> chapters;
    QHash<QString, QStringList> bookTags;
    // No value means the plan has not loaded, and every book with chapters is listed. An empty
    // list is a loaded plan without books, and it empties the page.
    std::optional<QList<PlanBook>> plan;
    bool loadFailure = false;
    std::optional<WrongWordExportSelection> exported;
    std::optional<WrongWordExportSelection> pdf;
    std::optional<WrongWordAudioExportResult> exportResult;
    bool holdExport = false;
    CompletionLatch release;
    int cancels = 0;
    QStringList errors, successes;
};

QStringList corpusNames(const WrongWordExportPageState& state) {
    QStringList names;
    for (const WrongWordCorpus& corpus : state.corpora()) {
        names.append(corpus.corpusName);
    }
    return names;
}

// Even without a user the load has to finish normally; the counter shows that the loader was not
// called on the way.
TEST_F(ExportPageTest, withoutAUserNothingIsLoaded) {
    WrongWordExportPageDependencies d;
    int loads = 0;
    d.loadChapters = [&]() -> QCoro::Task<QList<WrongWordChapter>> {
        ++loads;
        co_return QList<WrongWordChapter>{};
    };
    WrongWordExportPageState state(std::nullopt, QString(), d);
    ASSERT_TRUE(awaitOutcome(state.loadChapters()).value);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.corpora().isEmpty());
}

TEST_F(ExportPageTest, followsThePlanOnceItHasLoaded) {
    chapters = {chapterOf(QStringLiteral("a"), 0, {sectionOf(QStringLiteral("a"), 0, 0, 1)}),
                chapterOf(QStringLiteral("b"), 0, {sectionOf(QStringLiteral("b"), 0, 0, 1)}),
                chapterOf(QStringLiteral("c"), 0, {sectionOf(QStringLiteral("c"), 0, 0, 1)})};
    auto state = make();
    // Still loading: every book with chapters is listed.
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    EXPECT_EQ(corpusNames(*state), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("a"));
    // Chooses a section of book a, so that the empty selection expected below is the result of
    // losing that book and not just the starting state.
    state->toggleSection(state->corpora().at(0).chapters.at(0).sections.at(0).selectionKey());

    // The plan decides both membership and order: the chapters arrive as a, b, c, but the list
    // becomes c, b. Book a was selected and is gone, so the selection moves to the first listed
    // book, drops the section keys of a and opens the first chapter of c.
    plan = QList<PlanBook>{planBook(QStringLiteral("c")), planBook(QStringLiteral("b"))};
    state->reconcileCorporaWithPlan();
    EXPECT_EQ(corpusNames(*state), (QStringList{"c", "b"}));
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("c"));
    EXPECT_TRUE(state->selectedSectionKeys().isEmpty());
    EXPECT_TRUE(state->expandedChapterKeys().contains(state->corpora().at(0).chapters.at(0).selectionKey()));
    EXPECT_EQ(state->shownBooks().at(0).label, QStringLiteral("c plan"));

    // A loaded but empty plan must not be mistaken for one still loading, which would bring all
    // three books back.
    plan = QList<PlanBook>{};
    state->reconcileCorporaWithPlan();
    EXPECT_TRUE(state->corpora().isEmpty());
    EXPECT_TRUE(state->selectedCorpusName().isEmpty());
}

TEST_F(ExportPageTest, initialBookIsTakenOnlyWhenListed) {
    chapters = {chapterOf(QStringLiteral("a"), 0, {sectionOf(QStringLiteral("a"), 0, 0, 1)}),
                chapterOf(QStringLiteral("personal_corpus"), 0,
                          {sectionOf(QStringLiteral("personal_corpus"), 0, 0, 1)})};
    auto state = make(QStringLiteral("personal_corpus"));
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("personal_corpus"));

    // The same initial book is asked for, but the plan lists just a, so the choice falls back to
    // the first listed book. A new state is built so that the plan is there from its first load.
    plan = QList<PlanBook>{planBook(QStringLiteral("a"))};
    auto other = make(QStringLiteral("personal_corpus"));
    ASSERT_TRUE(awaitOutcome(other->loadChapters()).value);
    EXPECT_EQ(other->selectedCorpusName(), QStringLiteral("a"));
}

TEST_F(ExportPageTest, tagsMergeCaseBlindPlanFirst) {
    // Tags are compared trimmed and without case, the first spelling stays, and blank ones are
    // dropped. "  exam " repeats Exam, "daily" repeats Daily from the first list, and Travel is
    // the one addition from the second.
    EXPECT_EQ(mergeWrongWordExportBookTags({"Exam", "  exam ", "Daily"}, {"daily", "Travel", " "}),
              (QStringList{"Exam", "Daily", "Travel"}));
    chapters = {chapterOf(QStringLiteral("a"), 0, {sectionOf(QStringLiteral("a"), 0, 0, 1)}),
                chapterOf(QStringLiteral("b"), 0, {sectionOf(QStringLiteral("b"), 0, 0, 1)})};
    bookTags = {{QStringLiteral("a"), {"daily", "Travel"}}, {QStringLiteral("b"), {"Travel"}}};
    // After merging, a carries Exam, Daily and Travel, and b carries Exam and Travel. Exam is
    // therefore shared and Daily is what tells them apart.
    plan = QList<PlanBook>{planBook(QStringLiteral("a"), {"Exam", " exam ", "Daily"}),
                           planBook(QStringLiteral("b"), {"Exam"})};
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    EXPECT_EQ(state->shownBooks().at(0).tags, (QStringList{"Exam", "Daily", "Travel"}));

    // Tag filters combine with AND: Exam and Daily leave only "a".
    const QList<PlanHubFilter> filters = state->tagFilters();
    // Filters are toggled by their position in the list, so the positions are looked up by label
    // or key; -1 stays when nothing matches.
    int exam = -1;
    int daily = -1;
    for (int i = 0; i < filters.size(); ++i) {
        exam = filters.at(i).label == QLatin1String("Exam") ? i : exam;
        daily = filters.at(i).label.compare(QLatin1String("Daily"), Qt::CaseInsensitive) == 0 ||
                        filters.at(i).key == QStringLiteral("daily")
                    ? i
                    : daily;
    }
    // Exam has to be found, and behind at least one other filter, before its position is used.
    ASSERT_GT(exam, 0);
    state->toggleCorpusFilter(exam);
    EXPECT_EQ(state->booksForView().size(), 2);
    if (daily > 0) {
        state->toggleCorpusFilter(daily);
        EXPECT_EQ(state->booksForView().size(), 1);
    }
}

TEST_F(ExportPageTest, exportFollowsTheOrderOfChoiceAndSelectAllToggles) {
    const QString book = QStringLiteral("a");
    // The sections hold 1, 2, 3 and 0 wrong words. The last one has nothing to export, which is
    // why three are selectable and not four.
    chapters = {chapterOf(book, 0, {sectionOf(book, 0, 0, 1), sectionOf(book, 0, 1, 2),
                                    sectionOf(book, 0, 2, 3), sectionOf(book, 0, 3, 0)})};
    exportResult = WrongWordAudioExportResult{6, 6, {}, QStringLiteral("/tmp/x.mp3")};
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    const QList<WrongWordSection>& sections = state->corpora().at(0).chapters.at(0).sections;
    // Sections are chosen in the order 1, 0, 2, which differs from their order in the chapter. The
    // export must receive them as 1, 0, 2, so a selection kept as a set or sorted by index would
    // fail here.
    state->toggleSection(sections.at(1).selectionKey());
    EXPECT_EQ(state->selectionCount(), 1);
    EXPECT_EQ(state->selectableCount(), 3);
    EXPECT_EQ(state->checkState(), Qt::PartiallyChecked);
    state->toggleSection(sections.at(0).selectionKey());
    state->toggleSection(sections.at(2).selectionKey());

    ASSERT_TRUE(awaitOutcome(state->exportAudio()).value);
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->sections.size(), 3);
    EXPECT_EQ(exported->sections.at(0).testIndex, 1);
    EXPECT_EQ(exported->sections.at(1).testIndex, 0);
    EXPECT_EQ(exported->sections.at(2).testIndex, 2);
    // A result with a value leads to exactly one success message; the cancelled export further
    // down has no value and shows none.
    EXPECT_EQ(successes.size(), 1);
    ASSERT_TRUE(awaitOutcome(state->exportPdf()).value);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->sections.at(0).testIndex, 1);

    // All three selectable sections are chosen at this point, so the first toggle clears them and
    // the second chooses them again. The section without entries does not keep the box from being
    // fully checked.
    state->toggleSelectAll();
    EXPECT_TRUE(state->selectedSectionKeys().isEmpty());
    state->toggleSelectAll();
    EXPECT_EQ(state->selectedSectionKeys().size(), 3);
    EXPECT_EQ(state->checkState(), Qt::Checked);
}

TEST_F(ExportPageTest, reloadPrunesStaleKeysAndKeepsTheRest) {
    const QString book = QStringLiteral("a");
    chapters = {chapterOf(book, 0, {sectionOf(book, 0, 0, 1), sectionOf(book, 0, 1, 1)}),
                chapterOf(book, 1, {sectionOf(book, 1, 0, 1)})};
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    // The keys are copied out before the chapter is removed below, so they can still be compared
    // after the reload.
    const QString kept = chapters.at(0).sections.at(0).selectionKey();
    const QString gone = chapters.at(1).sections.at(0).selectionKey();
    // The key that will vanish is chosen first and the lasting one second, so pruning has to take
    // one from the front and keep the other.
    state->toggleSection(gone);
    state->toggleSection(kept);
    state->toggleChapter(chapters.at(1).selectionKey());
    chapters.removeLast();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    EXPECT_EQ(state->selectedSectionKeys(), QStringList{kept});
    EXPECT_EQ(state->selectedCorpusName(), book);
    // A chapter key is the book name and the chapter index, so "a:1" is the removed chapter. Left
    // behind, it would name a chapter that is no longer listed.
    EXPECT_FALSE(state->expandedChapterKeys().contains(QStringLiteral("a:1")));
}

TEST_F(ExportPageTest, aFailedLoadKeepsTheBooksAndShowsTheError) {
    chapters = {chapterOf(QStringLiteral("a"), 0, {sectionOf(QStringLiteral("a"), 0, 0, 1)})};
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    // The first load succeeded, so there are books to lose. The state has to absorb the exception:
    // the task still finishes, one error is shown, loading ends, and the earlier books stay.
    loadFailure = true;
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(state->errorMessage().isEmpty());
    EXPECT_EQ(state->corpora().size(), 1);
    EXPECT_FALSE(state->loading());
}

TEST_F(ExportPageTest, navigationDuringAnExportCancelsItSilently) {
    const QString book = QStringLiteral("a");
    chapters = {chapterOf(book, 0, {sectionOf(book, 0, 0, 2)})};
    holdExport = true;
    exportResult = std::nullopt;  // what a cancelled export answers
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    state->toggleSelectAll();
    // The task starts running as soon as it is called and stops at the closed latch, so the state
    // is already busy before anything awaits it.
    auto running = state->exportAudio();
    EXPECT_TRUE(state->busy());
    state->handlePageNavigationChanged();
    // Busy ends with the navigation itself, before the export has been awaited to its end.
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(cancels, 1);
    // The late end of the cancelled export must neither show a message nor make the state busy
    // again.
    ASSERT_TRUE(awaitOutcome(std::move(running)).value);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(successes.isEmpty());
    EXPECT_FALSE(state->busy());
}

TEST_F(ExportPageTest, narrowWindowsPushTheDetailsPage) {
    chapters = {chapterOf(QStringLiteral("a"), 0, {sectionOf(QStringLiteral("a"), 0, 0, 1)}),
                chapterOf(QStringLiteral("b"), 0, {sectionOf(QStringLiteral("b"), 0, 0, 1)})};
    auto state = make();
    ASSERT_TRUE(awaitOutcome(state->loadChapters()).value);
    // The answer turns from true to false between 999 and 1000, so 1000 already counts as wide.
    // The book is selected in both cases; the answer just tells the caller whether to push the
    // page.
    EXPECT_TRUE(state->selectCorpus(QStringLiteral("b"), 999));
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("b"));
    EXPECT_FALSE(state->selectCorpus(QStringLiteral("a"), 1000));
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("a"));
}

}  // namespace
}  // namespace corvanta
