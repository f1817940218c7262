#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/word_data.h"

namespace corvanta {

class DictationState;
class DictationSessionController;
struct DictationPageDisplaySettings;

// The 26 values the list surface shows. The word list and the two words are compared by
// identity, the rest by value.
struct DictationListSurfaceSnapshot {
    QList<WordData> wordList;  // 0: held so that its identity stays comparable
    qsizetype wordCount = 0;
    int currentIndex = 0;
    int activeListIndex = 0;
    int listWindowStart = 0;
    int listWindowCount = 0;
    std::optional<int> listEditIndex;
    std::optional<int> listPreviewIndex;
    bool listenOnlyActive = false;
    bool answerFocused = false;
    const WordData* currentWord = nullptr;  // 10
    const WordData* activeWord = nullptr;   // 11
    bool reviewActive = false;
    bool reviewedAnswerCorrect = false;
    bool wrongLoopActive = false;
    int attemptCount = 0;
    bool showWordImage = false;
    bool showErrorCompare = false;  // 17
    bool showOriginalOnJump = false;
    bool showOriginal = false;
    bool showTranslation = false;
    bool showPhonetic = false;
    bool showSyllables = false;
    bool showInputBox = false;
    bool longSentenceEnabled = false;
    bool showExampleSentence = false;  // 25

    bool operator==(const DictationListSurfaceSnapshot& other) const;
};

DictationListSurfaceSnapshot captureListSurfaceState(const DictationState& state,
                                                     const DictationPageDisplaySettings& display,
                                                     bool showExampleSentence);
DictationListSurfaceSnapshot captureListSurfaceState(const DictationSessionController& session);

// List mode, outside listen-only and loading.
bool dictationPageUsesListSurfaceFastPath(const DictationState& state);
// False only when the fast path held before, still holds and the study panel setting stayed.
bool dictationPageMutationRequiresGlobalBuild(bool studyPanelAfter, bool studyPanelBefore,
                                              const DictationState& state, bool fastPathBefore);

// The page's update runner: runs one change synchronously between two snapshots and decides
// whether the page rebuilds or only the list surface redraws.
class DictationPageUpdateRunner {
public:
    struct Reads {
        std::function<bool()> mounted;
        std::function<DictationState*()> state;
        std::function<DictationListSurfaceSnapshot()> snapshot;
        std::function<bool()> showStudyPanel;
        // The page rebuilds; the runner has already counted it.
        std::function<void()> pageRebuilt;
    };

    explicit DictationPageUpdateRunner(Reads reads);

    void run(const std::function<void()>& change);
    int pageRevision() const { return m_pageRevision; }
    int listSurfaceBuildRevision() const { return m_listSurfaceBuildRevision; }

private:
    Reads m_reads;
    int m_pageRevision = 0;
    int m_listSurfaceBuildRevision = 0;
};

}  // namespace corvanta
