#include "services/utils/web_address.h"

#include "services/utils/text_semantics.h"

#include <QString>

namespace corvanta {

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

namespace {

bool startsWithTwoSeparators(const QString& text) {
    const auto separator = [](QChar ch) {
        return ch == QLatin1Char('/') || ch == QLatin1Char('\\');
    };
    return text.size() >= 2 && separator(text.at(0)) && separator(text.at(1));
}

}  // namespace

bool isRemoteFileReference(const QString& source) {
    const QString trimmed = jsTrim(source);
    if (startsWithTwoSeparators(trimmed)) {
        return true;
    }
    if (!trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return false;
    }
    // "file:" then "//" opens an authority: any host there is another machine, and an empty
    // one ("file:///…") stays here unless the path itself is a UNC path ("file:////host/…").
    const QString rest = trimmed.mid(5);
    if (!startsWithTwoSeparators(rest)) {
        return false;
    }
    const QString afterSlashes = rest.mid(2);
    const bool emptyHost =
        afterSlashes.startsWith(QLatin1Char('/')) || afterSlashes.startsWith(QLatin1Char('\\'));
    return !emptyHost || startsWithTwoSeparators(afterSlashes);
}

}  // namespace corvanta
