// The fuzz build links the parsers without the interface texts' library (it is a QML module):
// a text asked for is its key, which is all an error raised while reading needs.

#include "l10n/uii18n.h"

namespace corvanta {

QString UiI18n::tr(const QString& key, const QList<UiI18nArg>&) {
    return key;
}

}  // namespace corvanta
