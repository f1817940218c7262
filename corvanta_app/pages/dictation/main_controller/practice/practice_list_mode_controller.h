#pragma once

#include "practice_links.h"

namespace corvanta {

// List practice: row submits, the step after a row's audio, moving between rows and the
// status cell's preview mark.
class PracticeListModeController final : public PracticeListModeApi {
public:
    explicit PracticeListModeController(PracticeLinks links);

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
    void dispose() override { stopListModePreview(); }

private:
    bool editableListMode() const;
    bool insideList(int index) const;
    void moveListModeEditor(int delta);

    PracticeLinks m_links;
    int m_previewGeneration = 0;
};

}  // namespace corvanta
