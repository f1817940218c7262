#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "pages/dictation/wrong_words_summary/view/dictation_wrong_words_summary_model.h"
#include "../word_list_controller/navigator_fakes.h"
#include "eventually.h"
#include "pages/dictation/navigator/view/dictation_word_list_panel_state.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/text_semantics.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// The recording collaborators with the real study controller, notes and summary.
class TabsFactory : public testing::RecordingFactory {
public:
    explicit TabsFactory(testing::SessionLog log) : RecordingFactory(log) {}
    std::unique_ptr<DictationStudyControllerApi> study(Root& root) override {
        return DictationCollaboratorFactory::study(root);
    }
    Plain notes(Root& root, const DictationStudyPageData& data) override {
        return DictationCollaboratorFactory::notes(root, data);
    }
};

// The dictation page's shell with a section of three words open and the study panel beside it.
class StudyTabViews : public testing::DictationShellViews {
protected:
    std::shared_ptr<DictationCollaboratorFactory> makeFactory() override {
        return std::make_shared<TabsFactory>(log);
    }

    void SetUp() override {
        DictationShellViews::SetUp();
        DictationState& state = page->session()->state();
        page->runUpdate([&state] {
            QList<WordData> words;
            int index = 0;
            for (const char* text : {"apple", "pear", "plum"}) {
                WordData word;
                word.word = QString::fromLatin1(text);
                word.id = QStringLiteral("w%1").arg(index);
                word.originalIndex = index++;
                words.append(word);
            }
            TestData test;
            test.id = QStringLiteral("fruit-1");
            test.name = QStringLiteral("Fruit 1");
            test.wordsData = words;
            state.setCurrentTest(test);
            state.setWordList(words);
            state.corpusLabel = QStringLiteral("Fruit book");
            state.isLoading = false;
        });
        study = page->scope()->studyController();
        ASSERT_TRUE(study);
    }

    void showShell(int width = 1280, int height = 800) {
        DictationShellViews::showShell(width, height);
    }

    DictationStudyController* study = nullptr;
};

// GIVEN the study panel on its first tab THEN the navigator panel replaces the empty state and
// settles on the book or its empty state once the groups are loaded (screenshot).
TEST_F(StudyTabViews, theWordListTabIsTheNavigatorPanel) {
    study->chooseTab(0);
    showShell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-word-list-panel")); }, 3000));
    EXPECT_FALSE(shown(QStringLiteral("dictation-study-empty")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !shown(QStringLiteral("dictation-word-list-loading"));
    }, 5000));
    // No book is stored in this run: the panel settles on its empty state.
    EXPECT_TRUE(shown(QStringLiteral("dictation-word-list-empty")));
    testing::saveScreenshot(window, QStringLiteral("navigator_word_list_tab.png"), 300);
}

// GIVEN two words answered wrong and one right WHEN the summary tab shows THEN its rows are the
// answered words, the typed letters are marked, and only-wrong keeps the two (screenshot).
TEST_F(StudyTabViews, theSummaryTabListsThisPassesAnswers) {
    DictationState& state = page->session()->state();
    const QString key = state.currentDictationSectionKey();
    DictationReviewSession* review = state.reviewState.reviewSession.get();
    ASSERT_TRUE(review);
    review->reset(key);
    const QList<WordData> words = state.wordList();
    review->record(QStringLiteral("aple"), false, key, words[0]);
    review->record(QStringLiteral("peer"), false, key, words[1]);
    review->record(QStringLiteral("plum"), true, key, words[2]);
    study->chooseTab(4);
    showShell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-summary-") + key); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return find(QStringLiteral("dictation-summary-row-w0:0")) != nullptr &&
               find(QStringLiteral("dictation-summary-row-w2:2")) != nullptr;
    }, 3000));
    testing::saveScreenshot(window, QStringLiteral("navigator_summary_tab.png"), 300);

    auto* summary = qobject_cast<DictationWrongWordsController*>(study->wrongWordsController());
    ASSERT_TRUE(summary);
    summary->setOnlyWrong(true);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return find(QStringLiteral("dictation-summary-row-w2:2")) == nullptr;
    }, 3000));
    EXPECT_TRUE(find(QStringLiteral("dictation-summary-row-w1:1")));
}

// GIVEN the running chapter 0 at section "s1", whose stored count is 0, with live rates THEN the
// book view shows the live chapter rate, the running row's live rate and "dictation.in.progress",
// the loaded word count, and the other chapter's stored rate; a ticked section shows the export.
TEST(WordListPanelState, BuildsTheBookViewWithTheLiveValues) {
    test::awaitOutcome(UiI18n::initialize());
    auto source = std::make_shared<testing::FakeWordListSource::State>();
    DictationCorpusGroup group = testing::bookGroup("book", {{"s1", "s2"}, {"t1"}}, true);
    group.chapters[0].tests[0].test.wordsNumber = 0;
    group.chapters[0].chapter.chapterData[0].wordsNumber = 0;
    source->groups = {group};
    DictationWordListConfiguration config;
    config.corpusName = "book";
    config.chapterIndex = 0;
    config.currentTestId = "s1";
    config.liveChapter = group.chapters[0].chapter;
    config.liveChapterCorrectPercent = 62.5;
    config.liveTestCorrectPercent = 75;
    DictationWordListEnvironment environment;
    environment.makeSource = [source] { return std::make_unique<testing::FakeWordListSource>(source); };
    environment.showMessage = [](const QString&, AppInfoMessageType) {};
    DictationWordListPanelState panel;
    panel.setConfiguration(config, environment);
    ASSERT_EVENTUALLY(panel.status() == DictationWordListPanelState::Status::Book, 2000);

    ASSERT_EQ(panel.chapterItems().size(), 2);
    EXPECT_DOUBLE_EQ(panel.chapterItems()[0].toMap().value("accuracy").toDouble(), 62.5);
    EXPECT_DOUBLE_EQ(panel.chapterItems()[1].toMap().value("accuracy").toDouble(),
                     group.chapters[1].chapter.displayCorrectRate());
    EXPECT_EQ(panel.chapterItems()[0].toMap().value("key").toString(), "book-0");
    const QVariantList rows = panel.rows(0);
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap running = rows[0].toMap();
    EXPECT_TRUE(running.value("running").toBool());
    EXPECT_EQ(running.value("practiceLabel").toString(), UiI18n::tr("dictation.in.progress"));
    EXPECT_EQ(running.value("rateText").toString(), "75.00%");
    EXPECT_EQ(running.value("wordsText").toString(), UiI18n::tr("common.value.words.text", {1}))
        << "a stored count of 0 shows the loaded words";
    EXPECT_EQ(rows[1].toMap().value("practiceLabel").toString(), UiI18n::tr("common.click.to.dictate"));
    EXPECT_EQ(rows[1].toMap().value("recordText").toString(), UiI18n::tr("common.no.records.yet"));
    EXPECT_EQ(rows[1].toMap().value("rateText").toString(), "10.00%") << "stored rate in the live chapter";

    EXPECT_FALSE(panel.exportVisible());
    panel.toggleSection(0, 1);
    ASSERT_EVENTUALLY(panel.exportVisible(), 2000);
    panel.toggleSection(0, 1);
    ASSERT_EVENTUALLY(!panel.exportVisible(), 2000);
    EXPECT_FALSE(panel.recordOffered()) << "no signed-in administrator";
}

// GIVEN a book no group carries THEN the panel names it in the not-found text.
TEST(WordListPanelState, NamesAMissingBook) {
    test::awaitOutcome(UiI18n::initialize());
    auto source = std::make_shared<testing::FakeWordListSource::State>();
    source->groups = {testing::bookGroup("other", {{"o"}})};
    DictationWordListConfiguration config;
    config.corpusName = "gone";
    DictationWordListEnvironment environment;
    environment.makeSource = [source] { return std::make_unique<testing::FakeWordListSource>(source); };
    DictationWordListPanelState panel;
    panel.setConfiguration(config, environment);
    ASSERT_EVENTUALLY(panel.status() == DictationWordListPanelState::Status::Empty, 2000);
    EXPECT_EQ(panel.emptyText(), UiI18n::tr("common.corpus.catalog.notFound", {QStringLiteral("gone")}));
}

// GIVEN a group load that fails THEN its error is toasted once, however often the panel is
// rebuilt, and again once a new load has started and failed the same way.
TEST(WordListPanelState, ToastsOneLoadErrorOnce) {
    test::awaitOutcome(UiI18n::initialize());
    auto source = std::make_shared<testing::FakeWordListSource::State>();
    source->failGroupsWith = "store unreadable";
    DictationWordListConfiguration config;
    config.corpusName = "book";
    DictationWordListEnvironment environment;
    environment.makeSource = [source] { return std::make_unique<testing::FakeWordListSource>(source); };
    DictationWordListPanelState panel;
    QStringList toasts;
    QObject::connect(&panel, &DictationWordListPanelState::loadErrorShown,
                     [&](const QString& text) { toasts.append(text); });
    panel.setConfiguration(config, environment);
    ASSERT_EVENTUALLY(toasts.size() == 1, 2000);
    EXPECT_TRUE(toasts[0].contains("store unreadable")) << toasts[0].toStdString();
    EXPECT_EQ(panel.status(), DictationWordListPanelState::Status::Empty);

    panel.setConfiguration(config, environment);
    panel.setConfiguration(config, environment);
    QCoreApplication::processEvents();
    EXPECT_EQ(toasts.size(), 1) << "rebuilds with the same error";

    PracticeDataRevisions::instance().bumpReplacement();
    ASSERT_EVENTUALLY(toasts.size() == 2, 2000) << "a new load may toast it again";
}

struct MarkCase {
    const char* word;
    const char* typed;
    const char* wrongMask;  // one letter per typed grapheme: x wrong, . right
};

// Typed letters are compared one by one ignoring case; letters past the word's end are wrong, a
// shorter answer shows only what was typed, and one that stops short of the word is wrong.
TEST(SummaryInputMarks, MarksEachTypedLetter) {
    const MarkCase cases[] = {
        {"apple", "aple", "..xx"},
        {"Apple", "aPPLE", "....."},
        {"cat", "cats!", "...xx"},
        {"日本", "日木", ".x"},
        {"naïve", "naive", "..x.."},
        {"", "ab", "xx"},
        {"orange", "orang", "xxxxx"},
        {"pear", "paer", ".xx."},
        {"\xF0\x9F\x8D\x8E pie", "\xF0\x9F\x8D\x8E pix", "....x"},
    };
    for (const MarkCase& c : cases) {
        const QVariantList marks = DictationWrongWordsSummaryModel::markedInput(
            QString::fromUtf8(c.word), QString::fromUtf8(c.typed));
        QString mask;
        QString shown;
        for (const QVariant& mark : marks) {
            const QString text = mark.toMap().value("text").toString();
            shown += text;
            mask += QString(graphemeCount(text), mark.toMap().value("wrong").toBool()
                                                     ? QLatin1Char('x')
                                                     : QLatin1Char('.'));
        }
        EXPECT_EQ(mask, QString::fromLatin1(c.wrongMask)) << c.word << " / " << c.typed;
        EXPECT_EQ(shown, QString::fromUtf8(c.typed));
    }
}

// GIVEN a section's menu entries for a learner and for an administrator, handed to a menu's
// object list as the section row hands them THEN each holds its entries in the fixed order, the
// record entry only for the administrator, and loading them warns of nothing.
TEST(SectionActionItems, HandTheirEntriesInTheFixedOrder) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    test::awaitOutcome(UiI18n::initialize());
    const QStringList learner = {"practice", "listen", "wordCardStudy", "edit", "", "clear", "",
                                 "export", "import"};
    QStringList admin = learner;
    admin.insert(4, QStringLiteral("recordSection"));
    const struct {
        bool recordOffered;
        QStringList values;
    } cases[] = {{false, learner}, {true, admin}};
    for (const auto& c : cases) {
        const QByteArray source = QByteArray(R"(
import QtQuick
import Corvanta.DictationNavigator
Item {
    property list<QtObject> items: entries.entries
    DictationSectionActionItems { id: entries; recordOffered: )") +
                                  (c.recordOffered ? "true" : "false") + " }\n}\n";
        std::unique_ptr<QObject> root = testing::createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(root);
        QQmlListReference items(root.get(), "items");
        QStringList values;
        for (qsizetype i = 0; i < items.count(); ++i) {
            values << items.at(i)->property("value").toString();
        }
        EXPECT_EQ(values, c.values) << "record offered " << c.recordOffered;
    }
}

}  // namespace
}  // namespace corvanta
