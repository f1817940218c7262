#pragma once

#include <cstddef>

#include "velo_export.h"

namespace velo {

// Drops from the process's resident set the pages of an opened library's read-only data
// segments (its symbol and relocation tables, constants, compiled documents and resources).
// Loading touches far more of them than the program needs after it, and the kernel maps whole
// blocks of the cached file around each touch. Nothing is lost: the pages are clean copies of
// the file and come back from the page cache when read again. Relocated and writable data is
// left alone. Returns the number of bytes dropped.
VELO_EXPORT std::size_t releaseReadOnlyDataPages(void* libraryHandle);

// Drops from the resident set the pages of the font files the process has mapped read-only
// (FreeType maps each face's file). Laying out and drawing the first texts reads glyphs and
// tables scattered over the large CJK collections, and the kernel keeps whole blocks of the
// file around each read; once drawn, the glyphs are in the glyph cache, and a later layout
// reads what it needs from the page cache again. Writable mappings are left alone. Returns the
// number of bytes dropped.
VELO_EXPORT std::size_t releaseFontFilePages();

}  // namespace velo
