#pragma once

#include <functional>
#include <optional>

#include "practice_links.h"
#include "services/utils/call_throttle.h"

namespace corvanta {

// Moves the practice from word to word; every move records the position, resets the per-word
// state and starts the new word's audio under the rules of the current mode.
class PracticeNavigationController final : public PracticeNavigationApi {
public:
    explicit PracticeNavigationController(PracticeLinks links);

    void nextWord(bool recordCurrentAttempt = true, bool forcePlaybackNavigation = false) override;
    void advanceToNextWord() override;
    void previousWord() override;
    void repeatCurrentFocusWord() override;
    void jumpToWord(int index, std::optional<qint64> initialSeekPosition = std::nullopt,
                    bool preparePracticeRange = false, bool startPlayback = true) override;
    void selectArticleSentence(int index) override;
    void seekPortableListeningPosition(int index, qint64 positionMs) override;
    void advanceAfterAudio(int wordIndex) override;
    void stopActiveTasksForNavigation() override;
    // Inside the update runner.
    void resetStateForNewWord(int index);

private:
    struct Transition {
        bool startPlayback = true;
        bool conditionalAudio = false;
        std::optional<qint64> initialSeekPosition;
        std::function<void()> extraStateUpdates;
    };
    void stepToNextWord(bool recordCurrentAttempt, bool forcePlaybackNavigation);
    void transitionToWord(int index, Transition options);
    bool voiceInputOn() const;
    QObject* activeRecorder() const;
    std::function<void()> afterPlaybackCallback();
    bool playsOnItsOwn() const;
    QCoro::Task<> seekWithinCurrentWord(qint64 positionMs);

    PracticeLinks m_links;
    CallThrottle m_throttle;
};

}  // namespace corvanta
