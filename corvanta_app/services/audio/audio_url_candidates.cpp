/*
 * Works out which URLs, and which voice variants, to try for a word's audio source. A source that
 * names a foreign host or a non-web scheme passes through untouched; others are reduced to a path
 * and query and rebuilt on each configured host. The accent function works on source text alone,
 * so its results can be fed to audioUrlCandidates one by one.
 */
#include "audio_url_candidates.h"

#include "services/backend/app_config.h"
#include "services/utils/text_semantics.h"

#include <QSet>

namespace corvanta {

namespace {

const QString kRoot = QStringLiteral("/brimwell");

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString hostOf(const QString& base) {
    return QUrl(base).host().toLower();
}

// Characters a URI path may hold as they are; "%" stays so that escapes already in the text
// are kept.
QString encodePathText(const QString& text) {
    // "a b%3F" becomes "a%20b%3F". A literal "?" is escaped too, so here it belongs to the path
    // and starts no query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "/!$&'()*+,;=:@-._~%"));
}

// "audio/a.mp3" gives "/brimwell/audio/a.mp3", and "/brimwell/a.mp3" stays as it is.
QString candidatePath(const QUrl& parsed, const QString& source) {
    QString path = parsed.isValid() ? parsed.path(QUrl::FullyEncoded) : encodePathText(source);
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    path = jsTrim(path);
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    // The slash is part of the test so that "/brimwellx/a.mp3" is not taken as already under the
    // root.
    if (path != kRoot && !path.startsWith(kRoot + QLatin1Char('/'))) {
        path.prepend(kRoot);
    }
    return path;
}

QString httpsBase(const QString& base) {
    QUrl url(base);
    url.setScheme(QStringLiteral("https"));
    QString text = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                       .toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

AudioUrlHosts AudioUrlHosts::configured() {
    const AppConfig& config = AppConfig::current();
    return {config.audioFileHostBaseUrl, config.fallbackAssetHostBaseUrl};
}

QUrl parseAudioSource(const QString& source) {
    return QUrl(source, QUrl::TolerantMode);
}

bool isLocalAudioSource(const QString& source) {
    const QUrl parsed = parseAudioSource(source);
    // QUrl lower-cases the scheme, so "HTTPS:" also counts as web.
    return parsed.isValid() && !parsed.scheme().isEmpty() && !isWebScheme(parsed.scheme());
}

QList<QUrl> audioUrlCandidates(const QString& source, const AudioUrlHosts& hosts) {
    const QUrl parsed = parseAudioSource(source);
    if (parsed.isValid() && !parsed.scheme().isEmpty()) {
        if (!isWebScheme(parsed.scheme())) {
            return {parsed};
        }
        const QString host = parsed.host().toLower();
        // Only host names are compared, so a URL on a known host with another port or plain http
        // is still rebuilt on the configured bases.
        if (host != hostOf(hosts.audioFileHost) && host != hostOf(hosts.fallbackAssetHost)) {
            return {parsed};
        }
    }
    const QString path = candidatePath(parsed, source);
    const QString query = parsed.isValid() && parsed.hasQuery()
                              ? QLatin1Char('?') + parsed.query(QUrl::FullyEncoded)
                              : QString();
    QList<QUrl> candidates;
    QSet<QString> seen;
    for (const QString& base : {hosts.audioFileHost, hosts.fallbackAssetHost}) {
        // With both bases empty the result is an empty list.
        if (base.isEmpty()) {
            continue;
        }
        const QString text = httpsBase(base) + path + query;
        // Compared after normalising, so two bases that differ only in scheme or trailing slash
        // yield one candidate.
        if (seen.contains(text)) {
            continue;
        }
        seen.insert(text);
        candidates.append(QUrl(text, QUrl::StrictMode));
    }
    return candidates;
}

QList<QUrl> audioUrlCandidates(const QString& source) {
    return audioUrlCandidates(source, AudioUrlHosts::configured());
}

QStringList audioAccentCandidates(const QString& source, bool keepSourceAccent,
                                  const QString& accent) {
    struct Swap {
        const char* from;
        const char* same;
        const char* other;
    };
    // Each row holds the segment to find, the same letter in the wanted accent, then the other
    // letter. For "en-US", a source with the first row's segment yields US C, US D and the source.
    static const Swap toUs[] = {
        {"/en-GB/en-GB-Standard-C/", "/en-US/en-US-Standard-C/", "/en-US/en-US-Standard-D/"},
        {"/en-GB/en-GB-Standard-D/", "/en-US/en-US-Standard-D/", "/en-US/en-US-Standard-C/"},
    };
    static const Swap toGb[] = {
        {"/en-US/en-US-Standard-C/", "/en-GB/en-GB-Standard-C/", "/en-GB/en-GB-Standard-D/"},
        {"/en-US/en-US-Standard-D/", "/en-GB/en-GB-Standard-D/", "/en-GB/en-GB-Standard-C/"},
    };
    if (keepSourceAccent) {
        return {source};
    }
    const Swap* swaps = nullptr;
    if (accent == QLatin1String("en-US")) {
        swaps = toUs;
    } else if (accent == QLatin1String("en-GB")) {
        swaps = toGb;
    } else {
        return {source};
    }
    // Rows are tried in order and the first that matches decides. A source already in the wanted
    // accent matches none and is returned alone.
    for (int i = 0; i < 2; ++i) {
        const QString from = QLatin1String(swaps[i].from);
        const qsizetype at = source.indexOf(from);
        if (at < 0) {
            continue;
        }
        QString same = source;
        same.replace(at, from.size(), QLatin1String(swaps[i].same));
        // Built from the untouched source, so the offset found above still holds.
        QString other = source;
        other.replace(at, from.size(), QLatin1String(swaps[i].other));
        return {same, other, source};
    }
    return {source};
}

}  // namespace corvanta
