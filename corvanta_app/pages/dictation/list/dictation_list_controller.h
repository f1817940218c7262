#pragma once

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"

#include <functional>

namespace corvanta {

class DictationState;

// List mode's session side: the saved answer of every row, the shared answer text, the window
// of revealed rows and the voice popup flag.
class DictationListController : public DictationListControllerApi {
public:
    struct Inputs {
        std::function<bool()> alive;
        // The session's update runner: runs a change and refreshes the page.
        std::function<void(std::function<void()>)> applyPageChange;
        std::function<void()> reportUserInteraction;
        // The popup recorder: start recording after a delay, stop and reset.
        std::function<void(int delayMs)> startRecordingAfter;
        std::function<void()> stopAndResetRecording;
    };

    static constexpr int kVoicePopupRecordingDelayMs = 2000;

    DictationListController(DictationState& state, Inputs inputs);

    void rememberInput(int row, const QString& text) override;
    void rememberCurrentInput() override;
    void setInputText(const QString& text) override;
    // Empties the saved answer of the word being dictated (not the active row's) and the shared
    // text: the clear button's purpose.
    void clearCurrentInput() override;
    void revealIndex(int index) override;
    void resetWindow(int start) override;
    std::optional<int> lastVisibleInputIndex() const override;
    void handleInputChanged(int row, const QString& text) override;
    void handleVoicePopupChanged(bool open) override;

    // True while the article input pushes its text into the shared field.
    void setArticleSyncing(bool syncing) { m_articleSyncing = syncing; }
    const QString& latestTypedText() const { return m_latestTypedText; }

private:
    bool hasWords() const;

    DictationState& m_state;
    Inputs m_in;
    bool m_articleSyncing = false;
    QString m_latestTypedText;
};

}  // namespace corvanta
