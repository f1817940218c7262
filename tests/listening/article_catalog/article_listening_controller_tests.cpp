// The article page's controller against a fake backend (stale loads, dispose, filters, search,
// a language change, a delete and a failed one) and the card rules: colours, icons, progress, rates, columns, the filter bar.
#include "pages/article_listening/article_listening_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "file_fault_plan.h"
#include "l10n/app_locale.h"
#include "l10n/shell_text_hooks.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "practice_account_fixture.h"
#include "qml_test_helpers.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

using namespace article_listening_view;

// The label starts equal to the name and the other fields keep their defaults, so a case sets only
// what it is about. The name is read as UTF-8 because some cases pass Chinese literals.
ArticleCorpusSummary book(const char* name, QStringList tags = {}) {
    ArticleCorpusSummary out;
    out.corpusName = QString::fromUtf8(name);
    out.corpusLabel = out.corpusName;
    out.tagList = std::move(tags);
    return out;
}

// Each pair is {practiced, words} for one section, and the sections all land in a single chapter.
// {{1, 3}} is therefore one chapter holding one section with 1 of 3 sentences practised.
QList<ArticleChapter> chapterOf(std::initializer_list<std::pair<int, int>> practicedOfWords) {
    ArticleChapter chapter;
    for (const auto& [practiced, words] : practicedOfWords) {
        ArticleSection section;
        section.practicedNumber = practiced;
        section.wordsNumber = words;
        chapter.chapterData.append(section);
    }
    return {chapter};
}

TEST(ArticleCardRules, coloursIconsAndLabels) {
    // The exact colours are pinned, so a change to how they are derived shows up here even when
    // the new ones look reasonable.
    const TagColors colors = tagColorsFor(book("abc"));
    EXPECT_EQ(colors.background, QColor(229, 231, 251));
    EXPECT_EQ(colors.foreground, QColor(34, 49, 180));
    // Tag order counts: the same two tags swapped must give another background, so sorting the
    // tags before deriving the colour would break this.
    EXPECT_NE(tagColorsFor(book("abc", {"a", "b"})).background,
              tagColorsFor(book("abc", {"b", "a"})).background);

    // The name alone, which speaks of city dining, is enough to pick the restaurant icon. Once the
    // topic speaks of nature, the same book turns to eco, so the topic outranks the name. A tag
    // can decide as well, and a book that matches nothing falls back to headphones.
    ArticleCorpusSummary food = book("城市餐饮");
    EXPECT_EQ(categoryIcon(food), QStringLiteral("restaurant"));
    food.topic = QStringLiteral("自然环境");
    EXPECT_EQ(categoryIcon(food), QStringLiteral("eco"));
    EXPECT_EQ(categoryIcon(book("x", {"旅游活动"})), QStringLiteral("bar_chart"));
    EXPECT_EQ(categoryIcon(book("plain")), QStringLiteral("headphones"));

    struct Case {
        QList<ArticleChapter> chapters;
        qint64 sentenceNumber;
        qint64 articleNumber;
        const char* progress;
        const char* percent;
    };
    // The unit is the interface language's: English here, never the Chinese word.
    ASSERT_FALSE(
        test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    // Sections with words count in sentences: 1/3 is 33.3 and shows 33%, 2/3 is 66.7 and shows
    // 67%, 1/8 is 12.5 and rounds up to 13%. When the sections hold no words the unit becomes
    // articles, and a total of zero gives 0% instead of a division by zero. Without chapters the
    // summary's 20 sentences win over its 4 articles. Progress past the total is not capped: 5 of
    // 2 reads 250%.
    const Case cases[] = {
        {chapterOf({{1, 3}}), 0, 0, "1/3 sentences", "33%"},
        {chapterOf({{2, 3}}), 0, 0, "2/3 sentences", "67%"},
        {chapterOf({{1, 8}}), 0, 0, "1/8 sentences", "13%"},
        {chapterOf({{0, 0}}), 0, 4, "0/4 articles", "0%"},
        {chapterOf({{0, 0}}), 0, 0, "0/0 articles", "0%"},
        {{}, 20, 4, "0/20 sentences", "0%"},
        {chapterOf({{5, 2}}), 0, 0, "5/2 sentences", "250%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ArticleCorpusSummary summary = book("b");
        summary.sentenceNumber = c.sentenceNumber;
        summary.articleNumber = c.articleNumber;
        EXPECT_EQ(progressLabel(summary, c.chapters), QString::fromUtf8(c.progress));
        EXPECT_EQ(percentLabel(summary, c.chapters), QString::fromUtf8(c.percent));
    }
    // A chapter without sections has nothing to count, so the number shown comes from the
    // summary's articleNumber.
    ArticleCorpusSummary empty = book("b");
    empty.articleNumber = 7;
    EXPECT_EQ(displayCount(empty, {ArticleChapter{}}), 7);

    // Whole rates carry no decimals, fractional ones carry two.
    EXPECT_EQ(formatRate(85), QStringLiteral("85%"));
    EXPECT_EQ(formatRate(85.5), QStringLiteral("85.50%"));
    EXPECT_EQ(formatRate(0), QStringLiteral("0%"));
    // 1100 is the first width with three columns; one pixel less gives two, and 699 still gives
    // one.
    EXPECT_EQ(gridColumns(1100), 3);
    EXPECT_EQ(gridColumns(1099), 2);
    EXPECT_EQ(gridColumns(699), 1);
    // Up to 105 the filters show whatever the other arguments say. From 106 on the second argument
    // decides, even against the third: false hides filters passed in as true, true shows ones
    // passed in as false. With no second value the answer here equals the third argument.
    EXPECT_TRUE(filtersShownAfterScroll(105, false, false));
    EXPECT_FALSE(filtersShownAfterScroll(106, false, true));
    EXPECT_TRUE(filtersShownAfterScroll(400, true, false));
    EXPECT_FALSE(filtersShownAfterScroll(400, std::nullopt, false));

    // A rejected source comes back as an empty string. A slash after the secure-image prefix, the
    // ftp scheme and a bare file name are all refused, while an https address is accepted after
    // its surrounding spaces are trimmed.
    EXPECT_EQ(loadableImage("secure-image:abc"), QStringLiteral("secure-image:abc"));
    EXPECT_EQ(loadableImage("secure-image:a/b"), QString());
    EXPECT_EQ(loadableImage("ftp://h/x.png"), QString());
    EXPECT_EQ(loadableImage("cover.png"), QString());
    EXPECT_EQ(loadableImage(" https://h/x.png "), QStringLiteral("https://h/x.png"));
}

TEST(ArticleCardRules, searchMatchesTheJoinedFields) {
    ArticleCorpusSummary summary = book("news", {"Exam"});
    summary.corpusLabel = QStringLiteral("World News");
    summary.language = QStringLiteral("english");
    // An empty query matches, so clearing the search box brings the whole list back.
    EXPECT_TRUE(matchesSearch(summary, QString()));
    EXPECT_TRUE(matchesSearch(summary, QStringLiteral("exam")));
    // The words come from different fields, the label and the language, so testing each field on
    // its own against the whole query would fail here.
    EXPECT_TRUE(matchesSearch(summary, QStringLiteral("news english")));
    EXPECT_FALSE(matchesSearch(summary, QStringLiteral("poems")));
}

// One book list per type, each held at a gate until the test lets it go.
class GatedBackend : public ArticleCatalogBackend {
public:
    test::TaskGate gate;
    // Off by default, so subclasses and tests that do not care about timing get their answer
    // without a release.
    bool gated = false;
    // Filled before the wait at the gate, so its size tells a test that a load has reached the
    // backend while its answer is still held back.
    QStringList asked;

    QCoro::Task<Json> onlineBooks(QString type, QString) override {
        asked << type;
        if (gated) {
            auto waiting = gate.wait();
            co_await waiting;
        }
        // The type is part of the name, so a test can tell which request a visible book came from:
        // "article" yields "book-of-article".
        Json row = {{"corpus_name", "book-of-" + type.toStdString()}};
        co_return Json::array({row});
    }
    QCoro::Task<Json> bookIndex(QString, QString, QString) override { co_return Json::array(); }
    QString resolveMediaPath(const QString& path) const override { return path; }
};

class ArticleListeningControllerTest : public ::testing::Test {
protected:
    // As a fixture member the account is set up before the test body and outlives the controllers
    // created in it.
    testing::PracticeAccountFixture account{QStringLiteral("reader@example.com")};
};

TEST_F(ArticleListeningControllerTest, onlyTheNewestLoadLandsAndNoneAfterDispose) {
    auto backend = std::make_unique<GatedBackend>();
    // The controller takes ownership of the backend, so this reference is valid only as long as
    // the controller lives.
    GatedBackend& fake = *backend;
    fake.gated = true;
    ArticleListeningController controller(std::move(backend), nullptr);
    controller.reload();
    // Waiting for the first request makes sure this load is already held at the gate when the type
    // changes below; otherwise it could be overtaken before asking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.asked.size() == 1; }, 5000));
    // The same type again changes nothing; the other one clears the books and reloads.
    controller.selectType(0);
    // Both switches run without returning to the event loop, so the load for type 1 is replaced
    // before it asks. The backend sees two requests in total, not three.
    controller.selectType(1);
    controller.selectType(0);
    // The load overtaken before it reached the backend asks nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.asked.size() == 2; }, 5000));
    EXPECT_EQ(fake.asked.last(), QStringLiteral("article"));
    // The books stay cleared although the selection ended on the type it began with.
    EXPECT_FALSE(controller.hasCatalog());
    EXPECT_TRUE(controller.isLoading());
    // Two loads are waiting, the overtaken first one and the newest, so the gate is released
    // twice. Exactly one book may appear afterwards.
    fake.gate.release();
    fake.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isLoading(); }, 5000));
    ASSERT_EQ(controller.visibleBooks().size(), 1);
    EXPECT_EQ(controller.visibleBooks()[0].toMap().value("corpusName").toString(),
              QStringLiteral("book-of-article"));

    controller.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.asked.size() == 3; }, 5000));
    // The spy is attached once the third load is under way, so signals from its start are not
    // counted and any later one must come from its result.
    QSignalSpy changes(&controller, &ArticleListeningController::changed);
    controller.dispose();
    fake.gate.release();
    // Gives the released load its chance to resume; without this the zero count below would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    // Still loading, because a load that finishes after dispose must leave the state untouched.
    EXPECT_TRUE(controller.isLoading());
}

TEST_F(ArticleListeningControllerTest, aFailedLoadKeepsTheBooksBesideTheError) {
    class FailingSecond : public GatedBackend {
    public:
        int calls = 0;
        QCoro::Task<Json> onlineBooks(QString type, QString language) override {
            // The first call answers normally and later ones throw. As this is a coroutine, the
            // exception is kept in the task and reaches the controller when it awaits the result.
            if (++calls > 1) {
                throw AppException(QStringLiteral("offline"));
            }
            QCoro::Task<Json> listing = GatedBackend::onlineBooks(type, language);
            co_return co_await std::move(listing);
        }
    };
    ArticleListeningController controller(std::make_unique<FailingSecond>(), nullptr);
    ASSERT_FALSE(test::awaitOutcome(controller.loadCatalog()).error);
    // The backend throws here, yet the outcome carries no error: loadCatalog handles the failure
    // itself and reports it through errorMessage.
    ASSERT_FALSE(test::awaitOutcome(controller.loadCatalog()).error);
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("offline"));
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(controller.visibleBooks().size(), 1);

    controller.updateSearch(QStringLiteral("  BOOK-OF "));
    // The query is stored trimmed and in lower case, and that form is what gets matched.
    EXPECT_EQ(controller.searchQuery(), QStringLiteral("book-of"));
    EXPECT_EQ(controller.visibleBooks().size(), 1);
    controller.updateSearch(QStringLiteral("nothing"));
    EXPECT_TRUE(controller.visibleBooks().isEmpty());
}

// A book with its label, tags and one section named in two languages.
class BilingualBackend : public GatedBackend {
public:
    // Both names arrive in one answer, which is what lets the language change later without asking
    // again. The requested type is ignored.
    QCoro::Task<Json> onlineBooks(QString, QString) override {
        co_return Json::parse(R"([{"corpus_name": "news", "corpus_label": "新闻",
            "multilingual_corpus_label": {"zh": "新闻", "en": "News"},
            "multilingual_tags": {"zh": "考试", "en": "Exam"}}])");
    }
    QCoro::Task<Json> bookIndex(QString, QString, QString) override {
        co_return Json::parse(R"([{"id": "s1", "name": "第一篇", "chapter_name": "第一章",
            "multilingual_test_names": {"zh": "第一篇", "en": "Part one"},
            "multilingual_chapter_names": {"zh": "第一章", "en": "Chapter one"},
            "words_number": 3}])");
    }
};

class ArticleListeningLanguageTest : public ArticleListeningControllerTest {
protected:
    // The records follow the interface's language as they do in the application.
    void SetUp() override { installShellTextHooks(); }
    // The locale controller and the record locale provider are shared by the whole process, so
    // leaving them set would change the language seen by later tests.
    void TearDown() override {
        LocaleController::instance()->setLocale(std::nullopt);
        setRecordLocaleProvider(nullptr);
    }
    // Reads one field of the first visible card as text, joining a list with "|" so tags compare
    // like a label. With no visible book it yields an empty string instead of failing on the
    // index.
    static QString shown(const ArticleListeningController& controller, const char* key) {
        const QVariant value = controller.visibleBooks().value(0).toMap().value(key);
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u'|')
                                                        : value.toString();
    }
};

// GIVEN the article page loaded in English WHEN the learner switches the interface to Chinese
// THEN the cards and their sections are named in Chinese without a reload, and back again.
TEST_F(ArticleListeningLanguageTest, aLanguageChangeRenamesTheLoadedBooks) {
    // Set before the controller exists, so the first load is already named in English.
    LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("en")));
    ArticleListeningController controller(std::make_unique<BilingualBackend>(), nullptr);
    ASSERT_FALSE(test::awaitOutcome(controller.loadCatalog()).error);
    EXPECT_EQ(shown(controller, "corpusLabel"), QStringLiteral("News"));
    EXPECT_EQ(shown(controller, "tags"), QStringLiteral("Exam"));
    ASSERT_EQ(controller.chaptersFor(QStringLiteral("news")).size(), 1);
    EXPECT_EQ(controller.chaptersFor(QStringLiteral("news"))[0].chapterName,
              QStringLiteral("Chapter one"));

    QSignalSpy changes(&controller, &ArticleListeningController::changed);
    LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("zh")));
    // Checked right after setLocale with no wait, so the signal must arrive synchronously. More
    // than one is allowed.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(shown(controller, "corpusLabel"), QStringLiteral("新闻"));
    EXPECT_EQ(shown(controller, "tags"), QStringLiteral("考试"));
    // Fetched again after the switch, since the new names are expected from a fresh call.
    const QList<ArticleChapter> chinese = controller.chaptersFor(QStringLiteral("news"));
    EXPECT_EQ(chinese[0].chapterName, QStringLiteral("第一章"));
    EXPECT_EQ(chinese[0].chapterData.value(0).name, QStringLiteral("第一篇"));

    LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("en")));
    EXPECT_EQ(shown(controller, "corpusLabel"), QStringLiteral("News"));
    EXPECT_EQ(controller.chaptersFor(QStringLiteral("news"))[0].chapterData.value(0).name,
              QStringLiteral("Part one"));
}

// GIVEN a started book on the article page WHEN the learner confirms its delete THEN its record
// is gone and the card shows it unstarted; WHEN the store cannot write THEN the failure is said
// with its reason and the page is free again.
TEST_F(ArticleListeningControllerTest, aConfirmedDeleteTakesTheRecordBackOrSaysWhyItFailed) {
    ASSERT_FALSE(
        test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    // Both passes share one account. The first ends with the record deleted, so the second starts
    // by saving it anew.
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull);
        ArticleListeningController controller(std::make_unique<BilingualBackend>(), nullptr);
        ASSERT_FALSE(test::awaitOutcome(controller.loadCatalog()).error);
        ASSERT_FALSE(test::awaitOutcome(controller.storage()->saveStartedCorpus(
                         controller.catalog()->summaries[0],
                         controller.chaptersFor(QStringLiteral("news"))))
                         .error);
        // The second load picks up the record just saved, which is what turns the card to
        // practiced.
        ASSERT_FALSE(test::awaitOutcome(controller.loadCatalog()).error);
        ASSERT_TRUE(controller.visibleBooks()[0].toMap().value("practiced").toBool());

        // Declared after the controller and before the page, so on leaving the scope the page goes
        // first, then the engine, then the controller.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        testing::QmlSourceWindow page;
        ASSERT_TRUE(page.openEmpty(engine, 900, 700));
        // The confirmation opens in this page, so the view has to be set before the delete is
        // requested.
        controller.setView(page.context());
        // The write fault is put in place only after the record has been saved and loaded; any
        // earlier and the setup itself would fail.
        std::optional<testing::FileFaultPlan> faults;
        if (diskFull) {
            testing::FileFaultRule full;
            full.step = testing::FileStep::Write;
            faults.emplace(std::vector<testing::FileFaultRule>{full});
        }
        testing::clearToasts();
        testing::ToastLog toasts;
        // This only brings up the question; the deletion waits for the click on the confirm
        // button.
        controller.requestDelete(QStringLiteral("news"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown(QStringLiteral("app-confirm-confirm")); },
                                    5000));
        testing::clickCentre(page.window(), page.item(QStringLiteral("app-confirm-confirm")));
        if (diskFull) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.all().isEmpty(); }, 5000));
            // The failure text with the store's reason in its place.
            const QStringList around =
                UiI18n::tr(QStringLiteral("common.remove.failure.value"), {QStringLiteral("@@")})
                    .split(QStringLiteral("@@"));
            // The marker stands where the reason goes, so splitting on it leaves the fixed text
            // before and after. A text without the placeholder would give one piece and stop here.
            ASSERT_EQ(around.size(), 2);
            const QString said = toasts.all();
            // The length check demands a reason between the two fixed parts; a toast with an empty
            // one would pass the start and end checks alone.
            EXPECT_TRUE(said.startsWith(around[0]) && said.endsWith(around[1]) &&
                        said.size() > around[0].size() + around[1].size())
                << said.toStdString();
            // The fault is lifted before the store is read back. The record must still be there,
            // as a failed delete may not lose it.
            faults.reset();
            EXPECT_TRUE(testing::PracticeAccountFixture::stored("news").is_array());
        } else {
            // Waits for both signs together, as the busy name clearing and the card turning
            // unstarted need not come at the same moment.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return controller.deletingCorpusName().isEmpty() &&
                           !controller.visibleBooks()[0].toMap().value("practiced").toBool();
                },
                5000));
            EXPECT_TRUE(testing::PracticeAccountFixture::stored("news").is_null());
            EXPECT_EQ(toasts.all(), QString());
        }
        // In the failing pass the toast may appear before the busy name is cleared, so this is
        // polled rather than read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller.deletingCorpusName().isEmpty(); },
                                    5000));
        // Ends the controller's work while the page and engine it was given still exist.
        controller.dispose();
    }
}

// GIVEN a book whose cover picture cannot be loaded THEN its card draws the fallback cover, a
// gradient from the top left to the bottom right.
TEST(ArticleListeningCard, aCoverThatCannotLoadIsTheDiagonalGradient) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Built directly: the missing cover's own warning is what this case is about, and it may
    // come while the window is still being made, where the helper counts it as a failure.
    QQmlComponent component(&engine);
    // The cover path names no existing picture, which forces the fallback. The corpusName ends up
    // in the fallback's object name, which is how it is found below.
    component.setData(R"(
import QtQuick
import Corvanta.ArticleListening
Window {
    width: 420
    height: 400
    visible: true
    ArticleListeningCorpusCard {
        width: 360
        book: ({ corpusName: "fruit", corpusLabel: "Fruit", cover: "assets/no/such/cover.webp",
                 background: Qt.color("#3366FF"), foreground: Qt.color("#112233"), icon: "headphones" })
    }
}
)",
                      QUrl());
    // Owned here and declared after the engine and component, so the window is destroyed before
    // them.
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window);
    QQuickItem* fallback = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up anew on each poll, since the fallback may not exist or be visible until
            // the picture has failed to load.
            fallback = testing::findItem(window->contentItem(),
                                         QStringLiteral("article-listening-cover-fallback-fruit"));
            return fallback && fallback->isVisible();
        },
        5000));
    // The points are fractions of the cover, not pixels: (1, 1) is the far corner of a card 360
    // wide.
    EXPECT_EQ(fallback->property("from").toPointF(), QPointF(0, 0));
    EXPECT_EQ(fallback->property("to").toPointF(), QPointF(1, 1));
    // The gradient starts from the background colour given with the book, not from a fixed one.
    EXPECT_EQ(fallback->property("startColor").value<QColor>(), QColor(QStringLiteral("#3366FF")));
    // An item can count as visible with no height, so its size is checked separately.
    EXPECT_GT(fallback->height(), 0);
    testing::saveScreenshot(*window, QStringLiteral("article_listening_card_cover_fallback.png"), 100);
}

}  // namespace
}  // namespace corvanta
