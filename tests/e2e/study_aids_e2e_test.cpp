// The module's entry against the stand-in backend on the offscreen platform: on a demo section
// the examples tab shows the corpus sentences of the current word, one sentence is spoken
// through the sentence player, the dictionary tab shows the word's entry, and a selection opens
// the dictionary as a side panel at 600 px and as a sheet at 599 px.
#include "app_end_to_end.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/utils/detached_task.h"

namespace corvanta {
namespace {

class StudyAidsEndToEnd : public AppEndToEnd {
protected:
    DictationSessionDependencies& dependencies() const {
        return scope()->session()->dependencies();
    }
    QQuickItem* overlay() const { return item(QStringLiteral("dictation-dictionary-overlay")); }
};

// GIVEN the demo account on the fruit section with the study panel WHEN it opens the examples
// tab, speaks a sentence, opens the dictionary tab and looks a selection up at two widths THEN
// each shows what the stand-in and the corpus hold (screenshots).
TEST_F(StudyAidsEndToEnd, examplesSpeechDictionaryAndTheOverlayAtBothWidths) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(enterSection(QStringLiteral("everyday-english-words"),
                                         QStringLiteral("Everyday English Words"), 1280, 0));
    ASSERT_EQ(state()->wordList().value(0).word, QStringLiteral("apple"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-settings-close-button")));
    ExampleSentenceController* examples = DictationStudyAidsFactory::examplesOf(dependencies());
    DictationDictionaryController* dictionary =
        DictationStudyAidsFactory::dictionaryOf(dependencies());
    ASSERT_TRUE(examples);
    ASSERT_TRUE(dictionary);
    DictationStudyController* study = scope()->studyController();
    ASSERT_TRUE(study);

    // The examples tab: the corpus's apple sentences as cards.
    study->chooseTab(1);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("example-card-0")); }, 30000));
    ASSERT_FALSE(examples->shownSentences().isEmpty());
    screenshot(QStringLiteral("study_aids_e2e_examples.png"));

    // Speak the first sentence: its known file is not on the stand-in, so speech is generated.
    const ExampleSentence first = examples->shownSentences().first();
    const QString surface = QStringLiteral("study:") +
                            ExampleSentenceController::exampleWordKey(state()->wordList().first()) +
                            u':' + ExampleSentenceController::sentenceKey(first);
    const QByteArray before = server.audioCounters();
    startDetached(examples->exampleSentenceActions(first, surface)
                      .handle(DictationTextAction::speak, first.sentence, false));
    const QString player = QStringLiteral("example-audio-player-") + first.sentence;
    ASSERT_TRUE(waitFor([&] { return shown(player); }, 10000));
    QQuickItem* playerItem = item(player);
    ASSERT_TRUE(waitFor(
        [&] {
            QObject* stateObject = playerItem->property("playerState").value<QObject*>();
            return stateObject && !stateObject->property("loading").toBool();
        },
        60000));
    QObject* playerState = playerItem->property("playerState").value<QObject*>();
    EXPECT_TRUE(playerState->property("errorText").toString().isEmpty())
        << playerState->property("errorText").toString().toStdString();
    EXPECT_NE(server.audioCounters(), before);
    screenshot(QStringLiteral("study_aids_e2e_sentence_player.png"));
    click(QStringLiteral("example-audio-close"));
    ASSERT_TRUE(waitFor([&] { return !examples->exampleAudioSurfaceKey().has_value(); }));

    // The dictionary tab looks the current word up by itself.
    study->chooseTab(5);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictionary-result-card")); }, 30000));
    EXPECT_EQ(dictionary->result()->headword, QStringLiteral("apple"));
    EXPECT_EQ(dictionary->result()->translations, QStringList{QStringLiteral("苹果")});
    screenshot(QStringLiteral("study_aids_e2e_dictionary.png"));

    // A selection looked up: the side panel at 600, the sheet at 599.
    struct Width {
        int width;
        bool sidePanel;
    };
    for (const Width w : {Width{600, true}, Width{599, false}}) {
        window->resize(w.width, 800);
        ASSERT_TRUE(waitFor([&] { return scope()->windowWidth() == w.width; }, 5000));
        startDetached(dictionary->openForSelection(QStringLiteral(" pear ")));
        ASSERT_TRUE(waitFor([&] { return overlay() && overlay()->isVisible(); }, 10000));
        ASSERT_TRUE(waitFor([&] { return dictionary->resultTermKey() == QStringLiteral("pear"); },
                            30000));
        if (w.sidePanel) {
            EXPECT_LT(overlay()->width(), w.width * 0.5);
        } else {
            EXPECT_EQ(overlay()->width(), w.width);
        }
        screenshot(QStringLiteral("study_aids_e2e_overlay_%1.png").arg(w.width));
        click(QStringLiteral("dictation-dictionary-overlay-close"));
        ASSERT_TRUE(waitFor([&] { return !overlay() || !overlay()->isVisible(); }, 10000));
    }
}

}  // namespace
}  // namespace corvanta
