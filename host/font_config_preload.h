#pragma once

namespace corvanta::host {

// fontconfig reads its configuration and its caches, and Qt fills its font database from them,
// the first time a font is resolved, which is the module's first page. Started once the splash is
// on screen (earlier, the reading competes with the start itself), on a thread of its own, it
// overlaps the module's load. The thread fills Qt's font database under the database's own lock:
// a font resolved before it ends waits for it rather than reading everything again itself.
void startFontConfigPreload();

// Joins the thread; before the application object goes, which the database needs.
void finishFontConfigPreload();

}  // namespace corvanta::host
