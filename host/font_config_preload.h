#pragma once

namespace corvanta::host {

// fontconfig reads its configuration and its caches the first time a font is resolved, which is
// the module's first page. Started once the splash is on screen (earlier, the reading competes
// with the start itself), on a thread of its own, it overlaps the module's load. Nothing waits for
// it: fontconfig installs its configuration atomically, so a font resolved before it ends only
// does the same reading itself. The thread is joined at exit.
void startFontConfigPreload();

}  // namespace corvanta::host
