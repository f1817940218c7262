#pragma once

#include <QString>

namespace corvanta {

// Finishes a file name that already had its separators and reserved characters replaced: cuts
// it to `maxBytes` of UTF-8 (a short extension survives the cut), strips dots and white space
// at both ends, and with `windowsRules` alters the Windows device names (CON, NUL, COM1 …).
// Empty when nothing is left; the caller then takes its own default name.
QString portableFileName(const QString& name, qsizetype maxBytes, bool windowsRules);

}  // namespace corvanta
