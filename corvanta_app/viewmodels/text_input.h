#pragma once

#include <QString>

namespace corvanta {

// Answer fields keep U+2063 INVISIBLE SEPARATOR as a placeholder; the learner's logical input
// is the text without it.
QString dictationLogicalInput(const QString& text);

}  // namespace corvanta
