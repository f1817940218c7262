#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QPointer>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// The recording collaborators with the real study controller and the real study aids.
class AidsFactory : public testing::RecordingFactory {
public:
    explicit AidsFactory(testing::SessionLog log) : RecordingFactory(log) {}
    std::unique_ptr<DictationStudyControllerApi> study(Root& root) override {
        return DictationCollaboratorFactory::study(root);
    }
    std::unique_ptr<DictationPendingWork> dictionary(Root& root,
                                                     const DictationStudyPageData& data) override {
        return m_aids.dictionary(root, data);
    }
    std::unique_ptr<DictationPendingWork> examples(Root& root,
                                                   const DictationStudyPageData& data) override {
        return m_aids.examples(root, data);
    }

private:
    DictationStudyAidsFactory m_aids;
};

// The same with the page's own settings controller, so its display settings hold their defaults.
class AidsWithSettingsFactory : public AidsFactory {
public:
    using AidsFactory::AidsFactory;
    std::unique_ptr<DictationPageSettingsControllerApi> settings(Root& root) override {
        return DictationCollaboratorFactory::settings(root);
    }
};

// The dictation page's shell with the study panel on a section of demo words; the examples
// come from the packaged corpus.
class StudyAidsPageViews : public testing::DictationShellViews {
protected:
    std::shared_ptr<DictationCollaboratorFactory> makeFactory() override {
        return std::make_shared<AidsFactory>(log);
    }

    void SetUp() override {
        DictationShellViews::SetUp();
        DictationState& state = page->session()->state();
        page->runUpdate([&state] {
            QList<WordData> words;
            qint64 index = 0;
            for (const char* text : {"apple", "take care of", "zebra"}) {
                WordData word;
                word.word = QString::fromLatin1(text);
                word.id = QStringLiteral("w%1").arg(index);
                word.originalIndex = index++;
                words.append(word);
            }
            state.setWordList(words);
            state.isLoading = false;
        });
        study = page->scope()->studyController();
        ASSERT_TRUE(study);
    }

    void showShell(int width, int height = 860) { DictationShellViews::showShell(width, height); }

    // Lets the first corpus load wait out its 260 ms and the overlay's frame pass.
    void releaseFirstLoad() {
        ASSERT_EVENTUALLY(examples()->loadingWordKey().has_value(), 3000);
        timers.advance(ExampleSentenceController::kGlobalLoadWaitMs);
    }
    QString textOf(const QString& name) {
        frames->frame();
        QQuickItem* item = find(name);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    ExampleSentenceController* examples() const {
        return DictationStudyAidsFactory::examplesOf(page->session()->dependencies());
    }
    // The first card's sentence; the prompt under the focus view draws one too.
    QQuickItem* tabSentence() const {
        QQuickItem* tab = find(QStringLiteral("example-sentence-tab"));
        return tab ? testing::findItem(tab, QStringLiteral("example-sentence-rich-text")) : nullptr;
    }

    DictationStudyController* study = nullptr;
};

// GIVEN the examples tab on "apple" WHEN the first corpus load has waited its 260 ms THEN the
// cards show the packaged sentences with the word's place marked (screenshot).
TEST_F(StudyAidsPageViews, theExamplesTabShowsTheCurrentWordsCards) {
    ASSERT_TRUE(examples());
    showShell(1280);
    study->chooseTab(1);
    ASSERT_EVENTUALLY(shown(QStringLiteral("example-sentence-tab")), 3000);
    ASSERT_EVENTUALLY(examples()->loadingWordKey().has_value(), 3000);
    timers.advance(ExampleSentenceController::kGlobalLoadWaitMs);
    // The first load's overlay counts as drawn once a frame has passed.
    auto framePassed = [this] {
        frames->frame();
        return shown(QStringLiteral("example-card-0"));
    };
    ASSERT_EVENTUALLY(framePassed(), 5000);
    EXPECT_TRUE(tabSentence());
    EXPECT_TRUE(shown(QStringLiteral("example-favorite-all")));
    testing::saveScreenshot(window, QStringLiteral("study_aids_examples_tab.png"), 300);

    // A word the corpus does not hold shows the tab's own empty text.
    page->runUpdate([this] { page->session()->state().currentIndex = 2; });
    page->session()->state().notifyCurrentWordChanged();
    ASSERT_EVENTUALLY(shown(QStringLiteral("example-sentence-empty")) ||
                          (find(QStringLiteral("example-sentence-list")) &&
                           !find(QStringLiteral("example-sentence-list"))->isVisible()),
                      5000);
}

// GIVEN a card's sentence clicked (the menu open over a highlighted range) WHEN speak is chosen
// and the cards are rebuilt for the player THEN the new card still shows that range highlighted,
// and closing the player clears it.
TEST_F(StudyAidsPageViews, theHighlightKeptForSpeakingSurvivesTheRebuiltCards) {
    showShell(1280);
    study->chooseTab(1);
    releaseFirstLoad();
    auto framePassed = [this] {
        frames->frame();
        return shown(QStringLiteral("example-card-0"));
    };
    ASSERT_EVENTUALLY(framePassed(), 5000);
    QPointer<QQuickItem> before = tabSentence();
    ASSERT_TRUE(before);
    testing::clickCentre(&window, before);
    ASSERT_EVENTUALLY(shown(QStringLiteral("example-action-speak")), 3000);
    const int start = before->property("highlightStart").toInt();
    const int end = before->property("highlightEnd").toInt();
    ASSERT_LT(start, end);

    testing::clickCentre(&window, find(QStringLiteral("example-action-speak")));
    ASSERT_EVENTUALLY(examples()->exampleAudioText().has_value(), 3000);
    auto rebuilt = [&] {
        QQuickItem* now = tabSentence();
        return !before && now;
    };
    ASSERT_EVENTUALLY(rebuilt(), 3000);
    QQuickItem* after = tabSentence();
    EXPECT_EQ(after->property("highlightStart").toInt(), start);
    EXPECT_EQ(after->property("highlightEnd").toInt(), end);

    // Closing the player is the one close that clears it.
    const QString player = QStringLiteral("example-audio-player-") + *examples()->exampleAudioText();
    ASSERT_EVENTUALLY(shown(player), 3000);
    testing::clickCentre(&window, find(QStringLiteral("example-audio-close")));
    auto cleared = [&] {
        QQuickItem* now = tabSentence();
        return now && now->property("highlightStart").toInt() < 0 &&
               !examples()->exampleAudioText().has_value();
    };
    ASSERT_EVENTUALLY(cleared(), 3000);
}

// GIVEN the dictionary tab THEN the search bar and the empty result show; with no current word
// only the study empty state does.
TEST_F(StudyAidsPageViews, theDictionaryTabShowsItsSearchBarAndTheNoWordState) {
    showShell(1280);
    study->chooseTab(5);
    ASSERT_EVENTUALLY(shown(QStringLiteral("dictation-dictionary-view")), 3000);
    EXPECT_TRUE(shown(QStringLiteral("dictionary-search-field")));
    EXPECT_TRUE(shown(QStringLiteral("dictionary-search-button")));
    testing::saveScreenshot(window, QStringLiteral("study_aids_dictionary_tab.png"), 300);
    page->runUpdate([this] { page->session()->state().currentIndex = 7; });
    page->session()->state().notifyCurrentWordChanged();
    ASSERT_EVENTUALLY(shown(QStringLiteral("dictation-study-empty")), 3000);
    EXPECT_FALSE(shown(QStringLiteral("dictionary-search-field")));
}

// GIVEN the focus view on "apple" WHEN its examples arrive THEN the slot under the prompt shows
// one of them with its translation, and keeps it when the prompt is drawn again (screenshot).
TEST_F(StudyAidsPageViews, theFocusPromptsExampleSlotShowsTheWordsSentence) {
    showShell(1280);
    releaseFirstLoad();
    const WordData apple = page->session()->state().wordList().at(0);
    ASSERT_EVENTUALLY(!textOf(QStringLiteral("dictation-prompt-example-translation")).isEmpty(),
                      5000);
    QQuickItem* sentence = find(QStringLiteral("dictation-prompt-example-sentence"));
    ASSERT_TRUE(sentence);
    const QString chosen = sentence->property("sentenceText").toString();
    QStringList offered;
    for (const ExampleSentence& offer : examples()->examplesForWord(apple)) {
        offered << offer.sentence;
    }
    EXPECT_TRUE(offered.contains(chosen)) << chosen.toStdString();
    testing::saveScreenshot(window, QStringLiteral("study_aids_focus_example.png"), 300);

    page->session()->state().notifyCurrentWordChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(sentence->property("sentenceText").toString(), chosen);
}

// The prompt's example on a wide and on a narrow window, with the page's settings.
class StudyAidsFocusExample : public StudyAidsPageViews, public ::testing::WithParamInterface<int> {
protected:
    std::shared_ptr<DictationCollaboratorFactory> makeFactory() override {
        return std::make_shared<AidsWithSettingsFactory>(log);
    }

    // Whether any text the learner can read names the word (case-blind, as a whole word).
    bool wordReadable(const QString& word) {
        frames->frame();
        const QRegularExpression pattern(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                         QRegularExpression::CaseInsensitiveOption);
        return testing::visibleTexts(window).join(u'\n').contains(pattern);
    }
};

// GIVEN the focus view on "apple" with its example shown, the prompt's own word hidden
// ("dictation_show_original" off) and the other settings at their defaults THEN no text of the
// page shows the word's letters, only the sentence around its underlined place; WHEN
// "dictation_show_sentence_word" is on THEN the sentence shows the word (screenshots).
TEST_P(StudyAidsFocusExample, theExampleHidesTheDictatedWordUnlessTheSettingShowsIt) {
    const int width = GetParam();
    auto* settings = dynamic_cast<DictationPageSettingsController*>(
        &page->session()->dependencies().settings());
    ASSERT_TRUE(settings);
    showShell(width);
    settings->setShowOriginal(false);
    releaseFirstLoad();
    auto exampleShown = [&] {
        frames->frame();
        for (QQuickItem* sentence :
             testing::findItems(window.contentItem(), QStringLiteral("dictation-prompt-example-sentence"))) {
            if (sentence->isVisible() &&
                sentence->property("sentenceText").toString().contains(QStringLiteral("apple"),
                                                                       Qt::CaseInsensitive)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_EVENTUALLY(exampleShown(), 5000);
    // The prompt drops its word at the next build after the setting changed.
    QTest::qWaitFor([&] { return !wordReadable(QStringLiteral("apple")); }, 3000);
    const QString suffix = width < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
    testing::saveScreenshot(window, QStringLiteral("focus_example_word_hidden_%1.png").arg(suffix),
                            300);
    EXPECT_FALSE(wordReadable(QStringLiteral("apple")))
        << testing::visibleTexts(window).join(u'|').toStdString();

    examples()->updateState([settings] { settings->display.showSentenceWord = true; });
    ASSERT_EVENTUALLY(wordReadable(QStringLiteral("apple")), 3000);
    testing::saveScreenshot(window, QStringLiteral("focus_example_word_shown_%1.png").arg(suffix),
                            300);
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyAidsFocusExample, ::testing::Values(1280, 420));

// GIVEN the listen-only view on "apple" WHEN its examples arrive THEN the current row shows one
// with its translation (screenshot).
TEST_F(StudyAidsPageViews, theListeningRowShowsTheCurrentWordsExample) {
    page->runUpdate([this] { page->session()->state().modeState->listenOnlyActive = true; });
    showShell(1280);
    ASSERT_EVENTUALLY(find(QStringLiteral("dictation-listening-view")), 3000);
    releaseFirstLoad();
    ASSERT_EVENTUALLY(!textOf(QStringLiteral("dictation-listening-example")).isEmpty(), 5000);
    EXPECT_FALSE(textOf(QStringLiteral("dictation-listening-example-translation")).isEmpty());
    testing::saveScreenshot(window, QStringLiteral("study_aids_listening_example.png"), 300);
}

}  // namespace
}  // namespace corvanta
