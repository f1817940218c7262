/*
 * Hands DictationState the address of LongSentenceDictationLayout::shouldUse, a static function,
 * so no object has to outlive the registration.
 */
#include "long_sentence_rule.h"

#include "focus_view_state.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {

void installLongSentenceDictationRule() {
    DictationState::setLongSentenceRule(&LongSentenceDictationLayout::shouldUse);
}

}  // namespace corvanta
