#pragma once

#include "practice_links.h"

#include <memory>

namespace corvanta {

// List practice: row submits, the step after a row's audio, moving between rows and the
// status cell's preview mark.
class PracticeListModeController final : public PracticeListModeApi {
public:
    explicit PracticeListModeController(PracticeLinks links);
    ~PracticeListModeController() override;

    void submitListModeEditor(int index) override;
    void handleListModeEditorSubmitted(int index) override;
    void recordListModeWord(int index, bool notify = true) override;
    void advanceListModeAfterAudio(int index) override;
    void handleListModeInputTap(int index) override;
    void selectVisibleListModeInput(int index) override;
    void nextListModeEditorFromKeyboard() override;
    void previousListModeEditorFromKeyboard() override;
    void nextListModeEditor() override;
    void previousListModeEditor() override;
    void stopListModePreview() override;
    QCoro::Task<> playListModeStatusAudio(int index) override;
    void focusLastVisibleListModeInputForPlayback() override;
    void dispose() override { stopListModePreview(); }

private:
    bool editableListMode() const;
    bool insideList(int index) const;
    void moveListModeEditor(int delta);

    PracticeLinks m_links;
    // Shared with a running status-cell play, which checks it before it clears its mark.
    std::shared_ptr<int> m_previewGeneration = std::make_shared<int>(0);
};

}  // namespace corvanta
