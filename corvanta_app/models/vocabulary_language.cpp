/*
 * Holds the fixed table of speech languages and voices, and works out from an audio reference
 * which voice or language it belongs to. vocabularyLanguages() turns the static rows into value
 * objects with resolved labels; the public functions make such a table and hand it to the helpers,
 * which search that one list and return copies. Recognition goes from the exact to the vague:
 * voice names, then aliases, then language codes. Table order decides ties and fallbacks. The one
 * piece of changeable shared state is the label resolver, guarded by a mutex; it has to be
 * installed before a table is made for that table to show display texts.
 */
#include "models/vocabulary_language.h"

#include "models/word_data.h"
#include "services/utils/text_semantics.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvanta {

VocabularySpeaker::VocabularySpeaker(QString label, QString languageCode, QString name)
    : m_label(std::move(label)), m_languageCode(std::move(languageCode)), m_name(std::move(name)) {}

VocabularyLanguage::VocabularyLanguage(QString id, QString label, QString languageTag,
                                       QList<VocabularySpeaker> speakers)
    : m_id(std::move(id)),
      m_label(std::move(label)),
      m_languageTag(std::move(languageTag)),
      m_speakers(std::move(speakers)) {}

namespace {

// Plain pointers to string literals, so the static table holds no display text. labelKey is looked
// up again for each table that vocabularyLanguages() makes.
struct SpeakerRow {
    const char* labelKey;
    const char* languageCode;
    const char* name;
};

// The order of speakers matters: the first one is what vocabularySpeakerForEditingWord falls back
// to.
struct LanguageRow {
    const char* id;
    const char* labelKey;
    const char* languageTag;
    std::vector<SpeakerRow> speakers;
};

// Row order is part of the behaviour: searches return the first match, mostFrequent settles ties
// by it, and the first row is the last resort of the fallbacks. Keep "english" first, and give
// each row at least one voice, since the first voice of the first row is read without a check.
// Voice names must be unique, because findSpeakerByName stops at the first hit.
const std::vector<LanguageRow>& languageRows() {
    static const std::vector<LanguageRow> rows = {
        {"english",
         "pageStyle.transcribe.language.english",
         "en",
         {{"voice.men.text", "en-US", "en-US-Standard-D"},
          {"voice.voice.woman", "en-US", "en-US-Standard-C"},
          {"common.english.men.sVoice", "en-GB", "en-GB-Standard-D"},
          {"voice.woman.text", "en-GB", "en-GB-Standard-C"},
          {"common.macao.men.sVoice", "en-AU", "en-AU-Standard-D"},
          {"common.hungarian.women.sVoice", "en-AU", "en-AU-Standard-C"},
          {"voice.men", "en-IN", "en-IN-Standard-C"},
          {"voice.woman", "en-IN", "en-IN-Standard-D"}}},
        {"japanese",
         "pageStyle.transcribe.language.japanese",
         "ja",
         {{"common.male.voice", "ja-JP", "ja-JP-Standard-C"},
          {"common.woman.voice", "ja-JP", "ja-JP-Standard-B"}}},
        {"korean",
         "common.korean.language",
         "ko",
         {{"common.male.voice", "ko-KR", "ko-KR-Standard-C"},
          {"common.woman.voice", "ko-KR", "ko-KR-Standard-B"}}},
        {"spanish",
         "common.spanish",
         "es",
         {{"common.male.voice", "es-ES", "es-ES-Standard-E"},
          {"common.woman.voice", "es-ES", "es-ES-Standard-D"}}},
        {"french",
         "common.french",
         "fr",
         {{"common.male.voice", "fr-FR", "fr-FR-Standard-D"},
          {"common.woman.voice", "fr-FR", "fr-FR-Standard-C"}}},
        {"german",
         "common.german",
         "de",
         {{"common.male.voice", "de-DE", "de-DE-Standard-D"},
          {"common.woman.voice", "de-DE", "de-DE-Standard-C"}}},
        {"italian",
         "common.italian",
         "it",
         {{"common.male.voice", "it-IT", "it-IT-Standard-C"},
          {"common.woman.voice", "it-IT", "it-IT-Standard-A"}}},
        {"finnish",
         "common.finnish.text",
         "fi",
         {{"common.voice.female1", "fi-FI", "fi-FI-Standard-A"},
          {"common.voice.female2", "fi-FI", "fi-FI-Standard-B"}}},
        {"norwegian",
         "common.norwegian",
         "nb",
         {{"common.woman.voice", "nb-NO", "nb-NO-Standard-A"},
          {"common.male.voice", "nb-NO", "nb-NO-Standard-B"}}},
        {"swedish",
         "common.swedish",
         "sv",
         {{"common.woman.voice", "sv-SE", "sv-SE-Standard-F"},
          {"common.male.voice", "sv-SE", "sv-SE-Standard-D"}}},
        {"dutch",
         "common.dutch",
         "nl",
         {{"common.woman.voice", "nl-NL", "nl-NL-Standard-A"},
          {"common.male.voice", "nl-NL", "nl-NL-Standard-B"}}},
        {"danish",
         "common.danish",
         "da",
         {{"common.woman.voice", "da-DK", "da-DK-Standard-A"},
          {"common.male.voice", "da-DK", "da-DK-Standard-C"}}},
        {"portuguese",
         "common.portuguese",
         "pt",
         {{"common.male.voice", "pt-PT", "pt-PT-Standard-B"},
          {"common.woman.voice", "pt-PT", "pt-PT-Standard-D"}}},
        {"russian",
         "common.russian",
         "ru",
         {{"common.male.voice", "ru-RU", "ru-RU-Standard-D"},
          {"common.woman.voice", "ru-RU", "ru-RU-Standard-C"}}},
        {"chinese",
         "common.language.chinese",
         "zh",
         {{"common.male.voice", "cmn-CN", "cmn-CN-Standard-C"},
          {"common.woman.voice", "cmn-CN", "cmn-CN-Standard-A"}}},
        {"taiwan_chinese",
         "common.chinese.taiwan",
         "zh-TW",
         {{"common.male.voice", "cmn-TW", "cmn-TW-Standard-B"},
          {"common.woman.voice", "cmn-TW", "cmn-TW-Standard-A"}}},
        {"cantonese",
         "common.english.cantonese",
         "yue",
         {{"common.male.voice", "yue-HK", "yue-HK-Standard-B"},
          {"common.woman.voice", "yue-HK", "yue-HK-Standard-C"}}},
    };
    return rows;
}

// speakerName must equal a voice name in languageRows(), case included; otherwise
// speakerForAudioSource finds no voice for the alias and passes over it.
struct AliasRow {
    const char* speakerName;
    std::vector<const char*> aliases;
};

// The table voice's own name comes first in each row.
const std::vector<AliasRow>& aliasRows() {
    // Row order counts where two rows share an alias, because the later row wins.
    // "fi-FI-Standard-A" also lists "fi-FI-Wavenet-B", so the row of "fi-FI-Standard-B" has to
    // stay after it.
    static const std::vector<AliasRow> rows = {
        {"en-US-Standard-D",
         {"en-US-Standard-D", "en-US-Studio-Q", "en-US-Neural2-D", "en-US-Chirp3-HD-Achird",
          "en-US-Wavenet-D"}},
        {"en-US-Standard-C",
         {"en-US-Standard-C", "en-US-Studio-O", "en-US-Neural2-C", "en-US-Chirp3-HD-Achernar",
          "en-US-Wavenet-C"}},
        {"en-GB-Standard-D",
         {"en-GB-Standard-D", "en-GB-Studio-B", "en-GB-Neural2-D", "en-GB-Chirp3-HD-Achird",
          "en-GB-Wavenet-D"}},
        {"en-GB-Standard-C",
         {"en-GB-Standard-C", "en-GB-Studio-C", "en-GB-Neural2-C", "en-GB-Chirp3-HD-Achernar",
          "en-GB-Wavenet-C"}},
        {"en-AU-Standard-D",
         {"en-AU-Standard-D", "en-AU-Chirp3-HD-Achird", "en-AU-Neural2-B", "en-AU-Wavenet-B"}},
        {"en-AU-Standard-C",
         {"en-AU-Standard-C", "en-AU-Chirp3-HD-Achernar", "en-AU-Neural2-A", "en-AU-Wavenet-A"}},
        {"en-IN-Standard-C",
         {"en-IN-Standard-C", "en-IN-Chirp3-HD-Achird", "en-IN-Neural2-B", "en-IN-Wavenet-B"}},
        {"en-IN-Standard-D",
         {"en-IN-Standard-D", "en-IN-Chirp3-HD-Achernar", "en-IN-Neural2-A", "en-IN-Wavenet-A"}},
        {"ja-JP-Standard-C",
         {"ja-JP-Standard-C", "ja-JP-Chirp3-HD-Achird", "ja-JP-Neural2-C", "ja-JP-Wavenet-C"}},
        {"ja-JP-Standard-B",
         {"ja-JP-Standard-B", "ja-JP-Chirp3-HD-Achernar", "ja-JP-Neural2-B", "ja-JP-Wavenet-A"}},
        {"ko-KR-Standard-C",
         {"ko-KR-Standard-C", "ko-KR-Chirp3-HD-Achird", "ko-KR-Neural2-C", "ko-KR-Wavenet-C"}},
        {"ko-KR-Standard-B",
         {"ko-KR-Standard-B", "ko-KR-Chirp3-HD-Achernar", "ko-KR-Neural2-B", "ko-KR-Wavenet-A"}},
        {"es-ES-Standard-E",
         {"es-ES-Standard-E", "es-ES-Studio-F", "es-ES-Neural2-F", "es-ES-Chirp3-HD-Achird",
          "es-ES-Wavenet-E"}},
        {"es-ES-Standard-D",
         {"es-ES-Standard-D", "es-ES-Studio-C", "es-ES-Neural2-A", "es-ES-Chirp3-HD-Achernar",
          "es-ES-Wavenet-F", "es-ES-Standard-F"}},
        {"fr-FR-Standard-D",
         {"fr-FR-Standard-D", "fr-FR-Studio-D", "fr-FR-Neural2-G", "fr-FR-Chirp3-HD-Achird",
          "fr-FR-Wavenet-G", "fr-FR-Standard-G"}},
        {"fr-FR-Standard-C",
         {"fr-FR-Standard-C", "fr-FR-Studio-A", "fr-FR-Neural2-F", "fr-FR-Chirp3-HD-Achernar",
          "fr-FR-Wavenet-F", "fr-FR-Standard-F"}},
        {"de-DE-Standard-D",
         {"de-DE-Standard-D", "de-DE-Studio-B", "de-DE-Neural2-H", "de-DE-Chirp3-HD-Achird",
          "de-DE-Wavenet-H", "de-DE-Standard-H"}},
        {"de-DE-Standard-C",
         {"de-DE-Standard-C", "de-DE-Studio-C", "de-DE-Neural2-G", "de-DE-Chirp3-HD-Achernar",
          "de-DE-Wavenet-G", "de-DE-Standard-G"}},
        {"it-IT-Standard-C",
         {"it-IT-Standard-C", "it-IT-Chirp3-HD-Achird", "it-IT-Neural2-F", "it-IT-Wavenet-F",
          "it-IT-Standard-F"}},
        {"it-IT-Standard-A",
         {"it-IT-Standard-A", "it-IT-Chirp3-HD-Achernar", "it-IT-Neural2-A", "it-IT-Wavenet-E",
          "it-IT-Standard-E"}},
        {"fi-FI-Standard-A",
         {"fi-FI-Standard-A", "fi-FI-Chirp3-HD-Aoede", "fi-FI-Wavenet-B", "fi-FI-Standard-B"}},
        {"fi-FI-Standard-B", {"fi-FI-Standard-B", "fi-FI-Chirp3-HD-Achernar", "fi-FI-Wavenet-B"}},
        {"nb-NO-Standard-B",
         {"nb-NO-Standard-B", "nb-NO-Chirp3-HD-Achird", "nb-NO-Wavenet-G", "nb-NO-Standard-G"}},
        {"nb-NO-Standard-A",
         {"nb-NO-Standard-A", "nb-NO-Chirp3-HD-Achernar", "nb-NO-Wavenet-F", "nb-NO-Standard-F"}},
        {"sv-SE-Standard-D", {"sv-SE-Standard-D", "sv-SE-Chirp3-HD-Achird", "sv-SE-Wavenet-C"}},
        {"sv-SE-Standard-F", {"sv-SE-Standard-F", "sv-SE-Chirp3-HD-Achernar", "sv-SE-Wavenet-A"}},
        {"nl-NL-Standard-B",
         {"nl-NL-Standard-B", "nl-NL-Chirp3-HD-Achird", "nl-NL-Wavenet-G", "nl-NL-Standard-G"}},
        {"nl-NL-Standard-A",
         {"nl-NL-Standard-A", "nl-NL-Chirp3-HD-Achernar", "nl-NL-Wavenet-F", "nl-NL-Standard-F"}},
        {"da-DK-Standard-C",
         {"da-DK-Standard-C", "da-DK-Chirp3-HD-Achird", "da-DK-Wavenet-G", "da-DK-Standard-G"}},
        {"da-DK-Standard-A",
         {"da-DK-Standard-A", "da-DK-Chirp3-HD-Achernar", "da-DK-Neural2-F", "da-DK-Wavenet-F",
          "da-DK-Standard-F"}},
        {"pt-PT-Standard-B", {"pt-PT-Standard-B", "pt-PT-Wavenet-F", "pt-PT-Standard-F"}},
        {"pt-PT-Standard-D", {"pt-PT-Standard-D", "pt-PT-Wavenet-E", "pt-PT-Standard-E"}},
        {"ru-RU-Standard-D", {"ru-RU-Standard-D", "ru-RU-Chirp3-HD-Charon", "ru-RU-Wavenet-B"}},
        {"ru-RU-Standard-C", {"ru-RU-Standard-C", "ru-RU-Chirp3-HD-Aoede", "ru-RU-Wavenet-A"}},
        {"cmn-CN-Standard-C", {"cmn-CN-Standard-C", "cmn-CN-Chirp3-HD-Achird", "cmn-CN-Wavenet-B"}},
        {"cmn-CN-Standard-A",
         {"cmn-CN-Standard-A", "cmn-CN-Chirp3-HD-Achernar", "cmn-CN-Wavenet-A"}},
        {"cmn-TW-Standard-B", {"cmn-TW-Standard-B", "cmn-TW-Chirp3-HD-Achird", "cmn-TW-Wavenet-B"}},
        {"cmn-TW-Standard-A",
         {"cmn-TW-Standard-A", "cmn-TW-Chirp3-HD-Achernar", "cmn-TW-Wavenet-A"}},
        {"yue-HK-Standard-B", {"yue-HK-Standard-B", "yue-HK-Chirp3-HD-Achird"}},
        {"yue-HK-Standard-C",
         {"yue-HK-Standard-C", "yue-HK-Chirp3-HD-Achernar", "yue-HK-Standard-A"}},
    };
    return rows;
}

// A function-local static is created on first use, so the lock also works for callers that run
// during static initialisation.
QMutex& resolverMutex() {
    static QMutex mutex;
    return mutex;
}

// Hands out a reference to the shared resolver, so it may be read or assigned only while
// resolverMutex() is held.
VocabularyLabelResolver& resolverSlot() {
    static VocabularyLabelResolver resolver;
    return resolver;
}

// The common form for case-blind comparison. Both sides of a comparison must go through it.
QString normalized(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

// Knows only lower-case ASCII letters and digits, so text must be lower-cased first: an upper-case
// letter would count as a boundary. Hyphens, underscores, dots, slashes and non-ASCII letters are
// boundaries too.
bool isTokenCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// Both texts already trimmed and lower-cased.
bool containsNormalizedToken(const QString& source, const QString& token) {
    // indexOf finds an empty token at any position, so without this check a voice with a blank
    // name could match.
    if (source.isEmpty() || token.isEmpty()) {
        return false;
    }
    // A hit inside a longer word does not end the search. In "xen-us/en-us" the token "en-us" is
    // first found at 1, where the "x" before it rules it out, and then at 7, between the slash and
    // the end, where it counts.
    for (qsizetype at = source.indexOf(token); at >= 0; at = source.indexOf(token, at + 1)) {
        const qsizetype end = at + token.size();
        const bool boundedBefore = at == 0 || !isTokenCharacter(source.at(at - 1));
        const bool boundedAfter = end >= source.size() || !isTokenCharacter(source.at(end));
        if (boundedBefore && boundedAfter) {
            return true;
        }
    }
    return false;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; percentDecodeStrict also uses -1 for
// a digit that is cut off by the end of the text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Rejects what a strict URI decoder rejects: a stray "%" or bytes that are not UTF-8.
std::optional<QString> percentDecodeStrict(const QString& piece) {
    if (!piece.contains(u'%')) {
        return piece;
    }
    // Decoding works on bytes because one character may span several escapes: "%C3%A9" must be
    // collected as two bytes before it can be read as "é".
    const QByteArray utf8 = piece.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8.at(i) != '%') {
            bytes.append(utf8.at(i));
            continue;
        }
        // The bounds checks make an escape at the end fail instead of reading past the data: "%4"
        // has high 4 and low -1, and is rejected.
        const int high = i + 1 < utf8.size() ? hexValue(utf8.at(i + 1)) : -1;
        const int low = i + 2 < utf8.size() ? hexValue(utf8.at(i + 2)) : -1;
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "%2D" this is 2 * 16 + 13 = 45, the hyphen. The two digits are then skipped here and
        // the "%" by the loop's own step.
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Stateless makes a character cut off at the end count as an error. Otherwise the decoder
    // would keep the partial bytes for a next call, and "%C3" would pass as valid.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result of decode() becomes a QString, so the type must be
    // spelled out and hasError() read only afterwards.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

// Collects the distinct parts of a reference, decoded and normalized, in first-seen order.
// "/audio/en-US/cat.mp3" gives "audio", "en-us", "cat.mp3". languageForAudioSource compares whole
// parts with language codes, so a short tag like "en" cannot match inside a word.
QStringList audioPathSegments(const QString& source) {
    const QString trimmed = jsTrim(source);
    if (trimmed.isEmpty()) {
        return {};
    }
    QStringList pieces;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid()) {
        // The path is split while still encoded, so an escaped slash stays inside its part:
        // "a%2Fb" is one piece and becomes "a/b" only when decoded.
        pieces += url.path(QUrl::FullyEncoded).split(u'/');
    }
    static const QRegularExpression separators(QStringLiteral(R"([/\\?#=&])"));
    // The raw text is split as well, which covers references that are not valid URLs, backslash
    // paths, and query values: "tts?lang=en-US" yields "en-US" as a piece of its own.
    pieces += trimmed.split(separators);

    QStringList segments;
    QSet<QString> seen;
    for (const QString& piece : std::as_const(pieces)) {
        // A piece with a broken escape is kept as written, not dropped. Normalizing comes after
        // decoding so that decoded capitals and spaces are folded too: "%20EN" becomes "en".
        const QString segment = normalized(percentDecodeStrict(piece).value_or(piece));
        if (segment.isEmpty() || seen.contains(segment)) {
            continue;
        }
        seen.insert(segment);
        segments.append(segment);
    }
    return segments;
}

// A voice found by name, with the language that lists it (both point into the searched list).
struct NamedSpeaker {
    const VocabularyLanguage* language;
    const VocabularySpeaker* speaker;
};

// Unlike the searches in audio references, this compares the exact name, case included; only outer
// blanks are ignored.
std::optional<NamedSpeaker> findSpeakerByName(const QString& name,
                                              const QList<VocabularyLanguage>& languages) {
    const QString wanted = jsTrim(name);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const VocabularyLanguage& language : languages) {
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (speaker.name() == wanted) {
                // The pointers refer to elements of the caller's list, which works because both
                // loops go by reference. They are valid only while that list lives unchanged, so
                // speakerForName and languageForSpeakerName copy what they point to.
                return NamedSpeaker{&language, &speaker};
            }
        }
    }
    return std::nullopt;
}

std::optional<VocabularySpeaker> speakerForName(const QString& name,
                                                const QList<VocabularyLanguage>& languages) {
    if (const auto found = findSpeakerByName(name, languages)) {
        return *found->speaker;
    }
    return std::nullopt;
}

std::optional<VocabularyLanguage> languageForSpeakerName(
    const QString& name, const QList<VocabularyLanguage>& languages) {
    if (const auto found = findSpeakerByName(name, languages)) {
        return *found->language;
    }
    return std::nullopt;
}

// Tries the names of the table voices first, and aliases only if none occurs.
// "en-US-Neural2-D.mp3" holds no table name, but its alias is bounded by the start and the dot,
// and leads to "en-US-Standard-D".
std::optional<VocabularySpeaker> speakerForAudioSource(const QString& source,
                                                       const QList<VocabularyLanguage>& languages) {
    const QString text = normalized(source);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const VocabularyLanguage& language : languages) {
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (containsNormalizedToken(text, normalized(speaker.name()))) {
                return speaker;
            }
        }
    }
    // The longest aliases come first, so if the text holds several, the longer one decides.
    for (const TtsVoiceAlias& entry : sortedTtsVoiceAliases()) {
        if (containsNormalizedToken(text, normalized(entry.alias))) {
            // An alias whose voice is not in the given list does not end the search; a later alias
            // may still fit.
            if (auto speaker = speakerForName(entry.speakerName, languages)) {
                return speaker;
            }
        }
    }
    return std::nullopt;
}

// Goes through three stages, each tried over all languages before the next begins: a recognised
// voice, a whole path part equal to a tag or voice code, and last a voice code somewhere in the
// text.
std::optional<VocabularyLanguage> languageForAudioSource(
    const QString& source, const QList<VocabularyLanguage>& languages) {
    const QString text = normalized(source);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (const auto speaker = speakerForAudioSource(text, languages)) {
        return languageForSpeakerName(speaker->name(), languages);
    }
    const QStringList segments = audioPathSegments(source);
    // The table decides the order here, not the reference: "/ja/en/" gives "english", which is
    // listed first. Whole parts keep related tags apart: "zh-tw" is not "zh", so "/zh-TW/" passes
    // "chinese" and reaches "taiwan_chinese".
    for (const VocabularyLanguage& language : languages) {
        const auto matches = [&](const QString& code) {
            return segments.contains(jsToLowerCase(code));
        };
        if (matches(language.languageTag())) {
            return language;
        }
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (matches(speaker.languageCode())) {
                return language;
            }
        }
    }
    // Catches codes inside a file name: "word_en-GB_01.mp3" is a single part, but "en-gb" stands
    // between underscores. The bare tag is not tried here; as a token, "de" would also be found in
    // "de-luxe.mp3".
    for (const VocabularyLanguage& language : languages) {
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (containsNormalizedToken(text, normalized(speaker.languageCode()))) {
                return language;
            }
        }
    }
    return std::nullopt;
}

// Walks the table in order and keeps an entry only on a strictly higher count, so ties go to
// the entry listed first.
template <typename Entry, typename KeyOf>
std::optional<Entry> mostFrequent(const QList<Entry>& candidates, const QList<Entry>& tableOrder,
                                  KeyOf keyOf) {
    QHash<QString, int> counts;
    for (const Entry& hit : candidates) {
        ++counts[keyOf(hit)];
    }
    std::optional<Entry> best;
    int bestCount = 0;
    for (const Entry& entry : tableOrder) {
        // value() gives 0 for an entry without hits, and bestCount starts at 0, so such an entry
        // cannot win and no candidates at all gives nullopt. With counts 2, 2 and 1 in table
        // order, the first entry stays: the second is not above 2.
        const int count = counts.value(keyOf(entry));
        if (count > bestCount) {
            best = entry;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace

QString defaultVocabularyLanguageId() {
    return QStringLiteral("english");
}

// Must name a voice in languageRows(): dictationVocabularySpeakerForWord reads the result of that
// lookup without a check.
QString defaultVocabularySpeakerName() {
    return QStringLiteral("en-US-Standard-D");
}

// Affects only tables made afterwards; those already handed out keep their labels. An empty
// function brings back the bare keys.
void setVocabularyLabelResolver(VocabularyLabelResolver resolver) {
    QMutexLocker lock(&resolverMutex());
    resolverSlot() = std::move(resolver);
}

QList<VocabularyLanguage> vocabularyLanguages() {
    // The resolver is copied under the lock and called after the lock is released. The mutex is
    // not recursive, so a resolver that itself asks for the table would otherwise deadlock. The
    // copy also means that one table takes all its labels from the same resolver, even if another
    // is installed meanwhile.
    VocabularyLabelResolver resolver;
    {
        QMutexLocker lock(&resolverMutex());
        resolver = resolverSlot();
    }
    const auto label = [&](const char* key) {
        const QString text = QString::fromLatin1(key);
        return resolver ? resolver(text) : text;
    };
    QList<VocabularyLanguage> languages;
    languages.reserve(static_cast<qsizetype>(languageRows().size()));
    for (const LanguageRow& row : languageRows()) {
        QList<VocabularySpeaker> speakers;
        for (const SpeakerRow& speaker : row.speakers) {
            speakers.append(VocabularySpeaker(label(speaker.labelKey),
                                              QString::fromLatin1(speaker.languageCode),
                                              QString::fromLatin1(speaker.name)));
        }
        languages.append(VocabularyLanguage(QString::fromLatin1(row.id), label(row.labelKey),
                                            QString::fromLatin1(row.languageTag),
                                            std::move(speakers)));
    }
    return languages;
}

// This list can be kept for the whole process because it holds names only; the language table is
// made anew since its labels may change.
const QList<TtsVoiceAlias>& sortedTtsVoiceAliases() {
    static const QList<TtsVoiceAlias> aliases = [] {
        QList<TtsVoiceAlias> list;
        for (const AliasRow& row : aliasRows()) {
            for (const char* alias : row.aliases) {
                TtsVoiceAlias entry{QString::fromLatin1(alias),
                                    QString::fromLatin1(row.speakerName)};
                // An alias that an earlier row borrowed yields to the later row, which is the
                // voice it belongs to: "fi-FI-Wavenet-B" must give "fi-FI-Standard-B".
                const auto earlier = std::find_if(list.begin(), list.end(), [&](const auto& e) {
                    return e.alias == entry.alias;
                });
                // If the alias is new, earlier is end() and this appends. If not, the new entry
                // goes in front and the old one stays behind it, so a search from the start meets
                // the later row's voice first.
                list.insert(earlier, std::move(entry));
            }
        }
        // The sort must be stable: equal aliases have equal length, and only their existing order
        // keeps the preferred one ahead.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.alias.size() > b.alias.size();
        });
        return list;
    }();
    return aliases;
}

// The table is made with its labels looked up: not for a reference that names nothing, which
// the editor asks about for each of a section's thousands of words without audio.
std::optional<VocabularySpeaker> vocabularySpeakerForAudioSource(const QString& source) {
    if (normalized(source).isEmpty()) {
        return std::nullopt;
    }
    return speakerForAudioSource(source, vocabularyLanguages());
}

std::optional<VocabularyLanguage> vocabularyLanguageForAudioSource(const QString& source) {
    // Returns before the table is made, as for the voice above, so a blank reference costs no
    // label lookups.
    if (normalized(source).isEmpty()) {
        return std::nullopt;
    }
    return languageForAudioSource(source, vocabularyLanguages());
}

std::optional<VocabularySpeaker> vocabularySpeakerForAudioSources(const QStringList& sources) {
    // One table serves the whole list, so labels are resolved once and not for each reference.
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    QList<VocabularySpeaker> hits;
    // The voices of all languages in one list, needed because mostFrequent settles ties by the
    // position in it.
    QList<VocabularySpeaker> tableOrder;
    for (const VocabularyLanguage& language : languages) {
        tableOrder += language.speakers();
    }
    for (const QString& source : sources) {
        // An unrecognised reference casts no vote, so a single hit among many unknown ones is
        // enough to win.
        if (auto speaker = speakerForAudioSource(source, languages)) {
            hits.append(*speaker);
        }
    }
    return mostFrequent(hits, tableOrder, [](const VocabularySpeaker& s) { return s.name(); });
}

std::optional<VocabularyLanguage> vocabularyLanguageForAudioSources(const QStringList& sources) {
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    QList<VocabularyLanguage> hits;
    for (const QString& source : sources) {
        if (auto language = languageForAudioSource(source, languages)) {
            hits.append(*language);
        }
    }
    // Votes are counted per language, not per voice. "en-US-Standard-D", "en-GB-Standard-D" and
    // "ja-JP-Standard-C" give "english" 2 to 1, while for voices that is a three-way tie.
    // References that show only a language code also count here.
    return mostFrequent(hits, languages, [](const VocabularyLanguage& l) { return l.id(); });
}

// Separators are not unified as in canonicalTranslationLanguage: "zh-TW" is found, "zh_tw" is not.
// Nor is the translation code "no" known here, as Norwegian is listed with "nb" and "nb-NO".
std::optional<VocabularyLanguage> vocabularyLanguageForIdentifier(const QString& identifier) {
    const QString wanted = normalized(identifier);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        if (normalized(language.id()) == wanted || normalized(language.languageTag()) == wanted) {
            return language;
        }
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (normalized(speaker.languageCode()) == wanted) {
                return language;
            }
        }
    }
    return std::nullopt;
}

std::optional<VocabularyLanguage> vocabularyLanguageForSpeakerName(const QString& name) {
    // The temporary table lasts until the end of this statement, and the result is a copy, so
    // nothing points into it afterwards.
    return languageForSpeakerName(name, vocabularyLanguages());
}

// A voice recognised in the audio wins even if it belongs to another language than the one passed
// in; language only supplies the fallback.
VocabularySpeaker vocabularySpeakerForEditingWord(const QString& audioSource,
                                                  const VocabularyLanguage& language) {
    if (auto speaker = vocabularySpeakerForAudioSource(audioSource)) {
        return *speaker;
    }
    // A language built by hand may have no voice; never index an empty list.
    if (language.speakers().isEmpty()) {
        // Returned by value, so the voice is copied before the temporary table goes away.
        return vocabularyLanguages().constFirst().speakers().constFirst();
    }
    return language.speakers().constFirst();
}

VocabularySpeaker dictationVocabularySpeakerForWord(const WordData* word) {
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    if (word) {
        if (auto speaker = speakerForAudioSource(word->audioSrc, languages)) {
            return *speaker;
        }
    }
    // Dereferenced without a check, which relies on the default voice being in the table.
    return *speakerForName(defaultVocabularySpeakerName(), languages);
}

// Can recognise more than dictationVocabularySpeakerForWord: for "/ja/cat.mp3" the language is
// "japanese", though no voice is named and that function gives the default voice.
VocabularyLanguage dictationVocabularySourceLanguageForWord(const WordData* word) {
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    if (word) {
        if (auto language = languageForAudioSource(word->audioSrc, languages)) {
            return *language;
        }
    }
    // Reached only when no language, and therefore no voice, was recognised, so this yields the
    // default voice and the language that lists it.
    const VocabularySpeaker speaker = dictationVocabularySpeakerForWord(word);
    if (auto language = languageForSpeakerName(speaker.name(), languages)) {
        return *language;
    }
    return languages.constFirst();
}

}  // namespace corvanta
