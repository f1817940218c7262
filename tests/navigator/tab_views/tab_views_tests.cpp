#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/session_fakes.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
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

// The dictation page's shell in an offscreen window with a section of three words open and the
// study panel beside it. Any QML warning fails the test.
class StudyTabViews : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        test::awaitOutcome(UiI18n::initialize());
        warnings = std::make_unique<testing::QmlWarningCollector>(&engine);
        frames = std::make_shared<testing::FakeFrames>();
        overlay = std::make_unique<AppProcessingController>(frames, timers.timers());
        DictationSessionEnvironment environment;
        environment.factory = std::make_shared<TabsFactory>(log);
        environment.processing = overlay.get();
        environment.frames = frames;
        environment.timers = timers.timers();
        page = std::make_unique<DictationPageState>();
        page->setSessionEnvironment(environment);
        page->setEndOfFrame([]() -> QCoro::Task<> { co_return; });
        page->start();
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

    void TearDown() override {
        root.reset();
        page.reset();
        QCoreApplication::processEvents();
        const QStringList qml = warnings->warnings().filter(QStringLiteral(".qml"));
        EXPECT_TRUE(qml.isEmpty()) << qml.join(QLatin1Char('\n')).toStdString();
    }

    void showShell(int width = 1280, int height = 800) {
        page->scope()->setWindowWidth(width);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Corvanta.DictationPage
            Item {
                property DictationPageScope scope
                DictationPageShell { anchors.fill: parent; scope: parent.scope }
            })",
                          QUrl(QStringLiteral("qrc:/study_tabs_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(component.createWithInitialProperties(
            {{QStringLiteral("scope"), QVariant::fromValue(page->scope())},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}}));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(root.get());
        item->setParentItem(window.contentItem());
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(testing::waitForFrame(window));
    }

    QQuickItem* find(const QString& name) const {
        return testing::findItem(window.contentItem(), name);
    }
    bool shown(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    QQmlEngine engine;
    std::unique_ptr<testing::QmlWarningCollector> warnings;
    testing::FakeTimers timers;
    std::shared_ptr<testing::FakeFrames> frames;
    std::unique_ptr<AppProcessingController> overlay;
    testing::SessionLog log = std::make_shared<QStringList>();
    std::unique_ptr<DictationPageState> page;
    DictationStudyController* study = nullptr;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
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

}  // namespace
}  // namespace corvanta
