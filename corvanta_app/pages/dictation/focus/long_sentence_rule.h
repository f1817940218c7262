#pragma once

namespace corvanta {

// Makes the state's long-sentence hook answer with the focus view's rule, so that the session
// and the surfaces pick the same input for a sentence. Idempotent.
void installLongSentenceDictationRule();

}  // namespace corvanta
