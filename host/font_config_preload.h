#pragma once

namespace corvanta::host {

// fontconfig reads its configuration and its caches the first time a font is resolved, which is
// the splash's first paint. Started first thing in main, on a thread of its own, that reading
// overlaps the set-up of the application object and the window; the splash waits for it before
// it resolves its fonts. Waiting without a start returns at once.
void startFontConfigPreload();
void awaitFontConfigPreload();

}  // namespace corvanta::host
