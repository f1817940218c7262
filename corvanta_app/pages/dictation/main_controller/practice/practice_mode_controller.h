#pragma once

#include "practice_links.h"

namespace corvanta {

class DictationModeState;

// Changes how the open section is practised while the page stays open; each switch stops what
// runs, resets the per-word answer state and saves the choice.
class PracticeModeController final : public PracticeModeApi {
public:
    explicit PracticeModeController(PracticeLinks links);

    void setDictationMode(const QString& mode) override;
    void setListenOnlyMode(bool enabled) override;
    QCoro::Task<> setShufflePlaybackEnabled(bool value) override;
    QCoro::Task<> setWrongWordMode(bool value) override;
    void setListenOnlySectionLoopEnabled(bool value) override;
    void setListenOnlyAutoAdvanceEnabled(bool value) override;

private:
    void switchMode(const std::function<void()>& mutation);
    QCoro::Task<> setOrderFlag(bool DictationModeState::*flag, bool value);
    void saveSettings();
    void setContinuation(bool value, bool current, bool other,
                         void (DictationModeState::*setter)(bool));

    PracticeLinks m_links;
    std::shared_ptr<bool> m_token = std::make_shared<bool>(true);
};

}  // namespace corvanta
