#pragma once

namespace corvanta {

// Connects the layers below to the interface texts: the kit's text hook, the backend's
// interface texts, the built-in corpus labels, the review book's names, the records' display
// locale and the voice labels. The module entry calls it once; calling it again is harmless.
void installShellTextHooks();

}  // namespace corvanta
