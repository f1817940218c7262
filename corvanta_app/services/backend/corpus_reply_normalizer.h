#pragma once

#include "services/utils/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace corvanta {

// Reads the corpus replies, which arrive in several shapes, into the one form the corpus loader
// uses. Unknown shapes give empty results; nothing here throws.
class CorpusReplyNormalizer {
public:
    enum class SectionSource { ById, Online };

    // The words to send: non-blank after trimming, first occurrence kept, sent untrimmed.
    static QStringList wordsToSplit(const QStringList& words);
    static QHash<QString, QStringList> wordSplits(const Json& data);
    // The result keeps the reply's order as a JSON object of word to list of parts.
    static Json wordSplitsJson(const Json& data);

    static Json section(const Json& data, SectionSource source);
    static Json normalizedSection(const Json& section);
    static Json sectionWords(const Json& section);

    static Json flattenBooks(const Json& data);

    static Json dataMapOrEmpty(const Json& data);
};

}  // namespace corvanta
