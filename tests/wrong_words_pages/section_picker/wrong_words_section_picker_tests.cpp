/*
 * Tests how a section is picked from the catalogue and put into the wrong-words controller. One
 * table covers the pure rule for the node a picker starts on. The other tests run the whole path:
 * load the catalogue, build the tree, let a fake chooser answer, load the chosen section, and hand
 * its words to a real controller. Choices are positions in the tree, while the loader and the
 * controller work with catalogue indexes, so the test data keeps the two different.
 */
#include "pages/wrong_words/wrong_words_section_picker.h"

#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "services/utils/user_facing_error_message.h"

#include "fake_timers.h"
#include "practice_json.h"
#include "task_outcome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeTimers;
using testing_json::j;

// The index is the section's number in the catalogue and is free to differ from its place in the
// list.
DictationSectionCatalog sectionAt(int testIndex, const QString& name) {
    DictationSectionCatalog section;
    section.testIndex = testIndex;
    section.test.name = name;
    return section;
}

DictationChapterCatalog chapterAt(int chapterIndex, const QString& name,
                                  QList<DictationSectionCatalog> sections) {
    DictationChapterCatalog chapter;
    chapter.chapterIndex = chapterIndex;
    chapter.chapter.chapterName = name;
    chapter.sections = std::move(sections);
    return chapter;
}

// The label is the upper-case name, so fruit is shown as FRUIT and a test can tell a label from a
// name.
DictationCorpusCatalog book(const QString& name, QList<DictationChapterCatalog> chapters) {
    DictationCorpusCatalog corpus;
    corpus.corpusName = name;
    corpus.corpusLabel = name.toUpper();
    corpus.chapters = std::move(chapters);
    return corpus;
}

// Indexes in the catalogue are not positions: chapter 4 sits first, section 7 second.
QList<DictationCorpusCatalog> catalogue() {
    return {book(QStringLiteral("review_corpus"), {chapterAt(0, "R", {sectionAt(0, "r")})}),
            book(QStringLiteral("fruit"),
                 {chapterAt(4, "Four", {sectionAt(2, "a"), sectionAt(7, "b")}),
                  chapterAt(9, "Nine", {sectionAt(0, "c"), sectionAt(5, "d")})})};
}

WrongWordsSectionContext contextAt(const QString& corpus, int chapter, int test) {
    WrongWordsSectionContext context;
    context.corpusName = corpus;
    context.chapterIndex = chapter;
    context.testIndex = test;
    context.sectionName = QStringLiteral("Now");
    return context;
}

// The rule falls back one level at a time: an unknown section still keeps its chapter, and an
// unknown chapter still keeps its book.
TEST(WrongWordsSectionPickerRules, preselectsTheCurrentSectionElseTheFirstUsableNodes) {
    struct Case {
        const char* name;
        std::optional<WrongWordsSectionContext> current;
        QList<DictationCorpusCatalog> books;
        int book, chapter, section;
    };
    // Chapter index 9 is at position 1 of fruit and test index 5 at position 1 of that chapter, so
    // with fruit as the second book the result is 1, 1, 1.
    const WrongWordsSectionContext matching = contextAt(QStringLiteral("fruit"), 9, 5);
    const WrongWordsSectionContext unknownSection = contextAt(QStringLiteral("fruit"), 9, 99);
    // Section 5 does exist under chapter 9, but the unknown chapter falls back to the book's first
    // chapter, which has sections 2 and 7, so its first section is taken.
    const WrongWordsSectionContext unknownChapter = contextAt(QStringLiteral("fruit"), 1, 5);
    // The unknown book falls back to fruit, the first one that is not special. Chapter 9 and
    // section 5 are then looked up there and found.
    const WrongWordsSectionContext unknownBook = contextAt(QStringLiteral("gone"), 9, 5);
    // With special books alone there is nothing to prefer, so the first is taken instead of ending
    // without a choice.
    const QList<DictationCorpusCatalog> onlySpecial{
        book(QStringLiteral("personal_corpus"), {chapterAt(0, "P", {sectionAt(0, "p")})}),
        book(QStringLiteral("review_corpus"), {})};
    const Case cases[] = {
        {"by indexes, not positions", matching, catalogue(), 1, 1, 1},
        {"unknown section: chapter's first", unknownSection, catalogue(), 1, 1, 0},
        {"unknown chapter: book's first", unknownChapter, catalogue(), 1, 0, 0},
        {"unknown book: indexes still tried", unknownBook, catalogue(), 1, 1, 1},
        {"no section: first not special", std::nullopt, catalogue(), 1, 0, 0},
        {"only special books: the first", std::nullopt, onlySpecial, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A null pointer stands for no current section. Otherwise it points into the case, which
        // lives through the call.
        const WrongWordsPickerChoice choice = WrongWordsSectionPicker::preselection(
            c.books, c.current ? &*c.current : nullptr);
        EXPECT_EQ(choice.book, c.book) << c.name;
        EXPECT_EQ(choice.chapter, c.chapter) << c.name;
        EXPECT_EQ(choice.section, c.section) << c.name;
    }
}

// Joins a real controller to a picker whose loading, choosing and error display are faked, so the
// effects on the controller are real.
class SectionPickerTest : public ::testing::Test {
protected:
    SectionPickerTest() {
        WrongWordsControllerDependencies d;
        d.timers = timers.timers();
        // Finishes at once, so no test has to wait for a frame to be drawn.
        d.afterFrame = []() -> QCoro::Task<> { co_return; };
        d.attachImages = [](QList<WordData> words) -> QCoro::Task<QList<WordData>> {
            co_return words;
        };
        controller = std::make_unique<WrongWordsController>(
            nullptr, LoginUser::fromJson(j(R"({"id":"u","cookie":"c"})")), d);
    }

    // The fakes read the fixture's switches when called, so one picker can fail in one run and
    // succeed in another.
    std::unique_ptr<WrongWordsSectionPicker> makePicker() {
        WrongWordsSectionPickerDependencies d;
        d.loadCatalog = [this]() -> QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>> {
            if (catalogueFailure) {
                throw std::runtime_error("offline");
            }
            co_return std::make_shared<const QList<DictationCorpusCatalog>>(books);
        };
        d.choose = [this](QQuickItem*, WrongWordsPickerTree tree, WrongWordsPickerChoice initial,
                          QString title) -> QCoro::Task<std::optional<WrongWordsPickerChoice>> {
            // The fake chooser records what it would have shown before it answers, so the records
            // are filled in for a cancelled choice too.
            shownTree = tree;
            shownInitial = initial;
            shownTitle = title;
            co_return answer;
        };
        d.loadSelection = [this](QString corpus, int chapter,
                                 int test) -> QCoro::Task<std::optional<DictationSelection>> {
            requested = QStringLiteral("%1/%2/%3").arg(corpus).arg(chapter).arg(test);
            // Sampled inside the load, because the controller is free again by the time the run
            // has ended.
            busyWhileLoading = controller->isBusy();
            if (selectionFailure) {
                throw std::runtime_error("broken book");
            }
            DictationSelection selection;
            // These names differ from the catalogue's "Nine" and "c", so a test can see that the
            // section takes its names from the loaded data.
            selection.chapter.chapterName = QStringLiteral("Loaded chapter");
            selection.test.name = QStringLiteral("Loaded section");
            WordData word;
            word.word = QStringLiteral("kiwi");
            selection.test.wordsData = {word};
            co_return selection;
        };
        d.showError = [this](const QString& text) { errors.append(text); };
        auto picker = std::make_unique<WrongWordsSectionPicker>(d);
        picker->setController(controller.get());
        return picker;
    }

    // Declared before the controller and so destroyed after it, which keeps the timers alive as
    // long as their user.
    FakeTimers timers;
    std::unique_ptr<WrongWordsController> controller;
    QList<DictationCorpusCatalog> books = catalogue();
    // Positions, not indexes: book 1 is fruit, chapter 1 in it has index 9, and section 0 there
    // has index 0. The loader is therefore asked for fruit/9/0.
    std::optional<WrongWordsPickerChoice> answer = WrongWordsPickerChoice{1, 1, 0};
    bool catalogueFailure = false;
    bool selectionFailure = false;
    bool busyWhileLoading = false;
    WrongWordsPickerTree shownTree;
    // Starts at -1 so that a chooser that was never opened is not mistaken for one opened on the
    // first nodes.
    WrongWordsPickerChoice shownInitial{-1, -1, -1};
    QString shownTitle;
    QString requested;
    QStringList errors;
};

TEST_F(SectionPickerTest, theChosenSectionReplacesTheListUnderItsCatalogueIndexes) {
    auto picker = makePicker();
    EXPECT_EQ(picker->label(), UiI18n::tr(QStringLiteral("chapter.text")));

    awaitOutcome(picker->run(nullptr));

    ASSERT_EQ(shownTree.size(), 2u);
    EXPECT_EQ(shownTree[1].label, QStringLiteral("FRUIT"));
    EXPECT_EQ(shownTree[1].chapters[1].label, QStringLiteral("Nine"));
    EXPECT_EQ(shownTree[1].chapters[1].sections[0].label, QStringLiteral("c"));
    EXPECT_EQ(shownTitle, QStringLiteral("select.dictionary.data"));
    // No section is shown yet, so the start skips review_corpus at position 0.
    EXPECT_EQ(shownInitial.book, 1);
    EXPECT_EQ(requested, QStringLiteral("fruit/9/0"));
    EXPECT_TRUE(busyWhileLoading);
    EXPECT_FALSE(controller->isBusy());
    const SharedSectionContext section = controller->sectionContext();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->corpusName, QStringLiteral("fruit"));
    // The book's label comes from the catalogue, as the loaded selection sets none; the chapter
    // and section names below come from the loaded data.
    EXPECT_EQ(section->corpusLabel, QStringLiteral("FRUIT"));
    EXPECT_EQ(section->chapterIndex, 9);
    EXPECT_EQ(section->testIndex, 0);
    EXPECT_EQ(section->chapterName, QStringLiteral("Loaded chapter"));
    EXPECT_EQ(section->sectionName, QStringLiteral("Loaded section"));
    ASSERT_EQ(section->words.size(), 1);
    EXPECT_EQ(section->words.first().word, QStringLiteral("kiwi"));
    EXPECT_EQ(picker->label(), QStringLiteral("Loaded section"));
    EXPECT_EQ(picker->tooltip(), section->buttonText());
    EXPECT_TRUE(errors.isEmpty());
}

// GIVEN the picker's button without a section WHEN the interface language changes THEN its
// text and tooltip are announced again, and read in the new language.
TEST_F(SectionPickerTest, theButtonTextFollowsALanguageSwitch) {
    auto picker = makePicker();
    // Sets the locale and then loads its texts, answering true when the loading raised no error.
    const auto switchTo = [](const char* language) {
        const AppLocale locale{QString::fromLatin1(language), {}, {}};
        LocaleController::instance()->setLocale(locale);
        return !test::awaitOutcome(UiI18n::loadLocale(locale)).error;
    };
    ASSERT_TRUE(switchTo("en"));
    EXPECT_EQ(picker->label(), QStringLiteral("Chapter"));
    // Watching begins after the switch to English, so just the switch to German is counted. It may
    // announce more than once, hence at least one.
    QSignalSpy announced(picker.get(), &WrongWordsSectionPicker::textsChanged);
    ASSERT_TRUE(switchTo("de"));
    EXPECT_GE(announced.count(), 1);
    EXPECT_EQ(picker->label(), QStringLiteral("Kapitel"));
    // The locale is shared by the whole process, so English is put back for the tests that follow.
    ASSERT_TRUE(switchTo("en"));
}

TEST_F(SectionPickerTest, aSecondOpeningStartsOnTheSectionShown) {
    auto picker = makePicker();
    awaitOutcome(picker->run(nullptr));
    // The second run is cancelled, so it leaves the section alone and what remains to check is
    // where the chooser opened. Without a section it would start at 1, 0, 0; chapter 1 shows that
    // the section from the first run was used.
    answer.reset();

    awaitOutcome(picker->run(nullptr));

    EXPECT_EQ(shownInitial.book, 1);
    EXPECT_EQ(shownInitial.chapter, 1);
    EXPECT_EQ(shownInitial.section, 0);
}

TEST_F(SectionPickerTest, aCancelledOrEmptyPickerLoadsNothing) {
    auto picker = makePicker();
    answer.reset();
    awaitOutcome(picker->run(nullptr));
    EXPECT_TRUE(requested.isEmpty());

    books.clear();
    // The cancelled run above has set the title, so it is cleared to show whether the chooser is
    // opened again.
    shownTitle.clear();
    awaitOutcome(picker->run(nullptr));
    EXPECT_TRUE(shownTitle.isEmpty()) << "no picker over an empty catalogue";
    EXPECT_FALSE(controller->sectionContext());
    EXPECT_FALSE(controller->isBusy());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SectionPickerTest, failuresShowTheBookDataMessageAndLeaveTheListAsItWas) {
    auto picker = makePicker();
    catalogueFailure = true;
    awaitOutcome(picker->run(nullptr));
    ASSERT_EQ(errors.size(), 1);
    // The catalogue failed before there was a tree to show, so the chooser was not opened.
    EXPECT_TRUE(shownTitle.isEmpty());

    catalogueFailure = false;
    // Now the default answer gets as far as loading the section, and that step fails. The
    // controller must end without a section and no longer busy, or the page would stay blocked
    // after the error.
    selectionFailure = true;
    awaitOutcome(picker->run(nullptr));
    ASSERT_EQ(errors.size(), 2);
    // The shown text is the book-data message with the readable form of the thrown error inserted.
    EXPECT_EQ(errors[1],
              UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                         {UserFacingErrorMessage::from(
                             std::make_exception_ptr(std::runtime_error("broken book")))}));
    EXPECT_FALSE(controller->sectionContext());
    EXPECT_FALSE(controller->isBusy());
}

}  // namespace
}  // namespace corvanta
