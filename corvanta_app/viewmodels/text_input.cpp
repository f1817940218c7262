/*
 * Removes every U+2063 from a copy; the argument stays unchanged.
 */
#include "viewmodels/text_input.h"

namespace corvanta {

QString dictationLogicalInput(const QString& text) {
    QString result = text;
    result.remove(QChar(0x2063));
    return result;
}

}  // namespace corvanta
