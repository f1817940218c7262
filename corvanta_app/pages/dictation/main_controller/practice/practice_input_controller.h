#pragma once

#include "practice_links.h"
#include "services/utils/call_throttle.h"

namespace corvanta {

// The entry of every submit and of clearing the answer; owns the submit throttle.
class PracticeInputController final : public PracticeInputApi {
public:
    explicit PracticeInputController(PracticeLinks links);

    // Throttled with Enter and Shift+Enter: one of the three per 200 ms.
    void handleSubmit() override;
    void nextWordFromKeyboard() override;
    void previousSubmitFromKeyboard() override;
    void clearInputForNewWord(bool clearListModeInput = true) override;
    void clearCurrentInput() override;

private:
    PracticeLinks m_links;
    CallThrottle m_throttle;
};

}  // namespace corvanta
