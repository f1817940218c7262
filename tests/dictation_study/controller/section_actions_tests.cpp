#include <gtest/gtest.h>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study/view/dictation_study_view_extension.h"
#include "task_outcome.h"
#include "theme_controller.h"

namespace corvanta {
namespace {

// Loads a selection's words into the state, as the section controller does.
class LoadingSections : public DictationSectionControllerApi {
public:
    LoadingSections(DictationState* state, QStringList* log) : m_state(state), m_log(log) {}
    QCoro::Task<> applySelection(DictationSelection selection, bool showMessage, bool,
                                 bool) override {
        m_log->append(QStringLiteral("load:message=%1").arg(showMessage));
        m_state->setWordList(selection.test.wordsData);
        m_state->currentIndex = 0;
        co_return;
    }

private:
    DictationState* m_state;
    QStringList* m_log;
};

class PausingPlayback : public DictationPlaybackControllerApi {
public:
    explicit PausingPlayback(QStringList* log) : m_log(log) {}
    void pausePracticeFlow() override { m_log->append(QStringLiteral("pause")); }

private:
    QStringList* m_log;
};

class ListenOnlyMode : public PracticeModeApi {
public:
    explicit ListenOnlyMode(QStringList* log) : m_log(log) {}
    void setListenOnlyMode(bool enabled) override {
        m_log->append(QStringLiteral("listenOnly:%1").arg(enabled));
    }

private:
    QStringList* m_log;
};

WordData word(const char* text, qint64 originalIndex) {
    WordData made;
    made.word = QString::fromUtf8(text);
    made.originalIndex = originalIndex;
    made.transStr = QStringLiteral("t-") + made.word;
    return made;
}

// GIVEN a section chosen to listen to WHEN it has words THEN the practice flow pauses, the
// section loads without a message and listen-only turns on; WHEN it has none it stays off.
TEST(StudySectionActions, listeningToASectionTurnsListenOnlyOnOnlyWithWords) {
    for (const bool withWords : {true, false}) {
        QStringList log;
        DictationState state;
        LoadingSections sections(&state, &log);
        PausingPlayback playback(&log);
        ListenOnlyMode mode(&log);
        ThemeController theme(nullptr);
        DictationStudyController::Inputs inputs;
        inputs.mounted = [] { return true; };
        inputs.state = &state;
        inputs.sections = &sections;
        inputs.playback = &playback;
        inputs.mode = &mode;
        inputs.theme = &theme;
        DictationStudyController controller(std::move(inputs));
        DictationStudyViewExtension extension;
        extension.setController(&controller);

        DictationSelection selection;
        if (withWords) {
            selection.test.wordsData = {word("apple", 0)};
        }
        ASSERT_FALSE(test::awaitOutcome(extension.listenToSection(selection)).error);
        QStringList expected{QStringLiteral("pause"), QStringLiteral("load:message=0")};
        if (withWords) {
            expected << QStringLiteral("listenOnly:1");
        }
        EXPECT_EQ(log, expected) << withWords;
    }
}

// GIVEN a section whose words carry earlier original indexes WHEN the words card is opened THEN
// it gets copies numbered 0, 1, 2 in section order, the section's own words unchanged.
TEST(StudySectionActions, theWordsCardNumbersItsCopiesInSectionOrder) {
    TestData test;
    test.wordsData = {word("c", 7), word("a", 3), word("b", 9)};
    const QList<WordData> copies = DictationStudyViewExtension::wordsCardWords(test);
    ASSERT_EQ(copies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copies[i].originalIndex, i);
        EXPECT_EQ(copies[i].word, test.wordsData[i].word);
        EXPECT_EQ(copies[i].transStr, test.wordsData[i].transStr);
    }
    EXPECT_EQ(test.wordsData[0].originalIndex, 7);
}

}  // namespace
}  // namespace corvanta
