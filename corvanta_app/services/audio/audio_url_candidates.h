#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvanta {

// The two host bases word audio is fetched from ("https://host[:port]"), in order.
struct AudioUrlHosts {
    QString audioFileHost;
    QString fallbackAssetHost;

    // The hosts of AppConfig::current().
    static AudioUrlHosts configured();
};

// The source parsed leniently; invalid when it does not parse.
QUrl parseAudioSource(const QString& source);

// A source with a scheme other than http and https ("file:", "blob:", ...). Everything else
// (http(s) URLs, scheme-less paths and object keys, text that does not parse) is remote.
bool isLocalAudioSource(const QString& source);

// The URIs to download for a source, in order: a URI of another scheme alone; an http(s) URL on
// a host other than the two alone and unchanged; otherwise its path under "/brimwell" on the
// audio file host, then on the fallback host, over https, the query kept, repeats dropped.
// Escapes already in the source ("%3F") stay as they are.
QList<QUrl> audioUrlCandidates(const QString& source, const AudioUrlHosts& hosts);
QList<QUrl> audioUrlCandidates(const QString& source);

// The source texts to try for an English voice: for "en-US" or "en-GB" (unless the source's
// accent is kept) the same voice letter in the wanted accent, the other letter, then the source
// itself; otherwise the source alone. Only the first occurrence of the voice segment changes.
QStringList audioAccentCandidates(const QString& source, bool keepSourceAccent,
                                  const QString& accent);

}  // namespace corvanta
