#pragma once

namespace corvanta::host {

// fontconfig reads its configuration and its caches the first time a font is resolved, which is
// the module's first page. Started first thing in main, on a thread of its own, that reading
// overlaps the set-up of the application object, the window and the splash; the window waits for
// it before it loads the module. Waiting without a start returns at once.
void startFontConfigPreload();
void awaitFontConfigPreload();

}  // namespace corvanta::host
