/*
 * Judges addresses by their text alone: nothing here resolves a name or opens a connection. One
 * path accepts web addresses and, for display, turns down local hosts; the other finds file
 * references that lead to another machine. Both checks that take text trim it first, so white
 * space around it does not change the answer.
 */
#include "services/utils/web_address.h"

#include "services/utils/text_semantics.h"

#include <QString>
#include <QStringList>

namespace corvanta {

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

namespace {

// Loopback, private, link-local and unspecified IPv4 and IPv6 literals.
bool isLocalHostAddress(const QString& host) {
    // Four dotted parts are read as IPv4 octets: 172.20.x.x is private, as 20 lies within 16 to
    // 31, while 172.32.x.x is not.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() == 4) {
        int octets[4] = {};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            octets[i] = parts.at(i).toInt(&ok);
            if (!ok || octets[i] < 0 || octets[i] > 255) {
                return false;
            }
        }
        return octets[0] == 127 || octets[0] == 10 || octets[0] == 0 ||
               (octets[0] == 172 && octets[1] >= 16 && octets[1] <= 31) ||
               (octets[0] == 192 && octets[1] == 168) || (octets[0] == 169 && octets[1] == 254);
    }
    // Without a colon the host is a name, so one that begins with "fc" or "fd" is not mistaken for
    // an IPv6 literal.
    if (!host.contains(QLatin1Char(':'))) {
        return false;
    }
    return host == QLatin1String("::1") || host == QLatin1String("::") ||
           host.startsWith(QLatin1String("fc")) || host.startsWith(QLatin1String("fd")) ||
           host.startsWith(QLatin1String("fe80")) ||
           host.startsWith(QLatin1String("::ffff:127.")) ||
           host.startsWith(QLatin1String("::ffff:10.")) ||
           host.startsWith(QLatin1String("::ffff:192.168."));
}

}  // namespace

QString shownWebOrigin(const QString& origin) {
    const QString trimmed = jsTrim(origin);
    const QUrl address(trimmed);
    if (!isWebAddress(address)) {
        return {};
    }
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")) ||
        host.endsWith(QLatin1String(".local"))) {
        return {};
    }
    if (isLocalHostAddress(host)) {
        return {};
    }
    // The text as given, path and letter case included; the lower-cased host served only the
    // comparisons.
    return trimmed;
}

namespace {

// Slash and backslash count alike, mixed pairs too.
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
